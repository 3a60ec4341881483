/*
 * Gives derived views the pieces they build their picture from (grid, onion skin, current-drawing
 * object, a clean canvas state) and answers palette colour edits. The object is built for the tool
 * manager found in the view record, and a bare pointer to it stays behind so that a later Update
 * can reach its cache.
 */
#include "render/views/Kwy_BaseDrawingView.h"

#include "render/views/CViewRecord.h"
#include "render/views/GlobalCellIteratorCanvasAdapter.h"

#include "canvas/VS_Canvas.h"
#include "canvas/VS_Matrix4.h"

Kwy_BaseDrawingView::Kwy_BaseDrawingView(CAnimationSetObj* project, bool usesSceneBackground, const QString& name)
    : CCanvasView(project, usesSceneBackground, name) {}

Kwy_BaseDrawingView::~Kwy_BaseDrawingView() = default;

CToolManagerInterface* Kwy_BaseDrawingView::GetDrawingToolManager() const {
    const CViewRecord* record = GetViewRecord();
    return record != nullptr ? record->drawingToolManager : nullptr;
}

void Kwy_BaseDrawingView::CreateGridControl() {
    m_gridControl = std::make_unique<CGridControl>();
    m_gridControl->SetSize(kDrawingFieldSize);
}

void Kwy_BaseDrawingView::CreateOnionSkinControl() { m_onionSkinControl = std::make_unique<COnionSkinControl>(); }

std::unique_ptr<GlobalCellIteratorCanvasAdapter> Kwy_BaseDrawingView::CreateCurrentDrawingObj() {
    auto object = std::make_unique<GlobalCellIteratorCanvasAdapter>(GetProject(), GetDrawingToolManager());
    // Taken before the return hands ownership to the caller; the pointer holds good only as long
    // as the object's owner keeps it.
    m_currentDrawing = object.get();
    return object;
}

void Kwy_BaseDrawingView::ResetCanvasState() {
    VS_Canvas* canvas = GetCanvasObjList()->GetCanvas();
    if (canvas == nullptr) return;
    canvas->SetDepthTest(false, true);
    canvas->SetModelViewMatrix(VS_Matrix4::MakeIdentity());
}

void Kwy_BaseDrawingView::Update(const CM_ColorUpdateData& /*data*/) {
    // The cache goes before Refresh, otherwise the redraw could show the picture in its old
    // colours.
    if (m_currentDrawing != nullptr) m_currentDrawing->InvalidateCache();
    if (CToolManagerInterface* manager = GetDrawingToolManager()) manager->OnColoursEdited();
    Refresh();
}
