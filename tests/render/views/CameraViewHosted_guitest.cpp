/*
 * Hosts a camera view in a real window and checks what ends up on its canvas: the OpenGL and the
 * software back-ends must draw three pegged elements alike, and playback must move the picture.
 * Two further tests send update messages to an unhosted view and watch a motion path go out of
 * date and the camera get unbound and bound. The fixture builds the scene anew for each test; the
 * rendering tests then select a back-end, open the window and compare grabbed images pixel by
 * pixel. The back-end choice, the current cell and the settings folder are global, so the
 * fixture's destructor puts them back.
 */
#include "render/views/CSceneView.h"

#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/CViewRecord.h"
#include "render/views/JyxCanvasBackEnds.h"
#include "render/views/SP_SceneCanvasMaker.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "render/views/VL_Views.h"
#include "tests/render/views/HostedCanvasGrab.h"
#include "tests/scene/ProjectTestSupport.h"

#include "commands/SPO_SettingsMgr.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "functions/C3DFunction.h"
#include "geometry/GR_Bezier2d.h"
#include "platform/UT_Registry.h"
#include "canvas/VS_Framework.h"
#include "canvas/opengl/VS_FrameworkGL.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QApplication>
#include <QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include "drawing/render/GR_GraphicOps.h"

namespace {

// A drawing of one thick S-shaped stroke.
std::unique_ptr<GR_VectorDrawingObj> MakeStroke(double size) {
    // With size 300 the control points are (0, 0), (300, 300), (600, -300) and (900, 0), and the
    // last line style argument is 300 / 4 = 75, so the stroke covers enough pixels to survive
    // being scaled down to a small window.
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto owned = std::make_unique<GR_Layer>(drawing.get(), 0);
    // Taken before the layer moves into its node: owned is null afterwards, while the stroke is
    // still to be added.
    GR_Layer* layer = owned.get();
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(owned));
    (void)drawing->InsertLayerNode(UT_NodePath{0, 0}, node);
    GR_Bezier2d curve(3, 1, 1);
    curve.SetControlPoint(0, {0.0, 0.0});
    curve.SetControlPoint(1, {size, size});
    curve.SetControlPoint(2, {2 * size, -size});
    curve.SetControlPoint(3, {3 * size, 0.0});
    GR_ColoredBezierPath2d path;
    path.AppendSegment(curve);
    path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(), static_cast<float>(size / 4)));
    layer->CreateStroke(path);
    layer->UpdateTopology();
    return drawing;
}

// Compares whole colour values, so a pixel that is one level off in one channel already counts.
int Differing(const QImage& image, QRgb background) {
    int count = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column)
            if (image.pixel(column, row) != background) ++count;
    return count;
}

// The mean row of the pixels that differ from the background (the top left pixel).
double InkRow(const QImage& image) {
    // Rows count from the top, so a smaller mean lies higher: ink in rows 10, 10 and 40 gives 20.
    // The result is -1 when the image has no ink, which a caller has to rule out before comparing
    // two means.
    const QRgb background = image.pixel(0, 0);
    double sum = 0.0;
    int count = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column)
            if (image.pixel(column, row) != background) {
                sum += row;
                ++count;
            }
    return count > 0 ? sum / count : -1.0;
}

// A camera view of a scene hosted in a window of 320 x 240.
struct HostedCameraView {
    HostedCameraView(CAnimationSetObj& project, CDopeSheetObj& scene) : tools(&project), view(&project, nullptr) {
        projection.SetCameraElement(scene.GetCurrentCamera());
        // The record holds the addresses of the sibling members, so these must stay in place for
        // as long as the host uses it.
        record = CViewRecord{nullptr, &tools, &projection, &view, nullptr, QStringLiteral("Camera View")};
        host.resize(320, 240);
        host.SetView(&record);
        host.show();
    }
    // Detaches the record while it and the objects it points to are still alive. After this body
    // the members go in reverse order of declaration, the host first.
    ~HostedCameraView() { host.SetView(nullptr); }
    // The canvas is asked for only after the window is exposed. False means that there is nothing
    // to grab.
    bool Exposed() { return QTest::qWaitForWindowExposed(&host) && host.GetCanvas() != nullptr; }

