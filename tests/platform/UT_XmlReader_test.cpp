/*
 * Writes XML files that sit just past or exactly at each bound of the reader, then checks
 * ReadFile's answer, its message and what it logs. A table drives the loop: a refused file must
 * give an error that starts with its path and names the bound, and must leave the document null.
 * The accepted file must leave the error empty and give a document that can be read.
 */
#include "platform/UT_XmlReader.h"

#include "tests/support/QtWarningRecorder.h"
#include "tests/support/TestFolder.h"

#include <QtCore/QString>
#include <QtXml/QDomDocument>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Repeated(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

}  // namespace

TEST(UT_XmlReader, RefusalsNameTheFileAndTheBoundTheyMet) {
    const TestFolder folder;
    const auto Path = [&](const char* name) { return QString::fromStdString((folder.Path() / name).string()); };
    folder.WriteFile("large.xml", "<a>" + std::string(UT_XmlReader::kMaxFileBytes, ' ') + "</a>");
    const int depth = UT_XmlReader::kMaxDepth;
    // The root counts as a level: a around 256 nested b makes 257, one too many, while the next
    // file has no a and stops at 256.
    folder.WriteFile("deep.xml", "<a>" + Repeated("<b>", depth) + Repeated("</b>", depth) + "</a>");
    folder.WriteFile("deepest.xml", Repeated("<b>", depth) + Repeated("</b>", depth));  // at the bound
    // The root counts here too, so 50000 b elements plus a make 50001.
    folder.WriteFile("many.xml", "<a>" + Repeated("<b/>", UT_XmlReader::kMaxElements) + "</a>");
    folder.WriteFile("broken.xml", "<a><b></a>");
    struct Case {
        const char* file;
        bool read;
        const char* says;
    };
    for (const Case& c : {Case{"large.xml", false, "larger than 1048576 bytes"},
                          Case{"deep.xml", false, "nest more than 256 deep"}, Case{"deepest.xml", true, ""},
                          Case{"many.xml", false, "more than 50000 elements"}, Case{"broken.xml", false, "line 1"},
                          Case{"absent.xml", false, "cannot be opened"}}) {
        SCOPED_TRACE(c.file);
        // Made anew for each case, so the texts compared below come from that one read.
        const QtWarningRecorder warnings;
        QDomDocument document;
        QString error;
        EXPECT_EQ(UT_XmlReader::ReadFile(Path(c.file), document, error), c.read);
        if (c.read) {
            EXPECT_TRUE(error.isEmpty());
            EXPECT_EQ(document.documentElement().tagName(), QStringLiteral("b"));
            continue;
        }
        EXPECT_TRUE(error.startsWith(Path(c.file) + QStringLiteral(": "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
        const bool logged = std::string(c.file) != "absent.xml";  // the caller judges a missing file
        EXPECT_EQ(QtWarningRecorder::Texts(), logged ? std::vector<QString>{error} : std::vector<QString>{});
        EXPECT_TRUE(document.isNull());
    }
}
