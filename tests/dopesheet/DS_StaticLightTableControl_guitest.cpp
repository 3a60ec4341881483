/*
 * Exercises the light table control, which keeps pinned drawings as entries under a key of scene
 * number, level id and drawing id and paints them in two passes, below and above the current
 * drawing. The first group of tests works on the entries: adding, flags, removal, refreshing after
 * an edit and emptying with the project. The second draws whole frames in software and compares a
 * pass painted from its kept picture with one rendered directly. It also counts how often a pass
 * is rendered, which must follow from changes to what the pass shows. Both groups share a fixture
 * whose control starts empty for each test.
 */
#include "tests/dopesheet/GridTestSupport.h"

#include "dopesheet/DS_StaticLightTableControl.h"

#include "tests/support/MessageRecorder.h"

#include "drawing/GR_DrawingObj.h"
#include "drawing/render/GR_CanvasBinding.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_RendererAdaptorObj.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_MessageHandlerScope.h"
#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "render/views/VL_Views.h"

#include <QtWidgets/QApplication>
#include "scene/AS_DopeSheetDrawingObj.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class LightTableControlTest : public DopeSheetGridTest {
protected:
    // Pins the drawing exposed at frame 0 and returns its key for later calls. The level needs a
    // drawing there that is not pinned yet, as adding a key twice returns null and fails the
    // check.
    DS_LightTableKey Pin(AS_VectorGraphicLevelObj& level) {
        AS_DopeSheetDrawingObj* drawing = level.GetDrawingAtFrame(0);
        const DS_LightTableKey key{scene->GetNumber(), level.GetId(), drawing->GetId()};
        EXPECT_NE(control.AddDrawing(drawing, key, QStringLiteral("pin"), 0xFFFFFF, true), nullptr);
        return key;
    }

    DS_StaticLightTableControl control;
};

TEST_F(LightTableControlTest, PinningTwiceAddsOneEntryWithItsPicture) {
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 30.0, 2);
    const DS_LightTableKey key = Pin(*level);
    // The second add returns null and leaves the entry as it was, so the name below is still "pin"
    // and not "again".
    EXPECT_EQ(control.AddDrawing(level->GetDrawingAtFrame(0), key, QStringLiteral("again"), 0, true), nullptr);
    EXPECT_EQ(control.AddDrawing(nullptr, {1, 2, 3}, QStringLiteral("none"), 0, true), nullptr);
    ASSERT_EQ(control.GetEntries().size(), 1U);
    const DS_LightTableEntry& entry = control.GetEntries().begin()->second;
    EXPECT_EQ(entry.name, QStringLiteral("pin"));
    EXPECT_EQ(entry.picture.size(), QSize(64, 61));
    // A new entry belongs to the underlay and is visible.
    EXPECT_EQ(entry.overlay, 0);
    EXPECT_EQ(entry.visible, 1);
    // The stamp is the version of the drawing that the picture was made from; a refresh finds an
    // edited drawing by it.
    EXPECT_EQ(entry.stamp, level->GetDrawingAtFrame(0)->GetLoadedDrawing()->GetVersionId());
    EXPECT_EQ(control.AddByKey(key, 0), nullptr);  // already pinned
    // The level has no drawing with this id, so nothing is added.
    EXPECT_EQ(control.AddByKey({scene->GetNumber(), level->GetId(), 999}, 0), nullptr);
}

TEST_F(LightTableControlTest, ShowOnlyKeepsExactlyThatEntryAndTogglesChangeOneEntry) {
    const DS_LightTableKey a = Pin(*AddSquareLevel(*scene, red, 30.0));
    const DS_LightTableKey b = Pin(*AddSquareLevel(*scene, red, 20.0));
    const DS_LightTableKey c = Pin(*AddSquareLevel(*scene, red, 10.0));
    // Everything is hidden and then a is shown, so ShowOnly(b) has to both hide an entry and show
    // one.
    control.SetAllVisible(false);
    control.ToggleVisible(a);
    control.ShowOnly(b);
    EXPECT_EQ(control.Find(a)->visible, 0);
    EXPECT_EQ(control.Find(b)->visible, 1);
    EXPECT_EQ(control.Find(c)->visible, 0);
    control.ToggleOverlay(c);
    EXPECT_EQ(control.Find(c)->overlay, 1);
    control.SetAllOverlay(false);
    EXPECT_EQ(control.Find(c)->overlay, 0);
    EXPECT_TRUE(control.Remove(b));
    // The key is gone after the first removal, so the second reports false.
    EXPECT_FALSE(control.Remove(b));
    EXPECT_EQ(control.GetEntries().size(), 2U);
}

