/*
 * Covers the parts that need real Qt pixmaps and widgets, so a QApplication has to exist before
 * the tests run. Bitmaps are checked for empty sizes and for who frees the pixmap, then one is
 * drawn on through a device context and read back as an image. The last case checks the window
 * reference with a widget and without one.
 */
#include "platform/PL_Bitmap.h"
#include "platform/PL_DeviceContext.h"
#include "platform/PL_WindowRef.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

TEST(PL_Bitmap, AZeroSizedBitmapIsEmptyWithDepthOne) {
    for (const auto& [width, height] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-3, 4}}) {
        const PL_Bitmap bitmap(width, height);
        EXPECT_FALSE(bitmap.IsValid());
        EXPECT_EQ(bitmap.GetPixmap(), nullptr);
        EXPECT_EQ(bitmap.GetDepth(), 1);
    }
    const PL_Bitmap empty;
    EXPECT_EQ(empty.GetDepth(), 1);
}

TEST(PL_Bitmap, CopiesShareOnePixmapThatTheLastOneFrees) {
    PL_Bitmap copy;
    {
        const PL_Bitmap original(16, 8);
        ASSERT_TRUE(original.IsValid());
        EXPECT_EQ(original.GetPixmap()->size(), QSize(16, 8));
        EXPECT_EQ(original.GetDepth(), original.GetPixmap()->depth());
        copy = original;
        EXPECT_EQ(copy.GetPixmap(), original.GetPixmap());
    }
    EXPECT_TRUE(copy.IsValid());  // still alive through the copy
    QPixmap mine(4, 4);
    {
        // With false the bitmap merely points at the caller's pixmap. Deleting it would be fatal
        // here, since it lives on the stack.
        const PL_Bitmap borrowed(&mine, false);
        EXPECT_EQ(borrowed.GetPixmap(), &mine);
    }
    EXPECT_FALSE(mine.isNull());  // not the bitmap's to free
}

TEST(PL_DeviceContext, BeginOnABitmapDrawsIntoItsPixmap) {
    const PL_Bitmap bitmap(8, 8);
    bitmap.GetPixmap()->fill(Qt::white);
    {
        // The block ends the context before the pixmap is read back below.
        PL_DeviceContext dc;
        dc.Begin(bitmap);
        ASSERT_NE(dc.GetPainter(), nullptr);
        EXPECT_TRUE(dc.GetPainter()->isActive());
        dc.SetPixel({3, 4}, 0x00FF00);
        std::int32_t height = 0;
        // Starts at -1 so that the check for zero or more proves it was written.
        std::int32_t descent = -1;
        dc.GetTextMetrics(height, descent);
        EXPECT_GT(height, 0);
        EXPECT_GE(descent, 0);
        EXPECT_GT(dc.GetTextWidth(u"Wide"), dc.GetTextWidth(u"W"));
    }  // the owned painter ends here
    const QImage image = bitmap.GetPixmap()->toImage();
    EXPECT_EQ(image.pixel(3, 4), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(4, 4), qRgb(255, 255, 255));
}

TEST(PL_WindowRef, GivesTheWidgetsRectangleAndNothingWithoutOne) {
    QWidget widget;
    widget.resize(120, 80);
    const PL_WindowRef window(&widget);
    UT_IntRect rect;
    window.GetClientRect(rect);
    // The corners are inclusive: a width of 120 gives 119 as the last column, a height of 80 gives
    // 79 as the last row.
    EXPECT_EQ(rect, (UT_IntRect{{0, 0}, {119, 79}}));

    const PL_WindowRef unbound;
    // Filled with values of its own, to show that a reference without a widget leaves the caller's
    // rectangle alone.
    UT_IntRect untouched{{1, 1}, {2, 2}};
    unbound.GetClientRect(untouched);
    EXPECT_EQ(untouched, (UT_IntRect{{1, 1}, {2, 2}}));
    EXPECT_EQ(unbound.GetCursorPosition(), (UT_Point{0, 0}));
    EXPECT_EQ(unbound.GetWindowHandle(), 0u);
}
