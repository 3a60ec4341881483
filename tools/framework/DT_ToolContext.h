#pragma once
#include "drawing/CPenStyle.h"
#include "drawing/render/DT_SnapshotSource.h"
#include "drawing/render/GR_GraphicOps.h"

#include "geometry/GR_Matrix2d.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>

class DT_DrawingSelection;
class DT_DrawingToolManager;
class DT_DrawingToolOptions;
class DT_Selection;
class DT_VectorToolContext;
class GR_CanvasObjList;
class GR_DrawingAccess;
class GR_DrawingObj;
class GR_VectorDrawingObj;
class UT_CommandHistory;
class VS_Canvas;

// What a tool edits and draws with: the rendering context of the view, its canvas (none
// while no view is attached), its canvas object list, the project's command history, the
// shared tool options and pen style, and the current drawing with its source reference.
// One per kind of level, owned by the drawing tool manager, which keeps these up to date;
// nothing here is owned but the rendering context, which is a copy.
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

    // The drawing of the current cell (none on an empty cell) and where it comes from; set by
    // the manager as the current cell moves.
    [[nodiscard]] GR_DrawingObj* GetCurrentDrawing() const override { return m_currentDrawing; }
    [[nodiscard]] DT_SourceReference GetSourceReference() const override { return m_source; }
    void SetCurrentDrawing(GR_DrawingObj* drawing, const DT_SourceReference& source) noexcept {
        m_currentDrawing = drawing;
        m_source = source;
    }

private:
    DT_DrawingToolManager* m_manager = nullptr;
    DT_DrawingToolOptions* m_options = nullptr;
    GR_GraphicOps m_renderingContext;
    VS_Canvas* m_canvas = nullptr;
    GR_CanvasObjList* m_canvasObjList = nullptr;
    UT_CommandHistory* m_commandHistory = nullptr;
    CPenStyle m_penStyle;
    GR_DrawingObj* m_currentDrawing = nullptr;
    DT_SourceReference m_source;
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
    // Transforms the selected content by the matrix, under the undo label.
    virtual void TransformSelection(DT_VectorToolContext& /*context*/, const DT_DrawingSelection& /*selection*/,
                                    const GR_Matrix2d& /*matrix*/, const UT_String& /*label*/) {}
    virtual void ExtractCenterline(DT_VectorToolContext& /*context*/) {}
    // Whether the selection holds pencil lines the conversion to brush strokes would change.
    [[nodiscard]] virtual bool CanConvertPencilToBrush(DT_VectorToolContext& /*context*/, const CPenStyle& /*pen*/) {
        return false;
    }
    virtual void ConvertPencilToBrush(DT_VectorToolContext& /*context*/, const CPenStyle& /*pen*/) {}
    virtual void BreakTextApart(DT_VectorToolContext& /*context*/) {}
    // The text tool's clipboard: the selected text as "text/plain".
    virtual void CopyText(DT_VectorToolContext& /*context*/) {}
    virtual void PasteText(DT_VectorToolContext& /*context*/) {}
    virtual void CutText(DT_VectorToolContext& /*context*/) {}
};

// The text tool's access to the text of the current drawing, as the manager's clipboard
// commands reach it.
class DT_TextAccess {
public:
    explicit DT_TextAccess(DT_VectorToolContext* context) noexcept : m_context(context) {}

    void Copy();
    void Paste();
    void Cut();
    // Keeps the drawing whose text is edited; it changes only when another drawing comes.
    void SetDrawing(GR_DrawingObj* drawing) noexcept {
        if (drawing != m_drawing) m_drawing = drawing;
    }
    [[nodiscard]] GR_DrawingObj* GetDrawing() const noexcept { return m_drawing; }

private:
    DT_VectorToolContext* m_context = nullptr;  // the owner
    GR_DrawingObj* m_drawing = nullptr;         // not owned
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
    void TransformSelection(const DT_DrawingSelection& selection, const GR_Matrix2d& matrix, const UT_String& label) {
        GetOperations().TransformSelection(*this, selection, matrix, label);
    }
    void ExtractCenterline() { GetOperations().ExtractCenterline(*this); }
    [[nodiscard]] bool CanConvertPencilToBrush(const CPenStyle& pen) {
        return GetOperations().CanConvertPencilToBrush(*this, pen);
    }
    void ConvertPencilToBrush(const CPenStyle& pen) { GetOperations().ConvertPencilToBrush(*this, pen); }
    void BreakTextApart() { GetOperations().BreakTextApart(*this); }
    [[nodiscard]] DT_TextAccess& GetTextAccess() noexcept { return m_textAccess; }

    // The mark a cut leaves, so that a paste into the same context can place its content
    // where the cut took it from.
    void SetCutMark(const UT_UniqueId& mark) noexcept {
        m_cutMark = mark;
        m_hasCutMark = true;
    }
    [[nodiscard]] const UT_UniqueId& GetCutMark() const noexcept { return m_cutMark; }
    [[nodiscard]] bool HasCutMark() const noexcept { return m_hasCutMark; }

    [[nodiscard]] DT_Selection* GetSelection() const noexcept { return m_selection; }
    // The current drawing when it is a vector drawing; none otherwise.
    [[nodiscard]] GR_VectorDrawingObj* GetVectorDrawing() const;
    // The drawing access, re-pointed at the current drawing.
    [[nodiscard]] GR_DrawingAccess& GetDrawingAccess();
    // The access as it is (null before the first GetDrawingAccess), for whoever must not
    // re-point it.
    [[nodiscard]] GR_DrawingAccess* FindDrawingAccess() const noexcept { return m_access.get(); }
    // Gets the top layer ready for a tool's live feedback.
    void PrepareTopLayer() {}

private:
    DT_Selection* m_selection = nullptr;
    std::unique_ptr<GR_DrawingAccess> m_access;
    DT_TextAccess m_textAccess{this};
    UT_UniqueId m_cutMark;
    bool m_hasCutMark = false;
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
