#pragma once
#include "platform/UT_Config.h"
#include "tests/support/TestTempFolder.h"

// The edition of tests, benchmarks and fuzz targets: fixed product texts and the family's
// default tables. A subclass overrides the texts it checks and adds its entries in FillTables.
class TestProductConfig : public UT_Config {
public:
    UT_String GetApplicationName() const override { return u"Test Product"; }
    UT_String GetVersionText() const override { return u"1.0"; }
    UT_String GetRegistryKey() const override { return u"Software\\Maker\\Test Product\\"; }
    UT_String GetDragMimeType() const override { return u"application/x-test.dd"; }
    // Each test process has a temporary folder of its own.
    UT_String GetTempFolderName() const override { return TestProcessTempFolderName(u"TestProductTemp"); }
    UT_String GetMessageBoxTitle() const override { return u"Test Product"; }

protected:
    bool FillTables() override { return true; }
};
