#pragma once
#include "drawing/render/DT_SnapshotSource.h"

#include <compare>
#include <cstdint>

// Names one drawing of the project: scene number, level id, drawing id; -1 each when there is
// no drawing. Keys order by scene, then level, then drawing, so they can key maps of
// per-drawing data (the paste offsets, the undo records).
struct DT_DrawingKey {
    std::int32_t scene = -1;
    std::int32_t level = -1;
    std::int32_t drawing = -1;

    [[nodiscard]] static constexpr DT_DrawingKey FromSource(const DT_SourceReference& source) noexcept {
        return {source.scene, source.level, source.drawing};
    }
    [[nodiscard]] constexpr bool IsNone() const noexcept { return scene == -1 && level == -1 && drawing == -1; }

    auto operator<=>(const DT_DrawingKey&) const = default;
};
