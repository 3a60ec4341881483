/*
 * Saves small catalogue trees of templates, images, movies and sounds, reads them back and
 * compares names, flags and bytes with what went in. NewTree supplies the usual tree, and a test
 * then takes one of three routes: RoundTrip in copy mode, SaveCatalog followed by LoadCatalog, or
 * a DB_FileTransaction driven by hand. Content travels inside the archive in copy mode but lies in
 * data files beside Props.kxc otherwise, so many checks ask whether a node holds its bytes in
 * memory at that moment. The rest cover saves and loads that must fail or leave files alone.
 */
#include "tests/library/LibraryTestSupport.h"

#include "library/TB_TemplateFile.h"

#include "scene/DD_DragDataStore.h"

#include "persistence/CPersistentType.h"
#include "persistence/DB_Exception.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

#include "tests/support/ArchiveRoundTrip.h"

#include <algorithm>
#include <filesystem>

namespace tb_template_node_test {

using library_test::LibraryTest;
using library_test::SpecOf;

// The string's own length bounds the copy, so the zero bytes inside kTemplateBytes survive and the
// result can be compared directly with ReadFileBytes.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A version 57 template file: its head (tag, version text, empty copyright and author) and
// data that only a drop reads.
const std::string kTemplateBytes = std::string(kTB_TemplateTag) + '\0' + "v4.0" + '\0' + std::string(8, '\0') + "template bytes";

// An image item whose data file cannot be written.
class UnwritableImage : public TB_ImageFileNode {
public:
    static constexpr std::uint16_t kTypeId = 65000;
    using TB_ImageFileNode::TB_ImageFileNode;
    // Inherited constructors do not include the default one, so it is declared separately.
    UnwritableImage() = default;
    // Ignores the requested path and lets the base class try a folder that does not exist. The
    // failure and its message thus come from the real writing code, and the message names this
    // path, not the catalogue's.
    bool WriteDataFile(const PL_FileSpec& path) override {
        static_cast<void>(path);
        return TB_ImageFileNode::WriteDataFile(SpecOf("/nonexistent-folder/never"));
    }
};

class TB_TemplateNodeTest : public LibraryTest {
protected:
    // GoogleTest builds a new fixture for each test, so within one process Register is called
    // repeatedly with the same name and id.
    TB_TemplateNodeTest() { CPersistentType<UnwritableImage>::Register("UnwritableImage", UnwritableImage::kTypeId); }

    // Props/Trees holding one item of each kind, their source ids set; Elm renamed from Ash.
    std::unique_ptr<TB_CatalogRootNode> NewTree() {
        auto root = NewRoot();
        auto trees = std::make_unique<TB_CatalogNode>(root.get(), u"Trees", true);
        // The order of these four calls matters: tests fetch the items by index (1 is the image, 3
        // the sound) and compare child i with row i of the expected table.
        AddItem<TB_PlumvaleTemplate>(*trees, u"Ash.kwy", kTemplateBytes);
        AddItem<TB_ImageFileNode>(*trees, u"Oak.png", "image bytes");
        AddItem<TB_MovieFileNode>(*trees, u"Wind.swf", "movie bytes");
        AddItem<TB_SoundFileNode>(*trees, u"Rustle.wav", "sound bytes");
        // A nonzero id is needed here: the round-trip tests expect a zero id afterwards, which
        // proves something only if it was set before.
        for (const auto& item : trees->GetChildren()) item->SetSourceId(UT_UniqueId(7, 7));
        root->AddChild(std::move(trees));
        return root;
    }

