// The added-files index "addedFilesInfo.afi": an XML document of type "addedFilesInfo" with
// the root "addedFiles" and one "addedFile" element (attributes "identificator" and
// "relativePath") per entry. It is written in UTF-8 with an XML declaration; files of earlier
// versions, without a declaration and in an 8-bit code page, are read as Latin-1 when they
// are not valid UTF-8. The index comes from a project file, so every relative path is checked
// to stay inside "AddedFiles/" before it is taken.
#include "scene/document/RUX_PrjFile.h"

#include "platform/UT_QtString.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtXml/QDomDocument>

namespace {

constexpr char kDocumentType[] = "addedFilesInfo";
constexpr char kRootElement[] = "addedFiles";
constexpr char kEntryElement[] = "addedFile";
constexpr char kIdentifierAttribute[] = "identificator";
constexpr char kPathAttribute[] = "relativePath";
constexpr int kIndent = 4;  // spaces per level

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

bool parseIndex(const QByteArray& bytes, QDomDocument& document) {
    if (document.setContent(bytes)) return true;
    if (bytes.trimmed().startsWith("<?xml")) return false;  // declared: its encoding was used
    return static_cast<bool>(document.setContent(QString::fromLatin1(bytes)));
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
    const UT_String added = GetAddedFilesFolder();
    if (added.empty()) return;
    const QString folder = QDir::cleanPath(qt(added));
    QFile file(qt(added + kIndexFileName));
    if (!file.open(QIODevice::ReadOnly)) return;
    QDomDocument document;
    if (!parseIndex(file.readAll(), document)) return;

    for (QDomNode node = document.documentElement().firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement entry = node.toElement();
        if (entry.isNull() || entry.tagName() != QLatin1String(kEntryElement)) continue;
        const QString identifier = entry.attribute(kIdentifierAttribute);
        const QString relative = confinedRelativePath(entry.attribute(kPathAttribute));
        if (identifier.isEmpty() || relative.isEmpty() || !isReadableFileBelow(folder, relative)) continue;
        m_addedFiles[ours(identifier)] = ours(relative);
    }
}
