#pragma once
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DrawingLevelObj.h"

#include <cstdint>

// Which kinds of element the dope sheet treats alike.
namespace ds_levels {

// Vector and bitmap drawing elements.
[[nodiscard]] inline bool IsDrawingKind(std::int32_t kind) {
    return kind == AS_DopeSheetLevelObj::kVectorDrawing || kind == AS_DopeSheetLevelObj::kBitmapDrawing;
}

// Elements with exposed cells of their own: drawings, sounds and media links.
[[nodiscard]] inline bool HasCellsOfItsOwn(std::int32_t kind) {
    return IsDrawingKind(kind) || kind == AS_DopeSheetLevelObj::kSound || kind == AS_DopeSheetLevelObj::kMediaLink;
}

// The element as a drawing element, or null when it is none.
[[nodiscard]] inline AS_DrawingLevelObj* AsDrawingLevel(AS_DopeSheetLevelObj* level) {
    return level != nullptr && IsDrawingKind(level->GetKind()) ? static_cast<AS_DrawingLevelObj*>(level) : nullptr;
}
[[nodiscard]] inline const AS_DrawingLevelObj* AsDrawingLevel(const AS_DopeSheetLevelObj* level) {
    return AsDrawingLevel(const_cast<AS_DopeSheetLevelObj*>(level));
}

}  // namespace ds_levels
