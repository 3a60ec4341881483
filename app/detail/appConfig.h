#pragma once
#include <cstdint>

// Configuration entries that several of the application's windows read.
namespace app_detail {

inline constexpr std::int32_t kTitleString = 9;       // configuration: the product's title
inline constexpr std::int32_t kSmallIconString = 12;  // configuration: the small application icon
inline constexpr std::int32_t kPlainDialogFlag = 55;  // configuration: dialogs keep the toolkit's decoration

}  // namespace app_detail
