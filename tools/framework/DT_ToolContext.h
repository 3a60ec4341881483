#pragma once
#include "tools/framework/DT_DrawingKey.h"
#include "tools/framework/DT_PasteOffset.h"
#include "tools/framework/DT_TextAccess.h"

#include "drawing/CPenStyle.h"
#include "drawing/render/DT_SnapshotSource.h"
#include "drawing/render/GR_GraphicOps.h"

#include "geometry/GR_Matrix2d.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <map>
#include <memory>

class AS_DopeSheetDrawingObj;
class DT_DrawingSelection;
class DT_DrawingToolManager;
class DT_DrawingToolOptions;
class DT_Selection;
class DT_UndoRecorder;
class DT_VectorToolContext;
class GR_CanvasObjList;
class GR_DrawingAccess;
class GR_DrawingObj;
class GR_VectorDrawingObj;
class UT_CommandHistory;
class VS_Canvas;
class VS_VectorizationCanvas;

// What a tool edits and draws with: the rendering context of the view, its canvas (none
// while no view is attached), its canvas object list, the project's command history, the
// shared tool options and pen style, and, asked of the manager at each call, the drawing of
// the current cell. One per kind of level, owned by the drawing tool manager, which keeps the
// view's members up to date; nothing here is owned but the rendering context, a copy. A new
// context holds the default pen ("Pen", 3 to 12, no colour, pressure, smoothing 2).
class DT_ToolContext : public DT_SnapshotSource {
public:
    DT_ToolContext(DT_DrawingToolManager* manager, DT_DrawingToolOptions* options) noexcept
        : m_manager(manager), m_options(options) {}
    ~DT_ToolContext() override = default;

    virtual void SetRenderingContext(const GR_GraphicOps& ops) { m_renderingContext = ops; }
    [[nodiscard]] virtual GR_GraphicOps& GetRenderingContext() { return m_renderingContext; }

    [[nodiscard]] DT_DrawingToolManager* GetManager() const noexcept { return m_manager; }
    [[nodiscard]] DT_DrawingToolOptions* GetOptions() const noexcept { return m_options; }
    [[nodiscard]] VS_Canvas* GetCanvas() const noexcept { return m_canvas; }
    void SetCanvas(VS_Canvas* canvas) noexcept { m_canvas = canvas; }
    [[nodiscard]] GR_CanvasObjList* GetCanvasObjList() const noexcept { return m_canvasObjList; }
    void SetCanvasObjList(GR_CanvasObjList* list) noexcept { m_canvasObjList = list; }
    [[nodiscard]] UT_CommandHistory* GetCommandHistory() const noexcept { return m_commandHistory; }
    void SetCommandHistory(UT_CommandHistory* history) noexcept { m_commandHistory = history; }
    [[nodiscard]] const CPenStyle& GetPenStyle() const noexcept { return m_penStyle; }
    void SetPenStyle(const CPenStyle& penStyle) { m_penStyle = penStyle; }

    // The manager's current drawing (none on an empty cell) and where it comes from. A
    // context without a manager gives what SetCurrentDrawing left.
    [[nodiscard]] GR_DrawingObj* GetCurrentDrawing() const override;
    [[nodiscard]] DT_SourceReference GetSourceReference() const override;
    // For a context that stands without a manager; a context with one ignores it.
    void SetCurrentDrawing(GR_DrawingObj* drawing, const DT_SourceReference& source) noexcept {
        m_detachedDrawing = drawing;
        m_detachedSource = source;
    }
    // The current drawing when it is a vector drawing; none otherwise.
    [[nodiscard]] GR_VectorDrawingObj* GetCurrentVectorDrawing() const;
    // The manager's current drawing object (the cell's entry in its level); none without a
    // manager or on an empty cell.
    [[nodiscard]] AS_DopeSheetDrawingObj* GetCurrentDrawingObj() const;
    // The key of the current cell's drawing; -1 each without one.
    [[nodiscard]] DT_DrawingKey GetCurrentCellKey() const { return DT_DrawingKey::FromSource(GetSourceReference()); }
    // The current cell's drawing, made when the cell is empty (its own undo step then);
    // existed tells which. Null when none could be had.
    [[nodiscard]] GR_DrawingObj* GetOrCreateDrawing(bool& existed);
    [[nodiscard]] bool IsDrawingLocked() const;
    [[nodiscard]] bool IsManagerSuspended() const;

private:
    DT_DrawingToolManager* m_manager = nullptr;
    DT_DrawingToolOptions* m_options = nullptr;
    GR_GraphicOps m_renderingContext;
    VS_Canvas* m_canvas = nullptr;
    GR_CanvasObjList* m_canvasObjList = nullptr;
    UT_CommandHistory* m_commandHistory = nullptr;
    CPenStyle m_penStyle;
    GR_DrawingObj* m_detachedDrawing = nullptr;
    DT_SourceReference m_detachedSource;
};

