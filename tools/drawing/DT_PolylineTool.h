#pragma once
#include "tools/framework/CDrawTool.h"

#include "drawing/GR_LineStyle.h"

#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_Point2d.h"
#include "platform/UT_NodePath.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class DB_MemFile;
class GR_ColoredBezierPath2d;
class GR_ComplexCanvasObj;
class GR_Layer;
class GR_VectorDrawingObj;
class GR_VectorStroke;
class UT_Command;

// The polyline tool: a chain of Bezier segments placed anchor by anchor. A click places a
// corner, a click and drag a smooth anchor whose handles mirror each other (Alt breaks the
// mirror, Shift turns the drag to 15-degree steps). Each finished segment is committed at once
// as one stroke and one undo step; the segments of one chain in one pen style share a new top
// layer. With snapping on, presses land on the tool's own anchors and curves and on nearby
// strokes, whose ends are then joined into those strokes (split there). Shift-click deletes an
// anchor and commits the whole polyline again as one step. The tool keeps what it committed
// since the last reset (its paths and the command that takes all of it back); Escape ends it.
// Screen points are canvas-widget pixels; stored coordinates lie on the 1/1024 grid.
class DT_PolylineTool : public CDrawTool {
public:
    static constexpr std::int16_t kPolylineLayerCode = 6;
    // Cursor ids of the tool cursor table.
    static constexpr std::int32_t kDraggingCursor = 19;
    static constexpr std::int32_t kCloseChainCursor = 20;
    static constexpr std::int32_t kOnAnchorCursor = 21;
    static constexpr std::int32_t kDeleteAnchorCursor = 22;
    static constexpr std::int32_t kSnapCursor = 23;
    static constexpr std::int32_t kPlainCursor = 24;
    // Snapping radii in screen pixels: the tool's own anchors and curves, other strokes.
    static constexpr double kOwnSnapPixels = 6.0;
    static constexpr double kStrokeSnapPixels = 5.0;

    // Where a chain is.
    enum class State : std::int32_t {
        kIdle = 0,          // no chain in progress; earlier paths stay
        kFirstPressed = 1,  // the first anchor is down; dragging moves its handle
        kWaiting = 2,       // an anchor is placed; waiting for the next press
        kNextPressed = 3,   // the next anchor is down; dragging moves its handles
        kAdding = 4,        // while the release of kNextPressed adds the segment
    };
    enum class CommitMode { kIncremental, kFull };

    // One committed piece of the polyline, with the flags that ask the commit to join its
    // ends into strokes of the drawing.
    struct PolylinePath {
        GR_BezierPath2d path;
        GR_LineStyle lineStyle;
        bool startOnStroke = false;
        bool endOnStroke = false;
    };

    explicit DT_PolylineTool(DT_ToolContext* context);
    ~DT_PolylineTool() override;

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    // A double-click finishes the polyline where its first click put the last anchor, as
    // Escape does: the strokes stay, the tool's preview goes from the views.
    void OnPointerDoubleClick(PL_KeyModifiers modifiers, const UT_Point* points) override;
    // Ends the polyline: its strokes stay, each undone step by step.
    void Reset() override;
    // A modifier key redraws the gesture at once; Escape ends the polyline. Never handled.
    bool OnKeyDown(PL_KeyCode key, bool autoRepeat) override;
    bool OnKeyUp(PL_KeyCode key) override;
    void DrawFeedback(GR_GraphicOps& ops) override;
    [[nodiscard]] std::int32_t GetCursorId(UT_Point point) override;
    // The tool state: the cell's key, the accumulated command, the paths, the chain.
    bool WriteSelection(DB_Archive& archive) override;
    // False, the tool reset, when the state belongs to another cell; damaged data throws the
    // archive's errors and leaves the tool reset.
    bool ReadSelection(DB_Archive& archive) override;

    [[nodiscard]] State GetState() const noexcept { return m_state; }
    [[nodiscard]] const std::vector<PolylinePath>& GetPaths() const noexcept { return m_paths; }
    [[nodiscard]] const GR_Bezier2d& GetCurrentSegment() const noexcept { return m_curve; }
    [[nodiscard]] GR_Point2d GetNextHandle() const noexcept { return m_nextHandle; }
    [[nodiscard]] const UT_Command* GetAccumulatedCommand() const noexcept { return m_accumulated.get(); }

