#pragma once
#include "gui/styled/ZUL_Localizer.h"

// The application's localiser of layout files: texts come from the string tables, help texts
// from "UI_HelpStringsPC", and pictures and style files from the skin folders. A key that its
// table lacks gives the key itself; an empty or null text comes back as it was, so that the
// framework still reads a null text as absent.
class RUX_Localizer : public ZUL_Localizer {
public:
    // The text looked up in the default table, with every "&" removed: layouts show no mnemonics.
    [[nodiscard]] QString LocalizeText(const QString& text) override;
    // The path of the file in the skin folders when it is an existing file (not a folder);
    // otherwise the name as given.
    [[nodiscard]] QString LocalizeFileName(const QString& fileName) override;
    // The text looked up in the help table.
    [[nodiscard]] QString LocalizeToolTip(const QString& text) override;
};
