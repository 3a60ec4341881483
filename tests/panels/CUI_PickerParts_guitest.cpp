/*
 * Tests parts of the colour picker, first on their own and then together under a controller: shade
 * buttons, memory cells, swatch, name edit and screen capture. Colours enter by click, drop or
 * direct call, and the tests read the picker's current colour and the picks that reach the
 * listener log. Much turns on alpha: some sources bring their own, others leave the picker's as it
 * was. The capture tests need exposed windows and a platform that can read the screen, and skip
 * themselves where it cannot.
 */
#include "tests/gui/ProgramResources.h"
#include "tests/panels/PickerListenerLog.h"

#include "panels/CUI_CaptureRGBWidget.h"
#include "panels/CUI_ColorButton.h"
#include "panels/CUI_ColorMemory.h"
#include "panels/CUI_ColorPickerCtrl.h"
#include "panels/CUI_ColorPickerQt.h"
#include "panels/CUI_ColorShadeRect.h"
#include "panels/CUI_PickerPickModeQt.h"
#include "panels/CUI_ShadePickerQt.h"

#include "gui/GUT_LineEdit.h"

#include "color/CM_RegisterColorTypes.h"

#include "platform/UT_ColorConversion.h"

#include <QtCore/QMimeData>
#include <QtCore/QProcess>
#include <QtGui/QCursor>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

struct ShadeHsv {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
};

ShadeHsv HsvOf(const QColor& color) {
    ShadeHsv hsv;
    // Packs red into the low byte, green into the next and blue above it: (100, 150, 200) becomes
    // 0x00C89664. Alpha is left out.
    UT_RGBToHSV(static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
                    (static_cast<std::uint32_t>(color.blue()) << 16),
                hsv.h, hsv.s, hsv.v);
    return hsv;
}

// Drops the bytes as "CM_Rgba" data on the widget.
void DropRgbaBytes(QWidget& target, const QByteArray& bytes) {
    QMimeData data;
    data.setData(QStringLiteral("CM_Rgba"), bytes);
    QDropEvent drop(QPointF(3, 3), Qt::CopyAction, &data, Qt::LeftButton, {});
    // QWidget makes event() protected, but it is public and virtual in QObject, so the call
    // through the base still reaches the widget's own handler.
    static_cast<QObject&>(target).event(&drop);  // straight to the widget: no drag is in progress
}

}  // namespace

TEST(CUI_ShadePicker, SixShadesStepSaturationAndValueAtTheSameHue) {
    CUI_ShadePickerQt shades(nullptr, 3);
    shades.SetBaseColor({100, 150, 200, 40}, false);
    const ShadeHsv base = HsvOf(QColor(100, 150, 200));
    const auto& buttons = shades.GetButtons();
    ASSERT_EQ(buttons.size(), 6u);
    // Added to saturation and value alike, then clamped to 0..1. The base has saturation 0.5 and
    // value 0.784, so the first button has about 0.35 and 0.634.
    const float steps[6] = {-0.15f, -0.10f, -0.05f, 0.05f, 0.10f, 0.15f};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        const ShadeHsv shade = HsvOf(buttons[i]->GetColor());
        // The buttons hold 8-bit channels, so a hue worked out from them again is slightly off;
        // hence the tolerance.
        EXPECT_NEAR(shade.h, base.h, 1.5f);
        EXPECT_NEAR(shade.s, std::clamp(base.s + steps[i], 0.0f, 1.0f), 0.01f);
        EXPECT_NEAR(shade.v, std::clamp(base.v + steps[i], 0.0f, 1.0f), 0.01f);
    }
    CM_ColorRGBA clicked;
    QObject::connect(&shades, &CUI_ShadePickerQt::ColorChanged, [&clicked](CM_ColorRGBA c) { clicked = c; });
    buttons[0]->click();
    const QColor darkest = buttons[0]->GetColor();
    // The shade itself comes from the button, the alpha 40 from the base colour.
    EXPECT_EQ(clicked, (CM_ColorRGBA{static_cast<std::uint8_t>(darkest.red()), static_cast<std::uint8_t>(darkest.green()),
                                     static_cast<std::uint8_t>(darkest.blue()), 40}));
}

