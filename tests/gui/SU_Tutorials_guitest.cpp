/*
 * Tests read tutorial lists from XML and check which entries survive and where their targets lead.
 * Markers in a target are replaced by folders or the help page; the entry is then valid if it has
 * a web scheme or names an existing file. A list keeps valid entries whose language is absent,
 * empty or that of the preferences, and picks its title from the name elements by language too.
 * The fixture supplies the files and the language, and fails a test during which a message was
 * recorded.
 */
#include "gui/SU_Tutorials.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_MessageHandlerScope.h"
#include "tests/platform/ResourceTestRoot.h"
#include "tests/support/MessageRecorder.h"

#include <QtXml/QDomDocument>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A resource tree of one run, the interface language "en", and a recorder that must stay empty.
class Tutorials : public ::testing::Test {
protected:
    void SetUp() override {
        // The preferences are shared by the whole run. The reset clears what an earlier test left,
        // so it has to precede the language.
        PR_Preferences::Instance().Reset();
        PR_Preferences::Instance().SetLanguage(u"en");
        root.Write("docs/guide.html", "g");
        root.Write("English.lproj/help/fullPC/wwhelp.htm", "h");
    }
    void TearDown() override {
        PR_Preferences::Instance().Reset();
        // Checked after each test, so broken and missing files have to be passed over silently as
        // well.
        EXPECT_TRUE(messages.texts.empty());
    }
    [[nodiscard]] std::string Path(const std::string& relative) const {
        return (root.Folder().Path() / relative).string();
    }
    [[nodiscard]] UT_String Resource(const std::string& relative) const {
        return (root.Folder().Path() / "Resources" / relative).u16string();
    }
    // An entry read from the text of one "tutorial" element.
    static SU_Tutorial Entry(const std::string& xml) {
        QDomDocument document;
        // An ASSERT needs a function that returns void, hence EXPECT in this helper.
        EXPECT_TRUE(document.setContent(QByteArray::fromStdString(xml)));
        return SU_Tutorial(document.documentElement());
    }
    // Writes a list file below the test folder and reads it.
    [[nodiscard]] std::string WriteList(const std::string& body) const {
        // The path is the same on each call, so a list has to be read before the next one is
        // written.
        root.Folder().WriteFile("lists/list.xml", body);
        return Path("lists/list.xml");
    }
    static std::vector<std::string> Captions(const SU_Tutorials& list) {
        std::vector<std::string> captions;
        for (int i = 0; i < list.Count(); ++i)
            captions.push_back(QString::fromStdU16String(list.At(i)->GetCaption()).toStdString());
        return captions;
    }

    ResourceTestRoot root;
    MessageRecorder messages;
    // Takes a pointer to messages and is declared after it, so the scope is destroyed first.
    UT_MessageHandlerScope scope{&messages};
};

TEST_F(Tutorials, TargetsResolveTheirMarkers) {
    // This page lies in the English folder written by SetUp, matching the language en.
    const UT_String help = Resource("English.lproj/help/fullPC/wwhelp.htm");
    const struct {
        const char16_t* text;
        UT_String expected;
    } cases[] = {
        {u"$RES/docs/guide.html", Resource("docs/guide.html")},
        {u"$RESdocs/guide.html", Resource("docs/guide.html")},
        {u"$HELP", help},
        {u"see $HELP/index.html#top", help},
        {u"plain/text.html", u"plain/text.html"},
        {u"https://example.org/$x", u"https://example.org/$x"},
        {u"$TUTO/a.mov", UT_GetTutorialsFolder() + u"/a.mov"},
    };
    // $HELP replaces the whole text wherever it stands, so words before it and a path behind it
    // are lost. $RES gives the same path with or without a slash after it. $TUTO is replaced
    // literally: the folder already ends in a slash, so the result has two. An unknown marker such
    // as $x stays as it is.
    for (const auto& c : cases)
        EXPECT_EQ(SU_Tutorial::ResolvePath(c.text), c.expected) << QString::fromStdU16String(c.text).toStdString();
    EXPECT_FALSE(UT_GetTutorialsFolder().empty());
    EXPECT_TRUE(UT_GetTutorialsFolder().ends_with(u"Tutorials/"));
}

TEST_F(Tutorials, WebTargetsAndValidity) {
    const struct {
        std::string target;
        bool web;
        bool valid;
    } cases[] = {
        {"http://example.org/a", true, true},
        {"https://example.org/a", true, true},
        {"HTTP://example.org/a", false, false},  // the scheme test is case-sensitive; no such file
        {"ftp://example.org/a", false, false},
        {"$RES/docs/guide.html", false, true},
        {"$RES/docs/missing.html", false, false},
        {"", false, false},
    };
    // A web target needs no file to be valid, a local one does: guide.html was written by SetUp,
    // missing.html was not. Text that fails the scheme test is treated as a file name.
    for (const auto& c : cases) {
        const SU_Tutorial entry = Entry("<tutorial><caption>C</caption><target>" + c.target + "</target></tutorial>");
        EXPECT_EQ(entry.IsWebTarget(), c.web) << c.target;
        EXPECT_EQ(entry.IsValid(), c.valid) << c.target;
    }
}

