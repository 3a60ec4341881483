#pragma once
#include "canvas/VS_Matrix4.h"

#include <array>
#include <cstdint>

class AS_ComposedFrame;
class AS_DopeSheetLevelObj;

// One thing to draw in a composed scene frame: the level, its full transform and colour
// transform, and what the scene renderer needs besides (the peg matrix for peg display, the
// shadow map of a drop-shadow group, the composed frame of a group or an embedded scene).
// Matrices use row vectors; colours are in the 0..255 scale of the colour transforms,
// channels red, green, blue, alpha. A plain value copied into and out of composed frames;
// it owns nothing.
class AS_RenderEntry {
public:
    // Sort modes: drawn first (behind everything), by depth, pegs, cameras, after the pegs
    // and cameras, sounds.
    static constexpr std::int32_t kSortBehind = 0;
    static constexpr std::int32_t kSortByDepth = 1;
    static constexpr std::int32_t kSortPeg = 2;
    static constexpr std::int32_t kSortCamera = 3;
    static constexpr std::int32_t kSortInFront = 4;
    static constexpr std::int32_t kSortSound = 5;

    // The sort mode of an element mode: 0 by depth, 1 in front, any other value behind.
    [[nodiscard]] static std::int32_t SortModeOfElementMode(std::int32_t elementMode) noexcept;
    // By the level's kind: elements by their element mode, sounds, pegs, cameras, effects by
    // the effect sort mode; every other kind and no level 0.
    [[nodiscard]] std::int32_t GetSortMode() const;
    // The depth of the origin through the matrix (with the perspective divide), rounded to
    // 1/1024 in single precision; a depth that is not a number counts as the farthest.
    [[nodiscard]] float GetDepthKey() const;
    // The depth of the origin through the matrix, unrounded; infinite when the matrix takes
    // the origin to infinity.
    [[nodiscard]] float GetOriginDepth() const;

    // Takes the sort mode and depth key into the entry so that ordering reads them; composed
    // frames call it on every entry they insert.
    void PrepareSortKeys();
    [[nodiscard]] std::int32_t GetCachedSortMode() const noexcept { return m_cachedSortMode; }
    [[nodiscard]] float GetCachedDepthKey() const noexcept { return m_cachedDepthKey; }

    void SetColor(const std::array<float, 4>& multipliers, const std::array<float, 4>& offsets) noexcept {
        colorMultipliers = multipliers;
        colorOffsets = offsets;
    }

    VS_Matrix4 matrix = VS_Matrix4::MakeIdentity();
    VS_Matrix4 pegMatrix = VS_Matrix4::MakeIdentity();
    VS_Matrix4 shadowMatrix = VS_Matrix4::MakeIdentity();
    std::int32_t compositionIndex = 0;
    AS_DopeSheetLevelObj* level = nullptr;  // not owned
    std::array<float, 4> colorMultipliers{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> colorOffsets{0.0f, 0.0f, 0.0f, 0.0f};
    // Effect and media entries: the composed frame of their content; other entries: the
    // composed frame that holds them. Not owned.
    AS_ComposedFrame* subFrame = nullptr;
    // Parameter-group levels between the entry and the nearest enclosing effect group; not 0
    // marks mask content.
    std::int32_t parameterDepth = 0;
    bool showMask = false;
    std::int32_t effectSortMode = kSortByDepth;
    std::int32_t frame = 0;

private:
    std::int32_t m_cachedSortMode = 0;
    float m_cachedDepthKey = 0.0f;
};

// The drawing order of entries (a strict weak order; equal entries keep their insertion
// order): mask content (non-zero parameter depth) first, by parameter depth and then by
// ascending composition index; then by sort mode; entries sorted by depth farther first;
// remaining ties put the larger composition index first, so that an element higher in the
// hierarchy list is drawn later, in front. Reads the keys PrepareSortKeys cached.
struct AS_RenderEntryOrder {
    [[nodiscard]] bool operator()(const AS_RenderEntry& a, const AS_RenderEntry& b) const noexcept;
};
