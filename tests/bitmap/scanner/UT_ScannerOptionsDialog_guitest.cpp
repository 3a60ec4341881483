/*
 * Builds the scanner options dialog from a device description, works its widgets as a user would,
 * and checks the choices it reports and the callbacks it runs. sampleInfo() supplies a device with
 * modes, ranges and current settings. GetChoices() is read before and after the edits, so both the
 * starting values and the way input is limited are covered.
 */
#include "bitmap/scanner/UT_ScannerOptionsDialog.h"

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

namespace {

UT_ScanOptionsInfo sampleInfo() {
    UT_ScanOptionsInfo info;
    info.modes = {"Gray", "Color", "Lineart"};
    info.resolution = UT_ScanOptionsInfo::Range{50.0, 600.0};
    info.areaX = UT_ScanOptionsInfo::Range{0.0, 200.0};
    info.areaY = UT_ScanOptionsInfo::Range{0.0, 300.0};
    info.current.mode = "Color";
    info.current.resolution = 150.0;
    info.current.area = UT_ScanArea{10.0, 20.0, 80.0, 100.0};
    info.current.pageCount = 1;
    return info;
}

}  // namespace

TEST(UT_ScannerOptionsDialog, StartsFromTheDevicesSettingsAndReturnsTheEditedOnes) {
    UT_ScannerOptionsDialog dialog(sampleInfo(), nullptr);
    UT_ScanChoices expected;
    expected.mode = "Color";
    expected.resolution = 150.0;
    expected.area = UT_ScanArea{10.0, 20.0, 80.0, 100.0};
    expected.pageCount = 1;
    // Whole structs are compared, so a field not set in expected has to come back at its default
    // as well.
    EXPECT_EQ(dialog.GetChoices(), expected);

    dialog.GetModeBox()->setCurrentText(QStringLiteral("Lineart"));
    dialog.GetResolutionBox()->setValue(2000.0);  // held to the device's range
    // Zero has to pass through the spin box unchanged; a minimum of 1 would turn it into 1.
    dialog.GetPagesBox()->setValue(0);
    const UT_ScanChoices edited = dialog.GetChoices();
    EXPECT_EQ(edited.mode, "Lineart");
    EXPECT_EQ(edited.resolution, 600.0);
    EXPECT_EQ(edited.pageCount, 0);
}

TEST(UT_ScannerOptionsDialog, ScanAndCloseRunTheirCallbacksAndTheDialogStaysOpen) {
    UT_ScannerOptionsDialog dialog(sampleInfo(), nullptr);
    int scans = 0;
    int closes = 0;
    dialog.SetOnScan([&] { ++scans; });
    dialog.SetOnClose([&] { ++closes; });
    dialog.show();
    dialog.GetScanButton()->click();
    // click() does nothing on a disabled button, so the second count also shows that the first
    // scan left the button enabled.
    dialog.GetScanButton()->click();
    dialog.GetCloseButton()->click();
    EXPECT_EQ(scans, 2);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();  // the window's own close asks too
    EXPECT_EQ(closes, 2);
}

TEST(UT_ScannerOptionsDialog, ADeviceWithoutChoicesLeavesThemToTheDevice) {
    UT_ScanOptionsInfo info;
    info.current.pageCount = 2;
    UT_ScannerOptionsDialog dialog(info, nullptr);
    UT_ScanChoices expected;
    expected.pageCount = 2;
    EXPECT_EQ(dialog.GetChoices(), expected);
}
