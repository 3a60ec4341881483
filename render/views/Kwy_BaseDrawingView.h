#pragma once
#include "render/views/CCanvasView.h"

#include <memory>

class GlobalCellIteratorCanvasAdapter;

// The common base of the drawing view and the scene views: makes their grid (the width of the
// drawing field) and onion skin, the canvas object of the drawing being edited, and resets the
// canvas state before the views build their pictures. A palette colour edit drops the cached
// picture of the current drawing, tells the drawing tool manager and redraws.
class Kwy_BaseDrawingView : public CCanvasView {
    Q_OBJECT

public:
    // The width of the drawing field in drawing units: the grid's size.
    static constexpr std::int32_t kDrawingFieldSize = 5000;

    Kwy_BaseDrawingView(CAnimationSetObj* project, bool usesSceneBackground, const QString& name);
    ~Kwy_BaseDrawingView() override;

    // The canvas object of the current drawing; null until the derived view built its objects.
    [[nodiscard]] GlobalCellIteratorCanvasAdapter* GetCurrentDrawingObj() const noexcept { return m_currentDrawing; }
    // The drawing tool manager of the view record; null without one.
    [[nodiscard]] CToolManagerInterface* GetDrawingToolManager() const;

    void Update(const CM_ColorUpdateData& data) override;
    using CCanvasView::Update;

protected:
    void CreateGridControl();
    void CreateOnionSkinControl();
    // Makes the canvas object of the current drawing for the record's drawing tool manager; the
    // caller appends it to the canvas object list, which owns it.
    [[nodiscard]] std::unique_ptr<GlobalCellIteratorCanvasAdapter> CreateCurrentDrawingObj();
    // Depth testing off with the depth function on, and an identity model-view on the canvas.
    void ResetCanvasState();

private:
    GlobalCellIteratorCanvasAdapter* m_currentDrawing = nullptr;  // owned by the canvas object list
};
