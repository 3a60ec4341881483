/*
 * Drives the tint, export and texture dialogs through their real widgets and checks what they
 * show, report and return. Message boxes and file dialogs are answered by functions the tests
 * install, so no test waits for a user. The tint dialogs report to a listener that stores each
 * call, first as previews and then as a final one on acceptance. The fixture supplies two palettes
 * and resets the preferences and the file dialog function, which outlive a single test.
 */
#include "tests/gui/ProgramResources.h"
#include "tests/panels/ModalDriver.h"
#include "tests/panels/PaletteTestSupport.h"
#include "tests/support/MessageRecorder.h"

#include "panels/CUI_ExportPaletteList.h"
#include "panels/palette/CUI_ColorDlg.h"
#include "panels/palette/CUI_ExportPaletteDlg.h"
#include "panels/palette/CUI_TexturePropertiesDlg.h"
#include "panels/palette/CUI_TintDlgInterfaces.h"
#include "panels/palette/CUI_TintOffsetDlg.h"

#include "color/CM_PaletteList.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/UI_OKCancelButtons.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QValidator>
#include <QtTest/QTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

#include <fstream>

namespace {

struct OffsetCall {
    CUI_TintParameters parameters;
    // False for a preview, true for the call that Accept sends.
    bool final = false;
};
struct BlendCall {
    CM_ColorRGBA color;
    std::int32_t percentage = 0;
    bool final = false;
};

// Implements both interfaces, so one object can serve an offset dialog and a blend dialog side by
// side. The calls land in separate vectors, and values are copied, so they can be read after the
// dialog is gone.
class TintListener : public CUI_TintOffsetDlgInterface, public CUI_TintBlendDlgInterface {
public:
    void OnTintOffset(CM_Palette&, const CUI_TintParameters& parameters, bool final) override {
        offsets.push_back({parameters, final});
    }
    void OnTintBlend(CM_Palette&, CM_ColorRGBA color, std::int32_t percentage, bool final) override {
        blends.push_back({color, percentage, final});
    }
    std::vector<OffsetCall> offsets;
    std::vector<BlendCall> blends;
};

// The expected limits of one slider in both modes, with the widget name used to find it.
struct RangeRow {
    const char* slider;
    int offsetMin, offsetMax, blendMin, blendMax;
};

}  // namespace

class PaletteDialogsTest : public ::testing::Test {
protected:
    PaletteDialogsTest() {
        // Both registrations come before anything that depends on them: the widget classes before
        // a dialog is built, the colour types before colours are added.
        CUI_ColorDlg::RegisterWidgetClasses();
        CM_RegisterColorTypes();
        list.OnSceneAdded(1);
        palette = list.CreatePalette(u"Skin", u"Day");
        AddSolid(*palette, u"red", {200, 10, 10, 255});
        other = list.CreatePalette(u"Sky", u"Day");
        AddSolid(*other, u"blue", {10, 10, 200, 255});
        // The preferences are one shared instance, so they are reset before and after each test to
        // keep a stored value from reaching the next one.
        PR_Preferences::Instance().Reset();
    }
    // Also drops the installed file dialog function. The tests install lambdas that refer to their
    // own local variables, which no longer exist when the next test runs.
    ~PaletteDialogsTest() override {
        (void)GUT_SetFileDialogFunction({});
        PR_Preferences::Instance().Reset();
    }

    ProgramResources resources;
    // Answers message boxes with 1, which the dialogs take as "Yes". It stands before the scope
    // that holds its address, so it is created earlier and destroyed later.
    MessageRecorder messages{1};
    UT_MessageHandlerScope scope{&messages};
    CM_PaletteList list{true};
    CM_Palette* palette = nullptr;
    CM_Palette* other = nullptr;
};

