/*
 * Drives the drop shadow and colour transform panels through their widgets and checks what reaches
 * the effect, the undo history and the recorded messages. The base fixture puts both effects into
 * scene 1; a derived fixture creates one panel, attaches the project, selects a level and
 * refreshes the panel. Tests then type, drag, tick or click, and read the effect straight from the
 * scene rather than from the panel. The panels follow the global cell iterator, so a test moves
 * the iterator first and calls UpdatePanel after it.
 */
#include "tests/commands/CommandTestSupport.h"
#include "tests/gui/ProgramResources.h"
#include "tests/support/MessageRecorder.h"

#include "panels/effects/FXUI_ColorTransform.h"
#include "panels/effects/FXUI_DropShadow.h"

#include "commands/FX_UpdateDropShadowCommand.h"
#include "commands/SPO_SettingsMgr.h"
#include "functions/CFunctionBase.h"
#include "gui/GUT_Coordinate.h"
#include "scene/AS_EffectLevel.h"
#include "scene/FX_ColorTransform.h"
#include "scene/FX_DropShadow.h"
#include "scene/FX_Factory.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

#include <algorithm>

namespace fxui_effect_panels_test {

// Scene 1 holds a drop shadow and a colour transform (frames 0 to 19, keys at 0 and 19,
// starting at frame 2); the global current cell lies on the level a test selects.
class EffectPanelTest : public CommandTest {
protected:
    EffectPanelTest() {
        shadowId = AddEffect(FX_Factory::kDropShadowCode);
        transformId = AddEffect(FX_Factory::kColorTransformCode);
        // Moves just the transform, so its own frames differ from the scene's: scene frame 7 is
        // its frame 5. The level has to be in the scene before this lookup by id.
        dynamic_cast<AS_EffectLevel*>(Scene(1).GetLevel(transformId))->SetStartFrame(kStart);
        AS_CellIteratorObservable::GetGlobal().Reset(&Scene(1), &Order(1));
        AS_CellIteratorObservable::GetGlobal().SetCurrentFrame(kStart);
    }
    // Runs after the derived fixture has deleted its panel and before the base class goes, so the
    // global iterator carries no pointer to this test's scene or order into the next test.
    ~EffectPanelTest() override { AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr); }

    // Hands back the id instead of the level, because the tests look the level up by id and also
    // reuse that id for a twin in scene 2.
    std::int32_t AddEffect(std::int32_t code) {
        const std::int32_t id = Scene(1).NewLevelId();
        (void)Scene(1).AddLevel(AS_EffectLevel::Create(u"Effect", id, FX_Factory::Instance().Create(code)));
        return id;
    }
    // The frame counts in the scene, not from the level's start, and the id must exist in scene 1.
    // The panel is not refreshed here; callers follow with UpdatePanel.
    void Select(std::int32_t id, std::int32_t frame) {
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        cell.ClearSelection();
        cell.SetCurrentFrame(frame);
        cell.SelectLevel(*Scene(1).GetLevel(id));
        const AS_ViewPosition at = Order(1).GetViewPosition(1, id);
        cell.SetCurrentCell(frame, at.kind, at.index);
    }
    // Reads from scene 1 by number whichever scene is current, which lets the tests with two
    // scenes tell the shown shadow from its twin.
    [[nodiscard]] FX_DropShadow& Shadow() const {
        return *dynamic_cast<FX_DropShadow*>(dynamic_cast<AS_EffectLevel*>(Scene(1).GetLevel(shadowId))->GetEffect());
    }
    [[nodiscard]] FX_ColorTransform& Transform() const {
        return *dynamic_cast<FX_ColorTransform*>(dynamic_cast<AS_EffectLevel*>(Scene(1).GetLevel(transformId))->GetEffect());
    }
    template <class Widget>
    [[nodiscard]] Widget* Find(QWidget* panel, const char* name) const {
        // The search goes through nested children and matches both type and object name; it gives
        // null when either differs.
        return panel->findChild<Widget*>(QString::fromLatin1(name));
    }
    // Puts the text into the edit and finishes the edit as Return does.
    static void Commit(QLineEdit* edit, const char* text) {
        // A failed ASSERT leaves this helper only, and the calling test runs on with the failure
        // recorded.
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromLatin1(text));
        // setText does not emit returnPressed, so the signal is sent by hand; without it the panel
        // would see changed text but no finished edit.
        emit edit->returnPressed();
    }
    // A slider drag through the given positions, released at the last.
    static void Drag(QSlider* slider, std::initializer_list<int> positions) {
        ASSERT_NE(slider, nullptr);
        // Qt emits sliderMoved from setSliderPosition only while the slider is down, so the press
        // must come before the positions and the release after them.
        slider->setSliderDown(true);
        for (const int p : positions) slider->setSliderPosition(p);
        slider->setSliderDown(false);
    }
    // Each recorded code is a pair, and only its first half is compared with the kind.
    [[nodiscard]] static int Count(const UpdateRecorder& seen, std::int32_t kind) {
        const auto codes = seen.Codes();
        return static_cast<int>(std::count_if(codes.begin(), codes.end(), [kind](const auto& c) { return c.first == kind; }));
    }

    static constexpr std::int32_t kStart = 2;
    ProgramResources resources;
    MessageRecorder messages{1};
    // Declared after the recorder it points to, so it is destroyed first and the handler never
    // outlives its target.
    UT_MessageHandlerScope scope{&messages};
    // Parent of the panel under test. The derived destructor deletes the panel while this widget
    // still exists, which takes the panel off its child list and avoids a second delete.
    QWidget host;
    std::int32_t shadowId = -1;
    std::int32_t transformId = -1;
};

