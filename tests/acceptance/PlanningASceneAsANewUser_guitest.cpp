// A new user plans a scene in the real main window: a drawing made with the brush and exposed
// for 24 frames, a parent peg, a camera and a drop shadow added from the element commands, the
// peg and the camera dragged with the select tool in the top view, the new camera picked in the
// camera chooser, the peg dragged in the camera view, keys at frames 1, 12 and 24 with the key
// moved at 12 and 24, a fourth key added on the path with the motion tool, a colour added in
// the colour panel and edited in the picker (dragged in the wheel, made a gradient of three
// stops), the pen's maximum size dragged in the pen-style editor and a stroke drawn with it,
// the drop shadow put over the element and edited with the shadow tool and its panel, and
// playback. After
// every step the Edit menu's undo entry names it, Undo gives back the values and the picture
// from before it and Redo those from after it. The scene is saved through the save dialog; a
// second process (this test program again, as a child) opens it from File > Recent Files,
// finds the same values and writes the same files again. A picture is kept after every phase
// of every step in test-artifacts/acceptance.
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppNewUserRunFixture.h"
#include "tests/app/XTestKeyboard.h"
#include "tests/support/CanvasPointer.h"
#include "tests/support/FileBytes.h"
#include "tests/support/UnpackedProject.h"

#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/JyxPanelBuilder.h"
#include "app/JyxPropertyDock.h"
#include "app/WqColorPots.h"
#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "commands/DC_SplineChange.h"
#include "commands/DC_SplineCommands.h"
#include "commands/DC_UpdateCameraCommand.h"
#include "drawing/CPenStyle.h"
#include "drawing/GR_PenStyleManager.h"
#include "drawing/render/GR_GraphicOps.h"
#include "functions/C3DFunction.h"
#include "functions/C3DFunctionPoint.h"
#include "gui/command/GUT_Action.h"
#include "panels/CUI_ColorPickerCtrl.h"
#include "panels/CUI_FavoriteColor.h"
#include "panels/CUI_MainColorPickerMgr.h"
#include "panels/CUI_ColorPickerQt.h"
#include "panels/CUI_ColorTypeQt.h"
#include "panels/CUI_ColorWheelQt.h"
#include "panels/CUI_GradientPickerQt.h"
#include "gui/GUT_LineEdit.h"
#include "panels/CUI_PickerEditDlgQt.h"
#include "panels/effects/FXUI_DropShadow.h"
#include "panels/palette/CUI_ColorDlg.h"
#include "panels/penstyle/CPenStyleEditorDlg.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "canvas/VL_View.h"
#include "canvas/VS_Matrix4.h"
#include "render/views/CSceneView.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/CameraListWidget.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/FX_DropShadow.h"
#include "sceneplanning/SP_CanvasShadowTool.h"
#include "sceneplanning/SP_PickableFramePointObj.h"
#include "sceneplanning/SP_PickableLevelObj.h"
#include "timeline/TL_Layer.h"
#include "timeline/TL_Rulers.h"
#include "timeline/TL_StrivelTimeline.h"
#include "timeline/TL_TracksView.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace planning_a_scene_as_a_new_user {

using Bytes = std::vector<std::uint8_t>;
// What the steps change, each part in its stored form: the peg, the camera, the drop shadow,
// the palettes and the pen style. A part missing from the scene is missing from the map.
using Model = std::map<std::string, Bytes>;

constexpr char kReopenFolder[] = "PV_PLANNING_REOPEN_FOLDER";  // set in the child run only
constexpr char kReopenTest[] = "ReopeningThePlannedScene.TheSecondRunFindsTheSceneAsSaved";
constexpr std::int32_t kGlobal = AS_CellIterator::kGlobalViewKind;
// Where a stored pen style keeps its colour's id: after the three sizes and modes, two words.
constexpr std::size_t kPenColourAt = 12;
constexpr std::size_t kPenColourEnd = 20;

Bytes Stored(CPersistentObjBase& object) {
    DB_MemFile file;
    {
        DB_Archive archive(&file, true);
        object.Store(archive);
    }
    return {file.GetData(), file.GetData() + file.GetSize()};
}

// The names of the parts in which the models differ.
std::string Differences(const Model& a, const Model& b) {
    std::string names;
    for (const auto& [name, bytes] : a)
        if (!b.contains(name) || b.at(name) != bytes) names += (names.empty() ? "" : ", ") + name;
    for (const auto& [name, bytes] : b)
        if (!a.contains(name)) names += (names.empty() ? "" : ", ") + name;
    return names;
}

// The level a pickable stands for: an element, a peg's path or one of its marks.
const AS_DopeSheetLevelObj* LevelOf(SP_PickableObj* picked) {
    if (const auto* level = dynamic_cast<const SP_PickableLevelObj*>(picked)) return level->GetLevel();
    if (const auto* mark = dynamic_cast<const SP_PickableFramePointObj*>(picked)) return mark->GetLevel();
    return nullptr;
}

// One step of the user: what is chosen and prepared (no undo step), the gesture up to its
// committing event, the committing event (timed up to the repaint), the undo labels it adds
// (oldest first), the view whose picture is compared and what the project shows afterwards.
struct PlanStep {
    std::string name;
    JyxApplication::ViewWindow view = JyxApplication::kCameraView;
    std::function<void()> prepare;
    std::function<void()> gesture;
    std::function<void()> commit;
    std::function<std::vector<QString>()> labels;
    std::function<void()> shows;
};

// The program run with private user folders: a new user's settings and caches.
class PlanningRun : public NewUserRun {
protected:
    void StartIn(const std::filesystem::path& home) override {
        QElapsedTimer clock;
        clock.start();
        NewUserRun::StartIn(home);
        if (IsSkipped() || HasFatalFailure()) return;
        newProjectMilliseconds = clock.elapsed();
    }
    void TearDown() override {
        Quit();
        NewUserRun::TearDown();
    }
    // The program quits as the user quits it, the camera chooser its own again.
    void Quit() override {
        if (!application) return;
        if (m_chooserBox != nullptr && application->GetSceneToolManager() != nullptr)
            application->GetSceneToolManager()->SetCameraList(m_ownChooser);
        m_chooser.reset();
        m_chooserBox.reset();
        NewUserRun::Quit();
    }

    [[nodiscard]] SP_ScenePlanningToolManager& SceneTools() const { return *application->GetSceneToolManager(); }

    // Runs a command of the element rows (the timeline's and the exposure sheet's element
    // menus): it must be enabled.
    void Run(const char* id) const {
        GUT_Action* command = application->GetActionTable().FindAction(QString::fromLatin1(id));
        ASSERT_NE(command, nullptr) << id;
        command->validateAction();  // as when its menu opens
        ASSERT_TRUE(command->GetAction()->isEnabled()) << id;
        command->activateAction();
        QApplication::processEvents();
    }

