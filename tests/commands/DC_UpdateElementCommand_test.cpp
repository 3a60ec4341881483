/*
 * Checks the commands that change the static properties of one level element: offset, pivots,
 * scales, rotation, shear, name and a few options. A kind number picks the property and a shared
 * data record carries the values, so most tests differ just in these two. Commands go through the
 * history, and the project's bytes are compared around undo and redo; where the inverse itself or
 * a refusal matters, the command is executed directly. Undo has to bring back old values exactly,
 * even those that cannot be worked out from the new ones.
 */
#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_UpdateElementCommand.h"

#include "scene/AS_BaseLevelElement.h"

namespace {

class UpdateElementTest : public CommandTest {
protected:
    UpdateElementTest() {
        project->SelectScene(2);
        // The level added after this one, "Peg", gives the rename test a name to clash with.
        elementId = AddVectorLevel(2, u"Walk");
        (void)AddPegLevel(2, u"Peg");
    }

    [[nodiscard]] AS_BaseLevelElement& Element() const {
        return *dynamic_cast<AS_BaseLevelElement*>(Scene(2).GetLevel(elementId));
    }
    // The command is a local that is gone when this returns, so a later undo or redo cannot lean
    // on it.
    bool Run(std::int32_t kind, const ElementUpdateData& data, const UT_String& name = {}) {
        DC_UpdateElementCommand command(project.get(), elementId, kind, data, name, 2);
        return History().Execute(command, DC_UpdateElementCommand::GetLabel(kind));
    }
    bool Run(std::int32_t kind, double value) {
        ElementUpdateData data;
        data.value = value;
        return Run(kind, data);
    }

    std::int32_t elementId = -1;
};

using Point3 = AS_BaseLevelElement::Point3;

// Every kind changes the element, broadcasts kind 5 code 28 with it and carries its label;
// undo gives back the exact bytes and the old value, redo the changed bytes.
TEST_F(UpdateElementTest, EachKindChangesTheElementAndUndoRestoresIt) {
    struct Case {
        std::int32_t kind;
        ElementUpdateData data;
        UT_String name;
        const char* label;
        // Takes the element as an argument so that the same check can run after the execute, where
        // it must hold, and after the undo, where it must not.
        bool (*changed)(const AS_BaseLevelElement&);
    };
    auto point = [](double ew, double ns, double fb) {
        ElementUpdateData d;
        d.eastWest = ew;
        d.northSouth = ns;
        d.frontBack = fb;
        return d;
    };
    auto value = [](double v) {
        ElementUpdateData d;
        d.value = v;
        return d;
    };
    ElementUpdateData type;
    type.elementType = 2;
    ElementUpdateData keep;
    keep.keepProportions = true;
    // Single pivot kinds write one coordinate: 2 and 6 the second, 3 and 7 the first, 4 and 8 the
    // third. The point kinds 0, 5, 9 and 10 write all three. Kind 13 scales Y and 14 scales X. A
    // new case needs a value that differs from the element's starting one, or the check after undo
    // fails.
    const std::vector<Case> cases = {
        {0, point(1, 2, 3), {}, "IDS_SC_MOVE_DRAWING",
         [](const AS_BaseLevelElement& e) { return e.GetOffsetX() == 1 && e.GetOffsetY() == 2 && e.GetOffsetZ() == 3; }},
        {1, value(30), {}, "IDS_SC_ROTATE_DRAWING", [](const AS_BaseLevelElement& e) { return e.GetRotationOffset() == 30; }},
        {2, value(4), {}, "IDS_SC_MOVE_ROTATION_PIVOT", [](const AS_BaseLevelElement& e) { return e.GetRotationPivot() == Point3{0, 4, 0}; }},
        {3, value(5), {}, "IDS_SC_MOVE_ROTATION_PIVOT", [](const AS_BaseLevelElement& e) { return e.GetRotationPivot() == Point3{5, 0, 0}; }},
        {4, value(6), {}, "IDS_SC_MOVE_ROTATION_PIVOT", [](const AS_BaseLevelElement& e) { return e.GetRotationPivot() == Point3{0, 0, 6}; }},
        {5, point(1.5, 2.5, 3.5), {}, "IDS_SC_MOVE_ROTATION_PIVOT",
         [](const AS_BaseLevelElement& e) { return e.GetRotationPivot() == Point3{1.5F, 2.5F, 3.5F}; }},
        {6, value(4), {}, "IDS_SC_MOVE_SCALING_PIVOT", [](const AS_BaseLevelElement& e) { return e.GetScalePivot() == Point3{0, 4, 0}; }},
        {7, value(5), {}, "IDS_SC_MOVE_SCALING_PIVOT", [](const AS_BaseLevelElement& e) { return e.GetScalePivot() == Point3{5, 0, 0}; }},
        {8, value(6), {}, "IDS_SC_MOVE_SCALING_PIVOT", [](const AS_BaseLevelElement& e) { return e.GetScalePivot() == Point3{0, 0, 6}; }},
        {9, point(-1, -2, -3), {}, "IDS_SC_MOVE_SCALING_PIVOT",
         [](const AS_BaseLevelElement& e) { return e.GetScalePivot() == Point3{-1, -2, -3}; }},
        {10, point(7, 8, 9), {}, "IDS_SC_MOVE_PEG_GHOST", [](const AS_BaseLevelElement& e) { return e.GetThirdPivot() == Point3{7, 8, 9}; }},
        {11, {}, {}, "IDS_SC_FLIP_VERTICAL", [](const AS_BaseLevelElement& e) { return e.GetScaleFactorY() == -1; }},
        {12, {}, {}, "IDS_SC_FLIP_HORIZONTAL", [](const AS_BaseLevelElement& e) { return e.GetScaleFactorX() == -1; }},
        {13, value(2), {}, "IDS_SC_SCALE_DRAWING", [](const AS_BaseLevelElement& e) { return e.GetScaleFactorY() == 2; }},
        {14, value(3), {}, "IDS_SC_SCALE_DRAWING", [](const AS_BaseLevelElement& e) { return e.GetScaleFactorX() == 3; }},
        {15, type, {}, "IDS_SC_CHANGE_ELEMENT_TYPE", [](const AS_BaseLevelElement& e) { return e.GetCompositingMode() == 2; }},
        {16, keep, {}, "IDS_SC_KEEP_PROPORTIONS", [](const AS_BaseLevelElement& e) { return e.GetProportionalScaling(); }},
        {17, {}, u"Run", "", [](const AS_BaseLevelElement& e) { return e.GetName() == u"Run"; }},
        {18, value(12), {}, "IDS_SC_SHEAR_PEG", [](const AS_BaseLevelElement& e) { return e.GetSkewOffset() == 12; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(DC_UpdateElementCommand::LabelKey(c.kind), c.label);
        EXPECT_EQ(DC_UpdateElementCommand::GetLabel(c.kind).empty(), c.label[0] == '\0');  // English texts
        const std::vector<std::uint8_t> before = State();
        // Created anew for each case and read before the undo, so exactly one pair is expected in
        // it.
        UpdateRecorder recorder(*project->GetNotifProxy());
        ASSERT_TRUE(Run(c.kind, c.data, c.name));
        EXPECT_TRUE(c.changed(Element()));
        ASSERT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 28}}));
        EXPECT_EQ(recorder.seen.back().object, &Element());
        const std::vector<std::uint8_t> after = State();
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(), before);
        EXPECT_FALSE(c.changed(Element()));
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(), after);
        // Undone once more so that the next case starts from the same element; without it the
        // changes would pile up.
        ASSERT_TRUE(History().Undo());
    }
    // The rename has an empty label key, and so an empty label.
    EXPECT_TRUE(DC_UpdateElementCommand::GetLabel(17).empty());
}

