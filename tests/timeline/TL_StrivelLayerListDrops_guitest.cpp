// The layer list's colours, clipboard, drops and file insertion: colour dialogs and resets,
// the clipboard range of separated row blocks, what may be copied, when paste special asks,
// moving and copying cells by dragging them along the tracks, what the layers area accepts,
// and inserting vector files as one step.
#include "tests/timeline/LayerListSupport.h"
#include "tests/timeline/RecordingWindowImplementation.h"
#include "tests/timeline/TimelineTestResources.h"

#include "tests/support/ExtensionFileImporter.h"
#include "tests/support/ProjectState.h"

#include "timeline/TL_ClipboardCommands.h"
#include "timeline/TL_DDDragObject.h"
#include "timeline/TL_DropCommands.h"
#include "timeline/TL_ElementCommands.h"

#include "commands/DC_CreateLevelCommand.h"
#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObject.h"
#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/PR_UserColorSettings.h"

#include "gui/GUT_FileDialogs.h"
#include "platform/PL_KeyModifiers.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace layer_list_drops_tests {

std::string Id(const AS_DopeSheetLevelObj& level) { return std::to_string(level.GetId()); }

// Spells the frames from 0 to last, both included, by the first letter of each drawing's name and
// '.' for an empty frame. A level that starts at frame 2 with drawings A and B gives "..AB" for
// last = 3. Every drawing needs a non-empty name, since front() is taken from it.
std::string Exposures(const AS_VectorGraphicLevelObj& level, std::int32_t last) {
    std::string out;
    for (std::int32_t frame = 0; frame <= last; ++frame) {
        const AS_DopeSheetDrawingObj* drawing = level.GetDrawingAtFrame(frame);
        out += drawing == nullptr ? '.' : static_cast<char>(drawing->GetName().front());
    }
    return out;
}

// Keeps the kind of each broadcast in order of arrival, so a test can check both how many were
// sent and which ones.
class BroadcastLog : public AS_DopeSheetObserverInterface {
public:
    void Update(const AS_DopeSheetUpdateData& data) override { kinds.push_back(data.kind); }
    std::vector<std::int32_t> kinds;
};

// A window whose colour dialog answers as the test says.
class ColourWindow : public TL_BasicWindow {
public:
    class Native : public RecordingWindowImplementation {
    public:
        // Answers like a real dialog: a refusal returns false and leaves the caller's colour as it
        // was, and acceptance overwrites it with the prepared answer.
        bool ChooseColor(std::array<std::uint8_t, 4>& colour) override {
            offered = colour;
            if (!accept) return false;
            colour = answer;
            return true;
        }
        bool accept = false;
        std::array<std::uint8_t, 4> answer{};
        std::array<std::uint8_t, 4> offered{};
    };
    ColourWindow() {
        auto made = std::make_unique<Native>();
        // The raw pointer is taken before the move, which empties made. The window owns the object
        // from then on, and native just gives the test access to it.
        native = made.get();
        SetImplementation(std::move(made));
    }
    void OnDragFinished(std::int32_t /*actions*/) override {}
    Native* native = nullptr;
};

// Imports vector files by adding one element per file through the history.
class VectorImporter : public test_support::ExtensionFileImporter {
public:
    explicit VectorImporter(CAnimationSetObj& project) : m_project(project) {}
    bool ImportVectorFiles(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                           UT_Progress* /*progress*/) override {
        imported += static_cast<int>(files.size());
        // Runs through the project's history while the insertion that called it is still under
        // way. The test expects a single step labelled "Insert File", so this step has to be
        // folded into the outer one and its label "inner" must not show.
        DC_CreateLevelCommand command(&m_project, true, static_cast<std::int32_t>(files.size()), u"Vector", 0,
                                      {1, cell.GetCurrentColumn()}, 10, m_project.GetCurrentScene()->GetNumber());
        return m_project.GetCommandHistory()->Execute(command, u"inner");
    }
    void ReportFailedFiles(const UT_String& /*header*/) override { ++reports; }
    int imported = 0;
    int reports = 0;

private:
    CAnimationSetObj& m_project;
};

