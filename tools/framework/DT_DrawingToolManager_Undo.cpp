// Recording of drawing changes: the manager's change listener, its undo recorder, the
// tool-state snapshot that undo steps carry and the making of a drawing in an empty cell.
#include "tools/framework/DT_DrawingToolManager.h"

#include "tools/framework/CDrawTool.h"
#include "tools/framework/DT_ToolContext.h"

#include "render/views/JyxAppServices.h"

#include "commands/DC_RemoveDrawingCommand.h"
#include "commands/DC_TimingCommands.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/render/DT_DrawingChangeListener.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_NamedCellLevelInterface.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

// Forwards only the node; the drawing and the details of the change play no part in what the
// manager does next.
void DT_DrawingToolManager::DT_DrawingChangeListener::OnChange(GR_VectorDrawingObj* /*drawing*/, UT_Node* node,
                                                               const GR_NodeChange& /*change*/) {
    m_manager->OnDrawingChanged(node);
}

// Drops what the manager held from before the change: the stroke overlay, the overridden tool and
// the selection. It runs for any node, but ForgetLayer is reached only when the node is a layer
// and the current context has a canvas.
void DT_DrawingToolManager::OnDrawingChanged(UT_Node* node) {
    ForgetShowStrokeOverlay();
    ResetOverriddenTool();
    DT_ToolContext* context = GetCurrentToolContext();
    if (auto* layerNode = dynamic_cast<GR_LayerNode*>(node); layerNode != nullptr && context != nullptr &&
                                                              context->GetCanvas() != nullptr)
        ::DT_DrawingChangeListener::ForgetLayer(layerNode->GetLayer());
    if (!m_selection.IsEmpty()) {
        // Save has to come before Clear, which would leave nothing to save. Without a vector
        // context the selection is cleared unsaved.
        if (DT_ToolContext* vector = GetToolContext(kVectorTable)) m_selection.Save(*vector);
        m_selection.Clear();
    }
    g_AppCommandInterface->RefreshAllEditorsLater(m_canvasView);
}

// The manager has one recorder and binds it anew on each call. A reference from an earlier call is
// therefore the same object and follows the access passed last, so fetch it again before recording
// through another access.
DT_UndoRecorder& DT_DrawingToolManager::GetUndoRecorder(GR_DrawingAccess& access) {
    m_undoRecorder->Bind(&access);
    return *m_undoRecorder;
}

// Writes the selection first, then a flag, then the tool's id and the tool's own data.
// RestoreToolState reads in exactly this order, so a change to one must be matched in the other.
bool DT_DrawingToolManager::SaveToolState(DB_Archive& archive) {
    RestoreSelection();
    const DT_ToolContext* context = GetCurrentToolContext();
    if (context != nullptr) {
        (void)m_selection.Store(*context, archive);
    } else if (const DT_ToolContext* vector = GetToolContext(kVectorTable)) {
        (void)m_selection.Store(*vector, archive);
    }
    CDrawTool* tool = GetTool(GetCurrentTableIndex(), m_currentToolId);
    // Tells the reader whether an id and tool data follow; with false the state ends here.
    archive.WriteBool(tool != nullptr);
    if (tool != nullptr) {
        // The id precedes the tool's data so that the reader can refuse that data before a
        // different tool tries to parse it.
        archive.WriteUInt32(static_cast<std::uint32_t>(m_currentToolId));
        (void)tool->WriteSelection(archive);
    }
    return true;
}

