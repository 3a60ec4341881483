/*
 * Drives interactive scale and pivot drags on a peg level and on an element level, and checks what
 * each leaves in the scene and in the undo history. A drag runs in a fixed order: SetPickedPart
 * chooses the handle, Begin opens the drag on a level, ScaleTo or MovePivot changes it live, and
 * End receives the tool context whose history is the one inspected. The tests snapshot the state
 * before Begin so that undo can be compared with it. The current frame lives in a process-wide
 * cell observable, which the fixture points at scene 2 and clears afterwards.
 */
#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_InteractiveScalePegCommand.h"
#include "commands/DC_UpdateElementCommand.h"
#include "commands/DC_UpdatePegCommand.h"
#include "commands/SP_ToolContext.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"

#include "functions/C3DFunction.h"
#include "functions/C3DInterpolation.h"
#include "functions/CFunctionBase.h"

#include "platform/PR_Preferences.h"

namespace {

// The scale command with the keyboard's Shift as the test sets it.
class ScaleCommand : public DC_InteractiveScalePegCommand {
public:
    using DC_InteractiveScalePegCommand::DC_InteractiveScalePegCommand;
    bool shift = false;

protected:
    [[nodiscard]] bool IsShiftDown() const override { return shift; }
};

class ScaleDragTest : public CommandTest {
protected:
    // The order matters: SetFrame looks up the peg's position through pegId, so the levels must
    // exist before it is called.
    ScaleDragTest() {
        project->SelectScene(2);
        pegId = AddPegLevel(2, u"Peg");
        elementId = AddVectorLevel(2, u"Walk");
        context.project = project.get();
        context.history = &History();
        SetFrame(0);
    }
    // The observable and the preferences outlive the test. This body runs before the base fixture
    // is destroyed, so the observable drops its pointers into the scene while the scene still
    // exists, and the snap setting does not leak into the next test.
    ~ScaleDragTest() override {
        AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
        PR_Preferences::Instance().SetShouldSnapLastFrame(false);
    }

    // Makes the peg's cell at the given frame the current one. Reset comes first because it binds
    // the observable to the scene and order in which the cell is then set.
    void SetFrame(std::int32_t frame) {
        AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
        cells.Reset(&Scene(2), &Order(2));
        const std::int32_t kind = AS_CellIterator::kGlobalViewKind;
        cells.SetCurrentCell(frame, kind, Order(2).GetViewPosition(kind, pegId).index);
    }
    [[nodiscard]] AS_PegLevelBase& Peg() const { return *AS_GetPegSide(Scene(2).GetLevel(pegId)); }
    [[nodiscard]] AS_BaseLevelElement& Element() const {
        return *dynamic_cast<AS_BaseLevelElement*>(Scene(2).GetLevel(elementId));
    }
    // Expects a history that was empty before the drag and a snapshot taken before Begin. It
    // finishes with a redo, so the change is applied again on return and a caller that wants the
    // old state must undo once more.
    void ExpectOneStep(const std::vector<std::uint8_t>& before, const UT_String& label) {
        ASSERT_EQ(History().GetUndoCount(), 1U);
        EXPECT_EQ(History().GetUndoLabel(), label);
        const std::vector<std::uint8_t> after = State();
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(), after);
    }

    std::int32_t pegId = -1;
    std::int32_t elementId = -1;
    SP_ToolContext context;
};

