/*
 * Exercises a project file object against real files on disk: which files it registers, how it
 * renames and indexes them, and when it counts as valid or can be saved. The tests place files in
 * the object's added-files folder, call its setters or its index reader, and compare the entry map
 * with what the folder then holds. Entries are keyed by identifier and hold a path relative to
 * that folder. Registering a file, writing the index and reading it are separate calls, so a test
 * can put its own index text in place before a read.
 */
#include "tests/scene/document/DocumentTestSupport.h"

#include "scene/document/RUX_PreviewPrjFile.h"
#include "scene/document/RUX_PrjFile.h"

#include <QtCore/QFile>
#include <QtXml/QDomDocument>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Gives the tests short ways to reach the added-files folder and to move raw bytes in and out of
// it.
class RUX_PrjFileTest : public DocumentTest {
protected:
    // A project file object for a path that names no file yet, with a fresh working folder.
    RUX_PrjFile NewProjectFile(const std::string& name = "p.zvp") { return RUX_PrjFile(W(folder.Path() / name), true); }

    // Entries are stored relative to this folder, so the tests build both their input paths and
    // their expected paths from it.
    static fs::path Added(const RUX_PrjFile& file) { return fs::path(U8(file.GetAddedFilesFolder())); }
    // Parent folders are created first, so names such as "sub/colors of mine.xml" need no setup.
    // An existing file is replaced.
    static void Write(const fs::path& path, const std::string& content) {
        fs::create_directories(path.parent_path());
        // Binary mode keeps line ends and 8-bit characters exactly as the test spells them. The
        // stream is a temporary that closes at the end of this statement, so the content is on
        // disk before the next call looks for it.
        std::ofstream(path, std::ios::binary) << content;
    }
    // A file that can't be opened reads as an empty string, so a comparison with expected content
    // fails instead of throwing.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(RUX_PrjFileTest, AProjectWithoutAddedFilesHasNoIndexFileAndLosesAnOldOne) {
    RUX_PrjFile file = NewProjectFile();
    const fs::path added = Added(file);
    ASSERT_FALSE(added.empty());
    EXPECT_EQ(added.parent_path().filename(), "AddedFiles");
    // Appending "" adds a trailing separator. Path comparison counts that as a last, empty
    // element, so this also requires the working folder to be reported with a separator at its
    // end.
    EXPECT_EQ(fs::path(U8(file.GetWorkingFolder())), added.parent_path().parent_path() / "");

    Write(added / "addedFilesInfo.afi", "<old/>");
    // With no entries the call removes the stale index instead of writing an empty one.
    file.WriteAddedFilesIndex();
    EXPECT_FALSE(fs::exists(added / "addedFilesInfo.afi"));
}

// The suffix runs from the first dot of the name, not the last: "My Picture.thumb.png" under
// thumbnailFile becomes "thumbnailFile.thumb.png".
TEST_F(RUX_PrjFileTest, AnAddedFileIsRenamedAfterItsIdentifierKeepingItsCompleteSuffix) {
    RUX_PrjFile file = NewProjectFile();
    const fs::path added = Added(file);
    Write(added / "My Picture.thumb.png", "picture");
    Write(added / "thumbnailFile.thumb.png", "an older thumbnail");  // replaced by the move
    // A file in a subfolder stays there; just its name changes, so the entry becomes
    // "sub/colors.xml".
    Write(added / "sub/colors of mine.xml", "colours");

    ASSERT_TRUE(file.SetThumbnailFile(W(added / "My Picture.thumb.png")));
    ASSERT_TRUE(file.AddFile(u"colors", W(added / "sub/colors of mine.xml")));

    EXPECT_FALSE(fs::exists(added / "My Picture.thumb.png"));
    EXPECT_EQ(Read(added / "thumbnailFile.thumb.png"), "picture");
    EXPECT_EQ(file.GetAddedFiles().at(u"thumbnailFile"), u"thumbnailFile.thumb.png");
    EXPECT_EQ(file.GetAddedFiles().at(u"colors"), u"sub/colors.xml");
    UT_String path;
    ASSERT_TRUE(file.GetAddedFilePath(u"colors", path));
    EXPECT_EQ(fs::path(U8(path)), added / "sub/colors.xml");
    EXPECT_EQ(fs::path(U8(file.GetThumbnailPath())), added / "thumbnailFile.thumb.png");
    EXPECT_TRUE(file.GetTemplatePath().empty());
}

