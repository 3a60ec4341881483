#pragma once
#include "tools/framework/CDrawTool.h"

#include "drawing/GR_BezierAccess.h"
#include "drawing/GR_VersionId.h"

#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_Matrix2d.h"
#include "geometry/GR_Point2d.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class DT_BezierPathRecorder;
class GR_BezierPath2d;
class GR_ColoredBezierPath2d;
class GR_Component;
class GR_Contour;
class GR_Layer;
class GR_VectorDrawingObj;
class GR_VectorStroke;

// What a pick of the contour editor found: an anchor (its key), a tangent handle (the anchor
// and the handle's point) or a component of a layer. A plain value; the layer and component
// are the drawing's and valid only while it is unchanged.
struct GR_AnchorData {
    enum class Kind { kAnchor, kHandle, kComponent };
    Kind kind = Kind::kAnchor;
    GR_Point2d anchor;
    GR_Point2d handle;
    GR_Layer* layer = nullptr;
    GR_Component* component = nullptr;
};

// Edits the Bezier geometry of the strokes of a vector drawing through the contours they form:
// the user selects components, the tool shows every anchor and tangent handle of their
// contours, and anchors, handles and segments are moved, rotated, scaled, bent, inserted,
// deleted and smoothed. Every edit replaces the strokes it touches as one undo step.
// The anchor table and the selected components name strokes, layers and components of the
// current drawing by pointer; they are valid only for the drawing and version id they were
// loaded from. Any other change of the drawing, or a change of cell, reloads them from their
// positions before they are used again. Owned by the drawing tool manager.
class DT_ContourEditingTool : public CDrawTool {
public:
    // Pick radius in pixels, and the snap radius of SnapToContour.
    static constexpr double kPickPixels = 7.0;
    static constexpr double kSnapPixels = 10.0;
    // Geometry the tool stores lies on the path store's grid of 1/1024 unit.
    static constexpr double kGrid = 1024.0;
    // A press on a stroke closer than this fraction of a segment to a knot grabs the anchor.
    static constexpr double kKnotFraction = 0.025;
    // A segment's inner control points follow the pointer by this factor.
    static constexpr double kBendFactor = 1.25;
    // Handles within this angle (4 degrees) of being opposite stay opposite.
    static constexpr double kSmoothAngle = 0.0698131700797731819;
    // The smallest press distance from the pivot that an Alt scaling divides by.
    static constexpr double kMinScaleDistance = 100.0;
    // Cursor ids.
    static constexpr std::int32_t kCursorPolyDrag = 19;
    static constexpr std::int32_t kCursorContour = 35;
    static constexpr std::int32_t kCursorAction = 36;
    static constexpr std::int32_t kCursorReset = 37;
    static constexpr std::int32_t kCursorHandleClose = 38;
    static constexpr std::int32_t kCursorBreak = 39;
    static constexpr std::int32_t kCursorHandleOpen = 40;
    static constexpr std::int32_t kCursorPlus = 41;
    static constexpr std::int32_t kCursorOn = 42;
    static constexpr std::int32_t kCursorLasso = 48;

    enum class Mode : std::int32_t { kIdle = 0, kLasso = 1, kRectangle = 2, kDragging = 3, kPullOut = 4 };

    struct PointLess {
        bool operator()(GR_Point2d a, GR_Point2d b) const noexcept { return a.LessXY(b); }
    };
    // One segment end at an anchor: whether its handle is shown and where it is to go.
    struct SegmentEndRecord {
        bool selected = false;
        GR_Point2d pendingHandle;
    };
    using SegmentEndTable = std::map<GR_BezierAccess, SegmentEndRecord>;

    // One anchor: every segment end meeting at its point, in every contour, stroke and layer.
    class AnchorPointsCanvasObj {
    public:
        AnchorPointsCanvasObj() = default;
        // A copy keeps the table and the selected flag; its position starts at (0, 0).
        AnchorPointsCanvasObj(const AnchorPointsCanvasObj& other) : m_ends(other.m_ends), m_selected(other.m_selected) {}
        AnchorPointsCanvasObj& operator=(const AnchorPointsCanvasObj&) = default;