// Files from outside as the drops hand them over: vector files add one element per file at the
// application's current cell through the history; images note the cell they would fill.
class OutsideFilesImporter : public test_support::ExtensionFileImporter {
public:
    explicit OutsideFilesImporter(CAnimationSetObj& project) : m_project(project) {}
    // No cell is passed in, so the place comes from the application's global current cell. The
    // drop must therefore have moved that cell before it calls the importer, and vectorFrame
    // records where it stood.
    bool InsertVectorFiles(const std::vector<PL_FileSpec>& files, UT_Progress* /*progress*/) override {
        const AS_CellIteratorObservable& at = AS_CellIteratorObservable::GetGlobal();
        vectorFrame = at.GetCurrentFrame();
        DC_CreateLevelCommand command(&m_project, true, static_cast<std::int32_t>(files.size()), u"Vector", 0,
                                      {1, at.GetCurrentColumn()}, 10, m_project.GetCurrentScene()->GetNumber());
        return m_project.GetCommandHistory()->Execute(command, u"inner");
    }
    bool ImportImages(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell, UT_ComplexCommand& group,
                      bool /*notify*/, UT_Progress* /*progress*/) override {
        imageCell = {cell.GetCurrentFrame(), cell.GetCurrentColumn()};
        images += static_cast<int>(files.size());
        // The empty command stands in for the image's cells. It gives the group something to
        // record, so the drop counts as one undo step while the project keeps its elements
        // unchanged.
        group.Add(std::make_unique<UT_ComplexCommand>());
        return true;
    }
    std::int32_t vectorFrame = -1;
    // The pair (-1, -1) shows that no image has arrived yet.
    std::pair<std::int32_t, std::int32_t> imageCell{-1, -1};
    int images = 0;

private:
    CAnimationSetObj& m_project;
};

// A drag of files from outside, as a drop hands it to the timeline.
std::unique_ptr<TL_DDDragObject> OutsideDrag(std::initializer_list<const char16_t*> paths) {
    std::vector<UT_String> lines;
    for (const char16_t* path : paths) lines.push_back(UT_String(u"file://") + path);
    // The file descriptor is the one part of the drag that is filled in. The two arguments around
    // it are null.
    return std::make_unique<TL_DDDragObject>(
        std::make_unique<DD_DragObject>(std::unique_ptr<CPersistentObjBase>(),
                                        std::make_unique<DD_DragExternalFileDescriptor>(lines),
                                        std::unique_ptr<CPersistentObjBase>()),
        nullptr);
}

class DropsTest : public LayerListTest {
protected:
    DropsTest() {
        // The fixture is built anew for each test, so the string tables are in its own resource
        // root before the test body asks for a label.
        CopyTimelineResources(root, {"English.lproj/TL_Strings.strings", "English.lproj/DS_Strings.strings",
                                     "English.lproj/DC_Strings.strings", "English.lproj/GUT_Strings.strings"});
    }
    // Besides selecting the rows, it makes the first listed position the current row, so the order
    // of the positions matters.
    void SelectShown(std::initializer_list<std::int32_t> positions) {
        TL_Selection selection;
        for (const std::int32_t position : positions) selection.AddRow(position);
        // Reading the first position of an empty list would be undefined, so clearing the
        // selection leaves the current row unset.
        if (positions.size() > 0) selection.SetCurrentRow(*positions.begin());
        list.SetSelection(selection);
    }
    [[nodiscard]] UT_CommandHistory& History() { return *project.GetCommandHistory(); }

    ResourceTestRoot root;
};

// ---- Colours.

