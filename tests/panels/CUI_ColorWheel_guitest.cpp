/*
 * Drives the colour wheel widget through its setters, through mouse events and through painted
 * images, and checks the colour, the marker places and the calls its picker receives. A colour
 * comes from a mode, a strip position and a square point, both on a scale of 0 to 255. Setters
 * move the markers; PickFromPositions or a mouse press then turns them into a colour and tells the
 * picker. The recorder counts those calls in wheelCalls, which shows when the picker must stay
 * untouched.
 */
#include "tests/panels/PickerRecorder.h"

#include "panels/CUI_ColorWheelQt.h"

#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

using Rgb = CUI_ColorWheelQt::Rgb;

}  // namespace

// The picker is declared before the wheel because the wheel is built with its address; destruction
// runs the other way, so the wheel goes first. The constructor body closes the loop once both
// exist.
class ColorWheelTest : public ::testing::Test {
protected:
    ColorWheelTest() { picker.SetWheel(&wheel); }

    PickerRecorder picker;
    CUI_ColorWheelQt wheel{&picker};
};

// Expected values from Python's colorsys, each channel byte truncated from value x 255.99609375.
TEST_F(ColorWheelTest, PositionsGiveTheColourOfEachMode) {
    // The strip holds one channel, x another, and y the third turned upside down. In mode 0, strip
    // 200, x 17 and y 30 give red 200, green 17 and blue 255 - 30 = 225. In mode 3, strip 170
    // gives hue 170 / 255 x 360 = 240, x 200 gives saturation 200 / 255 = 0.78431, and y 40 gives
    // value 215 / 255 = 0.84314.
    const struct {
        int mode, strip, x, y;
        Rgb rgb;
        CUI_ColorWheelQt::Hsv hsv;
    } cases[] = {
        {0, 200, 17, 30, {200, 17, 225}, {292.78846f, 0.92444f, 0.88235f}},
        {1, 90, 250, 100, {250, 90, 155}, {335.62500f, 0.64000f, 0.98039f}},
        {2, 10, 128, 255, {0, 128, 10}, {124.68750f, 1.00000f, 0.50196f}},
        {3, 170, 200, 40, {46, 46, 215}, {240.00000f, 0.78431f, 0.84314f}},
        {3, 0, 255, 0, {255, 0, 0}, {0.00000f, 1.00000f, 1.00000f}},
        {4, 77, 33, 128, {127, 118, 88}, {46.58824f, 0.30196f, 0.49804f}},
        {5, 240, 99, 5, {4, 240, 82}, {139.76471f, 0.98039f, 0.94118f}},
        {3, 254, 255, 0, {255, 0, 6}, {358.58824f, 1.00000f, 1.00000f}},
    };
    for (const auto& c : cases) {
        wheel.SetMode(c.mode);
        wheel.SetStripPosition(c.strip);
        wheel.SetSquarePoint(QPoint(c.x, c.y));
        // The setters before this line may not count as picks; exactly one call has to come from
        // PickFromPositions.
        const int before = picker.wheelCalls;
        wheel.PickFromPositions();
        EXPECT_EQ(picker.wheelCalls, before + 1);
        EXPECT_EQ(wheel.GetRgb(), c.rgb) << "mode " << c.mode << " strip " << c.strip;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(wheel.GetHsv()[i], c.hsv[i], 1e-4) << "mode " << c.mode << " " << i;
        EXPECT_EQ(picker.GetCurrentColor(), (CM_ColorRGBA{c.rgb[0], c.rgb[1], c.rgb[2], 255}));
    }
    CUI_ColorWheelQt::Hsv hsv{};
    Rgb rgb{};
    // A mode outside 0 to 5 gives plain red, whatever the positions.
    CUI_ColorWheelQt::ColorFromPositions(9, 10, QPoint(1, 1), hsv, rgb);
    EXPECT_EQ(rgb, (Rgb{255, 0, 0}));
}