    SP_ScenePlanningToolManager tools;
    CMainSceneView view;
    VL_CameraView projection;
    CViewRecord record;
    CScrollDrawView host{nullptr, QStringLiteral("CameraViewWindow")};
};

// Three elements, each the child of its own peg; each peg moves its element up by kRise
// from frame 0 to frame 9.
class CameraViewHosted : public ProjectTest {
protected:
    static constexpr double kRise = 300.0;
    // Frames count from 0, so a last key at 9 means ten frames. The pegs are made with kLastKey +
    // 1 and the cells are filled with a literal 10 below; the two have to change together.
    static constexpr std::int32_t kLastKey = 9;

    CameraViewHosted() {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, folder.Path() / "settings");
        scene = project.CreateBaseScene(u"One");
        for (int i = 0; i < 3; ++i) {
            auto peg = CreatePegLevel(u"Peg", scene->NewLevelId(), kLastKey + 1);
            C3DFunction& path = *peg->GetMotionPath();
            // The elements are staggered: the pegs start at (-900, -300), (-300, 0) and (300,
            // 300), and their second keys lie 300 higher, at y = 0, 300 and 600.
            const C3DPoint start(-900.0 + 600.0 * i, -300.0 + 300.0 * i, 0.0);
            (void)path.SetPointPosition(0, start);
            (void)path.SetPointPosition(1, C3DPoint(start.x, start.y + kRise, 0.0));
            // The tests rely on positions between the two keys, at frame 4 for example, so the
            // points must not hold their value.
            for (const auto& point : path.GetPoints()) point->SetConstant(false);
            // The pointer and the id are taken before AddLevel receives the peg, as the local is
            // null afterwards. The pointers in pegs are usable only while the scene keeps its
            // levels.
            pegs.push_back(peg.get());
            const std::int32_t pegId = peg->GetId();
            scene->AddLevel(std::move(peg));

            auto level = AS_VectorGraphicLevelObj::Create(u"Element", scene->NewLevelId());
            AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(u"1");
            cell->SetDrawing(MakeStroke(300.0));
            // One drawing fills all ten cells, so a difference between two frames can come only
            // from the peg.
            level->SetCells(cell->GetId(), 0, 10);
            const std::int32_t levelId = level->GetId();
            scene->AddLevel(std::move(level));
            AS_CompositionOrder& order = *scene->GetCompositionOrder();
            // Both levels must be in the scene before they can be found by id. The check is an
            // EXPECT because the ASSERT macros return from the function, which a constructor does
            // not allow.
            EXPECT_TRUE(order.Reparent(order.FindLevelIndex(levelId), order.FindLevelIndex(pegId)));
        }
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        cell.SetScene(scene, scene->GetCompositionOrder());
        cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, 0);
    }
    ~CameraViewHosted() override {
        // The global iterator is cleared while the project still exists. The members are destroyed
        // after this body, and the iterator would otherwise keep pointers into a scene that is
        // gone.
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        cell.SetScene(nullptr, nullptr);
        cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, -1);
        VS_Framework::ResetChoice();
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }

    static bool Select(bool openGL) {
        // Dropping the earlier choice first lets a test switch back-ends half way through. False
        // means that the back-end cannot be had.
        VS_Framework::ResetChoice();
        return openGL ? VS_Framework::SelectOpenGL() : VS_Framework::SelectDirectDraw(false, false);
    }

    // Returns a null image if the back-end cannot be selected or the window gets no canvas. The
    // picture is grabbed before the local camera view is destroyed, so the window is gone by the
    // time the next back-end is selected.
    QImage Show(bool openGL) {
        if (!Select(openGL)) return {};
        HostedCameraView camera(project, *scene);
        if (!camera.Exposed()) return {};
        return GrabHostedCanvas(camera.host);
    }

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    std::vector<AS_PegLevelObj*> pegs;
};

