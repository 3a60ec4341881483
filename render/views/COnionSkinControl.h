#pragma once

class CCanvasViewInterface;
class GR_GraphicOps;

// Faded copies of the drawings before and after the current one in the current element,
// drawn by the drawing and scene views under the current drawing. Owned by its view; the
// view it serves is set while the view is attached. For now it draws nothing.
class COnionSkinControl {
public:
    COnionSkinControl() = default;
    COnionSkinControl(const COnionSkinControl&) = delete;
    COnionSkinControl& operator=(const COnionSkinControl&) = delete;

    void SetView(CCanvasViewInterface* view) noexcept { m_view = view; }
    [[nodiscard]] CCanvasViewInterface* GetView() const noexcept { return m_view; }
    void Draw(GR_GraphicOps& /*context*/) {}

private:
    CCanvasViewInterface* m_view = nullptr;
};
