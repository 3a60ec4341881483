/*
 * Runs the camera command in each of its kinds, 0 to 9, and the command that changes a scene's
 * current camera. A CameraUpdateData record carries the input; each kind reads the fields it
 * needs, and some take a field-of-view function by raw pointer, which the command then owns. Tests
 * change the camera through the history, look at it directly and undo, comparing either the bytes
 * of State() or the values concerned.
 */
#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_UpdateCameraCommand.h"

#include "scene/AS_CameraLevelObj.h"

#include "functions/CFunctionBase.h"

namespace {

class UpdateCameraTest : public CommandTest {
protected:
    UpdateCameraTest() {
        // The scene that holds the camera is selected, because the broadcast of a current camera
        // change depends on it, as the last test shows.
        project->SelectScene(2);
        cameraId = Scene(2).NewLevelId();
        (void)Scene(2).AddLevel(CreateCameraLevel(u"Camera", cameraId, 10, 640, 480));
        // Gives the rename test another level whose name can clash.
        drawingId = AddVectorLevel(2, u"Drawing");
    }

    [[nodiscard]] AS_CameraLevelObj& Camera() const { return *Scene(2).FindCamera(cameraId); }
    // The command is a local that ends with this call, so a later undo or redo can't lean on it. A
    // function pointer in data passes to the command, so the same record must not be run twice
    // with one.
    bool Run(std::int32_t kind, const CameraUpdateData& data, const UT_String& name = {}) {
        DC_UpdateCameraCommand command(project.get(), cameraId, kind, data, name, 2);
        return History().Execute(command, DC_UpdateCameraCommand::GetLabel(kind));
    }
    // A field-of-view function with keys at frames 0 and 9.
    [[nodiscard]] CFunctionBase* Function(double first, double last) const {
        // Works on a clone, so the camera's own function stays as it is. The caller gets a raw
        // pointer and has to pass the ownership on, to a command or to a unique_ptr.
        std::unique_ptr<CFunctionBase> function = Camera().GetFieldOfViewFunction()->Clone(false);
        function->AddKey(true, false, 0.0, first, false);
        function->AddKey(true, false, 9.0, last, false);
        return function.release();
    }

