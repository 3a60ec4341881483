/*
 * Presses, drags and clicks on the gradient editor and checks the stops in the picker's gradient,
 * the selected key and the number of commits. Editor and tests work on the same gradient data,
 * which the picker holds, and the selection lives in the picker too. A press in the stop row
 * selects or adds a stop, a drag moves the selected one, and dragging it below the row takes it
 * out until it comes back or the button is released.
 */
#include "tests/gui/ProgramResources.h"
#include "tests/panels/PickerRecorder.h"

#include "panels/CUI_GradientPickerQt.h"

#include "color/CM_Color.h"

#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr CM_ColorRGBA kStopRed{255, 0, 0, 255};
constexpr CM_ColorRGBA kStopBlue{0, 0, 255, 255};

}  // namespace

// A linear gradient red to blue with the first stop selected.
class GradientPickerTest : public ::testing::Test {
protected:
    GradientPickerTest() {
        first = Gradient().AddGradientStop(CM_GradientData(0.0, kStopRed));
        last = Gradient().AddGradientStop(CM_GradientData(1.0, kStopBlue));
        picker.SelectStop(first);
    }

    // A reference to the picker's own data: stops added through it reach the editor at once but
    // count as no commit.
    CM_SingleVersionColor& Gradient() { return picker.GetGradientData(); }
    // Positions come in stored order, so comparing them also checks that the stops are kept
    // sorted.
    [[nodiscard]] std::vector<double> Positions() {
        std::vector<double> positions;
        for (const CM_GradientData& stop : Gradient().GetGradientStops()) positions.push_back(stop.position);
        return positions;
    }
    void Press(QPoint at) { QTest::mousePress(&editor, Qt::LeftButton, {}, at); }
    void Release(QPoint at) { QTest::mouseRelease(&editor, Qt::LeftButton, {}, at); }
    // Sends a move with the left button held straight to the editor. It needs no press before it,
    // since the drag acts on the stop the picker has selected.
    void DragTo(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(editor.mapToGlobal(at)), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(&editor, &move);
    }

    // Declared before the picker and the editor, so it exists before they are built and outlasts
    // them. The editor in turn follows the picker it points to.
    ProgramResources resources;
    PickerRecorder picker;
    CUI_GradientPickerQt editor{&picker};
    std::int32_t first = 0;
    std::int32_t last = 0;
};

// Markers spread over 114 pixels, pointer positions over 115. A stop at 1.0 is drawn at column 8 +
// 114 = 122, yet a pointer at 122 reads (122 - 8) / 115, about 0.991.
TEST_F(GradientPickerTest, MarkerPlacesAndPointerPositionsDifferByOnePixelOfScale) {
    EXPECT_EQ(CUI_GradientPickerQt::MarkerColumn(0.0), 8);
    EXPECT_EQ(CUI_GradientPickerQt::MarkerColumn(1.0), 122);
    EXPECT_DOUBLE_EQ(CUI_GradientPickerQt::PositionAt(122), 114.0 / 115.0);
    EXPECT_DOUBLE_EQ(CUI_GradientPickerQt::PositionAt(8), 0.0);
}

TEST_F(GradientPickerTest, PressesInTheStopRowAddStopsUpToEight) {
    // The presses lie 15 pixels apart, clear of earlier markers, so each adds a stop and selects
    // it. Red passes on from one new stop to the next. The last, at 105, lands at 97 / 115 and
    // sorts just before the blue stop, at index 6.
    for (const int x : {30, 45, 60, 75, 90, 105}) Press(QPoint(x, 50));
    ASSERT_EQ(Gradient().GetGradientStops().size(), 8u);
    EXPECT_EQ(picker.commits, 6);
    EXPECT_DOUBLE_EQ(Gradient().GetGradientStops()[6].position, 97.0 / 115.0);
    EXPECT_EQ(Gradient().GetGradientStops()[6].color, kStopRed);  // made from the selected stop
    EXPECT_EQ(picker.GetSelectedKey(), Gradient().GetGradientStops()[6].key);
    // Column 113 is free of markers, so only the limit of eight keeps a stop from being added.
    Press(QPoint(113, 50));  // a ninth
    EXPECT_EQ(Gradient().GetGradientStops().size(), 8u);
    EXPECT_EQ(picker.commits, 6);
}

TEST_F(GradientPickerTest, PressesSelectTheLaterOfOverlappingMarkersAndIgnoreTheBar) {
    const std::int32_t half = Gradient().AddGradientStop(CM_GradientData(0.5, kStopBlue));
    const std::int32_t near = Gradient().AddGradientStop(CM_GradientData(0.52, kStopRed));
    // The stops at 0.5 and 0.52 have their markers near columns 65 and 67, and column 66 touches
    // both.
    Press(QPoint(66, 50));
    EXPECT_EQ(picker.GetSelectedKey(), near);
    Press(QPoint(60, 50));  // only the stop at 0.5 reaches here
    EXPECT_EQ(picker.GetSelectedKey(), half);
    // These rows miss the stop row on either side, so the presses neither add a stop nor change
    // the selection. Selecting alone commits nothing.
    for (const int y : {31, 40, 44, 61}) Press(QPoint(90, y));
    EXPECT_EQ(Gradient().GetGradientStops().size(), 4u);
    EXPECT_EQ(picker.GetSelectedKey(), half);
    EXPECT_EQ(picker.commits, 0);
}