TEST_F(DropsTest, ACancelledColourDialogChangesAndBroadcastsNothing) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AA");
    Place(Id(a) + ":1");
    AttachAndBuild();
    SelectShown({0});
    BroadcastLog log;
    project.GetNotifProxy()->AddObserver(&log);
    ColourWindow window;
    const TL_Colour before = list.GetLayer(0)->GetTrack().GetColour();
    // The window still has accept = false, so this call must leave the track colour, the stored
    // colours and the broadcast log as they were.
    TL_ElementCommands::ChooseElementColour(list, &window);
    EXPECT_EQ(list.GetLayer(0)->GetTrack().GetColour(), before);
    EXPECT_TRUE(project.GetUserColorSettings()->GetElementColors().empty());
    EXPECT_TRUE(log.kinds.empty());

    window.native->accept = true;
    window.native->answer = {10, 20, 30, 0};
    TL_ElementCommands::ChooseElementColour(list, &window);
    EXPECT_EQ(list.GetLayer(0)->GetTrack().GetColour(), TL_MakeColour(10, 20, 30));
    const PR_UserColorSettings::ElementColorRecord stored = project.GetUserColorSettings()->GetElementColor(a);
    EXPECT_EQ(stored, (PR_UserColorSettings::ElementColorRecord{100, 10, 20, 30}));
    // The log has been listening since before the cancelled dialog, so a count of 1 also proves
    // that the refusal sent nothing.
    ASSERT_EQ(log.kinds.size(), 1U);
    EXPECT_EQ(log.kinds.front(), AS_DopeSheetUpdateData::kDisplayChanged);
    // Element colours are kept in the project's user colour settings and do not go through the
    // undo history.
    EXPECT_TRUE(History().IsUndoEmpty());

    window.native->answer = {1, 2, 3, 0};
    TL_ElementCommands::ChooseElementBackgroundColour(list, &window);
    EXPECT_EQ(list.GetLayer(0)->GetTrack().GetBackgroundColour(), TL_MakeColour(1, 2, 3));
    EXPECT_TRUE(project.GetUserColorSettings()->HasBackgroundColor(a));

    // One reset undoes both choices differently: the element colour falls back to the default of
    // the level's kind, while the background colour is removed altogether.
    TL_ElementCommands::ResetElementColours(list);
    EXPECT_EQ(list.GetLayer(0)->GetTrack().GetColour(),
              TL_MakeColour(PR_UserColorSettings::GetKindColor(a).red, PR_UserColorSettings::GetKindColor(a).green,
                            PR_UserColorSettings::GetKindColor(a).blue));
    EXPECT_FALSE(list.GetLayer(0)->GetTrack().HasBackgroundColour());
    EXPECT_FALSE(project.GetUserColorSettings()->HasBackgroundColor(a));
    // The proxy was given the address of a local variable and belongs to the longer-lived project,
    // so the log must be taken off before it goes out of scope.
    project.GetNotifProxy()->RemoveObserver(&log);
}

// ---- Clipboard.

TEST_F(DropsTest, TheClipboardRangeIsTheFirstBlockOfAdjacentRows) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AAAA");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "BBBB");
    AS_VectorGraphicLevelObj& c = Drawing(u"C", 0, "CCCC");
    Place(Id(a) + ":1 " + Id(b) + ":1 " + Id(c) + ":1");
    AttachAndBuild();
    // Row 1 is left out, so the first block ends at row 0 and the range starts and ends in A's
    // column. C at row 2 does not take part.
    SelectShown({0, 2});
    const std::optional<AS_CellIterator> range = TL_ClipboardCommands::Range(list);
    ASSERT_TRUE(range.has_value());
    // The range counts columns by entry in the composition order, so the expected value is looked
    // up there and not taken from the row number.
    EXPECT_EQ(range->GetSelectionStartCell().column, Order().FindLevelIndex(a.GetId()));
    EXPECT_EQ(range->GetSelectionEndCell().column, Order().FindLevelIndex(a.GetId()));
    SelectShown({0, 1});
    // With rows 0 and 1 adjacent, the block reaches as far as B's column.
    EXPECT_EQ(TL_ClipboardCommands::Range(list)->GetSelectionEndCell().column, Order().FindLevelIndex(b.GetId()));
}

TEST_F(DropsTest, CameraRowsAloneCannotBeCopied) {
    auto camera = CreateDefaultCameraLevel(u"Cam", scene->NewLevelId());
    // The id is read here because the pointer is null once the level has been moved into the
    // scene.
    const std::int32_t cameraId = camera->GetId();
    ASSERT_TRUE(scene->AddLevel(std::move(camera)));
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AA");
    Place(std::to_string(cameraId) + ":1 " + Id(a) + ":1");
    AttachAndBuild();
    SelectShown({0});
    EXPECT_FALSE(TL_ClipboardCommands::CanCopy(list));
    SelectShown({0, 1});
    // A camera row does not spoil a selection that also holds a row that can be copied.
    EXPECT_TRUE(TL_ClipboardCommands::CanCopy(list));
    SelectShown({});
    EXPECT_FALSE(TL_ClipboardCommands::CanCopy(list));
}

