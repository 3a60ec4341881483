#include "tests/dopesheet/GridTestSupport.h"

#include "render/views/DS_StaticLightTableControl.h"

#include "tests/support/MessageRecorder.h"

#include "drawing/GR_DrawingObj.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_RendererAdaptorObj.h"
#include "platform/UT_MessageHandlerScope.h"

#include <QtWidgets/QApplication>
#include "scene/AS_DopeSheetDrawingObj.h"

#include <gtest/gtest.h>

namespace {

class LightTableControlTest : public DopeSheetGridTest {
protected:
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
    EXPECT_EQ(control.AddDrawing(level->GetDrawingAtFrame(0), key, QStringLiteral("again"), 0, true), nullptr);
    EXPECT_EQ(control.AddDrawing(nullptr, {1, 2, 3}, QStringLiteral("none"), 0, true), nullptr);
    ASSERT_EQ(control.GetEntries().size(), 1U);
    const DS_LightTableEntry& entry = control.GetEntries().begin()->second;
    EXPECT_EQ(entry.name, QStringLiteral("pin"));
    EXPECT_EQ(entry.picture.size(), QSize(64, 61));
    EXPECT_EQ(entry.overlay, 0);
    EXPECT_EQ(entry.visible, 1);
    EXPECT_EQ(entry.stamp, level->GetDrawingAtFrame(0)->GetLoadedDrawing()->GetVersionId());
    EXPECT_EQ(control.AddByKey(key, 0), nullptr);  // already pinned
    EXPECT_EQ(control.AddByKey({scene->GetNumber(), level->GetId(), 999}, 0), nullptr);
}

TEST_F(LightTableControlTest, ShowOnlyKeepsExactlyThatEntryAndTogglesChangeOneEntry) {
    const DS_LightTableKey a = Pin(*AddSquareLevel(*scene, red, 30.0));
    const DS_LightTableKey b = Pin(*AddSquareLevel(*scene, red, 20.0));
    const DS_LightTableKey c = Pin(*AddSquareLevel(*scene, red, 10.0));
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
    EXPECT_FALSE(control.Remove(b));
    EXPECT_EQ(control.GetEntries().size(), 2U);
}

TEST_F(LightTableControlTest, AnEditedDrawingIsRenderedAgainOnRefresh) {
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 30.0);
    const DS_LightTableKey key = Pin(*level);
    EXPECT_FALSE(control.RefreshStale());
    level->GetDrawingAtFrame(0)->GetLoadedDrawing()->RenewVersionId();
    EXPECT_TRUE(control.RefreshStale());
    EXPECT_EQ(control.Find(key)->stamp, level->GetDrawingAtFrame(0)->GetLoadedDrawing()->GetVersionId());
    EXPECT_TRUE(control.RerenderAll());
}

TEST_F(LightTableControlTest, ReplacingTheProjectEmptiesTheTable) {
    Pin(*AddSquareLevel(*scene, red, 30.0));
    SetCurrentAnimationSet(nullptr);
    control.FollowCurrentProject();
    EXPECT_TRUE(control.GetEntries().empty());
    SetCurrentAnimationSet(&project);
    EXPECT_FALSE(control.RefreshStale());
}

TEST_F(LightTableControlTest, ADrawingNotInMemoryIsLoadedAfterThePassNeverInsideIt) {
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 30.0);
    Pin(*level);
    level->GetDrawingAtFrame(0)->ClearDrawing();  // its content is gone from memory
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    GR_GraphicOps context(GR_GetDefaultRendererAdaptor());
    control.DrawUnderlay(context);
    control.DrawUnderlay(context);
    EXPECT_TRUE(messages.kinds.empty());  // nothing is loaded, nor reported, while painting
    EXPECT_EQ(level->GetDrawingAtFrame(0)->GetLoadedDrawing(), nullptr);
    QApplication::processEvents();
    EXPECT_LE(messages.kinds.size(), 1U);  // one load after the paint, reported at most once
}

}  // namespace
