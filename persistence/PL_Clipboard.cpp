#include "persistence/PL_Clipboard.h"

#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_StringUtils.h"

#include <QtCore/QByteArray>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <exception>
#include <memory>

namespace {

QClipboard* clipboard() { return qGuiApp != nullptr ? QGuiApplication::clipboard() : nullptr; }

QString mimeTypeOf(const UT_String& format) { return QString::fromLatin1(UT_AnsiFromWString(format)); }

}  // namespace

bool PL_Clipboard::SetData(DB_MemFile& stream, const UT_String& format) {
    QClipboard* board = clipboard();
    if (board == nullptr) return false;
    try {
        const std::size_t count = stream.GetRemaining();
        QByteArray payload(static_cast<qsizetype>(count) + 1, Qt::Uninitialized);
        payload[0] = kPayloadMark;
        stream.Read(payload.data() + 1, count);
        auto data = std::make_unique<QMimeData>();
        data->setData(mimeTypeOf(format), payload);
        board->setMimeData(data.release());  // the clipboard's from here
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool PL_Clipboard::GetData(DB_MemFile& stream, const UT_String& format) {
    QClipboard* board = clipboard();
    if (board == nullptr) return false;
    const QMimeData* data = board->mimeData();
    const QString mimeType = mimeTypeOf(format);
    if (data == nullptr || !data->hasFormat(mimeType)) return false;
    const QByteArray payload = data->data(mimeType);
    if (payload.isEmpty() || payload.front() != kPayloadMark) return true;
    try {
        stream.Write(payload.constData() + 1, static_cast<std::size_t>(payload.size() - 1));
    } catch (const DB_Exception&) {
        return false;  // more than the stream can hold; it is unchanged
    }
    return true;
}

bool PL_Clipboard::HasFormat(const UT_String& format) {
    QClipboard* board = clipboard();
    if (board == nullptr) return false;
    const QMimeData* data = board->mimeData();
    return data != nullptr && data->hasFormat(mimeTypeOf(format));
}

UT_String PL_Clipboard::GetSplinePointFormat() { return u"Marblequiller Spline Point"; }
