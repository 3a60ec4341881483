// The marks of frame cells painted on pictures: exposure outlines, keyframe blocks, drawing
// marks in wide and narrow cells, and the peg table's key pictures against a kept strip
// (PV_UPDATE_GOLDEN=1 writes the strip anew).
#include "tests/timeline/TimelineControlSupport.h"

#include "timeline/TL_Bitmap.h"
#include "timeline/TL_FrameSymbols.h"
#include "timeline/TL_PaintContext.h"

#include "tests/platform/ResourceTestRoot.h"
#include "tests/timeline/TimelineTestResources.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Paints single symbols into small grey pictures and reads the result back as pixels. PaintCell
// makes the picture, and MarkedColumns turns one pixel row of it into text such as "10,25", so an
// expectation shows exactly which columns a symbol touched. The peg table is instead painted into
// one long strip and compared with a stored picture through LargestChannelDifference, which leaves
// room for small colour differences.
constexpr int kSymbolRowHeight = 19;
// The background is neither black nor white, so marks in both colours can be told from it.
const QRgb kPaper = qRgb(128, 128, 128);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// Paints one symbol into a cell at (x, 0) of a grey picture, as a row paints it.
QImage PaintCell(TL_GenericVisualControl& symbol, std::int32_t x, std::int32_t width, QSize size = {64, kSymbolRowHeight + 2}) {
    // The default picture is 21 pixels high, two more than the cell, so a line drawn at y 19, just
    // below the cell's own rows 0 to 18, can still be read.
    QImage image(size, QImage::Format_RGB32);
    image.fill(kPaper);
    QPainter painter(&image);
    TL_PaintContext context(&painter, nullptr);
    symbol.SetPosition(x, 0);
    symbol.SetSize(width, kSymbolRowHeight);
    symbol.Paint(context, 0, 0, 0, 0, width, kSymbolRowHeight);
    return image;
}

// The columns of one row of pixels that are not paper.
std::string MarkedColumns(const QImage& image, int y) {
    std::string columns;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == kPaper) continue;
        if (!columns.empty()) columns += ",";
        columns += std::to_string(x);
    }
    return columns;
}

int LargestChannelDifference(const QImage& a, const QImage& b) {
    // 256 is more than two 8-bit channels can differ, so pictures of different sizes fail any
    // tolerance up to 255, and the loops below don't read outside b.
    if (a.size() != b.size()) return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

}  // namespace

// A cell at x 10 with width 16 covers columns 10 to 25. Row 0 shows the top edge, row 8 the sides
// alone, and row 17 also the tick near the bottom.
TEST(TL_FrameSymbols, ExposureOutlinesDrawTheirEdgesOnlyWhenShown) {
    TL_ExposureSymbol symbol(TL_ExposureSymbol::kFirst);
    EXPECT_EQ(MarkedColumns(PaintCell(symbol, 10, 16), 0), "");  // not shown
    symbol.SetShown(true);
    const QImage first = PaintCell(symbol, 10, 16);
    EXPECT_EQ(MarkedColumns(first, 0), "10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25");
    EXPECT_EQ(MarkedColumns(first, kSymbolRowHeight), MarkedColumns(first, 0));
    EXPECT_EQ(MarkedColumns(first, 8), "10");               // the left edge
    EXPECT_EQ(MarkedColumns(first, kSymbolRowHeight - 2), "10,25");  // and the tick at the right
    EXPECT_EQ(first.pixel(10, 8), kWhite);

    // The symbol stays shown while its kind changes, so the blank picture of kNone at the end
    // comes from the kind and not from a hidden symbol.
    symbol.SetKind(TL_ExposureSymbol::kLast);
    EXPECT_EQ(MarkedColumns(PaintCell(symbol, 10, 16), 8), "25");
    symbol.SetKind(TL_ExposureSymbol::kSingle);
    EXPECT_EQ(MarkedColumns(PaintCell(symbol, 10, 16), 8), "10,25");
    symbol.SetKind(TL_ExposureSymbol::kContinuing);
    // A continuing cell has no side at mid-height, only the tick in its last column.
    EXPECT_EQ(MarkedColumns(PaintCell(symbol, 10, 16), 8), "");
    EXPECT_EQ(MarkedColumns(PaintCell(symbol, 10, 16), kSymbolRowHeight - 2), "25");
    symbol.SetKind(TL_ExposureSymbol::kNone);
    EXPECT_EQ(MarkedColumns(PaintCell(symbol, 10, 16), 0), "");
}

TEST(TL_FrameSymbols, AKeyframeIsABlockInsideItsCell) {
    TL_KeyFrameSymbol symbol;
    const QImage normal = PaintCell(symbol, 10, 16);
    // The block leaves two columns free on each side: 10 + 2 = 12 up to 25 - 2 = 23.
    EXPECT_EQ(MarkedColumns(normal, 6), "12,13,14,15,16,17,18,19,20,21,22,23");
    EXPECT_EQ(MarkedColumns(normal, 5), "");
    // The block's height follows the row height: 19 - 13 = 6 pixel rows, y 6 to 11, so y 12 must
    // be paper again.
    EXPECT_EQ(MarkedColumns(normal, 6 + kSymbolRowHeight - 13 - 1), MarkedColumns(normal, 6));
    EXPECT_EQ(MarkedColumns(normal, 6 + kSymbolRowHeight - 13), "");
    EXPECT_EQ(normal.pixel(12, 6), kBlack);
    symbol.SetHighlighted(true);
    EXPECT_EQ(PaintCell(symbol, 10, 16).pixel(12, 6), kWhite);
}