TEST_F(PaletteDialogsTest, TheTintControlsTakeTheRangesAndStartValuesOfTheirMode) {
    // Offset sliders run equally far to both sides of zero, because they add to or subtract from a
    // colour. Blend sliders describe a target colour and start at 0.
    const RangeRow rows[] = {{"rSlider", -255, 255, 0, 255},       {"gSlider", -255, 255, 0, 255},
                             {"bSlider", -255, 255, 0, 255},       {"hSlider", -360, 360, 0, 360},
                             {"sSlider", -100, 100, 0, 100},       {"vSlider", -100, 100, 0, 100},
                             {"alphaSlider", -255, 255, 0, 255}};
    TintListener listener;
    // The cast selects the mode. The listener has both interfaces as bases, so a plain pointer to
    // it would fit either kind of dialog.
    CUI_TintOffsetDlg offset(nullptr, static_cast<CUI_TintOffsetDlgInterface*>(&listener), *palette);
    CUI_TintOffsetDlg blend(nullptr, static_cast<CUI_TintBlendDlgInterface*>(&listener), *palette);
    ASSERT_NE(offset.GetDialog(), nullptr);
    for (const RangeRow& row : rows) {
        auto* a = offset.FindWidget<QSlider>(row.slider);
        auto* b = blend.FindWidget<QSlider>(row.slider);
        ASSERT_NE(a, nullptr) << row.slider;
        ASSERT_NE(b, nullptr) << row.slider;
        EXPECT_EQ(a->minimum(), row.offsetMin) << row.slider;
        EXPECT_EQ(a->maximum(), row.offsetMax) << row.slider;
        EXPECT_EQ(b->minimum(), row.blendMin) << row.slider;
        EXPECT_EQ(b->maximum(), row.blendMax) << row.slider;
    }
    // The offset form starts where it changes nothing: offset 0, applied at 100 percent. The blend
    // form starts with an opaque target colour mixed in at 50 percent.
    EXPECT_EQ(offset.FindWidget<QSlider>("alphaSlider")->value(), 0);
    EXPECT_EQ(offset.FindWidget<QSlider>("blendingSlider")->value(), 100);
    EXPECT_EQ(blend.FindWidget<QSlider>("alphaSlider")->value(), 255);
    EXPECT_EQ(blend.FindWidget<QSlider>("blendingSlider")->value(), 50);
    EXPECT_EQ(blend.FindWidget<QSlider>("sSlider")->value(), 100);
    EXPECT_EQ(blend.FindWidget<QLineEdit>("vLineEdit")->text(), QStringLiteral("100"));
    // The dialogs are not shown here, so isVisible would be false for both. isHidden tells whether
    // the box itself was hidden.
    EXPECT_TRUE(offset.FindWidget<QWidget>("colorBox")->isHidden());
    EXPECT_FALSE(blend.FindWidget<QWidget>("colorBox")->isHidden());
    // One preview each at construction, from the untouched values.
    ASSERT_EQ(listener.offsets.size(), 1u);
    EXPECT_FALSE(listener.offsets[0].final);
    EXPECT_FLOAT_EQ(listener.offsets[0].parameters.amount, 1.0f);
    ASSERT_EQ(listener.blends.size(), 1u);
    EXPECT_EQ(listener.blends[0].percentage, 50);
    // Red, green and blue start at 0 and alpha at 255, which gives opaque black.
    EXPECT_EQ(listener.blends[0].color, (CM_ColorRGBA{0, 0, 0, 255}));
}

TEST_F(PaletteDialogsTest, SlidersAndEditsFollowEachOtherAndEveryChangePreviews) {
    TintListener listener;
    CUI_TintOffsetDlg dialog(nullptr, static_cast<CUI_TintOffsetDlgInterface*>(&listener), *palette);
    dialog.FindWidget<QSlider>("rSlider")->setValue(40);
    EXPECT_EQ(dialog.FindWidget<QLineEdit>("rLineEdit")->text(), QStringLiteral("40"));
    // setText emits textChanged but not textEdited, so this passes when the dialog follows the
    // former.
    dialog.FindWidget<QLineEdit>("gLineEdit")->setText(QStringLiteral("-30"));
    EXPECT_EQ(dialog.FindWidget<QSlider>("gSlider")->value(), -30);
    dialog.FindWidget<QSlider>("blendingSlider")->setValue(29);
    // One preview from construction and one for each of the three changes. A slider and its edit
    // update each other, and that echo must not send a second preview.
    ASSERT_EQ(listener.offsets.size(), 4u);
    const CUI_TintParameters& last = listener.offsets.back().parameters;
    EXPECT_EQ(last.redOffset, 40);
    EXPECT_EQ(last.greenOffset, -30);
    // The slider counts hundredths: 29 becomes 0.29.
    EXPECT_FLOAT_EQ(last.amount, 0.29f);
    EXPECT_EQ(last.mode, CUI_TintParameters::Mode::kRgb);

    // The blend form hands the blending on as whole hundredths, never one short.
    CUI_TintOffsetDlg blend(nullptr, static_cast<CUI_TintBlendDlgInterface*>(&listener), *palette);
    // 29 is a telling value: in double arithmetic 0.29 * 100 comes out slightly below 29, and
    // cutting off the fraction would give 28.
    blend.FindWidget<QSlider>("blendingSlider")->setValue(29);
    EXPECT_EQ(listener.blends.back().percentage, 29);
    blend.FindWidget<QSlider>("rSlider")->setValue(250);
    EXPECT_EQ(listener.blends.back().color, (CM_ColorRGBA{250, 0, 0, 255}));
}

