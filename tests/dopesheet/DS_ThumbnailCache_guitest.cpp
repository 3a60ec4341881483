/*
 * Exercises the cache that keeps one rendered thumbnail for each drawing, found by scene, level
 * and drawing. The tests compare pixmap cache keys: an equal key means the kept picture was
 * served, a different one that it was rendered anew. They go through invalidation, an edit,
 * removal, painting in the grid and the picture's size under two configurations.
 */
#include "tests/dopesheet/GridTestSupport.h"

#include "drawing/GR_DrawingObj.h"
#include "scene/AS_DopeSheetDrawingObj.h"

#include <gtest/gtest.h>

namespace {

// The edition's sizes with the configured thumbnail size switched off.
class SquareThumbnailConfig : public GridTestConfig {
protected:
    bool FillTables() override {
        // The base tables come first, so that the flag set next is not overwritten by them.
        GridTestConfig::FillTables();
        SetFlag(23, false);
        return true;
    }
};

TEST_F(DopeSheetGridTest, AThumbnailIsRenderedOnceAndAgainOnlyAfterInvalidation) {
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 30.0, 4);
    AS_VectorGraphicLevelObj* other = AddSquareLevel(*scene, red, 30.0, 4);
    AS_DopeSheetDrawingObj& drawing = *level->GetDrawingAtFrame(0);
    // A drawing without an entry has nothing out of date, so the answer is true and not false.
    EXPECT_TRUE(cache.IsUpToDate(*scene, *level, drawing));  // no entry yet
    const QPixmap* first = cache.GetThumbnail(*scene, *level, drawing);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), QSize(90, 52));
    // The key is kept as a number, so the comparison below does not need the old pixmap.
    const qint64 key = first->cacheKey();
    EXPECT_EQ(cache.GetThumbnail(*scene, *level, drawing)->cacheKey(), key);  // reused

    cache.Invalidate(*scene, *level, drawing);
    EXPECT_FALSE(cache.IsUpToDate(*scene, *level, drawing));
    EXPECT_NE(cache.GetThumbnail(*scene, *level, drawing)->cacheKey(), key);
    EXPECT_TRUE(cache.IsUpToDate(*scene, *level, drawing));

    ASSERT_NE(cache.GetThumbnail(*scene, *other, *other->GetDrawingAtFrame(0)), nullptr);
    EXPECT_EQ(cache.GetCount(), 2U);
    // Drops the entries of this level; the other level's one stays, so the count goes from 2 to 1.
    cache.RemoveLevel(*scene, *level);
    EXPECT_EQ(cache.GetCount(), 1U);
    cache.Clear();
    EXPECT_EQ(cache.GetCount(), 0U);
}

TEST_F(DopeSheetGridTest, DrawingCellsShowTheirThumbnailWhenThumbnailsAreOn) {
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 30.0, 4);
    DS_DopeSheetGrid& g = MakeGrid(8);
    g.resize(900, 200);
    cache.SetWidget(&g);
    // Grabbing the viewport paints the cells, and this fills the cache before it is asked below.
    const QImage image = g.viewport()->grab().toImage();
    const QRect cell = g.CellGeometryAt(1, RowOf(*level));
    const QPixmap* thumbnail = cache.GetThumbnail(*scene, *level, *level->GetDrawingAtFrame(1));
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(cache.GetCount(), 1U);  // four frames of one drawing, one rendering
    // The thumbnail less 8 pixels at each side, stretched from (2, 2) to (91, 53).
    const QImage expected = thumbnail->toImage().copy(8, 0, 74, 52).scaled(90, 52);
    // Compares the middle of the 90 by 52 picture, (45, 26), moved by the 2 pixels at which it
    // starts in the cell.
    EXPECT_EQ(image.pixelColor(cell.topLeft() + QPoint(2 + 45, 2 + 26)), expected.pixelColor(45, 26));
    // The point at x = 95 lies right of the picture, which ends at 91, so a different colour there
    // shows that the picture was really drawn.
    EXPECT_NE(image.pixelColor(cell.topLeft() + QPoint(2 + 45, 2 + 26)), image.pixelColor(cell.topLeft() + QPoint(95, 30)));
}

TEST_F(DopeSheetGridTest, AnEditedDrawingIsRenderedAgainAndAnUnchangedOneServedFromTheMap) {
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 30.0, 4);
    AS_DopeSheetDrawingObj& drawing = *level->GetDrawingAtFrame(0);
    const qint64 key = cache.GetThumbnail(*scene, *level, drawing)->cacheKey();
    EXPECT_TRUE(cache.IsUpToDate(*scene, *level, drawing));
    drawing.GetLoadedDrawing()->RenewVersionId();  // as an edit does
    EXPECT_FALSE(cache.IsUpToDate(*scene, *level, drawing));
    const qint64 edited = cache.GetThumbnail(*scene, *level, drawing)->cacheKey();
    EXPECT_NE(edited, key);
    // The new rendering is kept in turn, so a second request returns the same key.
    EXPECT_EQ(cache.GetThumbnail(*scene, *level, drawing)->cacheKey(), edited);
}

TEST_F(DopeSheetGridTest, WithoutTheConfiguredSizeThumbnailsAreSquare) {
    // Installed before the first thumbnail is asked for, so that the picture is made at the size
    // this configuration gives.
    UT_Config::SetInstance(new SquareThumbnailConfig());  // the registry owns it
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 30.0);
    const QPixmap* picture = cache.GetThumbnail(*scene, *level, *level->GetDrawingAtFrame(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(50, 50));
}

}  // namespace
