#include "bitmap/detail/bitmapDiagnostic.h"

#include <QtCore/QDebug>
#include <QtCore/QLoggingCategory>
#include <QtCore/QString>

namespace {

Q_LOGGING_CATEGORY(lcBitmap, "pv.bitmap", QtInfoMsg)

void writeLine(QDebug line, std::string_view text, const void* address) {
    line.noquote().nospace() << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (address != nullptr) line << ' ' << address;
}

}  // namespace

void bitmapDiagnostic(std::string_view text, const void* address) {
    if (lcBitmap().isDebugEnabled()) writeLine(QMessageLogger(nullptr, 0, nullptr, lcBitmap().categoryName()).debug(), text, address);
}

void bitmapWarning(std::string_view text, const void* address) {
    if (lcBitmap().isWarningEnabled()) writeLine(QMessageLogger(nullptr, 0, nullptr, lcBitmap().categoryName()).warning(), text, address);
}