TEST_F(LightTableControlTest, AnEditedDrawingIsRenderedAgainOnRefresh) {
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 30.0);
    const DS_LightTableKey key = Pin(*level);
    // Nothing has changed since the pin, so there is nothing to render.
    EXPECT_FALSE(control.RefreshStale());
    // A new version id is what an edit leaves behind; the stamp in the entry is now out of date.
    level->GetDrawingAtFrame(0)->GetLoadedDrawing()->RenewVersionId();
    EXPECT_TRUE(control.RefreshStale());
    EXPECT_EQ(control.Find(key)->stamp, level->GetDrawingAtFrame(0)->GetLoadedDrawing()->GetVersionId());
    // Works without any stale entry, unlike the refresh.
    EXPECT_TRUE(control.RerenderAll());
}

TEST_F(LightTableControlTest, ReplacingTheProjectEmptiesTheTable) {
    Pin(*AddSquareLevel(*scene, red, 30.0));
    SetCurrentAnimationSet(nullptr);
    control.FollowCurrentProject();
    EXPECT_TRUE(control.GetEntries().empty());
    // The project becomes current again, but the entries do not come back: the table is empty and
    // has nothing to refresh.
    SetCurrentAnimationSet(&project);
    EXPECT_FALSE(control.RefreshStale());
}

TEST_F(LightTableControlTest, ADrawingNotInMemoryIsLoadedAfterThePassNeverInsideIt) {
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 30.0);
    Pin(*level);
    level->GetDrawingAtFrame(0)->ClearDrawing();  // its content is gone from memory
    // Declared before the scope that points to it, so it is destroyed after the scope.
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    GR_GraphicOps context(GR_GetDefaultRendererAdaptor());
    control.DrawUnderlay(context);
    // A second paint before the event loop runs must not lead to a second report.
    control.DrawUnderlay(context);
    EXPECT_TRUE(messages.kinds.empty());  // nothing is loaded, nor reported, while painting
    EXPECT_EQ(level->GetDrawingAtFrame(0)->GetLoadedDrawing(), nullptr);
    // The load waits for the event loop, so it can run here and not during the two paints above.
    QApplication::processEvents();
    EXPECT_LE(messages.kinds.size(), 1U);  // one load after the paint, reported at most once
}

}  // namespace

namespace {

// A software frame of the drawing view with only the light table's two passes, as the drawing
// view draws them around its current drawing.
class LightTableFrameTest : public LightTableControlTest {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 150;

    LightTableFrameTest() {
        view.SetFieldSize(5000);
        // The cast keeps the fraction: 200 / 150 in integers would be 1.
        view.SetAspectRatio(static_cast<double>(kWidth) / kHeight);
        (void)canvas.SetSize(kWidth, kHeight, 32);
        canvas.SetViewport(0, 0, kWidth, kHeight);
        canvas.SetBackgroundColor(CM_ColorRGBA(255, 255, 255, 255));
    }

    QImage Frame() {
        GR_GraphicOps context(&renderer);
        context.SetViewport(0, 0, kWidth, kHeight);
        context.SetView(&view);
        context.SetPaletteList(scene->GetPaletteList(), scene->GetNumber());
        VS_Matrix4 projection;
        // Taken from the view for each frame, so that a pan set between two frames shows in the
        // next one.
        view.GetProjectionMatrix(projection, 0.0);
        context.SetProjectionMatrix(projection);
        context.SetCameraMatrix(VS_Matrix4::MakeIdentity());
        // Declared after the context, so it is released before the context on return.
        GR_CanvasBinding binding(context, &canvas);
        EXPECT_TRUE(canvas.BeginFrame(true, true, false));
        renderer.BeginRender();
        // The underlay goes first, so that the overlay covers it where they overlap.
        control.DrawUnderlay(context);
        control.DrawOverlay(context);
        renderer.EndRender();
        canvas.EndFrame(true);
        // A deep copy, so the image keeps its pixels when the next frame paints the same canvas.
        return canvas.GetImage().copy();
    }

    VL_DrawingView view;
    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer renderer{false, false, false, false, true, true, false};
};

// Pixels of the two frames whose channels differ by more than the tolerance.
int DifferingPixels(const QImage& a, const QImage& b, int tolerance) {
    // Walks the size of the first image, so the second must be at least as large. Alpha is not
    // compared, and with tolerance 0 any difference in a colour channel counts.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++count;
        }
    }
    return count;
}

