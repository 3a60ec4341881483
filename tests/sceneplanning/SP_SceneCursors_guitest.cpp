/*
 * Sets each cursor id on a widget through the cursor manager and compares the widget's shape, hot
 * spot and picture with a table.
 */
#include "editing/RM_CursorManager.h"

#include "platform/UT_ResourceImages.h"

#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace sp_scene_cursors_test {

// The cursors the scene tools answer, as the cursor manager shows them.
TEST(SP_SceneCursors, TheSceneToolsCursorsHaveTheirPicturesAndHotSpots) {
    RM_CursorManager cursors;
    // Rows for stock shapes carry no picture and an empty hot spot, since only the shape is
    // checked for them.
    const struct {
        std::int32_t id;
        Qt::CursorShape shape;
        const char16_t* picture;
        QPoint hotSpot;
    } cases[] = {
        {1, Qt::ArrowCursor, nullptr, {}},
        {2, Qt::BitmapCursor, u"select.png", {8, 3}},
        {3, Qt::SizeAllCursor, nullptr, {}},
        {5, Qt::BitmapCursor, u"rotate_c.png", {18, 14}},
        {7, Qt::SizeHorCursor, nullptr, {}},
        {9, Qt::SizeVerCursor, nullptr, {}},
        {11, Qt::BitmapCursor, u"handclose.png", {15, 12}},
        {12, Qt::BitmapCursor, u"handopen.png", {15, 12}},
        {43, Qt::BitmapCursor, u"zoomout.png", {12, 12}},
        {44, Qt::BitmapCursor, u"zoomin.png", {12, 12}},
        {49, Qt::BitmapCursor, u"AddKeyPoint.png", {15, 14}},
        {50, Qt::BitmapCursor, u"add_control_point.png", {15, 14}},
        {51, Qt::BitmapCursor, u"resize0.png", {12, 14}},
        {54, Qt::BitmapCursor, u"resize45.png", {14, 13}},
        {57, Qt::BitmapCursor, u"resize90.png", {15, 13}},
        {60, Qt::BitmapCursor, u"resizem45.png", {16, 14}},
    };
    QWidget widget;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Starts every row from a shape that is not in the table. Otherwise a call that did
        // nothing could pass on the bitmap cursor left by the row before.
        widget.setCursor(Qt::IBeamCursor);
        cursors.SetCursor(c.id, &widget);
        EXPECT_EQ(widget.cursor().shape(), c.shape);
        if (c.picture == nullptr) continue;
        EXPECT_EQ(widget.cursor().hotSpot(), c.hotSpot);
        const QImage expected =
            UT_LoadResourcePixmap(UT_String(u"cursors/win32/") + UT_String(std::u16string(c.picture))).toImage();
        // Two null images compare equal, so a picture that failed to load must stop the test
        // before the comparison. The pixmaps are compared as images because QPixmap offers no
        // comparison by content.
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(widget.cursor().pixmap().toImage(), expected);
    }
}

}  // namespace sp_scene_cursors_test
