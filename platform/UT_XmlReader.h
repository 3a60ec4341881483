#pragma once
#include <cstdint>

class QByteArray;
class QDomDocument;
class QString;

// Reads the XML files that users and add-ons hand the program (skins, languages, menus,
// actions, layouts, styles, tutorials, dialog forms). A file is checked in one streaming pass
// before any document is built: it is refused when it is larger than kMaxFileBytes, nests its
// elements deeper than kMaxDepth or holds more than kMaxElements elements, so that a hostile
// file costs time in proportion to the bounds, not to its own size. Refusals name the file
// and, apart from a file that cannot be opened, are also logged as warnings. Stateless; any
// thread.
class UT_XmlReader {
public:
    // The program's largest definition file is under 50 KB; a file twenty times that size is
    // no longer a description of an interface.
    static constexpr std::int64_t kMaxFileBytes = 1 << 20;
    // The program's files nest at most 15 elements deep; the document builder and the readers
    // above it take time or stack for each level, so nesting stops well before either matters.
    static constexpr int kMaxDepth = 256;
    // The program's files hold at most a few hundred elements; as many as fit in the byte
    // bound would make a document of several hundred megabytes.
    static constexpr int kMaxElements = 50'000;

    // The file as a document. False with a message naming the file when it cannot be read,
    // exceeds a bound or is not well-formed XML; the document is then left as it was.
    [[nodiscard]] static bool ReadFile(const QString& path, QDomDocument& document, QString& error);
    // The bytes as a document, checked as a file would be; name stands for the file in messages.
    [[nodiscard]] static bool ReadBytes(const QByteArray& bytes, const QString& name, QDomDocument& document,
                                        QString& error);
    // The file's bytes once they have passed the checks, for a caller that hands them to a
    // reader of its own (the dialog form loader).
    [[nodiscard]] static bool ReadCheckedBytes(const QString& path, QByteArray& bytes, QString& error);
    // The checks alone: within the bounds and well-formed.
    [[nodiscard]] static bool Check(const QByteArray& bytes, const QString& name, QString& error);
};
