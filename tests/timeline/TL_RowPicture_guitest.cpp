// A row's kept picture paints the pixels its calls paint straight on the painter: every kind of
// call, a row partly outside the device, the 50 % pattern under another brush origin, calls
// that change between paints; where it cannot be exact (text, a scaled painter) it keeps
// nothing and paints directly. Past their memory budget, pictures painted longest ago give up
// their images.
#include "timeline/TL_PaintContext.h"
#include "timeline/TL_RowPicture.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// At the position 7,5 the polygon reaches x = 111 and the lower far line y = 38, so both lie
// inside the device; other positions in the tests cut the row at its edges.
constexpr int kPictureWidth = 120;
constexpr int kPictureHeight = 40;

// Lines across, down and slanted, solid and dotted, in and out of a batch, fills, spans, the
// pattern and a polygon, around the origin; a line and a dotted line past the coordinates the
// toolkit takes, a rectangle of no width and one of a negative height.
void DrawEveryKind(TL_PaintContext& context, std::int32_t x, std::int32_t y, TL_Colour tint) {
    context.FillRect(x, y, 70, 19, tint);
    {
        // The block limits the batch to these thirteen lines, so the calls after it run with no
        // batch open.
        const TL_LineBatch batch(context);
        for (std::int32_t k = 0; k < 12; ++k)
            context.DrawLine(x + 5 * k, y + 3, x + 5 * k, y + 15, TL_MakeColour(0, 0, 0));
        context.DrawLine(x, y + 9, x + 69, y + 9, TL_MakeColour(255, 255, 255));
    }
    const TL_Line dotted[] = {{x, y, x + 69, y}, {x + 3, y + 18, x + 60, y + 18}};
    context.DrawLines(dotted, 2, TL_MakeColour(250, 250, 0), true);
    // The second span starts and ends at the same point, the shortest one there can be.
    const TL_Line spans[] = {{x + 71, y + 2, x + 71, y + 12}, {x + 72, y + 5, x + 72, y + 5}};
    context.FillSpans(spans, 2, TL_MakeColour(10, 200, 10));
    context.DrawLine(x + 75, y, x + 90, y + 17, TL_MakeColour(200, 0, 200));
    // The only call here whose pixels depend on the painter's brush origin, which the last case of
    // the repaint test shifts.
    context.FillPattern(x + 80, y + 1, 9, 7);
    const TL_Point triangle[] = {{x + 92, y + 2}, {x + 104, y + 16}, {x + 95, y + 17}};
    context.FillPolygon(triangle, 3, TL_MakeColour(0, 120, 255));
    // Each line is 100000 pixels long and the second runs from right to left. They are passed one
    // at a time, the first solid and the second dotted.
    const TL_Line far[] = {{x - 50000, y + 31, x + 50000, y + 31}, {x + 50000, y + 33, x - 50000, y + 33}};
    context.DrawLines(far, 1, TL_MakeColour(0, 90, 90));
    context.DrawLines(far + 1, 1, TL_MakeColour(90, 0, 90), true);
    // Red is used by these two rectangles alone. Whatever they leave when painted directly, the
    // kept picture has to leave too.
    context.FillRect(x + 3, y + 34, 0, 4, TL_MakeColour(255, 0, 0));
    context.FillRect(x + 6, y + 38, 5, -3, TL_MakeColour(255, 0, 0));
    // The tint is used here as well as in the first fill, so a changed tint alters two separate
    // calls.
    context.DrawBar(x + 20, y + 21, 30, 8, TL_MakeColour(220, 220, 220), tint, TL_MakeColour(20, 20, 20), true, false,
                    false, true, 4);
}

// Where two pictures first differ, or "" when they are equal.
std::string FirstDifference(const QImage& a, const QImage& b) {
    // Checked first because the loops read both images within the bounds of the first one.
    if (a.size() != b.size()) return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return "at " + std::to_string(x) + "," + std::to_string(y);
    return {};
}