TEST(CUI_ShadePicker, WhiteGivesGreysOnTheLeftAndLightPinksOnTheRightAndBlackStaysBlackOnTheLeft) {
    CUI_ShadePickerQt shades(nullptr, 3);
    shades.SetBaseColor({255, 255, 255, 255}, true);
    const auto& buttons = shades.GetButtons();
    // White has saturation 0 and value 1. On the left saturation is held at 0 and value drops,
    // which gives greys; on the right value is held at 1 and saturation rises at hue 0, which
    // gives pinks. The first pink has green and blue at 0.95 * 255, about 242.
    const float greys[3] = {0.85f, 0.90f, 0.95f};
    for (int i = 0; i < 3; ++i) {
        const QColor grey = buttons[static_cast<std::size_t>(i)]->GetColor();
        EXPECT_EQ(grey.red(), grey.green());
        EXPECT_EQ(grey.green(), grey.blue());
        EXPECT_NEAR(grey.red(), greys[i] * 255.0f, 1.0f);
        const QColor pink = buttons[static_cast<std::size_t>(3 + i)]->GetColor();
        EXPECT_EQ(pink.red(), 255);
        EXPECT_EQ(pink.green(), pink.blue());
        EXPECT_NEAR(pink.green(), (1.0f - 0.05f * static_cast<float>(i + 1)) * 255.0f, 1.0f);
    }
    shades.SetBaseColor({0, 0, 0, 255}, false);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->GetColor(), QColor(0, 0, 0));
    // From black the right side gains both value and saturation: the last button has red at 0.15 *
    // 255, about 38, and green at 0.85 of that.
    EXPECT_GT(buttons[5]->GetColor().red(), buttons[5]->GetColor().green());
}

TEST(CUI_ColorMemory, FifteenEmptyCellsTakeDropsOfFourBytesAndGiveThemBackWithTheirAlpha) {
    CUI_ColorPickerQt picker;
    CUI_ColorMemory memory(&picker, 15, 1);
    ASSERT_EQ(memory.GetCells().size(), 15u);
    std::vector<CM_ColorRGBA> emitted;
    QObject::connect(&memory, &CUI_ColorMemory::ColorChanged, [&emitted](CM_ColorRGBA c) { emitted.push_back(c); });
    CUI_ColorShadeRect& cell = *memory.GetCells()[4];
    QTest::mouseClick(&cell, Qt::LeftButton);
    EXPECT_TRUE(emitted.empty());  // empty cells give nothing

    // Three bytes are too few and leave the cell empty. Of the five below, the first four are
    // taken as red, green, blue and alpha, and the fifth is ignored.
    DropRgbaBytes(cell, QByteArray("\x0a\x14\x1e", 3));
    EXPECT_FALSE(cell.IsFilled());
    DropRgbaBytes(cell, QByteArray("\x0a\x14\x1e\x28\x99", 5));
    ASSERT_TRUE(cell.IsFilled());
    EXPECT_EQ(cell.GetColor(), (CM_ColorRGBA{10, 20, 30, 40}));
    DropRgbaBytes(cell, CUI_ColorShadeRect::EncodeColor({1, 2, 3, 4}));  // a filled cell takes the new colour
    QTest::mouseClick(&cell, Qt::LeftButton);
    // One entry only: the drops fill the cell without emitting, and the click emits.
    EXPECT_EQ(emitted, (std::vector<CM_ColorRGBA>{{1, 2, 3, 4}}));

    CUI_ColorMemory fresh(&picker, 15, 1);  // the cells are kept nowhere
    for (const CUI_ColorShadeRect* c : fresh.GetCells()) EXPECT_FALSE(c->IsFilled());
}

