// Files dropped onto a scene: files from outside, library items and their drop commands.
#include "tests/commands/ImportTestSupport.h"
#include "tests/support/ArchiveRoundTrip.h"

#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DropCommands.h"
#include "commands/DD_FileDragAdapter.h"
#include "commands/DD_LibraryItemDrop.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaManager.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/DD_DragFile.h"
#include "scene/DD_SharedCellsBankList.h"
#include "scene/TB_Node.h"

#include "drawing/GR_BitmapDrawingObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <QtCore/QBuffer>

#include <fstream>
#include <iterator>

namespace file_drops_test {

// A library item of a given kind holding the given bytes; a template item holds a copy of
// the given drag's lists.
class FakeItem : public TB_Node {
public:
    FakeItem(const UT_String& name, std::int32_t kind, std::vector<std::uint8_t> bytes)
        : TB_Node(nullptr, name, kind, false), m_bytes(std::move(bytes)) {}

    std::vector<std::uint8_t> GetData() override { return m_bytes; }
    // An item without a template leaves the answer to the base class. One with a template hands
    // out fresh copies, so the caller owns what it gets and the same item can be dropped again.
    bool GetDragContents(std::unique_ptr<CPersistentObjBase>& levels,
                         std::unique_ptr<CPersistentObjBase>& levelDescriptors,
                         std::unique_ptr<CPersistentObjBase>& fileList) override {
        if (m_template == nullptr) return TB_Node::GetDragContents(levels, levelDescriptors, fileList);
        levels = Copy(*m_template->GetDragLevels());
        levelDescriptors = Copy(*m_template->GetLevelDescriptors());
        // The file list has an empty path and no entries, which stands for a template that has no
        // image folder.
        auto files = std::make_unique<DD_DragBmpList>();
        files->SetPath(u"");
        fileList = std::move(files);
        return true;
    }
    // The item takes over the drag and keeps it as the master that GetDragContents copies from.
    void SetTemplate(std::unique_ptr<DD_DragObject> drag) { m_template = std::move(drag); }
    // A template's embedded scene, as a media-link element shows it: one vector level
    // exposed over `frames` frames.
    bool InsertTemplateInto(CDopeSheetObj& scene, const DS_PasteOptions& /*options*/) override {
        // With the default of 0 frames nothing is inserted, so a test must set the count before it
        // places the item in a media-link element.
        if (frames <= 0) return false;
        auto level = AS_VectorGraphicLevelObj::Create(u"Walk", scene.NewLevelId());
        // One new drawing is held over the whole length, so frames = 4 gives four cells that show
        // the same drawing. This has to come before the level is moved into the scene.
        level->SetCells(level->NewDrawingAuto()->GetId(), 0, frames);
        return scene.AddLevel(std::move(level));
    }
    std::int32_t frames = 0;

private:
    template <class T>
    static std::unique_ptr<T> Copy(T& object) {
        // The copy is made by writing the object to an archive and reading it back at the drag
        // object's version, so a dropped template has passed through serialization as a stored one
        // would.
        return RoundTrip(object, true, DD_DragObject::kVersion);
    }

    std::vector<std::uint8_t> m_bytes;
    std::unique_ptr<DD_DragObject> m_template;
};

// The Flash import as the drops call it: records the calls, imports nothing.
class FakeFlashImport : public DD_FlashItemImporter {
public:
    // This command has no redo and does nothing. The movie test only checks its type, to see that
    // the importer's own command is what the drop returns.
    class Inverse : public UT_Command {
    public:
        std::unique_ptr<UT_Command> Execute() override { return nullptr; }
    };
    // The two import methods write to separate lists, so a test can tell which way a drop went.
    // Only the size and the name are kept, because the span need not outlive the call.
    bool ImportIntoScene(std::span<const std::uint8_t> bytes, const UT_String& name, CDopeSheetObj&) override {
        plainImports.push_back({bytes.size(), name});
        return true;
    }
    std::unique_ptr<UT_Command> ImportAsCommand(std::span<const std::uint8_t> bytes, const UT_String& name,
                                                CDopeSheetObj&, CAnimationSetObj&, UT_Progress*) override {
        commandImports.push_back({bytes.size(), name});
        return std::make_unique<Inverse>();
    }
    std::vector<std::pair<std::size_t, UT_String>> plainImports;
    std::vector<std::pair<std::size_t, UT_String>> commandImports;
};

// Encodes a plain image in memory, so the tests need no file on disk. The size can be varied to
// get different bytes under the same item name.
std::vector<std::uint8_t> PngBytes(int width = 4, int height = 3) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 10, 10));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    // The braces pick the vector's range constructor here, since the iterators cannot be converted
    // to single bytes.
    return {data.begin(), data.end()};
}

