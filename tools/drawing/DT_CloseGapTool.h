#pragma once
#include "tools/framework/CDrawTool.h"
#include "tools/framework/DT_LassoRecorder.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class GR_VectorStroke;

// The close-gap tool: a free-hand path dragged across the openings between strokes. On release
// it finds the strokes the path follows and, wherever the path passes from one stroke (or one
// stretch of a stroke) to the next, adds a short connecting line of the kind drawn only while
// strokes are shown, between the two closest points found. The connectors go into a new top
// layer, the strokes they touch get anchors at the junctions; one undo step. The lasso recorder
// lives from the press to the release or reset. Screen points are canvas-widget pixels.
class DT_CloseGapTool : public CDrawTool {
public:
    static constexpr std::int16_t kGapLayerCode = 8;
    static constexpr std::uint8_t kGapLineKind = 2;
    static constexpr std::int32_t kCloseGapCursor = 18;
    // How far from the path a stroke is still followed, in screen pixels.
    static constexpr double kPickPixels = 20.0;

    // A point of a stroke: the stroke and a path parameter on it.
    struct Hit {
        GR_VectorStroke* stroke = nullptr;
        double parameter = 0.0;
    };
    using Run = std::vector<Hit>;

    explicit DT_CloseGapTool(DT_ToolContext* context) : CDrawTool(context) {}
    ~DT_CloseGapTool() override = default;

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    void Reset() override { m_recorder.reset(); }
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] std::int32_t GetCursorId(UT_Point /*point*/) override { return kCloseGapCursor; }

    // Whether hit b, after hit a, starts a new run: another stroke, or a jump of a whole
    // segment or more along one stroke (not across the closing point of a closed path).
    [[nodiscard]] static bool IsBreak(const Hit& a, const Hit& b);
    // The closest pair between two runs; the search stops after the first row of a that brings
    // no improvement.
    [[nodiscard]] static std::pair<Hit, Hit> FindClosestPair(const Run& a, const Run& b);
    // The hits grouped into runs, in order.
    [[nodiscard]] static std::vector<Run> GroupRuns(const std::vector<Hit>& hits);

    [[nodiscard]] bool IsRecording() const noexcept { return m_recorder != nullptr; }

private:
    // The strokes near each point of the flattened path, radius in drawing units.
    [[nodiscard]] std::vector<Hit> CollectHits(const GR_BezierPath2d& path, double radius);
    // Anchors the gaps' ends into their strokes and adds the connectors; true when a connector
    // was added.
    bool CloseGaps(const std::vector<std::pair<Hit, Hit>>& gaps);
    void EndRelease();

    std::unique_ptr<DT_LassoRecorder> m_recorder;
};
