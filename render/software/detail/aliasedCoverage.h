#pragma once

namespace srDetail {

// Without antialiasing a pixel counts as covered (painted, inside a stencil) from half coverage on.
inline constexpr float kAliasedCoverage = 0.5f;

}  // namespace srDetail