// Asks for a copy in insert mode unless another mode is given. The mode decides whether existing
// cells are pushed back, as in the first drop test, or have to be there already, as with
// kDrawingsOnly.
DS_PasteOptions CopyOptions(std::int32_t mode = DS_PasteOptions::kInsert) {
    DS_PasteOptions options(mode);
    options.selectionFlags[0] = true;
    return options;
}

class FileDropTest : public ImportTest {
protected:
    // The importer is installed as a pointer to a member. That works in the constructor body
    // because all members are built by then.
    FileDropTest() {
        DD_RegisterDragTypes();
        DD_InstallFlashItemImporter(&flash);
    }
    // The body runs before the members are destroyed, so the media manager and the installed
    // importer let go of their pointers while the items and the fake importer still exist. Leaving
    // either step out would leave a dangling pointer behind.
    ~FileDropTest() override {
        for (const auto& item : items) (void)project->GetMediaManager()->UnregisterTemplateNode(item->GetId());
        DD_InstallFlashItemImporter(nullptr);
    }

    // The item registered with the project's media manager, so that drops find it.
    FakeItem& Register(std::unique_ptr<FakeItem> item) {
        // The reference is taken before the pointer is moved. Moving a unique_ptr does not move
        // the item itself, so the reference and the registered address stay valid until the
        // fixture goes away.
        FakeItem& kept = *item;
        EXPECT_TRUE(project->GetMediaManager()->RegisterTemplateNode(&kept));
        items.push_back(std::move(item));
        return kept;
    }
    [[nodiscard]] std::int32_t ColumnOf(std::int32_t levelId) const {
        return Order(1).GetViewPosition(1, levelId).index;
    }
    // The drop of a library item at (view 1, column) and frame, performed.
    std::unique_ptr<UT_Command> DropItem(FakeItem& item, std::unique_ptr<DD_DragFileDescriptor> descriptor,
                                         const DS_PasteOptions& options, bool newLevels, std::int32_t column,
                                         std::int32_t frame, bool apply = true) {
        // The dragged file carries only the item's id and name, and the drop must find the item
        // itself through the media manager. An item that was not registered therefore counts as
        // gone.
        const DD_DragFile file(item.GetId(), item.GetName());
        // The adapter gets a raw pointer to the descriptor, which the parameter keeps alive until
        // the function returns.
        DD_FileDragAdapter drag(&file, descriptor.get(), nullptr, nullptr);
        return drag.CreateDropCommands(&Scene(1), &Order(1), options, newLevels, 1, column, frame, false, project.get(),
                                       apply);
    }
    // The drop of files from outside at (view 1, column) and frame, performed.
    std::unique_ptr<UT_Command> DropOutside(const std::vector<UT_String>& paths, bool newLevels, std::int32_t column,
                                            std::int32_t frame) {
        std::vector<UT_String> lines;
        // Files from outside arrive as lines of file URLs, so each plain path gets the scheme in
        // front.
        for (const UT_String& path : paths) lines.push_back(u"file://" + path);
        const DD_DragExternalFileDescriptor files(lines);
        DD_FileDragAdapter drag(&files, nullptr, nullptr);
        // The options are always a copy in insert mode. The command that comes back has already
        // been performed, so a test records it in the history and does not run it again.
        return drag.CreateDropCommands(&Scene(1), &Order(1), CopyOptions(), newLevels, 1, column, frame, false,
                                       project.get(), true);
    }
    FakeFlashImport flash;
    std::vector<std::unique_ptr<FakeItem>> items;
};

// ---- Files from outside.

