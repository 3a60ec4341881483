#pragma once
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include "editing/RM_CursorManagerInterface.h"

#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_RendererAdaptorObj.h"
#include "gui/GUT_WaitCursor.h"
#include "canvas/VS_Matrix4.h"
#include "canvas/VS_TextureRegistry.h"
#include "canvas/opengl/VS_Canvas3D.h"

#include <memory>

// A view over an off-screen canvas of kSide x kSide pixels whose drawing units are its
// pixels, y up, with a canvas object list: enough for the tools' picking passes and redraws.
class PickingView : public CountingView {
public:
    static constexpr std::int32_t kSide = 200;

    // False when there is no OpenGL context.
    bool Open(CAnimationSetObj& project, std::int32_t sceneNumber) {
        canvas = std::make_unique<VS_Canvas3D>();
        if (!canvas->MakeCurrent()) return false;
        canvas->SetViewport(0, 0, kSide, kSide);
        ops = GR_GraphicOps(GR_GetDefaultRendererAdaptor());
        // The canvas is read back in rows from its bottom: the picture is drawn upside down and
        // the pixel rows counted from the bottom, so that a pixel of the rendering context is
        // the pixel a picking pass reads, as on a view's own picking canvas.
        ops.SetViewport(0, kSide, kSide, 0);
        VS_Matrix4 projection;
        projection.SetTranslation(-kSide / 2.0F, -kSide / 2.0F, 0.0F);
        VS_Matrix4 scale;
        scale.SetScale(2.0F / kSide, -2.0F / kSide, 1.0F);
        projection.SetProduct(projection, scale);
        ops.SetProjectionMatrix(projection);
        (void)ops.SetPaletteList(project.GetPaletteList(), sceneNumber);
        (void)ops.SetCanvas(canvas.get());
        list.Attach({}, canvas.get());
        return true;
    }
    ~PickingView() override {
        (void)ops.SetCanvas(nullptr);
        VS_TextureRegistry::Instance().Reset();
    }
    GR_CanvasObjList* GetCanvasObjList() override { return canvas != nullptr ? &list : nullptr; }

    std::unique_ptr<VS_Canvas3D> canvas;
    GR_CanvasObjList list;
};

// Counts the wait cursors asked for while it is installed.
class CountingCursors : public RM_CursorManagerInterface {
public:
    CountingCursors() { Install(this); }
    ~CountingCursors() override { Install(nullptr); }
    void SetCursor(std::int32_t /*id*/, QWidget* /*widget*/) override {}
    void SetCursorForView(std::int32_t /*id*/, CCanvasViewInterface* /*view*/) override {}
    void CreateWaitCursor(std::unique_ptr<GUT_WaitCursorInterface>& holder) override {
        ++waits;
        holder.reset();
    }
    int waits = 0;
};
