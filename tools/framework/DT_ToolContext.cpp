/*
 * Supplies the drawing tools with the current drawing, the accesses that edit it and the undo
 * bracket around those edits. Questions about the current cell go to the manager at each call, so
 * a cell change needs no notice here; without a manager, the drawing and source set by hand stand
 * in. The vector context builds its drawing access and raster canvas on first need and keeps them,
 * but points the access at a drawing only in GetDrawingAccess. Operations on a selection go
 * through one process-wide pointer shared by the vector contexts.
 */
#include "tools/framework/DT_ToolContext.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_DrawingToolOptions.h"
#include "tools/framework/DT_UndoRecorder.h"

#include "canvas/picking/VS_VectorizationCanvas.h"

#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/DT_DrawingSelection.h"

namespace {

// Not owned: whoever installs an object must keep it alive until another one or null replaces it.
DT_VectorToolOperations* g_operations = nullptr;

// The side of the square canvas the tools rasterise onto for the vectoriser, in pixels.
constexpr std::int32_t kVectorizationCanvasSize = 2048;
// A node path of a top-level node: the root's index, then the node's.
constexpr std::size_t kTopLevelPathLength = 2;

}  // namespace

// ---- Every context -------------------------------------------------------------------------

GR_DrawingObj* DT_ToolContext::GetCurrentDrawing() const {
    return m_manager != nullptr ? m_manager->GetCurrentVectorDrawing() : m_detachedDrawing;
}

DT_SourceReference DT_ToolContext::GetSourceReference() const {
    return m_manager != nullptr ? m_manager->GetCurrentDrawingReference() : m_detachedSource;
}

AS_DopeSheetDrawingObj* DT_ToolContext::GetCurrentDrawingObj() const {
    return m_manager != nullptr ? m_manager->GetCurrentDrawing() : nullptr;
}

GR_VectorDrawingObj* DT_ToolContext::GetCurrentVectorDrawing() const {
    return dynamic_cast<GR_VectorDrawingObj*>(GetCurrentDrawing());
}

// Only a manager can make a drawing. Without one, existed is false exactly when the result is
// null, so callers must test the pointer before using it.
GR_DrawingObj* DT_ToolContext::GetOrCreateDrawing(bool& existed) {
    if (m_manager != nullptr) return m_manager->EnsureDrawing(existed);
    GR_DrawingObj* drawing = GetCurrentDrawing();
    existed = drawing != nullptr;
    return drawing;
}

// A context without a manager counts as unlocked, and likewise as not suspended below.
bool DT_ToolContext::IsDrawingLocked() const { return m_manager != nullptr && m_manager->IsDrawingLocked(); }

bool DT_ToolContext::IsManagerSuspended() const { return m_manager != nullptr && m_manager->IsSuspended(); }

// ---- The vector context --------------------------------------------------------------------

void DT_VectorToolContext::InstallOperations(DT_VectorToolOperations* operations) noexcept {
    g_operations = operations;
}

DT_VectorToolOperations& DT_VectorToolContext::GetOperations() noexcept {
    // The fallback lives in a function-local static, so the returned reference stays valid even
    // when nothing is installed and callers need no null check.
    static DT_VectorToolOperations none;
    return g_operations != nullptr ? *g_operations : none;
}

DT_VectorToolContext::DT_VectorToolContext(DT_DrawingToolManager* manager, DT_DrawingToolOptions* options,
                                           DT_Selection* selection)
    : DT_ToolContext(manager, options), m_selection(selection) {}

// Defined here, where the access and canvas types are complete; their unique_ptr members could not
// be destroyed with the header's forward declarations alone.
DT_VectorToolContext::~DT_VectorToolContext() = default;

GR_DrawingAccess& DT_VectorToolContext::GetAccess() {
    if (m_access == nullptr) {
        // The access receives the address of the context's own rendering context.
        // SetRenderingContext assigns into that same object, so the pointer stays good when the
        // view changes.
        m_access = std::make_unique<GR_DrawingAccess>(&GetRenderingContext());
        m_access->SetColorLookup(&GetRenderingContext());
    }
    return *m_access;
}

GR_DrawingAccess& DT_VectorToolContext::GetDrawingAccess() {
    GR_DrawingAccess& access = GetAccess();
    access.SetDrawing(GetCurrentDrawing());
    // The text access follows the drawing access, so both work on the same drawing after each
    // binding.
    m_textAccess.SetDrawing(access.GetDrawing());
    return access;
}

DT_TextAccess& DT_VectorToolContext::GetTextAccess() {
    (void)GetDrawingAccess();
    return m_textAccess;
}

bool DT_VectorToolContext::FindPasteOffset(const DT_DrawingKey& key, DT_PasteOffset& offset) const {
    const auto found = m_pasteOffsets.find(key);
    if (found == m_pasteOffsets.end()) return false;
    offset = found->second;
    return true;
}

VS_VectorizationCanvas& DT_VectorToolContext::GetVectorizationCanvas() {
    if (m_vectorizationCanvas == nullptr)
        m_vectorizationCanvas =
            std::make_unique<VS_VectorizationCanvas>(kVectorizationCanvasSize, kVectorizationCanvasSize);
    return *m_vectorizationCanvas;
}

DT_UndoRecorder* DT_VectorToolContext::GetUndoRecorder() {
    DT_DrawingToolManager* manager = GetManager();
    // Uses GetAccess, not GetDrawingAccess, so that opening or closing an undo bracket does not
    // switch the access to another drawing in between.
    return manager != nullptr ? &manager->GetUndoRecorder(GetAccess()) : nullptr;
}

void DT_VectorToolContext::BeginUndoRecording(const UT_String& label) {
    if (DT_UndoRecorder* recorder = GetUndoRecorder()) recorder->Begin(label);
}

void DT_VectorToolContext::EndUndoRecording() {
    if (DT_UndoRecorder* recorder = GetUndoRecorder()) recorder->End();
}

void DT_VectorToolContext::ApplyNewLayerOptions() {
    const DT_DrawingToolOptions* options = GetOptions();
    GR_VectorDrawingObj* drawing = GetCurrentVectorDrawing();
    if (options == nullptr || drawing == nullptr) return;
    const int count = drawing->GetLayerCount();
    if (count == 0) return;
    // Layers are indexed from the bottom up: with three layers the new one is at 2 and the one
    // under it at 1.
    GR_Layer* top = drawing->GetLayerAt(count - 1);
    if (options->GetDrawOnTop()) {
        GR_Layer* below = count > 1 ? drawing->GetLayerAt(count - 2) : nullptr;
        // A path such as {0, 1} has length 2 and is top-level, so the merge goes ahead; {0, 1, 0}
        // has length 3, lies inside another node, and is left alone.
        if (below != nullptr && DT_DrawingSelection::GetLayerPath(*below).GetLength() <= kTopLevelPathLength)
            GetDrawingAccess().MergeLayers({below, top});
        return;
    }
    if (!options->GetDrawBehind()) return;
    GR_DrawingAccess& access = GetDrawingAccess();
    // Root 0, node 0: the lowest place among the top-level nodes.
    const UT_NodePath bottom{0, 0};
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    (void)access.MoveLayerNode(bottom, DT_DrawingSelection::GetLayerPath(*top));
    access.EndChange();
}
