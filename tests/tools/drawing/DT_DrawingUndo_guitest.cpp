/*
 * Runs brush drags and direct edits on a vector drawing and checks the undo steps they leave,
 * first through the manager and its recorder, then on the commands themselves. A recorder bracket
 * gathers the edits between Begin and End into one labelled step. Below that, a listener on the
 * drawing access collects change records, and TakeCommand hands them over as a command whose
 * Execute reverses the edit and returns the command for the opposite direction. The last tests
 * write commands and groups to an archive and read them back. Restored drawings are mostly
 * compared as bytes, which is stricter than comparing layer counts.
 */
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include "tools/drawing/CFreehandTool.h"
#include "tools/drawing/DT_DrawingTools.h"
#include "tools/drawing/DT_VectorDrawingCommand.h"
#include "tools/framework/DT_UndoRecorder.h"
#include "tools/framework/DT_UtilUndo.h"

#include "persistence/DB_Exception.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class DrawingUndoTest : public ManagerTest {
protected:
    DrawingUndoTest() { DT_InstallDrawingTools(); }

    // Make() must have run first: the recorder is asked of the manager, by the drawing access of
    // its vector tool context.
    [[nodiscard]] DT_UndoRecorder& Recorder() {
        auto* context = dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(DT_DrawingToolManager::kVectorTable));
        return manager->GetUndoRecorder(context->GetDrawingAccess());
    }
    // The undo labels, oldest first.
    [[nodiscard]] std::vector<UT_String> Labels() const {
        // GetUndoLabel is read for the newest step, so the walk undoes one step at a time and puts
        // each label in front of those already found. With the steps First and Second it reads
        // Second, then First, and returns First, Second.
        std::vector<UT_String> labels;
        UT_CommandHistory& history = History();
        // The count is fixed before the walk because each undo lowers it. A loop against the live
        // count would stop half way: with two steps it would read one label and end.
        const std::size_t count = history.GetUndoCount();
        for (std::size_t i = 0; i < count; ++i) {
            labels.insert(labels.begin(), history.GetUndoLabel());
            (void)history.Undo();
        }
        // Redoing as many steps as were undone leaves drawing and history as the caller had them,
        // so a test can go on with Undo or compare bytes. The commands really run, so calling this
        // also puts each step through one undo and redo.
        for (std::size_t i = 0; i < count; ++i) (void)history.Redo();
        return labels;
    }
    static UT_String Text(const char* key, const char* table) { return UT_GetLocalizedString(key, table); }
};

// Nothing selects a tool here, so this pins down what the manager starts with once the fixture's
// constructor has installed the drawing tools. The locked drawing test further down relies on the
// first of the two refusals.
TEST_F(DrawingUndoTest, TheBrushIsTheInstalledTool) {
    KeyboardManager& m = Make();
    EXPECT_NE(dynamic_cast<CFreehandTool*>(m.GetCurrentTool()), nullptr);
    EXPECT_FALSE(m.GetCurrentTool()->WorksOnLockedDrawing());
    EXPECT_FALSE(m.GetCurrentTool()->Supports(CDrawTool::kEditsSelection));
}

// An empty bracket must leave no step, or the user would have to undo something that changed
// nothing. The second bracket holds two added layers, and one Undo has to take the count from 2 to
// 0.
TEST_F(DrawingUndoTest, OneBracketIsOneStepAndAnEmptyOneIsNone) {
    Make();
    Recorder().Begin(u"Nothing");
    Recorder().End();
    EXPECT_EQ(History().GetUndoCount(), 0U);

    Recorder().Begin(u"Two lines");
    (void)AddLine();
    (void)AddLine({20, 0}, {30, 10});
    Recorder().End();
    EXPECT_EQ(Labels(), (std::vector<UT_String>{u"Two lines"}));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DrawingAt(0)->GetLayerCount(), 0);
}

// There are two Begin calls but a single End. The second Begin closes First with its one line, and
// End closes Second, so undoing once removes the second line and leaves one layer.
TEST_F(DrawingUndoTest, BeginningWhileAStepIsOpenEndsThatStepFirst) {
    Make();
    Recorder().Begin(u"First");
    (void)AddLine();
    Recorder().Begin(u"Second");
    (void)AddLine({20, 0}, {30, 10});
    Recorder().End();
    EXPECT_EQ(Labels(), (std::vector<UT_String>{u"First", u"Second"}));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DrawingAt(0)->GetLayerCount(), 1);
}

