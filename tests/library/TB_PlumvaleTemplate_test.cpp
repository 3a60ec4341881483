/*
 * Checks the template file format and the way a template moves between three forms: bytes, a drag
 * of levels, and an open scene. Writer builds files by hand to pin down the layout, while Lists
 * and SceneDrag supply small level data and TwoLevelScene a scene with drawings. Objects are
 * compared by writing them to memory in copy mode and comparing the bytes. A template that has an
 * open scene takes its content from it, so the order of GetMedia, SetScene, LoadData and
 * ClearScene matters throughout. Files in the run folder of the cache serve as attachments.
 */
#include "tests/library/browser/BrowserTestSupport.h"

#include "library/TB_TemplateFile.h"

#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragObjectDataList.h"
#include "commands/DD_ExtractDragContents.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragDataStore.h"

#include "color/CM_PaletteList.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Cache.h"

#include <cstring>

namespace tb_plumvale_template_test {

using library_test::LibraryTest;
using library_test::SpecOf;

using Bytes = std::vector<std::uint8_t>;

// Little-endian pieces of a template file.
struct Writer {
    Bytes bytes;
    // Writes the characters and a closing NUL, the form of the tag and the version text at the
    // start of a file.
    Writer& Text(const std::string& text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return *this;
    }
    // Adds neither a length nor a NUL, so callers supply whichever the format needs.
    Writer& Raw(const std::string& text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // The bytes are copied in the machine's own order, which is the little-endian form on a
    // little-endian host.
    Writer& Int32(std::int32_t value) {
        const auto* at = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), at, at + 4);
        return *this;
    }
    // The length counts UTF-16 units, not bytes, and the low byte of a unit comes first. The text
    // me becomes 02 00 00 00 6d 00 65 00.
    Writer& Wide(std::u16string_view text) {
        Int32(static_cast<std::int32_t>(text.size()));
        for (char16_t unit : text) {
            bytes.push_back(static_cast<std::uint8_t>(unit & 0xff));
            bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        return *this;
    }
    // The length here equals the number of bytes that follow: me becomes 02 00 00 00 6d 65.
    Writer& Narrow(const std::string& text) {  // a string of the versions before 41
        Int32(static_cast<std::int32_t>(text.size()));
        return Raw(text);
    }
    Writer& Append(const Bytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

// The bytes of an object written in copy mode.
Bytes CopyBytes(CPersistentObjBase& object) {
    DB_MemFile memory;
    DB_Archive archive(&memory, true);
    EXPECT_TRUE(archive.WriteObject(object));
    // The bytes are copied out because the memory file ends with this function.
    return Bytes(memory.GetData(), memory.GetData() + memory.GetSize());
}

struct Lists {
    DD_DragLevelDescriptorList descriptors;
    DD_DragLevelList levels{u"Trees", 3};
    Lists() {
        descriptors.Add(std::make_unique<DD_DragVectorLevelDescriptor>(0));
        descriptors.Add(std::make_unique<DD_DragSoundLevelDescriptor>(0));
        // The group spans both descriptors, 0 and 2 for two of them, just as SceneDrag below uses
        // 0 and 1 for its single one. Whoever adds a descriptor has to widen the group.
        descriptors.AddGroup(0, 2);
        levels.Add(std::make_unique<DD_DragLevel>());
        levels.Add(std::make_unique<DD_DragLevel>());
    }
    // The data of a template file: both lists in copy mode.
    Bytes Data(std::int32_t version = 58) {
        DB_MemFile memory;
        DB_Archive archive(&memory, true);
        // The version has to be set before the first write, as it decides the form in which the
        // objects are written.
        archive.SetVersion(version);
        // Descriptors go first and levels second, the order in which the hand-made files of the
        // head test carry them.
        EXPECT_TRUE(archive.WriteObject(descriptors));
        EXPECT_TRUE(archive.WriteObject(levels));
        return Bytes(memory.GetData(), memory.GetData() + memory.GetSize());
    }
};

// The data size a version 58 head gives.
struct ByteCounter {
    // Runs the head reader over a whole file image and keeps one number from it, so that a test
    // can cut the level data off the end without knowing how long the strings in the head are.
    explicit ByteCounter(const Bytes& bytes) {
        DB_MemFile memory;
        memory.Append(bytes.data(), bytes.size());
        DB_Archive archive(&memory, false);
        const TB_TemplateHead head(archive, false);
        dataSize = head.GetDataSize();
    }
    std::int32_t dataSize = 0;
};

class TB_PlumvaleTemplateTest : public LibraryTest {
protected:
    // A drag of scene data: both lists and a file list naming one attachment in the cache.
    std::unique_ptr<DD_DragObject> SceneDrag() {
        auto data = std::make_unique<DD_DragObjectDataList>();
        auto levels = std::make_unique<DD_DragLevelList>(u"Trees", 3);
        levels->Add(std::make_unique<DD_DragLevel>());
        data->Add(std::move(levels));
        auto descriptors = std::make_unique<DD_DragObjectDescriptorList>();
        auto levelDescriptors = std::make_unique<DD_DragLevelDescriptorList>();
        levelDescriptors->Add(std::make_unique<DD_DragBitmapLevelDescriptor>(0));
        levelDescriptors->AddGroup(0, 1);
        descriptors->Add(std::move(levelDescriptors));
        auto files = std::make_unique<DD_DragBmpList>();
        // The first path is where the bytes are taken from, the second the place the file is said
        // to come from. The second need not exist for the attachment to be written.
        files->SetFile(CacheFile(u"leaf.png"), u"/nowhere/leaf.png");
        return std::make_unique<DD_DragObject>(std::move(data), std::move(descriptors), std::move(files));
    }
    // Folder and name are joined without a separator, so the run folder has to end in one.
    static UT_String CacheFile(const UT_String& name) { return UT_Cache::Instance()->GetRunFolder() + name; }
    static std::filesystem::path CachePath(const UT_String& name) { return std::filesystem::path(std::u16string(CacheFile(name))); }
    void WriteCacheFile(const UT_String& name, const std::string& bytes) {
        // An output stream does not make missing folders, so the parent is created first.
        std::filesystem::create_directories(CachePath(name).parent_path());
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete when the function returns.
        std::ofstream(CachePath(name), std::ios::binary) << bytes;
    }
};

struct HeadCase {
    const char* what;
    Bytes bytes;
    bool valid;
    std::int32_t version;
    UT_String copyright;
};

TEST_F(TB_PlumvaleTemplateTest, TemplateHeadsAreReadByTheirVersionText) {
    Lists lists;
    const Bytes data = lists.Data();
    // The file with the text 1.2 is read as version 31, so its lists must be written in that
    // version too; the others use the current form.
    const Bytes oldData = lists.Data(31);
    // The version text decides the layout: 1.2 stands for 31 with 8-bit strings, v4.0 for 57 with
    // wide strings followed directly by the data, and v4.5 for 58. Version 58 puts the data size
    // and one further byte before the data and a count after it. The last case announces 1000
    // bytes and supplies none.
    const std::vector<HeadCase> cases = {
        {"no NUL within 42 bytes", Writer().Raw(std::string(50, 'T')).bytes, false, 0, u""},
        {"wrong tag", Writer().Text("Template - Someone Else").Text("v4.5").Wide(u"c").Wide(u"a").bytes, false, 0, u""},
        {"refused preview", Writer().Text(kTB_TemplateTag).Text("Preview 1.1").Wide(u"c").Wide(u"a").bytes, false, 40, u""},
        {"unknown text", Writer().Text(kTB_TemplateTag).Text("v9.9").Wide(u"c").Wide(u"a").bytes, false, 0, u""},
        {"1.2 with 8-bit strings", Writer().Text(kTB_TemplateTag).Text("1.2").Narrow("(c) me").Narrow("me").Append(oldData).bytes,
         true, 31, u"(c) me"},
        {"57 without data size", Writer().Text(kTB_TemplateTag).Text("v4.0").Wide(u"(c)").Wide(u"me").Append(data).bytes,
         true, 57, u"(c)"},
        {"58 with data size", Writer().Text(kTB_TemplateTag).Text("v4.5").Wide(u"(c)").Wide(u"me")
                                  .Int32(static_cast<std::int32_t>(data.size())).Raw(std::string(1, '\0')).Append(data).Int32(0).bytes,
         true, 58, u"(c)"},
        {"truncated 58", Writer().Text(kTB_TemplateTag).Text("v4.5").Wide(u"(c)").Wide(u"me").Int32(1000).bytes, false, 58, u""},
    };
    for (const HeadCase& each : cases) {
        SCOPED_TRACE(each.what);
        DB_MemFile memory;
        memory.Append(each.bytes.data(), each.bytes.size());
        DB_Archive archive(&memory, false);
        // The second argument is true here, and the lists can be taken from the head afterwards.
        // ByteCounter passes false, as it needs the size alone.
        TB_TemplateHead head(archive, true);
        EXPECT_EQ(head.IsValid(), each.valid);
        if (!each.valid) continue;
        EXPECT_EQ(head.GetVersion(), each.version);
        EXPECT_EQ(head.GetCopyright(), each.copyright);
        // Taking moves the list out of the head, so the caller owns it from here on.
        std::unique_ptr<DD_DragLevelList> levels = head.TakeLevels();
        std::unique_ptr<DD_DragLevelDescriptorList> descriptors = head.TakeLevelDescriptors();
        ASSERT_NE(levels, nullptr);
        ASSERT_NE(descriptors, nullptr);
        EXPECT_EQ(descriptors->Count(), 2);
    }
}

TEST_F(TB_PlumvaleTemplateTest, AVersion58FileIsReadAsHeadAndDataAndRewrittenWithFreshAttachments) {
    // The file must be in the cache before the template is written, since WriteDataFile fetches
    // the attachment bytes at that moment.
    WriteCacheFile(u"leaf.png", "leaf pixels");
    TB_PlumvaleTemplate made(nullptr, u"Trees.kwy", *SceneDrag());
    ASSERT_TRUE(made.HasData());
    EXPECT_EQ(made.GetVersion(), 58);
    // Content covers the head and the level data without the attachments; these are added when the
    // file is written.
    const Bytes content = made.GetDataBytes();
    const std::filesystem::path file = folder.Path() / "Trees.kwy";
    ASSERT_TRUE(made.WriteDataFile(SpecOf(file)));
    const Bytes written = ReadFileBytes(file);
    ASSERT_GT(written.size(), content.size());
    EXPECT_TRUE(std::equal(content.begin(), content.end(), written.begin()));
    // The attachment block: one entry, the file's name, size and bytes.
    const Bytes block = Writer().Int32(1).Wide(u"leaf.png").Int32(11).Raw("leaf pixels").bytes;
    EXPECT_EQ(Bytes(written.begin() + static_cast<std::ptrdiff_t>(content.size()), written.end()), block);

    TB_PlumvaleTemplate read(nullptr, u"Trees.kwy", false);
    ASSERT_TRUE(read.ReadDataFile(SpecOf(file)));
    // Reading separates the block from the content again. If it stayed in, the next write would
    // add a second block behind the first.
    EXPECT_EQ(read.GetDataBytes(), content);
    EXPECT_EQ(read.GetAttachedFiles(), made.GetAttachedFiles());

    // Written again, the file gets one fresh block, not a second one.
    const std::filesystem::path again = folder.Path() / "Again.kwy";
    ASSERT_TRUE(read.WriteDataFile(SpecOf(again)));
    EXPECT_EQ(ReadFileBytes(again), written);
}

TEST_F(TB_PlumvaleTemplateTest, AFileThatIsNoTemplateIsRefusedAndLeavesNoContent) {
    const std::filesystem::path file = folder.WriteFile("bad.kwy", "not a template at all, no tag here");
    TB_PlumvaleTemplate read(nullptr, u"bad.kwy", false);
    EXPECT_FALSE(read.ReadDataFile(SpecOf(file)));
    EXPECT_FALSE(read.HasData());
    EXPECT_FALSE(read.ParseHead());
    EXPECT_EQ(read.GetVersion(), 0);
    DD_DragLevelList* levels = nullptr;
    DD_DragLevelDescriptorList* descriptors = nullptr;
    // Starts at -1, a value no template version in these tests has; what matters for a refused
    // file is the null drag object.
    std::int32_t version = -1;
    EXPECT_EQ(read.CreateDragParts(levels, descriptors, version), nullptr);
}

TEST_F(TB_PlumvaleTemplateTest, AttachmentsAreExtractedOnceAndOnlyUnderPlainNames) {
    WriteCacheFile(u"leaf.png", "leaf pixels");
    TB_PlumvaleTemplate made(nullptr, u"Trees.kwy", *SceneDrag());
    const std::filesystem::path file = folder.Path() / "Trees.kwy";
    ASSERT_TRUE(made.WriteDataFile(SpecOf(file)));
    // With the cached file gone, its return below can only be the work of the extraction.
    std::filesystem::remove(CachePath(u"leaf.png"));

    ASSERT_TRUE(TB_ExtractTemplateAttachments(SpecOf(file)));
    EXPECT_EQ(ReadFileBytes(CachePath(u"leaf.png")), Bytes({'l', 'e', 'a', 'f', ' ', 'p', 'i', 'x', 'e', 'l', 's'}));
    // The second extraction also succeeds but leaves this text alone: a file already in the cache
    // wins over the one in the template.
    WriteCacheFile(u"leaf.png", "changed");
    ASSERT_TRUE(TB_ExtractTemplateAttachments(SpecOf(file)));
    EXPECT_EQ(ReadFileBytes(CachePath(u"leaf.png")), Bytes({'c', 'h', 'a', 'n', 'g', 'e', 'd'}));

    // A name that leads out of the folder is refused.
    const Bytes content = made.GetDataBytes();
    const Bytes hostile = Writer().Append(content).Int32(1).Wide(u"../escaped.txt").Int32(3).Raw("bad").bytes;
    const std::filesystem::path target = folder.Path() / "extract";
    std::filesystem::create_directories(target);
    // A refused name is skipped and not treated as a failure, so the call answers true while the
    // folder stays empty.
    EXPECT_TRUE(TB_ExtractTemplateAttachmentsTo(hostile, SpecOf(target)));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "escaped.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(target));
}

TEST_F(TB_PlumvaleTemplateTest, AttachedFilesComeOnlyFromTheCacheOrTheProjectFolder) {
    const std::filesystem::path outside = folder.WriteFile("secret.txt", "secret");
    // The file really exists and can be read, so an empty entry below is due to its place and not
    // to a missing file.
    std::map<UT_String, UT_String> files{{UT_String(outside.u16string()), UT_String(outside.u16string())}};
    const std::filesystem::path file = folder.WriteFile("t.kwy", "");
    ASSERT_TRUE(TB_AppendAttachedFiles(SpecOf(file), files));
    // The entry stays in the block with an empty name and size 0, so the count of 1 still matches
    // what follows: 12 bytes in total.
    EXPECT_EQ(ReadFileBytes(file), Writer().Int32(1).Wide(u"").Int32(0).bytes);
}

TEST_F(TB_PlumvaleTemplateTest, ATemplateGivesBackTheDraggedLevelsAndSurvivesACopy) {
    std::unique_ptr<DD_DragObject> drag = SceneDrag();
    // The extracted parts are plain pointers, compared further down, so the drag object has to
    // stay alive until then.
    const DD_DragContents dragged = DD_ExtractDragContents(*drag);
    TB_PlumvaleTemplate made(nullptr, u"Trees.kwy", *drag);

    // These are filled in beside the returned drag object. The tests read them while that object
    // is still held, as nothing here owns them separately.
    DD_DragLevelList* levels = nullptr;
    DD_DragLevelDescriptorList* descriptors = nullptr;
    std::int32_t version = 0;
    std::unique_ptr<DD_DragObject> back = made.CreateDragParts(levels, descriptors, version);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(version, 58);
    // The lists are other objects than the dragged ones, so equality is judged by their written
    // form.
    EXPECT_EQ(CopyBytes(*levels), CopyBytes(*dragged.levels));
    EXPECT_EQ(CopyBytes(*descriptors), CopyBytes(*dragged.levelDescriptors));
    const DD_DragContents parts = DD_ExtractDragContents(*back);
    ASSERT_NE(parts.file, nullptr);
    // The drag made from a template also carries a file part with the template's own id, so a drop
    // can find the node it came from.
    EXPECT_EQ(parts.file->GetId(), made.GetId());
    EXPECT_EQ(TB_GetFileDescriptorKind(*back), TB_FileKind::kTemplate);

    // Through a copy-mode snapshot (undo) the head is parsed again.
    DB_MemFile memory;
    DB_Archive out(&memory, true);
    ASSERT_TRUE(out.WriteObject(made));
    // Writing leaves the position at the end; without this step the reader would start behind the
    // object.
    memory.Rewind();
    DB_Archive in(&memory, true);
    std::unique_ptr<TB_PlumvaleTemplate> copy = in.ReadNewObjectOf<TB_PlumvaleTemplate>();
    EXPECT_EQ(copy->GetVersion(), 58);
    EXPECT_EQ(copy->GetAttachedFiles(), made.GetAttachedFiles());
    EXPECT_EQ(copy->GetDataBytes(), made.GetDataBytes());
}

TEST_F(TB_PlumvaleTemplateTest, DragsWithoutLevelsMakeNoContentAndDescriptorsNameTheirKinds) {
    DD_DragObject empty;
    // A drag without parts still gives a usable node, just one without data.
    TB_PlumvaleTemplate made(nullptr, u"Empty.kwy", empty);
    EXPECT_FALSE(made.HasData());
    EXPECT_EQ(TB_GetLevelDescriptorKind(DD_DragVectorLevelDescriptor(0)), 59414);
    EXPECT_EQ(TB_GetLevelDescriptorKind(DD_DragParamGroupLevelDescriptor(0)), 59441);
    // The base descriptor has no kind of its own: the number is 0 and the text below is empty.
    EXPECT_EQ(TB_GetLevelDescriptorKind(DD_DragLevelDescriptor(0)), 0);
    EXPECT_EQ(TB_GetLevelDescriptorKindText(DD_DragPegLevelDescriptor(0)), u"Peg");
    EXPECT_EQ(TB_GetLevelDescriptorKindText(DD_DragLevelDescriptor(0)), u"");
}

using browser_test::TwoLevelScene;

// The level list and descriptor list of a drag over the whole scene, in copy-mode bytes.
std::pair<Bytes, Bytes> WholeSceneBytes(CDopeSheetObj& scene) {
    AS_CellIterator cells;
    cells.Reset(&scene, scene.GetCompositionOrder());
    // The selection comes after Reset, which ties the iterator to the scene and its order of
    // levels.
    cells.SelectAll(true);
    const DD_CellItrDragAdapter drag(cells, DS_CellCopyOptions());
    const DD_DragContents parts = DD_ExtractDragContents(drag);
    EXPECT_NE(parts.levels, nullptr);
    EXPECT_NE(parts.levelDescriptors, nullptr);
    // The expectations above record a failure but let the function run on, so the pointers are
    // checked again before they are used. Two empty arrays come back in that case.
    if (parts.levels == nullptr || parts.levelDescriptors == nullptr) return {};
    // The parts belong to the local drag, so they are turned into bytes before it goes away.
    return {CopyBytes(*parts.levels), CopyBytes(*parts.levelDescriptors)};
}

TEST_F(TB_PlumvaleTemplateTest, ATemplateOpenAsASceneTakesItsContentFromThatScene) {
    auto root = NewRoot();
    TB_CatalogRootNode& catalog = *root;
    auto& made = AddItem<TB_PlumvaleTemplate>(catalog, u"Trees.kwy", "");
    // An older template, written anew from its scene.
    EXPECT_EQ(made.GetMedia(false, false), nullptr);
    // The first flag makes the media object, which is why the same question with false gave null
    // one line before and gives this very object afterwards. It is also filed under the template's
    // id.
    AS_MediaObj* media = made.GetMedia(true, false);
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(made.GetMedia(false, false), media);
    EXPECT_EQ(Media().FindByKey(made.GetId()), media);

    CM_PaletteList palettes;
    // The palette list is declared before the scene is set and is still there when ClearScene lets
    // the scene go.
    media->SetScene(TwoLevelScene(palettes));
    const auto [levelBytes, descriptorBytes] = WholeSceneBytes(*media->GetScene());
    // With a scene in place, LoadData writes the content from it: the item was added with empty
    // bytes and now reports version 58.
    made.LoadData();
    ASSERT_TRUE(made.HasData());
    EXPECT_EQ(made.GetVersion(), 58);
    EXPECT_EQ(made.GetVersionText(), "v4.5");

    // The template's levels and drawings are those of the scene, and stay so through the bytes.
    DD_DragLevelList* levels = nullptr;
    DD_DragLevelDescriptorList* descriptors = nullptr;
    std::int32_t version = 0;
    std::unique_ptr<DD_DragObject> back = made.CreateDragParts(levels, descriptors, version);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(version, 58);
    EXPECT_EQ(CopyBytes(*levels), levelBytes);
    EXPECT_EQ(CopyBytes(*descriptors), descriptorBytes);
    // CreateDragParts has dropped the content that LoadData made a few lines above, so a caller
    // who needs the bytes has to call LoadData again.
    EXPECT_FALSE(made.HasData());  // the scene is the source: no content kept beside it

    // The save writes the scene's content as the data file, readable without the scene.
    ASSERT_TRUE(SaveCatalog(catalog));
    // The scene is removed after the save, so what is read from here on must come from the file.
    media->ClearScene();
    made.LoadData();
    TB_PlumvaleTemplate reread(nullptr, u"Trees.kwy", false, made.GetDataFilePath());
    ASSERT_TRUE(reread.HasData());
    EXPECT_EQ(reread.GetVersion(), 58);
    // The two pointers are set anew for this drag object; the earlier values belonged to back.
    std::unique_ptr<DD_DragObject> fromFile = reread.CreateDragParts(levels, descriptors, version);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(CopyBytes(*levels), levelBytes);
    EXPECT_EQ(CopyBytes(*descriptors), descriptorBytes);
}

// Each level of the scene in element order: its name and the drawing names of frames 0 to 4
// ("-" for an empty cell, "*" after the name of a drawing with content).
std::vector<std::u16string> Describe(CDopeSheetObj& scene) {
    std::vector<std::u16string> rows;
    const AS_CompositionOrder* order = scene.GetCompositionOrder();
    // A scene without an order gives an empty result, and a missing level is passed over, so
    // neither leads to a crash.
    for (std::int32_t i = 0; order != nullptr && i < order->GetCount(); ++i) {
        const AS_DopeSheetLevelObj* level = order->GetLevelAt(i);
        if (level == nullptr) continue;
        std::u16string row = level->GetName() + u":";
        const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(level);
        // A level that holds no drawings skips the loop and gives a row of just its name and a
        // colon.
        for (std::int32_t frame = 0; drawings != nullptr && frame < 5; ++frame) {
            AS_DopeSheetDrawingObj* drawing = drawings->GetDrawingAtFrame(frame);
            row += drawing != nullptr ? std::u16string(drawing->GetName()) : u"-";
            if (drawing != nullptr && drawing->GetDrawing() != nullptr) row += u"*";
            // The space follows the last cell too, so an expected row has to end in one.
            row += u" ";
        }
        rows.push_back(row);
    }
    return rows;
}

// The drag of the whole scene, as a library template would take it.
std::unique_ptr<DD_CellItrDragAdapter> WholeSceneDrag(CDopeSheetObj& scene) {
    AS_CellIterator cells;
    cells.Reset(&scene, scene.GetCompositionOrder());
    cells.SelectAll(true);
    // The iterator ends with this function, the scene does not; callers keep the scene alive for
    // as long as they use the adapter.
    return std::make_unique<DD_CellItrDragAdapter>(cells, DS_CellCopyOptions());
}

TEST_F(TB_PlumvaleTemplateTest, TheWholeSceneIsWrittenAsATemplateFileThatReadsBack) {
    // The copy a saved project carries among its added files.
    CM_PaletteList palettes;
    std::unique_ptr<CDopeSheetObj> scene = TwoLevelScene(palettes);
    // Taken from the scene before it is written, as the measure for what comes back from the file.
    const auto [levelBytes, descriptorBytes] = WholeSceneBytes(*scene);
    const std::filesystem::path written = folder.Path() / "Whole.kwy";
    ASSERT_TRUE(TB_WriteSceneTemplate(*scene, SpecOf(written)));
    TB_PlumvaleTemplate reread(nullptr, u"Whole.kwy", false, SpecOf(written));
    ASSERT_TRUE(reread.HasData());
    EXPECT_EQ(reread.GetVersion(), 58);
    DD_DragLevelList* levels = nullptr;
    DD_DragLevelDescriptorList* descriptors = nullptr;
    std::int32_t version = 0;
    std::unique_ptr<DD_DragObject> back = reread.CreateDragParts(levels, descriptors, version);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(CopyBytes(*levels), levelBytes);
    EXPECT_EQ(CopyBytes(*descriptors), descriptorBytes);

    // The author and copyright are the preferences' own, their defaults for a user who stored
    // none; the names stored as a quit stores them leave the next copy of the same scene as it was.
    EXPECT_EQ(reread.GetAuthor(), PR_Preferences::Instance().GetTemplateName());
    EXPECT_EQ(reread.GetCopyright(), PR_Preferences::Instance().GetTemplateCopyright());
    EXPECT_FALSE(reread.GetAuthor().empty());
    // Storing the defaults explicitly must make no difference to the file. Both entries are
    // emptied again after the comparison, so that later tests find no stored names.
    ASSERT_TRUE(PR_Preferences::WriteString(u"Template", u"name", PR_Preferences::GetDefaultAuthorName()));
    ASSERT_TRUE(PR_Preferences::WriteString(u"Template", u"copyright", PR_Preferences::GetDefaultCopyright()));
    const std::filesystem::path again = folder.Path() / "Again.kwy";
    ASSERT_TRUE(TB_WriteSceneTemplate(*scene, SpecOf(again)));
    EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(written)) << "the same scene makes the same copy";
    (void)PR_Preferences::WriteString(u"Template", u"name", u"");
    (void)PR_Preferences::WriteString(u"Template", u"copyright", u"");

    // A folder that is not there takes no file, and the writer says so.
    const std::filesystem::path nowhere = folder.Path() / "gone" / "Whole.kwy";
    // The folder gone is not created for the file's sake; the call fails and leaves nothing
    // behind.
    EXPECT_FALSE(TB_WriteSceneTemplate(*scene, SpecOf(nowhere)));
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(TB_PlumvaleTemplateTest, ATemplateLoadsAsItsOwnSceneAndIsRebuiltFromIt) {
    CM_PaletteList palettes;
    std::unique_ptr<CDopeSheetObj> source = TwoLevelScene(palettes);
    const std::vector<std::u16string> expected = Describe(*source);
    // Checked before use, so a changed scene helper shows here and not as a puzzling failure
    // later. Elm has drawing 1 on frames 0 and 1, drawing 2 with content on frames 2 and 3, and
    // frame 4 empty; Oak has an empty drawing 1 on two frames.
    ASSERT_EQ(expected, (std::vector<std::u16string>{u"Elm:1 1 2* 2* - ", u"Oak:1 1 - - - "}));

    auto root = NewRoot();
    auto made = std::make_unique<TB_PlumvaleTemplate>(root.get(), u"Trees.kwy", *WholeSceneDrag(*source));
    TB_PlumvaleTemplate& tree = *made;
    root->AddChild(std::move(made));
    // The second flag asks for the template to be loaded, so the media object comes with a scene
    // built from the content.
    AS_MediaObj* media = tree.GetMedia(true, true);
    ASSERT_NE(media, nullptr);
    ASSERT_NE(media->GetScene(), nullptr);
    EXPECT_EQ(Describe(*media->GetScene()), expected);
    // The last filled cell is frame 3 of Elm, counted from 0, which makes a length of 4.
    EXPECT_EQ(media->GetLength(), 4);
    EXPECT_FALSE(tree.HasData());  // the scene is now the template's source
    EXPECT_TRUE(messages.texts.empty());

    // Its content, rebuilt from the scene, loads as the same scene again.
    const auto [levelBytes, descriptorBytes] = WholeSceneBytes(*media->GetScene());
    DD_DragLevelList* levels = nullptr;
    DD_DragLevelDescriptorList* descriptors = nullptr;
    std::int32_t version = 0;
    const std::unique_ptr<DD_DragObject> back = tree.CreateDragParts(levels, descriptors, version);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(CopyBytes(*levels), levelBytes);
    EXPECT_EQ(CopyBytes(*descriptors), descriptorBytes);
    // CreateDragParts kept no content beside the scene, so the bytes are made once more before
    // GetContent hands them to the copy.
    tree.LoadData();
    TB_PlumvaleTemplate copy(root.get(), u"Copy.kwy", true, tree.GetContent());
    AS_MediaObj* copyMedia = copy.GetMedia(true, true);
    ASSERT_NE(copyMedia, nullptr);
    ASSERT_NE(copyMedia->GetScene(), nullptr);
    EXPECT_EQ(Describe(*copyMedia->GetScene()), expected);
}

TEST_F(TB_PlumvaleTemplateTest, ATemplateThatCannotBeLoadedLeavesNoSceneAndKeepsItsContent) {
    // A valid head over data that holds no level lists.
    const Bytes bytes = Writer().Text(kTB_TemplateTag).Text("v4.0").Wide(u"(c)").Wide(u"me").Int32(0).bytes;
    auto root = NewRoot();
    TB_PlumvaleTemplate& broken = AddItem<TB_PlumvaleTemplate>(*root, u"Broken.kwy", std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(broken.GetVersion(), 57);
    AS_MediaObj* media = broken.GetMedia(true, true);
    // The media object is made even though loading fails. It remembers the failure and has no
    // scene, so callers have to check the scene as well as the media object.
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->GetScene(), nullptr);
    EXPECT_TRUE(media->HasLoadFailed());
    EXPECT_EQ(messages.texts.size(), 1U);
    // The content is normally dropped once a scene has taken over. After a failed load there is no
    // such scene, so the bytes must stay or the template would be lost.
    EXPECT_EQ(broken.GetDataBytes(), bytes);
}

TEST_F(TB_PlumvaleTemplateTest, AnOlderTemplateIsSavedFromItsSceneAtTheCurrentVersion) {
    CM_PaletteList palettes;
    std::unique_ptr<CDopeSheetObj> source = TwoLevelScene(palettes);
    const std::vector<std::u16string> expected = Describe(*source);
    // The same levels in a version 57 file: no data size, no file list, no attachments.
    const TB_PlumvaleTemplate current(nullptr, u"Trees.kwy", *WholeSceneDrag(*source));
    // The object is declared const, and GetDataBytes is reached through a cast; the call serves to
    // read the bytes.
    const Bytes content = const_cast<TB_PlumvaleTemplate&>(current).GetDataBytes();
    ByteCounter counter(content);
    // The data is the last part of the content, so counting back from the end by its size leaves
    // out a head of any length.
    const Bytes data(content.end() - counter.dataSize, content.end());
    const Bytes old = Writer().Text(kTB_TemplateTag).Text("v4.0").Wide(u"(c) me").Wide(u"me").Append(data).bytes;

    auto root = NewRoot();
    TB_PlumvaleTemplate& tree = AddItem<TB_PlumvaleTemplate>(*root, u"Trees.kwy", std::string(old.begin(), old.end()));
    ASSERT_EQ(tree.GetVersion(), 57);
    // This save must rebuild the file from a scene, since the bytes of the old version would
    // otherwise go out unchanged and be read back as 57.
    ASSERT_TRUE(SaveCatalog(*root));
    EXPECT_TRUE(messages.texts.empty());

    TB_PlumvaleTemplate reread(nullptr, u"Trees.kwy", false, tree.GetDataFilePath());
    ASSERT_TRUE(reread.HasData());
    EXPECT_EQ(reread.GetVersion(), 58);
    EXPECT_EQ(reread.GetVersionText(), "v4.5");
    EXPECT_EQ(reread.GetCopyright(), u"(c) me");
    AS_MediaObj* media = reread.GetMedia(true, true);
    ASSERT_NE(media, nullptr);
    ASSERT_NE(media->GetScene(), nullptr);
    EXPECT_EQ(Describe(*media->GetScene()), expected);
}

}  // namespace tb_plumvale_template_test