TEST_F(PaletteDialogsTest, SwitchingTheBlendToHsvResetsAlphaAndBlendingAndPreviewsAtOnce) {
    TintListener listener;
    CUI_TintOffsetDlg dialog(nullptr, static_cast<CUI_TintBlendDlgInterface*>(&listener), *palette);
    dialog.GetDialog()->show();
    // Both sliders are moved away from their start values, 255 and 50, so that the reset shows.
    dialog.FindWidget<QSlider>("alphaSlider")->setValue(10);
    dialog.FindWidget<QSlider>("blendingSlider")->setValue(90);
    const std::size_t before = listener.blends.size();
    dialog.FindWidget<QRadioButton>("hsvRadioButton")->click();
    EXPECT_FALSE(dialog.IsRgbMode());
    EXPECT_EQ(dialog.FindWidget<QSlider>("alphaSlider")->value(), 255);
    EXPECT_EQ(dialog.FindWidget<QSlider>("blendingSlider")->value(), 50);
    // The switch changes several sliders but sends a single preview, made after all of them have
    // their new values.
    ASSERT_EQ(listener.blends.size(), before + 1);
    // Hue 0 at full saturation and value: red.
    EXPECT_EQ(listener.blends.back().color, (CM_ColorRGBA{255, 0, 0, 255}));
    EXPECT_EQ(listener.blends.back().percentage, 50);
}

TEST_F(PaletteDialogsTest, CancelSendsNeutralValuesAndOkTheFinalOnes) {
    TintListener listener;
    {
        CUI_TintOffsetDlg dialog(nullptr, static_cast<CUI_TintOffsetDlgInterface*>(&listener), *palette);
        dialog.FindWidget<QSlider>("rSlider")->setValue(120);
        // Cancelling sends one more preview with zero offsets at full amount. That lets the
        // listener take back the earlier preview with red 120, and as it is not final, nothing is
        // committed.
        dialog.Reject();
        const OffsetCall& last = listener.offsets.back();
        EXPECT_FALSE(last.final);
        EXPECT_EQ(last.parameters.redOffset, 0);
        EXPECT_EQ(last.parameters.alphaOffset, 0);
        EXPECT_FLOAT_EQ(last.parameters.amount, 1.0f);
    }
    {
        CUI_TintOffsetDlg dialog(nullptr, static_cast<CUI_TintOffsetDlgInterface*>(&listener), *palette);
        dialog.FindWidget<QSlider>("rSlider")->setValue(12);
        dialog.Accept();
        // The listener is shared with the block above, so the last entry is the one this dialog
        // sent.
        EXPECT_TRUE(listener.offsets.back().final);
        EXPECT_EQ(listener.offsets.back().parameters.redOffset, 12);
        // 1 is the accepted result; the export tests below use the same value to tell a closed
        // dialog from one that stayed open.
        EXPECT_EQ(dialog.GetResultCode(), 1);
    }
}