TEST_F(DrawingUndoTest, UndoAndRedoOfABrushStrokeGiveTheDrawingBackByteForByte) {
    Make();
    (void)AddLine();  // some content under the stroke
    // Clearing here keeps whatever the setup recorded out of the list of labels, which must hold
    // the brush step alone.
    History().Clear();
    const std::vector<std::uint8_t> before = BytesOf(*DrawingAt(0));
    ASSERT_TRUE(Drag());
    EXPECT_EQ(DrawingAt(0)->GetLayerCount(), 2);
    const std::vector<std::uint8_t> after = BytesOf(*DrawingAt(0));
    EXPECT_EQ(Labels(), (std::vector<UT_String>{Text("IDS_DT_BRUSH_TOOL", "DT_Strings")}));
    // The second round runs the commands that the first round's undo and redo produced, so a
    // command that restores correctly only once would fail here.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(BytesOf(*DrawingAt(0)), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(BytesOf(*DrawingAt(0)), after);
    }
}

// The lock is set on the drawing at frame 0 before the manager is made. The refusal is silent: the
// drag reports false, no step is recorded and no message is shown.
TEST_F(DrawingUndoTest, ABrushDragOnALockedDrawingDrawsNothing) {
    Vector().SetDrawingLocked(Vector().GetDrawingIdAtFrame(0), true);
    Make();
    EXPECT_FALSE(Drag());
    EXPECT_EQ(DrawingAt(0)->GetLayerCount(), 0);
    EXPECT_EQ(History().GetUndoCount(), 0U);
    EXPECT_TRUE(messages.texts.empty());
}

