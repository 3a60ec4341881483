#pragma once
#include "scene/AS_CellLevelInterface.h"
#include "scene/AS_NamedCell.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <vector>

// Cell operations of the levels whose cells show named items (drawings of a drawing level,
// media frames of a media-link level): listing, exposing, naming and retiming. No data.
// A "run" is a stretch of consecutive cells showing the same item.
class AS_NamedCellLevelInterface : public AS_CellLevelInterface {
public:
    // Appends one named cell per source of items: its name, its item names in the level's
    // order and a reference to the source.
    virtual void ListDrawings(std::vector<AS_NamedCell>& cells) = 0;
    // Shows item itemIndex of the named cell in count cells from firstFrame.
    virtual void ExposeNamedDrawing(const AS_NamedCell& cell, std::int32_t itemIndex, std::int32_t firstFrame,
                                    std::int32_t count) = 0;
    // Resets cell and fills it with the source name and the name of the item shown at frame.
    virtual void GetNamedCell(std::int32_t frame, AS_NamedCell& cell) = 0;
    // Whether the four operations below create and look up items by name.
    [[nodiscard]] virtual bool CanNameDrawings() const = 0;
    virtual std::int32_t CreateDrawingNamed(const UT_String& name) = 0;  // the new item's id
    virtual std::int32_t CreateDrawingAuto() = 0;                        // named automatically
    [[nodiscard]] virtual std::int32_t FindDrawingId(const UT_String& name) const = 0;  // -1 when none
    virtual void SetCells(std::int32_t itemId, std::int32_t firstFrame, std::int32_t count) = 0;
    virtual void SetCell(std::int32_t itemId, std::int32_t frame) = 0;
    // Gives every run met from frame over count frames the new length. first receives the
    // first run's first frame, end the frame after the last retimed run; both -1 when frame
    // lies past the level's cells.
    virtual void SetExposureLength(std::int32_t frame, std::int32_t count, std::int32_t length, std::int32_t& first,
                                   std::int32_t& end) = 0;
    // The length of the run at frame, which moves to the run's first frame; past the level's
    // cells 1, with frame unchanged.
    virtual std::int32_t GetRunAt(std::int32_t& frame) = 0;
    // Appends the lengths of the successive runs from first while it is not after last and
    // lies within the level's cells; first ends after the last run appended.
    virtual void GetRunLengths(std::int32_t& first, std::int32_t last, std::vector<std::int32_t>& lengths) = 0;
};
