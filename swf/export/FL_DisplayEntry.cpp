/*
 * Turns an entry's floating-point colour transform into the 16-bit fields of a placement record;
 * apart from that an entry just stores what it is given. Multipliers are scaled by kUnit first,
 * offsets go in as they are, and both pass through the same truncating, clamping helper.
 */
#include "swf/export/FL_DisplayEntry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

std::int16_t ToField(double value) {
    const double truncated = std::trunc(value);
    // NaN alone differs from itself; clamping would let it through to the cast, where the result
    // is undefined.
    if (!(truncated == truncated)) return 0;
    return static_cast<std::int16_t>(std::clamp(truncated, static_cast<double>(std::numeric_limits<std::int16_t>::min()),
                                                static_cast<double>(std::numeric_limits<std::int16_t>::max())));
}

}  // namespace

FL_DisplayEntry::FL_DisplayEntry(const Channels& offsets, const Channels& multipliers, const VS_Matrix4& matrix,
                                 CM_PaletteList* paletteList, std::int32_t paletteContext, std::int32_t contentFrame,
                                 std::int32_t clipCount, FL_DisplayList children)
    : children(std::move(children)),
      matrix(matrix),
      offsets(offsets),
      multipliers(multipliers),
      clipCount(clipCount),
      paletteList(paletteList),
      paletteContext(paletteContext),
      contentFrame(contentFrame) {}

flaColorTransform FL_DisplayEntry::GetSwfColorTransform() const {
    flaColorTransform transform;
    // A multiplier of 0.5 gives 128; one of 200 gives 51200, which is held at 32767.
    transform.Set(ToField(static_cast<double>(multipliers[0]) * flaColorTransform::kUnit),
                  ToField(static_cast<double>(multipliers[1]) * flaColorTransform::kUnit),
                  ToField(static_cast<double>(multipliers[2]) * flaColorTransform::kUnit),
                  ToField(static_cast<double>(multipliers[3]) * flaColorTransform::kUnit), ToField(offsets[0]),
                  ToField(offsets[1]), ToField(offsets[2]), ToField(offsets[3]));
    return transform;
}