// Beyond the peg's end Begin lengthens the peg; the drag is one step whose undo restores both
// scale functions and the length.
TEST_F(ScaleDragTest, ScaleDragIsOneStepThatAlsoTakesBackTheExtension) {
    SetFrame(14);
    const std::int32_t lastFrame = Peg().GetLastFrameOfAnimation();
    const std::vector<std::uint8_t> before = State();
    ScaleCommand command(nullptr, Scene(2).GetLevel(pegId));
    EXPECT_EQ(command.GetTarget(), Scene(2).GetLevel(pegId));
    command.SetPickedPart(0);
    command.Begin(project.get(), Scene(2).GetLevel(pegId));
    EXPECT_EQ(Peg().GetLastFrameOfAnimation(), 14);
    // Attached after Begin, so the codes compared below come from the two ScaleTo calls alone, one
    // pair for each.
    UpdateRecorder recorder(*project->GetNotifProxy());
    command.ScaleTo(3.0, 5.0, 14);
    command.ScaleTo(2.0, 4.0, 14);  // from the snapshots again
    EXPECT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 29}, {5, 29}}));
    command.End(&context);
    // The first argument of ScaleTo lands in the Y function and the second in X, so (2.0, 4.0)
    // gives Y = 2 and X = 4. Had the second call multiplied the first, Y would be 6 and X 20.
    EXPECT_DOUBLE_EQ(Peg().GetScaleY()->Evaluate(14.0), 2.0);
    EXPECT_DOUBLE_EQ(Peg().GetScaleX()->Evaluate(14.0), 4.0);
    EXPECT_EQ(Peg().GetScaleX()->GetKeys().size(), Peg().GetScaleY()->GetKeys().size());
    EXPECT_FALSE(History().IsGroupOpen());
    ExpectOneStep(before, DC_UpdatePegCommand::GetLabel(9));
    // The helper left the step redone, so it is undone here before the old length is read.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Peg().GetLastFrameOfAnimation(), lastFrame);
}

// With the end held, a key inside the animation makes the last key follow; at the last own
// frame the key itself is the last one and the hold is left as it is.
TEST_F(ScaleDragTest, ScalingAtTheLastOwnFrameKeepsTheEndHolds) {
    PR_Preferences::Instance().SetShouldSnapLastFrame(true);
    ASSERT_TRUE(Peg().IsLastKeySnapped(AS_PegLevelBase::kScaleX));
    // Frames count from zero, so the last own frame is the pass length minus one.
    const std::int32_t last = Peg().GetPassLength() - 1;
    for (const std::int32_t frame : {4, last}) {
        SCOPED_TRACE(frame);
        // Clears the step left by the previous pass, as ExpectOneStep wants exactly one entry.
        History().Init();
        SetFrame(frame);
        const std::vector<std::uint8_t> before = State();
        ScaleCommand command(nullptr, Scene(2).GetLevel(pegId));
        command.SetPickedPart(1);
        command.Begin(project.get(), Scene(2).GetLevel(pegId));
        command.ScaleTo(2.0, 3.0, frame);
        command.End(&context);
        const CFunctionBase& eastWest = *Peg().GetScaleX();
        const CFunctionBase& northSouth = *Peg().GetScaleY();
        EXPECT_DOUBLE_EQ(eastWest.Evaluate(frame), 3.0);
        EXPECT_DOUBLE_EQ(northSouth.Evaluate(frame), 2.0);
        if (frame == last) {
            // Scaling at the last frame must not spread backwards: frame 0 keeps its scale of 1.
            EXPECT_DOUBLE_EQ(eastWest.Evaluate(0.0), 1.0);
        } else {
            // After scaling at frame 4, the held end takes the same values, 3 for X and 2 for Y.
            EXPECT_DOUBLE_EQ(eastWest.Evaluate(last), 3.0);
            EXPECT_DOUBLE_EQ(northSouth.Evaluate(last), 2.0);
        }
        ExpectOneStep(before, DC_UpdatePegCommand::GetLabel(9));
        ASSERT_TRUE(History().Undo());
    }
}