// A picker under a controller with a starting colour of alpha 128.
class PickerPartsTest : public ::testing::Test {
protected:
    PickerPartsTest() {
        // The types are registered before the starting colour is made. Its alpha 128 is what later
        // checks expect after a source that sets only red, green and blue.
        CM_RegisterColorTypes();
        const auto start = MakePickerColor(u"Start", CM_Color::kSolid, {{50, 60, 70, 128}});
        ctrl.Attach(&log, *start, true);
    }
    CUI_ColorPickerQt& Picker() { return *dynamic_cast<CUI_ColorPickerQt*>(ctrl.GetPicker()); }
    CUI_PickerPickModeQt::CUI_ColorRect& Swatch() { return *Picker().GetNameRow()->GetColorRect(); }

    ProgramResources resources;
    CUI_ColorPickerCtrl ctrl{nullptr};
    PickerListenerLog log;
};

TEST_F(PickerPartsTest, TheSwatchDragsTheCurrentColourFromItsLeftHalfOnly) {
    Picker().SetColorFromEditor({0.0f, 1.0f, 1.0f}, {255, 0, 0, 90});
    // The drag data depends on where the button went down, so it is asked for between press and
    // release: x = 5 is in the left half, while x = 30 below is in the right and gives null.
    QTest::mousePress(&Swatch(), Qt::LeftButton, {}, QPoint(5, 10));
    const std::unique_ptr<QMimeData> data = Swatch().MakeDragData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(QStringLiteral("CM_Rgba")), QByteArray("\xff\x00\x00\x5a", 4));
    QTest::mouseRelease(&Swatch(), Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mousePress(&Swatch(), Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(Swatch().MakeDragData(), nullptr);
    QTest::mouseRelease(&Swatch(), Qt::LeftButton, {}, QPoint(30, 10));
}

TEST_F(PickerPartsTest, ADoubleClickOnTheRightHalfRestoresTheStartingColour) {
    Picker().SetColorFromEditor({0.0f, 1.0f, 1.0f}, {255, 0, 0, 90});
    // The wheel passes no alpha, so the 90 set by the editor stays.
    Picker().SetColorFromWheel({120.0f, 1.0f, 1.0f}, {0, 255, 0});
    QTest::mouseDClick(&Swatch(), Qt::LeftButton, {}, QPoint(10, 10));  // left half: nothing
    EXPECT_EQ(Picker().GetCurrentColor(), (CM_ColorRGBA{0, 255, 0, 90}));
    log.picks.clear();
    QTest::mouseDClick(&Swatch(), Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(Picker().GetCurrentColor(), (CM_ColorRGBA{50, 60, 70, 128}));
    ASSERT_EQ(log.picks.size(), 1u);
    EXPECT_EQ(log.picks[0].value, (CM_ColorRGBA{50, 60, 70, 128}));
}

TEST_F(PickerPartsTest, TheNameEditCommitsEveryKeystrokeWithTheUnchangedColour) {
    GUT_LineEdit& name = *Picker().GetNameRow()->GetNameEdit();
    // Selects the old name, so the first key replaces it and the name becomes A, not StartA.
    name.selectAll();
    QTest::keyClicks(&name, QStringLiteral("Ab"));
    ASSERT_EQ(log.picks.size(), 2u);
    EXPECT_EQ(log.picks[0].name, UT_String(u"A"));
    EXPECT_EQ(log.picks[1].name, UT_String(u"Ab"));
    for (const auto& pick : log.picks) EXPECT_EQ(pick.value, (CM_ColorRGBA{50, 60, 70, 128}));
    EXPECT_EQ(Picker().GetName(), UT_String(u"Ab"));
}

TEST_F(PickerPartsTest, AMemoryCellReplacesTheAlphaAndAShadeKeepsIt) {
    CUI_ColorShadeRect& cell = *Picker().GetMemory()->GetCells()[0];
    DropRgbaBytes(cell, CUI_ColorShadeRect::EncodeColor({7, 8, 9, 33}));
    QTest::mouseClick(&cell, Qt::LeftButton);
    EXPECT_EQ(Picker().GetCurrentColor(), (CM_ColorRGBA{7, 8, 9, 33}));
    // The cell has just replaced alpha 128 with its own 33; the shade is derived from that colour
    // and must carry the 33 on.
    Picker().GetShades()->GetButtons()[4]->click();
    EXPECT_EQ(Picker().GetCurrentColor().a, 33);
}

namespace {

// The pixel the X server itself reports at a root-window position, read by another program.
QColor RootPixelFromServer(QPoint at) {
    // The crop asks for one pixel: position (660, 460) becomes 1x1+660+460 and comes back as a PPM
    // image on standard output.
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-silent"), QStringLiteral("-window"),
                                            QStringLiteral("root"), QStringLiteral("-crop"),
                                            QStringLiteral("1x1+%1+%2").arg(at.x()).arg(at.y()),
                                            QStringLiteral("ppm:-")});
    // Also false when the program cannot be started. An invalid colour tells the caller that
    // nothing was read.
    if (!import.waitForFinished(20000)) return {};
    QImage image;
    if (!image.loadFromData(import.readAllStandardOutput(), "PPM")) return {};
    return image.pixelColor(0, 0);
}

}  // namespace

