#pragma once
#include "tools/framework/DT_SelectionManipulator.h"

#include "geometry/GR_Point2d.h"
#include "platform/UT_Point.h"

#include <cstdint>
#include <vector>

class DB_Archive;
class DT_DrawingSelection;
class DT_ToolContext;
class GR_GraphicOps;

// The four-corner lattice of the lattice tool, in drawing units: the base lattice is the
// selection's box as it was set, the current one the lattice the user has dragged, and every
// point maps from the first to the second bilinearly. Corner 0 is the box's top-left on the
// screen, 1 bottom-left, 2 bottom-right, 3 top-right; edge i runs from corner i to corner
// i + 1. Handle 2i + 1 is corner i, handle 2i + 2 the middle of edge i, 0 none. The picked
// set holds the corners a drag moves with the offset each has moved by so far.
class DT_SelectableLatticeManipulator : public DT_SelectionManipulator {
public:
    // A picked corner and the offset it has been moved by in this drag.
    struct PickedCorner {
        std::int32_t corner = 0;
        GR_Point2d offset;
    };
    // What a lattice handle stands for: a corner or an edge middle (flag 1).
    struct PickedPoint {
        std::int32_t corner = 0;
        std::int32_t edge = 0;
    };

    static constexpr std::size_t kCornerCount = 4;
    // Handles are hit closer than this, in pixels.
    static constexpr double kPickPixels = 7.0;
    static constexpr std::int32_t kHandlePixels = 6;
    // Mapped points are kept on a grid of 1/1024 drawing unit.
    static constexpr double kGrid = 1024.0;
    // Below this a coefficient of the inverse mapping counts as zero.
    static constexpr double kEpsilon = 1e-6;

    // Forgets both lattices and the picked set.
    void Clear();
    void ClearPicked() { m_picked.clear(); }
    // The picked set becomes the handle's corners, each with a zero offset.
    void SelectHandle(std::int32_t handle);
    // The handle within kPickPixels of the screen point (canvas pixels): from the last corner
    // down, an edge middle before its corner. 0 for none.
    [[nodiscard]] std::int32_t PickHandle(UT_Point point, const GR_GraphicOps& ops) const;
    // Moves the picked corners to their press positions plus the delta (drawing units); with
    // spread and more than one picked corner they are spread evenly on the circle about their
    // middle whose radius is the delta's length, the first along the delta. False when nothing
    // is picked or there is no lattice.
    bool MoveCorners(GR_Point2d delta, bool spread);
    // Both lattices become the selection's box as the screen shows it.
    void InitFromSelection(const DT_DrawingSelection& selection, const GR_GraphicOps& ops);
    void SavePrevious() { m_previous = m_current; }
    void SwapPrevious() { m_current.swap(m_previous); }

    // The point carried from the base lattice to the current one, on the 1/1024 grid.
    [[nodiscard]] GR_Point2d MapPoint(GR_Point2d point) const override;
    // The point's (u, v) in the base lattice: the corners are (0, 0), (1, 0), (1, 1), (0, 1) in
    // corner order. Of two solutions the one in [0, 1] wins, else the one nearer 0.5.
    [[nodiscard]] GR_Point2d InverseBilinear(GR_Point2d point) const;
    // The point at (u, v) of the current lattice.
    [[nodiscard]] GR_Point2d Bilinear(GR_Point2d uv) const;

    // The lattice's outline and handles; nothing in a picking pass or without a lattice.
    void Draw(GR_GraphicOps& ops) const;
    // The counts of the current and base lattices (int32 each), then their points (two
    // doubles each).
    void WriteState(DB_Archive& archive) const;
    // Clears, then reads what WriteState wrote; false (and cleared) for a lattice of a count
    // other than 0 or 4 or with a point that is not finite. Truncated data throws.
    [[nodiscard]] bool ReadState(DB_Archive& archive);

    [[nodiscard]] const std::vector<GR_Point2d>& GetLattice() const noexcept { return m_current; }
    [[nodiscard]] const std::vector<GR_Point2d>& GetBaseLattice() const noexcept { return m_base; }
    [[nodiscard]] const std::vector<PickedCorner>& GetPicked() const noexcept { return m_picked; }
    // Replaces the current lattice (four points, drawing units).
    void SetLattice(const std::vector<GR_Point2d>& corners) { m_current = corners; }
    // Replaces the current and the base lattice.
    void SetLattices(const std::vector<GR_Point2d>& current, const std::vector<GR_Point2d>& base) {
        m_current = current;
        m_base = base;
    }

private:
    std::vector<GR_Point2d> m_current;
    std::vector<GR_Point2d> m_previous;
    std::vector<GR_Point2d> m_base;
    std::vector<PickedCorner> m_picked;  // by corner index
};