class RowPictureTest : public ::testing::Test {
protected:
    // The picture painted through the kept picture, or straight when keep is false, over a
    // background that shows through wherever nothing is painted.
    QImage Paint(bool keep, const std::function<void(QPainter&)>& setUp, std::int32_t x, std::int32_t y,
                 TL_Colour tint, const std::function<void(TL_PaintContext&, std::int32_t, std::int32_t)>& extra = {}) {
        QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
        image.fill(qRgb(77, 66, 55));
        QPainter painter(&image);
        // Runs before the context is made, so scale, opacity and brush origin are already set on
        // the painter when the picture sees it.
        if (setUp) setUp(painter);
        TL_PaintContext context(&painter, &widget);
        // Draws on the context it is handed and not on the outer one, so the picture can pass in
        // another. Both branches use this one function, which guarantees that they make the same
        // calls.
        const auto draw = [&](TL_PaintContext& drawing) {
            DrawEveryKind(drawing, x, y, tint);
            if (extra) extra(drawing, x, y);
        };
        if (keep) {
            picture.Paint(context, x, y, draw);
        } else {
            draw(context);
        }
        return image;
    }

    QWidget widget;
    // Shared by all kept paints of one test, so each paint meets what the previous one left. The
    // test framework builds a new fixture for every test.
    TL_RowPicture picture;
};

}  // namespace