TEST_F(LightTableFrameTest, APassPictureShowsWhatRenderingTheDrawingsShows) {
    const UT_UniqueId blue = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(0, 0, 255, 255));
    Pin(*AddSquareLevel(*scene, red, 1800.0));
    const DS_LightTableKey over = Pin(*AddSquareLevel(*scene, blue, 600.0));
    // The small blue square moves to the overlay, above the large red one. The centre then shows
    // blue, and 25 pixels below it the red of the underlay shows alone.
    control.ToggleOverlay(over);
    for (const int shade : {1, 0}) {
        ASSERT_TRUE(PR_Preferences::WriteInt(u"OnionSkinColor", u"enableSLTShade", shade));
        // Without caching the drawings are rendered straight into the frame, which gives the
        // reference for the cached one.
        control.SetPassCaching(false);
        const QImage direct = Frame();
        control.SetPassCaching(true);
        const QImage cached = Frame();
        EXPECT_EQ(cached.pixel(kWidth / 2, kHeight / 2), direct.pixel(kWidth / 2, kHeight / 2));  // the blue square
        EXPECT_EQ(cached.pixel(kWidth / 2, kHeight / 2 + 25), direct.pixel(kWidth / 2, kHeight / 2 + 25));  // red
        EXPECT_EQ(cached.pixel(2, 2), direct.pixel(2, 2));  // the background
        // Only the squares' anti-aliased edges may differ, by their rounding.
        EXPECT_EQ(DifferingPixels(cached, direct, 2), 0) << "shade " << shade;
        // At tolerance 0 up to 200 * 150 / 50 = 600 pixels may differ, the limit itself excluded.
        EXPECT_LT(DifferingPixels(cached, direct, 0), kWidth * kHeight / 50) << "shade " << shade;
    }
    const QColor washed = [&] {
        // The loop ended with the shade at 0, so it is switched on again for this frame.
        EXPECT_TRUE(PR_Preferences::WriteInt(u"OnionSkinColor", u"enableSLTShade", 1));
        return QColor(Frame().pixel(kWidth / 2, kHeight / 2 + 25));
    }();
    EXPECT_GT(washed.green(), 90);  // lighter than the drawing's own red
}

TEST_F(LightTableFrameTest, APassPictureIsRenderedAgainOnlyWhenWhatItShowsChanges) {
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 1800.0);
    const DS_LightTableKey key = Pin(*level);
    const DS_LightTableKey other = Pin(*AddSquareLevel(*scene, red, 900.0));
    ASSERT_TRUE(PR_Preferences::WriteInt(u"OnionSkinColor", u"enableSLTShade", 1));
    (void)Frame();
    EXPECT_EQ(control.GetPassRenderCount(), 1);  // the underlay; nothing shows over
    (void)Frame();
    (void)Frame();
    EXPECT_EQ(control.GetPassRenderCount(), 1);

    // Returns how many passes are rendered in the one frame after the change. The frames drawn
    // above matter: without them the first call would also count the first rendering.
    const auto rendersAfter = [&](const auto& change) {
        const int before = control.GetPassRenderCount();
        change();
        (void)Frame();
        return control.GetPassRenderCount() - before;
    };
    EXPECT_EQ(rendersAfter([&] { level->GetDrawingAtFrame(0)->GetLoadedDrawing()->RenewVersionId(); }), 1);
    // The entry leaves the underlay and enters the overlay, so both pictures are out of date.
    EXPECT_EQ(rendersAfter([&] { control.ToggleOverlay(other); }), 2);  // both passes change
    EXPECT_EQ(rendersAfter([&] { control.ToggleVisible(other); }), 0);  // the overlay empties, the underlay stays
    EXPECT_EQ(rendersAfter([&] { (void)PR_Preferences::WriteInt(u"OnionSkinColor", u"enableSLTShade", 0); }), 1);
    EXPECT_EQ(rendersAfter([&] { view.SetPan(0.1, 0.0); }), 1);
    // A width of 210 instead of 200 makes the kept picture the wrong size.
    EXPECT_EQ(rendersAfter([&] {
                  (void)canvas.SetSize(kWidth + 10, kHeight, 32);
                  canvas.SetViewport(0, 0, kWidth + 10, kHeight);
              }),
              1);
    // With no change there is no rendering, which shows that the counts above come from the
    // changes.
    EXPECT_EQ(rendersAfter([] {}), 0);
    // The other entry was hidden above, so removing this one leaves nothing visible.
    control.Remove(key);
    EXPECT_EQ(rendersAfter([] {}), 0);  // nothing left to show
    // The test switched this preference to 0, so it is set to 1 again at the end.
    ASSERT_TRUE(PR_Preferences::WriteInt(u"OnionSkinColor", u"enableSLTShade", 1));
}

}  // namespace