TEST_F(DropsTest, PasteSpecialAsksUntilConfirmedOnceAndAgainWhenAsked) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AA");
    Place(Id(a) + ":1");
    AttachAndBuild();
    SelectShown({0});
    int asked = 0;
    bool accept = false;
    // The callback captures asked and accept by reference, so changing accept below changes the
    // answer to later questions.
    list.GetHost().askPasteOptions = [&](int kind, DS_PasteOptions&) {
        EXPECT_EQ(kind, 2);
        ++asked;
        return accept;
    };
    // The second argument asks for paste special and the third forces the question. Refusing
    // leaves it unconfirmed, so the next paste special asks again and the count goes from 1 to 2.
    TL_ClipboardCommands::Paste(list, true, false);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(list.IsPasteSpecialConfirmed());
    accept = true;
    TL_ClipboardCommands::Paste(list, true, false);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(list.IsPasteSpecialConfirmed());
    // Confirmed once, paste special now runs without asking, and the count stays at 2.
    TL_ClipboardCommands::Paste(list, true, false);
    EXPECT_EQ(asked, 2);
    // The third argument brings the question back in spite of the earlier confirmation, which
    // makes 3.
    TL_ClipboardCommands::Paste(list, true, true);
    EXPECT_EQ(asked, 3);
    // A plain paste does not ask at all.
    TL_ClipboardCommands::Paste(list, false, false);
    EXPECT_EQ(asked, 3);
}

TEST_F(DropsTest, APasteCopiesIntoTheSelectedElementAndAnnouncesTheRestoredCurrentCell) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AB..");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "Z...");
    Place(Id(a) + ":1 " + Id(b) + ":1");
    AttachAndBuild();
    // The arguments are row and frame of one corner, then row and frame of the other, both
    // included: frames 0 and 1 of row 0, which show A and B.
    list.SelectCells(0, 0, 0, 1);
    ASSERT_TRUE(TL_ClipboardCommands::CanCopy(list));
    TL_ClipboardCommands::Copy(list);
    EXPECT_TRUE(History().IsUndoEmpty());
    SelectShown({1});
    // The paste starts at the current cell. With frame 2 of B current, the two copied cells land
    // on frames 2 and 3 and "Z..." becomes "Z.AB".
    cell.SetCurrentCell(2, 1, Order().FindLevelIndex(b.GetId()));
    CellNewsRecorder news(&list);
    // The recorder is added after the cell has been placed, so its news comes from the paste
    // alone.
    cell.AddObserver(&news);
    TL_ClipboardCommands::Paste(list, false, false);
    cell.RemoveObserver(&news);
    EXPECT_EQ(Exposures(b, 3), "Z.AB");
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(cell.GetCurrentFrame(), 2);
    ASSERT_FALSE(news.news.empty());
    // Other news may come earlier during the paste. What counts is that the last one is a move, so
    // that observers end up on the restored cell.
    EXPECT_EQ(news.news.back().first, AS_CellIteratorObserverData::kMoved);
}

// ---- Drops.

TEST_F(DropsTest, CellsDraggedAlongTheTracksMoveWithoutControlAndCopyWithIt) {
    // Both passes run in one fixture, and each creates its own A. The expected strings rely on row
    // 0 being the element placed in the current pass.
    for (const bool control : {false, true}) {
        SCOPED_TRACE(control);
        AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AB......");
        Place(Id(a) + ":1");
        AttachAndBuild();
        // Emptied here so that the single undo step counted below is the drop itself.
        History().Clear();
        list.SelectCells(0, 0, 0, 1);
        std::unique_ptr<TL_DragObject> dragged = list.CreateDragObject(false, false);
        // The cast only borrows the object. It stays owned by dragged, which must live until the
        // drop is done.
        auto* drag = dynamic_cast<TL_DDDragObject*>(dragged.get());
        ASSERT_NE(drag, nullptr);
        const PL_KeyModifiers modifiers = control ? PL_KeyModifiers::FromBits(PL_KeyModifiers::kControl) : PL_KeyModifiers();
        DS_PasteOptions options;
        // DragMove comes before the drop because it fills in the options that DropOnTracks is
        // given: flag 0 stands for a copy and flag 1 for a move.
        ASSERT_TRUE(list.DragMove(drag, options, 0, modifiers, 4, true));
        EXPECT_EQ(options.selectionFlags[0], control);
        EXPECT_EQ(options.selectionFlags[1], !control);
        // The result tells what was done, 2 for a copy and 1 for a move.
        EXPECT_EQ(list.DropOnTracks(drag, options, 0, modifiers, 4, 4, true), control ? 2 : 1);
        // The two cells move by 4 frames, from 0 and 1 to 4 and 5. A copy keeps the source cells,
        // and a move leaves frames 0 and 1 empty.
        EXPECT_EQ(Exposures(a, 7), control ? "AB..AB.." : "....AB..");
        EXPECT_EQ(History().GetUndoCount(), 1U);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Exposures(a, 7), "AB......");
    }
}