TEST_F(RowPictureTest, AKeptPictureRepaintsThePixelsOfItsCallsWhereverTheRowIs) {
    struct Case {
        const char* name;
        std::int32_t x;
        std::int32_t y;
        QPoint brushOrigin;
    };
    // Cut cases, by the 70 x 19 fill: at -33,-9 it leaves 37 x 10 pixels on the device, at 60,30
    // it leaves 60 x 10. The last two cases differ in the brush origin alone, so a picture reused
    // without regard to it would show the old pattern.
    const Case cases[] = {
        {"inside", 7, 5, {}},
        {"cut at the left and the top", -33, -9, {}},
        {"cut at the right and the bottom", 60, 30, {}},
        {"moved by one pixel", 8, 6, {}},
        {"pattern shifted by the brush origin", 8, 6, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto setUp = [&](QPainter& painter) { painter.setBrushOrigin(c.brushOrigin); };
        const QImage direct = Paint(false, setUp, c.x, c.y, TL_MakeColour(90, 140, 60));
        // The first paint at this position may still find the picture of the previous case; the
        // second one below repeats it with nothing changed.
        EXPECT_EQ(FirstDifference(Paint(true, setUp, c.x, c.y, TL_MakeColour(90, 140, 60)), direct), "");
        EXPECT_TRUE(picture.IsKept());
        EXPECT_EQ(FirstDifference(Paint(true, setUp, c.x, c.y, TL_MakeColour(90, 140, 60)), direct), "");  // reused
    }
}

TEST_F(RowPictureTest, CallsThatChangeBetweenPaintsPaintTheirNewPixels) {
    const QImage before = Paint(true, {}, 7, 5, TL_MakeColour(90, 140, 60));
    ASSERT_TRUE(picture.IsKept());
    // Only the red part of the tint moves, from 90 to 91, so even the smallest change of a colour
    // has to be noticed.
    const QImage changed = Paint(true, {}, 7, 5, TL_MakeColour(91, 140, 60));
    EXPECT_EQ(FirstDifference(changed, Paint(false, {}, 7, 5, TL_MakeColour(91, 140, 60))), "");
    // Proves that the change is visible at all; without it the comparison above could pass on an
    // outdated picture.
    EXPECT_NE(FirstDifference(changed, before), "");
    // Adds one call after all the others, which stay the same. A check that compared just the
    // earlier calls would miss the mark at 47,35.
    const auto mark = [](TL_PaintContext& context, std::int32_t x, std::int32_t y) {
        context.FillRect(x + 40, y + 30, 3, 3, TL_MakeColour(255, 0, 0));
    };
    EXPECT_EQ(FirstDifference(Paint(true, {}, 7, 5, TL_MakeColour(91, 140, 60), mark),
                              Paint(false, {}, 7, 5, TL_MakeColour(91, 140, 60), mark)),
              "");
}

TEST_F(RowPictureTest, WhatCannotBeKeptExactlyIsPaintedDirectlyAndNothingIsKept) {
    const auto text = [](TL_PaintContext& context, std::int32_t x, std::int32_t y) {
        context.DrawText(x + 2, y + 20, 11, UT_String(u"Row"), TL_MakeColour(0, 0, 0), 0);
    };
    const QImage withText = Paint(false, {}, 7, 5, TL_MakeColour(90, 140, 60), text);
    EXPECT_EQ(FirstDifference(Paint(true, {}, 7, 5, TL_MakeColour(90, 140, 60), text), withText), "");
    EXPECT_FALSE(picture.IsKept());

    // At 1.5 the pixels of an unscaled image no longer match those of the device, so stretching it
    // would not give what the scaled calls paint.
    const auto scaled = [](QPainter& painter) { painter.scale(1.5, 1.5); };
    (void)Paint(true, {}, 7, 5, TL_MakeColour(90, 140, 60));
    // The picture must be kept at this point, so that the check after the scaled paint shows it
    // was given up and not merely never made.
    ASSERT_TRUE(picture.IsKept());
    EXPECT_EQ(FirstDifference(Paint(true, scaled, 7, 5, TL_MakeColour(90, 140, 60)),
                              Paint(false, scaled, 7, 5, TL_MakeColour(90, 140, 60))),
              "");
    EXPECT_FALSE(picture.IsKept());

    // At half opacity, calls that overlap blend one after another. For the white line on the fill,
    // red goes from 77 to about 83 and then about 169, while one finished image blended once would
    // give 166.
    const auto translucent = [](QPainter& painter) { painter.setOpacity(0.5); };
    (void)Paint(true, {}, 7, 5, TL_MakeColour(90, 140, 60));
    EXPECT_EQ(FirstDifference(Paint(true, translucent, 7, 5, TL_MakeColour(90, 140, 60)),
                              Paint(false, translucent, 7, 5, TL_MakeColour(90, 140, 60))),
              "");
    EXPECT_FALSE(picture.IsKept());
}

TEST(RowPictureBudget, PicturesPaintedLongestAgoGiveUpTheirImagesPastTheBudgetAndPaintTheSameAfter) {
    constexpr int kWidth = 2000;
    constexpr int kHeight = 1000;  // 8 MB an image
    constexpr std::size_t kImageBytes = std::size_t{kWidth} * kHeight * 4;
    // Two more pictures than the budget has room for. If ten images fitted, twelve would be
    // painted and at least the first two would have to give way.
    const std::size_t count = TL_RowPicture::kImageBudgetBytes / kImageBytes + 2;
    QWidget widget;
    QImage device(kWidth, kHeight, QImage::Format_RGB32);
    // The byte count is shared by all pictures of the process, so the end of the test compares
    // with this value and not with zero.
    const std::size_t before = TL_RowPicture::GetKeptImageBytes();
    std::vector<std::unique_ptr<TL_RowPicture>> pictures;
    const auto paint = [&](TL_RowPicture& picture, TL_Colour colour) {
        // White again before every paint, so the pixels read later can only come from the latest
        // one.
        device.fill(Qt::white);
        QPainter painter(&device);
        TL_PaintContext context(&painter, &widget);
        picture.Paint(context, 0, 0, [&](TL_PaintContext& drawing) {
            drawing.FillRect(0, 0, kWidth, kHeight, colour);
            drawing.DrawLine(10, 20, 30, 20, TL_MakeColour(0, 0, 0));
        });
    };
    for (std::size_t i = 0; i < count; ++i) {
        pictures.push_back(std::make_unique<TL_RowPicture>());
        paint(*pictures.back(), TL_MakeColour(10, 20, static_cast<std::uint32_t>(i)));
        // The picture just painted keeps its image; room is made at the cost of older ones.
        EXPECT_TRUE(pictures.back()->IsKept());
        EXPECT_LE(TL_RowPicture::GetKeptImageBytes(), TL_RowPicture::kImageBudgetBytes);
    }
    EXPECT_FALSE(pictures.front()->IsKept());  // painted longest ago
    // The same calls as the first time, with the blue value 0 of index 0, now that the image is
    // gone.
    paint(*pictures.front(), TL_MakeColour(10, 20, 0));
    EXPECT_TRUE(pictures.front()->IsKept());
    // The first point lies on the fill, the second on the black line from 10 to 30 at y = 20.
    EXPECT_EQ(device.pixel(500, 500), qRgb(10, 20, 0));
    EXPECT_EQ(device.pixel(20, 20), qRgb(0, 0, 0));
    // Destroying a picture has to take its bytes off the shared count.
    pictures.clear();
    EXPECT_EQ(TL_RowPicture::GetKeptImageBytes(), before);
}
