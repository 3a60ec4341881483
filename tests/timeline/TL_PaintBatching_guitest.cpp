// Lines and bars sent to the painter together paint what they paint one by one: bars side by
// side, stroke kind after stroke kind, and a batch of lines around fills and direct painting.
#include "timeline/TL_PaintContext.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr TL_Colour kBatchLight = TL_MakeColour(40, 220, 40);
constexpr TL_Colour kBatchFill = TL_MakeColour(30, 30, 200);
constexpr TL_Colour kBatchDark = TL_MakeColour(200, 20, 20);

QColor BatchQColor(TL_Colour colour) {
    return {static_cast<int>(TL_Red(colour)), static_cast<int>(TL_Green(colour)), static_cast<int>(TL_Blue(colour))};
}

void BatchLine(QPainter& painter, TL_Colour colour, Qt::PenStyle style, int x1, int y1, int x2, int y2) {
    QPen pen(BatchQColor(colour));
    pen.setWidth(1);
    pen.setStyle(style);
    painter.setPen(pen);
    painter.drawLine(x1, y1, x2, y2);
}

// One bar straight on the painter, stroke by stroke: fill, left, right, top, bottom, ticks.
void ReferenceBar(QPainter& painter, const TL_BarSpan& bar, int y, int height, bool topSolid, bool bottomSolid,
                  int tickStep) {
    if (bar.width <= 2 || height <= 2) return;
    const int right = bar.x + bar.width - 1;
    const int bottom = y + height - 1;
    painter.fillRect(QRect(bar.x, y, bar.width, height), BatchQColor(kBatchFill));
    if (bar.leftEdge) BatchLine(painter, kBatchLight, Qt::SolidLine, bar.x, y, bar.x, bottom);
    if (bar.rightEdge) BatchLine(painter, kBatchDark, Qt::SolidLine, right, y, right, bottom);
    BatchLine(painter, kBatchLight, topSolid ? Qt::SolidLine : Qt::DotLine, bar.x, y, right, y);
    BatchLine(painter, kBatchDark, bottomSolid ? Qt::SolidLine : Qt::DotLine, bar.x, bottom, right, bottom);
    if (tickStep == 0) return;
    for (int k = bar.leftEdge ? 1 : 0; k < bar.width / tickStep; ++k) {
        const int tickX = bar.x + k * tickStep;
        if (tickX > 0) BatchLine(painter, kBatchDark, Qt::SolidLine, tickX, bottom, tickX, bottom - 2);
    }
}

class PaintBatchingTest : public ::testing::Test {
protected:
    PaintBatchingTest() : batched(160, 40, QImage::Format_RGB32), expected(160, 40, QImage::Format_RGB32) {
        batched.fill(Qt::white);
        expected.fill(Qt::white);
    }

    QImage batched;
    QImage expected;
    QWidget widget;
};

TEST_F(PaintBatchingTest, BarsSideBySidePaintWhatEachBarPaintsAlone) {
    // Runs of several widths, one too narrow to show, clipped ends without edges, a bar
    // starting left of the picture, with and without ticks and dotted sides.
    const std::vector<TL_BarSpan> bars = {{-7, 12, false, true}, {5, 20, true, true},  {25, 2, true, true},
                                          {27, 15, true, false}, {42, 33, false, true}, {75, 9, true, true},
                                          {84, 60, true, false}};
    struct Case {
        bool topSolid;
        bool bottomSolid;
        int tickStep;
    };
    for (const Case& c : {Case{false, true, 5}, Case{true, true, 0}, Case{true, false, 3}, Case{false, false, 12}}) {
        batched.fill(Qt::white);
        expected.fill(Qt::white);
        {
            QPainter painter(&batched);
            TL_PaintContext context(&painter, &widget);
            context.DrawBars(bars.data(), static_cast<std::int32_t>(bars.size()), 4, 19, kBatchLight, kBatchFill,
                             kBatchDark, c.topSolid, c.bottomSolid, c.tickStep);
        }
        {
            QPainter painter(&expected);
            for (const TL_BarSpan& bar : bars) ReferenceBar(painter, bar, 4, 19, c.topSolid, c.bottomSolid, c.tickStep);
        }
        EXPECT_EQ(batched, expected) << c.topSolid << c.bottomSolid << c.tickStep;
    }
}

TEST_F(PaintBatchingTest, ABatchKeepsTheOrderOfLinesFillsAndDirectPainting) {
    const auto paint = [&](QImage& image, bool batch) {
        QPainter painter(&image);
        TL_PaintContext context(&painter, &widget);
        if (batch) context.BeginLineBatch();
        context.DrawLine(0, 10, 150, 10, kBatchDark);
        context.DrawLine(10, 0, 10, 30, kBatchDark);
        context.DrawLine(0, 12, 150, 12, kBatchLight);  // another colour: the held lines go first
        context.FillRect(5, 8, 20, 6, kBatchFill);       // over the lines drawn so far
        context.DrawLine(12, 0, 12, 30, kBatchLight);
        context.GetPainter()->fillRect(QRect(11, 5, 4, 4), Qt::black);  // over the light line
        context.DrawLine(0, 6, 150, 6, kBatchDark);
        if (batch) {
            context.BeginLineBatch();  // nested: only the outer end sends the lines
            context.DrawLine(30, 0, 30, 39, kBatchLight);
            context.EndLineBatch();
            EXPECT_EQ(image.pixelColor(30, 20), QColor(Qt::white));  // still held
            context.EndLineBatch();
            EXPECT_EQ(image.pixelColor(30, 20), BatchQColor(kBatchLight));
        } else {
            context.DrawLine(30, 0, 30, 39, kBatchLight);
        }
        context.DrawLine(40, 0, 40, 39, kBatchDark);
    };
    paint(batched, true);
    paint(expected, false);
    EXPECT_EQ(batched, expected);
    EXPECT_EQ(batched.pixelColor(12, 6), BatchQColor(kBatchDark));
    EXPECT_EQ(batched.pixelColor(12, 7), QColor(Qt::black));
}

TEST_F(PaintBatchingTest, LinesHeldWhenTheContextGoesAreStillDrawn) {
    {
        QPainter painter(&batched);
        TL_PaintContext context(&painter, &widget);
        context.BeginLineBatch();
        context.DrawLine(0, 20, 159, 20, kBatchDark);
    }
    EXPECT_EQ(batched.pixelColor(80, 20), BatchQColor(kBatchDark));
}

}  // namespace
