/*
 * Each object is held twice here: by an owning member and by a raw pointer in the record that the
 * hosts read. The constructors fill both from one set of arguments, and the destructor empties
 * both in step, so the two never disagree while teardown runs.
 */
#include "app/CViewHolder.h"

#include "canvas/VL_View.h"
#include "render/views/CCanvasView.h"

#include <utility>

CViewHolder::CViewHolder(const QString& title, ToolManagerHandle drawingToolManager,
                         std::unique_ptr<VL_View> projection, std::unique_ptr<CCanvasView> canvasView)
    : CViewHolder(title, std::move(drawingToolManager), ToolManagerHandle(), std::move(projection),
                  std::move(canvasView)) {}

CViewHolder::CViewHolder(const QString& title, ToolManagerHandle drawingToolManager, ToolManagerHandle sceneToolManager,
                         std::unique_ptr<VL_View> projection, std::unique_ptr<CCanvasView> canvasView)
    : m_drawingHandle(std::move(drawingToolManager)),
      m_sceneHandle(std::move(sceneToolManager)),
      m_projection(std::move(projection)),
      m_canvasView(std::move(canvasView)) {
    // The arguments were moved from above, so the record's pointers have to be read from the
    // members.
    this->title = title;
    this->drawingToolManager = m_drawingHandle.Get();
    this->sceneToolManager = m_sceneHandle.Get();
    this->projection = m_projection.get();
    this->canvasView = m_canvasView.get();
}

CViewHolder::~CViewHolder() {
    // Cleared before the delete, so anything the view's destructor reaches through the record
    // finds null, not a half-destroyed view.
    canvasView = nullptr;
    m_canvasView.reset();
    projection = nullptr;
    m_projection.reset();
    title.clear();
    sceneToolManager = nullptr;
    m_sceneHandle.Reset();
    drawingToolManager = nullptr;
    m_drawingHandle.Reset();
}
