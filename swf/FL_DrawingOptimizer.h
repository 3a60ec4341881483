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

// The stroke position that follows the current one when a layer's strokes are ordered for the
// shape records: a stroke not yet in the ordered set. Until the exporter's own rule is built it
// is the first such stroke in layer order (its side 0); a cleared side when every stroke is
// ordered.
[[nodiscard]] GR_StrokeSide FL_NextStrokePosition(GR_Layer& layer, const std::set<GR_VectorStroke*>& ordered,
                                                  const GR_StrokeSide& current);

// Prepares a copy of a drawing for an SWF shape: every stroke path rewritten with quadratic
// segments (the only curves a shape holds), the layers merged, and per layer the bit widths of
// the style indices and the order of the strokes for the shape records.
class FL_DrawingOptimizer {
public:
    static constexpr std::int32_t kDefaultIndexWidth = 4;
    static constexpr double kDefaultTolerance = 0.0002;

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
    // Puts the replacement paths in place of the strokes: merged into one planar layer, or,
    // keeping the layers, gathered in one new last layer in one change.
    void ApplyPaths(bool keepLayers);
    // The index widths and the stroke order of the layer's shape records. An empty layer gives
    // an empty order and keeps the widths. When the continuation gives no stroke, or one already
    // ordered, the strokes left follow in layer order.
    void OrderStrokes(GR_Layer& layer, std::vector<GR_StrokeSide>& order);

    [[nodiscard]] std::int32_t GetFillIndexWidth() const noexcept { return m_fillIndexWidth; }
    [[nodiscard]] std::int32_t GetLineIndexWidth() const noexcept { return m_lineIndexWidth; }
    [[nodiscard]] double GetTolerance(int which) const noexcept { return m_tolerances[which == 0 ? 0 : 1]; }
    void SetTolerance(int which, double tolerance) noexcept { m_tolerances[which == 0 ? 0 : 1] = tolerance; }
    [[nodiscard]] double GetScale() const noexcept { return m_scale; }
    [[nodiscard]] GR_DrawingAccess& GetAccess() noexcept { return *m_access; }
    // The replacement path of the stroke, made empty when it has none.
    [[nodiscard]] GR_ColoredBezierPath2d& GetMappedPath(GR_VectorStroke* stroke) { return m_strokeMap[stroke]; }

protected:
    // The exporter's continuation rule.
    [[nodiscard]] virtual GR_StrokeSide NextStrokePosition(GR_Layer& layer, const GR_StrokeSide& current);

private:
    class StrokeMap;

    std::unique_ptr<GR_DrawingAccess> m_access;
    std::set<GR_VectorStroke*> m_orderedStrokes;
    std::map<GR_VectorStroke*, GR_ColoredBezierPath2d> m_strokeMap;
    std::int32_t m_fillIndexWidth = kDefaultIndexWidth;
    std::int32_t m_lineIndexWidth = kDefaultIndexWidth;
    double m_tolerances[2] = {kDefaultTolerance, kDefaultTolerance};
    double m_scale = 1.0;
};