// Pixels that agree within two levels per channel, or, with inkOnly, that are ink (not
// background) on both or on neither.
int Agreeing(const QImage& a, const QImage& b, bool inkOnly) {
    // Both images are read at the coordinates of a, so they must have the same size. Red values of
    // 100 and 102 agree and 100 and 103 do not; with inkOnly both pairs agree as long as each
    // pixel differs from the top left pixel of its own image.
    int agree = 0;
    const QRgb backgroundA = a.pixel(0, 0);
    const QRgb backgroundB = b.pixel(0, 0);
    for (int row = 0; row < a.height(); ++row)
        for (int column = 0; column < a.width(); ++column) {
            const QRgb p = a.pixel(column, row);
            const QRgb q = b.pixel(column, row);
            if (inkOnly ? (p != backgroundA) == (q != backgroundB)
                        : std::abs(qRed(p) - qRed(q)) <= 2 && std::abs(qGreen(p) - qGreen(q)) <= 2 &&
                              std::abs(qBlue(p) - qBlue(q)) <= 2)
                ++agree;
        }
    return agree;
}

TEST_F(CameraViewHosted, BothBackEndsShowTheElementsInTheSamePlacesOfTheCameraFrame) {
    VS_FrameworkGL::Register();
    const QImage gl = Show(true);
    const QImage plain = Show(false);
    if (gl.isNull() || plain.isNull()) GTEST_SKIP() << "no canvas on this display";
    ASSERT_EQ(gl.size(), plain.size());
    // Two blank images would agree everywhere, so both must first be shown to contain ink.
    EXPECT_GT(Differing(plain, plain.pixel(0, 0)), 100);
    EXPECT_GT(Differing(gl, gl.pixel(0, 0)), 100);
    // Places are compared without colours. In an image of 320 x 240, which has 76,800 pixels, at
    // most 768 may disagree.
    EXPECT_GE(Agreeing(gl, plain, true) * 100, gl.width() * gl.height() * 99);
    // The elements are drawn in the colour the palette gives them.
    GR_GraphicOps ops;
    ops.SetPaletteList(scene->GetPaletteList(), scene->GetNumber());
    // The default id is the one MakeStroke gives its line style. A single pixel of exactly this
    // colour is enough, since blended edges do not have it.
    const CM_ColorRGBA ink = ops.GetDrawColor(UT_UniqueId());
    bool found = false;
    for (int row = 0; row < gl.height() && !found; ++row)
        for (int column = 0; column < gl.width() && !found; ++column)
            found = gl.pixel(column, row) == qRgb(ink.r, ink.g, ink.b);
    EXPECT_TRUE(found);
}

// Drawn one after the other, so that the second back-end shows the drawings' cached pictures
// recorded on the first, in the other colour order.
TEST_F(CameraViewHosted, BothBackEndsAgreeInColourWhicheverDrawsFirst) {
    VS_FrameworkGL::Register();
    const QImage plain = Show(false);
    const QImage gl = Show(true);
    if (gl.isNull() || plain.isNull()) GTEST_SKIP() << "no canvas on this display";
    EXPECT_GE(Agreeing(gl, plain, false) * 100, gl.width() * gl.height() * 99);
    // A third picture has the software back-end draw after the OpenGL one as well, so the
    // hand-over is checked in both directions.
    const QImage plainAgain = Show(false);
    EXPECT_GE(Agreeing(gl, plainAgain, false) * 100, gl.width() * gl.height() * 99);
}

