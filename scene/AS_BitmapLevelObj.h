#pragma once
#include "scene/AS_DrawingLevelObj.h"

#include <cstdint>
#include <memory>

class AS_CommonBitmapDrawingLevel;

// The bitmap drawing level (kind 1, persistent type 13, "AS_BitmapLevelObj"), on a
// bitmap drawing bank.
class AS_BitmapLevelObj : public AS_DrawingLevelObj {
public:
    static constexpr std::uint16_t kTypeId = 13;

    AS_BitmapLevelObj();  // level id 0 and no bank, for the reader
    // The shared peg is made from the template's animation when one is given.
    AS_BitmapLevelObj(std::int32_t id, AS_CommonBitmapDrawingLevel* bank,
                      const AS_CommonPegLevel* templatePeg = nullptr);

    // A new level with a new, empty bank of that name (content id = the level id).
    [[nodiscard]] static std::unique_ptr<AS_BitmapLevelObj> Create(const UT_String& name, std::int32_t id);

    // A level on the same bank with a copy of this one's animation and peg settings; with
    // option not 0 the exposures and pivots are copied too.
    [[nodiscard]] std::unique_ptr<AS_ClonableLevel> Clone(std::int32_t newId, std::int32_t option) override;
    [[nodiscard]] bool CanClone() const override { return true; }
    // A level on a new bank of that name, with a copy of this one's animation and peg
    // settings; with option not 0 the exposures, pivots and a copy of every drawing go along.
    [[nodiscard]] std::unique_ptr<AS_ClonableLevel> Duplicate(const UT_String& name, std::int32_t newId,
                                                              std::int32_t option) override;
    [[nodiscard]] bool CanDuplicate() const override { return true; }

    // With the bitmap-fit configuration switch on, a bitmap narrower (width to height) than
    // the viewport is drawn uniformly scaled by (H * w) / (W * h); the model matrix of the
    // context is restored afterwards.
    void DrawAtFrame(GR_GraphicOps& context, std::int32_t frame) override;
    // That scale for the drawing at the frame in the context's viewport; 1 when none applies.
    [[nodiscard]] double GetFitScale(const GR_GraphicOps& context, std::int32_t frame) const;
};