// On a pivot path with points the whole path moves, the pointer turned back by the peg's
// rotation; with Shift only the point at the frame moves, unturned.
TEST_F(ScaleDragTest, PivotDragOnAPegMovesThePathOrWithShiftThePointAtTheFrame) {
    (void)Peg().SetPivotPath(std::make_unique<C3DInterpolation>(C3DPoint(), 0, C3DPoint(1, 2, 3), 9, C3DPoint(4, 5, 6)));
    Peg().SetRotationOffset(90.0);
    SetFrame(0);
    const std::vector<std::uint8_t> before = State();
    ScaleCommand command(nullptr, Scene(2).GetLevel(pegId));
    command.SetPickedPart(DC_InteractiveScaleCommand::kPivotPart);
    command.Begin(project.get(), Scene(2).GetLevel(pegId));
    command.MovePivot(10.0, 0.0, 0);
    command.End(&context);
    const C3DFunction& path = *Peg().GetPivotPath();
    // (10, 0) turned by 90 degrees is (0, 10): the first point goes there, the other follows.
    EXPECT_NEAR(path.GetPoint(0)->GetPosition().x, 0.0, 1e-4);
    EXPECT_NEAR(path.GetPoint(0)->GetPosition().y, 10.0, 1e-4);
    EXPECT_NEAR(path.GetPoint(0)->GetPosition().z, 0.0, 1e-4);
    // The first point went from (1, 2, 3) to (0, 10, 0), a shift of (-1, 8, -3). The same shift
    // takes the second point's x and y from (4, 5) to (3, 13).
    EXPECT_NEAR(path.GetPoint(1)->GetPosition().x, 3.0, 1e-4);
    EXPECT_NEAR(path.GetPoint(1)->GetPosition().y, 13.0, 1e-4);
    ExpectOneStep(before, DC_UpdatePegCommand::GetLabel(11));
    // Puts the path back to its original points, so that the Shift drag starts from the same place
    // as the first one.
    ASSERT_TRUE(History().Undo());

    ScaleCommand shifted(nullptr, Scene(2).GetLevel(pegId));
    shifted.shift = true;
    shifted.SetPickedPart(DC_InteractiveScaleCommand::kPivotPart);
    shifted.Begin(project.get(), Scene(2).GetLevel(pegId));
    shifted.MovePivot(10.0, 0.0, 0);
    shifted.End(&context);
    // No rotation is applied here, so the coordinates arrive unrounded and can be compared
    // exactly, unlike the turned ones above.
    EXPECT_EQ(Peg().GetPivotPath()->GetPoint(0)->GetPosition(), (C3DPoint{10, 0, 0}));
    EXPECT_EQ(Peg().GetPivotPath()->GetPoint(1)->GetPosition(), (C3DPoint{4, 5, 6}));
}

// An element has a single pivot point, and the drag replaces its x and y but keeps z at 3. The
// step carries a label from the element command, not the peg one.
TEST_F(ScaleDragTest, PivotDragOnAnElementMovesItsScalingPivot) {
    Element().SetScalePivot({1.0F, 2.0F, 3.0F});
    const std::vector<std::uint8_t> before = State();
    ScaleCommand command(nullptr, Scene(2).GetLevel(elementId));
    command.SetPickedPart(DC_InteractiveScaleCommand::kPivotPart);
    command.Begin(project.get(), Scene(2).GetLevel(elementId));
    UpdateRecorder recorder(*project->GetNotifProxy());
    command.MovePivot(-4.0, 5.0, 0);
    EXPECT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 28}}));
    command.End(&context);
    EXPECT_EQ(Element().GetScalePivot(), (AS_BaseLevelElement::Point3{-4.0F, 5.0F, 3.0F}));
    ExpectOneStep(before, DC_UpdateElementCommand::GetLabel(9));
}

// No handle, or the inert command of a level without a peg side: nothing is recorded and
// nothing changes.
TEST_F(ScaleDragTest, WithoutAHandleNothingIsRecorded) {
    SetFrame(14);
    const std::vector<std::uint8_t> before = State();
    ScaleCommand command(nullptr, Scene(2).GetLevel(pegId));
    // SetPickedPart is left out on purpose. Frame 14 lies past the peg's end, yet Begin must not
    // lengthen the peg when no handle is held, which the state comparison below confirms.
    command.Begin(project.get(), Scene(2).GetLevel(pegId));
    command.ScaleTo(2.0, 2.0, 14);
    command.End(&context);
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_EQ(State(), before);

    // The base command has no level to act on. It still remembers the picked part, but the whole
    // sequence must run through with a null target and leave the history empty.
    DC_InteractiveScaleCommand inert(nullptr);
    inert.SetPickedPart(0);
    EXPECT_EQ(inert.GetPickedPart(), 0);
    inert.Begin(project.get(), nullptr);
    inert.ScaleTo(2.0, 2.0, 0);
    inert.End(&context);
    EXPECT_EQ(inert.GetTarget(), nullptr);
    EXPECT_TRUE(History().IsUndoEmpty());
}

}  // namespace
