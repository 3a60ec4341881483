#pragma once
#include "platform/UT_Config.h"

// The configuration of this edition: its product texts and the entries of the three tables
// that differ from the family's defaults. main makes one and hands it to
// UT_Config::SetInstance, which owns it from then on.
class WqConfig : public UT_Config {
public:
    WqConfig() = default;

    [[nodiscard]] UT_String GetApplicationName() const override;
    [[nodiscard]] UT_String GetVersionText() const override;
    [[nodiscard]] UT_String GetRegistryKey() const override;
    [[nodiscard]] UT_String GetDragMimeType() const override;
    [[nodiscard]] UT_String GetTempFolderName() const override;
    [[nodiscard]] UT_String GetMessageBoxTitle() const override;

protected:
    bool FillTables() override;
};