TEST_F(PaletteDialogsTest, TheExportDestinationNamesTheCurrentPaletteAndRefusesReservedCharacters) {
    CUI_ExportPaletteDlg dialog(nullptr, &list, other->GetId());
    QLineEdit* edit = dialog.GetDestinationEdit();
    ASSERT_NE(edit, nullptr);
    // Just the end of the path is compared, since the folder in front of it depends on the
    // machine.
    EXPECT_TRUE(edit->text().endsWith(QStringLiteral("/Sky.qxpl"))) << edit->text().toStdString();
    // Only the current palette is ticked.
    EXPECT_EQ(dialog.GetCheckedPaletteIds(), std::vector<UT_UniqueId>{other->GetId()});
    dialog.OnPressSelectAll(false);
    // The fixture's list holds two palettes.
    EXPECT_EQ(dialog.GetCheckedPaletteIds().size(), 2u);
    dialog.OnPressClearAll(false);
    EXPECT_TRUE(dialog.GetCheckedPaletteIds().empty());

    const QValidator* validator = edit->validator();
    ASSERT_NE(validator, nullptr);
    for (const char* bad : {"a*b", "a<b", "a>b", "a?b", "a|b", "a\"b"}) {
        // validate takes its text and position by non-const reference, so both need to be real
        // variables.
        QString text = QString::fromLatin1(bad);
        int position = 0;
        // Invalid matters here, not Intermediate: a line edit refuses input that is Invalid but
        // lets Intermediate text stand while the user types.
        EXPECT_EQ(validator->validate(text, position), QValidator::Invalid) << bad;
    }
    QString good = QStringLiteral("/tmp/colours");
    int position = 0;
    EXPECT_EQ(validator->validate(good, position), QValidator::Acceptable);
}

TEST_F(PaletteDialogsTest, ExportAcceptNeedsAnExistingFolderAndAsksBeforeReplacingAWritableFile) {
    QTemporaryDir folder;
    CUI_ExportPaletteDlg dialog(nullptr, &list, palette->GetId());
    QLineEdit* edit = dialog.GetDestinationEdit();

    edit->setText(folder.path() + QStringLiteral("/missing/out"));
    // The folder "missing" does not exist. Accept reports that and leaves the dialog open, so the
    // same dialog can be tried again below with a better path.
    dialog.Accept();
    EXPECT_NE(dialog.GetResultCode(), 1);
    ASSERT_EQ(messages.texts.size(), 1u);
    // The expected text is looked up by the same key as in the program, so the check does not
    // depend on the language.
    EXPECT_EQ(messages.texts[0], UT_GetLocalizedString("IDS_CUI_INVALIDE_FILE_NAME_OR_PATH", "CUI_Strings"));

    // No extension typed: the palette extension is added.
    edit->setText(folder.path() + QStringLiteral("/out"));
    dialog.Accept();
    EXPECT_EQ(dialog.GetResultCode(), 1);
    EXPECT_EQ(dialog.GetDestination().GetString(), UT_WStringFromQString(folder.path() + QStringLiteral("/out.qxpl")));
    // Still the one message from the first attempt: a new file in an existing folder raises no
    // question.
    EXPECT_EQ(messages.texts.size(), 1u);

    const QString existing = folder.path() + QStringLiteral("/old.qxpl");
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // dialog looks for it.
    std::ofstream(existing.toStdString()) << "x";
    MessageRecorder refuse{0};
    {
        // Takes over from the fixture's handler until the block ends. The question then goes to
        // the recorder that answers 0, and the dialog after the block gets the "Yes" again.
        UT_MessageHandlerScope inner(&refuse);
        CUI_ExportPaletteDlg again(nullptr, &list, palette->GetId());
        again.GetDestinationEdit()->setText(existing);
        again.Accept();
        EXPECT_NE(again.GetResultCode(), 1);  // "No" keeps the dialog open
        ASSERT_EQ(refuse.texts.size(), 1u);
        EXPECT_EQ(refuse.texts[0], UT_GetLocalizedString("IDS_CUI_FILE_ALREADY_EXISTS_OVERWRITE", "CUI_Strings"));
    }
    CUI_ExportPaletteDlg replace(nullptr, &list, palette->GetId());
    replace.GetDestinationEdit()->setText(existing);
    replace.Accept();  // the recorder answers "Yes"
    EXPECT_EQ(replace.GetResultCode(), 1);
}

