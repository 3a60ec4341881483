#pragma once
#include "tools/framework/DT_BezierPathRecorder.h"

// Records a rubber rectangle spanned by the press point S and the pointer P: after Begin its
// points are always the closed outline S, (S.x, P.y), P, (P.x, S.y), S.
class DT_RectRecorder : public DT_BezierPathRecorder {
public:
    void DrawFeedback(GR_GraphicOps& ops, DT_OverlayWindow* overlay) override;
    void Begin(UT_Point point) override;
    // The rectangle of the start and the batch's last point; an empty batch changes nothing.
    void Add(const UT_Point* points, std::int32_t count) override;
    // Makes the rectangle of the two corners, as they are, the recorded one.
    void SetRectangle(UT_Point first, UT_Point second);

    [[nodiscard]] const std::vector<UT_Point>& GetDrawnPoints() const noexcept { return m_drawn; }

private:
    void SetCorner(UT_Point corner);

    std::vector<UT_Point> m_drawn;  // the points as last drawn
};
