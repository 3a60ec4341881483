#pragma once
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_StrokeSide.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class GR_DrawingAccess;
class GR_Layer;
class GR_VectorDrawingObj;
class GR_VectorStroke;

class GR_BezierPath2d;
class GR_GraphicOps;
class GR_LineStyle;
class VS_Matrix4;

// The order of the line styles of a shape: with equal colour ids the smaller line kind first,
// with equal kinds the thinner line; otherwise the colour ids as two signed 32-bit words, high
// word first.
[[nodiscard]] bool FL_CompareLineStyles(const GR_LineStyle& a, const GR_LineStyle& b) noexcept;

// Appends the source drawing, moved by the matrix (its 2-D part divided by m33), to the
// destination: a copy of the source whose lines are first turned into filled outlines, every
// stroke transformed in its layer, then appended; its text layers follow with their placement
// matrices followed by the same move. The access ends bound to nothing.
void FL_AppendTransformedDrawing(const GR_VectorDrawingObj& source, GR_VectorDrawingObj& destination,
                                 const VS_Matrix4& matrix, const GR_GraphicOps& ops, GR_DrawingAccess& access);

// Prepares a copy of a drawing for an SWF shape: every stroke path rewritten with quadratic
// segments (the only curves a shape holds), the layers merged, and per layer the bit widths of
// the style indices and the order of the strokes for the shape records.
class FL_DrawingOptimizer {
public:
    static constexpr std::int32_t kDefaultIndexWidth = 4;
    static constexpr double kDefaultTolerance = 0.0002;  // the unit scales: one movie across 5000 units
    static constexpr std::int32_t kDefaultOutputSize = 500;

    FL_DrawingOptimizer();
    FL_DrawingOptimizer(const FL_DrawingOptimizer&) = delete;
    FL_DrawingOptimizer& operator=(const FL_DrawingOptimizer&) = delete;
    virtual ~FL_DrawingOptimizer();

    // Binds the access to the drawing and forgets the replacement paths.
    void SetDrawing(GR_VectorDrawingObj* drawing, double scale);
    // 100 / ln(scale) above a scale of 10, else 100.
    [[nodiscard]] static double QuadraticTolerance(double scale);
    // 1 for up to one style, else the significant bits of the count.
    [[nodiscard]] static std::int32_t IndexBits(std::size_t count);
    // A quadratic replacement path for every stroke of every layer, with its colours and line.
    void SimplifyPaths();

    // ---- Preparation of the copy for the shape records. Output units: a drawing coordinate x
    // is x × W × s across, y × H × s down (W, H the output scales, s the unit scales).
    // Kind-1 strokes get the plain style (kind 0, colour 0, thickness 1); kind-2 strokes with
    // the same colour reference on both sides (or none on both) go. One change.
    void CleanStrokes();
    // The path's segments into out: lines copied; quadratics that are nearly straight or tiny
    // become lines, very lopsided ones are flattened into lines, the rest kept. A segment of
    // higher degree is flattened into lines too, so the contour stays closed.
    void SimplifyQuadratic(const GR_BezierPath2d& path, GR_BezierPath2d& out) const;
    // SimplifyQuadratic on every path of the table.
    void SimplifyCurves();
    // The path into out with every run of three or more line points thinned: a point that
    // carries on the current line within 0.1 output units replaces the pending one.
    void MergeCollinear(const GR_BezierPath2d& path, GR_BezierPath2d& out) const;
    // MergeCollinear on every path of the table.
    void SimplifyPolylines();
    // The bits of the records that take the pen from the current side's start point to the
    // candidate's: the line-style change (0 when the styles are equal, else the line index
    // width), plus, for a move, the larger of the two axes' coordinate bits.
    [[nodiscard]] std::int32_t MoveCost(const GR_StrokeSide& current, const GR_StrokeSide& candidate) const;
    // The side to write after the current one (a stored, reversed side whose start point is the
    // pen position): the cheapest unvisited side around the pen's vertex, else the cheapest of
    // the layer (ties to the smaller y, then x, then polar angle), reversed; the current side
    // when every stroke is visited.
    [[nodiscard]] virtual GR_StrokeSide NextStrokeSide(GR_Layer& layer, const GR_StrokeSide& current);

    void SetOutputSize(std::int32_t width, std::int32_t height) noexcept {
        m_outputWidth = width;
        m_outputHeight = height;
    }
    [[nodiscard]] std::int32_t GetOutputWidth() const noexcept { return m_outputWidth; }
    [[nodiscard]] std::int32_t GetOutputHeight() const noexcept { return m_outputHeight; }
    void SetFlattening(double factor) noexcept { m_flattening = factor; }
    void SetLineIndexWidth(std::int32_t bits) noexcept { m_lineIndexWidth = bits; }
    // The table of replacement paths (stroke to path), which the export may rewrite in place.
    [[nodiscard]] std::map<GR_VectorStroke*, GR_ColoredBezierPath2d>& GetPathTable() noexcept { return m_strokeMap; }
    // Puts the replacement paths in place of the strokes: merged into one planar layer, or,
    // keeping the layers, gathered in one new last layer in one change.
    void ApplyPaths(bool keepLayers);
    // The index widths and the stroke order of the layer's shape records, each next side from
    // NextStrokeSide. An empty layer gives an empty order and keeps the widths. When the
    // continuation gives no stroke, or one already ordered, the strokes left follow in layer
    // order.
    void OrderStrokes(GR_Layer& layer, std::vector<GR_StrokeSide>& order);

    [[nodiscard]] std::int32_t GetFillIndexWidth() const noexcept { return m_fillIndexWidth; }
    [[nodiscard]] std::int32_t GetLineIndexWidth() const noexcept { return m_lineIndexWidth; }
    // The unit scales s across (0) and down (1): output units per drawing unit over W and H.
    [[nodiscard]] double GetTolerance(int which) const noexcept { return m_tolerances[which == 0 ? 0 : 1]; }
    void SetTolerance(int which, double tolerance) noexcept { m_tolerances[which == 0 ? 0 : 1] = tolerance; }
    [[nodiscard]] double GetScale() const noexcept { return m_scale; }
    [[nodiscard]] GR_DrawingAccess& GetAccess() noexcept { return *m_access; }
    // The replacement path of the stroke, made empty when it has none.
    [[nodiscard]] GR_ColoredBezierPath2d& GetMappedPath(GR_VectorStroke* stroke) { return m_strokeMap[stroke]; }

private:
    class StrokeMap;

    std::unique_ptr<GR_DrawingAccess> m_access;
    std::set<GR_VectorStroke*> m_orderedStrokes;
    std::map<GR_VectorStroke*, GR_ColoredBezierPath2d> m_strokeMap;
    std::int32_t m_fillIndexWidth = kDefaultIndexWidth;
    std::int32_t m_lineIndexWidth = kDefaultIndexWidth;
    double m_tolerances[2] = {kDefaultTolerance, kDefaultTolerance};
    double m_scale = 1.0;
    std::int32_t m_outputWidth = kDefaultOutputSize;
    std::int32_t m_outputHeight = kDefaultOutputSize;
    double m_flattening = 1.0;
};
