#pragma once
#include "canvas/VS_Vec3.h"

#include "platform/CM_ColorRGBA.h"

#include <cstdint>

class GR_GraphicOps;

// The screen-space handle shapes the commands' own tool feedback is drawn with. The shapes
// live with the views, above the commands: the views' owner installs them here
// (DC_InstallHandleShapes) and the commands find them through DC_GetHandleShapes. Without
// shapes the handles are left out and the rest of the feedback is drawn.
class DC_HandleShapes {
public:
    virtual ~DC_HandleShapes() = default;

    // A filled and outlined square of size pixels at the scene point, turned by angle degrees.
    virtual void DrawRotatedHandle(GR_GraphicOps& context, const VS_Vec3& point, double angleDegrees,
                                   CM_ColorRGBA outline, CM_ColorRGBA fill, std::int32_t size) = 0;

protected:
    DC_HandleShapes() = default;
    DC_HandleShapes(const DC_HandleShapes&) = default;
    DC_HandleShapes& operator=(const DC_HandleShapes&) = default;
};

// The shapes the commands use; null when none are installed. Not owned.
[[nodiscard]] DC_HandleShapes* DC_GetHandleShapes() noexcept;
// Puts shapes in place (null removes them); the caller keeps them alive while installed.
void DC_InstallHandleShapes(DC_HandleShapes* shapes) noexcept;