// Refusal shows in two ways here: the call returns false and the entry map stays empty. Whether
// the file itself has been renamed by then depends on the reason for the refusal.
TEST_F(RUX_PrjFileTest, FilesOutsideTheAddedFilesFolderAndUnusableIdentifiersAreRefused) {
    RUX_PrjFile file = NewProjectFile();
    const fs::path added = Added(file);
    const fs::path outside = folder.Path() / "elsewhere/picture.png";
    Write(outside, "outside");
    Write(added / "inside.png", "inside");

    EXPECT_FALSE(file.SetThumbnailFile(W(outside)));
    // Renamed in its own folder all the same, as a writable file is; but not recorded.
    EXPECT_TRUE(fs::exists(folder.Path() / "elsewhere/thumbnailFile.png"));
    // Three separate reasons to refuse: no such file, an identifier that would lead out of the
    // folder once used as a name, and an empty identifier.
    EXPECT_FALSE(file.AddFile(u"missing", W(added / "missing.png")));
    EXPECT_FALSE(file.AddFile(u"../escape", W(added / "inside.png")));
    EXPECT_FALSE(file.AddFile(u"", W(added / "inside.png")));
    // Both bad identifiers were turned down before the rename, so the file still has its own name.
    EXPECT_TRUE(fs::exists(added / "inside.png"));
    EXPECT_TRUE(file.GetAddedFiles().empty());
}

TEST_F(RUX_PrjFileTest, TheIndexIsUtf8WithADeclarationAndReadsBack) {
    RUX_PrjFile file = NewProjectFile();
    const fs::path added = Added(file);
    Write(added / "Bild für Émile.png", "picture");
    Write(added / "templates/t.kwy", "template");
    ASSERT_TRUE(file.AddFile(u"Bild für Émile", W(added / "Bild für Émile.png")));
    ASSERT_TRUE(file.SetTemplateFile(W(added / "templates/t.kwy")));
    file.WriteAddedFilesIndex();

    const std::string text = Read(added / "addedFilesInfo.afi");
    // Searching backwards from position 0 can match at the very start and nowhere else, which
    // makes this a test for a prefix. A byte order mark or blank before the declaration would fail
    // it.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    EXPECT_NE(text.find("<!DOCTYPE addedFilesInfo>"), std::string::npos) << text;
    EXPECT_NE(text.find("relativePath=\"Bild für Émile.png\""), std::string::npos) << text;  // UTF-8 bytes

    // The index is parsed again with Qt's own reader, so the structure is checked apart from the
    // object that wrote it.
    QFile index(QString::fromStdString((added / "addedFilesInfo.afi").string()));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    QDomDocument document;
    // Depending on the Qt release, setContent returns a bool or a result object that converts
    // explicitly; the cast compiles with both.
    ASSERT_TRUE(static_cast<bool>(document.setContent(&index)));
    EXPECT_EQ(document.doctype().name(), "addedFilesInfo");
    EXPECT_EQ(document.documentElement().tagName(), "addedFiles");
    EXPECT_EQ(document.documentElement().elementsByTagName("addedFile").size(), 2);
    // A second parser gives its opinion where it is installed. Elsewhere this part is skipped and
    // the test still passes.
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
        const std::string command = "xmllint --noout '" + (added / "addedFilesInfo.afi").string() + "' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    RUX_PrjFile reread = file;
    reread.ReadAddedFilesIndex();
    EXPECT_EQ(reread.GetAddedFiles(), file.GetAddedFiles());
    EXPECT_EQ(reread.GetAddedFiles().at(u"Bild für Émile"), u"Bild für Émile.png");
}