TEST_F(FileDropTest, ImagesOnABitmapElementFillItsCellsFromTheFrameAsOneStep) {
    const std::int32_t bitmap = AddBitmapLevel(u"Paper", 2);
    const auto before = State();
    std::unique_ptr<UT_Command> undo =
        DropOutside({WriteImage("a.png"), WriteImage("b.png")}, false, ColumnOf(bitmap), 1);
    ASSERT_NE(undo, nullptr);
    // The element showed 1 and 2. The two images go in at frame 1 as drawings 3 and 4 and push
    // drawing 2 from frame 1 to frame 3.
    EXPECT_EQ(ShownNames(Bitmap(bitmap)), (std::vector<std::string>{"1", "3", "4", "2"}));
    const auto after = State();
    // Both images came back in one command, so a single undo has to remove them together.
    History().Record(std::move(undo), u"Drop");
    // The undo gives back the cells exactly as they were, no empty cell left; the redo the drop.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ShownNames(Bitmap(bitmap)), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(State(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(ShownNames(Bitmap(bitmap)), (std::vector<std::string>{"1", "3", "4", "2"}));
    EXPECT_EQ(State(), after);
}

TEST_F(FileDropTest, AnImageOnAnEmptyBitmapElementLandsAtTheDropFrame) {
    const std::int32_t bitmap = AddBitmapLevel(u"Paper", 0);
    std::unique_ptr<UT_Command> undo = DropOutside({WriteImage("orange.png")}, false, ColumnOf(bitmap), 2);
    ASSERT_NE(undo, nullptr);
    // Frames 0 and 1 stay empty: the image is neither pulled to the start of the element nor
    // stretched back over the gap.
    EXPECT_EQ(Bitmap(bitmap).GetDrawingAtFrame(0), nullptr);
    EXPECT_EQ(Bitmap(bitmap).GetDrawingAtFrame(1), nullptr);
    EXPECT_NE(Bitmap(bitmap).GetDrawingAtFrame(2), nullptr);
    History().Record(std::move(undo), u"Drop");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Bitmap(bitmap).GetDrawingAtFrame(2), nullptr);
}

TEST_F(FileDropTest, FilesOnAnotherElementBecomeNewElementsAfterItAtTheFrame) {
    const std::int32_t ink = AddVectorLevel(1, u"Ink");
    const std::int32_t column = ColumnOf(ink);
    const std::int32_t levelsBefore = Order(1).GetViewCount(1);
    std::unique_ptr<UT_Command> undo = DropOutside({WriteImage("pic.png"), WriteSound("voice.wav")}, true, column, 3);
    ASSERT_NE(undo, nullptr);
    // An assertion and not an expectation, because the loop below looks at the two columns that
    // these new levels must occupy.
    ASSERT_EQ(Order(1).GetViewCount(1), levelsBefore + 2);
    EXPECT_EQ(ColumnOf(ink), column);  // the new elements stand after the drop column
    std::int32_t images = 0;
    std::int32_t sounds = 0;
    // The loop accepts the image and the sound in either order. A level of some other kind, or no
    // level, adds to neither count, so the checks after the loop would fail.
    for (std::int32_t c = column + 1; c <= column + 2; ++c) {
        AS_DopeSheetLevelObj* level = Order(1).GetViewLevel(AS_ViewPosition{1, c});
        if (auto* picture = dynamic_cast<AS_BitmapLevelObj*>(level)) {
            ++images;
            // The drawing's name is looked up at index 3, the drop frame. The bounds-checked
            // access fails the test if the element ends before that frame.
            EXPECT_EQ(ShownNames(*picture).at(3), "1");
        } else if (auto* sound = dynamic_cast<AS_SoundLevel*>(level)) {
            ++sounds;
            // The clip is read by index next, so the test must stop here if there is none.
            ASSERT_EQ(sound->GetClips().size(), 1U);
            EXPECT_EQ(sound->GetClips()[0].GetStartFrame(), 3);
        }
    }
    EXPECT_EQ(images, 1);
    EXPECT_EQ(sounds, 1);
    History().Record(std::move(undo), u"Drop");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Order(1).GetViewCount(1), levelsBefore);
}

