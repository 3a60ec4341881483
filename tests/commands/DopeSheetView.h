#pragma once
#include "scene/AS_CellIterator.h"

#include <cstdint>

// The view the command tests select cells in and find columns by: the dope sheet.
inline constexpr std::int32_t kView = AS_CellIterator::kDopeSheetViewKind;