    // Drawing coordinates on the grid the tool stores: floor(v * 1024 + 0.5) / 1024.
    [[nodiscard]] static GR_Point2d RoundToGrid(GR_Point2d p) noexcept;
    // Whether the entering handle v follows a drag d, given the direction a0 of the leaving
    // handle before the step: the drag swept across it, with 5 degrees of slack.
    [[nodiscard]] static bool HandleFollowsDrag(GR_Point2d oldLeaving, GR_Point2d d, GR_Point2d v) noexcept;

private:
    // Strokes to split, with their path parameters.
    using SplitTable = std::map<GR_VectorStroke*, std::vector<double>>;
    // The nearest own path point: path index and parameter.
    struct OwnCurveHit {
        std::size_t path = 0;
        double parameter = 0.0;
    };
    // What one commit writes: paths per new-layer position, pieces of split strokes per layer,
    // the strokes they replace.
    struct CommitList {
        std::map<std::uint32_t, std::vector<std::unique_ptr<GR_ColoredBezierPath2d>>> byPosition;
        std::vector<std::pair<GR_Layer*, std::unique_ptr<GR_ColoredBezierPath2d>>> pieces;
        std::vector<GR_VectorStroke*> removed;
    };

    // ---- snapping (the point rounded, in drawing units)
    [[nodiscard]] bool SnapPoint(GR_Point2d& point, bool setsOwnCurveFlag);
    [[nodiscard]] std::optional<GR_Point2d> SnapToOwnAnchors(GR_Point2d point) const;
    [[nodiscard]] std::optional<OwnCurveHit> FindOwnCurve(GR_Point2d point) const;
    [[nodiscard]] std::optional<GR_Point2d> SnapToStrokes(GR_Point2d point) const;
    [[nodiscard]] double ScreenDistance(GR_Point2d a, GR_Point2d b) const;
    [[nodiscard]] double PixelsToModel(double pixels) const;
    [[nodiscard]] bool SnapsToContour() const;

    // ---- gesture
    [[nodiscard]] bool TrackPointer(UT_Point point);
    void DrawGestureOverlay();
    [[nodiscard]] std::unique_ptr<GR_ComplexCanvasObj> BuildFeedback() const;
    void RefreshAtCursor();

    // ---- editing and committing (DT_PolylineTool_Commit.cpp)
    // Adds the finished segment; true when it ended on one of the tool's own curves.
    bool AddSegment();
    [[nodiscard]] bool DeleteAnchor(GR_Point2d point);
    // One anchor of one path at the point; removed tells that the path itself left the list.
    [[nodiscard]] bool DeleteAnchorOfPath(std::size_t index, GR_Point2d point, bool& removed);
    void RemoveInnerAnchor(GR_BezierPath2d& path, int anchor) const;
    [[nodiscard]] bool JoinEndToStroke(GR_Point2d& point, SplitTable& splits);
    void JoinPathEnds(std::size_t index, bool lookAtStart, SplitTable& splits);
    void SplitStrokes(const SplitTable& splits, CommitList& list) const;
    void Commit(CommitMode mode);
    [[nodiscard]] std::uint32_t GetTopLayerPosition() const;
    void ListPaths(CommitMode mode, CommitList& list) const;
    [[nodiscard]] std::unique_ptr<UT_Command> CommitPaths(CommitList& list);
    void RecordCommit(bool groupOpen, std::unique_ptr<UT_Command> command);

    std::int32_t m_flags = 0;
    std::unique_ptr<UT_Command> m_accumulated;
    std::vector<PolylinePath> m_paths;
    GR_Bezier2d m_curve{3, 1, 1};
    GR_Point2d m_nextHandle;
    State m_state = State::kIdle;
    std::unique_ptr<DB_MemFile> m_snapshot;
    // The layer nodes whose earlier state the accumulated command already holds: a later
    // commit need not copy them again, since taking the chain back restores the oldest copy.
    std::set<std::pair<const GR_VectorDrawingObj*, UT_NodePath>> m_recordedNodes;
};