    // The canvas widget of a view window, shown and taking input.
    QWidget* ShowView(const char* action, JyxApplication::ViewWindow which) {
        Choose(action);
        CViewHolder* holder = application->GetViewHolder(which);
        if (holder == nullptr) return nullptr;
        auto* host = qobject_cast<CScrollDrawView*>(holder->host.data());
        QWidget* canvas = host != nullptr ? host->GetCanvasWidget() : nullptr;
        if (canvas == nullptr ||
            !RunUntilLong([&] { return canvas->isVisible() && holder->canvasView->IsInputEnabled(); }))
            return nullptr;
        canvas->setFocus();
        QTest::qWait(50);
        return canvas;
    }
    [[nodiscard]] CSceneView* SceneView(JyxApplication::ViewWindow which) const {
        return dynamic_cast<CSceneView*>(application->GetViewHolder(which)->canvasView);
    }
    // The screen point of a world point in a view, as the last painting left its projection.
    [[nodiscard]] QPoint OnScreen(JyxApplication::ViewWindow which, const C3DPoint& world) const {
        GR_GraphicOps* context = application->GetViewHolder(which)->canvasView->GetGraphicOps();
        const VS_Vec3 s = context->WorldToScreen3d(
            VS_Vec3{static_cast<float>(world.x), static_cast<float>(world.y), static_cast<float>(world.z)});
        return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
    }
    // The canvas point nearest to the given one where the view's own pick finds the level:
    // every pixel within 40 of it, then every other pixel of the canvas; none when the pick
    // finds the level nowhere on the canvas.
    // With marker set, only the peg's marker of its position at the current frame counts.
    [[nodiscard]] std::optional<QPoint> WherePicked(JyxApplication::ViewWindow which, const AS_DopeSheetLevelObj* level,
                                                    QPoint around, bool marker = false) const {
        CSceneView* view = SceneView(which);
        QWidget* canvas = Canvas(which);
        if (view == nullptr || canvas == nullptr || level == nullptr) return std::nullopt;
        const auto distance = [&](QPoint p) { return QPoint::dotProduct(p - around, p - around); };
        const auto search = [&](QRect area, int stride) {
            std::optional<QPoint> best;
            area = area.intersected(canvas->rect().adjusted(1, 1, -1, -1));
            for (int y = area.top(); y <= area.bottom(); y += stride)
                for (int x = area.left(); x <= area.right(); x += stride) {
                    const QPoint at(x, y);
                    if (best.has_value() && distance(at) >= distance(*best)) continue;
                    SP_PickableObj* pickable = view->Pick(UT_Point{x, y}, false);
                    const auto* mark = dynamic_cast<const SP_PickableFramePointObj*>(pickable);
                    if (marker && (mark == nullptr || mark->GetFrame() != -2)) continue;
                    const AS_DopeSheetLevelObj* picked = LevelOf(pickable);
                    if (picked != nullptr && picked->GetId() == level->GetId()) best = at;
                }
            return best;
        };
        constexpr int kNear = 40;
        if (std::optional<QPoint> near = search(QRect(around - QPoint(kNear, kNear), QSize(2 * kNear + 1, 2 * kNear + 1)), 1))
            return near;
        return search(canvas->rect(), 2);
    }
    // What the user sees in the view: its canvas freshly drawn.
    [[nodiscard]] QImage ViewPicture(JyxApplication::ViewWindow which) const { return Picture(*application, which); }

    // The scene's levels, by what they are.
    [[nodiscard]] std::vector<AS_DopeSheetLevelObj*> Levels() const {
        std::vector<AS_DopeSheetLevelObj*> levels;
        const AS_CompositionOrder* order = Scene().GetCompositionOrder();
        for (int column = 0; column < order->GetViewCount(kGlobal); ++column)
            levels.push_back(order->GetViewLevel2(kGlobal, column));
        return levels;
    }
    [[nodiscard]] AS_DopeSheetLevelObj* Element() const {
        for (AS_DopeSheetLevelObj* level : Levels())
            if (level->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing) return level;
        return nullptr;
    }
    [[nodiscard]] AS_DopeSheetLevelObj* Peg() const {
        const AS_DopeSheetLevelObj* element = Element();
        const AS_CompositionOrder* order = Scene().GetCompositionOrder();
        const int parent = element != nullptr ? order->GetParentIndexOfLevel(element->GetId()) : -1;
        AS_DopeSheetLevelObj* peg = parent >= 0 ? order->GetLevelAt(parent) : nullptr;
        return peg != nullptr && peg->GetKind() == AS_DopeSheetLevelObj::kPeg ? peg : nullptr;
    }
    [[nodiscard]] AS_PegLevelBase* PegSide() const { return Peg() != nullptr ? AS_GetPegSide(Peg()) : nullptr; }
    [[nodiscard]] AS_CameraLevelObj* Camera() const {
        for (AS_DopeSheetLevelObj* level : Levels())
            if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(level); camera != nullptr && camera != Scene().GetDefaultCamera())
                return camera;
        return nullptr;
    }
    [[nodiscard]] AS_EffectLevel* ShadowLevel() const {
        for (AS_DopeSheetLevelObj* level : Levels())
            if (auto* effect = dynamic_cast<AS_EffectLevel*>(level);
                effect != nullptr && dynamic_cast<FX_DropShadow*>(effect->GetEffect()) != nullptr)
                return effect;
        return nullptr;
    }
    [[nodiscard]] FX_DropShadow* Shadow() const {
        AS_EffectLevel* level = ShadowLevel();
        return level != nullptr ? dynamic_cast<FX_DropShadow*>(level->GetEffect()) : nullptr;
    }
    // Where the peg places its children at the frame: its path position plus its offsets.
    [[nodiscard]] C3DPoint Placed(std::int32_t frame) const {
        const AS_PegLevelBase* peg = PegSide();
        if (peg == nullptr) return {};
        C3DPoint position;
        (void)peg->GetPosition(position, frame);
        return {static_cast<float>(position.x + peg->GetOffsetX()), static_cast<float>(position.y + peg->GetOffsetY()),
                static_cast<float>(position.z + peg->GetOffsetZ())};
    }
    // The peg's key frames, as frames of the scene.
    [[nodiscard]] std::vector<double> Keys() const {
        std::vector<double> keys;
        const AS_PegLevelBase* peg = PegSide();
        const C3DFunction* path = peg != nullptr ? peg->GetMotionPath() : nullptr;
        if (path == nullptr) return keys;
        for (const auto& point : path->GetPoints())
            if (point->IsKeyFrame()) keys.push_back(point->GetFrame() + peg->GetStartFrame());
        return keys;
    }

    [[nodiscard]] Model Values() const {
        Model model;
        if (AS_DopeSheetLevelObj* peg = Peg()) model["peg"] = Stored(*peg);
        if (AS_CameraLevelObj* camera = Camera()) model["camera"] = Stored(*camera);
        if (AS_EffectLevel* shadow = ShadowLevel()) model["drop shadow"] = Stored(*shadow);
        model["hierarchy"] = Stored(*Scene().GetCompositionOrder());
        model["palettes"] = Stored(*Project().GetPaletteList());
        if (CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle()) model["pen style"] = Stored(*pen);
        model["current camera"] = Bytes{static_cast<std::uint8_t>(Scene().GetCurrentCamera() == Camera() ? 1 : 0)};
        return model;
    }
    // The colour pots of the main window, as the project's "colors" file holds them.
    [[nodiscard]] Bytes ColourPots() const {
        std::vector<CM_ColorRGBA> colours;
        for (const CUI_FavoriteColor* pot : application->GetColorPots()) colours.push_back(pot->GetValue());
        const QByteArray file = CUI_MainColorPickerMgr::FormatColors(colours);
        return {file.begin(), file.end()};
    }
    // The element's rows: the element the only one selected, current in its column.
    void SelectRow(const AS_DopeSheetLevelObj& level) {
        Rows().SelectRowAlone(Rows().GetRowPosition(Rows().GetLayer(Rows().FindRowOfLevel(level.GetId()))));
        Rows().CommitSelection();
        QApplication::processEvents();
    }
    // The frame made current from the timeline's ruler, the current level kept.
    void GoToFrame(int frame) {
        const int cell = Tracks().GetRuler().GetCellWidth();
        Tracks().GetStrip().SetOffsetX(std::max(0, frame * cell - 4 * cell));
        Tracks().GetStrip().Notify(TL_NotifyCode::Changed);
        QApplication::processEvents();
        const int x = frame * cell - Tracks().GetStrip().GetOffsetX() + cell / 2;
        QTest::mouseClick(TracksPane(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 10));
        QApplication::processEvents();
    }

    // The steps, each checked for its undo entry, its undo and its redo.
    void Walk(std::vector<PlanStep>& steps) {
        for (PlanStep& step : steps) {
            SCOPED_TRACE(step.name);
            if (step.prepare) ASSERT_NO_FATAL_FAILURE(step.prepare());
            const Model before = Values();
            const QImage beforePicture = ViewPicture(step.view);
            Keep(beforePicture, step.name + "-1-before");
            const std::size_t undoCount = History().GetUndoCount();
            if (step.gesture) ASSERT_NO_FATAL_FAILURE(step.gesture());
            QElapsedTimer clock;
            clock.start();
            ASSERT_NO_FATAL_FAILURE(step.commit());
            auto* host = qobject_cast<CScrollDrawView*>(application->GetViewHolder(step.view)->host.data());
            if (host != nullptr) host->GetBackEnd()->Repaint();
            QApplication::processEvents();
            const qint64 milliseconds = clock.elapsed();
            std::printf("[ step %-24s ] commit to repaint: %lld ms\n", step.name.c_str(),
                        static_cast<long long>(milliseconds));
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
            EXPECT_LE(milliseconds, 250);
#endif
            const Model after = Values();
            const QImage afterPicture = ViewPicture(step.view);
            Keep(afterPicture, step.name + "-2-after");
            if (step.shows) ASSERT_NO_FATAL_FAILURE(step.shows());
            EXPECT_NE(Differences(before, after), "") << "the step changed nothing";
            const std::vector<QString> labels = step.labels();
            const std::size_t added = History().GetUndoCount() - undoCount;
            ASSERT_EQ(added, labels.size()) << "undo steps of " << step.name;
            for (std::size_t k = labels.size(); k-- > 0;) {
                QAction* undo = MenuItem("editUndo");
                ASSERT_NE(undo, nullptr);
                EXPECT_TRUE(undo->text().contains(labels[k])) << undo->text().toStdString() << " names "
                                                              << labels[k].toStdString();
                ASSERT_NO_FATAL_FAILURE(Choose("editUndo"));
            }
            const Model undone = Values();
            const QImage undonePicture = ViewPicture(step.view);
            Keep(undonePicture, step.name + "-3-undone");
            if (const std::string parts = Differences(before, undone); !parts.empty()) {
                ADD_FAILURE() << "undo does not give back " << parts;
                Differs(step.name);
            }
            if (const int count = Differing(undonePicture, beforePicture); count != 0) {
                ADD_FAILURE() << "undo does not give back the picture: " << count << " pixels differ";
                Differs(step.name);
            }
            for (std::size_t k = 0; k < labels.size(); ++k) ASSERT_NO_FATAL_FAILURE(Choose("editRedo"));
            const Model redone = Values();
            const QImage redonePicture = ViewPicture(step.view);
            Keep(redonePicture, step.name + "-4-redone");
            if (const std::string parts = Differences(after, redone); !parts.empty()) {
                ADD_FAILURE() << "redo does not give back " << parts;
                Differs(step.name);
            }
            if (const int count = Differing(redonePicture, afterPicture); count != 0) {
                ADD_FAILURE() << "redo does not give back the picture: " << count << " pixels differ";
                Differs(step.name);
            }
        }
    }
    void Differs(const std::string& step) {
        if (firstDiffering.empty()) firstDiffering = step;
    }

    // The camera chooser over a combo box of the test's: the application's own has none.
    void GiveTheChooserABox() {
        m_ownChooser = SceneTools().GetCameraList();
        m_chooserBox = std::make_unique<QComboBox>();
        m_chooser = std::make_unique<CameraListWidgetWin>(m_chooserBox.get());
        SceneTools().SetCameraList(m_chooser.get());
    }
    [[nodiscard]] QComboBox& ChooserBox() const { return *m_chooserBox; }

    std::string firstDiffering;
    qint64 newProjectMilliseconds = 0;

