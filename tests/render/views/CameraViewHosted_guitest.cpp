#include "render/views/CSceneView.h"

#include "render/views/CScrollDrawView.h"
#include "render/views/CViewRecord.h"
#include "render/views/JyxCanvasBackEnds.h"
#include "render/views/SP_ScenePlanningToolManager.h"
#include "render/views/VL_Views.h"
#include "tests/scene/ProjectTestSupport.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "geometry/GR_Bezier2d.h"
#include "render/canvas/VS_Framework.h"
#include "render/opengl/VS_FrameworkGL.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetUpdateData.h"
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
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto owned = std::make_unique<GR_Layer>(drawing.get(), 0);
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

QImage Grab(CScrollDrawView& host) {
    host.GetBackEnd()->Repaint();
    QApplication::processEvents();
    return host.GetCanvasWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int Differing(const QImage& image, QRgb background) {
    int count = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column)
            if (image.pixel(column, row) != background) ++count;
    return count;
}

class CameraViewHosted : public ProjectTest {
protected:
    CameraViewHosted() {
        scene = project.CreateBaseScene(u"One");
        for (int i = 0; i < 3; ++i) {
            auto level = AS_VectorGraphicLevelObj::Create(u"Element", scene->NewLevelId());
            AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(u"1");
            cell->SetDrawing(MakeStroke(300.0));
            level->SetCells(cell->GetId(), 0, 10);
            level->SetOffsetX(-900.0 + 600.0 * i);
            level->SetOffsetY(-300.0 + 300.0 * i);
            scene->AddLevel(std::move(level));
        }
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        cell.SetScene(scene, scene->GetCompositionOrder());
        cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, 0);
    }
    ~CameraViewHosted() override {
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        cell.SetScene(nullptr, nullptr);
        cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, -1);
        VS_Framework::ResetChoice();
    }

    QImage Show(bool openGL) {
        VS_Framework::ResetChoice();
        if (!(openGL ? VS_Framework::SelectOpenGL() : VS_Framework::SelectDirectDraw(false, false))) return {};
        SP_ScenePlanningToolManager tools(&project);
        CMainSceneView view(&project, nullptr);
        VL_CameraView projection;
        projection.SetCameraElement(scene->GetCurrentCamera());
        CViewRecord record{nullptr, &tools, &projection, &view, nullptr, QStringLiteral("Camera View")};
        CScrollDrawView host(nullptr, QStringLiteral("CameraViewWindow"));
        host.resize(320, 240);
        host.SetView(&record);
        host.show();
        if (!QTest::qWaitForWindowExposed(&host) || host.GetCanvas() == nullptr) return {};
        QImage image = Grab(host);
        host.SetView(nullptr);
        return image;
    }

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
};

// Pixels that agree within two levels per channel, or, with inkOnly, that are ink (not
// background) on both or on neither.
int Agreeing(const QImage& a, const QImage& b, bool inkOnly) {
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
    EXPECT_GT(Differing(plain, plain.pixel(0, 0)), 100);
    EXPECT_GT(Differing(gl, gl.pixel(0, 0)), 100);
    EXPECT_GE(Agreeing(gl, plain, true) * 100, gl.width() * gl.height() * 99);
    // The elements are drawn in the colour the palette gives them.
    GR_GraphicOps ops;
    ops.SetPaletteList(scene->GetPaletteList(), scene->GetNumber());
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
    const QImage plainAgain = Show(false);
    EXPECT_GE(Agreeing(gl, plainAgain, false) * 100, gl.width() * gl.height() * 99);
}

TEST_F(CameraViewHosted, SceneChangesUnbindAndBindTheCamera) {
    CMainSceneView view(&project, nullptr);
    VL_CameraView projection;
    view.SetViewProjection(&projection);
    projection.SetCameraElement(scene->GetCurrentCamera());
    ASSERT_NE(scene->GetCurrentCamera(), nullptr);
    AS_DopeSheetUpdateData data;
    data.kind = AS_DopeSheetUpdateData::kSceneChanged;
    data.code = 1;
    view.Update(data);
    EXPECT_EQ(projection.GetCameraElement(), nullptr);
    data.code = AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent;  // ignored
    view.Update(data);
    EXPECT_EQ(projection.GetCameraElement(), nullptr);
    data.code = AS_DopeSheetUpdateData::kCodeSceneMadeCurrent;
    view.Update(data);
    EXPECT_EQ(projection.GetCameraElement(), scene->GetCurrentCamera());
}

}  // namespace
