#pragma once

class CCanvasViewInterface;
class GR_GraphicOps;

// The drawings the other elements expose at the current frame, drawn washed out by the
// drawing view under the current drawing; while playback runs, the selected columns' drawings
// unwashed. Owned by its view; the view it serves is set while the view is attached.
class CAutoLightTableControl {
public:
    static constexpr float kWash = 0.6f;

    CAutoLightTableControl() = default;
    CAutoLightTableControl(const CAutoLightTableControl&) = delete;
    CAutoLightTableControl& operator=(const CAutoLightTableControl&) = delete;

    void SetView(CCanvasViewInterface* view) noexcept { m_view = view; }
    [[nodiscard]] CCanvasViewInterface* GetView() const noexcept { return m_view; }
    void Draw(GR_GraphicOps& context);

private:
    CCanvasViewInterface* m_view = nullptr;
};