// ---- Drop shadow.

class DropShadowPanelTest : public EffectPanelTest {
protected:
    DropShadowPanelTest() {
        panel = FXUI_DropShadow::Create(&host);
        // ASSERT macros cannot be used in a constructor, so a null panel is left for the first
        // line of each test to report.
        if (panel == nullptr) return;
        panel->AttachProject(project.get());
        // Selection comes before the refresh, since UpdatePanel is what makes the panel take up
        // the chosen level.
        Select(shadowId, 0);
        panel->UpdatePanel();
    }
    ~DropShadowPanelTest() override { delete panel; }

    FXUI_DropShadow* panel = nullptr;
};

TEST_F(DropShadowPanelTest, TypedValuesAreHeldWithinTheirLimits) {
    ASSERT_NE(panel, nullptr);
    // 0.5 * 255 is 127.5, and the slider shows it cut down to 127.
    EXPECT_EQ(panel->GetAlphaSlider()->value(), 127);  // 0.5
    // Axis values are clamped at 9999 either way, not refused: 12000 is stored as 9999 and -12000
    // as -9999.
    Commit(Find<QLineEdit>(panel, "_xAxisXLE"), "12000");
    EXPECT_EQ(Shadow().GetXAxis().x, 9999.0);
    Commit(Find<QLineEdit>(panel, "_yAxisYLE"), "-12000");
    EXPECT_EQ(Shadow().GetYAxis().y, -9999.0);
    // Alpha is typed on the 0 to 255 scale and stored as 0 to 1, so 300 is held at 255 and stored
    // as 1.0, and -5 ends at 0.0.
    Commit(Find<QLineEdit>(panel, "_alphaLineEdit"), "300");
    EXPECT_EQ(Shadow().GetAlpha(), 1.0F);
    Commit(Find<QLineEdit>(panel, "_alphaLineEdit"), "-5");
    EXPECT_EQ(Shadow().GetAlpha(), 0.0F);
    // One step for each of the four commits; a clamped value is still an edit.
    EXPECT_EQ(History().GetUndoCount(), 4U);
    EXPECT_EQ(History().GetUndoLabel(), FX_UpdateDropShadowCommand::GetLabel());
    // The same value again changes nothing.
    Commit(Find<QLineEdit>(panel, "_xAxisXLE"), "9999.0004");
    // 9999.0004 is over the limit and is held at 9999, which the axis already has, so no fifth
    // step appears.
    EXPECT_EQ(History().GetUndoCount(), 4U);
}

TEST_F(DropShadowPanelTest, ASliderDragPreviewsAndLeavesOneStep) {
    ASSERT_NE(panel, nullptr);
    // Must be listening before the drag, or the previews would go uncounted.
    UpdateRecorder seen(*project->GetNotifProxy());
    Drag(panel->GetAlphaSlider(), {150, 180, 200});
    // At least one notification for each of the three positions; the release may add more.
    EXPECT_GE(Count(seen, AS_DopeSheetUpdateData::kEffectChanged), 3);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_FLOAT_EQ(Shadow().GetAlpha(), 200.0F / 255.0F);
    EXPECT_EQ(Find<QLineEdit>(panel, "_alphaLineEdit")->text(), QStringLiteral("200"));
    ASSERT_TRUE(History().Undo());
    // The slider's 127 would give 127 / 255, about 0.498. Getting 0.5 back shows that undo
    // restores the stored value and not one read from the widget.
    EXPECT_EQ(Shadow().GetAlpha(), 0.5F);  // exactly what it was
}