TEST_F(DropsTest, TheLayersAreaRefusesSoundsAndDeepDropsOfALevelList) {
    AS_PegLevelObj& peg = Peg(u"P", 0, 10);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "B");
    Place(Id(peg) + ":1 " + Id(a) + ":2 " + Id(b) + ":2");
    AttachAndBuild();
    const PL_KeyModifiers none;
    DS_PasteOptions result;

    DD_DragLevelDescriptorList sound;
    sound.Add(std::make_unique<DD_DragSoundLevelDescriptor>(1));
    // The drag is built on the address of a local list, so the list is declared first and outlives
    // it.
    TL_DDDragObject soundDrag(&sound);
    // Row 0 is the peg, which takes the vector level below in the same place, so the refusal is
    // due to the sound.
    EXPECT_FALSE(list.CanDrop(&soundDrag, result, 0, none, true, false));

    DD_DragLevelDescriptorList vector;
    vector.Add(std::make_unique<DD_DragVectorLevelDescriptor>(1));
    TL_DDDragObject vectorDrag(&vector);
    EXPECT_TRUE(list.CanDrop(&vectorDrag, result, 0, none, true, false));
    EXPECT_TRUE(result.selectionFlags[0]);
    EXPECT_TRUE(list.CanDrop(&vectorDrag, result, 0, none, false, false));   // top level
    EXPECT_FALSE(list.CanDrop(&vectorDrag, result, 2, none, false, false));  // below the top level

    // The same vector level, packed inside an object descriptor list, is accepted at row 2, where
    // the bare level list was refused. The depth rule thus depends on how the drag is packed.
    auto wrapped = std::make_unique<DD_DragObjectDescriptorList>();
    auto inner = std::make_unique<DD_DragLevelDescriptorList>();
    inner->Add(std::make_unique<DD_DragVectorLevelDescriptor>(1));
    wrapped->Add(std::move(inner));
    TL_DDDragObject wrappedDrag(std::make_unique<DD_DragObject>(std::unique_ptr<CPersistentObjBase>(), std::move(wrapped),
                                                                std::unique_ptr<CPersistentObjBase>()),
                                nullptr);
    EXPECT_TRUE(list.CanDrop(&wrappedDrag, result, 2, none, false, false));
    // CanDrop only answers a question, so even the accepted cases must leave no undo step.
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(DropsTest, ElementsDroppedOnTheLayersAreaBecomeNewElementsWhereTheyWereDropped) {
    // Entries in order: peg P, then A, B and C at the top level; A is dragged.
    AS_PegLevelObj& peg = Peg(u"P", 0, 10);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 2, "AB");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "B");
    AS_VectorGraphicLevelObj& c = Drawing(u"C", 0, "C");
    Place(Id(peg) + ":1 " + Id(a) + ":1 " + Id(b) + ":1 " + Id(c) + ":1");
    AttachAndBuild();
    History().Clear();
    // The entries' names in order, a child of the peg marked with ">".
    const auto entries = [&] {
        // Spaces in names become underscores, so the copy named "A 2" reads as the single word
        // A_2. Dropped on the peg, it gives "P >A_2 A B C".
        std::string out;
        for (std::int32_t i = 0; i < Order().GetCount(); ++i) {
            const AS_DopeSheetLevelObj* level = Order().GetLevelAt(i);
            // An entry may have no level, and such an entry is skipped.
            if (level == nullptr) continue;
            if (!out.empty()) out += ' ';
            if (Order().GetDepth(i) > 1) out += '>';
            for (const char16_t ch : level->GetName()) out += ch == u' ' ? '_' : static_cast<char>(ch);
        }
        return out;
    };
    const auto positionOf = [&](const AS_DopeSheetLevelObj& level) {
        // Goes from level to row to shown position at the time of the call, since a drop shifts
        // the rows that follow it.
        return list.GetRowPosition(list.GetLayer(RowOf(level)));
    };
    const struct {
        const char* where;
        const AS_DopeSheetLevelObj* target;  // null: dropped below every row
        bool onto;
        bool after;
        const char* entries;
    } cases[] = {
        {"in front of C", &c, false, false, "P A B A_2 C"},
        {"after C", &c, false, true, "P A B C A_2"},
        {"in front of B", &b, false, false, "P A A_2 B C"},
        {"onto the peg", &peg, true, false, "P >A_2 A B C"},
        {"below every row", nullptr, true, false, "P A B C A_2"},
    };
    const std::string before = entries();
    // The saved bytes cover project state that the list of names does not show, so an incomplete
    // undo is noticed too.
    const std::vector<std::uint8_t> bytes = test_support::ProjectStateBytes(project);
    for (const auto& drop : cases) {
        SCOPED_TRACE(drop.where);
        SelectShown({positionOf(a)});
        std::unique_ptr<TL_DragObject> dragged = list.CreateDragObject(false, false);
        auto* drag = dynamic_cast<TL_DDDragObject*>(dragged.get());
        ASSERT_NE(drag, nullptr);
        // A position of -1 stands for the space below the last row.
        const std::int32_t position = drop.target != nullptr ? positionOf(*drop.target) : -1;
        DS_PasteOptions options;
        const PL_KeyModifiers none;
        ASSERT_TRUE(list.CanDrop(drag, options, position, none, drop.onto, drop.after));
        // The result is 2, a copy, although no modifier key is held. On the tracks the same plain
        // drag would move the cells.
        EXPECT_EQ(list.DropOnLayers(drag, options, position, none, drop.onto, drop.after), 2);
        const std::string after = entries();
        EXPECT_EQ(after, drop.entries);
        ASSERT_EQ(History().GetUndoCount(), 1U);
        EXPECT_EQ(Exposures(a, 3), "..AB");  // the source stays as it was
        const AS_VectorGraphicLevelObj* copy = nullptr;
        // The copy gets an id the test does not know beforehand, so it is found by its name.
        for (std::int32_t i = 0; i < Order().GetCount(); ++i)
            if (Order().GetLevelAt(i) != nullptr && Order().GetLevelAt(i)->GetName() == u"A 2")
                copy = dynamic_cast<const AS_VectorGraphicLevelObj*>(Order().GetLevelAt(i));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(Exposures(*copy, 3), "..AB");  // its cells at their own frames
        // Taken before the undo, so that the redo below can be compared with the state the drop
        // itself produced.
        const std::vector<std::uint8_t> dropped = test_support::ProjectStateBytes(project);

        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(entries(), before);
        // Comparing inside EXPECT_TRUE keeps a failure from printing the two byte sequences.
        EXPECT_TRUE(test_support::ProjectStateBytes(project) == bytes);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(entries(), after);
        EXPECT_TRUE(test_support::ProjectStateBytes(project) == dropped);
        // Undoing returns to the starting entries, and Clear drops the step left for redo. Each
        // case therefore begins with the same order and an undo count of 0.
        ASSERT_TRUE(History().Undo());
        History().Clear();
    }
}

