#pragma once
#include "platform/SharedHandle.h"
#include "render/views/CToolManagerInterface.h"
#include "render/views/CViewRecord.h"

#include <QtCore/QString>

#include <memory>

class CCanvasView;
class VL_View;

// The record of one view window that the application keeps: it owns the projection and the
// canvas view and keeps the tool managers alive through counted handles, so that a manager
// lives as long as some view refers to it. The hosts see it as the plain record, whose view
// and projection pointers it keeps pointing at what it owns. Kept by pointer, never copied.
class CViewHolder : public CViewRecord {
public:
    using ToolManagerHandle = SharedHandle<CToolManagerInterface>;

    // The drawing view's form: no scene-planning tool manager.
    CViewHolder(const QString& title, ToolManagerHandle drawingToolManager, std::unique_ptr<VL_View> projection,
                std::unique_ptr<CCanvasView> canvasView);
    // The camera, top and side views' form.
    CViewHolder(const QString& title, ToolManagerHandle drawingToolManager, ToolManagerHandle sceneToolManager,
                std::unique_ptr<VL_View> projection, std::unique_ptr<CCanvasView> canvasView);
    // Deletes the canvas view, then the projection, then lets go of the scene-planning and the
    // drawing tool manager, in that order. The window is left alone.
    ~CViewHolder();
    CViewHolder(const CViewHolder&) = delete;
    CViewHolder& operator=(const CViewHolder&) = delete;

    [[nodiscard]] const ToolManagerHandle& GetDrawingToolManagerHandle() const noexcept { return m_drawingHandle; }
    [[nodiscard]] const ToolManagerHandle& GetSceneToolManagerHandle() const noexcept { return m_sceneHandle; }

private:
    ToolManagerHandle m_drawingHandle;
    ToolManagerHandle m_sceneHandle;
    std::unique_ptr<VL_View> m_projection;      // the record's projection
    std::unique_ptr<CCanvasView> m_canvasView;  // the record's canvasView
};