TEST_F(PickerPartsTest, ACaptureClickedWithoutAMoveTakesThePixelUnderThePointer) {
    if (!CUI_CaptureRGBWidget::CanReadScreen()) GTEST_SKIP() << "no screen reads on this platform";
    QWidget painted;
    painted.setWindowFlag(Qt::FramelessWindowHint);
    painted.setAutoFillBackground(true);
    QPalette palette = painted.palette();
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    painted.setPalette(palette);
    painted.setGeometry(600, 400, 120, 120);
    painted.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&painted));
    Picker().ShowPicker();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Picker()));
    // Exposed does not yet mean painted on the screen; the short wait runs the event loop so that
    // the green is there to be read.
    QTest::qWait(100);

    CUI_CaptureRGBWidget& capture = *Picker().GetCapture();
    // This click only starts the capture; the next press ends it and takes the pixel.
    QTest::mouseClick(&capture, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_TRUE(capture.IsCapturing());
    const QPoint target = painted.mapToGlobal(QPoint(60, 60));
    QCursor::setPos(target);
    // Built by hand so that no move event comes first: a capture that took its colour only while
    // the pointer moves would fail here. The local position is derived from the global one and may
    // lie outside the widget.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(capture.mapFromGlobal(target)), QPointF(target),
                      Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&capture, &press);  // no move before it
    EXPECT_FALSE(capture.IsCapturing());
    EXPECT_EQ(Picker().GetCurrentColor(), (CM_ColorRGBA{10, 200, 30, 128}));
    ASSERT_FALSE(log.picks.empty());
    EXPECT_EQ(log.picks.back().value, (CM_ColorRGBA{10, 200, 30, 128}));
    // A second reading by another route: it shows that the green was on the screen and not only in
    // the widget's palette.
    const QColor server = RootPixelFromServer(target);
    ASSERT_TRUE(server.isValid()) << "the root window could not be read";
    EXPECT_EQ(server, QColor(10, 200, 30));
}

TEST_F(PickerPartsTest, EscapeCancelsACaptureWithoutChangingTheColour) {
    if (!CUI_CaptureRGBWidget::CanReadScreen()) GTEST_SKIP() << "no screen reads on this platform";
    Picker().ShowPicker();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Picker()));
    CUI_CaptureRGBWidget& capture = *Picker().GetCapture();
    std::vector<CM_ColorRGBA> emitted;
    QObject::connect(&capture, &CUI_CaptureRGBWidget::ColorChanged, [&emitted](CM_ColorRGBA c) { emitted.push_back(c); });
    QTest::mouseClick(&capture, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_TRUE(capture.IsCapturing());
    QTest::keyClick(&capture, Qt::Key_Escape);
    EXPECT_FALSE(capture.IsCapturing());
    // A cancel must be silent at both ends, the widget's signal and the picker's listener.
    EXPECT_TRUE(emitted.empty());
    EXPECT_EQ(Picker().GetCurrentColor(), (CM_ColorRGBA{50, 60, 70, 128}));
    EXPECT_TRUE(log.picks.empty());
}
