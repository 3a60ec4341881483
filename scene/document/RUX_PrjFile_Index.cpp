// The added-files index "addedFilesInfo.afi": an XML document of type "addedFilesInfo" with
// the root "addedFiles" and one "addedFile" element (attributes "identificator" and
// "relativePath") per entry. It is written in UTF-8 with an XML declaration; files of earlier
// versions, without a declaration and in an 8-bit code page, are read as Latin-1 when they
// are not valid UTF-8 (decided before parsing, so the file is parsed once). The index comes
// from a project file: it is read with a streaming reader, refused as damaged when it is
// larger than kMaxIndexBytes, nests deeper than kMaxIndexDepth or is not well-formed, and
// every identifier must be a plain file name and every relative path must stay inside
// "AddedFiles/" before an entry is taken.
#include "scene/document/RUX_PrjFile.h"

#include "platform/UT_QtString.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QXmlStreamReader>
#include <QtXml/QDomDocument>

namespace {

constexpr char kDocumentType[] = "addedFilesInfo";
constexpr char kRootElement[] = "addedFiles";
constexpr char kEntryElement[] = "addedFile";
constexpr char kIdentifierAttribute[] = "identificator";
constexpr char kPathAttribute[] = "relativePath";
constexpr int kIndent = 4;  // spaces per level
// An entry takes about 80 bytes, so this holds over ten thousand added files.
constexpr qint64 kMaxIndexBytes = 1024 * 1024;
// The document element is depth 1 and its entries depth 2; a few more levels leave room for
// elements a later version may wrap around entries, which are skipped.
constexpr int kMaxIndexDepth = 8;
// Entities declared in the index's own document type may not grow it by more than this.
constexpr int kMaxEntityExpansion = 4096;

QString qt(const UT_String& text) { return UT_QStringFromWString(text); }
UT_String ours(const QString& text) { return UT_WStringFromQString(text); }

// The relative path in "/" form when it stays below its base folder by its text alone: not
// empty, not absolute, no drive letter, no ".." component. Empty otherwise.
QString confinedRelativePath(QString relative) {
    relative.replace(u'\\', u'/');
    if (relative.isEmpty() || relative.startsWith(u'/') || (relative.size() >= 2 && relative[1] == u':')) return {};
    for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts))
        if (part == u"..") return {};
    return QDir::cleanPath(relative);
}

// Whether folder + relative is a readable file that, all links resolved, lies below folder.
bool isReadableFileBelow(const QString& folder, const QString& relative) {
    const QFileInfo file(folder + u'/' + relative);
    if (!file.isFile() || !file.isReadable()) return false;
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString target = file.canonicalFilePath();
    return !root.isEmpty() && target.startsWith(root + u'/');
}

// Whether the index must be read as Latin-1: it has no declaration (which names the
// encoding the reader then uses) and its bytes are not valid UTF-8.
bool isUndeclaredLatin1(const QByteArray& bytes) {
    if (bytes.trimmed().startsWith("<?xml")) return false;
    return QString::fromUtf8(bytes).toUtf8() != bytes;  // invalid sequences do not come back
}

// Parses the index in one pass. False when it is not well-formed or nests too deep; entries
// holds the (identifier, relative path) attributes of every "addedFile" child of the
// document element, in order.
bool parseIndex(const QByteArray& bytes, std::vector<std::pair<QString, QString>>& entries) {
    QXmlStreamReader reader;
    // Without a declaration the reader takes UTF-8, so Latin-1 text is handed over as UTF-8.
    reader.addData(isUndeclaredLatin1(bytes) ? QString::fromLatin1(bytes).toUtf8() : bytes);
    reader.setNamespaceProcessing(false);
    reader.setEntityExpansionLimit(kMaxEntityExpansion);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxIndexDepth) return false;
            if (depth == 2 && reader.name() == QLatin1String(kEntryElement)) {
                const QXmlStreamAttributes attributes = reader.attributes();
                entries.emplace_back(attributes.value(QLatin1String(kIdentifierAttribute)).toString(),
                                     attributes.value(QLatin1String(kPathAttribute)).toString());
            }
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        default: break;
        }
    }
    return !reader.hasError();
}

}  // namespace

void RUX_PrjFile::WriteAddedFilesIndex() const {
    const UT_String added = GetAddedFilesFolder();
    if (added.empty()) return;
    const QString path = qt(added + kIndexFileName);
    QFile::remove(path);
    if (m_addedFiles.empty()) return;

    QDomDocument document(QDomImplementation().createDocumentType(kDocumentType, QString(), QString()));
    document.appendChild(document.createProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
    QDomElement root = document.createElement(kRootElement);
    document.appendChild(root);
    for (const auto& [identifier, relative] : m_addedFiles) {
        QDomElement entry = document.createElement(kEntryElement);
        entry.setAttribute(kIdentifierAttribute, qt(identifier));
        entry.setAttribute(kPathAttribute, qt(relative));
        root.appendChild(entry);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(document.toByteArray(kIndent));
    (void)file.commit();
}

void RUX_PrjFile::ReadAddedFilesIndex() {
    m_addedFiles.clear();
    m_indexDamaged = false;
    const UT_String added = GetAddedFilesFolder();
    if (added.empty()) return;
    const QString folder = QDir::cleanPath(qt(added));
    QFile file(qt(added + kIndexFileName));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.read(kMaxIndexBytes + 1);
    std::vector<std::pair<QString, QString>> entries;
    if (bytes.size() > kMaxIndexBytes || !parseIndex(bytes, entries)) {
        m_indexDamaged = true;
        return;
    }
    for (const auto& [identifier, path] : entries) {
        const QString relative = confinedRelativePath(path);
        if (!IsPlainIdentifier(ours(identifier)) || relative.isEmpty() || !isReadableFileBelow(folder, relative))
            continue;
        m_addedFiles[ours(identifier)] = ours(relative);
    }
}
