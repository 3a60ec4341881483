#pragma once
#include "canvas/VS_Matrix4.h"
#include "canvas/VS_Vec3.h"
#include "scene/AS_PegLevelBase.h"

#include "functions/C3DPoint.h"

#include <cstdint>

// Angles, points and ids the peg transform drags and their handles share.
namespace commands_detail {

// Degrees of a whole turn.
inline constexpr double kFullTurn = 360.0;
// The degrees of a radian as the handles measure them.
inline constexpr double kDegreesPerRadian = 180.0 / 3.1415927;

[[nodiscard]] inline VS_Vec3 vec(const C3DPoint& p) { return {p.x, p.y, p.z}; }
[[nodiscard]] inline C3DPoint point(const VS_Vec3& v) { return {v.x, v.y, v.z}; }

// Whether the matrix mirrors: its x and y scale factors have opposite signs.
[[nodiscard]] inline bool isMirrored(const VS_Matrix4& m) {
    return m.At(0, 0) * m.At(1, 1) - m.At(0, 1) * m.At(1, 0) < 0.0F;
}

// The id of the peg's level.
[[nodiscard]] inline std::int32_t levelIdOf(const AS_PegLevelBase& peg) {
    std::int32_t id = -1;
    (void)peg.GetLevelId(id);
    return id;
}

}  // namespace commands_detail