TEST_F(FileDropTest, ADropThatImportsNothingMakesNoCommandAndReportsTheFilesOnce) {
    const std::int32_t ink = AddVectorLevel(1, u"Ink");
    const std::int32_t entries = Order(1).GetViewCount(1);
    const std::size_t steps = History().GetUndoCount();
    // One file of each kind, both with unreadable content. New elements were asked for, so any
    // element made on the way has to be gone again afterwards.
    EXPECT_EQ(DropOutside({WriteText("broken.png"), WriteText("odd.wav", "noise")}, true, ColumnOf(ink), 0), nullptr);
    EXPECT_EQ(Order(1).GetViewCount(1), entries);
    EXPECT_EQ(History().GetUndoCount(), steps);
    // Both failures go into one message, instead of one message per file.
    ASSERT_EQ(messages.texts.size(), 1U);
    const std::string report = UT_CStringFromWString(messages.texts[0]);
    // With a start position of 0, rfind can only match at the very beginning, so a result of 0
    // means that the report opens with the localized heading.
    EXPECT_EQ(report.rfind(UT_CStringFromWString(UT_GetLocalizedString("IDS_DC_FOLLOWING_ERR_DURING_INSERTION",
                                                                      "DC_Strings")),
                           0),
              0U)
        << report;
    EXPECT_NE(report.find("broken.png"), std::string::npos);
    EXPECT_NE(report.find("odd.wav"), std::string::npos);
}

// ---- Library items.

TEST_F(FileDropTest, AnImageWithTheLinkFlagBecomesAMediaLinkLevel) {
    // These tests hand the item directly to the function, so it needs no registration and can live
    // on the stack.
    FakeItem item(u"sky.png", TB_Node::kImageFileKind, PngBytes());
    AS_DopeSheetLevelObj* level = DD_CreateLevelForFile(item, Scene(1), DD_LibraryItemKind::Image, true);
    EXPECT_NE(dynamic_cast<AS_MediaLinkLevelObj*>(level), nullptr);
    AS_DopeSheetLevelObj* plain = DD_CreateLevelForFile(item, Scene(1), DD_LibraryItemKind::Image, false);
    EXPECT_NE(dynamic_cast<AS_BitmapLevelObj*>(plain), nullptr);
    // Both levels take their name from the same item and stay in the scene together, so the second
    // one has to be given a different name.
    EXPECT_NE(level->GetName(), plain->GetName());
}

TEST_F(FileDropTest, UnreadableImageBytesAnswerFalseAndTheLevelGoesAgain) {
    // Four bytes that are no image: the level is created first and the decoding fails after that,
    // which is why the count and the name are both checked.
    FakeItem item(u"broken.png", TB_Node::kImageFileKind, {1, 2, 3, 4});
    const std::int32_t entries = Order(1).GetViewCount(1);
    EXPECT_FALSE(DD_DropLibraryItem(item, Scene(1), Order(1), project.get(), DD_LibraryItemKind::Image, CopyOptions(),
                                    1, -1, 0, true));
    EXPECT_EQ(Order(1).GetViewCount(1), entries);
    EXPECT_EQ(Scene(1).FindLevelByName(u"broken.png"), nullptr);
}

TEST_F(FileDropTest, TwoImagesOfOneNameGiveTwoLevelsWithDistinctNamesAtTheEnd) {
    FakeItem first(u"tree.png", TB_Node::kImageFileKind, PngBytes());
    FakeItem second(u"tree.png", TB_Node::kImageFileKind, PngBytes(2, 2));
    const std::int32_t entries = Order(1).GetViewCount(1);
    // A column of -1 names no place in the view, and the new levels go to the end.
    for (FakeItem* item : {&first, &second})
        EXPECT_TRUE(DD_DropLibraryItem(*item, Scene(1), Order(1), project.get(), DD_LibraryItemKind::Image,
                                       CopyOptions(), 1, -1, 0, true));
    ASSERT_EQ(Order(1).GetViewCount(1), entries + 2);
    // Columns count from 0, so the old number of entries is also the index of the first new level.
    // With 3 entries before, the new ones stand at 3 and 4.
    const AS_DopeSheetLevelObj* a = Order(1).GetViewLevel(AS_ViewPosition{1, entries});
    const AS_DopeSheetLevelObj* b = Order(1).GetViewLevel(AS_ViewPosition{1, entries + 1});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->GetName(), b->GetName());
    EXPECT_EQ(ShownNames(dynamic_cast<const AS_BitmapLevelObj&>(*a)), (std::vector<std::string>{"1"}));
}

TEST_F(FileDropTest, ABitmapLevelShowingADrawingAtTheFrameTakesNothing) {
    const std::int32_t bitmap = AddBitmapLevel(u"Paper", 1);
    AS_DopeSheetDrawingObj* shown = Bitmap(bitmap).GetDrawingAtFrame(0);
    // The cell is given a real bitmap drawing, so that it counts as showing something and not
    // merely as an exposed empty drawing.
    shown->SetDrawing(GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(std::make_unique<BM_KwyBitmap>()));
    FakeItem item(u"sky.png", TB_Node::kImageFileKind, PngBytes());
    const auto before = State();
    DD_SharedCellsBankList banks;
    // Starting at -1 makes the later check meaningful: the 0 has to be written by the call and
    // cannot be the initial value.
    std::int32_t filled = -1;
    EXPECT_FALSE(DD_FillBitmapLevel(item, Bitmap(bitmap), 0, CopyOptions(), filled, banks));
    EXPECT_EQ(filled, 0);
    EXPECT_EQ(State(), before);
}

