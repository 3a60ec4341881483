#pragma once
#include "render/software/SR_Polygon.h"
#include "render/software/SR_Shader.h"

#include <cstddef>
#include <deque>
#include <memory>

// Polygons of past renders kept for the next ones. A polygon taken from the pool is as empty as
// a new one but keeps the room of its contours and working lists, so a render of thousands of
// polygons (a frame of a movie export) allocates them once rather than on every frame. One
// renderer owns its pool; the layers built from its polygons give them back before it goes.
// Spares come back first given, first taken: a render takes its polygons in the order the last
// one gave them, so each polygon mostly meets the outline of its last render again, its room fits
// and its memory lies as it did.
class SR_PolygonPool {
public:
    // An empty polygon, as SR_Polygon(reversed, shader) would be.
    [[nodiscard]] std::unique_ptr<SR_Polygon> Take(bool reversed, std::unique_ptr<SR_Shader> shader);
    // Keeps the polygon for a later Take (beyond kMaxSpare spares it is freed); its shader goes now.
    void Give(std::unique_ptr<SR_Polygon> polygon);

    [[nodiscard]] std::size_t GetSpareCount() const noexcept { return m_spare.size(); }

    // Spares kept at most: many times the polygons of a busy frame, a bound on what one
    // exceptional render leaves held.
    static constexpr std::size_t kMaxSpare = std::size_t{1} << 16;

private:
    std::deque<std::unique_ptr<SR_Polygon>> m_spare;
};