TEST_F(DropShadowPanelTest, ResetPutsTheGeometryBackAndKeepsTheRest) {
    ASSERT_NE(panel, nullptr);
    // Set directly on the effect, past the panel and the history, so the undo further down can
    // only be that of the reset.
    Shadow().SetOrigin(C2DPoint(40, 50));
    Shadow().SetXAxis(C2DPoint(2, 1));
    Shadow().SetYAxis(C2DPoint(0.5, 3));
    Shadow().SetShadowColor({9, 8, 7, 0});
    Shadow().SetAlpha(0.3F);
    Shadow().SetHideElements(true);
    panel->OnReset();
    EXPECT_EQ(Shadow().GetOrigin().x, 0.0);
    EXPECT_EQ(Shadow().GetOrigin().y, 0.0);
    EXPECT_EQ(Shadow().GetXAxis().x, 1.0);
    EXPECT_EQ(Shadow().GetXAxis().y, 0.0);
    // The default Y axis is (1, 1), not the upright (0, 1).
    EXPECT_EQ(Shadow().GetYAxis().x, 1.0);
    EXPECT_EQ(Shadow().GetYAxis().y, 1.0);
    EXPECT_EQ(Shadow().GetShadowColor()[0], 9);
    EXPECT_EQ(Shadow().GetAlpha(), 0.3F);
    EXPECT_TRUE(Shadow().GetHideElements());
    // The panel was not refreshed after the direct changes, so 40 and 3 can come back only if the
    // reset took the old values from the effect itself.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Shadow().GetOrigin().x, 40.0);
    EXPECT_EQ(Shadow().GetYAxis().y, 3.0);
}

TEST_F(DropShadowPanelTest, ColourAndHideElements) {
    ASSERT_NE(panel, nullptr);
    panel->OnColorChanged(QColor(1, 2, 3));
    // Red sits in the lowest byte: 1 + 512 + 196608 = 197121.
    EXPECT_EQ(FX_UpdateDropShadowCommand::ReadValues(Shadow()).color, 1U + 2U * 256U + 3U * 65536U);
    // setChecked emits toggled when the state changes but never clicked, so the panel has to react
    // to the state.
    Find<QCheckBox>(panel, "_hideElements")->setChecked(true);
    EXPECT_TRUE(Shadow().GetHideElements());
    EXPECT_EQ(History().GetUndoCount(), 2U);
}

// An edit made in the panel and undone while another scene is current brings the shadow's scene
// back as current, and the panel shows the value from before the edit.
TEST_F(DropShadowPanelTest, UndoOfAPanelEditFromAnotherSceneMakesTheShadowsSceneCurrent) {
    ASSERT_NE(panel, nullptr);
    QLineEdit* edit = Find<QLineEdit>(panel, "_xAxisXLE");
    ASSERT_NE(edit, nullptr);
    const QString before = edit->text();
    const double axisBefore = Shadow().GetXAxis().x;
    Commit(edit, "3");
    EXPECT_EQ(Shadow().GetXAxis().x, 3.0);
    ASSERT_EQ(History().GetUndoCount(), 1U);

    project->SelectScene(2);
    // SelectScene is followed by a reset of the iterator, so that the project and the iterator
    // agree on scene 2 before the undo.
    AS_CellIteratorObservable::GetGlobal().Reset(&Scene(2), &Order(2));
    ASSERT_EQ(project->GetCurrentScene(), &Scene(2));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(project->GetCurrentScene(), &Scene(1));
    EXPECT_EQ(Shadow().GetXAxis().x, axisBefore);

    // The iterator is pointed at scene 1 again before Select, which looks up the level and its
    // view position there.
    AS_CellIteratorObservable::GetGlobal().Reset(&Scene(1), &Order(1));
    Select(shadowId, 0);
    panel->UpdatePanel();
    EXPECT_EQ(edit->text(), before);
    // The next edit is the shadow's again, in its own scene.
    Commit(edit, "2");
    EXPECT_EQ(Shadow().GetXAxis().x, 2.0);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Shadow().GetXAxis().x, axisBefore);
}