    struct Expected {
        UT_String name;
        std::int32_t kind;
        std::string bytes;
    };
    // Row i describes child i of Trees as NewTree makes it. The names are those from before any
    // rename, so a test that renames an item must compare its current name with something else.
    const std::vector<Expected> expected{{u"Ash.kwy", TB_Node::kTemplateKind, kTemplateBytes},
                                         {u"Oak.png", TB_Node::kImageFileKind, "image bytes"},
                                         {u"Wind.swf", TB_Node::kMovieFileKind, "movie bytes"},
                                         {u"Rustle.wav", TB_Node::kSoundFileKind, "sound bytes"}};
};

TEST_F(TB_TemplateNodeTest, ACopyModeRoundTripCarriesNamesAndContentAndMarksTheNodesModified) {
    auto root = NewTree();
    auto* trees = static_cast<TB_CatalogNode*>(root->GetChild(0));
    // The save has to precede the rename so that the two names part: item 0 is saved as Ash.kwy
    // and then becomes Elm.kwy, while its saved name stays Ash.kwy. Rename gets only "Elm"; the
    // extension is kept.
    ASSERT_TRUE(SaveCatalog(*root));
    ASSERT_TRUE(trees->GetChild(0)->Rename(u"Elm"));

    const std::unique_ptr<TB_CatalogRootNode> copy = RoundTrip(*root, true);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetChildCount(), 1);
    auto* copiedTrees = dynamic_cast<TB_CatalogNode*>(copy->GetChild(0));
    ASSERT_NE(copiedTrees, nullptr);
    EXPECT_EQ(copiedTrees->GetParent(), copy.get());
    ASSERT_EQ(copiedTrees->GetChildCount(), 4);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        auto* item = dynamic_cast<TB_TemplateNode*>(copiedTrees->GetChild(static_cast<std::int32_t>(i)));
        ASSERT_NE(item, nullptr);
        const TB_Node& original = *trees->GetChild(static_cast<std::int32_t>(i));
        // The current name is compared with the live original and the saved name with the table.
        // They differ for row 0 only, which shows that the copy carries both.
        EXPECT_EQ(item->GetName(), original.GetName());
        EXPECT_EQ(item->GetSavedName(), expected[i].name);
        EXPECT_EQ(item->GetId(), original.GetId());
        EXPECT_EQ(item->GetKind(), expected[i].kind);
        EXPECT_EQ(item->GetDataFileName(), original.GetDataFileName());
        EXPECT_TRUE(item->IsModified());
        // The bytes came with the archive, so the copy holds them itself. A node loaded in file
        // mode answers false here.
        EXPECT_TRUE(item->HasData());
        EXPECT_TRUE(item->GetSourceId().IsZero());
        EXPECT_EQ(item->GetDataBytes(), Bytes(expected[i].bytes));
    }
    EXPECT_EQ(copiedTrees->GetChild(0)->GetName(), u"Elm.kwy");
    EXPECT_TRUE(copiedTrees->GetChild(0)->IsRenamed());
}

TEST_F(TB_TemplateNodeTest, AFileModeRoundTripReadsTheContentFromTheDataFiles) {
    auto root = NewTree();
    ASSERT_TRUE(SaveCatalog(*root));
    const std::unique_ptr<TB_CatalogRootNode> loaded = LoadCatalog();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->IsModified());
    EXPECT_EQ(loaded->GetVersion(), 58);
    auto* trees = dynamic_cast<TB_CatalogNode*>(loaded->GetChild(0));
    ASSERT_NE(trees, nullptr);
    ASSERT_EQ(trees->GetChildCount(), 4);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        auto* item = dynamic_cast<TB_TemplateNode*>(trees->GetChild(static_cast<std::int32_t>(i)));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetName(), expected[i].name);
        EXPECT_EQ(item->GetKind(), expected[i].kind);
        EXPECT_EQ(item->GetDataFileName(), expected[i].name);
        // A loaded node has one name for itself and its data file, and no separate saved name as
        // in copy mode.
        EXPECT_TRUE(item->GetSavedName().empty());
        EXPECT_FALSE(item->IsModified());
        EXPECT_FALSE(item->HasData());
        EXPECT_TRUE(item->GetSourceId().IsZero());
        // Trees is part of the node path but not of the disk path: the data file checked next lies
        // directly in the catalogue folder.
        EXPECT_EQ(item->GetPath(), u"Props/Trees/" + expected[i].name);
        EXPECT_EQ(ReadFileBytes(CatalogFolder() / std::filesystem::path(static_cast<const std::u16string&>(expected[i].name))), Bytes(expected[i].bytes));
        EXPECT_EQ(item->GetDataBytes(), Bytes(expected[i].bytes));
        // Asked a second time because GetDataBytes has run in between: reading returns the content
        // without storing it in the node.
        EXPECT_FALSE(item->HasData());
    }
    EXPECT_EQ(dynamic_cast<TB_PlumvaleTemplate*>(trees->GetChild(0)) != nullptr, true);
    EXPECT_EQ(dynamic_cast<TB_SoundFileNode*>(trees->GetChild(3)) != nullptr, true);
}

