/*
 * Sets the fields of a colour picker's number editor and checks two results: the texts shown in
 * the other fields and the calls that reach the recorder in the picker's place. SetValues brings
 * values in from the picker and must stay silent, while an edit in a field converts between RGB
 * and HSV, refreshes the other fields and reports the new colour. The wheel shares the same
 * recorder, so the last test can follow a mode change from the editor's buttons to the wheel.
 */
#include "tests/gui/ProgramResources.h"
#include "tests/panels/PickerRecorder.h"

#include "panels/CUI_ColorWheelQt.h"
#include "panels/CUI_PickerEditDlgQt.h"

#include "gui/GUT_LineEdit.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

namespace {

using Field = CUI_PickerEditDlgQt::Field;

}  // namespace

class PickerEditTest : public ::testing::Test {
protected:
    PickerEditTest() { picker.SetWheel(&wheel); }

    [[nodiscard]] QString Text(Field field) const { return editor.GetField(field)->text(); }
    // Replaces the whole text in one step, so it counts as one edit; single keystrokes would pass
    // through 2 and 25 on the way to 255.
    void Type(Field field, const QString& text) const { editor.GetField(field)->setText(text); }

    // Built in this order: the wheel and the editor take the address of picker, so it has to come
    // before them.
    ProgramResources resources;
    PickerRecorder picker;
    CUI_ColorWheelQt wheel{&picker};
    CUI_PickerEditDlgQt editor{&picker};
};

TEST_F(PickerEditTest, RedOnBlackShowsFullHueAndTellsThePickerInWholeUnits) {
    editor.SetValues({0, 0, 0, 255}, {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(picker.editorCalls.empty());
    Type(Field::Red, QStringLiteral("255"));
    EXPECT_EQ(Text(Field::Hue), QStringLiteral("0"));
    EXPECT_EQ(Text(Field::Saturation), QStringLiteral("100"));
    EXPECT_EQ(Text(Field::Value), QStringLiteral("100"));
    // One call, although three more fields changed: refreshing them must not report again. The
    // fields show percent, the picker gets fractions of 1.
    ASSERT_EQ(picker.editorCalls.size(), 1u);
    EXPECT_EQ(picker.editorCalls[0].hsv, (CUI_ColorPickerQt::Hsv{0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(picker.editorCalls[0].rgba, (CM_ColorRGBA{255, 0, 0, 255}));
}

TEST_F(PickerEditTest, FieldsShowRoundedValuesAndNormalFormsOfTypedNumbers) {
    // The HSV values are shown as handed over, not worked out from the RGB ones: 359.6 rounds to
    // 360 without wrapping to 0, and 0.996 becomes 100 percent.
    editor.SetValues({10, 20, 30, 40}, {359.6f, 0.333f, 0.996f});
    EXPECT_EQ(Text(Field::Hue), QStringLiteral("360"));
    EXPECT_EQ(Text(Field::Saturation), QStringLiteral("33"));
    EXPECT_EQ(Text(Field::Value), QStringLiteral("100"));
    EXPECT_EQ(editor.GetAlphaSlider()->value(), 40);
    EXPECT_TRUE(picker.editorCalls.empty());  // the picker's own writes come back to nobody

    Type(Field::Green, QStringLiteral("007"));
    EXPECT_EQ(Text(Field::Green), QStringLiteral("7"));
    EXPECT_EQ(editor.GetCurrentColor(), (CM_ColorRGBA{10, 7, 30, 40}));
    Type(Field::Blue, QString());
    EXPECT_EQ(Text(Field::Blue), QStringLiteral("0"));
    Type(Field::Red, QStringLiteral("x"));  // not a number: 0
    EXPECT_EQ(editor.GetCurrentColor(), (CM_ColorRGBA{0, 7, 0, 40}));
    EXPECT_EQ(Text(Field::Red), QStringLiteral("0"));
}

TEST_F(PickerEditTest, TypingHueSaturationOrValueConvertsAndKeepsAlpha) {
    editor.SetValues({0, 0, 0, 77}, {0.0f, 1.0f, 1.0f});
    Type(Field::Hue, QStringLiteral("120"));
    EXPECT_EQ(editor.GetCurrentColor(), (CM_ColorRGBA{0, 255, 0, 77}));
    EXPECT_EQ(Text(Field::Green), QStringLiteral("255"));
    Type(Field::Value, QStringLiteral("50"));
    // 0.5 * 255 = 127.5 is cut to 127.
    EXPECT_EQ(editor.GetCurrentColor(), (CM_ColorRGBA{0, 127, 0, 77}));
    Type(Field::Saturation, QStringLiteral("0"));
    EXPECT_EQ(editor.GetCurrentColor(), (CM_ColorRGBA{127, 127, 127, 77}));
    ASSERT_EQ(picker.editorCalls.size(), 3u);
    // Grey has no hue of its own, yet the 120 typed earlier is kept rather than falling back to 0.
    EXPECT_EQ(picker.editorCalls.back().hsv, (CUI_ColorPickerQt::Hsv{120.0f, 0.0f, 0.5f}));
}

TEST_F(PickerEditTest, AnAlphaFieldDifferentFromTheSliderNotifiesTwiceWithOneColour) {
    editor.SetValues({1, 2, 3, 255}, {210.0f, 0.67f, 0.01f});
    Type(Field::Alpha, QStringLiteral("100"));
    // Typing in the field also moves the slider, hence two calls; neither may carry the old alpha
    // 255. Moving the slider itself, below, gives only one.
    ASSERT_EQ(picker.editorCalls.size(), 2u);
    EXPECT_EQ(picker.editorCalls[0].rgba, (CM_ColorRGBA{1, 2, 3, 100}));
    EXPECT_EQ(picker.editorCalls[1].rgba, (CM_ColorRGBA{1, 2, 3, 100}));
    EXPECT_EQ(editor.GetAlphaSlider()->value(), 100);

    picker.editorCalls.clear();
    editor.GetAlphaSlider()->setValue(20);
    ASSERT_EQ(picker.editorCalls.size(), 1u);
    EXPECT_EQ(Text(Field::Alpha), QStringLiteral("20"));
    EXPECT_EQ(picker.editorCalls[0].rgba.a, 20);
}

TEST_F(PickerEditTest, TheChannelButtonsSwitchTheWheelWithoutChangingTheColour) {
    // Hue 359.5 goes with blue 2, as 0.5 / 60 * 255 is about 2.1. Recomputing the colour from a
    // rounded hue on the switch would turn it into pure red.
    wheel.SetColor({359.5f, 1.0f, 1.0f}, {255, 0, 2});
    EXPECT_TRUE(editor.GetChannelButtons()->button(0)->isChecked());
    editor.GetChannelButtons()->button(3)->click();
    EXPECT_EQ(picker.modes, (std::vector<int>{3}));
    EXPECT_EQ(wheel.GetMode(), 3);
    EXPECT_EQ(wheel.GetRgb(), (CUI_ColorWheelQt::Rgb{255, 0, 2}));
    EXPECT_EQ(picker.wheelCalls, 0);
    EXPECT_TRUE(picker.editorCalls.empty());
}