// At the start the last exposed frame is 4. A drag at frame 4 finds a drawing and records a brush
// step, while frames 5 and 7 are empty and record one creation step that also holds the stroke.
TEST_F(DrawingUndoTest, DrawingIntoAnEmptyCellIsOneCreationStep) {
    struct Case {
        const char* name;
        std::int32_t frame;
        std::vector<UT_String> labels;
    };
    const UT_String create = Text("IDS_DT_CREATE_DRAWING", "DT_Strings");
    const UT_String brush = Text("IDS_DT_BRUSH_TOOL", "DT_Strings");
    const std::vector<Case> cases = {
        {"an existing drawing", 4, {brush}},
        {"the frame after the last exposure", 5, {create}},
        {"three frames past the last exposure", 7, {create}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        History().Clear();
        // Read before the drag, since the frame 7 case checks that the gap was filled with this
        // same drawing.
        const std::int32_t last = Vector().GetDrawingIdAtFrame(4);
        GoTo(vectorId, c.frame);
        ASSERT_TRUE(Drag());
        EXPECT_EQ(Labels(), c.labels);
        ASSERT_NE(DrawingAt(c.frame), nullptr);
        EXPECT_EQ(DrawingAt(c.frame)->GetLayerCount(), 1);
        // Drawing at frame 7 when exposure ends at 4 leaves frames 5 and 6 between them. They are
        // expected to hold the last drawing rather than stay empty, and the undo below must clear
        // them together with frame 7.
        if (c.frame == 7) {
            EXPECT_EQ(Vector().GetDrawingIdAtFrame(5), last);
            EXPECT_EQ(Vector().GetDrawingIdAtFrame(6), last);
        }
        // Undoes until nothing is left. The history was cleared at the start of the case, so this
        // takes back only what the case did, and the next case starts again with exposure ending
        // at frame 4.
        while (History().Undo()) {
        }
        EXPECT_EQ(Vector().GetLastExposedFrame(), 4);
        EXPECT_EQ(DrawingAt(4)->GetLayerCount(), 0);
        manager.reset();
    }
}

TEST_F(DrawingUndoTest, AfterUndoingANewDrawingTheNextStrokeMakesAnother) {
    Make();
    GoTo(vectorId, 5);
    ASSERT_TRUE(Drag());
    ASSERT_TRUE(History().Undo());  // the drawing is gone with its cell and the stroke
    // The manager must let go of the undone drawing. If it kept it, the next stroke would go into
    // a drawing that no cell shows.
    EXPECT_EQ(manager->GetCurrentDrawing(), nullptr);
    History().Clear();
    ASSERT_TRUE(Drag({5, 5}, {25, 45}));
    EXPECT_EQ(History().GetUndoCount(), 1U);
    ASSERT_NE(DrawingAt(5), nullptr);
    EXPECT_EQ(DrawingAt(5)->GetLayerCount(), 1);
}

// Each kind of structural edit is recorded once per node, and executing the command takes
// the drawing back byte for byte; executing what that returns takes it forward again.
TEST_F(DrawingUndoTest, EditsOfEachKindUndoAndRedoExactly) {
    struct Case {
        const char* name;
        std::function<void(GR_DrawingAccess&, GR_VectorDrawingObj&)> edit;
        std::vector<std::int32_t> kinds;  // of the records, in order
    };
    // Draws a slightly sloped stroke at height y into the given layer. Callers put it between
    // BeginChange and EndChange, and use different heights so that each stroke changes the bytes.
    const auto stroke = [](GR_DrawingAccess& access, GR_Layer* layer, double y) {
        GR_ColoredBezierPath2d path;
        path.AppendLine({0, y}, {50, y + 3});
        path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 2.0F));
        (void)access.CreateStroke(&path, layer);
    };
    const std::vector<Case> cases = {
        {"a new layer",
         [&](GR_DrawingAccess& access, GR_VectorDrawingObj&) {
             access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
             stroke(access, access.InsertLayerAfter(0, nullptr), 40);
             access.EndChange();
         },
         {GR_NodeChange::kInserted}},
        {"a layer changed in two changes",
         [&](GR_DrawingAccess& access, GR_VectorDrawingObj& drawing) {
             // Two separate changes touch the same layer, yet one content record is expected. It
             // has to keep the state from before the first change, or undo would stop at the
             // drawing with the stroke at 30.
             for (const double y : {30.0, 60.0}) {
                 access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
                 stroke(access, drawing.GetLayerAt(0), y);
                 access.EndChange();
             }
         },
         {GR_NodeChange::kContentChanged}},
        {"a changed layer removed",
         [&](GR_DrawingAccess& access, GR_VectorDrawingObj& drawing) {
             // The removal takes the place of the earlier content change, leaving one record. Undo
             // must bring the layer back without the stroke at 30, as it was before both changes.
             access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
             stroke(access, drawing.GetLayerAt(0), 30);
             access.EndChange();
             access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
             (void)access.RemoveNode(drawing.GetLayerAt(0)->GetNode());
             access.EndChange();
         },
         {GR_NodeChange::kRemoved}},
        {"a layer inserted and removed",
         [&](GR_DrawingAccess& access, GR_VectorDrawingObj& drawing) {
             // The drawing starts with layers 0 and 1, so the new one is found at index 2.
             // Inserting and removing it cancel out and no record remains.
             access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
             stroke(access, access.InsertLayerAfter(0, nullptr), 40);
             access.EndChange();
             access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
             (void)access.RemoveNode(drawing.GetLayerAt(2)->GetNode());
             access.EndChange();
         },
         {}},
        {"a layer moved",
         [&](GR_DrawingAccess& access, GR_VectorDrawingObj& drawing) {
             access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
             ASSERT_TRUE(access.MoveLayerNode(DT_DrawingSelection::GetLayerPath(*drawing.GetLayerAt(0)),
                                              DT_DrawingSelection::GetLayerPath(*drawing.GetLayerAt(1))));
             access.EndChange();
         },
         {GR_NodeChange::kMoved}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        GR_VectorDrawingObj& drawing = *DrawingAt(0);
        while (drawing.GetLayerCount() > 0) (void)drawing.RemoveNode(drawing.GetLayerAt(0)->GetNode());
        (void)AddLine({0, 0}, {10, 10});
        (void)AddLine({0, 20}, {10, 25});
        auto* context =
            dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(DT_DrawingToolManager::kVectorTable));
        GR_DrawingAccess& access = context->GetDrawingAccess();
        const std::vector<std::uint8_t> before = BytesOf(drawing);
        // The listener is added only after the two starting layers are in place and the byte image
        // is taken, so its records cover the edit alone.
        DT_Util::UndoListener listener;
        access.AddListener(&listener);
        c.edit(access, drawing);
        access.RemoveListener(&listener);
        const std::vector<std::uint8_t> after = BytesOf(drawing);
        // The bytes may stay equal only where no record is expected, which also catches an edit
        // that silently did nothing.
        EXPECT_EQ(before == after, c.kinds.empty());
        std::unique_ptr<DT_VectorDrawingCommandInterface> command = listener.TakeCommand();
        ASSERT_NE(command, nullptr);
        std::vector<std::int32_t> kinds;
        for (const DT_NodeChangeRecord& record : dynamic_cast<DT_VectorDrawingCommand&>(*command).GetRecords())
            kinds.push_back(record.change.kind);
        EXPECT_EQ(kinds, c.kinds);
        if (c.kinds.empty()) {
            // A command without records is still handed over, but executing it returns null
            // because there is nothing to reverse. The steps below need a returned command, so the
            // case ends here.
            EXPECT_EQ(command->Execute(), nullptr);
            continue;
        }
        // Execute reverses the edit and returns its counterpart, so this result leads forward
        // again and executing it must give the edited bytes.
        std::unique_ptr<UT_Command> redo = command->Execute();
        ASSERT_NE(redo, nullptr);
        EXPECT_EQ(BytesOf(drawing), before);
        std::unique_ptr<UT_Command> undo = redo->Execute();
        ASSERT_NE(undo, nullptr);
        EXPECT_EQ(BytesOf(drawing), after);
    }
}

