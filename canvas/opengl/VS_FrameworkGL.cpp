/*
 * Supplies the OpenGL renderer's framework object and connects it to the rest of the program
 * through function pointers. Register hands those pointers over and does not call Instance itself;
 * the single object is built when Instance first runs, for example through the accessor stored
 * here.
 */
#include "canvas/opengl/VS_FrameworkGL.h"

#include "canvas/VS_Framework3D.h"
#include "canvas/opengl/VS_Canvas3D.h"
#include "canvas/opengl/VS_CanvasGLQt.h"
#include "canvas/picking/VS_PickingCanvas.h"

#include <memory>

namespace {

VS_Framework* openGLFramework() { return VS_FrameworkGL::Instance(); }

VS_Canvas* makeDefaultCanvas(bool withWindow) { return new VS_Canvas3D(withWindow); }

}  // namespace

VS_FrameworkGL* VS_FrameworkGL::Instance() {
    static std::unique_ptr<VS_FrameworkGL> instance;
    if (!instance) {
        instance.reset(new VS_FrameworkGL());
        // A picking maker that is already set is kept here, whereas Register calls InstallMaker
        // without this test.
        if (GetPickingCanvasMaker() == nullptr) VS_PickingCanvas::InstallMaker();
    }
    return instance.get();
}

void VS_FrameworkGL::Register() noexcept {
    SetOpenGLAccessor(&openGLFramework);
    VS_Framework3D::SetSetUp(&VS_Canvas3D::SetUpFramework);
    VS_Framework3D::SetCanvasMaker(&makeDefaultCanvas);
    VS_PickingCanvas::InstallMaker();
}

VS_Canvas* VS_FrameworkGL::CreateCanvas() { return new VS_CanvasGLQt(); }

void VS_FrameworkGL::DestroyCanvas(VS_Canvas* canvas) { delete canvas; }