bool DT_DrawingToolManager::RestoreToolState(DB_Archive& archive) {
    const DT_ToolContext* context = GetCurrentToolContext();
    if (context == nullptr) context = GetToolContext(kVectorTable);
    // The state replaces the selection: what was selected may be gone with the step undone.
    m_selection.Clear();
    (void)m_selection.Load(*context, archive);
    bool result = true;
    if (archive.ReadBool()) {
        const auto id = static_cast<std::int32_t>(archive.ReadUInt32());
        CDrawTool* tool = GetTool(GetCurrentTableIndex(), id);
        // Tool data is read only by the tool that wrote it. When another tool is current, the rest
        // of the archive stays unread and the result is false, although the drawing selection
        // above has already been loaded.
        if (id == m_currentToolId && tool != nullptr)
            (void)tool->ReadSelection(archive);
        else
            result = false;
    }
    // Runs on both outcomes, so the vector context receives the loaded selection even when the
    // tool data was refused.
    if (const DT_ToolContext* vector = GetToolContext(kVectorTable)) m_selection.Save(*vector);
    return result;
}

// Returns null when there is no manager, no current tool or the manager is inactive, so callers
// must expect a step without a state. Otherwise the caller owns the file, positioned at its start.
std::unique_ptr<DB_MemFile> DT_SaveToolState(DT_DrawingToolManager* manager) {
    if (manager == nullptr || manager->GetCurrentTool() == nullptr || !manager->IsActive()) return nullptr;
    auto file = std::make_unique<DB_MemFile>();
    {
        // The inner block ends the archive's life before the file is rewound, so nothing the
        // archive does on destruction can come after the rewind.
        DB_Archive archive(file.get(), true);
        (void)manager->SaveToolState(archive);
    }
    file->Rewind();
    return file;
}

// The state stays with the caller and is rewound before and after reading, on failure too, so the
// same file can serve again for a later undo or redo.
bool DT_RestoreToolState(DT_DrawingToolManager* manager, DB_MemFile& state) {
    if (manager == nullptr || manager->GetCurrentTool() == nullptr || !manager->IsActive()) return false;
    state.Rewind();
    bool result = false;
    // An exception leaves RestoreToolState early, which also skips its closing save to the vector
    // context.
    try {
        DB_Archive archive(&state, true);
        result = manager->RestoreToolState(archive);
    } catch (const std::exception&) {
        result = false;  // a damaged state restores what it could
    }
    state.Rewind();
    return result;
}

// Lengthens the last exposure before the current frame so that it reaches up to the frame just
// before it. The change goes through the command history, so without one nothing is stretched.
void DT_DrawingToolManager::StretchLastExposure() {
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    AS_DrawingLevelObj* level = cells.GetCurrentDrawingLevel();
    AS_NamedCellLevelInterface* named = cells.GetCurrentNamedCellLevel();
    CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    if (level == nullptr || named == nullptr || scene == nullptr || m_project->GetCommandHistory() == nullptr) return;
    const std::int32_t frame = cells.GetCurrentFrame();
    const std::int32_t last = level->GetLastExposedFrame();
    // With the current frame at 10, a last exposure at 9 or later leaves no gap and returns. One
    // at 6 leaves frames 7 to 9 empty, the 3 that frame - 1 - last yields below.
    if (last < 0 || last >= frame - 1 || level->GetDrawingIdAtFrame(last) < 0) return;
    std::int32_t start = last;
    const std::int32_t length = named->GetRunAt(start) + (frame - 1 - last);
    AS_CellIterator run(cells);
    run.SetSelection(cells.GetCurrentViewKind(), start, cells.GetCurrentColumn(), start, cells.GetCurrentColumn());
    run.SetCurrentCell(start, cells.GetCurrentViewKind(), cells.GetCurrentColumn());
    DC_RestoreTimingCommand stretch(m_project, true, true, length, {}, 1, run, scene->GetNumber());
    AS_DopeSheetNotifProxy* proxy = m_project->GetNotifProxy();
    // The manager stops observing while the command runs, so it is not notified of its own timing
    // change, and registers again with the same proxy afterwards.
    if (proxy != nullptr) proxy->RemoveObserver(this);
    (void)m_project->GetCommandHistory()->Execute(stretch, UT_GetLocalizedString("IDS_CHANGE_EXPOSURE", "DS_Strings"));
    if (proxy != nullptr) proxy->AddObserver(this);
}

