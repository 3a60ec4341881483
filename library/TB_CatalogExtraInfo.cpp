/*
 * Reads and writes a small XML file that holds one template id, as an attribute of a thumbnail
 * element below the document element. Reading gives no value for a file that is unusable or lacks
 * the element, which differs from an empty id. Writing replaces the whole file.
 */
#include "library/TB_CatalogExtraInfo.h"

#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace {

constexpr int kIndentation = 4;
// Far beyond the few hundred bytes the program writes; a larger file is not read at all.
constexpr qint64 kMaxFileSize = 1024 * 1024;

QString toQString(const UT_String& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

UT_String fromQString(const QString& text) { return UT_String(reinterpret_cast<const char16_t*>(text.utf16()), text.size()); }

}  // namespace

std::optional<UT_String> TB_ReadCatalogExtraInfo(const PL_FileSpec& path) {
    QFile file(toQString(path.GetString()));
    if (!path.IsSet() || !path.IsFile() || file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader reader(&file);
    UT_String found;
    bool seen = false;
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // The document element has depth 1 and its children depth 2, so a thumbnail nested
            // deeper is passed over.
            ++depth;
            // Children of the document element only.
            if (depth == 2 && reader.name() == QLatin1String("thumbnail")) {
                // A missing attribute gives an empty id, and a later thumbnail replaces an earlier
                // one.
                found = fromQString(reader.attributes().value(QLatin1String("templateid")).toString());
                seen = true;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // Malformed XML after the thumbnail also discards the id already found.
    if (reader.hasError() || !seen) return std::nullopt;
    return found;
}

bool TB_WriteCatalogExtraInfo(const UT_String& id, const PL_FileSpec& path) {
    if (!path.IsSet()) return false;
    const QString name = toQString(path.GetString());
    // Removed before the id is tested, so an empty id leaves no file behind and counts as success.
    QFile::remove(name);
    if (id.empty()) return true;
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(kIndentation);
    writer.writeStartDocument();
    writer.writeDTD(QStringLiteral("<!DOCTYPE catalogExtraInfo>"));
    writer.writeStartElement(QStringLiteral("infos"));
    writer.writeStartElement(QStringLiteral("thumbnail"));
    writer.writeAttribute(QStringLiteral("templateid"), toQString(id));
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    // Closing flushes buffered data, so the test below also catches a write that fails only then.
    file.close();
    return !writer.hasError() && file.error() == QFileDevice::NoError;
}
