#pragma once
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_StrokeSide.h"

#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_Point2d.h"

#include "platform/UT_SharePtr.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>

class DB_Archive;
class GR_Color;
class GR_Layer;
struct GR_StrokePathEntry;

// One stroke (edge) of a layer of a vector drawing: a reference to a path in the drawing's
// shared path store, a line style, a fill colour per side, the side links that chain stroke
// ends into rings and contours, and the two departure tangents derived from the path.
// Owned by its layer. Its destination layer's drawing holds its path; the stroke gives the
// path back to that store when it dies. Each stroke gets a creation serial, its identity in
// the tie order of rings.
class GR_VectorStroke {
public:
    // Flag word bit set on strokes made from a path.
    static constexpr std::uint16_t kMadeFromPath = 1;
    // File-format version from which stroke records share paths through the object table.
    static constexpr std::int32_t kSharedPathVersion = 32;

    // Whether a stroke may be made from the path: its stored record must be readable again
    // (at most 65535 points, anchors at both ends, anchor gaps of 1 to 3).
    [[nodiscard]] static bool CanBuildFrom(const GR_BezierPath2d& path);

    // A stroke of the layer (which belongs to a drawing) from the coloured path, which must
    // pass CanBuildFrom: the path enters the drawing's store quantised and normalised.
    GR_VectorStroke(const GR_ColoredBezierPath2d& path, GR_Layer* layer);
    // The same, taking the path's points and anchors rather than copying them.
    GR_VectorStroke(GR_ColoredBezierPath2d&& path, GR_Layer* layer);
    // A copy with the same layers, flags, colours and line style, links cleared; the path
    // entry is shared within one drawing, looked up or stored in the copy's drawing otherwise.
    GR_VectorStroke(const GR_VectorStroke& other);
    GR_VectorStroke& operator=(const GR_VectorStroke&) = delete;
    virtual ~GR_VectorStroke();

    [[nodiscard]] const GR_BezierPath2d& GetPath() const noexcept { return *m_path; }
    [[nodiscard]] const std::shared_ptr<const GR_BezierPath2d>& GetSharedPath() const noexcept { return m_path; }
    // GetPath().GetBoundingBox(), kept from when the path was set: a stored path never changes.
    [[nodiscard]] GR_BoundingBox GetPathBoundingBox() const noexcept {
        if (!m_pathBoxFilled) return {};
        return GR_BoundingBox(m_pathBox[0], m_pathBox[1], m_pathBox[2], m_pathBox[3]);
    }
    // The point at the path's last knot.
    [[nodiscard]] GR_Point2d GetLastPoint() const { return m_path->GetLastPoint(); }
    [[nodiscard]] GR_StrokePathEntry* GetPathEntry() const noexcept { return m_pathEntry; }
    // Used by the path store only.
    void SetPathEntry(GR_StrokePathEntry* entry) noexcept;

    [[nodiscard]] GR_Layer* GetLayer() const noexcept { return m_layer; }
    void SetLayer(GR_Layer* layer) noexcept { m_layer = layer; }
    [[nodiscard]] GR_Layer* GetDestinationLayer() const noexcept { return m_destinationLayer; }
    void SetDestinationLayer(GR_Layer* layer) noexcept { m_destinationLayer = layer; }

    [[nodiscard]] std::uint64_t GetSerial() const noexcept { return m_serial; }
    [[nodiscard]] std::uint16_t GetFlags() const noexcept { return m_flags; }
    void SetFlags(std::uint16_t flags) noexcept { m_flags = flags; }
    [[nodiscard]] std::uint8_t GetFlagByte1() const noexcept { return m_flagByte1; }
    [[nodiscard]] std::uint8_t GetFlagByte2() const noexcept { return m_flagByte2; }
    void SetFlagByte1(std::uint8_t value) noexcept { m_flagByte1 = value; }
    void SetFlagByte2(std::uint8_t value) noexcept { m_flagByte2 = value; }

