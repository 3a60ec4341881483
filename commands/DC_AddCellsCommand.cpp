#include "commands/DC_AddCellsCommand.h"

#include "commands/DD_CellSnapshot.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"

#include "persistence/DB_Archive.h"

namespace {

// Fixed part of the command's memory estimate, beside its memory file.
constexpr std::uint32_t kSize = 160;

[[nodiscard]] DS_PasteOptions forCellEdit(DS_PasteOptions options) {
    const DS_PasteOptions edit = DS_PasteOptions::InitForCellEdit();
    options.drawingMode = edit.drawingMode;
    options.autoExtendExposure = edit.autoExtendExposure;
    return options;
}

}  // namespace

DC_AddCellsCommand::DC_AddCellsCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                                       const DS_PasteOptions& options, const DS_CellCopyOptions& copyOptions,
                                       std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_selection(selection), m_options(forCellEdit(options)) {
    m_file = DD_CopyCellsToMemFile(m_selection, copyOptions, m_options);
}

DC_AddCellsCommand::~DC_AddCellsCommand() = default;

void DC_AddCellsCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_selection);
}

std::uint32_t DC_AddCellsCommand::GetSize() const {
    return static_cast<std::uint32_t>(m_file->GetSize()) + kSize;
}

std::unique_ptr<UT_Command> DC_AddCellsCommand::Execute() {
    if (!BindCellIterator(m_selection)) return nullptr;
    m_file->Rewind();
    DB_Archive archive(m_file.get(), true);
    std::int32_t length = 0;
    std::unique_ptr<UT_Command> inverse =
        DD_PasteDragDataAtCell(GetProject(), m_selection, archive, m_options, GetNotify(), GetSceneNumber(), length);
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget(); broadcaster != nullptr && inverse != nullptr)
        broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, m_selection);
    return inverse;
}
