#pragma once
#include "platform/UT_Config.h"

#include <cstdint>

// Configuration entries and the flag lookup that several of the application's windows read.
namespace app_detail {

inline constexpr std::int32_t kTitleString = 9;       // configuration: the product's title
inline constexpr std::int32_t kSmallIconString = 12;  // configuration: the small application icon
inline constexpr std::int32_t kPlainDialogFlag = 55;  // configuration: dialogs keep the toolkit's decoration

// The configuration's flag; false while there is no configuration.
[[nodiscard]] inline bool ConfigFlag(std::int32_t flag) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr && config->GetFlag(flag);
}

}  // namespace app_detail
