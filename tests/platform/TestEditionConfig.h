#pragma once
#include "platform/UT_Config.h"

// A small edition for tests: a few overrides of each table and fixed product texts.
class TestEditionConfig : public UT_Config {
public:
    UT_String GetApplicationName() const override { return u"Test Product"; }
    UT_String GetVersionText() const override { return u"9.1"; }
    UT_String GetRegistryKey() const override { return u"Software\\Maker\\Test Product 9.1\\"; }
    UT_String GetDragMimeType() const override { return u"application/x-test.dd"; }
    UT_String GetTempFolderName() const override { return u"TestProductTemp"; }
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