TEST_F(FileDropTest, ATemplateWithoutAnImageFolderStillInsertsItsLevels) {
    const std::int32_t ink = AddVectorLevel(1, u"Ink");
    auto item = std::make_unique<FakeItem>(u"walk", TB_Node::kTemplateKind, std::vector<std::uint8_t>{});
    AS_CellIterator cells(&Scene(1), &Order(1));
    // The same column is given as first and last, so the template holds just the one vector level.
    cells.SetSelection(1, 0, ColumnOf(ink), 2, ColumnOf(ink));
    item->SetTemplate(std::make_unique<DD_CellItrDragAdapter>(cells, DS_CellCopyOptions()));
    const std::int32_t entries = Order(1).GetViewCount(1);
    DD_SharedCellsBankList banks;
    // The item's file list has an empty path. That must not stop the levels from being inserted,
    // so the view grows by exactly one entry.
    EXPECT_TRUE(DD_DropTemplateItem(*item, Scene(1), Order(1), project.get(), true, 1, -1, 0, true, banks,
                                    CopyOptions()));
    EXPECT_EQ(Order(1).GetViewCount(1), entries + 1);
}

// ---- Library file drops.

TEST_F(FileDropTest, ALibraryMovieAsANewLevelIsImportedAtOnceWithApplyAndWithoutAStepOtherwise) {
    FakeItem& movie = Register(std::make_unique<FakeItem>(u"intro.swf", TB_Node::kMovieFileKind,
                                                          std::vector<std::uint8_t>{'F', 'W', 'S', 6}));
    std::unique_ptr<UT_Command> undo =
        DropItem(movie, std::make_unique<DD_DragMovieFileDescriptor>(), CopyOptions(), true, 0, 0);
    // The drop passes on the importer's own command, without wrapping it in another one.
    EXPECT_NE(dynamic_cast<FakeFlashImport::Inverse*>(undo.get()), nullptr);
    ASSERT_EQ(flash.commandImports.size(), 1U);
    EXPECT_EQ(flash.commandImports[0], std::make_pair(std::size_t{4}, UT_String(u"intro.swf")));

    // Without apply the movie is still imported, but through the plain call, and no command comes
    // back. The command list keeps its single entry from the first drop.
    EXPECT_EQ(DropItem(movie, std::make_unique<DD_DragMovieFileDescriptor>(), CopyOptions(), true, 0, 0, false),
              nullptr);
    EXPECT_EQ(flash.plainImports.size(), 1U);
    EXPECT_EQ(flash.commandImports.size(), 1U);
}

TEST_F(FileDropTest, ALibraryImageAsANewLevelIsOneUndoStepAndAnUnplaceableOneIsReported) {
    FakeItem& good = Register(std::make_unique<FakeItem>(u"sky.png", TB_Node::kImageFileKind, PngBytes()));
    FakeItem& bad = Register(std::make_unique<FakeItem>(u"bad.png", TB_Node::kImageFileKind,
                                                        std::vector<std::uint8_t>{9, 9}));
    // Serves twice: the failed drop must leave this state untouched, and undoing the successful
    // one must return to it.
    const auto before = State();
    // The unreadable item goes first, so that its message is the only one and nothing from the
    // other drop can hide a change to the scene.
    EXPECT_EQ(DropItem(bad, std::make_unique<DD_DragImageFileDescriptor>(), CopyOptions(), true, 0, 0), nullptr);
    ASSERT_EQ(messages.texts.size(), 1U);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Information);
    EXPECT_EQ(messages.texts[0], UT_GetLocalizedString("IDS_DD_CANNOT_IMPORT_KWY", "DD_Strings"));
    EXPECT_EQ(State(), before);

    std::unique_ptr<UT_Command> undo =
        DropItem(good, std::make_unique<DD_DragImageFileDescriptor>(), CopyOptions(), true, 0, 2);
    ASSERT_NE(undo, nullptr);
    // The frame is 2 here and the level is new, and creating the level and filling its cell are
    // undone together.
    EXPECT_NE(Scene(1).FindLevelByName(u"sky.png"), nullptr);
    History().Record(std::move(undo), u"Drop");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
}