// The operations on vector drawings that the drawing tools provide to the vector tool
// context: each works on the context's current drawing and is one undo step. The tools
// install theirs process-wide; until then the context uses these bodies, which change
// nothing.
class DT_VectorToolOperations {
public:
    // The arrangements of the selected layers in the drawing's layer order.
    enum class Arrange { kToFront, kToBack, kUpOneLayer, kDownOneLayer };

    DT_VectorToolOperations() = default;
    DT_VectorToolOperations(const DT_VectorToolOperations&) = delete;
    DT_VectorToolOperations& operator=(const DT_VectorToolOperations&) = delete;
    virtual ~DT_VectorToolOperations() = default;

    virtual void Group(DT_VectorToolContext& /*context*/, const DT_DrawingSelection& /*selection*/) {}
    virtual void UnGroup(DT_VectorToolContext& /*context*/, const DT_DrawingSelection& /*selection*/) {}
    virtual void ArrangeLayers(DT_VectorToolContext& /*context*/, const DT_DrawingSelection& /*selection*/,
                               Arrange /*arrange*/) {}
    // Merges the selected layers into one, or into as few as keep their look (toN).
    virtual void MergeLayers(DT_VectorToolContext& /*context*/, const DT_DrawingSelection& /*selection*/,
                             bool /*toN*/) {}
    // Transforms the selected content by the matrix, under the undo label; without
    // deleteSource the transformed copies are added beside the untouched sources.
    virtual void TransformSelection(DT_VectorToolContext& /*context*/, const DT_DrawingSelection& /*selection*/,
                                    const GR_Matrix2d& /*matrix*/, bool /*deleteSource*/, const UT_String& /*label*/) {}
    virtual void ExtractCenterline(DT_VectorToolContext& /*context*/) {}
    // Whether the selection holds pencil lines the conversion to brush strokes would change.
    [[nodiscard]] virtual bool CanConvertPencilToBrush(DT_VectorToolContext& /*context*/, const CPenStyle& /*pen*/) {
        return false;
    }
    virtual void ConvertPencilToBrush(DT_VectorToolContext& /*context*/, const CPenStyle& /*pen*/) {}
    virtual void BreakTextApart(DT_VectorToolContext& /*context*/) {}
};

// The context of the tools of vector drawing levels: it also gives the drawing access bound
// to the current drawing and holds the manager's selection (not owned).
class DT_VectorToolContext : public DT_ToolContext {
public:
    DT_VectorToolContext(DT_DrawingToolManager* manager, DT_DrawingToolOptions* options, DT_Selection* selection);
    ~DT_VectorToolContext() override;

    // Installs the operations of the drawing tools (not owned; null goes back to the bodies
    // that change nothing).
    static void InstallOperations(DT_VectorToolOperations* operations) noexcept;
    [[nodiscard]] static DT_VectorToolOperations& GetOperations() noexcept;

    // ---- Operations on a selection, each one undo step.
    void GroupSelection(const DT_DrawingSelection& selection) { GetOperations().Group(*this, selection); }
    void UnGroupSelection(const DT_DrawingSelection& selection) { GetOperations().UnGroup(*this, selection); }
    void ArrangeSelection(const DT_DrawingSelection& selection, DT_VectorToolOperations::Arrange arrange) {
        GetOperations().ArrangeLayers(*this, selection, arrange);
    }
    void MergeSelectedLayers(const DT_DrawingSelection& selection, bool toN) {
        GetOperations().MergeLayers(*this, selection, toN);
    }
    void TransformSelection(const DT_DrawingSelection& selection, const GR_Matrix2d& matrix, bool deleteSource,
                            const UT_String& label) {
        GetOperations().TransformSelection(*this, selection, matrix, deleteSource, label);
    }
    void ExtractCenterline() { GetOperations().ExtractCenterline(*this); }
    [[nodiscard]] bool CanConvertPencilToBrush(const CPenStyle& pen) {
        return GetOperations().CanConvertPencilToBrush(*this, pen);
    }
    void ConvertPencilToBrush(const CPenStyle& pen) { GetOperations().ConvertPencilToBrush(*this, pen); }
    void BreakTextApart() { GetOperations().BreakTextApart(*this); }
    // The text access, pointed at the drawing the drawing access holds after binding it.
    [[nodiscard]] DT_TextAccess& GetTextAccess();

