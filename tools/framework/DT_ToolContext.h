#pragma once
#include "drawing/CPenStyle.h"
#include "drawing/render/DT_SnapshotSource.h"
#include "drawing/render/GR_GraphicOps.h"

#include <cstdint>
#include <memory>

class DT_DrawingToolManager;
class DT_DrawingToolOptions;
class DT_Selection;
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

// The context of the tools of vector drawing levels: it also gives the drawing access bound
// to the current drawing and holds the manager's selection (not owned).
class DT_VectorToolContext : public DT_ToolContext {
public:
    DT_VectorToolContext(DT_DrawingToolManager* manager, DT_DrawingToolOptions* options, DT_Selection* selection);
    ~DT_VectorToolContext() override;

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