    // Side 0 or 1; null for no colour.
    [[nodiscard]] GR_Color* GetSideColor(int side) const noexcept { return m_colors[side == 0 ? 0 : 1].Get(); }
    void SetSideColor(int side, GR_Color* color) noexcept { m_colors[side == 0 ? 0 : 1].Reset(color); }
    [[nodiscard]] const GR_LineStyle& GetLineStyle() const noexcept { return m_lineStyle; }
    void SetLineStyle(const GR_LineStyle& style) noexcept { m_lineStyle = style; }

    // The stroke end that follows the given side round its contour (cleared: none).
    [[nodiscard]] GR_StrokeSide GetLink(int side) const noexcept { return m_links[side == 0 ? 0 : 1]; }
    void SetLink(int side, const GR_StrokeSide& next) noexcept { m_links[side == 0 ? 0 : 1] = next; }

    // Departure directions, both pointing into the stroke: the path's start tangent, and
    // minus its end tangent; (0, 0) where the path has none.
    [[nodiscard]] GR_Point2d GetStartDirection() const noexcept { return {m_startTangent[0], m_startTangent[1]}; }
    [[nodiscard]] GR_Point2d GetEndDirection() const noexcept { return {m_endTangent[0], m_endTangent[1]}; }
    void UpdateTangents();
    void UpdateDirections() { UpdateTangents(); }
    // Fewer than two anchors, or a zero tangent at either end.
    [[nodiscard]] bool IsDegenerate() const noexcept;

    // With limit a squared distance: false below two anchors or when the point's squared
    // distance to the path's box is not below limit; otherwise true when some segment lies
    // nearer, limit then holding the nearer squared distance and parameter its path parameter.
    [[nodiscard]] bool FindNearestPoint(GR_Point2d point, double& limit, double& parameter) const;
    // The order of the two strokes' paths by geometry; false when they use the same path.
    [[nodiscard]] static bool LessByPath(const GR_VectorStroke& a, const GR_VectorStroke& b);
    // Inserts every stroke sharing this stroke's path entry, this one included.
    void GetStrokesSharingPath(std::set<GR_VectorStroke*>& strokes) const;
    // The coloured path of the stroke: its path, colours, line style and flag bytes.
    [[nodiscard]] GR_ColoredBezierPath2d MakeColoredPath() const;

    // The stroke record: the attribute record, then a bool (the path is already in the
    // archive's object table) with its int32 index, or false with the points record, after
    // which the path takes the table's next index.
    void Store(DB_Archive& archive) const;
    // Reads a stroke record into a new stroke of the layer. From version 32 a shared path
    // must name a path read earlier in the stream; anything else is damaged data.
    [[nodiscard]] static std::unique_ptr<GR_VectorStroke> Load(DB_Archive& archive, GR_Layer& layer);

private:
    // The path was checked with CanBuildFrom by the caller (a reader refusing bad data).
    struct CheckedPath {};
    GR_VectorStroke(GR_ColoredBezierPath2d&& path, GR_Layer* layer, CheckedPath);

    // A stroke of the layer with the attributes of `attributes` over a path already stored
    // (read earlier in the same stream).
    GR_VectorStroke(const GR_ColoredBezierPath2d& attributes, std::shared_ptr<const GR_BezierPath2d> storedPath,
                    GR_Layer* layer);
    void TakeAttributes(const GR_ColoredBezierPath2d& path);

    std::array<GR_StrokeSide, 2> m_links;
    GR_Layer* m_layer = nullptr;
    GR_Layer* m_destinationLayer = nullptr;
    std::array<float, 2> m_startTangent{};
    std::array<float, 2> m_endTangent{};
    std::uint16_t m_flags = kMadeFromPath;
    std::uint8_t m_flagByte1 = 0;
    std::uint8_t m_flagByte2 = 0;
    GR_StrokePathEntry* m_pathEntry = nullptr;
    std::shared_ptr<const GR_BezierPath2d> m_path;  // the entry's path, kept for speed
    // The path's box: its bounds are coordinates of its points, floats, so floats hold them
    // exactly. Not filled for a path without points (an empty box).
    std::array<float, 4> m_pathBox{};
    bool m_pathBoxFilled = false;
    std::array<UT_SharePtr<GR_Color>, 2> m_colors;
    GR_LineStyle m_lineStyle;
    std::uint64_t m_serial = 0;
};