TEST_F(TB_TemplateNodeTest, TheSourceIdIsNeverWritten) {
    TB_ImageFileNode image(nullptr, u"Oak.png", true);
    DB_MemFile without;
    // Each write gets its own file and archive, so both start from the same state and the source
    // id is the only difference between the two outputs.
    DB_Archive first(&without, true);
    ASSERT_TRUE(first.WriteObject(image));
    image.SetSourceId(UT_UniqueId(1, 2));
    DB_MemFile with;
    DB_Archive second(&with, true);
    ASSERT_TRUE(second.WriteObject(image));
    EXPECT_EQ(BytesOf(with), BytesOf(without));
}

TEST_F(TB_TemplateNodeTest, AskingTheSizeReadsTheFileOnceAndKeepsNoContent) {
    auto root = NewTree();
    ASSERT_TRUE(SaveCatalog(*root));
    const std::unique_ptr<TB_CatalogRootNode> loaded = LoadCatalog();
    auto* image = dynamic_cast<TB_TemplateNode*>(static_cast<TB_CatalogNode*>(loaded->GetChild(0))->GetChild(1));
    auto* sound = dynamic_cast<TB_TemplateNode*>(static_cast<TB_CatalogNode*>(loaded->GetChild(0))->GetChild(3));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(sound, nullptr);

    EXPECT_FALSE(image->IsInfoLoaded());
    // "image bytes" has 11 characters. This first query is what loads the size and time, as the
    // IsInfoLoaded checks around it show, and the content is not kept.
    EXPECT_EQ(image->GetDataSize(), 11);
    EXPECT_TRUE(image->IsInfoLoaded());
    EXPECT_FALSE(image->HasData());
    EXPECT_GT(image->GetModificationTime(), 0);
    // Known now: a changed file is not read again for the size.
    folder.WriteFile("Props/Oak.png", "a longer content");
    // The file now holds 16 bytes, yet the remembered 11 is returned.
    EXPECT_EQ(image->GetDataSize(), 11);

    // An unreadable file: no size, an unknown time, and no second attempt.
    std::filesystem::remove(CatalogFolder() / "Rustle.wav");
    // The file had to go before this first query; asked earlier, the sound would have remembered
    // its 11 bytes just as the image did.
    EXPECT_EQ(sound->GetDataSize(), 0);
    EXPECT_EQ(sound->GetModificationTime(), TB_TemplateNode::kUnknownTime);
    EXPECT_TRUE(sound->IsDataUnavailable());
    folder.WriteFile("Props/Rustle.wav", "back again");
    // The file is back with 10 bytes, but the failed attempt is remembered like a successful one,
    // for the size and for the content.
    EXPECT_EQ(sound->GetDataSize(), 0);
    EXPECT_TRUE(sound->GetDataBytes().empty());
}

TEST_F(TB_TemplateNodeTest, AnItemMadeFromAFileKeepsItsContentUntilItIsSaved) {
    auto root = NewRoot();
    TB_ImageFileNode& image = AddItem<TB_ImageFileNode>(*root, u"Oak.png", "image bytes");
    EXPECT_EQ(image.GetDataSize(), 11);
    EXPECT_TRUE(image.HasData());
    ASSERT_TRUE(SaveCatalog(*root));
    // The save has put the content into the data file, so the node lets go of its copy, and the
    // next read comes from that file.
    EXPECT_FALSE(image.HasData());
    EXPECT_EQ(image.GetDataBytes(), Bytes("image bytes"));
}