TEST_F(UpdateElementTest, TwoFlipsRestoreTheScaleAndAFlipUndoesItself) {
    Element().SetScaleFactorY(1.5);
    ASSERT_TRUE(Run(11, ElementUpdateData{}));
    EXPECT_EQ(Element().GetScaleFactorY(), -1.5);
    ASSERT_TRUE(Run(11, ElementUpdateData{}));
    EXPECT_EQ(Element().GetScaleFactorY(), 1.5);
    DC_UpdateElementCommand flip(project.get(), elementId, 12, ElementUpdateData{}, {}, 2);
    // Executed without the history, so that the inverse can be looked at before it runs.
    std::unique_ptr<UT_Command> inverse = flip.Execute();
    ASSERT_NE(inverse, nullptr);
    EXPECT_EQ(dynamic_cast<DC_UpdateElementCommand&>(*inverse).GetKind(), 12);
    EXPECT_EQ(Element().GetScaleFactorX(), -1.0);
    // The inverse returns a command of its own in turn, which is what makes a redo possible.
    EXPECT_NE(inverse->Execute(), nullptr);
    EXPECT_EQ(Element().GetScaleFactorX(), 1.0);
}

// Under keep-proportions a scale carries its magnitude to the other scale, which keeps its sign;
// undo puts both scales back as they were, also when their magnitudes differed or one was 0.
TEST_F(UpdateElementTest, KeepProportionsCarriesTheMagnitude) {
    struct Case {
        std::int32_t kind;
        double eastWest;
        double northSouth;
        double value;
        double expectedEastWest;
        double expectedNorthSouth;
    };
    // Kind 13 with -2 on scales -1 and 1 sets north-south to -2, and east-west takes the 2 with
    // its own minus sign. Kind 14 with -0.5 on 2 and 5 gives -0.5 and 0.5. A scale of 0 counts as
    // positive: kind 14 with 1 on -3 and 0 gives 1 and 1.
    for (const Case& c : {Case{13, -1, 1, -2, -2, -2}, Case{13, 1, 1, -3, 3, -3}, Case{14, 2, -1, 4, 4, -4},
                          Case{14, 2, 5, -0.5, -0.5, 0.5}, Case{13, 0, 2, 0, 0, 0}, Case{14, -3, 0, 1, 1, 1}}) {
        // Folds kind and value into one number for the trace: kind 13 with -2 reads 1298.
        SCOPED_TRACE(c.kind * 100 + c.value);
        Element().SetProportionalScaling(true);
        // The setters store each scale alone even with the option on, so a case can start from
        // unlike magnitudes such as 2 and 5. Both are set again in each round, so nothing carries
        // over from the last one.
        Element().SetScaleFactorX(c.eastWest);
        Element().SetScaleFactorY(c.northSouth);
        const std::vector<std::uint8_t> before = State();
        ASSERT_TRUE(Run(c.kind, c.value));
        EXPECT_EQ(Element().GetScaleFactorX(), c.expectedEastWest);
        EXPECT_EQ(Element().GetScaleFactorY(), c.expectedNorthSouth);
        const std::vector<std::uint8_t> after = State();
        // Once -3 and 0 have become 1 and 1, neither old scale follows from the new ones, so the
        // inverse has to hold both.
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Element().GetScaleFactorX(), c.eastWest);
        EXPECT_EQ(Element().GetScaleFactorY(), c.northSouth);
        EXPECT_EQ(State(), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(), after);
    }
}

