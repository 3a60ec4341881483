#pragma once
#include "drawing/render/CCanvasObj.h"
#include "canvas/VS_Matrix4.h"

#include <cstdint>
#include <memory>

class CAnimationSetObj;
class CToolManagerInterface;
class SPO_SettingsMgr;
class SP_SceneToolManagerInterface;
class VL_View;

// The first canvas object of a scene view: it draws the scene frame with its scene-planning
// marks and runs the same drawing for the view's picking pass. The scene planning makes it
// (SP_SceneCanvasAdapter) through the maker it installs at start; without one the view gets a
// plain picture of the camera view's frame.
class SP_SceneCanvasObj : public CCanvasObj {
public:
    void SetShowCurrentDrawingOnTop(bool on) noexcept { m_drawingOnTop = on; }
    [[nodiscard]] bool IsShowCurrentDrawingOnTop() const noexcept { return m_drawingOnTop; }
    // The model matrix of the current element in the frame drawn last (identity before).
    [[nodiscard]] virtual VS_Matrix4 GetElementMatrix() const = 0;
    // How many frames were composed and drawn.
    [[nodiscard]] int GetFramesDrawn() const noexcept { return m_framesDrawn; }

protected:
    void CountFrame() noexcept { ++m_framesDrawn; }

private:
    bool m_drawingOnTop = false;
    int m_framesDrawn = 0;
};

// What a scene view hands to the maker; nothing of it is owned by the object made.
struct SP_SceneCanvasParts {
    CAnimationSetObj* project = nullptr;
    SP_SceneToolManagerInterface* sceneTools = nullptr;
    CToolManagerInterface* drawingTools = nullptr;
    SPO_SettingsMgr* settings = nullptr;
    VL_View* view = nullptr;
    // Not zero: the view composes onion-skin frames (the camera view).
    std::int32_t onionFlag = 0;
};

using SP_SceneCanvasMaker = std::unique_ptr<SP_SceneCanvasObj> (*)(const SP_SceneCanvasParts& parts);
// Installed by the scene planning; null goes back to the plain picture.
void SP_InstallSceneCanvasMaker(SP_SceneCanvasMaker maker) noexcept;
// The installed maker's object, else the plain picture.
[[nodiscard]] std::unique_ptr<SP_SceneCanvasObj> SP_MakeSceneCanvas(const SP_SceneCanvasParts& parts);

// The plain picture: in the camera view the current frame of the current scene through the
// scene renderer; the top and side views show nothing.
class SP_PlainSceneCanvas : public SP_SceneCanvasObj {
public:
    explicit SP_PlainSceneCanvas(const SP_SceneCanvasParts& parts) : m_parts(parts) {}

    void Draw(GR_GraphicOps& context) override;
    [[nodiscard]] VS_Matrix4 GetElementMatrix() const override { return VS_Matrix4::MakeIdentity(); }

private:
    SP_SceneCanvasParts m_parts;
};
