#include "bitmap/detail/bitmapDiagnostic.h"

#include <QtCore/QDebug>
#include <QtCore/QString>

void bitmapDiagnostic(std::string_view text, const void* address) {
    QDebug line = qDebug().noquote().nospace();
    line << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (address != nullptr) line << ' ' << address;
}