// Returns the content to draw into, or null when no drawing could be had. The existed flag speaks
// of the cell's drawing object: it is true even if that object had no content and gets some here.
// Only a drawing made by this call is recorded for undo.
GR_DrawingObj* DT_DrawingToolManager::EnsureDrawing(bool& existed) {
    existed = false;
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    // The drawing exposed at the current cell, in whichever cell of its exposure: the manager
    // follows the current cell only when told it moved (and not while a button is held), and
    // a drawing it kept from another cell must neither take the stroke nor, when it kept
    // none, make a new drawing over the one the cell shows.
    AS_DopeSheetDrawingObj* drawing = cells.GetCurrentDrawing();
    bool created = false;
    if (drawing != nullptr) {
        existed = true;
    } else {
        // Must precede the creation: once the current cell has a drawing, the last exposed frame
        // no longer lies before it and StretchLastExposure would return without effect.
        if (!g_AppCommandInterface->IsDopeSheetActive() && !g_AppCommandInterface->IsDrawingViewActive())
            StretchLastExposure();
        drawing = cells.CreateDrawingAtCurrentCell();
        cells.SelectCurrentCell();
        if (CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr) {
            AS_DopeSheetUpdateData data;
            data.scene = scene;
            data.kind = AS_DopeSheetUpdateData::kCellsChanged;
            data.code = AS_DopeSheetUpdateData::kCodeCellsChanged;
            data.cells = cells;
            if (AS_DopeSheetNotifProxy* proxy = m_project->GetNotifProxy())
                proxy->NotifyObservers(static_cast<AS_DopeSheetObserverInterface*>(this), data);
        }
        // The creation may have handed back null, so the cell is asked once more, after the
        // observers were told, before giving up.
        if (drawing == nullptr) drawing = cells.GetCurrentDrawing();
        if (drawing == nullptr) return nullptr;
        created = true;
    }
    // Content is sought in order: already loaded, then stored, then new. CreateDrawing comes last
    // so that empty content is not made while stored content can still be obtained.
    GR_DrawingObj* content = drawing->GetLoadedDrawing();
    if (content == nullptr && drawing->IsStored()) content = drawing->GetDrawing();
    if (content == nullptr) content = drawing->CreateDrawing();
    SetCurrentDrawing(drawing);
    // The undo step for a creation is its inverse, a removal command that is recorded rather than
    // executed. A stretch made above has already entered the history as a command of its own,
    // ahead of this one.
    if (created && content != nullptr && m_project != nullptr && m_project->GetCommandHistory() != nullptr &&
        m_project->GetCurrentScene() != nullptr) {
        AS_CellIterator cell(cells);
        cell.SelectCurrentCell();
        m_project->GetCommandHistory()->Record(
            std::make_unique<DC_RemoveDrawingCommand>(m_project, true, cell, m_project->GetCurrentScene()->GetNumber()),
            UT_GetLocalizedString("IDS_DT_CREATE_DRAWING", "DT_Strings"));
    }
    return content;
}

// With record set the drawing stays: the removal command is only put into the history, under the
// same label EnsureDrawing uses. Without it the command runs at once and bypasses the history, so
// that removal cannot be undone from there.
void DT_DrawingToolManager::RemoveCurrentDrawing(bool record) {
    CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    if (m_currentDrawing == nullptr || scene == nullptr) return;
    AS_CellIterator cell(AS_CellIteratorObservable::GetGlobal());
    cell.SelectCurrentCell();
    auto removal = std::make_unique<DC_RemoveDrawingCommand>(m_project, true, cell, scene->GetNumber());
    if (record) {
        if (UT_CommandHistory* history = m_project->GetCommandHistory())
            history->Record(std::move(removal), UT_GetLocalizedString("IDS_DT_CREATE_DRAWING", "DT_Strings"));
        return;
    }
    (void)removal->Execute();
}