// Played through the playback control, on both back-ends: the pegs lift the elements, so the
// last frame shows them higher in the camera's frame than the first.
TEST_F(CameraViewHosted, PlaybackMovesTheFrameShown) {
    VS_FrameworkGL::Register();
    for (const bool openGL : {true, false}) {
        SCOPED_TRACE(openGL ? "OpenGL" : "software");
        if (!Select(openGL)) GTEST_SKIP() << "no canvas on this display";
        HostedCameraView camera(project, *scene);
        if (!camera.Exposed()) GTEST_SKIP() << "no canvas on this display";
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        cell.SetCurrentFrame(0);
        const QImage first = GrabHostedCanvas(camera.host);

        SPO_SettingsMgr settings(&project);
        settings.SetCustomPlaybackRange(0, kLastKey);
        CInteractivePlaybackControl control(nullptr, &settings);
        control.OnLoop();  // play once
        // A looping playback would not stop by itself, and the wait below would run to its limit
        // of 10 seconds.
        ASSERT_FALSE(control.IsLooping());
        const int drawnBefore = camera.view.GetSceneCanvasObj()->GetFramesDrawn();
        control.OnPlayStop();
        ASSERT_TRUE(control.IsPlaying());
        // qWaitFor keeps processing events while it waits, so timers and repaints go on during
        // playback.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !control.IsPlaying(); }, 10000));
        EXPECT_EQ(cell.GetCurrentFrame(), kLastKey);
        // Frames were shown while playing, not only the last.
        EXPECT_GE(camera.view.GetSceneCanvasObj()->GetFramesDrawn() - drawnBefore, 3);
        const QImage last = GrabHostedCanvas(camera.host);

        ASSERT_EQ(first.size(), last.size());
        EXPECT_GT(first.width() * first.height() - Agreeing(first, last, true), 100);
        // A blank last frame would give -1 and pass the next check as if the elements had risen.
        ASSERT_GE(InkRow(last), 0.0);  // the elements are shown
        EXPECT_LT(InkRow(last), InkRow(first) - 5.0);  // up the screen
        // Going back shows the first frame again.
        control.OnGoToStart();
        const QImage again = GrabHostedCanvas(camera.host);
        EXPECT_GE(Agreeing(first, again, false) * 100, first.width() * first.height() * 99);
    }
}

// A key moved in place leaves the sampled path as it was until the view hears of the change.
TEST_F(CameraViewHosted, AChangedKeyMarksThePegsMotionPathOutOfDate) {
    CMainSceneView view(&project, nullptr);
    C3DFunction& path = *pegs[0]->GetMotionPath();
    // Reading a frame first leaves the path sampled and not dirty, the state from which the rest
    // of the test starts.
    const C3DPoint before = path.GetPositionAtFrame(4);
    ASSERT_FALSE(path.IsDirty());
    // The second key of the first peg moves from x = -900 to x = 0. Its y was already -300 + 300 =
    // 0, so only x changes.
    path.GetPoint(1)->SetPosition(C3DPoint(path.GetPoint(1)->GetPosition().x + 900.0, 0.0, 0.0));
    EXPECT_EQ(path.GetPositionAtFrame(4).x, before.x);  // still the old samples

    AS_DopeSheetUpdateData data;
    data.scene = scene;
    data.kind = AS_DopeSheetUpdateData::kTransformChanged;
    data.code = 29;  // another transform change: the path stays
    data.object = pegs[0];
    view.Update(data);
    EXPECT_FALSE(path.IsDirty());
    data.code = 32;
    view.Update(data);
    EXPECT_TRUE(path.IsDirty());
    // Reading the dirty path samples it again. Evenly spaced motion would shift frame 4 by 900 * 4
    // / 9 = 400; asking for just 100 leaves room for easing.
    EXPECT_GT(path.GetPositionAtFrame(4).x, before.x + 100.0);
    C3DPoint position;
    EXPECT_GT(pegs[0]->GetPosition(position, 4.0).x, before.x + 100.0);

    data.object = nullptr;  // no peg: nothing to mark, and no fault
    view.Update(data);
}

TEST_F(CameraViewHosted, SceneChangesUnbindAndBindTheCamera) {
    CMainSceneView view(&project, nullptr);
    VL_CameraView projection;
    view.SetViewProjection(&projection);
    projection.SetCameraElement(scene->GetCurrentCamera());
    // Without a camera in the scene, the null checks below would hold even if nothing were
    // unbound.
    ASSERT_NE(scene->GetCurrentCamera(), nullptr);
    AS_DopeSheetUpdateData data;
    data.kind = AS_DopeSheetUpdateData::kSceneChanged;
    data.code = 1;
    view.Update(data);
    EXPECT_EQ(projection.GetCameraElement(), nullptr);
    data.code = AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent;  // ignored
    view.Update(data);
    EXPECT_EQ(projection.GetCameraElement(), nullptr);
    // Only this message binds the camera again; the two before it leave the projection without
    // one.
    data.code = AS_DopeSheetUpdateData::kCodeSceneMadeCurrent;
    view.Update(data);
    EXPECT_EQ(projection.GetCameraElement(), scene->GetCurrentCamera());
}

}  // namespace
