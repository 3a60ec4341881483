/*
 * Adapts an overlay drawing function to the interface through which the scene commands draw their
 * handles.
 */
#include "render/views/VS_CommandHandleShapes.h"

#include "commands/DC_HandleShapes.h"
#include "render/views/VS_OverlayShapes.h"

namespace {

class OverlayHandleShapes final : public DC_HandleShapes {
public:
    void DrawRotatedHandle(GR_GraphicOps& context, const VS_Vec3& point, double angleDegrees, CM_ColorRGBA outline,
                           CM_ColorRGBA fill, std::int32_t size) override {
        VS_DrawRotatedHandle(context, point, angleDegrees, outline, fill, size);
    }
};

}  // namespace

void VS_InstallCommandHandleShapes() {
    // A function-local static keeps the registered address valid after this call returns.
    static OverlayHandleShapes shapes;
    DC_InstallHandleShapes(&shapes);
}