// The option does more than set its flag: east-west goes from -0.5 to -3.0 at once. The undo
// therefore has two things to restore, the flag and the old east-west scale.
TEST_F(UpdateElementTest, TurningKeepProportionsOnCopiesTheNorthSouthMagnitude) {
    Element().SetScaleFactorX(-0.5);
    Element().SetScaleFactorY(-3.0);
    const std::vector<std::uint8_t> before = State();
    ElementUpdateData data;
    data.keepProportions = true;
    ASSERT_TRUE(Run(16, data));
    EXPECT_TRUE(Element().GetProportionalScaling());
    EXPECT_EQ(Element().GetScaleFactorX(), -3.0);
    ASSERT_TRUE(History().Undo());
    EXPECT_FALSE(Element().GetProportionalScaling());
    EXPECT_EQ(Element().GetScaleFactorX(), -0.5);
    EXPECT_EQ(State(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Element().GetScaleFactorX(), -3.0);
}

// Callers check a rename first: a name another level bears (capitals aside) is in use, the
// element's own name in other capitals is not. A refused rename changes nothing.
TEST_F(UpdateElementTest, RenameChecksOtherLevelsNames) {
    EXPECT_TRUE(DC_UpdateElementCommand::IsNameInUse(project.get(), 2, elementId, u"peg"));
    // The element's id is passed so that its own name is left out of the search; changing just the
    // capitals is then allowed.
    EXPECT_FALSE(DC_UpdateElementCommand::IsNameInUse(project.get(), 2, elementId, u"WALK"));
    const std::vector<std::uint8_t> before = State();
    DC_UpdateElementCommand clash(project.get(), elementId, 17, ElementUpdateData{}, u"PEG", 2);
    // The command makes the name check itself too, so a caller that skipped it gets a null result
    // and an unchanged project.
    EXPECT_EQ(clash.Execute(), nullptr);
    EXPECT_EQ(State(), before);
    ASSERT_TRUE(Run(17, ElementUpdateData{}, u"WALK"));
    EXPECT_EQ(Element().GetName(), u"WALK");
    // The undo of a rename brings the old name back even where another level took it since.
    ASSERT_TRUE(Run(17, ElementUpdateData{}, u"Run"));
    // This level is added outside the history, so the next undo still meets the rename. "WALK" and
    // "Walk" then stand side by side, which a forward rename would refuse.
    const std::int32_t other = AddVectorLevel(2, u"Walk");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Element().GetName(), u"WALK");
    EXPECT_EQ(Scene(2).GetLevel(other)->GetName(), u"Walk");
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Element().GetName(), u"Run");
    // Unknown kinds and levels are refused.
    DC_UpdateElementCommand unknown(project.get(), elementId, 19, ElementUpdateData{}, {}, 2);
    // The known kinds end at 18, so 19 is the first number past them.
    EXPECT_EQ(unknown.Execute(), nullptr);
    DC_UpdateElementCommand missing(project.get(), 9999, 1, ElementUpdateData{}, {}, 2);
    EXPECT_EQ(missing.Execute(), nullptr);
}

// Unlike a scale under keep-proportions, this command takes two separate values and stores both as
// given, signs included, in one undo step. Its broadcast has code 30, not the 28 of the other
// element changes.
TEST_F(UpdateElementTest, ProportionalScalingSetsBothScales) {
    const std::vector<std::uint8_t> before = State();
    UpdateRecorder recorder(*project->GetNotifProxy());
    DC_UpdateElementProportionalScaling command(project.get(), elementId, 2.0, -3.0, 2);
    ASSERT_TRUE(History().Execute(command, DC_GetScaleDrawingLabel()));
    EXPECT_EQ(Element().GetScaleFactorX(), 2.0);
    EXPECT_EQ(Element().GetScaleFactorY(), -3.0);
    EXPECT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 30}}));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
}

}  // namespace
