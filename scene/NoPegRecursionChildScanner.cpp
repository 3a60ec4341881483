/*
 * Stops the scan below pegs and parameter groups; an index that has no level does not stop the
 * descent.
 */
#include "scene/NoPegRecursionChildScanner.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"

bool NoPegRecursionChildScanner::Descend(std::int32_t index) const {
    const AS_DopeSheetLevelObj* level = GetOrder().GetLevelAt(index);
    if (level == nullptr) return true;
    return level->GetKind() != AS_DopeSheetLevelObj::kPeg && level->GetKind() != AS_DopeSheetLevelObj::kParamGroup;
}