TEST_F(ColorWheelTest, PositionsAreClampedIntoTheSquareAndStrip) {
    // 300 becomes 255 and (-20, 400) becomes (0, 255). The new wheel reads these as red 255, green
    // 0 and blue 255 - 255 = 0.
    wheel.SetStripPosition(300);
    wheel.SetSquarePoint(QPoint(-20, 400));
    wheel.PickFromPositions();
    EXPECT_EQ(wheel.GetStripPosition(), 255);
    EXPECT_EQ(wheel.GetSquarePoint(), QPoint(0, 255));
    EXPECT_EQ(wheel.GetRgb(), (Rgb{255, 0, 0}));
}

TEST_F(ColorWheelTest, AModeSwitchKeepsTheColourMovesTheMarkersAndTellsThePickerNothing) {
    wheel.SetColor({359.5f, 1.0f, 1.0f}, {255, 0, 2});
    wheel.SetMode(3);
    // 359.5 / 360 x 255 is 254.65, cut to 254. The colour itself stays {255, 0, 2} until the next
    // switch computes it from the markers.
    EXPECT_EQ(wheel.GetStripPosition(), 254);
    EXPECT_EQ(wheel.GetSquarePoint(), QPoint(255, 0));
    EXPECT_EQ(wheel.GetRgb(), (Rgb{255, 0, 2}));
    wheel.SetMode(0);  // back from strip 254: hue 358.59 degrees, the truncation's only change
    EXPECT_EQ(wheel.GetRgb(), (Rgb{255, 0, 6}));
    EXPECT_EQ(wheel.GetStripPosition(), 255);
    // Green 0 gives x 0, and blue 6 gives y 255 - 6 = 249.
    EXPECT_EQ(wheel.GetSquarePoint(), QPoint(0, 249));
    EXPECT_EQ(picker.wheelCalls, 0);

    picker.SetWheelMode(4);
    EXPECT_EQ(wheel.GetMode(), 4);
    // A mode that does not exist falls back to 0.
    picker.SetWheelMode(17);
    EXPECT_EQ(wheel.GetMode(), 0);
}

TEST_F(ColorWheelTest, TheStripAnswersPressesJustAboveAndBelowIt) {
    wheel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wheel));
    // The strip starts at widget x 6, so a press at x 50 sets position 44. Rows 0 to 32 answer and
    // row 33 does not; x 5 and x 262 would be positions -1 and 256, just past either end.
    const struct {
        QPoint at;
        bool hit;
    } cases[] = {{{50, 0}, true}, {{60, 5}, true}, {{70, 27}, true}, {{80, 32}, true}, {{90, 33}, false},
                 {{5, 10}, false}, {{262, 10}, false}};
    for (const auto& c : cases) {
        // Resetting to 200 before each press lets a miss be told from a hit, since no hit in the
        // table lands on 200.
        wheel.SetStripPosition(200);
        const int before = picker.wheelCalls;
        QTest::mousePress(&wheel, Qt::LeftButton, {}, c.at);
        QTest::mouseRelease(&wheel, Qt::LeftButton, {}, c.at);
        EXPECT_EQ(wheel.GetStripPosition(), c.hit ? c.at.x() - 6 : 200) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(picker.wheelCalls, before + (c.hit ? 1 : 0));
        EXPECT_EQ(wheel.GetDragMode(), CUI_ColorWheelQt::DragMode::None);
    }
}

TEST_F(ColorWheelTest, DraggingOutOfTheSquareClampsAndNeverRefillsTheSquare) {
    wheel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wheel));
    QTest::mousePress(&wheel, Qt::LeftButton, {}, QPoint(100, 100));
    // The square starts at widget (6, 38), so (100, 100) is the point (94, 62).
    EXPECT_EQ(wheel.GetSquarePoint(), QPoint(94, 62));
    EXPECT_EQ(wheel.GetDragMode(), CUI_ColorWheelQt::DragMode::Square);
    // The square's picture depends on the mode and the strip, not on the chosen point, so moving
    // the point must not mark it for refilling.
    EXPECT_FALSE(wheel.IsSquareDirty());
    // A move names no button that caused it, but lists the left one as held, which makes it a
    // drag. The pointer at (400, -10) would be the point (394, -48), clamped to (255, 0).
    QMouseEvent move(QEvent::MouseMove, QPointF(400, -10), QPointF(400, -10), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&wheel, &move);
    EXPECT_EQ(wheel.GetSquarePoint(), QPoint(255, 0));
    EXPECT_FALSE(wheel.IsSquareDirty());
    QTest::mouseRelease(&wheel, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(wheel.GetDragMode(), CUI_ColorWheelQt::DragMode::None);
}