private:
    CameraListWidgetIntr* m_ownChooser = nullptr;
    std::unique_ptr<QComboBox> m_chooserBox;
    std::unique_ptr<CameraListWidgetWin> m_chooser;
};

// The first run: every step of the user up to saving and quitting, then the second run.
class PlanningASceneAsANewUser : public PlanningRun {
protected:
    void SetUp() override {
        m_stepPrefix = "planning";
        StartIn(world.Path());
    }
};

// The second run, started by the first as its child: the same user folders and settings.
class ReopeningThePlannedScene : public PlanningRun {
protected:
    void SetUp() override { StartAsTheSecondRun(kReopenFolder, "planning_reopened"); }
};

// The smallest rectangle holding every pixel in which the pictures differ; empty when none do
// or their sizes differ.
QRect ChangedArea(const QImage& a, const QImage& b) {
    QRect area;
    if (a.size() != b.size()) return area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) area |= QRect(x, y, 1, 1);
    return area;
}

QString Label(const char* key, const char* table = nullptr) {
    return QString::fromStdU16String(table != nullptr ? UT_GetLocalizedString(key, table) : UT_GetLocalizedString(key));
}

TEST_F(PlanningASceneAsANewUser, ANewUserPlacesKeysAndSavesAScene) {
    XTestKeyboard keyboard;
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    ASSERT_NO_FATAL_FAILURE(ShowLayerNames());
    QMainWindow* window = application->GetMainWindow();
    window->setGeometry(window->screen()->availableGeometry());
    QTest::qWait(200);
    GiveTheChooserABox();

    // 0. The drawing: brush strokes side by side in the drawing view make a filled patch.
    ASSERT_TRUE(RunUntilLong([&] {
        const CViewHolder* holder = application->GetViewHolder(JyxApplication::kDrawingView);
        return holder != nullptr && holder->canvasView->IsInputEnabled() && Canvas(JyxApplication::kDrawingView) != nullptr &&
               Canvas(JyxApplication::kDrawingView)->isVisible();
    }));
    ASSERT_NO_FATAL_FAILURE(Choose("OnBrushTool"));
    {
        QWidget* drawingCanvas = Canvas(JyxApplication::kDrawingView);
        CanvasPointer pen(drawingCanvas);
        const QPoint c = drawingCanvas->rect().center();
        for (int row = -12; row <= 12; row += 3) {
            pen.HoverPressAndMove({c + QPoint(-30, row), c + QPoint(30, row)});
            pen.Release(c + QPoint(30, row));
        }
        QApplication::processEvents();
    }
    AS_DopeSheetLevelObj* element = Element();
    ASSERT_NE(element, nullptr);
    ASSERT_NE(CurrentDrawing(*application), nullptr) << "the brush drew in the element's cell";
    // The drawing exposed for 24 frames: its cell chosen in the timeline, the exposure set in
    // the dialog.
    {
        const std::int32_t row = Rows().GetRowPosition(Rows().GetLayer(Rows().FindRowOfLevel(element->GetId())));
        Rows().SelectCells(row, 0, row, 0);
        Rows().CommitSelection();
        QApplication::processEvents();
        bool shown = false;
        AnswerNextDialog(shown, [](QWidget* dialog) {
            if (auto* frames = dialog->findChild<QSpinBox*>(QStringLiteral("m_framesEdit"))) frames->setValue(24);
        });
        ASSERT_NO_FATAL_FAILURE(Run("dopesheetSetExposureCustom"));
        ASSERT_TRUE(RunUntilLong([&] { return shown; }));
        QApplication::processEvents();
        ASSERT_GE(element->GetLastFrame(), 23) << "the drawing is exposed for 24 frames";
    }
    Keep(window->grab().toImage(), "00-drawn");

    const int columnsBefore = static_cast<int>(Levels().size());
    const QString addElement = Label("IDS_TL_ADD_ELEMENT", "TL_Strings");
    const QString movePeg = Label("IDS_SC_MOVE_PEG", "SceneCmd_Strings");
    const QString moveCamera = Label("IDS_SC_MOVE_CAMERA", "SceneCmd_Strings");
    const QString addKeyframe = QStringLiteral("Add Keyframe");
    std::vector<PlanStep> steps;

    // 1. A parent peg for the element, a camera and a drop shadow over the peg.
    QWidget* camera = ShowView("viewSwitchToCamera", JyxApplication::kCameraView);
    ASSERT_NE(camera, nullptr);
    steps.push_back({"01-peg-camera-shadow", JyxApplication::kCameraView,
                     [&] { SelectRow(*element); },
                     [&] {
                         ASSERT_NO_FATAL_FAILURE(Run("addPegReparent"));
                         ASSERT_NO_FATAL_FAILURE(Run("addCameraElement"));
                     },
                     [&] { ASSERT_NO_FATAL_FAILURE(Run("addDropShadowFxElement")); },
                     [&] { return std::vector<QString>{addElement, addElement, addElement}; },
                     [&] {
                         ASSERT_NE(Peg(), nullptr) << "the element's parent peg";
                         ASSERT_NE(Camera(), nullptr);
                         ASSERT_NE(Shadow(), nullptr);
                         EXPECT_GE(static_cast<int>(Levels().size()), columnsBefore + 3);
                         EXPECT_GE(ChooserBox().findText(UT_QStringFromWString(Camera()->GetName())), 0)
                             << "the chooser lists the camera";
                     }});
    ASSERT_NO_FATAL_FAILURE(Walk(steps));
    steps.clear();

    // 2. The top view, zoomed in, with the select tool: the peg dragged, then the camera.
    QWidget* top = ShowView("viewSwitchToTop", JyxApplication::kTopView);
    ASSERT_NE(top, nullptr);
    ASSERT_NO_FATAL_FAILURE(Press("sceneRotateTool"));  // the select tool is not chosen over the transform tool
    ASSERT_NO_FATAL_FAILURE(Press("sceneSelectTool"));
    ASSERT_EQ(SceneTools().GetCurrentToolId(), SP_ScenePlanningToolManager::kSelectTool);
    // Pegs only: a press on the element picks its peg, which has no path to press on yet.
    ASSERT_NO_FATAL_FAILURE(Press("scenePegOnlyMode"));
    CanvasPointer onTop(top);
    const QPoint kTopDrag(8, 5);  // the top view shows some 55 units a pixel
    const std::int32_t frame0 = Cell().GetCurrentFrame();
    C3DPoint pegBefore;
    QPoint grip;
    double eastWest = 0.0;
    double northSouth = 0.0;
    double frontBack = 0.0;
    steps.push_back({"02a-top-view-peg", JyxApplication::kTopView,
                     [&] {
                         (void)ViewPicture(JyxApplication::kTopView);
                         const std::optional<QPoint> at =
                             WherePicked(JyxApplication::kTopView, Element(), OnScreen(JyxApplication::kTopView, Placed(frame0)));
                         ASSERT_TRUE(at.has_value()) << "the top view's pick finds the element";
                         grip = *at;
                         pegBefore = Placed(frame0);
                         // A click selects the peg first: the pictures before and after show it selected.
                         onTop.HoverPressAndMove({grip});
                         onTop.Release(grip);
                         QApplication::processEvents();
                         ASSERT_EQ(Cell().GetCurrentLevel(), Peg()) << "the click selects the element's peg";
                     },
                     [&] { onTop.HoverPressAndMove({grip, grip + kTopDrag}); },
                     [&] { onTop.Release(grip + kTopDrag); },
                     [&] { return std::vector<QString>{movePeg}; },
                     [&] {
                         EXPECT_EQ(Cell().GetCurrentLevel(), Peg()) << "the press selects the element's peg";
                         const C3DPoint moved = Placed(frame0);
                         EXPECT_NE(moved.x, pegBefore.x);
                         EXPECT_NE(moved.z, pegBefore.z);
                         EXPECT_EQ(moved.y, pegBefore.y);
                     }});
    steps.push_back({"02b-top-view-camera", JyxApplication::kTopView,
                     [&] {
                         (void)ViewPicture(JyxApplication::kTopView);
                         AS_CameraLevelObj* newCamera = Camera();
                         const QPoint near = OnScreen(JyxApplication::kTopView,
                                                      C3DPoint(static_cast<float>(newCamera->GetEastWest()),
                                                               static_cast<float>(newCamera->GetNorthSouth()),
                                                               static_cast<float>(newCamera->GetFrontBack())));
                         const std::optional<QPoint> at = WherePicked(JyxApplication::kTopView, newCamera, near);
                         ASSERT_TRUE(at.has_value()) << "the top view's pick finds the camera";
                         grip = *at;
                         onTop.HoverPressAndMove({grip});
                         onTop.Release(grip);
                         QApplication::processEvents();
                         ASSERT_EQ(Cell().GetCurrentLevel(), Camera()) << "the click selects the camera";
                         eastWest = newCamera->GetEastWest();
                         northSouth = newCamera->GetNorthSouth();
                         frontBack = newCamera->GetFrontBack();
                     },
                     [&] { onTop.HoverPressAndMove({grip, grip + kTopDrag}); },
                     [&] { onTop.Release(grip + kTopDrag); },
                     [&] { return std::vector<QString>{moveCamera}; },
                     [&] {
                         EXPECT_NE(Camera()->GetEastWest(), eastWest);
                         EXPECT_NE(Camera()->GetFrontBack(), frontBack);
                         EXPECT_EQ(Camera()->GetNorthSouth(), northSouth);
                     }});
    ASSERT_NO_FATAL_FAILURE(Walk(steps));
    steps.clear();

    // 3. The camera view: the element dragged (the click picks its peg); the new camera picked
    // in the chooser.
    camera = ShowView("viewSwitchToCamera", JyxApplication::kCameraView);
    ASSERT_NE(camera, nullptr);
    CanvasPointer onCamera(camera);
    // The element's row chosen in the timeline: the selected camera's frame would take the press.
    SelectRow(*Element());
    int chosen = -1;
    steps.push_back({"03a-chooser", JyxApplication::kCameraView,
                     [&] {
                         chosen = ChooserBox().findText(UT_QStringFromWString(Camera()->GetName()));
                         ASSERT_GT(chosen, 0);
                     },
                     {},
                     [&] {
                         ChooserBox().setCurrentIndex(chosen);
                         emit ChooserBox().activated(chosen);
                     },
                     [&] { return std::vector<QString>{QString::fromStdU16String(DC_GetCameraChangeLabel())}; },
                     [&] {
                         EXPECT_EQ(Scene().GetCurrentCamera(), Camera());
                         EXPECT_EQ(application->GetViewHolder(JyxApplication::kCameraView)->canvasView->GetView()->GetCameraElement(),
                                   Camera())
                             << "the camera view looks through the new camera";
                     }});
    steps.push_back({"03b-camera-view-peg", JyxApplication::kCameraView,
                     [&] {
                         (void)ViewPicture(JyxApplication::kCameraView);
                         const std::optional<QPoint> at = WherePicked(JyxApplication::kCameraView, Element(),
                                                                      OnScreen(JyxApplication::kCameraView, Placed(frame0)));
                         ASSERT_TRUE(at.has_value()) << "the camera view's pick finds the element";
                         grip = *at;
                         pegBefore = Placed(frame0);
                         onCamera.HoverPressAndMove({grip});
                         onCamera.Release(grip);
                         QApplication::processEvents();
                         ASSERT_EQ(Cell().GetCurrentLevel(), Peg()) << "the click selects the element's peg";
                     },
                     [&] { onCamera.HoverPressAndMove({grip, grip + QPoint(-40, 25)}); },
                     [&] { onCamera.Release(grip + QPoint(-40, 25)); },
                     [&] { return std::vector<QString>{movePeg}; },
                     [&] {
                         EXPECT_EQ(Cell().GetCurrentLevel(), Peg()) << "the click selects the element's peg";
                         const C3DPoint moved = Placed(frame0);
                         EXPECT_NE(moved.x, pegBefore.x);
                         EXPECT_NE(moved.y, pegBefore.y);
                         EXPECT_EQ(moved.z, pegBefore.z);
                     }});
    ASSERT_NO_FATAL_FAILURE(Walk(steps));
    steps.clear();

    // 4. With the select tool, keys on both sides at frames 1, 12 and 24; at 12 and 24 the peg
    // dragged in the camera view.
    ASSERT_EQ(SceneTools().GetCurrentToolId(), SP_ScenePlanningToolManager::kSelectTool);
    for (const int frame : {0, 11, 23}) {
        const std::string at = std::to_string(frame + 1);
        steps.push_back({"04-key-at-" + at, JyxApplication::kCameraView,
                         [&, frame] {
                             GoToFrame(frame);
                             ASSERT_EQ(Cell().GetCurrentFrame(), frame);
                             SelectRow(*Peg());
                             ASSERT_EQ(Cell().GetCurrentLevel(), Peg());
                         },
                         {},
                         // The scene views' "Add Keyframe on Both Sides" keys nothing outside the
                         // new peg's pass (no frames yet): the timeline's "Insert Keyframe" on its row.
                         [&] { ASSERT_NO_FATAL_FAILURE(Run("insertKeyframe")); },
                         [&] { return std::vector<QString>{addKeyframe}; },
                         [&, frame] {
                             const std::vector<double> keys = Keys();
                             EXPECT_NE(std::find(keys.begin(), keys.end(), static_cast<double>(frame)), keys.end()) << frame;
                         }});
        if (frame == 0) continue;
        steps.push_back({"04-drag-at-" + at, JyxApplication::kCameraView,
                         [&, frame] {
                             (void)ViewPicture(JyxApplication::kCameraView);
                             // The peg's marker of its place at this frame: dragged, it moves the
                             // path's key here (a drag of the peg itself moves its offsets).
                             const std::optional<QPoint> found = WherePicked(
                                 JyxApplication::kCameraView, Peg(), OnScreen(JyxApplication::kCameraView, Placed(frame)), true);
                             ASSERT_TRUE(found.has_value()) << "the camera view's pick finds the peg's marker";
                             grip = *found;
                             onCamera.HoverPressAndMove({grip});
                             onCamera.Release(grip);
                             QApplication::processEvents();
                             pegBefore = Placed(frame);
                         },
                         [&, frame] {
                             const QPoint by = frame == 11 ? QPoint(60, -30) : QPoint(40, 40);
                             onCamera.HoverPressAndMove({grip, grip + by});
                         },
                         [&, frame] { onCamera.Release(grip + (frame == 11 ? QPoint(60, -30) : QPoint(40, 40))); },
                         [&] {
                             return std::vector<QString>{QString::fromStdU16String(DC_UpdateSplinePointCommand::GetLabel(
                                 static_cast<std::int32_t>(DC_SplinePointProperty::kPosition)))};
                         },
                         [&, frame] {
                             const C3DPoint moved = Placed(frame);
                             EXPECT_NE(moved.x, pegBefore.x);
                             EXPECT_NE(moved.y, pegBefore.y);
                             EXPECT_EQ(Keys().size(), frame == 11 ? 2U : 3U) << "the key moved, none added";
                         }});
    }
    ASSERT_NO_FATAL_FAILURE(Walk(steps));
    steps.clear();
    EXPECT_EQ(Keys(), (std::vector<double>{0.0, 11.0, 23.0}));

    // 5. The motion tool in the top view: an Alt-click on the path between frames 12 and 24 adds
    // a key at the nearest whole frame.
    top = ShowView("viewSwitchToTop", JyxApplication::kTopView);
    ASSERT_NE(top, nullptr);
    // The path spans a few pixels at the top view's first zoom: zoomed in from the View menu.
    int topZoom = 0;
    {
        (void)ViewPicture(JyxApplication::kTopView);
        const auto span = [&] {
            return (OnScreen(JyxApplication::kTopView, Placed(23)) - OnScreen(JyxApplication::kTopView, Placed(11)))
                .manhattanLength();
        };
        for (; topZoom < 8 && span() < 60; ++topZoom) {
            top->setFocus();
            ASSERT_NO_FATAL_FAILURE(Choose("viewZoomIn"));
            (void)ViewPicture(JyxApplication::kTopView);
        }
        ASSERT_GE(span(), 60) << "the path between frames 12 and 24 is long enough to click on";
    }
    ASSERT_NO_FATAL_FAILURE(Press("sceneMotionTool"));
    ASSERT_EQ(SceneTools().GetCurrentToolId(), SP_ScenePlanningToolManager::kMotionTool);
    const double between = 17.3;
    QPoint onPath;
    steps.push_back({"05-motion-tool-key", JyxApplication::kTopView,
                     [&] {
                         SelectRow(*Peg());
                         (void)ViewPicture(JyxApplication::kTopView);
                         const AS_PegLevelBase& peg = *PegSide();
                         const C3DPoint p = peg.GetMotionPath()->Evaluate(between - peg.GetStartFrame());
                         onPath = OnScreen(JyxApplication::kTopView,
                                           C3DPoint(static_cast<float>(p.x + peg.GetOffsetX()),
                                                    static_cast<float>(p.y + peg.GetOffsetY()),
                                                    static_cast<float>(p.z + peg.GetOffsetZ())));
                         ASSERT_TRUE(top->rect().contains(onPath)) << onPath.x() << "," << onPath.y();
                         if (keyboard.IsAvailable()) keyboard.Press(XTestKeyboard::Key::Alt);
                         QApplication::processEvents();
                     },
                     [&] { onTop.HoverPressAndMove({onPath}, Qt::AltModifier); },
                     [&] {
                         onTop.Release(onPath, Qt::AltModifier);
                         if (keyboard.IsAvailable()) keyboard.Release(XTestKeyboard::Key::Alt);
                     },
                     [&] { return std::vector<QString>{QString::fromStdU16String(DC_AddSplinePointCommand::GetLabel())}; },
                     [&] {
                         const std::vector<double> keys = Keys();
                         ASSERT_EQ(keys.size(), 4U);
                         EXPECT_EQ(keys[2], std::floor(between + 0.5));
                     }});
    ASSERT_NO_FATAL_FAILURE(Walk(steps));
    steps.clear();

    camera = ShowView("viewSwitchToCamera", JyxApplication::kCameraView);
    ASSERT_NE(camera, nullptr);
    JyxPropertyDock* dock = application->GetPanelBuilder().GetPropertyDock();
    ASSERT_NE(dock, nullptr);
    dock->show();
    {
        // 6. The colour panel: a colour added, then the picker's colour field dragged; the pen
        // takes the colour.
        CUI_ColorDlg* colours = application->GetPanelBuilder().GetColorPanel();
        ASSERT_NE(colours, nullptr);
        dock->GetTabs()->setCurrentWidget(colours);
        QApplication::processEvents();
        std::size_t colourCount = 0;
        CUI_ColorWheelQt* wheel = nullptr;
        const QPoint field = CUI_ColorWheelQt::kSquareRect.topLeft();
        steps.push_back({"06a-add-colour", JyxApplication::kCameraView,
                         [&] {
                             ASSERT_NE(colours->GetCurrentPalette(), nullptr);
                             colourCount = colours->GetCurrentPalette()->GetColorCount();
                             ASSERT_TRUE(colours->GetAddColorButton()->isEnabled());
                         },
                         {},
                         [&] { QTest::mouseClick(colours->GetAddColorButton(), Qt::LeftButton); },
                         [&] { return std::vector<QString>{Label("IDS_CUI_ADD_COLOR", "CUI_Strings")}; },
                         [&] { EXPECT_EQ(colours->GetCurrentPalette()->GetColorCount(), colourCount + 1); }});
        steps.push_back({"06b-picker-wheel", JyxApplication::kCameraView,
                         [&] {
                             auto* pickerButton = colours->findChild<QAbstractButton*>(QStringLiteral("showColorPickerButton"));
                             ASSERT_NE(pickerButton, nullptr);
                             QTest::mouseClick(pickerButton, Qt::LeftButton);
                             auto* picker = dynamic_cast<CUI_ColorPickerQt*>(CUI_ColorPickerCtrl::Instance().GetPicker());
                             ASSERT_NE(picker, nullptr);
                             ASSERT_TRUE(RunUntilLong([&] { return picker->isVisible(); }));
                             wheel = picker->GetWheel();
                             ASSERT_NE(wheel, nullptr);
                             ASSERT_TRUE(QTest::qWaitForWindowExposed(wheel));
                         },
                         [&] {
                             CanvasPointer onWheel(wheel);
                             onWheel.HoverPressAndMove({field + QPoint(60, 60), field + QPoint(200, 90)});
                         },
                         [&] { CanvasPointer(wheel).Release(field + QPoint(200, 90)); },
                         [&] { return std::vector<QString>{Label("IDS_CUI_EDIT_COLOR", "CUI_Strings")}; },
                         [&] {
                             const CM_FoundColor pen = Project().GetPaletteList()->FindPaletteColor(
                                 Scene().GetNumber(), GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId());
                             const auto* penColour = dynamic_cast<const CM_Color*>(pen.color);
                             ASSERT_NE(penColour, nullptr) << "the pen has a colour of the palettes";
                             EXPECT_EQ(penColour, colours->GetCurrentPalette()->GetColor(colourCount))
                                 << "the pen takes the added colour";
                             EXPECT_NE(penColour->GetColorValue(pen.version), (CM_ColorRGBA{0, 0, 0, 255}))
                                 << "the pen's colour follows the picker";
                         }});
        ASSERT_NO_FATAL_FAILURE(Walk(steps));
        steps.clear();

        // 7. In the picker: the colour made a gradient, a stop added between the two ends, and the
        // new stop's red typed into the value editor.
        auto* picker = dynamic_cast<CUI_ColorPickerQt*>(CUI_ColorPickerCtrl::Instance().GetPicker());
        ASSERT_NE(picker, nullptr);
        const auto addedColour = [&]() -> const CM_Color* {
            CM_Palette* palette = colours->GetCurrentPalette();
            return palette->GetColorCount() > colourCount ? dynamic_cast<const CM_Color*>(palette->GetColor(colourCount))
                                                          : nullptr;
        };
        const auto stops = [&]() -> std::vector<CM_GradientData> {
            const CM_Color* colour = addedColour();
            if (colour == nullptr) return {};
            const std::span<const CM_GradientData> all =
                colour->GetGradientStops(colours->GetCurrentPalette()->GetCurrentFlavourVersion());
            return {all.begin(), all.end()};
        };
        const QString editColour = Label("IDS_CUI_EDIT_COLOR", "CUI_Strings");
        steps.push_back({"07a-gradient", JyxApplication::kCameraView,
                         {},
                         {},
                         [&] {
                             ASSERT_NE(picker->GetTypeSwitch(), nullptr);
                             QAbstractButton* gradient = picker->GetTypeSwitch()->GetButtons()->button(
                                 static_cast<int>(CUI_ColorTypeQt::Type::Gradient));
                             ASSERT_NE(gradient, nullptr);
                             QTest::mouseClick(gradient, Qt::LeftButton);
                         },
                         [&] { return std::vector<QString>{editColour}; },
                         [&] {
                             ASSERT_NE(addedColour(), nullptr);
                             EXPECT_GE(stops().size(), 2U);
                         }});
        steps.push_back({"07b-gradient-stop", JyxApplication::kCameraView,
                         {},
                         {},
                         [&] {
                             CUI_GradientPickerQt* editor = picker->GetGradientEditor();
                             ASSERT_NE(editor, nullptr);
                             const QPoint at(CUI_GradientPickerQt::MarkerColumn(0.5), CUI_GradientPickerQt::kStopTop + 6);
                             CanvasPointer onStops(editor);
                             onStops.HoverPressAndMove({at});
                             onStops.Release(at);
                         },
                         [&] { return std::vector<QString>{editColour}; },
                         [&] {
                             EXPECT_EQ(stops().size(), 3U);
                             EXPECT_EQ(addedColour()->GetGradientType(), CM_Color::kLinear) << "a linear gradient";
                         }});
        ASSERT_NO_FATAL_FAILURE(Walk(steps));
        steps.clear();
        steps.push_back({"07c-stop-red", JyxApplication::kCameraView,
                         [&] {
                             // The added stop chosen again: undo and redo of its addition
                             // left the picker on the first stop.
                             const std::vector<CM_GradientData> now = stops();
                             const auto inner = std::find_if(now.begin(), now.end(), [](const CM_GradientData& stop) {
                                 return stop.position > 0.0 && stop.position < 1.0;
                             });
                             ASSERT_NE(inner, now.end()) << "the stop added between the ends";
                             const QPoint marker(CUI_GradientPickerQt::MarkerColumn(inner->position),
                                                 CUI_GradientPickerQt::kStopTop + 6);
                             CanvasPointer onStops(picker->GetGradientEditor());
                             onStops.HoverPressAndMove({marker});
                             onStops.Release(marker);
                             QApplication::processEvents();
                         },
                         [&] {
                             auto* values = picker->findChild<CUI_PickerEditDlgQt*>();
                             ASSERT_NE(values, nullptr);
                             QLineEdit* red = values->GetField(CUI_PickerEditDlgQt::Field::Red);
                             ASSERT_NE(red, nullptr);
                             // The user clicks into the field: the picker's window takes the
                             // keyboard.
                             picker->activateWindow();
                             ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
                             red->setFocus();
                             red->selectAll();
                             QTest::keyClicks(red, QStringLiteral("20"));
                         },
                         [&] {
                             // The field takes each digit as it is typed: the last one commits.
                             auto* values = picker->findChild<CUI_PickerEditDlgQt*>();
                             QTest::keyClick(values->GetField(CUI_PickerEditDlgQt::Field::Red), Qt::Key_1);
                         },
                         [&] { return std::vector<QString>{editColour}; },
                         [&] {
                             const std::vector<CM_GradientData> now = stops();
                             ASSERT_EQ(now.size(), 3U);
                             EXPECT_EQ(now[1].color.r, 201) << "the added stop's red";
                             EXPECT_NE(now[0].color.r, 201);
                             EXPECT_NE(now[2].color.r, 201);
                         }});
        ASSERT_NO_FATAL_FAILURE(Walk(steps));
        steps.clear();
        picker->hide();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    {
        // 8. The pen-style editor: its maximum size slider dragged.
        auto* pens = dock->findChild<CPenStyleEditorDlg*>();
        ASSERT_NE(pens, nullptr);
        dock->GetTabs()->setCurrentWidget(pens);
        QApplication::processEvents();
        auto* maximum = pens->findChild<QSlider*>(QStringLiteral("m_maxSlider"));
        ASSERT_NE(maximum, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(maximum));
        std::int32_t widthBefore = 0;
        QPoint knob;
        steps.push_back({"08-pen-maximum", JyxApplication::kCameraView,
                         [&] {
                             widthBefore = GR_PenStyleManager::GetCurrentPenStyle()->GetMaximumSize();
                             knob = SliderHandleCentre(maximum);
                         },
                         [&] { CanvasPointer(maximum).HoverPressAndMove({knob, knob + QPoint(48, 0)}); },
                         [&] { CanvasPointer(maximum).Release(knob + QPoint(48, 0)); },
                         [&] { return std::vector<QString>{Label("IDS_KWY_EDIT_PEN_COMMAND")}; },
                         [&] { EXPECT_GT(GR_PenStyleManager::GetCurrentPenStyle()->GetMaximumSize(), widthBefore); }});
        ASSERT_NO_FATAL_FAILURE(Walk(steps));
        steps.clear();

        // The brush draws that wide: a level stroke over empty paper in the drawing view is as
        // tall as the pen's largest size is across (its half width, twice), to a pixel or two of
        // tracing either side. The stroke is undone again.
        QWidget* paper = ShowView("viewSwitchToDrawing", JyxApplication::kDrawingView);
        ASSERT_NE(paper, nullptr);
        const bool wholeColumns = Cell().IsWholeColumnMode();
        const int frameBefore = Cell().GetCurrentFrame();
        // The element's cell after its exposure chosen, empty paper: a stroke in a cell of the
        // exposure makes a drawing of its own there ("Create Drawing"), whose undo leaves that
        // cell empty instead of exposing the drawing again.
        constexpr int kPastTheExposure = 36;
        GoTo(kPastTheExposure);
        QApplication::processEvents();
        ASSERT_EQ(Cell().GetCurrentLevel(), Element()) << "the element's cell chosen";
        ASSERT_NO_FATAL_FAILURE(Run("OnBrushTool"));  // checked as when the Tools menu opens
        const QImage unmarked = ViewPicture(JyxApplication::kDrawingView);
        const QPoint middle = paper->rect().center();
        const QPoint from = middle + QPoint(-40, -90);
        const QPoint to = middle + QPoint(40, -90);
        const std::size_t undoCount = History().GetUndoCount();
        CanvasPointer brush(paper);
        brush.HoverPressAndMove({from, to});
        brush.Release(to);
        QApplication::processEvents();
        ASSERT_EQ(History().GetUndoCount(), undoCount + 1) << "the stroke is one undo step";
        const QImage marked = ViewPicture(JyxApplication::kDrawingView);
        Keep(marked, "08-pen-maximum-5-stroke");
        // Only the paper around the stroke: the rest of the drawing is shown afresh with it.
        constexpr int kAround = 40;
        const QRect paperAround = QRect(from, to).adjusted(-kAround, -kAround, kAround, kAround);
        const QRect drawn = ChangedArea(unmarked.copy(paperAround), marked.copy(paperAround));
        ASSERT_FALSE(drawn.isEmpty()) << "the stroke shows";
        const GR_GraphicOps* ops = application->GetViewHolder(JyxApplication::kDrawingView)->canvasView->GetGraphicOps();
        const double across = ops->ModelLengthToScreen(2.0 * GR_PenStyleManager::GetCurrentPenStyle()->GetMaximumSize());
        std::printf("[ step 08-pen-maximum ] the stroke is %d pixels tall, the pen %.1f across\n", drawn.height(), across);
        constexpr double kTracing = 3.0;  // the traced outline's pixel and anti-aliasing on either edge
        EXPECT_NEAR(drawn.height(), across, kTracing) << "the stroke is as wide as the pen's maximum";
        EXPECT_GE(drawn.width(), (to - from).x()) << "the stroke runs the length of the drag";
        ASSERT_NO_FATAL_FAILURE(Choose("editUndo"));
        EXPECT_EQ(History().GetUndoCount(), undoCount);
        EXPECT_TRUE(ChangedArea(unmarked.copy(paperAround), ViewPicture(JyxApplication::kDrawingView).copy(paperAround)).isEmpty())
            << "the stroke undone";
        // The views as the steps before left them: the peg's row chosen, the camera view shown.
        Cell().SetWholeColumnMode(wholeColumns);
        ASSERT_NE(ShowView("viewSwitchToCamera", JyxApplication::kCameraView), nullptr);
        // The select tool's button hands the views' input back to the scene tools.
        ASSERT_NO_FATAL_FAILURE(Press("sceneSelectTool"));
        ASSERT_FALSE(application->GetDrawingToolManager()->IsActive()) << "the scene tools have the views' input";
        // The frame chosen again from the timeline's ruler, then the peg's row, as in step 4.
        GoToFrame(frameBefore);
        SelectRow(*Peg());
        ASSERT_EQ(Cell().GetCurrentLevel(), Peg()) << "the peg's row chosen";
    }

    // 9. The drop shadow over the element: a new effect stands beside the elements, so the
    // user attaches the element's peg to it from the timeline's element menu. Then the shadow
    // tool on the drop shadow in the camera view: its x-axis handle dragged; then the
    // drop-shadow panel's alpha typed in.
    {
        camera = ShowView("viewSwitchToCamera", JyxApplication::kCameraView);
        ASSERT_NE(camera, nullptr);
        auto* shadowPanel = dock->findChild<FXUI_DropShadow*>();
        ASSERT_NE(shadowPanel, nullptr);
        const QString changeShadow = Label("IDS_FXUI_CHANGE_DROP_SHADOW", "FXUI_Strings");
        QPoint handle;
        double xAxis = 0.0;
        QImage shadowBefore;
        // The new effect's row stands first: sent back twice, it follows the peg's, and the peg
        // is attached to it.
        steps.push_back({"09a-shadow-over-element", JyxApplication::kCameraView,
                         [&] {
                             SelectRow(*ShadowLevel());
                             shadowBefore = ViewPicture(JyxApplication::kCameraView);
                         },
                         [&] {
                             ASSERT_NO_FATAL_FAILURE(Run("elementSendBackward"));
                             ASSERT_NO_FATAL_FAILURE(Run("elementSendBackward"));
                             SelectRow(*Peg());
                         },
                         [&] { ASSERT_NO_FATAL_FAILURE(Run("arrangeAttachtonextobject")); },
                         [&] {
                             const QString sendBackward = Label("IDS_DS_ARRANGE_SEND_BACKWARD", "DS_Strings");
                             return std::vector<QString>{sendBackward, sendBackward,
                                                         Label("IDS_TL_ARRANGE_ATTACHTONEXTOBJECT", "TL_Strings")};
                         },
                         [&] {
                             ASSERT_EQ(Scene().GetCompositionOrder()->GetParentLevel(*Peg()), ShadowLevel())
                                 << "the element's peg is under the drop shadow";
                             EXPECT_GT(Differing(ViewPicture(JyxApplication::kCameraView), shadowBefore), 0)
                                 << "the shadow is drawn";
                         }});
        steps.push_back({"09b-shadow-axis", JyxApplication::kCameraView,
                         [&] {
                             SelectRow(*ShadowLevel());
                             ASSERT_NO_FATAL_FAILURE(Press("sceneStaticTransformTool"));
                             ASSERT_EQ(SceneTools().GetCurrentToolId(), SP_ScenePlanningToolManager::kShadowTool);
                             (void)ViewPicture(JyxApplication::kCameraView);
                             VS_Matrix4 parent = VS_Matrix4::MakeIdentity();
                             AS_ComputeCurrentLevelMatrix(parent, Cell().GetCurrentFrame(), ShadowLevel());
                             const VS_Vec3 h = parent.TransformPoint(Shadow()->GetShadowMatrix().TransformPoint(
                                 VS_Vec3{static_cast<float>(SP_CanvasShadowTool::kFrameSide),
                                         static_cast<float>(SP_CanvasShadowTool::kFrameSide / 2.0), 0.0F}));
                             handle = OnScreen(JyxApplication::kCameraView, C3DPoint(h.x, h.y, h.z));
                             ASSERT_TRUE(camera->rect().contains(handle)) << handle.x() << "," << handle.y();
                             xAxis = Shadow()->GetXAxis().x;
                         },
                         [&] { onCamera.HoverPressAndMove({handle, handle + QPoint(80, 0)}); },
                         [&] { onCamera.Release(handle + QPoint(80, 0)); },
                         [&] { return std::vector<QString>{changeShadow}; },
                         [&] { EXPECT_GT(Shadow()->GetXAxis().x, xAxis + 0.05); }});
        QLineEdit* alpha = nullptr;
        steps.push_back({"09c-shadow-alpha", JyxApplication::kCameraView,
                         [&] {
                             dock->GetTabs()->setCurrentWidget(shadowPanel);
                             shadowPanel->UpdatePanel();
                             QApplication::processEvents();
                             alpha = shadowPanel->findChild<QLineEdit*>(QStringLiteral("_alphaLineEdit"));
                             ASSERT_NE(alpha, nullptr);
                             ASSERT_TRUE(alpha->isVisible());
                             alpha->setFocus();
                             alpha->selectAll();
                         },
                         [&] { QTest::keyClicks(alpha, QStringLiteral("77")); },  // 0.3 of 255
                         [&] { QTest::keyClick(alpha, Qt::Key_Return); },
                         [&] { return std::vector<QString>{changeShadow}; },
                         [&] {
                             EXPECT_NEAR(Shadow()->GetAlpha(), 0.3F, 0.01F);
                         }});
        ASSERT_NO_FATAL_FAILURE(Walk(steps));
        steps.clear();
    }

    // Playback from frame 1 in the camera view moves the element along the path: at frames 1,
    // 12 and 24 the element's centre lies where the peg's keys project.
    camera = ShowView("viewSwitchToCamera", JyxApplication::kCameraView);
    ASSERT_NE(camera, nullptr);
    ASSERT_NO_FATAL_FAILURE(Press("sceneRotateTool"));
    ASSERT_NO_FATAL_FAILURE(Press("sceneSelectTool"));
    GoToFrame(0);
    std::vector<int> played;
    Choose("playbackPlay");
    (void)RunUntilLong([&] {
        if (played.empty() || played.back() != Cell().GetCurrentFrame()) played.push_back(Cell().GetCurrentFrame());
        return Cell().GetCurrentFrame() >= 23 || !application->GetPlaybackControl()->IsPlaying();
    });
    if (application->GetPlaybackControl()->IsPlaying()) Choose("playbackStop");
    EXPECT_GE(played.size(), 3U) << "playback moves through the frames";
    for (const int frame : {0, 11, 23}) {
        GoToFrame(frame);
        const QImage shown = ViewPicture(JyxApplication::kCameraView);
        Keep(shown, "10-played-frame-" + std::to_string(frame + 1));
        const QPoint key = OnScreen(JyxApplication::kCameraView, Placed(frame));
        ASSERT_TRUE(shown.rect().contains(key)) << frame;
        // The element is drawn on the key: the view's own pick finds it there.
        const std::optional<QPoint> drawn = WherePicked(JyxApplication::kCameraView, Element(), key);
        ASSERT_TRUE(drawn.has_value()) << "frame " << frame + 1;
        EXPECT_LE((*drawn - key).manhattanLength(), 12) << "frame " << frame + 1;
    }

    EXPECT_TRUE(firstDiffering.empty()) << "the first step whose values or picture differ: " << firstDiffering;

    // Saved through the save dialog as a new file; the program quits, and a second process
    // opens the file from the recent files and finds it as it was.
    const std::filesystem::path expected = world.Path() / "expected";
    std::filesystem::create_directories(expected);
    for (const auto& [name, bytes] : Values()) ASSERT_TRUE(WriteFileBytes(expected / (name + ".bin"), bytes));
    ASSERT_TRUE(WriteFileBytes(expected / "colour pots.xml", ColourPots()));
    // The pictures as the next run shows them: the first frame, the peg's row chosen.
    GoToFrame(0);
    SelectRow(*Peg());
    {
        std::ofstream zoom(expected / "zoom.txt");
        zoom << topZoom << "\n";
    }
    (void)ShowView("viewSwitchToTop", JyxApplication::kTopView);
    ASSERT_TRUE(ViewPicture(JyxApplication::kTopView).save(QString::fromStdString((expected / "top.png").string())));
    (void)ShowView("viewSwitchToCamera", JyxApplication::kCameraView);
    ASSERT_TRUE(ViewPicture(JyxApplication::kCameraView).save(QString::fromStdString((expected / "camera.png").string())));
    const std::filesystem::path target = world.Path() / "files" / "planned.zvp";
    std::filesystem::create_directories(target.parent_path());
    AnswerTheSaveDialogWith(QString::fromStdString(target.string()));
    ASSERT_NO_FATAL_FAILURE(Choose("fileSaveAs"));
    ASSERT_TRUE(RunUntilLong([&] { return std::filesystem::exists(target) && !Project().IsModified(); }));
    const QString program = QCoreApplication::applicationFilePath();  // known while the application runs
    Quit();

    (void)RunTheSecondRun(program, kReopenFolder, world.Path(), kReopenTest, 120000);
}

TEST_F(ReopeningThePlannedScene, TheSecondRunFindsTheSceneAsSaved) {
    const std::filesystem::path expected = m_firstRun / "expected";
    const std::filesystem::path saved = m_firstRun / "files" / "planned.zvp";
    ASSERT_TRUE(std::filesystem::exists(saved)) << "the first run saved the scene";
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    QElapsedTimer clock;
    ASSERT_NO_FATAL_FAILURE(OpenTheFirstRecentFile(&clock));
    ASSERT_TRUE(RunUntilLong([&] { return Peg() != nullptr && Canvas(JyxApplication::kCameraView) != nullptr; }));
    (void)ViewPicture(JyxApplication::kCameraView);
    const qint64 reopening = clock.elapsed();
    std::printf("[ reopening ] until the camera view is painted: %lld ms; the new project at start-up: %lld ms\n",
                static_cast<long long>(reopening), static_cast<long long>(newProjectMilliseconds));
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    ASSERT_NO_FATAL_FAILURE(ShowLayerNames());
    QMainWindow* window = application->GetMainWindow();
    window->setGeometry(window->screen()->availableGeometry());
    QTest::qWait(200);
    ASSERT_NO_FATAL_FAILURE(Press("sceneRotateTool"));
    ASSERT_NO_FATAL_FAILURE(Press("sceneSelectTool"));
    ASSERT_NO_FATAL_FAILURE(Press("scenePegOnlyMode"));  // as the first run left the views

    for (const auto& [name, bytes] : Values()) {
        Bytes saved = ReadFileBytes(expected / (name + ".bin"));
        Bytes reopened = bytes;
        if (name == "pen style") {
            // A project does not carry the pen's colour: the reopened pots give the pen theirs,
            // as a click on the first pot does. The first run's pen drew the added swatch, which
            // the pots do not follow, so its colour is held apart below.
            for (Bytes* pen : {&saved, &reopened})
                if (pen->size() >= kPenColourEnd) std::fill(pen->begin() + kPenColourAt, pen->begin() + kPenColourEnd, 0);
        }
        EXPECT_EQ(saved, reopened) << name << " as saved";
    }
    EXPECT_EQ(ReadFileBytes(expected / "colour pots.xml"), ColourPots()) << "the colour pots as saved";
    {
        const QList<CUI_FavoriteColor*> pots = application->GetColorPots();
        const CUI_MainColorPickerMgr* manager = application->GetColorPotsHost().GetManager();
        ASSERT_FALSE(pots.isEmpty());
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetSelected(), pots.front()) << "the reopened project's first pot is selected";
        EXPECT_TRUE(manager->GivesPenColor()) << "the pen draws the selected pot's colour";
        const CM_FoundColor pen = Project().GetPaletteList()->FindPaletteColor(
            Scene().GetNumber(), GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId());
        const auto* penColour = dynamic_cast<const CM_Color*>(pen.color);
        ASSERT_NE(penColour, nullptr) << "the reopened pen has a colour of the palettes";
        const CM_ColorRGBA value = penColour->GetColorValue(pen.version);
        EXPECT_EQ(QColor(value.r, value.g, value.b), pots.front()->GetColor()) << "the pen's colour is the first pot's";
    }
    GoToFrame(0);
    SelectRow(*Peg());
    int topZoom = 0;
    std::ifstream(expected / "zoom.txt") >> topZoom;
    QWidget* topCanvas = ShowView("viewSwitchToTop", JyxApplication::kTopView);
    ASSERT_NE(topCanvas, nullptr);
    for (int zoom = 0; zoom < topZoom; ++zoom) {
        topCanvas->setFocus();
        ASSERT_NO_FATAL_FAILURE(Choose("viewZoomIn"));
    }
    // The reopened views, kept beside the saved ones, show what the saved ones showed.
    const auto compare = [&](JyxApplication::ViewWindow which, const char* name) {
        const QImage shown = ViewPicture(which);
        const QImage saved =
            QImage(QString::fromStdString((expected / (std::string(name) + ".png")).string())).convertToFormat(QImage::Format_RGB32);
        Keep(shown, name);
        Keep(saved, std::string(name) + "_saved");
        const int differing = Differing(shown, saved);
        std::printf("[ reopened ] the %s view differs from the saved one in %d pixels\n", name, differing);
        EXPECT_EQ(differing, 0) << "the reopened " << name << " view";
    };
    compare(JyxApplication::kTopView, "top");
    ASSERT_NE(ShowView("viewSwitchToCamera", JyxApplication::kCameraView), nullptr);
    compare(JyxApplication::kCameraView, "camera");

    // Saved again under a new name: the same files.
    const std::filesystem::path again = m_firstRun / "files" / "planned-again.zvp";
    AnswerTheSaveDialogWith(QString::fromStdString(again.string()));
    ASSERT_NO_FATAL_FAILURE(Choose("fileSaveAs"));
    ASSERT_TRUE(RunUntilLong([&] { return std::filesystem::exists(again) && !Project().IsModified(); }));
    const std::map<std::string, Bytes> firstFiles = UnpackedProject(saved, m_firstRun / "unpacked-1");
    const std::map<std::string, Bytes> secondFiles = UnpackedProject(again, m_firstRun / "unpacked-2");
    ExpectTheFirstSavesFiles(firstFiles, secondFiles);
    EXPECT_EQ(firstFiles.size(), secondFiles.size());
}

}  // namespace planning_a_scene_as_a_new_user