TEST_F(TB_TemplateNodeTest, StoringWritesThroughTheTransactionAndARenamedNodeGetsANewFile) {
    auto root = NewTree();
    ASSERT_TRUE(SaveCatalog(*root));
    auto* oak = static_cast<TB_CatalogNode*>(root->GetChild(0))->GetChild(1);
    ASSERT_TRUE(oak->Rename(u"Elm"));
    {
        // The transaction is used directly, not through SaveCatalog, so that the folder can be
        // examined between the writing and the commit. The block releases this handle before the
        // catalogue is loaded again.
        SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        DB_SaveCatalogFile(transaction->AddNewFile(root->GetDataFilePath()), *root);
        // Nothing is in place before the commit.
        EXPECT_EQ(oak->GetDataFileName(), u"Elm.png");
        EXPECT_FALSE(std::filesystem::exists(CatalogFolder() / "Elm.png"));
        EXPECT_TRUE(std::filesystem::exists(CatalogFolder() / "Oak.png"));
        ASSERT_TRUE(transaction->Commit());
    }
    // Done by hand because this save did not go through SaveCatalog.
    root->ClearModified();
    EXPECT_EQ(ReadFileBytes(CatalogFolder() / "Elm.png"), Bytes("image bytes"));
    // The commit both brings in the file under the new name and removes the one under the old
    // name.
    EXPECT_FALSE(std::filesystem::exists(CatalogFolder() / "Oak.png"));
    const std::unique_ptr<TB_CatalogRootNode> loaded = LoadCatalog();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->FindByPath(u"Props/Trees/Elm.png")->GetDataFileName(), u"Elm.png");
}