    std::int32_t cameraId = -1;
    std::int32_t drawingId = -1;
};

TEST(UpdateCameraKinds, InverseKindsAndLabels) {
    // Only the duration kinds come in pairs, 6 with 7 and 8 with 9; the others are undone by their
    // own kind with the old values.
    const std::int32_t inverse[] = {0, 1, 2, 3, 4, 5, 7, 6, 9, 8};
    const char* labels[] = {"IDS_SC_MOVE_CAMERA",     "IDS_SC_RENAME_CAMERA",   "IDS_SC_RESIZE_CAMERA",
                            "IDS_SC_RESIZE_CAMERA",   "IDS_SC_ZOOM_CAMERA",     "",
                            "IDS_SC_CHANGE_DURATION", "IDS_SC_CHANGE_DURATION", "IDS_SC_CHANGE_DURATION",
                            "IDS_SC_CHANGE_DURATION"};
    for (std::int32_t kind = 0; kind < DC_UpdateCameraCommand::kKindCount; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(DC_UpdateCameraCommand::InverseKind(kind), inverse[kind]);
        EXPECT_STREQ(DC_UpdateCameraCommand::LabelKey(kind), labels[kind]);
        EXPECT_EQ(DC_UpdateCameraCommand::GetLabel(kind).empty(), labels[kind][0] == '\0');  // English texts
    }
    EXPECT_TRUE(DC_UpdateCameraCommand::GetLabel(5).empty());
    // 10 is the first number past the last kind.
    EXPECT_EQ(DC_UpdateCameraCommand::InverseKind(10), -1);
}

// Each kind changes the camera, broadcasts kind 5 code 30 with it; undo gives back the exact
// bytes, redo the changed ones. The resizes (6 and 8) are undone by kinds 7 and 9.
TEST_F(UpdateCameraTest, EachKindChangesTheCameraAndUndoRestoresIt) {
    // name matters only to kind 1. changed takes a plain function pointer, so its lambdas can't
    // capture and see just the camera they are given.
    struct Case {
        std::int32_t kind;
        CameraUpdateData data;
        UT_String name;
        bool (*changed)(const AS_CameraLevelObj&);
    };
    // Fills a record inside an expression, so that a table row names only the fields its kind
    // uses.
    auto with = [](auto fill) {
        CameraUpdateData data;
        fill(data);
        return data;
    };
    // The fields change meaning with the kind: value is the height for 2, the width for 3 and the
    // field of view for 4, and duration holds the new start frame for 5. The functions are made
    // with the table, one for each row that needs it, because a command takes its function over.
    std::vector<Case> cases = {
        {0, with([](CameraUpdateData& d) { d.eastWest = 3; d.northSouth = -2; d.frontBack = 5; }), {},
         [](const AS_CameraLevelObj& c) { return c.GetEastWest() == 3 && c.GetNorthSouth() == -2 && c.GetFrontBack() == 5; }},
        {1, {}, u"Close up", [](const AS_CameraLevelObj& c) { return c.GetName() == u"Close up"; }},
        {2, with([](CameraUpdateData& d) { d.value = 200; }), {}, [](const AS_CameraLevelObj& c) { return c.GetHeight() == 200; }},
        {3, with([](CameraUpdateData& d) { d.value = 300; }), {}, [](const AS_CameraLevelObj& c) { return c.GetWidth() == 300; }},
        {4, with([&](CameraUpdateData& d) { d.value = 45; d.staticFieldOfView = false; d.function = Function(20, 60); }), {},
         [](const AS_CameraLevelObj& c) {
             return c.GetStaticFieldOfView() == 45 && !c.IsFieldOfViewStatic() &&
                    c.GetFieldOfViewFunction()->GetKeys().back()->GetValue() == 60;
         }},
        {5, with([](CameraUpdateData& d) { d.duration = 7; }), {}, [](const AS_CameraLevelObj& c) { return c.GetStartFrame() == 7; }},
        {6, with([](CameraUpdateData& d) { d.duration = 20; d.stretch = true; }), {},
         [](const AS_CameraLevelObj& c) { return c.GetLength() == 20; }},
        {7, with([&](CameraUpdateData& d) { d.duration = 12; d.function = Function(15, 25); }), {},
         [](const AS_CameraLevelObj& c) {
             return c.GetLength() == 12 && c.GetFieldOfViewFunction()->GetKeys().back()->GetValue() == 25;
         }},
        {8, with([](CameraUpdateData& d) { d.start = 3; d.duration = 5; }), {},
         [](const AS_CameraLevelObj& c) { return c.GetStartFrame() == 3 && c.GetLength() == 5; }},
        {9, with([&](CameraUpdateData& d) { d.start = 2; d.duration = 4; d.function = Function(11, 12); }), {},
         [](const AS_CameraLevelObj& c) { return c.GetStartFrame() == 2 && c.GetLength() == 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Taken anew for each case: kinds 7 and 9 are not undone, so the case of kind 8 starts
        // from a camera that is already 12 frames long.
        const std::vector<std::uint8_t> before = State();
        UpdateRecorder recorder(*project->GetNotifProxy());
        ASSERT_TRUE(Run(c.kind, c.data, c.name));
        EXPECT_TRUE(c.changed(Camera()));
        // Has to be compared before the undo, whose own update would be added to the list.
        ASSERT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 30}}));
        EXPECT_EQ(recorder.seen.back().object, &Camera());
        const std::vector<std::uint8_t> after = State();
        // Kinds 7 and 9 are the undo of a resize: their own undo resizes again (below).
        if (c.kind == 7 || c.kind == 9) continue;
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(), before);
        // Also proves that the check can fail, so its success after the run means something.
        EXPECT_FALSE(c.changed(Camera()));
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(), after);
        ASSERT_TRUE(History().Undo());
    }
}

TEST_F(UpdateCameraTest, StaticFieldOfViewIsHeldBetweenTenAndHundredFifty) {
    // 5 is raised to 10, 200 is lowered to 150, and 60, which lies inside the range, stays as it
    // is.
    for (const auto& [given, stored] : {std::pair{5.0, 10.0}, std::pair{200.0, 150.0}, std::pair{60.0, 60.0}}) {
        CameraUpdateData data;
        data.value = given;
        data.staticFieldOfView = true;
        // A new function in each round, since the command of the round before took over its own.
        data.function = Function(30, 30);
        ASSERT_TRUE(Run(4, data));
        EXPECT_EQ(Camera().GetStaticFieldOfView(), stored);
    }
}

// The undo of a duration change gives back the duration the camera had, also while its
// field of view is static.
TEST_F(UpdateCameraTest, DurationUndoRestoresTheDurationOfAStaticCamera) {
    Camera().SetFieldOfViewStatic(true);
    // Set directly on the camera, outside the history, so 14 is the length the undo has to find
    // again. With a static field of view the length can't be recovered from the function's keys
    // alone.
    Camera().SetLength(14);
    for (std::int32_t kind : {6, 8}) {
        SCOPED_TRACE(kind);
        CameraUpdateData data;
        data.duration = 30;
        ASSERT_TRUE(Run(kind, data));
        EXPECT_EQ(Camera().GetLength(), 30);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Camera().GetLength(), 14);
    }
}

