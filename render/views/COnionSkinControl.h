#pragma once
#include <cstdint>

class AS_CellIterator;
class CCanvasViewInterface;
class GR_GraphicOps;

// Faded copies of the drawings before and after the current one in the current element,
// drawn by the drawing and scene views under the current drawing. Owned by its view; the
// view it serves is set while the view is attached. The switches, counts and preferences are
// read afresh at every draw.
class COnionSkinControl {
public:
    // How much a drawing n steps away is washed out: kBaseWash + kWashPerStep * n.
    static constexpr float kBaseWash = 0.6f;
    static constexpr float kWashPerStep = 0.125f;

    COnionSkinControl() = default;
    COnionSkinControl(const COnionSkinControl&) = delete;
    COnionSkinControl& operator=(const COnionSkinControl&) = delete;

    void SetView(CCanvasViewInterface* view) noexcept { m_view = view; }
    [[nodiscard]] CCanvasViewInterface* GetView() const noexcept { return m_view; }
    void Draw(GR_GraphicOps& context);

private:
    // Walks count drawings away (back when previous) and draws them farthest first.
    static void DrawSide(GR_GraphicOps& context, AS_CellIterator& iterator, std::int32_t count, bool previous);
    static void DrawOne(GR_GraphicOps& context, const AS_CellIterator& iterator, float amount, bool previous);

    CCanvasViewInterface* m_view = nullptr;
};
