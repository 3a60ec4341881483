#pragma once
#include "swf/flaColorTransform.h"

#include "canvas/VS_Matrix4.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class AS_DopeSheetLevelObj;
class CM_PaletteList;
class FL_DisplayEntry;

// A frame's display list: (level, entry) pairs back to front; the entries are owned.
using FL_DisplayList = std::vector<std::pair<AS_DopeSheetLevelObj*, std::unique_ptr<FL_DisplayEntry>>>;

// One item of a frame's display list as the movie builder writes it: the matrix from drawing
// units to scene frame units and the colour transform, both already combined with those of the
// item's parents; the number of depth slots it clips when it is a mask; the palette list and
// palette context that resolve its colours; the frame of its level that it shows; and, for an
// effect whose content is merged into one drawing, the child items.
class FL_DisplayEntry {
public:
    using Channels = std::array<float, 4>;  // red, green, blue, alpha

    FL_DisplayEntry() = default;
    FL_DisplayEntry(const Channels& offsets, const Channels& multipliers, const VS_Matrix4& matrix,
                    CM_PaletteList* paletteList, std::int32_t paletteContext, std::int32_t contentFrame,
                    std::int32_t clipCount, FL_DisplayList children = {});
    FL_DisplayEntry(const FL_DisplayEntry&) = delete;
    FL_DisplayEntry& operator=(const FL_DisplayEntry&) = delete;

    // The placement record's form: each multiplier × 256 and each offset, truncated.
    [[nodiscard]] flaColorTransform GetSwfColorTransform() const;

    FL_DisplayList children;
    VS_Matrix4 matrix = VS_Matrix4::MakeIdentity();
    Channels offsets{0.0f, 0.0f, 0.0f, 0.0f};
    Channels multipliers{1.0f, 1.0f, 1.0f, 1.0f};
    std::int32_t clipCount = 0;
    CM_PaletteList* paletteList = nullptr;  // not owned
    std::int32_t paletteContext = -1;
    std::int32_t contentFrame = 0;
};
