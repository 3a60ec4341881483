#pragma once

namespace gui_detail {

// The string table that holds the texts of tooltips and what's-this help.
inline constexpr char kHelpTable[] = "UI_HelpStringsPC";

}  // namespace gui_detail
