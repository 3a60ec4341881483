#pragma once
#include "scene/AS_DrawingLevelObj.h"

#include <cstdint>
#include <memory>

class AS_CommonVectorDrawingLevel;
class GR_VectorDrawingObj;

// The vector drawing level (kind 0, persistent type 3, "AS_VectorGraphicLevelObj"), on a
// vector drawing bank.
class AS_VectorGraphicLevelObj : public AS_DrawingLevelObj {
public:
    static constexpr std::uint16_t kTypeId = 3;

    AS_VectorGraphicLevelObj();  // level id 0 and no bank, for the reader
    // The shared peg is made from the template's animation when one is given.
    AS_VectorGraphicLevelObj(std::int32_t id, AS_CommonVectorDrawingLevel* bank,
                             const AS_CommonPegLevel* templatePeg = nullptr);

    // A new level with a new, empty bank of that name (content id = the level id).
    [[nodiscard]] static std::unique_ptr<AS_VectorGraphicLevelObj> Create(const UT_String& name, std::int32_t id);

    // A level on the same bank with a copy of this one's animation and peg settings; with
    // option not 0 the exposures and pivots are copied too.
    [[nodiscard]] std::unique_ptr<AS_ClonableLevel> Clone(std::int32_t newId, std::int32_t option) override;
    [[nodiscard]] bool CanClone() const override { return true; }
    // A level on a new bank of that name, with a copy of this one's animation and peg
    // settings; with option not 0 the exposures, pivots and a copy of every drawing go along.
    [[nodiscard]] std::unique_ptr<AS_ClonableLevel> Duplicate(const UT_String& name, std::int32_t newId,
                                                              std::int32_t option) override;
    [[nodiscard]] bool CanDuplicate() const override { return true; }
    [[nodiscard]] bool IsVectorLevel() const override { return true; }

    // The vector drawing shown at the frame with its pivot set (to the rotation pivot when it
    // had none); null for another kind of drawing or none.
    GR_VectorDrawingObj* EnsureDrawingPivot(std::int32_t frame);
};