// ---- The stream form of drawing commands ---------------------------------------------------

using Bytes = std::vector<std::uint8_t>;

// A command of another kind.
class OtherCommand : public UT_Command {
public:
    std::unique_ptr<UT_Command> Execute() override { return nullptr; }
};

// A drawing command of scene 1 without records: 1, then its fields.
std::unique_ptr<UT_Command> Plain() { return std::make_unique<DT_VectorDrawingCommand>(1); }
// Fourteen bytes, integers with the low byte first: four for the leading 1, two flag bytes, four
// for the scene and four for the record count of 0.
const Bytes kPlain = {1, 0, 0, 0, /*with tool state*/ 0, /*has tool state*/ 0, /*scene*/ 1, 0, 0, 0,
                      /*records*/ 0, 0, 0, 0};

std::unique_ptr<UT_Command> Group(std::vector<std::unique_ptr<UT_Command>> members) {
    auto group = std::make_unique<UT_ComplexCommand>();
    for (auto& member : members) group->Add(std::move(member));
    return group;
}

// Members are moved in one by one because a braced list would have to copy them, and a unique_ptr
// cannot be copied.
template <class... Members>
std::unique_ptr<UT_Command> GroupOf(Members&&... members) {
    std::vector<std::unique_ptr<UT_Command>> list;
    (list.push_back(std::forward<Members>(members)), ...);
    return Group(std::move(list));
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The leading number tells the reader what follows: 0 for nothing, 1 for a single command, a
// larger n for a group of n members, each in this same form. Commands of other kinds are left out
// before counting, so a group of three with one foreign member is written as 2, and a group left
// with one member is written as that member alone.
TEST_F(DrawingUndoTest, TheStreamFormOfDrawingCommandsAndGroups) {
    const Bytes none = {0, 0, 0, 0};
    const Bytes two = {2, 0, 0, 0};
    struct Case {
        const char* name;
        std::unique_ptr<UT_Command> command;
        Bytes bytes;
        int readsAs;  // 0 none, 1 a drawing command, n a group of n
    };
    std::vector<Case> cases;
    cases.push_back({"none", nullptr, none, 0});
    cases.push_back({"one command", Plain(), kPlain, 1});
    cases.push_back({"a group of two", GroupOf(Plain(), Plain()), Concat({two, kPlain, kPlain}), 2});
    cases.push_back({"a group of one", GroupOf(Plain()), kPlain, 1});
    cases.push_back({"a group with another kind",
                     GroupOf(Plain(), std::make_unique<OtherCommand>(), Plain()), Concat({two, kPlain, kPlain}), 2});
    cases.push_back({"a group of one and another kind", GroupOf(std::make_unique<OtherCommand>(), Plain()), kPlain, 1});
    cases.push_back({"a group of none", GroupOf(std::make_unique<OtherCommand>()), none, 0});
    cases.push_back({"another kind alone", std::make_unique<OtherCommand>(), none, 0});
    // The outer 2 is followed by the inner group's 2 and its two commands, then by the outer
    // group's last command. Reading gives 2 because only the outer members are counted.
    cases.push_back({"a nested group", GroupOf(GroupOf(Plain(), Plain()), Plain()),
                     Concat({two, two, kPlain, kPlain, kPlain}), 2});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        DB_MemFile file;
        {
            DB_Archive archive(&file, true);
            DT_Util::WriteDrawingCommand(archive, c.command.get());
            // This marker shows that reading stops exactly at the command's end: a reader that
            // took too few or too many bytes would not get it back. Its four bytes are cut off
            // before the written form is compared.
            archive.WriteInt32(0x5A5A);  // what follows in the stream
        }
        const Bytes written(file.GetData(), file.GetData() + file.GetSize());
        EXPECT_EQ(Bytes(written.begin(), written.end() - 4), c.bytes);
        file.Rewind();
        DB_Archive archive(&file, true);
        std::unique_ptr<UT_Command> read = DT_Util::ReadDrawingCommand(archive);
        EXPECT_EQ(archive.ReadInt32(), 0x5A5A);
        if (c.readsAs == 0) {
            EXPECT_EQ(read, nullptr);
        } else if (c.readsAs == 1) {
            EXPECT_NE(dynamic_cast<DT_VectorDrawingCommand*>(read.get()), nullptr);
        } else {
            auto* group = dynamic_cast<UT_ComplexCommand*>(read.get());
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(group->GetCount(), static_cast<std::size_t>(c.readsAs));
        }
    }
}