// Each rejected entry breaks a single rule, so one that got through would show in the final
// comparison by its identifier. One bad entry must not cost the good ones beside it.
TEST_F(RUX_PrjFileTest, IndexEntriesThatLeaveTheFolderNameNoFileOrLackAPartAreIgnored) {
    RUX_PrjFile file = NewProjectFile();
    const fs::path added = Added(file);
    Write(added / "good.png", "good");
    Write(added / "second.png", "second");
    Write(folder.Path() / "secret.txt", "outside");
    // The link's own path is inside the folder and contains no "..", so it can be turned down just
    // by following it to its target.
    fs::create_symlink(folder.Path() / "secret.txt", added / "link.txt");
    const std::string secret = (folder.Path() / "secret.txt").string();
    // The two "dup" entries both name existing files, and the later one wins: good.png is replaced
    // by second.png. The way out is tried with slashes, with backslashes and as an absolute path.
    // The "other" element has usable attributes but the wrong tag name.
    Write(added / "addedFilesInfo.afi",
          "<!DOCTYPE addedFilesInfo>\n<addedFiles>\n"
          "  <addedFile identificator=\"thumbnailFile\" relativePath=\"good.png\"/>\n"
          "  <addedFile identificator=\"dup\" relativePath=\"good.png\"/>\n"
          "  <addedFile identificator=\"dup\" relativePath=\"second.png\"/>\n"
          "  <addedFile identificator=\"up\" relativePath=\"../../../secret.txt\"/>\n"
          "  <addedFile identificator=\"upBack\" relativePath=\"..\\..\\..\\secret.txt\"/>\n"
          "  <addedFile identificator=\"absolute\" relativePath=\"" + secret + "\"/>\n"
          "  <addedFile identificator=\"link\" relativePath=\"link.txt\"/>\n"
          "  <addedFile identificator=\"empty\" relativePath=\"\"/>\n"
          "  <addedFile identificator=\"\" relativePath=\"good.png\"/>\n"
          "  <addedFile identificator=\"missing\" relativePath=\"missing.png\"/>\n"
          "  <other identificator=\"other\" relativePath=\"good.png\"/>\n"
          "</addedFiles>\n");
    file.ReadAddedFilesIndex();
    const RUX_PrjFile::AddedFiles expected = {{u"thumbnailFile", u"good.png"}, {u"dup", u"second.png"}};
    EXPECT_EQ(file.GetAddedFiles(), expected);
}

TEST_F(RUX_PrjFileTest, AMalformedIndexGivesNoEntriesAndAnOldEightBitIndexStillReads) {
    RUX_PrjFile file = NewProjectFile();
    const fs::path added = Added(file);
    Write(added / "good.png", "good");
    Write(added / "caf\xc3\xa9.png", "cafe");
    // The text stops inside a tag, after an entry whose attributes are complete and whose file
    // exists.
    Write(added / "addedFilesInfo.afi", "<addedFiles><addedFile identificator=\"a\" relativePath=\"good.png\"");
    file.ReadAddedFilesIndex();
    EXPECT_TRUE(file.GetAddedFiles().empty());
    EXPECT_TRUE(file.IsIndexDamaged());

    // Written by earlier versions: no declaration, an 8-bit code page.
    Write(added / "addedFilesInfo.afi",
          "<!DOCTYPE addedFilesInfo>\r\n<addedFiles>\r\n"
          "    <addedFile relativePath=\"caf\xe9.png\" identificator=\"colors\"/>\r\n</addedFiles>\r\n");
    // The same object reads again, so a successful read has to clear the damage flag left by the
    // one before. The lone 0xE9 byte is not valid UTF-8; it must be decoded as é to match the file
    // on disk, whose name is in UTF-8.
    file.ReadAddedFilesIndex();
    EXPECT_FALSE(file.IsIndexDamaged());
    ASSERT_EQ(file.GetAddedFiles().size(), 1u);
    EXPECT_EQ(file.GetAddedFiles().at(u"colors"), u"café.png");
}

