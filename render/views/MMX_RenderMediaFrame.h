#pragma once
#include "platform/CM_ColorRGBA.h"

#include <cstdint>

class AS_CameraLevelObj;
class AS_MediaObj;
class AS_RenderRange;
class GR_RendererAdaptor;
class MMX_SceneFrameRenderer;
class CDopeSheetObj;
class VS_Canvas;

// Makes the camera the scene's current one with the given size, and gives the camera back
// its size and the scene its current camera when it goes.
class MMX_CameraSizeScope {
public:
    MMX_CameraSizeScope(CDopeSheetObj& scene, AS_CameraLevelObj& camera, double width, double height);
    ~MMX_CameraSizeScope();
    MMX_CameraSizeScope(const MMX_CameraSizeScope&) = delete;
    MMX_CameraSizeScope& operator=(const MMX_CameraSizeScope&) = delete;

private:
    CDopeSheetObj& m_scene;
    AS_CameraLevelObj& m_camera;
    AS_CameraLevelObj* m_previous;
    double m_width;
    double m_height;
};

// Renders a frame (from 0) of the scene held by the media through that scene's default
// camera, sized for the duration to the renderer's canvas. The camera's size and the scene's
// current camera are restored on every way out, also when the rendering throws. False when
// the media holds no scene.
bool MMX_RenderMediaFrame(MMX_SceneFrameRenderer& renderer, AS_MediaObj& media, std::int32_t frame);

// A library item's picture: the drawing at the frame when the media's scene has exactly one
// element and it is a drawing element (MMX_RenderDrawingToCanvas into the canvas, answering
// true), otherwise MMX_RenderMediaFrame.
bool MMX_RenderMediaPreview(VS_Canvas& canvas, CM_ColorRGBA background, GR_RendererAdaptor* adaptor,
                            MMX_SceneFrameRenderer& renderer, AS_MediaObj& media, std::int32_t frame,
                            bool cameraFraming, bool margin);

// Renders frame 0 of the current scene of the range's project through its camera into the
// whole canvas (32 bits) with a renderer of its own.
void MMX_RenderCurrentSceneFrame(const AS_RenderRange& range, GR_RendererAdaptor* adaptor, VS_Canvas& canvas);