TEST_F(Tutorials, EntryFieldsAndSerialIds) {
    // The first descendants named "caption" and "target", at any depth; an entry without a
    // caption is valid when its target is.
    const SU_Tutorial nested = Entry(
        "<tutorial><info><caption>Deep</caption></info><caption>Later</caption><tooltip>t</tooltip>"
        "<target>$RES/docs/guide.html</target></tutorial>");
    // Deep comes first in document order, although Later is the direct child.
    EXPECT_EQ(nested.GetCaption(), u"Deep");
    EXPECT_EQ(nested.GetTarget(), Resource("docs/guide.html"));
    const SU_Tutorial captionless = Entry("<tutorial><target>https://example.org</target></tutorial>");
    EXPECT_TRUE(captionless.GetCaption().empty());
    EXPECT_TRUE(captionless.IsValid());

    const SU_Tutorial copy(nested);
    EXPECT_EQ(copy.GetId(), nested.GetId());
    SU_Tutorial assigned;
    EXPECT_NE(assigned.GetId(), nested.GetId());
    // Assignment carries the id along with the target, as copying does, and gives up the id that
    // the default constructor had handed out.
    assigned = captionless;
    EXPECT_EQ(assigned.GetId(), captionless.GetId());
    EXPECT_EQ(assigned.GetTarget(), captionless.GetTarget());
    // A new entry must not repeat an id already in use, including the one that nested and copy
    // share.
    const SU_Tutorial fresh;
    for (const SU_Tutorial* other : {&nested, &captionless, &copy}) EXPECT_NE(fresh.GetId(), other->GetId());
}

TEST_F(Tutorials, ListsKeepApplyingValidEntriesInOrder) {
    const SU_Tutorials list(QString::fromStdString(WriteList(
        "<tutorials>"
        "<tutorial><caption>One</caption><target>https://example.org/1</target></tutorial>"
        "<tutorial lang=\"fr\"><caption>Un</caption><target>https://example.org/un</target></tutorial>"
        "<tutorial><caption>Gone</caption><target>$RES/docs/missing.html</target></tutorial>"
        "<other><tutorial><caption>Nested</caption><target>https://example.org/n</target></tutorial></other>"
        "<tutorial lang=\"en\"><caption>Two</caption><target>$RES/docs/guide.html</target></tutorial>"
        "<tutorial lang=\"\"><caption>Three</caption><target>$HELP</target></tutorial>"
        "<tutorial lang=\"EN\"><caption>Shouted</caption><target>https://example.org/s</target></tutorial>"
        "</tutorials>")).toStdU16String());
    // One has no language, Two has the current one and Three an empty one, so they stay. Un is for
    // another language, Gone points to a missing file, Nested is not a direct child of the root,
    // and Shouted fails because "EN" does not equal "en".
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"One", "Two", "Three"}));
    // Indices run from 0 to Count() - 1; the neighbours on both sides of that range give null.
    EXPECT_EQ(list.At(list.Count()), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_TRUE(list.GetTitle().empty());
}

TEST_F(Tutorials, TheLaterApplyingNameIsTheTitle) {
    const struct {
        std::string names;
        const char16_t* title;
    } cases[] = {
        {"<name>Neutral</name><name lang=\"en\">English</name>", u"English"},
        {"<name lang=\"en\">English</name><name>Neutral</name>", u"Neutral"},
        {"<name>Neutral</name><name lang=\"fr\">Francais</name>", u"Neutral"},
    };
    for (const auto& c : cases) {
        // The root element is called list here and tutorials in the test above; its name makes no
        // difference to either.
        const SU_Tutorials list(QString::fromStdString(WriteList("<list>" + c.names + "</list>")).toStdU16String());
        // An applying name replaces the one before it, whether or not it states a language, so
        // Neutral wins when it comes second. The French name does not apply and changes nothing.
        EXPECT_EQ(list.GetTitle(), c.title) << c.names;
        EXPECT_EQ(list.Count(), 0);
    }
}

TEST_F(Tutorials, MissingOrBrokenFilesGiveNothing) {
    for (const std::string& body : {std::string(), std::string("not xml"),
                                    std::string("<tutorials><tutorial><target>https://e.org</target>")}) {
        // The third body holds a complete target but breaks off before the closing tags; nothing
        // is kept from the part that could be read.
        const SU_Tutorials list(QString::fromStdString(WriteList(body)).toStdU16String());
        EXPECT_EQ(list.Count(), 0) << body;
        EXPECT_TRUE(list.GetTitle().empty());
    }
    const SU_Tutorials missing(QString::fromStdString(Path("lists/none.xml")).toStdU16String());
    EXPECT_EQ(missing.Count(), 0);
    EXPECT_EQ(missing.At(0), nullptr);
}

}  // namespace