TEST_F(ColorWheelTest, MarkersContrastWithTheColourAndInHueModeWithThePureHue) {
    EXPECT_EQ(CUI_ColorWheelQt::ContrastColor({255, 255, 0}), QColor(Qt::black));
    EXPECT_EQ(CUI_ColorWheelQt::ContrastColor({0, 0, 255}), QColor(Qt::white));
    // With the usual luma weights 0.299 and 0.587, 22 and 206 give 6.578 + 120.922 = 127.5, half
    // of 255. White still wins at the half; one step of blue tips it to black.
    EXPECT_EQ(CUI_ColorWheelQt::ContrastColor({22, 206, 0}), QColor(Qt::white));  // luminance exactly 0.5
    EXPECT_EQ(CUI_ColorWheelQt::ContrastColor({22, 206, 1}), QColor(Qt::black));

    wheel.SetMode(3);
    // Both hues come with the same dark RGB, which alone would call for white. Black at hue 60
    // therefore shows that the marker is judged against pure yellow.
    for (const auto& [hue, marker] : {std::pair{60.0f, QColor(Qt::black)}, std::pair{240.0f, QColor(Qt::white)}}) {
        wheel.SetColor({hue, 1.0f, 0.1f}, {20, 20, 5});  // a dark current colour
        const QImage shown = wheel.grab().toImage();
        const int s = wheel.GetStripPosition();
        EXPECT_EQ(shown.pixelColor(s + 6, 15), marker) << hue;  // the line across the strip
        EXPECT_EQ(shown.pixelColor(s + 1, 1), marker) << hue;           // the V's end
        EXPECT_EQ(shown.pixelColor(s + 11, 32), marker) << hue;
    }
}

TEST_F(ColorWheelTest, TheFillersPaintWhatPickingGivesInEveryMode) {
    for (int mode = 0; mode < 6; ++mode) {
        wheel.SetMode(mode);
        wheel.SetStripPosition(131);
        wheel.SetSquarePoint(QPoint(77, 190));
        wheel.FillSquare();
        wheel.FillStrip();
        // Mismatches are counted, so a broken filler fails once per mode and not once for each of
        // its 65,536 pixels.
        int wrong = 0;
        CUI_ColorWheelQt::Hsv hsv{};
        Rgb rgb{};
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                CUI_ColorWheelQt::ColorFromPositions(mode, 131, QPoint(x, y), hsv, rgb);
                wrong += wheel.GetSquareImage().pixel(x, y) != qRgb(rgb[0], rgb[1], rgb[2]) ? 1 : 0;
            }
            // Here y serves as the strip position, with the square point held still; the square's
            // pixels above hold the strip at 131 instead.
            CUI_ColorWheelQt::ColorFromPositions(mode, y, QPoint(77, 190), hsv, rgb);
            wrong += wheel.GetStripImage().pixel(y, 20) != qRgb(rgb[0], rgb[1], rgb[2]) ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0) << "mode " << mode;
    }
}

TEST_F(ColorWheelTest, TheWheelCursorShowsOverTheSquareOnly) {
    wheel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wheel));
    // No button is held, so this is hovering: the cursor changes but no colour is picked.
    QMouseEvent over(QEvent::MouseMove, QPointF(100, 100), QPointF(100, 100), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&wheel, &over);
    EXPECT_EQ(wheel.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(wheel.cursor().hotSpot(), QPoint(8, 8));
    EXPECT_EQ(wheel.cursor().bitmap().size(), QSize(32, 32));
    EXPECT_EQ(picker.wheelCalls, 0);
    // Row 20 lies on the strip, where the arrow must come back.
    QMouseEvent away(QEvent::MouseMove, QPointF(100, 20), QPointF(100, 20), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&wheel, &away);
    EXPECT_EQ(wheel.cursor().shape(), Qt::ArrowCursor);
}
