#include "commands/DC_UnRemoveDrawingCommand.h"

#include "commands/detail/drawingRefs.h"

#include "scene/AS_CellIteratorObservable.h"

#include "persistence/DB_Exception.h"

namespace {

// Fixed part of the command's memory estimate, beside its memory file.
constexpr std::uint32_t kSize = 104;

// The exposure record of each exposing cell; an empty one for a level that is gone.
void storeExposures(DB_Archive& archive, CDopeSheetObj& scene, const DC_DrawingRef& ref) {
    for (const DC_DrawingRef::Exposure& exposure : ref.exposures) {
        if (const auto* level = dynamic_cast<const AS_DrawingLevelObj*>(scene.GetLevel(exposure.levelId))) {
            level->StoreCellAt(archive, exposure.frame);
        } else {
            archive.WriteUInt32(static_cast<std::uint32_t>(AS_ExposureRecord::kEmpty));
            archive.WriteString(UT_String());
        }
    }
}

void loadExposures(DB_Archive& archive, CDopeSheetObj& scene, const DC_DrawingRef& ref) {
    for (const DC_DrawingRef::Exposure& exposure : ref.exposures) {
        if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene.GetLevel(exposure.levelId))) {
            level->LoadCellAt(archive, exposure.frame);
        } else {
            (void)archive.ReadUInt32();
            (void)archive.ReadString();
        }
    }
}

}  // namespace

DC_UnRemoveDrawingCommand::DC_UnRemoveDrawingCommand(CAnimationSetObj* project, const DC_DrawingRefList& refs,
                                                     bool notify, const AS_CellIterator& selection,
                                                     std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_selection(selection) {
    m_file = writeRefFile(refs, [&](DB_Archive& archive) {
        for (const DC_DrawingRef& ref : refs.GetRefs()) {
            const DC_DrawingRefList::Resolved found = DC_DrawingRefList::Resolve(project, ref);
            if (found.level == nullptr) {
                archive.WriteInt16(kMissing);
            } else if (found.drawing == nullptr) {
                archive.WriteInt16(kAbsent);
            } else {
                archive.WriteInt16(kExisted);
                CM_PaletteList* previous = archive.SetContext(found.level->GetPaletteList(), ref.sceneNumber);
                found.level->StoreDrawingOfBank(archive, ref.drawingId);
                (void)archive.SetContext(previous, -1);
                storeExposures(archive, *found.scene, ref);
            }
        }
    });
}

DC_UnRemoveDrawingCommand::~DC_UnRemoveDrawingCommand() = default;

void DC_UnRemoveDrawingCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_selection);
}

std::uint32_t DC_UnRemoveDrawingCommand::GetSize() const {
    return static_cast<std::uint32_t>(m_file->GetSize()) + kSize;
}

std::unique_ptr<UT_Command> DC_UnRemoveDrawingCommand::Execute() {
    (void)BindCellIterator(m_selection);
    m_file->Rewind();
    DB_Archive archive(m_file.get(), true);
    DC_DrawingRefList refs;
    try {
        refs.Read(archive);
    } catch (const DB_Exception&) {
        return nullptr;
    }
    AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget();
    if (broadcaster != nullptr) AS_CellIteratorObservable::GetGlobal().AssignSelection(m_selection);
    auto inverse = std::make_unique<DC_UnRemoveDrawingCommand>(GetProject(), refs, GetNotify(), m_selection, GetSceneNumber());
    try {
        for (const DC_DrawingRef& ref : refs.GetRefs()) {
            const std::int16_t marker = archive.ReadInt16();
            if (marker == kMissing) continue;
            DC_DrawingRefList::Resolved found = DC_DrawingRefList::Resolve(GetProject(), ref);
            // The snapshot's level is gone: its bytes cannot be told apart from the next ones.
            if (found.level == nullptr) return nullptr;
            if (marker == kExisted) {
                CM_PaletteList* previous = archive.SetContext(found.level->GetPaletteList(), ref.sceneNumber);
                found.level->LoadDrawingIntoBank(archive);
                (void)archive.SetContext(previous, -1);
                loadExposures(archive, *found.scene, ref);
                found.drawing = found.level->GetDrawingById(ref.drawingId);
                notifyDrawing(broadcaster, AS_DopeSheetUpdateData::kCodeDrawingRestored, ref, found);
            } else if (marker == kAbsent) {
                notifyDrawing(broadcaster, AS_DopeSheetUpdateData::kCodeDrawingRemoved, ref, found);
                notifyDrawing(broadcaster, AS_DopeSheetUpdateData::kCodeDrawingChanging, ref, found);
                found.level->RemoveDrawingFromBank(ref.drawingId);
                blankExposures(*found.scene, ref);
                notifyDrawing(broadcaster, AS_DopeSheetUpdateData::kCodeDrawingsCleared, ref, found, false);
            } else {
                return nullptr;
            }
        }
    } catch (const DB_Exception&) {
        return nullptr;
    }
    if (broadcaster != nullptr) {
        AS_CellIteratorObservable::GetGlobal().AssignSelection(m_selection);
        broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, m_selection);
    }
    return inverse;
}