// Another scene became current while the panel still shows the shadow of scene 1: an edit
// made then changes that shadow, in its own scene, and never a level of the same id in the
// current scene (a drop shadow there, or no level at all, whose failure would have emptied
// the undo list).
TEST_F(DropShadowPanelTest, AnEditAfterAnotherSceneBecameCurrentGoesToTheShadowsOwnScene) {
    ASSERT_NE(panel, nullptr);
    // Guards the first pass, which needs the id to be free in scene 2.
    ASSERT_EQ(Scene(2).GetLevel(shadowId), nullptr);
    // The pass without a twin has to come first, because the twin added in the second pass stays
    // in scene 2.
    for (const bool twin : {false, true}) {
        SCOPED_TRACE(twin ? "scene 2 has a drop shadow of the same id" : "scene 2 has no level of that id");
        project->SelectScene(1);
        AS_CellIteratorObservable::GetGlobal().Reset(&Scene(1), &Order(1));
        Select(shadowId, 0);
        panel->UpdatePanel();
        if (twin && Scene(2).GetLevel(shadowId) == nullptr)
            (void)Scene(2).AddLevel(
                AS_EffectLevel::Create(u"Twin", shadowId, FX_Factory::Instance().Create(FX_Factory::kDropShadowCode)));
        ASSERT_EQ(Scene(2).GetLevel(shadowId) != nullptr, twin);
        // Starts each pass with an empty list, so the count of 2 below covers just the two commits
        // of that pass.
        History().Clear();
        // The values differ because a repeated value makes no step: the first pass ends with its
        // undo back at 4, so the second must type something else.
        Commit(Find<QLineEdit>(panel, "_xAxisXLE"), twin ? "5" : "4");
        const double axisBefore = Shadow().GetXAxis().x;
        ASSERT_EQ(axisBefore, twin ? 5.0 : 4.0);

        project->SelectScene(2);
        AS_CellIteratorObservable::GetGlobal().Reset(&Scene(2), &Order(2));
        // With a level still chosen, UpdatePanel could move the panel off the shadow of scene 1.
        AS_CellIteratorObservable::GetGlobal().ClearSelection();
        panel->UpdatePanel();  // no level is chosen in scene 2: the panel keeps the shadow
        ASSERT_EQ(panel->GetLevel(), Scene(1).GetLevel(shadowId));
        Commit(Find<QLineEdit>(panel, "_xAxisXLE"), "3");
        EXPECT_EQ(Shadow().GetXAxis().x, 3.0) << "the shown shadow changed";
        EXPECT_EQ(project->GetCurrentScene(), &Scene(1)) << "its scene is current again";
        if (twin) {
            const auto* other = dynamic_cast<AS_EffectLevel*>(Scene(2).GetLevel(shadowId));
            // 1.0 is the X axis a new drop shadow starts with.
            EXPECT_EQ(dynamic_cast<FX_DropShadow*>(other->GetEffect())->GetXAxis().x, 1.0) << "the twin is untouched";
        }
        ASSERT_EQ(History().GetUndoCount(), 2U) << "both edits are steps";
        ASSERT_TRUE(History().Undo());
        // Undo takes back only the 3; the earlier 4 or 5 stays.
        EXPECT_EQ(Shadow().GetXAxis().x, axisBefore);
    }
}

TEST_F(DropShadowPanelTest, WithEastWestFieldsTheOriginYShowsNorthSouthFields) {
    ASSERT_NE(panel, nullptr);
    // One preference serves both coordinates, yet X is expected in east-west fields and Y in
    // north-south fields.
    PR_Preferences::Instance().SetCoordinateUnit(3);
    PR_Preferences::Instance().SetShowUnits(true);
    Shadow().SetOrigin(C2DPoint(-700, 900));
    panel->UpdatePanel();
    // The expected texts come from the same coordinate class, so the test checks the choice of
    // unit and not the number format.
    GUT_Coordinate x(-700, UT_Coordinate::kWorldUnit);
    x.SetDisplayUnit(UT_Coordinate::kEastWestField);
    x.ShowUnits(true);
    GUT_Coordinate y(900, UT_Coordinate::kWorldUnit);
    y.SetDisplayUnit(UT_Coordinate::kNorthSouthField);
    y.ShowUnits(true);
    EXPECT_EQ(Find<QLineEdit>(panel, "_originXLE")->text(), UT_QStringFromWString(x.ToString()).trimmed());
    EXPECT_EQ(Find<QLineEdit>(panel, "_originYLE")->text(), UT_QStringFromWString(y.ToString()).trimmed());
}