TEST_F(DropsTest, OnlyVectorFilesImportAsOneInsertFileStep) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    Place(Id(a) + ":1");
    AttachAndBuild();
    VectorImporter importer(project);
    // The importer is installed by address for the whole program, so it has to be uninstalled
    // before this local object is destroyed.
    DC_InstallFileImporter(&importer);
    std::int32_t categories = 0;
    list.GetHost().chooseFiles = [&](std::int32_t mask) {
        categories = mask;
        // The importer counts these paths without opening them, so no such files have to exist.
        return std::vector<PL_FileSpec>{PL_FileSpec(UT_String(u"/tmp/one.ai")), PL_FileSpec(UT_String(u"/tmp/two.ai"))};
    };
    TL_DropCommands::InsertFiles(list);
    DC_InstallFileImporter(nullptr);
    // 4369 is 1 + 16 + 256 + 4096, which makes four category bits, and the movie category is added
    // to them.
    EXPECT_EQ(categories, 4369 | DC_FileImporter::kMovieCategory);
    EXPECT_EQ(importer.imported, 2);
    // The report is called for once per insertion, even though both files were imported.
    EXPECT_EQ(importer.reports, 1);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), u"Insert File");
    // The element A and one new element for each of the two files make 3.
    EXPECT_EQ(Order().GetCount(), 3);

    // With a file of another kind the insertion reports the failures, those of the vector
    // files among them.
    list.GetHost().chooseFiles = [&](std::int32_t) {
        return std::vector<PL_FileSpec>{PL_FileSpec(UT_String(u"/tmp/three.ai")), PL_FileSpec(UT_String(u"/tmp/p.png"))};
    };
    DC_InstallFileImporter(&importer);
    TL_DropCommands::InsertFiles(list);
    DC_InstallFileImporter(nullptr);
    // Only three.ai reaches the vector import, so the total goes from 2 to 3. The picture is not
    // counted there.
    EXPECT_EQ(importer.imported, 3);
    EXPECT_EQ(importer.reports, 2);
    EXPECT_EQ(History().GetUndoCount(), 2U);
}

