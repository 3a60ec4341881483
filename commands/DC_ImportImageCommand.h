#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"
#include "scene/DS_PasteOptions.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

class BM_KwyBitmap;

// Puts one image into a bitmap element: inserts a cell at the cell's frame (later cells move
// down), creates a new drawing there and gives it the image, read from a file or handed over
// in memory. The inverse removes the cell (later cells move back up) and the drawing, and
// puts the bank's drawing-id counter back.
class DC_ImportImageCommand : public DC_Command {
public:
    DC_ImportImageCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell,
                          std::unique_ptr<BM_KwyBitmap> image, const DS_PasteOptions& options, std::int32_t sceneNumber);
    DC_ImportImageCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell, const UT_String& file,
                          const DS_PasteOptions& options, std::int32_t sceneNumber);
    ~DC_ImportImageCommand() override;

    void RestoreContext() override;
    // Null, changing nothing, when there is no image (the file gives none), the scene is
    // gone or the cell's level is not a bitmap element. Broadcasts kind 3, code 24 when
    // notifying. The held image goes into the drawing.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void OnExecuted() override {}
    // The undo command Execute would return for the current cell, built without changing
    // anything (no drawing to remove).
    [[nodiscard]] std::unique_ptr<UT_Command> BuildUndoCommand() const;

private:
    [[nodiscard]] AS_CellIterator CurrentCellOnly() const;
    // The options of the inverse's removal: the command's options in the cell commands'
    // numbering, always closing up the inserted cell.
    [[nodiscard]] DS_PasteOptions RemovalOptions() const;

    UT_String m_file;
    std::unique_ptr<BM_KwyBitmap> m_image;
    AS_CellIterator m_cell;
    DS_PasteOptions m_options;
};
