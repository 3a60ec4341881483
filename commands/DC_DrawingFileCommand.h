#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"

#include "persistence/DB_MemFile.h"

#include <cstdint>
#include <memory>

// Base of the drawing commands that keep their reference list, and whatever goes with it, in
// a memory file and act on the drawings of a cell selection. Restoring the context binds the
// selection to the command's scene; the size is the file's plus a fixed part.
class DC_DrawingFileCommand : public DC_Command {
public:
    ~DC_DrawingFileCommand() override;

    void RestoreContext() override;
    [[nodiscard]] std::uint32_t GetSize() const override;

protected:
    DC_DrawingFileCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                          std::int32_t sceneNumber, std::unique_ptr<DB_MemFile> file);

    [[nodiscard]] AS_CellIterator& GetSelection() noexcept { return m_selection; }
    // Rewound, ready to be read from the start.
    [[nodiscard]] DB_MemFile& RewoundFile();

private:
    AS_CellIterator m_selection;
    std::unique_ptr<DB_MemFile> m_file;
};