TEST_F(PaletteDialogsTest, BrowsingForTheDestinationForcesThePaletteExtension) {
    QTemporaryDir folder;
    const QString chosen = folder.path() + QStringLiteral("/picked.txt");
    (void)GUT_SetFileDialogFunction([&](GUT_FileDialogMode mode, QWidget*, const QString&, const QString&,
                                        const QString&) {
        // Export has to ask for a file to save, since the chosen name need not exist yet.
        EXPECT_EQ(mode, GUT_FileDialogMode::Save);
        return QStringList{chosen};
    });
    CUI_ExportPaletteDlg dialog(nullptr, &list, palette->GetId());
    dialog.OnPressBrowse(false);
    // The typed extension is replaced, not extended: picked.txt becomes picked.qxpl and not
    // picked.txt.qxpl.
    EXPECT_EQ(dialog.GetDestinationEdit()->text(), folder.path() + QStringLiteral("/picked.qxpl"));
}

TEST_F(PaletteDialogsTest, TheTextureDialogShowsEachSizeInItsOwnEditAndA64By64OpaquePreview) {
    QTemporaryDir folder;
    // Width and height differ, so swapped edits would show, and neither equals the starting 100 by
    // 50. The low alpha of 40 is there for the preview check.
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 200, 30, 40));
    const QString first = folder.path() + QStringLiteral("/a.png");
    const QString second = folder.path() + QStringLiteral("/b.png");
    ASSERT_TRUE(picture.save(first));
    ASSERT_TRUE(picture.save(second));

    CUI_TexturePropertiesDlg dialog(nullptr, u"Bricks", 100, 50, true);
    EXPECT_EQ(dialog.FindWidget<QLineEdit>("width")->text(), QStringLiteral("100"));
    EXPECT_EQ(dialog.FindWidget<QLineEdit>("height")->text(), QStringLiteral("50"));
    // The size comes from the picture, so the user cannot type into the edit.
    EXPECT_FALSE(dialog.FindWidget<QLineEdit>("width")->isEnabled());

    // The lambda holds this variable by reference, so assigning a new list changes the next answer
    // without installing the function again.
    QStringList answer{first, second};
    (void)GUT_SetFileDialogFunction(
        [&](GUT_FileDialogMode, QWidget*, const QString&, const QString&, const QString&) { return answer; });
    dialog.OnDirBrowse();  // two files: nothing changes
    EXPECT_TRUE(dialog.GetImagePath().empty());
    EXPECT_EQ(dialog.FindWidget<QLineEdit>("width")->text(), QStringLiteral("100"));
    EXPECT_TRUE(dialog.GetPreview().isNull());

    answer = QStringList{second};
    dialog.OnDirBrowse();
    EXPECT_EQ(dialog.GetImagePath(), UT_WStringFromQString(second));
    EXPECT_EQ(dialog.FindWidget<QLineEdit>("width")->text(), QStringLiteral("30"));
    EXPECT_EQ(dialog.FindWidget<QLineEdit>("height")->text(), QStringLiteral("20"));
    const QImage preview = dialog.GetPreview();
    // The preview is square whatever the picture's shape; here 30 by 20 becomes 64 by 64.
    ASSERT_EQ(preview.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(preview.pixel(5, 5)), 255);
    // Alpha is set to full and the colour is left alone. Painting the picture over black would
    // have darkened the green to about 200 * 40 / 255 = 31.
    EXPECT_EQ(qGreen(preview.pixel(5, 5)), 200);

    // A file that is no picture clears the path and leaves the rest.
    const QString broken = folder.path() + QStringLiteral("/c.png");
    // The name ends in .png but the content cannot be decoded, so the failure comes from reading
    // the file and not from its extension.
    std::ofstream(broken.toStdString()) << "not a picture";
    answer = QStringList{broken};
    dialog.OnDirBrowse();
    EXPECT_TRUE(dialog.GetImagePath().empty());
    // The size of the last good picture stays, while the empty path tells the caller that no image
    // is chosen.
    EXPECT_EQ(dialog.FindWidget<QLineEdit>("width")->text(), QStringLiteral("30"));

    dialog.FindWidget<QLineEdit>("name")->setText(QStringLiteral("Stones"));
    dialog.FindWidget<QCheckBox>("tile")->setChecked(false);
    dialog.Accept();
    // Name and tile setting are read back after Accept and give what the widgets held, not the
    // "Bricks" and true passed to the constructor.
    EXPECT_EQ(dialog.GetName(), u"Stones");
    EXPECT_FALSE(dialog.GetTile());
}
