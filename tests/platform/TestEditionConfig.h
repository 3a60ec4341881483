#pragma once
#include "tests/support/TestConfig.h"

// A small edition for the configuration tests: a few overrides of each table and product
// texts of its own.
class TestEditionConfig : public TestProductConfig {
public:
    UT_String GetVersionText() const override { return u"9.1"; }
    UT_String GetRegistryKey() const override { return u"Software\\Maker\\Test Product 9.1\\"; }
    UT_String GetMessageBoxTitle() const override { return u"Test Product Deluxe"; }

    int fillCount = 0;

protected:
    bool FillTables() override {
        ++fillCount;
        SetFlag(9, false);
        SetFlag(7, true);
        SetFlag(200, false);
        SetInt(1, 1);
        SetInt(17, 58);
        SetString(2, u"zvp");
        SetString(3, u"*.zvp");
        return true;
    }
};