TEST_F(GradientPickerTest, DraggingMovesTheSelectedStopWithinTheBarAndResorts) {
    Press(QPoint(8, 50));
    // The pointer is held to column 122, so a drag reaches 114 / 115 at most and the stop stays in
    // front of the one at 1.0.
    DragTo(QPoint(400, 52));
    EXPECT_EQ(Positions(), (std::vector<double>{114.0 / 115.0, 1.0}));
    DragTo(QPoint(123, 50));
    EXPECT_EQ(picker.GetSelectedKey(), first);
    picker.SelectStop(last);
    DragTo(QPoint(-40, 50));
    // The last stop now sorts before the first. Selection goes by key, not by index, so it stays
    // on the stop being dragged.
    EXPECT_EQ(Gradient().GetGradientStops().front().key, last);
    EXPECT_EQ(Gradient().GetGradientStops().front().position, 0.0);
    EXPECT_EQ(picker.GetSelectedKey(), last);
}

TEST_F(GradientPickerTest, AStopDraggedBelowIsHeldOutWhileMoreThanTwoRemain) {
    DragTo(QPoint(50, 70));  // two stops only: nothing
    EXPECT_EQ(Gradient().GetGradientStops().size(), 2u);
    EXPECT_FALSE(editor.IsStopHeldOut());

    const std::int32_t middle = Gradient().AddGradientStop(CM_GradientData(0.5, {0, 255, 0, 255}));
    picker.SelectStop(middle);
    DragTo(QPoint(65, 64));
    EXPECT_TRUE(editor.IsStopHeldOut());
    EXPECT_EQ(Positions(), (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ(picker.GetSelectedKey(), last);  // the stop that followed it
    // While one stop is held out, further moves below must not remove another.
    DragTo(QPoint(30, 90));
    EXPECT_EQ(Gradient().GetGradientStops().size(), 2u);

    DragTo(QPoint(31, 50));  // back: the stop returns under a new key at the pointer
    EXPECT_FALSE(editor.IsStopHeldOut());
    ASSERT_EQ(Gradient().GetGradientStops().size(), 3u);
    const CM_GradientData back = Gradient().GetGradientStops()[1];
    EXPECT_NE(back.key, middle);
    EXPECT_EQ(back.color, (CM_ColorRGBA{0, 255, 0, 255}));
    // The pointer at 31 gives (31 - 8) / 115 = 0.2.
    EXPECT_DOUBLE_EQ(back.position, 23.0 / 115.0);
    EXPECT_EQ(picker.GetSelectedKey(), back.key);

    DragTo(QPoint(31, 80));  // out again, this time released below
    // Releasing below drops the held stop for good, leaving the two end stops.
    Release(QPoint(31, 80));
    EXPECT_FALSE(editor.IsStopHeldOut());
    EXPECT_EQ(Positions(), (std::vector<double>{0.0, 1.0}));
}

TEST_F(GradientPickerTest, RadialChangesThePreviewButNotTheBar) {
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const QImage linear = editor.grab().toImage();
    editor.GetKindButtons()->button(CM_Color::kRadial)->click();
    EXPECT_EQ(Gradient().GetGradientType(), CM_Color::kRadial);
    EXPECT_EQ(picker.commits, 1);
    const QImage radial = editor.grab().toImage();
    const QRect bar = CUI_GradientPickerQt::kBarRect;
    EXPECT_EQ(linear.copy(bar), radial.copy(bar));
    EXPECT_EQ(radial.pixel(8 + 25, 66 + 25), qRgb(255, 0, 0));  // the preview's centre: the first stop
    EXPECT_NE(linear.copy(CUI_GradientPickerQt::kPreviewRect), radial.copy(CUI_GradientPickerQt::kPreviewRect));
    EXPECT_EQ(radial.pixel(8, 31), qRgb(255, 0, 0));
    EXPECT_EQ(radial.pixel(7, 30), qRgb(0, 0, 0));

    // Changing the data directly does not go through the buttons; RefreshType brings the checked
    // button into line with it.
    picker.GetGradientData().SetGradientType(CM_Color::kLinear);
    editor.RefreshType();
    EXPECT_TRUE(editor.GetKindButtons()->button(CM_Color::kLinear)->isChecked());
    editor.SetGradientEnabled(false);
    const QImage disabled = editor.grab().toImage();
    EXPECT_NE(disabled.pixel(20, 38), qRgb(255, 0, 0));  // frames only
    EXPECT_EQ(disabled.pixel(7, 30), qRgb(0, 0, 0));
}