// Stretching spreads the keys over the new duration; otherwise frames are added before the
// last key (or after the first, at start).
TEST_F(UpdateCameraTest, DurationChangeResizesTheFunctionByItsFlags) {
    struct Case {
        bool stretch;
        bool atStart;
        double movedKey;  // where the key at frame 3 lands
    };
    // Stretched: 3 of 9 frames over 19 is 6.33, to the whole frame 6.
    for (const Case& c : {Case{true, false, 6.0}, Case{false, false, 3.0}, Case{false, true, 13.0}}) {
        // Labels the three cases 10, 0 and 1.
        SCOPED_TRACE(c.stretch * 10 + c.atStart);
        CFunctionBase* function = Camera().GetFieldOfViewFunction();
        // The temporary unique_ptr deletes the source function once it has been copied.
        function->CopyFrom(*std::unique_ptr<CFunctionBase>(Function(20, 40)), true);
        function->AddKey(true, false, 3.0, 25.0, false);
        CameraUpdateData data;
        // With 20 frames the last key belongs at 19, ten later than before. Frames added before
        // the last key leave the key at 3 alone; added after the first key, they push it to 13.
        data.duration = 20;
        data.stretch = c.stretch;
        data.atStart = c.atStart;
        ASSERT_TRUE(Run(6, data));
        const CFunctionBase& resized = *Camera().GetFieldOfViewFunction();
        EXPECT_EQ(resized.GetKeys().back()->GetFrame(), 19.0);
        EXPECT_EQ(resized.GetKeys().back()->GetValue(), 40.0);
        EXPECT_TRUE(resized.IsKeyFrame(c.movedKey));
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Camera().GetFieldOfViewFunction()->GetKeys().back()->GetFrame(), 9.0);
    }
}

// A name another level bears (capitals aside) is in use; callers check it before they submit.
// The camera's own name in other capitals is no clash.
TEST_F(UpdateCameraTest, RenameChecksOtherLevelsNames) {
    EXPECT_TRUE(DC_UpdateCameraCommand::IsNameInUse(project.get(), 2, cameraId, u"DRAWING"));
    EXPECT_FALSE(DC_UpdateCameraCommand::IsNameInUse(project.get(), 2, cameraId, u"CAMERA"));
    EXPECT_FALSE(DC_UpdateCameraCommand::IsNameInUse(project.get(), 2, cameraId, u"Wide"));

    // Puts one entry in the history, so the count of 1 below shows that the refused rename neither
    // added a step nor removed one.
    ASSERT_TRUE(Run(0, CameraUpdateData{}));
    const std::vector<std::uint8_t> before = State();
    DC_UpdateCameraCommand clash(project.get(), cameraId, 1, CameraUpdateData{}, u"drawing", 2);
    // The command refuses a clash by itself too: it returns null and leaves the camera untouched.
    EXPECT_EQ(clash.Execute(), nullptr);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(History().GetUndoCount(), 1U);

    ASSERT_TRUE(Run(1, CameraUpdateData{}, u"CAMERA"));
    EXPECT_EQ(Camera().GetName(), u"CAMERA");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Camera().GetName(), u"Camera");
}

// A command that is never executed deletes the function it carries (the leak checker sees it).
TEST_F(UpdateCameraTest, UnexecutedCommandDeletesItsFunction) {
    // Kind 1 has no use for a function, yet its command must delete the one it was given, as
    // Function() has already given up ownership.
    for (std::int32_t kind : {1, 4, 7, 9}) {
        CameraUpdateData data;
        data.function = Function(1, 2);
        DC_UpdateCameraCommand never(project.get(), cameraId, kind, data, u"x", 2);
    }
}

TEST_F(UpdateCameraTest, CurrentCameraChangeBroadcastsOnlyInTheCurrentScene) {
    AS_CameraLevelObj* previous = Scene(2).GetCurrentCamera();
    // The scene may have no current camera; -1 stands for that, and the undo then has to lead back
    // to null.
    const std::int32_t previousId = previous != nullptr ? previous->GetId() : -1;
    {
        // The block ends this recorder before the other scene is selected, so the second recorder
        // starts with an empty list.
        UpdateRecorder recorder(*project->GetNotifProxy());
        DC_SetCurrentCameraCommand command(project.get(), 2, previousId, cameraId);
        ASSERT_TRUE(History().Execute(command, DC_GetCameraChangeLabel()));
        EXPECT_EQ(Scene(2).GetCurrentCamera(), &Camera());
        EXPECT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 35}}));
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Scene(2).GetCurrentCamera(), previous);
    }
    // The command still aims at scene 2, which is no longer the selected one: the camera changes
    // there, but no update is sent.
    project->SelectScene(1);
    UpdateRecorder recorder(*project->GetNotifProxy());
    DC_SetCurrentCameraCommand command(project.get(), 2, previousId, cameraId);
    std::unique_ptr<UT_Command> inverse = command.Execute();
    ASSERT_NE(inverse, nullptr);
    EXPECT_EQ(Scene(2).GetCurrentCamera(), &Camera());
    EXPECT_TRUE(recorder.seen.empty());
    // A camera or scene that is gone changes nothing.
    DC_SetCurrentCameraCommand missing(project.get(), 2, cameraId, 9999);
    // Unlike a refused rename, a missing camera or scene still yields an inverse, so a result
    // other than null does not prove that anything changed.
    EXPECT_NE(missing.Execute(), nullptr);
    EXPECT_EQ(Scene(2).GetCurrentCamera(), &Camera());
    DC_SetCurrentCameraCommand noScene(project.get(), 99, cameraId, cameraId);
    EXPECT_NE(noScene.Execute(), nullptr);
}

}  // namespace
