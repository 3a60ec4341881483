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
    AS_BitmapLevelObj(std::int32_t id, AS_CommonBitmapDrawingLevel* bank);

    // A new level with a new, empty bank of that name (content id = the level id).
    [[nodiscard]] static std::unique_ptr<AS_BitmapLevelObj> Create(const UT_String& name, std::int32_t id);

    // A level on the same bank; with option not 0 the exposures and pivots are copied too.
    [[nodiscard]] std::unique_ptr<AS_ClonableLevel> Clone(std::int32_t newId, std::int32_t option) override;
    [[nodiscard]] bool CanClone() const override { return true; }
    // A level on a new bank of that name; with option not 0 the exposures, pivots and a copy
    // of every drawing go along.
    [[nodiscard]] std::unique_ptr<AS_ClonableLevel> Duplicate(const UT_String& name, std::int32_t newId,
                                                              std::int32_t option) override;
    [[nodiscard]] bool CanDuplicate() const override { return true; }
};
