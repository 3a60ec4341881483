/*
 * Pins two drawings on the static light table of a real CDrawingView and reads single pixels from
 * grabs of its hosted canvas. The same view is grabbed three times: with the shade preference on,
 * with it off, and with the pinned drawings hidden. The fixture sets up process-wide state that
 * the view depends on, and clears it again before the project goes away.
 */
#include "tests/dopesheet/GridTestSupport.h"

#include "render/views/CDrawingView.h"
#include "dopesheet/DS_StaticLightTableControl.h"
#include "tests/render/views/HostedCanvasGrab.h"
#include "tests/render/views/ViewTestSupport.h"
#include "tests/support/HostedDrawingView.h"

#include "platform/PR_Preferences.h"
#include "canvas/VS_Framework.h"
#include "canvas/opengl/VS_FrameworkGL.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

namespace {

// Two drawings pinned under the drawing being edited, in the real drawing view: a large red
// square and a blue one beside the small black square of the current cell.
class LightTableInViewTest : public DopeSheetGridTest {
protected:
    // The light table is installed and OpenGL selected before the test constructs its view, whose
    // table must turn out to be a DS_StaticLightTableControl.
    void SetUp() override {
        DS_InstallStaticLightTable();
        VS_FrameworkGL::Register();
        VS_Framework::ResetChoice();
        ASSERT_TRUE(VS_Framework::SelectOpenGL());
        const UT_UniqueId blue = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(0, 0, 255, 255));
        const UT_UniqueId black = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(0, 0, 0, 255));
        // Sizes 1800, 600 and 250 nest, so going down from the centre the pixels are black, then
        // blue, then red.
        pinnedRed = AddSquareLevel(*scene, red, 1800.0);
        pinnedBlue = AddSquareLevel(*scene, blue, 600.0);
        current = AddSquareLevel(*scene, black, 250.0);
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        cell.SetScene(scene, scene->GetCompositionOrder());
        // The row is looked up once all three levels exist, because each added level takes row 0
        // and moves the others.
        cell.SetCurrentCell(0, 3, RowOf(*current));
    }
    // Runs before the base fixture's destructor, so the global cell iterator lets go of the scene
    // while it still exists.
    void TearDown() override {
        AS_CellIteratorObservable::GetGlobal().SetScene(nullptr, nullptr);
        VS_Framework::ResetChoice();
        DS_StaticLightTableInterface::InstallMaker(nullptr);
    }
    // The assertion needs a void function, and a failure returns from this helper only, not from
    // the test.
    void Pin(DS_StaticLightTableControl& table, AS_VectorGraphicLevelObj& level) {
        AS_DopeSheetDrawingObj* drawing = level.GetDrawingAtFrame(0);
        ASSERT_NE(table.AddDrawing(drawing, {scene->GetNumber(), level.GetId(), drawing->GetId()},
                                   QStringLiteral("pin"), 0xFFFFFF, true),
                  nullptr);
    }

    AS_VectorGraphicLevelObj* pinnedRed = nullptr;
    AS_VectorGraphicLevelObj* pinnedBlue = nullptr;
    AS_VectorGraphicLevelObj* current = nullptr;
};

TEST_F(LightTableInViewTest, PinnedDrawingsShowWashedUnderTheCurrentDrawing) {
    FakeCommandServices services;
    ServicesScope scope(&services);
    NullToolManager manager;
    CDrawingView view(&project);
    HostedDrawingView hosted(&manager, &view, {320, 240}, 5000);
    ASSERT_TRUE(hosted.WaitExposed());
    if (!hosted.HasCanvas()) GTEST_SKIP() << "no canvas on this display";
    auto* installed = dynamic_cast<DS_StaticLightTableControl*>(view.GetStaticLightTable());
    ASSERT_NE(installed, nullptr);
    DS_StaticLightTableControl& table = *installed;
    Pin(table, *pinnedRed);
    Pin(table, *pinnedBlue);

    const QPoint centre(160, 120);
    const QPoint onRed = centre + QPoint(0, 55);  // inside the red square only
    const QPoint onBlue = centre + QPoint(0, 20);  // inside the blue square, off the black one
    ASSERT_TRUE(PR_Preferences::WriteInt(u"OnionSkinColor", u"enableSLTShade", 1));
    const QImage washed = GrabHostedCanvas(hosted.Host());
    washed.save(QDir::current().filePath(QStringLiteral("light_table_washed.png")));
    const QColor washedRed = washed.pixelColor(onRed);
    const QColor washedBlue = washed.pixelColor(onBlue);
    EXPECT_GT(washedRed.red(), 200);
    // Pure red has green 0, so green measures the wash: half red, half white gives about 128. The
    // upper bound tells a washed square from a white background.
    EXPECT_GT(washedRed.green(), 90);  // lighter than the drawing's own red
    EXPECT_LT(washedRed.green(), 250);
    EXPECT_GT(washedBlue.blue(), 200);
    EXPECT_GT(washedBlue.red(), 90);
    // Black washed by half would be a grey near 128 and fail here.
    EXPECT_LT(qGray(washed.pixel(centre)), 64);  // the current drawing, unwashed, on top

    ASSERT_TRUE(PR_Preferences::WriteInt(u"OnionSkinColor", u"enableSLTShade", 0));
    const QImage plain = GrabHostedCanvas(hosted.Host());
    // With the shade off green falls back towards 0; the 40 leaves room for rendering differences.
    EXPECT_LT(plain.pixelColor(onRed).green(), 40);  // its own colour
    EXPECT_LT(plain.pixelColor(onBlue).red(), 40);

    table.SetAllVisible(false);
    const QImage hidden = GrabHostedCanvas(hosted.Host());
    // The shade is still off, so high green at this point cannot come from a washed red square.
    EXPECT_GT(hidden.pixelColor(onRed).green(), 200);  // the background only
    ASSERT_TRUE(PR_Preferences::WriteInt(u"OnionSkinColor", u"enableSLTShade", 1));
    // Detaches the view while both objects are alive; at the end of the scope hosted is destroyed
    // before view.
    hosted.Host().SetView(nullptr);
}

}  // namespace