// Depth, size and entity growth each lead to the same outcome: the damage flag is set and no entry
// is kept, although a good entry stands at the front of the text.
TEST_F(RUX_PrjFileTest, DeepOrLargeIndicesAreRefusedAsDamagedInOnePass) {
    RUX_PrjFile file = NewProjectFile();
    const fs::path added = Added(file);
    Write(added / "good.png", "good");
    const std::string entry = "<addedFile identificator=\"thumbnailFile\" relativePath=\"good.png\"/>";
    // Each level adds 12 characters for the opening tag and 13 for the closing one, so reserving
    // 30 per level avoids regrowing the string. At 20,000 levels the text is about 500,000 bytes,
    // well below a megabyte, so that case is about depth and not length.
    const auto nested = [&](int levels) {
        std::string text = "<addedFiles>" + entry;
        text.reserve(text.size() + static_cast<std::size_t>(levels) * 30);
        for (int i = 0; i < levels; ++i) text += "<addedFiles>";
        for (int i = 0; i < levels; ++i) text += "</addedFiles>";
        return text + "</addedFiles>";
    };
    struct Case {
        const char* what;
        std::string index;
        bool damaged;
    };
    // The wrapped entry repeats the identifier of the first one, so the map holds one entry
    // whether or not nested entries are read. The entity case is short as text, but its four
    // references to d expand to 400 copies of b.
    const Case cases[] = {
        {"a wrapper level", "<addedFiles>" + entry + "<group>" + entry + "</group></addedFiles>", false},
        {"6 levels below the entries", nested(6), false},
        {"20,000 levels", nested(20'000), true},
        {"200,000 levels", nested(200'000), true},
        {"over a megabyte", "<addedFiles>" + entry + std::string(1100 * 1024, ' ') + "</addedFiles>", true},
        {"an entity growing without end",
         "<!DOCTYPE addedFiles [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
         "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]><addedFiles>" + entry + "<x>&d;&d;&d;&d;</x></addedFiles>",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(added / "addedFilesInfo.afi", c.index);
        // One object reads all the cases in turn, so each read must drop the entries and the flag
        // of the previous case.
        file.ReadAddedFilesIndex();
        EXPECT_EQ(file.IsIndexDamaged(), c.damaged);
        EXPECT_EQ(file.GetAddedFiles().size(), c.damaged ? 0u : 1u);
    }
}

// An identifier serves as a file name when a file is added, hence the ban on separators and on the
// two dot names. All five entries point to the same existing file, so the path can't be the reason
// why four of them are dropped.
TEST_F(RUX_PrjFileTest, IndexIdentifiersMustBePlainFileNames) {
    RUX_PrjFile file = NewProjectFile();
    const fs::path added = Added(file);
    Write(added / "good.png", "good");
    Write(added / "addedFilesInfo.afi",
          "<addedFiles>"
          "<addedFile identificator=\"..\" relativePath=\"good.png\"/>"
          "<addedFile identificator=\".\" relativePath=\"good.png\"/>"
          "<addedFile identificator=\"../up\" relativePath=\"good.png\"/>"
          "<addedFile identificator=\"sub\\back\" relativePath=\"good.png\"/>"
          "<addedFile identificator=\"colors\" relativePath=\"good.png\"/>"
          "</addedFiles>");
    file.ReadAddedFilesIndex();
    const RUX_PrjFile::AddedFiles expected = {{u"colors", u"good.png"}};
    EXPECT_EQ(file.GetAddedFiles(), expected);
}

TEST_F(RUX_PrjFileTest, OnlyAnExistingProjectFileIsValidAndAPreviewNeedsATemplateToo) {
    const fs::path path = folder.Path() / "p.zvp";
    {
        // The block ends this object's life before the project is opened again, so the second
        // object has to get its entries from the saved file.
        RUX_PreviewPrjFile preview(W(path), true);
        EXPECT_FALSE(preview.IsValid());
        const fs::path added = Added(preview);
        Write(added / "thumb.png", "t");
        ASSERT_TRUE(preview.SetThumbnailFile(W(added / "thumb.png")));
        ASSERT_TRUE(preview.Save());
        // The qualified call asks the base class's question, whether the project file exists. The
        // preview's own check on the next line still says no, as it also wants a template.
        EXPECT_TRUE(preview.RUX_PrjFile::IsValid());
        EXPECT_FALSE(preview.IsValid());  // no template entry
        Write(added / "t.kwy", "template");
        ASSERT_TRUE(preview.SetTemplateFile(W(added / "t.kwy")));
        ASSERT_TRUE(preview.Save());
    }
    StartRun();
    const RUX_PreviewPrjFile reopened(W(path), false);
    EXPECT_TRUE(reopened.IsValid());
    EXPECT_EQ(reopened.GetAddedFiles().size(), 2u);
    EXPECT_FALSE(RUX_PrjFile(W(folder.Path() / "p.other"), false).IsValid());
    // An untitled project has a path but no file behind it, so it isn't valid even when created as
    // new.
    EXPECT_FALSE(RUX_PrjFile(u"Untitled.zvp", true).IsValid());
}

TEST_F(RUX_PrjFileTest, APackingFailureIsShownAndWritesNothing) {
    // The folder of the project file has gone since the project was opened.
    const fs::path path = folder.Path() / "gone/p.zvp";
    RUX_PrjFile file(W(path), true);
    // Puts a scene file into the working folder, so the save has something to pack and fails
    // because of its destination.
    Write(fs::path(U8(file.GetWorkingFolder())) / "project.zvp", "scene");
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(messages.texts.size(), 1u);
    // The save must not bring the missing folder back by creating it.
    EXPECT_FALSE(fs::exists(folder.Path() / "gone"));

    // The untitled project's relative path names no file to pack into.
    RUX_PrjFile untitled(u"Untitled.zvp", true);
    EXPECT_FALSE(untitled.GetWorkingFolder().empty());
    EXPECT_FALSE(untitled.Save());
    // The count runs on from the first failure: two means that this save added exactly one
    // message.
    EXPECT_EQ(messages.texts.size(), 2u);
    // A relative path resolves against the current directory of the process, which is where a
    // stray file would turn up.
    EXPECT_FALSE(fs::exists("Untitled.zvp"));
}

}  // namespace