// ---- Colour transform.

class ColorTransformPanelTest : public EffectPanelTest {
protected:
    ColorTransformPanelTest() {
        panel = FXUI_ColorTransform::Create(&host);
        if (panel == nullptr) return;
        panel->AttachProject(project.get(), &settings);
        // The start frame is a key of the transform, and the value widgets are enabled only on
        // keys.
        Select(transformId, kStart);
        panel->UpdatePanel();
    }
    ~ColorTransformPanelTest() override { delete panel; }

    // The panel receives a pointer to this object; the destructor body deletes the panel before
    // members are destroyed.
    SPO_SettingsMgr settings;
    FXUI_ColorTransform* panel = nullptr;
};

TEST_F(ColorTransformPanelTest, AnOffsetPastItsLimitIsRefusedWithAWarning) {
    ASSERT_NE(panel, nullptr);
    QLineEdit* add = Find<QLineEdit>(panel, "addRedEdit");
    // Unlike the drop shadow's fields, this one refuses the value: a message names the limit, the
    // old text returns and no step is made.
    Commit(add, "300");
    ASSERT_EQ(messages.texts.size(), 1U);
    EXPECT_NE(UT_QStringFromWString(messages.texts[0]).indexOf(QStringLiteral("255.00")), -1);
    EXPECT_EQ(add->text(), QStringLiteral("0"));
    EXPECT_EQ(History().GetUndoCount(), 0U);
    Commit(add, "40");
    // Functions are evaluated in the level's own frames, so 0 here is scene frame 2.
    EXPECT_EQ(Transform().GetChannelFunction(FX_ColorTransform::kAddRed)->Evaluate(0), 40.0);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_FXUI_CHANGE_COLORTRANSFORM", "FXUI_Strings"));
    // One past the lower limit. The field goes back to 40, the last accepted value, not to the
    // initial 0.
    Commit(add, "-256");
    ASSERT_EQ(messages.texts.size(), 2U);
    EXPECT_EQ(add->text(), QStringLiteral("40"));
}

