/*
 * Checks how a view chooses among the objects drawn near the pointer. A test fills a table of
 * pixels, asks the view to pick with or without a search of the neighbouring pixels, and compares
 * the object that wins. A ghost path is picked the same way and then handed to a tool, to show
 * that the pick itself succeeds while the tool's operation stays uncalled.
 */
#include "sceneplanning/SP_PlainCanvasTool.h"
#include "sceneplanning/SP_PickableGhostSpline.h"
#include "sceneplanning/SP_PickablePegLevelObj.h"
#include "sceneplanning/SP_PickableSplinePointObj.h"

#include "render/views/CSceneView.h"

#include "scene/AS_PegLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

namespace {

// A top view whose picking pass is a table of pixels.
class TablePickingView : public CSceneView {
public:
    TablePickingView() : CSceneView(nullptr, nullptr, false, QStringLiteral("TopView")) {}
    bool PreparePicking() override { return true; }
    std::map<std::pair<int, int>, SP_PickableObj*> pixels;

protected:
    // A pixel missing from the table picks nothing, so the search around the pointer may read
    // coordinates that no test filled in.
    SP_PickableObj* PickPixel(std::int32_t x, std::int32_t y) const override {
        const auto found = pixels.find({x, y});
        return found != pixels.end() ? found->second : nullptr;
    }
};

class TransformTool : public SP_PlainCanvasTool {
public:
    int picks = 0;
    void OnPickKeyFramePoint(AS_DopeSheetLevelObj* /*peg*/, std::int32_t /*key*/) override { ++picks; }
};

TEST(SP_PickRanking, APathPointTwoPixelsAwayWinsOverThePegUnderThePointer) {
    const std::unique_ptr<AS_PegLevelObj> peg = CreatePegLevel(u"P", 1, 10);
    SP_PickablePegLevelObj path(peg.get(), 0);
    SP_PickablePegLevelObj otherPath(peg.get(), 1);
    SP_PickableSplinePointObj point(peg.get(), 2);
    TablePickingView view;
    view.pixels[{20, 20}] = &path;
    view.pixels[{21, 20}] = &otherPath;  // equal rank: never replaces
    EXPECT_EQ(view.Pick({20, 20}, true), &path);
    view.pixels[{22, 21}] = &point;      // (2, 1)
    EXPECT_EQ(view.Pick({20, 20}, true), &point);
    // Without the search the pointer's own pixel decides, and the point's better rank two pixels
    // away is not seen.
    EXPECT_EQ(view.Pick({20, 20}, false), &path);
}

TEST(SP_PickRanking, AGhostPathUnderTheTransformToolDoesNothing) {
    const std::unique_ptr<AS_PegLevelObj> peg = CreatePegLevel(u"P", 1, 10);
    const std::unique_ptr<AS_VectorGraphicLevelObj> element = AS_VectorGraphicLevelObj::Create(u"V", 2);
    SP_PickableGhostSpline ghost(peg.get(), element.get());
    TablePickingView view;
    view.pixels[{5, 5}] = &ghost;
    TransformTool tool;
    SP_PickableObj* picked = view.Pick({5, 5}, true);
    ASSERT_EQ(picked, &ghost);
    picked->Visit(&tool);
    // The ghost is found but does not turn into a key-point pick, so the count stays 0 and the
    // cursor is the default 1.
    EXPECT_EQ(tool.picks, 0);
    EXPECT_EQ(picked->QueryCursorId(&tool), 1);
}

}  // namespace
