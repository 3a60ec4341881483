#pragma once
#include "drawing/render/CCanvasObj.h"
#include "render/canvas/VS_Matrix4.h"

class CAnimationSetObj;
class COnionSkinControl;
class CToolManagerInterface;
class SPO_SettingsMgr;
class VL_View;

// The scene picture of a scene view, in its least form until the scene planning drawing
// comes: in the camera view it composes the current frame of the current scene and draws it
// through the scene renderer; the top and side views show nothing yet. The element matrix of
// the current element is the identity. Nothing is owned.
class SP_SceneCanvasAdapter : public CCanvasObj {
public:
    SP_SceneCanvasAdapter(CAnimationSetObj* project, CToolManagerInterface* sceneManager,
                          CToolManagerInterface* drawingManager, SPO_SettingsMgr* settings, VL_View* projection,
                          COnionSkinControl* onionSkin);

    void Draw(GR_GraphicOps& context) override;

    void SetShowCurrentDrawingOnTop(bool on) noexcept { m_drawingOnTop = on; }
    [[nodiscard]] bool IsShowCurrentDrawingOnTop() const noexcept { return m_drawingOnTop; }
    [[nodiscard]] VS_Matrix4 GetElementMatrix() const { return VS_Matrix4::MakeIdentity(); }
    // How many frames were composed and drawn.
    [[nodiscard]] int GetFramesDrawn() const noexcept { return m_framesDrawn; }

private:
    CAnimationSetObj* m_project = nullptr;
    CToolManagerInterface* m_sceneManager = nullptr;
    CToolManagerInterface* m_drawingManager = nullptr;
    SPO_SettingsMgr* m_settings = nullptr;
    VL_View* m_projection = nullptr;
    COnionSkinControl* m_onionSkin = nullptr;
    bool m_drawingOnTop = false;
    int m_framesDrawn = 0;
};