TEST_F(ColorTransformPanelTest, MultipliersOnTheSlidersAndADragIsOneStep) {
    ASSERT_NE(panel, nullptr);
    // 500 slider steps make 1.0, so 250 / 500 gives 0.5.
    EXPECT_EQ(FXUI_ColorTransform::MultiplierToSlider(1.0), 500);
    EXPECT_EQ(FXUI_ColorTransform::SliderToMultiplier(250), 0.5);
    QSlider* slider = Find<QSlider>(panel, "multGreenSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 500);
    EXPECT_EQ(Find<QLineEdit>(panel, "multGreenEdit")->text(), QStringLiteral("1.00"));
    // Passes through 0.8 and 0.6 to 0.5. One undo must lead back to 1.0 and not to a position on
    // the way.
    Drag(slider, {400, 300, 250});
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(Transform().GetChannelFunction(FX_ColorTransform::kMultGreen)->Evaluate(0), 0.5);
    EXPECT_EQ(Find<QLineEdit>(panel, "multGreenEdit")->text(), QStringLiteral("0.50"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Transform().GetChannelFunction(FX_ColorTransform::kMultGreen)->Evaluate(0), 1.0);
}

// Values are editable on a key only; keys are added strictly between the first frame and the
// last key, and removed there only where one is.
TEST_F(ColorTransformPanelTest, KeyButtonsAndValueWidgetsFollowTheKeys) {
    ASSERT_NE(panel, nullptr);
    auto* add = Find<QAbstractButton>(panel, "addPoint");
    auto* remove = Find<QAbstractButton>(panel, "removePoint");
    QLineEdit* value = Find<QLineEdit>(panel, "multRedEdit");
    const struct {
        // Counted from the level's start; 25 lies past the last key, where nothing is enabled. The
        // end keys 0 and 19 can be edited but not removed.
        std::int32_t offset;
        bool onKey;
        bool canAdd;
        bool canRemove;
    } cases[] = {{0, true, false, false}, {5, false, true, false}, {19, true, false, false}, {25, false, false, false}};
    for (const auto& c : cases) {
        Select(transformId, kStart + c.offset);
        panel->UpdatePanel();
        EXPECT_EQ(value->isEnabled(), c.onKey) << c.offset;
        EXPECT_EQ(add->isEnabled(), c.canAdd) << c.offset;
        EXPECT_EQ(remove->isEnabled(), c.canRemove) << c.offset;
    }
    Select(transformId, kStart + 5);
    panel->UpdatePanel();
    add->click();
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_FXUI_ADD_CT_KEY", "FXUI_Strings"));
    EXPECT_TRUE(Transform().IsKeyFrame(5));
    // No UpdatePanel since the click: the panel has to refresh its own widgets after adding the
    // key.
    EXPECT_TRUE(value->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    remove->click();
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_FXUI_REMOVE_CT_KEY", "FXUI_Strings"));
    EXPECT_FALSE(Transform().IsKeyFrame(5));
}

// As for the drop shadow: after another scene became current, an edit of the shown colour
// transform goes to it in its own scene, at the frame the panel shows, and never to a level of
// the same id in the current scene.
TEST_F(ColorTransformPanelTest, AnEditAfterAnotherSceneBecameCurrentGoesToTheTransformsOwnScene) {
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(Scene(2).GetLevel(transformId), nullptr);
    for (const bool twin : {false, true}) {
        SCOPED_TRACE(twin ? "scene 2 has a colour transform of the same id" : "scene 2 has no level of that id");
        project->SelectScene(1);
        AS_CellIteratorObservable::GetGlobal().Reset(&Scene(1), &Order(1));
        Select(transformId, kStart);
        panel->UpdatePanel();
        if (twin && Scene(2).GetLevel(transformId) == nullptr)
            (void)Scene(2).AddLevel(AS_EffectLevel::Create(
                u"Twin", transformId, FX_Factory::Instance().Create(FX_Factory::kColorTransformCode)));
        ASSERT_EQ(Scene(2).GetLevel(transformId) != nullptr, twin);
        History().Clear();

        project->SelectScene(2);
        AS_CellIteratorObservable::GetGlobal().Reset(&Scene(2), &Order(2));
        AS_CellIteratorObservable::GetGlobal().ClearSelection();
        // Frame 9 is offset 7, which has no key. An edit that followed the current frame instead
        // of the shown one would miss the key at offset 0.
        AS_CellIteratorObservable::GetGlobal().SetCurrentFrame(kStart + 7);
        panel->UpdatePanel();  // nothing is chosen in scene 2: the panel keeps the transform
        ASSERT_EQ(panel->GetLevel(), Scene(1).GetLevel(transformId));
        const char* typed = twin ? "60" : "40";
        Commit(Find<QLineEdit>(panel, "addRedEdit"), typed);
        const CFunctionBase* red = Transform().GetChannelFunction(FX_ColorTransform::kAddRed);
        EXPECT_EQ(red->Evaluate(0), std::atof(typed)) << "the shown transform changed at the shown frame";
        EXPECT_EQ(project->GetCurrentScene(), &Scene(1)) << "its scene is current again";
        if (twin) {
            const auto* other = dynamic_cast<AS_EffectLevel*>(Scene(2).GetLevel(transformId));
            const auto* effect = dynamic_cast<FX_ColorTransform*>(other->GetEffect());
            EXPECT_EQ(effect->GetChannelFunction(FX_ColorTransform::kAddRed)->Evaluate(0), 0.0) << "the twin is untouched";
        }
        // One step, against two in the drop shadow test, as nothing was typed before the scene
        // changed.
        ASSERT_EQ(History().GetUndoCount(), 1U);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Transform().GetChannelFunction(FX_ColorTransform::kAddRed)->Evaluate(0), 0.0);
    }
}

TEST_F(ColorTransformPanelTest, FlattenMarksTheProjectModifiedWithoutAStep) {
    ASSERT_NE(panel, nullptr);
    // Gives a known unmodified state, so the flag seen at the end can come only from the check
    // box.
    project->MarkSaved();
    ASSERT_FALSE(project->IsModified());
    Find<QCheckBox>(panel, "flattenCB")->setChecked(true);
    EXPECT_TRUE(Transform().GetFlatten());
    EXPECT_EQ(History().GetUndoCount(), 0U);
    EXPECT_TRUE(project->IsModified());
}

}  // namespace fxui_effect_panels_test
