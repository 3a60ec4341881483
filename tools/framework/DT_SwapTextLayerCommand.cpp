/*
 * Undoes and redoes changes to the text nodes of a vector drawing by removing, inserting,
 * replacing or moving nodes at stored paths. Execute finds the drawing by its key, puts the cell
 * selection back, lets Apply make the change its kind asks for, and then brings the tool manager
 * up to date. A successful run returns a new command that reverses it, so undo and redo are the
 * same operation with the roles exchanged.
 */
#include "tools/framework/DT_SwapTextLayerCommand.h"

#include "tools/framework/DT_DrawingLocator.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "render/views/JyxAppServices.h"

#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/text/FUI_FontPropObservable.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"

#include "persistence/DB_Archive.h"

namespace swap_text_layer {

// The node with its subtree in the drawing stream's node form, rewound.
UT_SharePtr<DB_MemFile> storeNode(const UT_Node& node) {
    UT_SharePtr<DB_MemFile> file(new DB_MemFile());
    {
        // The block ends the archive before the rewind, so whatever it writes on closing is in the
        // file before the position returns to the start.
        DB_Archive archive(file.Get(), true);
        GR_VectorDrawingObj::WriteLayerNode(archive, const_cast<UT_Node&>(node));
    }
    file->Rewind();
    return file;
}

DT_DrawingToolManager* currentDrawingToolManager() {
    return g_AppCommandInterface != nullptr
               ? dynamic_cast<DT_DrawingToolManager*>(g_AppCommandInterface->GetCurrentToolManager())
               : nullptr;
}

}  // namespace swap_text_layer

DT_SwapTextLayerCommand::DT_SwapTextLayerCommand(const UT_Node* node, UT_NodePath path,
                                                 const GR_VectorDrawingObj* drawing, DT_TextSwapKind kind,
                                                 std::unique_ptr<DB_MemFile> toolState, UT_NodePath secondPath)
    : UT_StreamCommand(-1, nullptr),
      m_path(std::move(path)),
      m_secondPath(std::move(secondPath)),
      m_key(DT_DrawingLocator::FindDrawingKey(drawing)),
      m_kind(kind),
      m_toolState(std::move(toolState)) {
    // The copy is taken here, so the command must be built while the node still has the state to
    // be restored. The caller may change or delete the node afterwards.
    if (kind != DT_TextSwapKind::kRemove && node != nullptr) m_node = swap_text_layer::storeNode(*node);
    // An inverse is built after RestoreCell has run, so it remembers the cell this step switched
    // to.
    if (const AS_CellIteratorObservable* cells = AS_CellIteratorObservable::FindGlobal()) {
        m_selection = cells->GetSelection();
        m_currentCell = cells->GetCurrentCell();
    }
}

DT_SwapTextLayerCommand::~DT_SwapTextLayerCommand() = default;

std::uint32_t DT_SwapTextLayerCommand::GetSize() const {
    // Without a stored node the size is the overhead alone.
    const std::uint32_t stored = m_node ? static_cast<std::uint32_t>(m_node->GetSize()) : 0U;
    return stored + kOverheadSize;
}

std::unique_ptr<UT_Node> DT_SwapTextLayerCommand::LoadNode(GR_VectorDrawingObj& drawing) const {
    std::unique_ptr<UT_Node> node;
    if (m_node) {
        // Rewinding first lets the same record be read on each run, even if an earlier read
        // stopped partway.
        m_node->Rewind();
        try {
            DB_Archive archive(m_node.Get(), true);
            node = drawing.ReadLayerNode(archive);
        } catch (const std::exception&) {
            node.reset();  // a damaged copy puts back an empty node rather than nothing
        }
        m_node->Rewind();
    }
    return node != nullptr ? std::move(node) : std::make_unique<UT_Node>();
}

// Sets only what differs and notes in m_cellMoved whether anything did. Execute clears the flag
// beforehand and notifies the observers only when it is set.
void DT_SwapTextLayerCommand::RestoreCell() {
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    if (!(m_selection == cells.GetSelection())) {
        (void)cells.SetSelectionFrom(m_selection);
        m_cellMoved = true;
    }
    if (!(m_currentCell == cells.GetCurrentCell())) {
        cells.SetCurrentCell(m_currentCell);
        m_cellMoved = true;
    }
}