TEST_F(FileDropTest, AFileThatFillsNoFrameMakesNoCommandAndNoNotification) {
    const std::int32_t bitmap = AddBitmapLevel(u"Paper", 2);
    FakeItem& image = Register(std::make_unique<FakeItem>(u"sky.png", TB_Node::kImageFileKind, PngBytes()));
    // The recorder is created after the set-up, so it does not hold notifications from adding the
    // level or registering the item.
    UpdateRecorder recorder(*project->GetNotifProxy());
    // The element has cells at frames 0 and 1 only. In drawings-only mode at frame 5 there is no
    // cell to put the image into, and the drop must not report a change.
    EXPECT_EQ(DropItem(image, std::make_unique<DD_DragImageFileDescriptor>(),
                       CopyOptions(DS_PasteOptions::kDrawingsOnly), false, ColumnOf(bitmap), 5),
              nullptr);
    EXPECT_TRUE(recorder.seen.empty());

    std::unique_ptr<UT_Command> undo = DropItem(image, std::make_unique<DD_DragImageFileDescriptor>(), CopyOptions(),
                                                false, ColumnOf(bitmap), 1);
    ASSERT_NE(undo, nullptr);
    // An insert at frame 1 adds one cell to the two that were there. The notification seen here
    // also shows that the recorder works, so its silence above means something.
    EXPECT_EQ(ShownNames(Bitmap(bitmap)).size(), 3U);
    EXPECT_FALSE(recorder.seen.empty());
}

// A template dropped onto a media-link element is placed there as a file (the element shows
// the template's frames), not merged as dropped cells; the drop is one undo step.
TEST_F(FileDropTest, ATemplateOnAMediaLinkElementIsPlacedAsAFile) {
    // The level is moved into the scene below, so a reference is kept for the checks. Its address
    // does not change with the move.
    auto made = AS_MediaLinkLevelObj::CreateWithNewContent(u"Linked", Scene(1).NewLevelId());
    made->SetMediaManager(Scene(1).GetMediaManager());
    AS_MediaLinkLevelObj& linked = *made;
    ASSERT_TRUE(Scene(1).AddLevel(std::move(made)));
    // This level only supplies the cells that the template is made of. It is added before the
    // count and the snapshot are taken, so it does not disturb either.
    const std::int32_t ink = AddVectorLevel(1, u"Ink");
    FakeItem& walk = Register(std::make_unique<FakeItem>(u"walk", TB_Node::kTemplateKind, std::vector<std::uint8_t>{}));
    AS_CellIterator cells(&Scene(1), &Order(1));
    cells.SetSelection(1, 0, ColumnOf(ink), 2, ColumnOf(ink));
    walk.SetTemplate(std::make_unique<DD_CellItrDragAdapter>(cells, DS_CellCopyOptions()));
    // The embedded scene is four frames long, which fixes the length of the segment expected
    // below.
    walk.frames = 4;
    const std::int32_t entries = Order(1).GetViewCount(1);
    const auto before = State();

    // The file kind matches a media-link element as a link only.
    DS_PasteOptions link = CopyOptions();
    // The target string holds the tag of this one element, so the column is 0 here, whatever
    // column the element has in the view. The copy flag goes in and the link flag comes out, and
    // the drop needs that result.
    link = DD_MatchFileKind(link, DD_DragTemplateFileDescriptor().GetTag(), DD_GetLevelKindTag(&linked), 0);
    ASSERT_TRUE(link.IsTargetSet());
    std::unique_ptr<UT_Command> undo = DropItem(walk, std::make_unique<DD_DragTemplateFileDescriptor>(), link, false,
                                                ColumnOf(linked.GetId()), 2);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(Order(1).GetViewCount(1), entries);  // no level of the template's own
    ASSERT_EQ(linked.GetSegments().size(), 1U);
    EXPECT_EQ(linked.GetSegments()[0].GetStart(), 2);
    // The stop frame is exclusive: a start at 2 plus the template's 4 frames gives 6, and the last
    // frame shown is 5.
    EXPECT_EQ(linked.GetSegments()[0].GetStop(), 6);
    History().Record(std::move(undo), u"Drop");
    ASSERT_TRUE(History().Undo());
    // The element itself was there before the drop, so undo empties it and does not remove it.
    EXPECT_TRUE(linked.GetSegments().empty());
    EXPECT_EQ(State(), before);
}

