#pragma once
#include "drawing/render/CCanvasObj.h"

#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_Matrix2d.h"
#include "geometry/GR_Point2d.h"
#include "platform/CM_ColorRGBA.h"

#include <cstdint>

class DT_DrawingSelection;
class GR_GraphicOps;

// Small pieces several tools share: the canvas objects that draw editing handles, the path of
// an anchor with its two tangent handles, and the transformation about the selection's centre
// that the flip and rotate commands apply.
namespace DT_Util {

// The colour of handle outlines, tangent handles and handle paths, red first.
inline constexpr CM_ColorRGBA kHandleBlue{64, 128, 255, 255};

// A point handle of a fixed size in screen pixels at a drawing point: round (an octagon) or
// square. Its kind chooses the colours: 0 white with a blue outline, 1 blue, 2 red.
class DT_DrawPoint : public CCanvasObj {
public:
    static constexpr std::int32_t kOpen = 0;
    static constexpr std::int32_t kFilled = 1;
    static constexpr std::int32_t kHighlighted = 2;
    // Handle sizes in pixels; a little larger in the picking pass so handles are easy to hit.
    static constexpr std::int32_t kScreenSize = 5;
    static constexpr std::int32_t kPickingSize = 6;

    DT_DrawPoint(GR_Point2d position, std::int32_t kind, bool circular) noexcept
        : m_kind(kind), m_circular(circular), m_position(position) {}

    void Draw(GR_GraphicOps& context) override;

    [[nodiscard]] std::int32_t GetKind() const noexcept { return m_kind; }
    [[nodiscard]] bool IsCircular() const noexcept { return m_circular; }
    [[nodiscard]] GR_Point2d GetPosition() const noexcept { return m_position; }
    // The outline and fill colours of a kind (kinds other than 1 and 2 draw as 0).
    [[nodiscard]] static CM_ColorRGBA GetOutlineColor(std::int32_t kind) noexcept;
    [[nodiscard]] static CM_ColorRGBA GetFillColor(std::int32_t kind) noexcept;

private:
    std::int32_t m_kind = kOpen;
    bool m_circular = false;
    GR_Point2d m_position;
};

// A path drawn as a thin blue stroke; holds its own copy of the path.
class DT_DrawBezierPath : public CCanvasObj {
public:
    explicit DT_DrawBezierPath(const GR_BezierPath2d& path) : m_path(path) {}

    void Draw(GR_GraphicOps& context) override;

    [[nodiscard]] const GR_BezierPath2d& GetPath() const noexcept { return m_path; }

private:
    GR_BezierPath2d m_path;
};

// An anchor point with its two tangent handles: the straight path handle-anchor-handle, the
// handles as blue round points and the anchor on top as a square, red when its state is 1,
// else white with a blue outline.
class DT_DrawAnchorPoint : public CCanvasObj {
public:
    DT_DrawAnchorPoint(GR_Point2d anchor, GR_Point2d firstHandle, GR_Point2d secondHandle, std::int32_t anchorState);

    void Draw(GR_GraphicOps& context) override;

    [[nodiscard]] const DT_DrawBezierPath& GetPath() const noexcept { return m_path; }
    [[nodiscard]] const DT_DrawPoint& GetFirstHandle() const noexcept { return m_firstHandle; }
    [[nodiscard]] const DT_DrawPoint& GetSecondHandle() const noexcept { return m_secondHandle; }
    [[nodiscard]] const DT_DrawPoint& GetAnchor() const noexcept { return m_anchor; }

private:
    DT_DrawBezierPath m_path;
    DT_DrawPoint m_firstHandle;
    DT_DrawPoint m_secondHandle;
    DT_DrawPoint m_anchor;
};

// The path first handle, anchor, second handle with an anchor at each point, so both of its
// segments are straight.
[[nodiscard]] GR_BezierPath2d MakeHandlePath(GR_Point2d firstHandle, GR_Point2d anchor, GR_Point2d secondHandle);

// The transformation applied about the centre of the selection's bounding box: the centre
// moves to the origin, the transformation applies, the centre moves back. An empty selection
// has its centre at the origin.
[[nodiscard]] GR_Matrix2d MakeSelectionTransform(const DT_DrawingSelection& selection,
                                                 const GR_Matrix2d& transformation);

}  // namespace DT_Util