        // The first segment end's anchor point; (0, 0) without segment ends.
        [[nodiscard]] GR_Point2d GetAnchorPoint() const;
        // The segment ends grouped by departure direction (polar angle order); equal angles
        // share a group.
        [[nodiscard]] std::vector<std::vector<GR_BezierAccess>> GroupByDirection() const;
        // The segment ends grouped by their tangent handle point (x, then y).
        [[nodiscard]] std::map<GR_Point2d, std::vector<GR_BezierAccess>, PointLess> GroupByHandlePoint() const;
        void Draw(GR_GraphicOps& ops) const;
        void DrawHandles(GR_GraphicOps& ops) const;

        SegmentEndTable m_ends;
        bool m_selected = false;
        GR_Point2d m_position;
    };
    using AnchorTable = std::map<GR_Point2d, AnchorPointsCanvasObj, PointLess>;

    // A selected component of a layer, ordered by layer and then component identity.
    struct SelectedComponentCanvasObj {
        GR_Layer* layer = nullptr;
        GR_Component* component = nullptr;
        bool operator<(const SelectedComponentCanvasObj& other) const noexcept;
        void Draw(GR_GraphicOps& ops) const;
    };

    // Anchor positions with their selected flags, ordered by position; the selection's form
    // that survives an edit.
    using AnchorRecords = std::map<GR_Point2d, bool, PointLess>;
    // Strokes to remove and paths to add, each with its layer.
    using RemovedStrokes = std::set<std::pair<GR_Layer*, GR_VectorStroke*>>;
    using AddedPaths = std::vector<std::pair<GR_Layer*, std::unique_ptr<GR_ColoredBezierPath2d>>>;
    // The segment ends of deleted anchors; both ends of a segment count once.
    using RemovedEnds = std::set<GR_BezierAccess, GR_BezierAccess::LessBySegment>;

    explicit DT_ContourEditingTool(DT_ToolContext* context);
    ~DT_ContourEditingTool() override;

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    void Reset() override;
    bool OnKeyDown(PL_KeyCode key, bool autoRepeat) override;
    void DrawFeedback(GR_GraphicOps& ops) override;
    [[nodiscard]] std::int32_t GetCursorId(UT_Point point) override;
    [[nodiscard]] bool HasSelection() override;
    void Deselect() override;
    bool SelectAll() override;
    void DeleteSelection(const UT_String& undoLabel) override;
    void SmoothSelection() override;
    [[nodiscard]] bool Supports(std::uint32_t mask) const override {
        return HasCapabilities(kDeletes | kSmooths | kEditsSelection, mask);
    }
    bool WriteSelection(DB_Archive& archive) override;
    bool ReadSelection(DB_Archive& archive) override;

    // The positions (rounded) and flags of every anchor entry, the first of equal positions kept.
    void CollectAnchorPoints(AnchorRecords& records);
    // Rebuilds the components and selected anchors from positions on the current drawing.
    void RestoreAnchorPoints(const AnchorRecords& records);

    // --- model, used by the gestures and the commit ---------------------------------------
    [[nodiscard]] std::optional<GR_AnchorData> Pick(UT_Point point);
    [[nodiscard]] GR_Point2d SnapScreenPoint(UT_Point point);
    void SelectComponent(GR_Layer* layer, GR_Component* component, bool replace);
    void DeselectComponent(GR_Layer* layer, GR_Component* component);
    [[nodiscard]] bool IsComponentSelected(GR_Layer* layer, GR_Component* component) const;
    void SetAnchorSelected(AnchorPointsCanvasObj& entry, bool selected);
    void DeselectAllAnchors();
    void ClearState(bool components, bool anchors, bool handleGrab, bool anchorGrab);
    void SelectInRegion(const std::set<GR_VectorStroke*>& strokes, const GR_BezierPath2d& region);
    void SelectAtPoint(GR_Point2d point);
    void DrawSelection(GR_GraphicOps& ops);
    // Applies the removals and additions as one undo step; empties the selection.
    void Commit(RemovedStrokes& removed, AddedPaths& added);

    [[nodiscard]] const AnchorTable& GetAnchorTable();
    [[nodiscard]] const std::set<GR_Point2d, PointLess>& GetSelectedPoints() const noexcept { return m_selectedPoints; }
    [[nodiscard]] const std::set<SelectedComponentCanvasObj>& GetSelectedComponents() const noexcept {
        return m_components;
    }
    [[nodiscard]] Mode GetMode() const noexcept { return m_mode; }
    [[nodiscard]] GR_Point2d GetPivot() const noexcept { return m_pivot; }

