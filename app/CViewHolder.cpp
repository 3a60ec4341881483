#include "app/CViewHolder.h"

#include "render/canvas/VL_View.h"
#include "render/views/CCanvasView.h"

#include <utility>

CViewHolder::CViewHolder(const QString& title, ToolManagerHandle drawingToolManager, VL_View* projection,
                         CCanvasView* canvasView)
    : CViewHolder(title, std::move(drawingToolManager), ToolManagerHandle(), projection, canvasView) {}

CViewHolder::CViewHolder(const QString& title, ToolManagerHandle drawingToolManager,
                         ToolManagerHandle sceneToolManager, VL_View* projection, CCanvasView* canvasView)
    : m_drawingHandle(std::move(drawingToolManager)), m_sceneHandle(std::move(sceneToolManager)) {
    this->title = title;
    this->drawingToolManager = m_drawingHandle.Get();
    this->sceneToolManager = m_sceneHandle.Get();
    this->projection = projection;
    this->canvasView = canvasView;
}

CViewHolder::~CViewHolder() {
    delete std::exchange(canvasView, nullptr);
    delete std::exchange(projection, nullptr);
    title.clear();
    sceneToolManager = nullptr;
    m_sceneHandle.Reset();
    drawingToolManager = nullptr;
    m_drawingHandle.Reset();
}