std::unique_ptr<DT_SwapTextLayerCommand> DT_SwapTextLayerCommand::ApplyReplace(GR_VectorDrawingObj& drawing,
                                                                               std::unique_ptr<DB_MemFile> toolState) {
    UT_Node* found = drawing.GetTextNodeAtPath(m_path);
    if (found == nullptr) return nullptr;
    // The inverse has to copy the old node before it is removed below. It keeps m_kind, so a
    // kReplaceMove step stays one through repeated undo and redo.
    auto inverse = std::make_unique<DT_SwapTextLayerCommand>(found, m_path, &drawing, m_kind, std::move(toolState));
    std::unique_ptr<UT_Node> restored = LoadNode(drawing);
    // The stored node goes in next to the old one before that is removed, so it takes over the
    // same place among the siblings and m_path still fits the inverse.
    found->InsertBefore(restored.release());
    (void)drawing.RemoveNode(found);
    FUI_FontPropObservable::instance().NotifyObservers(nullptr,
                                                       OB_FontPropUpdateData{OB_FontPropUpdateData::kReread, false});
    return inverse;
}

std::unique_ptr<DT_SwapTextLayerCommand> DT_SwapTextLayerCommand::ApplyMove(GR_VectorDrawingObj& drawing,
                                                                            std::unique_ptr<DB_MemFile> toolState) {
    UT_Node* node = drawing.GetTextNodeAtPath(m_secondPath);
    if (node == nullptr) return nullptr;
    node->Detach();
    std::unique_ptr<UT_Node> moved(node);
    // The node is already detached when m_path is looked up, so that path must describe the tree
    // without it. A refused insertion has to leave the node in moved, since the next line puts it
    // back from there.
    if (!drawing.InsertTextNode(m_path, moved)) {
        (void)drawing.InsertTextNode(m_secondPath, moved);  // back where it was
        return nullptr;
    }
    // The two paths trade places: a step that moved the node from B to A returns one that moves it
    // from A to B. No copy is stored, as the node itself survives.
    return std::make_unique<DT_SwapTextLayerCommand>(nullptr, m_secondPath, &drawing, DT_TextSwapKind::kMove,
                                                     std::move(toolState), m_path);
}

std::unique_ptr<DT_SwapTextLayerCommand> DT_SwapTextLayerCommand::Apply(GR_VectorDrawingObj& drawing,
                                                                        std::unique_ptr<DB_MemFile> toolState) {
    switch (m_kind) {
    case DT_TextSwapKind::kRemove: {
        UT_Node* found = drawing.GetTextNodeAtPath(m_path);
        if (found == nullptr) return nullptr;
        auto inverse = std::make_unique<DT_SwapTextLayerCommand>(found, m_path, &drawing, DT_TextSwapKind::kInsert,
                                                                 std::move(toolState));
        (void)drawing.RemoveNode(found);
        return inverse;
    }
    case DT_TextSwapKind::kInsert: {
        std::unique_ptr<UT_Node> node = LoadNode(drawing);
        if (!drawing.InsertTextNode(m_path, node)) return nullptr;
        return std::make_unique<DT_SwapTextLayerCommand>(nullptr, m_path, &drawing, DT_TextSwapKind::kRemove,
                                                         std::move(toolState));
    }
    case DT_TextSwapKind::kReplaceText:
    case DT_TextSwapKind::kReplaceMove:
        return ApplyReplace(drawing, std::move(toolState));
    case DT_TextSwapKind::kMove:
        return ApplyMove(drawing, std::move(toolState));
    }
    return nullptr;
}

std::unique_ptr<UT_Command> DT_SwapTextLayerCommand::Execute() {
    GR_VectorDrawingObj* drawing = nullptr;
    try {
        drawing = DT_DrawingLocator::GetVectorDrawing(m_key);
    } catch (const char* /*failure*/) {
        return nullptr;  // the drawing's level or slot is gone: the step fails, nothing changed
    }
    m_cellMoved = false;
    RestoreCell();
    DT_DrawingToolManager* manager = swap_text_layer::currentDrawingToolManager();
    // The tool state for the inverse is saved as an argument, thus before Apply touches the
    // drawing and before the manager is reset.
    std::unique_ptr<DT_SwapTextLayerCommand> inverse = Apply(*drawing, DT_SaveToolState(manager));
    if (manager != nullptr) {
        manager->Reset();
        if (m_cellMoved) {
            AS_CellIteratorObserverData data;
            data.code = AS_CellIteratorObserverData::kMoved;
            AS_CellIteratorObservable::GetGlobal().NotifyObservers(nullptr, data);
        }
        // The tool state comes back last, so that neither the reset nor the cell notification can
        // disturb it.
        if (m_toolState != nullptr) {
            manager->ClearSelection(false);
            (void)DT_RestoreToolState(manager, *m_toolState);
        }
    }
    drawing->RenewVersionId();
    return inverse;
}