TEST(TL_FrameSymbols, ADrawingMarkFitsWideAndNarrowCells) {
    TL_DrawingSymbol start(TL_DrawingSymbol::kNewDrawing);
    const std::int32_t x = 10;
    // 19 / 2 rounds down to 9, the pixel row that holds the horizontal line.
    const int mid = kSymbolRowHeight / 2;
    const QImage wide = PaintCell(start, x, 16);
    EXPECT_EQ(MarkedColumns(wide, 5), "15,16");  // X + 5 and X + 6
    EXPECT_EQ(MarkedColumns(wide, kSymbolRowHeight - 6), "15,16");
    EXPECT_EQ(MarkedColumns(wide, 4), "");
    EXPECT_EQ(MarkedColumns(wide, mid), "15,16,17,18,19,20,21,22,23,24,25");  // from X + 7 on
    EXPECT_EQ(wide.pixel(15, 5), kBlack);  // the keyframe colour
    // At 2 or 3 pixels the upright moves to the cell's first column, where an offset of 5 would
    // fall outside the cell.
    for (const std::int32_t width : {2, 3}) {
        const QImage narrow = PaintCell(start, x, width);
        EXPECT_EQ(MarkedColumns(narrow, 5), "10") << width;
    }
    EXPECT_EQ(MarkedColumns(PaintCell(start, x, 7), 5), "11");  // one line below 8 pixels
    start.SetHighlighted(true);
    EXPECT_EQ(PaintCell(start, x, 16).pixel(15, 5), kWhite);  // the selected alternate colour

    TL_DrawingSymbol same(TL_DrawingSymbol::kSameDrawing);
    const QImage going = PaintCell(same, x, 16);
    // A continued drawing has no upright, and its line stops one pixel short of both cell edges,
    // at 11 and 24; the line of a new drawing runs on to column 25.
    EXPECT_EQ(MarkedColumns(going, mid), "11,12,13,14,15,16,17,18,19,20,21,22,23,24");
    EXPECT_EQ(MarkedColumns(going, 5), "");
}

// The peg table drawn into one strip: three rows for the three pictures, one cell per entry.
TEST(TL_FrameSymbols, ThePegTableMatchesItsKeptStrip) {
    ResourceTestRoot root;
    CopyTimelineResources(root, {"icons/TimelineLib/simple_keyframe.png"});
    TL_BitmapQT::ResetCache();
    ControlHost host;
    host.Create(100, 40);

    constexpr int kCell = 16;
    QImage strip(TL_PegSymbol::kTableSize * kCell, 3 * kSymbolRowHeight, QImage::Format_RGB32);
    strip.fill(kPaper);
    {
        // The block ends the painter before the strip is copied, saved or compared.
        QPainter painter(&strip);
        TL_PaintContext context(&painter, host.window.Widget());
        const struct {
            bool secondFlag;
            bool highlighted;
        } rows[] = {{true, false}, {true, true}, {false, false}};
        for (int row = 0; row < 3; ++row) {
            for (std::int32_t i = 0; i < TL_PegSymbol::kTableSize; ++i) {
                // The same table symbol is painted once for each of the three rows, so its flags,
                // position and size are set anew each time.
                TL_PegSymbol* symbol = GetPegSymbolAt(i);
                symbol->SetWindow(&host.window);
                symbol->SetSecondFlag(rows[row].secondFlag);
                symbol->SetHighlighted(rows[row].highlighted);
                symbol->SetPosition(i * kCell, 0);
                symbol->SetSize(kCell, kSymbolRowHeight);
                // The strip row goes in as the vertical origin while the symbol's own y stays 0:
                // row 2 is painted from y 38.
                symbol->Paint(context, 0, row * kSymbolRowHeight, 0, 0, kCell, kSymbolRowHeight);
                // The symbol belongs to the table and not to this test, so its flags are put back
                // for whoever paints it next.
                symbol->SetSecondFlag(true);
                symbol->SetHighlighted(false);
            }
        }
    }
    // Entries without a key among their first three states stay blank.
    const auto blank = [&](std::int32_t index) {
        // Looks at y 7 of the first strip row and y 26 (19 + 7) of the second; the third row is
        // not examined.
        const QImage cell = strip.copy(index * kCell, 0, kCell, 3 * kSymbolRowHeight);
        return MarkedColumns(cell, 3 + 4).empty() && MarkedColumns(cell, kSymbolRowHeight + 3 + 4).empty();
    };
    // A 2 in the fourth place alone leaves the cell blank, while a 2 in the first place marks it.
    EXPECT_TRUE(blank(TL_PegSymbol::IndexOf(1, 1, 1, 2)));
    EXPECT_FALSE(blank(TL_PegSymbol::IndexOf(2, 0, 0, 0)));

    const std::string path = std::string(PV_TEST_DATA_DIR) + "/golden/peg_symbols.png";
    // Any value of the variable counts, even an empty one. The test then ends as skipped, without
    // comparing the strip with what it just wrote.
    if (std::getenv("PV_UPDATE_GOLDEN") != nullptr) {
        ASSERT_TRUE(strip.save(QString::fromStdString(path)));
        GTEST_SKIP() << "wrote " << path;
    }
    const QImage golden(QString::fromStdString(path));
    ASSERT_FALSE(golden.isNull()) << "missing " << path;
    constexpr int kTolerance = 8;  // tinting rounds differently between Qt builds
    // With a tolerance of 8, a channel of 128 may come out as 120 to 136. A stored strip of
    // another size gives 256 and fails.
    EXPECT_LE(LargestChannelDifference(strip, golden.convertToFormat(QImage::Format_RGB32)), kTolerance);
    TL_BitmapQT::ResetCache();
}
