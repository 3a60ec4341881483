/*
 * Loads XML in stages: a size-limited read, a streaming scan that builds no tree, and only then
 * the document build from the same bytes. Both file-reading methods start in readBounded, and no
 * bytes or document reach a caller without passing Check. Results are gathered in locals and
 * handed over on success alone, while the error text is written only on failure.
 */
#include "platform/UT_XmlReader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QXmlStreamReader>
#include <QtXml/QDomDocument>

namespace {

// The result is always false, so a caller can set the message, log it and leave in one return
// statement.
bool refuse(QString& error, const QString& text) {
    error = text;
    qWarning().noquote() << text;
    return false;
}

bool readBounded(const QString& path, QByteArray& bytes, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Absent files are the callers' to judge (a skin folder may lack its description).
        error = QStringLiteral("%1: the file cannot be opened").arg(path);
        return false;
    }
    const QString tooLarge = QStringLiteral("%1: the file is larger than %2 bytes").arg(path).arg(UT_XmlReader::kMaxFileBytes);
    if (!file.isSequential() && file.size() > UT_XmlReader::kMaxFileBytes) return refuse(error, tooLarge);
    // One byte more than allowed tells a file that grew, or a device without a size, apart.
    QByteArray read = file.read(UT_XmlReader::kMaxFileBytes + 1);
    // With the limit at 1,048,576 bytes, a file of exactly that size passes and a read of
    // 1,048,577 is refused.
    if (read.size() > UT_XmlReader::kMaxFileBytes) return refuse(error, tooLarge);
    // A failed read can return a short or empty array, just as the end of the file does; only the
    // error state tells them apart.
    if (file.error() != QFileDevice::NoError)
        return refuse(error, QStringLiteral("%1: the file cannot be read").arg(path));
    bytes = std::move(read);
    return true;
}

}  // namespace

bool UT_XmlReader::Check(const QByteArray& bytes, const QString& name, QString& error) {
    // Bytes passed in directly have not been through readBounded, so the size is tested here too.
    if (bytes.size() > kMaxFileBytes)
        return refuse(error, QStringLiteral("%1: the file is larger than %2 bytes").arg(name).arg(kMaxFileBytes));
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);  // as the document builder reads it
    int depth = 0;
    int elements = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // The root counts as depth 1: 256 nested elements pass, and the 257th is refused at
            // its start tag.
            if (++depth > kMaxDepth)
                return refuse(error, QStringLiteral("%1: elements nest more than %2 deep (line %3)")
                                         .arg(name)
                                         .arg(kMaxDepth)
                                         .arg(reader.lineNumber()));
            // This count never goes down, so it also stops flat files: a root with 50,000 children
            // is refused at the last child.
            if (++elements > kMaxElements)
                return refuse(error, QStringLiteral("%1: more than %2 elements (line %3)")
                                         .arg(name)
                                         .arg(kMaxElements)
                                         .arg(reader.lineNumber()));
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        default: break;
        }
    }
    // atEnd() also turns true on a parse error, so empty or cut-off input leaves the loop normally
    // and is caught only here.
    if (reader.hasError())
        return refuse(error, QStringLiteral("%1: %2 (line %3, column %4)")
                                 .arg(name, reader.errorString())
                                 .arg(reader.lineNumber())
                                 .arg(reader.columnNumber()));
    return true;
}

bool UT_XmlReader::ReadBytes(const QByteArray& bytes, const QString& name, QDomDocument& document, QString& error) {
    if (!Check(bytes, name, error)) return false;
    QDomDocument built;
    if (!static_cast<bool>(built.setContent(bytes)))
        return refuse(error, QStringLiteral("%1: the document cannot be built").arg(name));
    // Copies of a QDomDocument share one tree, so this does not duplicate the nodes.
    document = built;
    return true;
}

bool UT_XmlReader::ReadFile(const QString& path, QDomDocument& document, QString& error) {
    QByteArray bytes;
    return readBounded(path, bytes, error) && ReadBytes(bytes, path, document, error);
}

bool UT_XmlReader::ReadCheckedBytes(const QString& path, QByteArray& bytes, QString& error) {
    QByteArray read;
    if (!readBounded(path, read, error) || !Check(read, path, error)) return false;
    bytes = std::move(read);
    return true;
}
