#pragma once

class AS_PegLevelBase;

// Whether the peg holds its vector children as one locked group, so that their own
// transformations are not edited. Pegs have no group lock yet: always false.
[[nodiscard]] inline bool SP_IsGroupLocked(const AS_PegLevelBase& /*peg*/) noexcept { return false; }