// Files from outside dropped on the tracks go where the exposure sheet puts them: onto a vector
// element they become new elements after it at the drop frame, onto a bitmap element an image
// fills its cells from the drop frame; each drop is one undo step.
TEST_F(DropsTest, FilesFromOutsideOnTheTracksBecomeNewElementsOrFillABitmapElement) {
    AS_VectorGraphicLevelObj& ink = Drawing(u"Ink", 0, "A");
    auto made = AS_BitmapLevelObj::Create(u"Paper", scene->NewLevelId());
    // The reference is taken before the move and stays usable because the scene then owns the same
    // object.
    AS_BitmapLevelObj& paper = *made;
    ASSERT_TRUE(scene->AddLevel(std::move(made)));
    Place(Id(ink) + ":1 " + Id(paper) + ":1");
    AttachAndBuild();
    History().Clear();
    OutsideFilesImporter importer(project);
    DC_InstallFileImporter(&importer);
    const PL_KeyModifiers none;

    const std::unique_ptr<TL_DDDragObject> vector = OutsideDrag({u"/tmp/one.ai"});
    DS_PasteOptions options;
    // Aims at row 0 and frame 3. The options filled in here are passed on to the drop.
    ASSERT_TRUE(list.DragMove(vector.get(), options, 0, none, 3, false));
    EXPECT_TRUE(options.selectionFlags[0]);
    EXPECT_EQ(list.DropOnTracks(vector.get(), options, 0, none, 3, 3, false), 2);
    EXPECT_EQ(importer.vectorFrame, 3);
    ASSERT_EQ(Order().GetCount(), 3);
    EXPECT_EQ(Order().GetLevelIdAt(0), ink.GetId());
    // Level ids grow as they are handed out, so an id above that of Paper, the last element made,
    // marks the new one.
    EXPECT_GT(Order().GetLevelIdAt(1), paper.GetId());  // the new element, right after the target
    EXPECT_EQ(Order().GetLevelIdAt(2), paper.GetId());
    EXPECT_EQ(History().GetUndoCount(), 1U);
    // Takes the new element out again, so that Paper is back in its place before its row is looked
    // up below.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Order().GetCount(), 2);

    const std::unique_ptr<TL_DDDragObject> picture = OutsideDrag({u"/tmp/p.png"});
    const std::int32_t paperRow = RowOf(paper);
    ASSERT_TRUE(list.DragMove(picture.get(), options, paperRow, none, 2, false));
    EXPECT_EQ(list.DropOnTracks(picture.get(), options, paperRow, none, 2, 2, false), 2);
    EXPECT_EQ(importer.images, 1);
    // The image is offered frame 2 in Paper's own column, where the drop happened.
    EXPECT_EQ(importer.imageCell, std::make_pair(2, ColumnOf(paper).index));
    EXPECT_EQ(Order().GetCount(), 2);
    EXPECT_EQ(History().GetUndoCount(), 1U);

    // Onto the layers area, after the first row: a new element there, from frame 0.
    ASSERT_TRUE(list.CanDrop(vector.get(), options, 0, none, false, true));
    EXPECT_EQ(list.DropOnLayers(vector.get(), options, 0, none, false, true), 2);
    // The layers area has no frame to drop on, so the global cell must have gone from the earlier
    // drop frame back to 0.
    EXPECT_EQ(importer.vectorFrame, 0);
    ASSERT_EQ(Order().GetCount(), 3);
    EXPECT_GT(Order().GetLevelIdAt(1), paper.GetId());
    // The image's step is still in the history, so this drop makes it 2.
    EXPECT_EQ(History().GetUndoCount(), 2U);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Order().GetCount(), 2);

    DC_InstallFileImporter(nullptr);
    // The global cell lasts longer than this fixture, so it is reset here and keeps no pointer to
    // a scene about to be destroyed.
    AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
}

