/*
 * Works out the order in which render entries are sorted. PrepareSortKeys stores the sort mode and
 * depth key in each entry, and AS_RenderEntryOrder compares those stored values only, so it must
 * run on every entry before the sort and again after a change of level or matrix.
 */
#include "scene/AS_RenderEntry.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_DopeSheetLevelObj.h"

#include <cmath>
#include <limits>

namespace {

// Depths are compared in steps of 1/1024, so that entries at practically the same depth fall
// back to the hierarchy order instead of jittering.
constexpr float kDepthSteps = 1024.0f;

}  // namespace

std::int32_t AS_RenderEntry::SortModeOfElementMode(std::int32_t elementMode) noexcept {
    switch (elementMode) {
        case 0: return kSortByDepth;
        case 1: return kSortInFront;
        default: return kSortBehind;
    }
}

std::int32_t AS_RenderEntry::GetSortMode() const {
    if (level == nullptr) return kSortBehind;
    switch (level->GetKind()) {
        case AS_DopeSheetLevelObj::kVectorDrawing:
        case AS_DopeSheetLevelObj::kBitmapDrawing:
        case AS_DopeSheetLevelObj::kMediaLink: {
            const auto* element = dynamic_cast<const AS_BaseLevelElement*>(level);
            // A level that is not such an element counts as mode 0 and is sorted by depth.
            return SortModeOfElementMode(element != nullptr ? element->GetCompositingMode() : 0);
        }
        case AS_DopeSheetLevelObj::kSound: return kSortSound;
        case AS_DopeSheetLevelObj::kPeg: return kSortPeg;
        case AS_DopeSheetLevelObj::kCamera: return kSortCamera;
        case AS_DopeSheetLevelObj::kEffect: return effectSortMode;
        default: return kSortBehind;
    }
}

float AS_RenderEntry::GetOriginDepth() const {
    const VS_Vec3 origin{};
    // Infinity passes unchanged through the rounding in GetDepthKey, so such an entry sorts after
    // those of finite depth.
    if (matrix.IsAtInfinity(origin)) return std::numeric_limits<float>::infinity();
    return matrix.TransformPoint(origin).z;
}

float AS_RenderEntry::GetDepthKey() const {
    const float z = GetOriginDepth();
    // Not a number would break the order; such an entry counts as the farthest.
    if (std::isnan(z)) return -std::numeric_limits<float>::infinity();
    // Rounds to the nearest step: 0.5003 and 0.5004 both become 512 / 1024 = 0.5 and compare as
    // equal.
    return std::floor(z * kDepthSteps + 0.5f) / kDepthSteps;
}

void AS_RenderEntry::PrepareSortKeys() {
    m_cachedSortMode = GetSortMode();
    // Other modes never have their depth compared, so 0 will do and the matrix work is saved.
    m_cachedDepthKey = m_cachedSortMode == kSortByDepth ? GetDepthKey() : 0.0f;
}

bool AS_RenderEntryOrder::operator()(const AS_RenderEntry& a, const AS_RenderEntry& b) const noexcept {
    if (a.parameterDepth != b.parameterDepth) {
        // Depth 0 goes last and the others ascend: 2, 0, 1 sorts as 1, 2, 0.
        if (a.parameterDepth == 0) return false;
        if (b.parameterDepth == 0) return true;
        return a.parameterDepth < b.parameterDepth;
    }
    if (a.parameterDepth != 0) return a.compositionIndex < b.compositionIndex;
    const std::int32_t sortA = a.GetCachedSortMode();
    const std::int32_t sortB = b.GetCachedSortMode();
    if (sortA != sortB) return sortA < sortB;
    if (sortA == AS_RenderEntry::kSortByDepth) {
        const float za = a.GetCachedDepthKey();
        const float zb = b.GetCachedDepthKey();
        if (za != zb) return za < zb;
    }
    // Here the higher index comes first, the reverse of the rule for entries with a parameter
    // depth.
    return a.compositionIndex > b.compositionIndex;
}