    // The mark a cut leaves, so that a paste into the same context can place its content
    // where the cut took it from.
    void SetCutMark(const UT_UniqueId& mark) noexcept {
        m_cutMark = mark;
        m_hasCutMark = true;
    }
    [[nodiscard]] const UT_UniqueId& GetCutMark() const noexcept { return m_cutMark; }
    [[nodiscard]] bool HasCutMark() const noexcept { return m_hasCutMark; }

    // The identifier of the content this context copied last; pastes of that content are
    // offset step by step, others land where they were copied.
    void SetCopySource(const UT_UniqueId& source) noexcept {
        m_copySource = source;
        m_hasCopySource = true;
    }
    [[nodiscard]] const UT_UniqueId& GetCopySource() const noexcept { return m_copySource; }
    [[nodiscard]] bool HasCopySource() const noexcept { return m_hasCopySource; }

    // The offsets of repeated pastes, per drawing.
    void SetPasteOffset(const DT_DrawingKey& key, const DT_PasteOffset& offset) { m_pasteOffsets[key] = offset; }
    // False, the output untouched, when the key has none.
    [[nodiscard]] bool FindPasteOffset(const DT_DrawingKey& key, DT_PasteOffset& offset) const;
    void ClearPasteOffsets() noexcept { m_pasteOffsets.clear(); }

    [[nodiscard]] DT_Selection* GetSelection() const noexcept { return m_selection; }
    // The current drawing when it is a vector drawing; none otherwise.
    [[nodiscard]] GR_VectorDrawingObj* GetVectorDrawing() const { return GetCurrentVectorDrawing(); }
    // The drawing access, re-pointed at the current drawing.
    [[nodiscard]] GR_DrawingAccess& GetDrawingAccess();
    // The access as it is (null before the first GetDrawingAccess), for whoever must not
    // re-point it.
    [[nodiscard]] GR_DrawingAccess* FindDrawingAccess() const noexcept { return m_access.get(); }
    // The off-screen canvas on which tools rasterise shapes for the vectoriser, 2048 pixels
    // square; made on first use and kept.
    [[nodiscard]] VS_VectorizationCanvas& GetVectorizationCanvas();

    // ---- Undo recording of a tool's commit.
    // The manager's recorder bound to this context's access (the access keeps its drawing);
    // null without a manager.
    [[nodiscard]] DT_UndoRecorder* GetUndoRecorder();
    // Every change made through the access from here to EndUndoRecording becomes one undo
    // step under the label; a bracket that changed nothing records nothing.
    void BeginUndoRecording(const UT_String& label);
    void EndUndoRecording();

    // What the DrawOnTop and draw-behind options do to the layer a tool has just added on top
    // of the current drawing: DrawOnTop merges it into the top-level layer under it;
    // otherwise draw-behind moves it to the bottom. DrawOnTop is tried first and excludes the
    // other even when it merges nothing.
    void ApplyNewLayerOptions();

private:
    [[nodiscard]] GR_DrawingAccess& GetAccess();

    DT_Selection* m_selection = nullptr;
    std::unique_ptr<GR_DrawingAccess> m_access;
    DT_TextAccess m_textAccess{this};
    std::unique_ptr<VS_VectorizationCanvas> m_vectorizationCanvas;
    UT_UniqueId m_cutMark;
    bool m_hasCutMark = false;
    UT_UniqueId m_copySource;
    bool m_hasCopySource = false;
    std::map<DT_DrawingKey, DT_PasteOffset> m_pasteOffsets;
};

// The contexts of bitmap, sound and media-link levels: nothing beyond the base yet.
class DT_BitmapToolContext : public DT_ToolContext {
public:
    using DT_ToolContext::DT_ToolContext;
};

class DT_SoundToolContext : public DT_ToolContext {
public:
    using DT_ToolContext::DT_ToolContext;
};

class DT_MediaToolContext : public DT_ToolContext {
public:
    using DT_ToolContext::DT_ToolContext;
};
