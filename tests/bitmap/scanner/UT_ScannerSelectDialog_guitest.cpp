/*
 * Checks that the device picker answers the name of the current row, and that without a row it
 * answers no name and keeps the OK button disabled.
 */
#include "bitmap/scanner/UT_ScannerSelectDialog.h"

#include <gtest/gtest.h>

#include <QtWidgets/QPushButton>

TEST(UT_ScannerSelectDialog, AnswersThePickedDevice) {
    // The two devices differ in their name alone, so only that field can tell which row was
    // answered.
    UT_ScannerSelectDialog dialog({{"test:0", "Noname", "frontend-tester", "virtual device"},
                                   {"test:1", "Noname", "frontend-tester", "virtual device"}},
                                  nullptr);
    EXPECT_EQ(dialog.GetDeviceCount(), 2);
    EXPECT_EQ(dialog.GetChosenName(), "test:0");  // the first is picked at the start
    dialog.SetCurrentRow(1);
    EXPECT_EQ(dialog.GetChosenName(), "test:1");
    dialog.SetCurrentRow(-1);
    EXPECT_EQ(dialog.GetChosenName(), std::nullopt);
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
}

TEST(UT_ScannerSelectDialog, WithoutDevicesNothingCanBeChosen) {
    UT_ScannerSelectDialog dialog({}, nullptr);
    EXPECT_EQ(dialog.GetChosenName(), std::nullopt);
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
}