TEST_F(TB_TemplateNodeTest, ARolledBackSaveLeavesTheOldFilesByteForByte) {
    auto root = NewTree();
    ASSERT_TRUE(SaveCatalog(*root));
    const auto before = ReadFileBytes(CatalogFolder() / "Props.kxc");
    auto* trees = static_cast<TB_CatalogNode*>(root->GetChild(0));
    // Two changes that a successful save would carry to disk: Oak.png would give way to Elm.png,
    // and Rustle.wav would go with its removed node.
    ASSERT_TRUE(trees->GetChild(1)->Rename(u"Elm"));
    trees->RemoveChild(trees->GetChild(3));
    {
        SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        DB_SaveCatalogFile(transaction->AddNewFile(root->GetDataFilePath()), *root);
        // Marking comes after everything has been written, so Commit has real work to undo when it
        // returns false.
        transaction->MarkFailed();
        EXPECT_FALSE(transaction->Commit());
    }
    EXPECT_EQ(ReadFileBytes(CatalogFolder() / "Props.kxc"), before);
    EXPECT_EQ(ReadFileBytes(CatalogFolder() / "Oak.png"), Bytes("image bytes"));
    EXPECT_EQ(ReadFileBytes(CatalogFolder() / "Rustle.wav"), Bytes("sound bytes"));
    EXPECT_FALSE(std::filesystem::exists(CatalogFolder() / "Elm.png"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(CatalogFolder()))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, hence the sort. Comparing the full listing also
    // catches leftover files that the single checks above would not name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Ash.kwy", "Oak.png", "Props.kxc", "Rustle.wav", "Wind.swf"}));
}

TEST_F(TB_TemplateNodeTest, ADataFileThatCannotBeWrittenFailsTheSave) {
    auto root = NewRoot();
    const std::filesystem::path source = folder.WriteFile("in/Oak.png", "image bytes");
    root->AddChild(std::make_unique<UnwritableImage>(root.get(), u"Oak.png", true, SpecOf(source)));
    EXPECT_FALSE(SaveCatalog(*root));
    EXPECT_FALSE(std::filesystem::exists(CatalogFolder() / "Props.kxc"));
    EXPECT_FALSE(std::filesystem::exists(CatalogFolder() / "Oak.png"));
    ASSERT_FALSE(messages.texts.empty());
    // The first message must name the path that UnwritableImage redirected to, which shows that it
    // came from the failed write itself.
    EXPECT_EQ(messages.texts[0], UT_FormatWString(UT_GetLocalizedString("IDS_TB_UNABLE_TO_SAVE_FILE", "TB_Strings"),
                                                  UT_String(u"/nonexistent-folder/never")));
    // After the failure the tree still counts as modified and the item still knows its 11 bytes,
    // so nothing is taken as saved.
    EXPECT_TRUE(root->IsModified());
    EXPECT_EQ(root->GetChild(0)->GetDataSize(), 11);
}

TEST_F(TB_TemplateNodeTest, DataFileNamesOutsideTheFolderAreNeverReadWrittenOrDeleted) {
    // Both files really exist where "../x" and "a/b" lead from the catalogue folder. An empty
    // result later therefore means that the name was refused, not that the file was absent.
    const std::filesystem::path outside = folder.WriteFile("x", "outside");
    const std::filesystem::path nested = folder.WriteFile("Props/a/b", "nested");
    {
        auto root = NewRoot();
        for (const UT_String& name : {UT_String(u"../x"), UT_String(u"/etc/passwd"), UT_String(u"a/b")}) {
            // The last character of each data file name makes a distinct item name without
            // separators: "../x" gives Itemx, "/etc/passwd" Itemd and "a/b" Itemb.
            auto item = std::make_unique<TB_ImageFileNode>(root.get(), u"Item" + name.substr(name.size() - 1), false);
            item->SetDataFileName(name);
            root->AddChild(std::move(item));
        }
        ASSERT_TRUE(SaveCatalog(*root));
    }
    const std::unique_ptr<TB_CatalogRootNode> loaded = LoadCatalog();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetChildCount(), 3);
    for (const auto& child : loaded->GetChildren()) {
        auto* item = dynamic_cast<TB_TemplateNode*>(child.get());
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsDataUnavailable());
        EXPECT_EQ(item->GetDataSize(), 0);
        EXPECT_TRUE(item->GetDataBytes().empty());
        // The refused name is not appended, which leaves the bare folder as the path.
        EXPECT_EQ(item->GetDataFilePath(), SpecOf(CatalogFolder()));
    }
    while (loaded->GetChildCount() > 0) loaded->RemoveChild(loaded->GetChild(0));
    // Removing the nodes must not queue their data files for deletion either.
    EXPECT_TRUE(loaded->GetPendingFiles().empty());
    ASSERT_TRUE(SaveCatalog(*loaded));
    {
        SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        // The same names given straight to the deletion, without any node, must add no operation
        // to the transaction.
        loaded->DeleteUnusedDataFiles({u"../x", u"/etc/passwd", u"a/b"});
        EXPECT_FALSE(transaction->HasPendingOperations());
    }
    EXPECT_EQ(ReadFileBytes(outside), Bytes("outside"));
    EXPECT_EQ(ReadFileBytes(nested), Bytes("nested"));
}

TEST_F(TB_TemplateNodeTest, ADamagedCatalogueFileIsRefusedAndChangesNothing) {
    auto root = NewTree();
    ASSERT_TRUE(SaveCatalog(*root));
    const std::filesystem::path file = CatalogFolder() / "Props.kxc";
    // Read once while intact, so each cut is made from the full bytes and not from the previous
    // cut.
    const std::vector<std::uint8_t> whole = ReadFileBytes(file);
    const auto rewrite = [&file](const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    // Half a file is plainly damaged; the second length shows that one missing byte at the end is
    // enough for a refusal.
    for (std::size_t cut : {whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        rewrite(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_THROW((void)LoadCatalog(), DB_Exception);
    }
    EXPECT_EQ(ReadFileBytes(CatalogFolder() / "Oak.png"), Bytes("image bytes"));
    EXPECT_EQ(root->GetChildCount(), 1);
}

}  // namespace tb_template_node_test