TEST_F(DrawingUndoTest, ARecordedStrokeRoundTripsThroughTheStreamAndDamageIsRefused) {
    Make();
    DT_Util::UndoListener listener;
    auto* context = dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(DT_DrawingToolManager::kVectorTable));
    context->GetDrawingAccess().AddListener(&listener);
    (void)AddLine();
    context->GetDrawingAccess().RemoveListener(&listener);
    std::unique_ptr<DT_VectorDrawingCommandInterface> command = listener.TakeCommand();
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(command->GetRecordCount(), 1U);  // the insertion; the new layer's content is part of it

    DB_MemFile file;
    {
        DB_Archive archive(&file, true);
        DT_Util::WriteDrawingCommand(archive, command.get());
    }
    const Bytes written(file.GetData(), file.GetData() + file.GetSize());
    file.Rewind();
    DB_Archive archive(&file, true);
    std::unique_ptr<UT_Command> read = DT_Util::ReadDrawingCommand(archive);
    auto* copy = dynamic_cast<DT_VectorDrawingCommand*>(read.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetRecordCount(), 1U);
    EXPECT_EQ(copy->GetRecords()[0].change, dynamic_cast<DT_VectorDrawingCommand&>(*command).GetRecords()[0].change);
    EXPECT_EQ(copy->GetRecords()[0].key.level, vectorId);

    Bytes deep;  // groups nested far deeper than any tool writes them
    // Each 2 opens a group whose first member is the next 2, so these 800 bytes open 200 levels
    // and hold no drawing command.
    for (int i = 0; i < 200; ++i) deep.insert(deep.end(), {2, 0, 0, 0});
    // The damaged forms are a real command short of its last three bytes, a count of 2147483647
    // with nothing behind it, a group of three that ends inside its first member, and the deep
    // nesting. Each has to end in a DB_Exception rather than in a partly read command.
    for (const Bytes& damaged : {Bytes(written.begin(), written.end() - 3), Bytes{0xFF, 0xFF, 0xFF, 0x7F},
                                 Bytes{3, 0, 0, 0, 1, 0, 0, 0}, deep}) {
        DB_MemFile bad;
        bad.Write(damaged.data(), damaged.size());
        bad.Rewind();
        DB_Archive reader(&bad, true);
        EXPECT_THROW((void)DT_Util::ReadDrawingCommand(reader), DB_Exception);
    }
}

}  // namespace
