/*
 * Holds the memory file and the cell selection for derived drawing commands and keeps both ready
 * for use.
 */
#include "commands/DC_DrawingFileCommand.h"

namespace {

// Fixed part of the command's memory estimate, beside its memory file.
constexpr std::uint32_t kSize = 104;

}  // namespace

DC_DrawingFileCommand::DC_DrawingFileCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                                             std::int32_t sceneNumber, std::unique_ptr<DB_MemFile> file)
    : DC_Command(project, notify, sceneNumber), m_selection(selection), m_file(std::move(file)) {}

DC_DrawingFileCommand::~DC_DrawingFileCommand() = default;

void DC_DrawingFileCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_selection);
}

// Reads the file without a null test, so a derived command must pass one to the constructor.
std::uint32_t DC_DrawingFileCommand::GetSize() const { return static_cast<std::uint32_t>(m_file->GetSize()) + kSize; }

// The read position persists between uses, so a second execution would otherwise start where the
// first stopped.
DB_MemFile& DC_DrawingFileCommand::RewoundFile() {
    m_file->Rewind();
    return *m_file;
}