    // The point on the 1/1024 grid: floor(v * 1024 + 0.5) / 1024 per coordinate.
    [[nodiscard]] static GR_Point2d Round(GR_Point2d p) noexcept;

private:
    struct HandleGrab {
        GR_Point2d anchor;
        GR_Point2d handle;
    };
    struct EditedSegment {
        GR_Point2d from;
        GR_Bezier2d curve;
    };
    using EditedSegments = std::map<GR_BezierAccess, EditedSegment>;

    [[nodiscard]] GR_VectorDrawingObj* CurrentDrawing() const;
    // Reloads the table and components when the drawing changed behind the tool's back.
    void SyncWithDrawing();
    // Forgets every pointer into the drawing without following any of them.
    void DropPointers();
    void RememberDrawing();
    // RestoreAnchorPoints; with skipMissing a position where no stroke lies is passed over
    // instead of clearing what was restored before it.
    void RestoreRecords(const AnchorRecords& records, bool skipMissing);
    [[nodiscard]] bool HasStrokeAt(GR_Point2d point);
    [[nodiscard]] double PixelsToModel(double pixels) const;
    [[nodiscard]] GR_Point2d ScreenToModel(UT_Point point) const;
    void LoadComponentAnchors(AnchorTable& table, GR_Component* component) const;
    void ClickComponent(GR_Layer* layer, GR_Component* component, bool shift);
    void RedrawList();
    [[nodiscard]] std::vector<GR_Point2d> CollectSelectedAnchorPositions() const;

    // Gestures.
    void PressOnComponent(PL_KeyModifiers modifiers, PL_KeyModifiers keyboard, const GR_AnchorData& picked);
    void PressOnAnchor(PL_KeyModifiers modifiers, GR_Point2d key);
    void PressOnHandle(const GR_AnchorData& picked);
    void DragSegment(UT_Point point);
    void UpdateDragTransform(bool shift, bool alt);
    void DragHandle(GR_Point2d point);
    void ApplyWorkingMatrix();
    [[nodiscard]] EditedSegments BuildEditedSegments(const std::vector<GR_Point2d>& moving, bool force);
    [[nodiscard]] std::vector<GR_Point2d> MovingPoints() const;
    void CommitPointEdit();
    void CommitSegmentDrag();
    void CommitComponentMove(GR_Point2d offset);
    void InsertPoint(GR_VectorStroke* stroke, double parameter);
    void FinishRegion(PL_KeyModifiers modifiers, UT_Point point);
    void CommitAndRestore(RemovedStrokes& removed, AddedPaths& added);
    [[nodiscard]] GR_Point2d DragOffset() const;

    // Deleting anchors.
    void DeleteInContour(GR_Contour* contour, const std::set<GR_Point2d, PointLess>& deleted, AddedPaths& added,
                         RemovedEnds& removedEnds);
    void BridgeStroke(const GR_BezierAccess& a, const GR_BezierAccess& b, bool outer, bool junction,
                      AddedPaths& added);
    static void CollectRemovedSegments(RemovedStrokes& removed, AddedPaths& added, const RemovedEnds& removedEnds);

    AnchorTable m_anchors;
    std::set<SelectedComponentCanvasObj> m_components;
    std::set<GR_Point2d, PointLess> m_selectedPoints;
    std::unique_ptr<HandleGrab> m_handleGrab;
    std::unique_ptr<GR_Point2d> m_anchorGrab;
    bool m_pullOut = false;
    bool m_componentMove = false;
    double m_snapDistance = kSnapPixels;
    Mode m_mode = Mode::kIdle;
    UT_Point m_pressPoint;
    bool m_moved = false;
    GR_Point2d m_currentPoint;
    GR_VectorStroke* m_grabbedStroke = nullptr;
    double m_segmentParameter = 0.0;
    GR_Bezier2d m_workingSegment{3};
    bool m_segmentDrag = false;
    std::unique_ptr<DT_BezierPathRecorder> m_recorder;
    GR_Matrix2d m_baseMatrix;
    GR_Matrix2d m_workingMatrix;
    std::int32_t m_transformKind = 0;
    GR_Point2d m_pivot;
    // The drawing and version the pointers above were taken from.
    const GR_VectorDrawingObj* m_loadedDrawing = nullptr;
    GR_VersionId m_loadedVersion;
};