// While files from another program pass over the tracks, the view knows the drag by its whole
// descriptor alone (no level descriptors, no dropped drag yet): the landing is shown and the
// drop is offered, as for the dropped drag.
TEST_F(DropsTest, FilesFromOutsidePassingOverTheTracksAreOfferedTheDrop) {
    AS_VectorGraphicLevelObj& ink = Drawing(u"Ink", 0, "A");
    Place(Id(ink) + ":1");
    AttachAndBuild();
    OutsideFilesImporter importer(project);
    DC_InstallFileImporter(&importer);
    const PL_KeyModifiers none;
    const std::vector<UT_String> lines{u"file:///tmp/voice.wav"};
    // The passing drag below is given this object's address, so it is declared first and outlives
    // the drag.
    DD_DragExternalFileDescriptor files(lines);
    ASSERT_EQ(files.GetCount(), 1);

    TL_DDDragObject passing(nullptr);
    DS_PasteOptions options;
    EXPECT_FALSE(list.DragMove(&passing, options, 0, none, 3, false));  // nothing known of the drag
    passing.SetPassingDescriptor(&files);
    // Fresh options make sure that the copy flag checked below was set by the second call and not
    // left from the refused one.
    options = DS_PasteOptions();
    EXPECT_TRUE(list.DragMove(&passing, options, 0, none, 3, false));
    EXPECT_TRUE(options.selectionFlags[0]);  // a copy
    // The descriptor lists one file, so the landing takes up one row.
    EXPECT_EQ(TL_DropCommands::GetDropRowCount(&passing), 1);

    DC_InstallFileImporter(nullptr);
    AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
}

// The file dialog lists the formats the importer knows for the five inserted kinds.
TEST_F(DropsTest, TheInsertFileDialogOffersTheImportersFilter) {
    Drawing(u"A", 0, "A");
    AttachAndBuild();
    class FilterImporter : public test_support::ExtensionFileImporter {
    public:
        // Records the category mask it was asked for and supplies a fixed filter text that can be
        // recognised in the dialog.
        void GetFileFilter(UT_String& filter, std::int32_t categoryMask) override {
            mask = categoryMask;
            filter = u"All (*.png *.wav)";
        }
        std::int32_t mask = 0;
    } importer;
    DC_InstallFileImporter(&importer);
    QString shown;
    // The replacement captures the local variable shown by reference, so the previous function has
    // to be put back before this test ends.
    const GUT_FileDialogFunction previous = GUT_SetFileDialogFunction(
        [&](GUT_FileDialogMode, QWidget*, const QString&, const QString&, const QString& filter) {
            shown = filter;
            // An empty list is what a cancelled dialog gives, so the insertion ends without
            // importing a file.
            return QStringList();
        });
    // With no chooseFiles callback set, InsertFiles falls back to the file dialog, which is the
    // path under test here.
    list.GetHost().chooseFiles = {};
    TL_DropCommands::InsertFiles(list);
    (void)GUT_SetFileDialogFunction(previous);
    DC_InstallFileImporter(nullptr);
    EXPECT_EQ(importer.mask, 4369 | DC_FileImporter::kMovieCategory);  // Flash, images, sounds, vectors, movies
    EXPECT_EQ(shown, QStringLiteral("All (*.png *.wav)"));
    // Nothing was chosen, so no undo step may appear.
    EXPECT_TRUE(History().IsUndoEmpty());
}

}  // namespace layer_list_drops_tests