TEST_F(FileDropTest, ADraggedFileWhoseItemIsGoneMakesNothing) {
    // The item exists but was not registered, so the lookup by its id finds nothing, just as if it
    // had been deleted during the drag.
    FakeItem gone(u"sky.png", TB_Node::kImageFileKind, PngBytes());
    const auto before = State();
    EXPECT_EQ(DropItem(gone, std::make_unique<DD_DragImageFileDescriptor>(), CopyOptions(), true, 0, 0), nullptr);
    EXPECT_EQ(State(), before);
    // A vanished item is passed over in silence, unlike an unreadable image, which is reported to
    // the user.
    EXPECT_TRUE(messages.texts.empty());
}

// ---- The seeds of the template-drop fuzz target: a template's two lists as archive objects.

const std::filesystem::path kTemplateSeeds =
    std::filesystem::path(PV_TEST_DATA_DIR) / ".." / ".." / ".." / "fuzz" / "commands" / "corpus" / "template_drop";

// Writes the descriptors first and the levels second. The archive holds a plain sequence of
// objects, so the seed check below has to read them back in this same order and at the same
// version.
std::vector<std::uint8_t> TemplateBytes(const DD_DragObject& drag) {
    DB_MemFile file;
    DB_Archive archive(&file, true);
    archive.SetVersion(DD_DragObject::kVersion);
    EXPECT_TRUE(archive.WriteObject(*drag.GetLevelDescriptors()));
    EXPECT_TRUE(archive.WriteObject(*drag.GetDragLevels()));
    return BytesOf(file);
}

TEST_F(FileDropTest, TheTemplateDropSeedsReadAsATemplatesTwoLists) {
    // The seed files are rewritten only when this variable is set. An ordinary run just reads the
    // existing ones, so a change to the stored format shows up as a failure instead of being
    // overwritten.
    if (std::getenv("PV_UPDATE_SEEDS") != nullptr) {
        const std::int32_t peg = AddPegLevel(1, u"Peg");
        const std::int32_t ink = AddVectorLevel(1, u"Ink");
        Reparent(1, ink, peg);
        AS_CellIterator one(&Scene(1), &Order(1));
        one.SetSelection(1, 0, ColumnOf(ink), 2, ColumnOf(ink));
        AS_CellIterator both(&Scene(1), &Order(1));
        // The selection needs its lower column first. Taking the smaller and the larger of the two
        // avoids relying on where the peg stands in relation to its child.
        both.SetSelection(1, 0, std::min(ColumnOf(peg), ColumnOf(ink)), 2, std::max(ColumnOf(peg), ColumnOf(ink)));
        std::filesystem::create_directories(kTemplateSeeds);
        const std::pair<const char*, AS_CellIterator*> seeds[] = {{"one_level", &one}, {"nested", &both}};
        for (const auto& [name, cells] : seeds) {
            const std::vector<std::uint8_t> bytes = TemplateBytes(DD_CellItrDragAdapter(*cells, DS_CellCopyOptions()));
            // The stream is a temporary that is flushed and closed at the end of the statement, so
            // the file is complete before the loop below opens it.
            std::ofstream(kTemplateSeeds / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    std::int32_t seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kTemplateSeeds)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        DB_MemFile file;
        file.Write(bytes.data(), bytes.size());
        // Writing leaves the position at the end of the file, and without going back to the start
        // the archive would find nothing to read.
        file.Rewind();
        DB_Archive archive(&file, true);
        archive.SetVersion(DD_DragObject::kVersion);
        // Each read must yield an object of the expected type. A seed with its lists swapped or
        // cut short fails here, and the path in the message tells which one it was.
        EXPECT_NE(archive.ReadNewObjectOf<DD_DragLevelDescriptorList>(), nullptr) << entry.path();
        EXPECT_NE(archive.ReadNewObjectOf<DD_DragLevelList>(), nullptr) << entry.path();
        ++seen;
    }
    // Without a minimum count, an empty directory would pass the test without checking anything.
    // Two is the number of seeds that the update step writes, and further ones are welcome.
    EXPECT_GE(seen, 2);
}

}  // namespace file_drops_test
