/*
 * Puts the colour wheel, value editor, gradient strip and palette list box in one real window and
 * operates them with mouse and key events. The first three report to a recorder that is also their
 * parent window and that holds the current colour and the gradient. The steps build on each other:
 * the wheel sets a colour, typed fields replace it, then a stop is added and dragged out. Screen
 * grabs confirm that the picture on the display follows the data.
 */
#include "tests/gui/ProgramResources.h"
#include "tests/panels/PaletteTestSupport.h"
#include "tests/panels/PickerRecorder.h"

#include "panels/CUI_ColorListBox.h"
#include "panels/CUI_ColorWheelQt.h"
#include "panels/CUI_GradientPickerQt.h"
#include "panels/CUI_PickerEditDlgQt.h"

#include "gui/GUT_LineEdit.h"

#include "color/CM_PaletteList.h"

#include <QtCore/QDir>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The screen as the window shows it, kept beside the test's working folder.
QImage KeepScreenshot(QWidget& window, const char* name) {
    // Lets the event loop run so that pending repaints reach the display. The grab reads the
    // screen itself and would otherwise show the previous state.
    QTest::qWait(50);
    const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
    const QString kept = QDir::current().absoluteFilePath(QString::fromLatin1(name));
    EXPECT_TRUE(screen.save(kept));
    ::testing::Test::RecordProperty(name, kept.toStdString());
    return screen;
}

}  // namespace

// The four colour widgets in one window under the test display, driven by mouse and keys.
TEST(CUI_ColorPickerEndToEnd, StripDragSquareClickTypedHueAndAStopDraggedOut) {
    ProgramResources resources;
    CM_RegisterColorTypes();
    CM_PaletteList list{true};
    list.OnSceneAdded(1);
    CM_Palette* palette = list.CreatePalette(u"Skin", u"Day");
    // The components stay within a byte: at the last index, 39, red is 234 and green is 21.
    for (int i = 0; i < 40; ++i)
        AddSolid(*palette, u"c", {static_cast<std::uint8_t>(6 * i), static_cast<std::uint8_t>(255 - 6 * i), 90, 255});
    list.AddPaletteToSceneFlavours(*palette);

    // Declared after the palette list, so the window and its list box are destroyed before the
    // palettes the box was filled from.
    PickerRecorder window;
    auto* wheel = new CUI_ColorWheelQt(&window, &window);  // children of the window
    auto* editor = new CUI_PickerEditDlgQt(&window, &window);
    auto* gradient = new CUI_GradientPickerQt(&window, &window);
    auto* colors = new CUI_ColorListBox(&window, QStringLiteral("colorList"));
    window.SetWheel(wheel);
    colors->SetSceneNumber(1);
    colors->SetShowNames(false);
    colors->setFixedSize(180, 120);
    colors->Fill(&list, palette->GetId());
    auto* row = new QHBoxLayout(&window);
    auto* side = new QVBoxLayout;
    row->addWidget(wheel);
    side->addWidget(editor);
    side->addWidget(gradient);
    side->addWidget(colors);
    row->addLayout(side);
    window.GetGradientData().AddGradientStop(CM_GradientData(0.0, {255, 255, 0, 255}));
    // The stop at 1.0 is the selected one when the mouse and key input starts.
    window.SelectStop(window.GetGradientData().AddGradientStop(CM_GradientData(1.0, {0, 0, 128, 255})));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mousePress(wheel, Qt::LeftButton, {}, QPoint(40, 15));
    // Built by hand because the move has to carry the held left button, which QTest::mouseMove
    // offers no argument for.
    QMouseEvent drag(QEvent::MouseMove, QPointF(180, 30), QPointF(wheel->mapToGlobal(QPoint(180, 30))), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(wheel, &drag);
    QTest::mouseRelease(wheel, Qt::LeftButton, {}, QPoint(180, 30));
    // The strip starts 6 pixels in, so x 180 gives position 174.
    EXPECT_EQ(wheel->GetStripPosition(), 174);
    // The square starts at (6, 38), so this is column 200, row 55. Red comes from the strip (174),
    // green from the column (200) and blue from the row counted from the bottom (255 - 55 = 200).
    QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(6 + 200, 38 + 55));
    EXPECT_EQ(wheel->GetRgb(), (CUI_ColorWheelQt::Rgb{174, 200, 200}));
    // Five mouse events went to the wheel and three calls came out, so the releases add none of
    // their own.
    EXPECT_EQ(window.wheelCalls, 3);

    GUT_LineEdit* hue = editor->GetField(CUI_PickerEditDlgQt::Field::Hue);
    // With the old text selected, the typed digits replace it instead of being added to it.
    hue->selectAll();
    QTest::keyClicks(hue, QStringLiteral("240"));
    // All three fields are needed for pure blue: the colour from the square, (174, 200, 200), has
    // only about 13 % saturation and 78 % value.
    editor->GetField(CUI_PickerEditDlgQt::Field::Saturation)->setText(QStringLiteral("100"));
    editor->GetField(CUI_PickerEditDlgQt::Field::Value)->setText(QStringLiteral("100"));
    EXPECT_EQ(window.GetCurrentColor(), (CM_ColorRGBA{0, 0, 255, 255}));

    // The button stays down, so the press that adds the third stop and the move out of the strip
    // form one drag, with a screenshot taken in between.
    QTest::mousePress(gradient, Qt::LeftButton, {}, QPoint(60, 50));
    EXPECT_EQ(window.GetGradientData().GetGradientStops().size(), 3u);
    const QImage withStop = KeepScreenshot(window, "colour_widgets_three_stops.png");
    QMouseEvent out(QEvent::MouseMove, QPointF(60, 90), QPointF(gradient->mapToGlobal(QPoint(60, 90))), Qt::NoButton,
                    Qt::LeftButton, {});
    QApplication::sendEvent(gradient, &out);
    QTest::mouseRelease(gradient, Qt::LeftButton, {}, QPoint(60, 90));
    EXPECT_EQ(window.GetGradientData().GetGradientStops().size(), 2u);
    const QImage after = KeepScreenshot(window, "colour_widgets_stop_removed.png");
    // Column 60 corresponds to the position 52/115, about 0.45. The point is mapped to the window
    // because the screenshot covers all of it; widget and image pixels agree at a device pixel
    // ratio of 1.
    const QPoint marker = gradient->mapTo(&window, QPoint(CUI_GradientPickerQt::MarkerColumn(52.0 / 115.0), 55));
    EXPECT_NE(withStop.pixel(marker), after.pixel(marker));
    const QPoint strip = wheel->mapTo(&window, QPoint(6 + 20, 6 + 10));
    // The wheel follows the typed colour, and the screen shows its strip at red 20 beside that square point.
    EXPECT_EQ(wheel->GetRgb(), (CUI_ColorWheelQt::Rgb{0, 0, 255}));
    // Row 0 of the strip image stands for the sampled row 10, as the strip's colour varies only
    // along its length. QColor drops the alpha, so only the RGB is compared.
    EXPECT_EQ(QColor(after.pixel(strip)), QColor(wheel->GetStripImage().pixel(20, 0)));
}
