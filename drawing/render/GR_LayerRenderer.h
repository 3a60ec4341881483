#pragma once
#include "drawing/GR_StrokeSide.h"

#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_FlattenParams.h"
#include "geometry/GR_KwyTriangulation.h"
#include "geometry/GR_Point2d.h"

#include "platform/CM_ColorRGBA.h"
#include "platform/UT_SharePtr.h"
#include "platform/UT_UniqueId.h"

#include "canvas/VS_Vec3.h"

#include <cstdint>
#include <utility>
#include <vector>

class GR_BezierPath2d;
class GR_Color;
class GR_Contour;
class GR_GraphicOps;
class GR_Layer;
class GR_LineStyle;
class GR_VectorStroke;
class VS_Canvas;
class VS_CanvasObj;

// Orders fill colour ids: high word as a signed 32-bit integer, then low word unsigned.
[[nodiscard]] bool GR_CompareFillColorIds(const UT_UniqueId& a, const UT_UniqueId& b) noexcept;

// Turns a vector layer into a canvas display object and draws it. Fills are triangulated
// region by region, strokes flattened into polylines drawn as one-pixel line strips or as
// convex polygons with round caps and joins. The object is built once per layer and level of
// detail with untransformed colours and kept in the texture registry under the layer's key;
// draws apply the context's colour transform, or picking colours per group key. A renderer
// is reused for any number of layers, one build at a time; single thread.
class GR_LayerRenderer {
public:
    // Group flags and draw options.
    static constexpr std::int32_t kGroupFill = 7;
    static constexpr std::int32_t kGroupLine = 3;
    static constexpr std::int32_t kGroupPickOnly = 2;
    static constexpr std::int32_t kGroupFeedback = 1;
    static constexpr std::int32_t kDrawPlain = 1;
    static constexpr std::int32_t kDrawTransformed = 5;
    static constexpr std::int32_t kDrawPicking = 2;
    static constexpr std::int32_t kDrawNoSceneRender = 16;
    // Minimum screen area of a nested region in a normal build, in square pixels.
    static constexpr double kMinimumRegionArea = 2.0;
    static constexpr int kCircleCount = 25;

    // A stroke's points in the point buffer.
    struct Span {
        std::int32_t first = 0;
        std::int32_t count = 0;
    };

    GR_LayerRenderer();
    GR_LayerRenderer(const GR_LayerRenderer&) = delete;
    GR_LayerRenderer& operator=(const GR_LayerRenderer&) = delete;
    virtual ~GR_LayerRenderer();

    // Draws the layer on the context's canvas, building its display object when the registry
    // holds none of a compatible level of detail.
    void Render(GR_GraphicOps& ops, GR_Layer* layer);
    // A new display object of the layer (null without a canvas or layer).
    [[nodiscard]] UT_SharePtr<VS_CanvasObj> BuildDisplayObject(GR_GraphicOps& ops, GR_Layer* layer, bool drawFills,
                                                               bool drawLines, double minimumArea);

    // The tessellation scale (times 0.8 without the quality flag) rounded down to a power of two.
    [[nodiscard]] static float LodKey(const GR_GraphicOps& ops);
    void Prepare(const GR_GraphicOps& ops);

    // Whether the style draws a line; fills in its colour, hairline flag and half-width.
    bool ResolveLineStyle(const GR_GraphicOps& ops, const GR_LineStyle& style, CM_ColorRGBA& rgba, bool& hairline,
                          double& width) const;
    void DrawStroke(GR_GraphicOps& ops, Span span, CM_ColorRGBA rgba, bool hairline, double width, std::int32_t key,
                    std::int32_t groupFlags);

    void RefreshKeyColors(GR_GraphicOps& ops, GR_Layer* layer, VS_CanvasObj& object);
    void ApplyElementPicking(GR_GraphicOps& ops, GR_Layer* layer, VS_CanvasObj& object);
    void ApplyPartPicking(GR_GraphicOps& ops, GR_Layer* layer, VS_CanvasObj& object);

    // Direct drawing for tools and overlays (recorded only when the caller records).
    void DrawPath(GR_GraphicOps& ops, const GR_BezierPath2d& path, CM_ColorRGBA rgba, bool hairline, double width,
                  double flatteningScale);
    void DrawPathWithLineStyle(GR_GraphicOps& ops, const GR_BezierPath2d& path, const GR_LineStyle& style,
                               double flatteningScale);
    void DrawStrokeCentreLine(GR_GraphicOps& ops, const GR_VectorStroke& stroke, CM_ColorRGBA rgba);
    void DrawContourOutline(GR_GraphicOps& ops, const GR_Contour& contour, CM_ColorRGBA rgba);

    // Build state, for inspection.
    [[nodiscard]] const std::vector<GR_Point2d>& GetPointBuffer() const noexcept { return m_points; }
    [[nodiscard]] float GetLodKey() const noexcept { return static_cast<float>(m_lodKey); }
    // Unit circle i of the shared table: i + 3 vectors.
    [[nodiscard]] static const std::vector<GR_Point2d>& GetCircle(int i);

private:
    struct Region {
        GR_Contour* contour = nullptr;
        std::int32_t key = 0;
        UT_UniqueId colorId;
        const GR_Color* fill = nullptr;  // the first side's colour
        // The region's outline in m_outline, gathered ahead of the fills; -1: not gathered,
        // -2: the region is too small to show. Once gathered, the contour's box and whether
        // components nest in it come along.
        std::int32_t outlineFirst = -1;
        std::int32_t outlineCount = 0;
        GR_BoundingBox box;
        bool nested = false;
    };
    // A point of a contour's outline and its index in the point buffer.
    struct OutlinePoint {
        GR_Point2d point;
        std::int32_t index = 0;
    };

    // The layer's filled regions, ordered by colour. With `flattenFor`, the outlines of the
    // regions that show in that context are flattened and gathered on the way, in layer order:
    // neighbouring regions share strokes, which are then still in cache.
    void CollectFillRegions(GR_Layer* layer, std::vector<Region>& regions, std::int32_t& counter,
                            const GR_GraphicOps* flattenFor = nullptr, double minimumArea = 0.0);
    [[nodiscard]] static bool IsRegionVisible(const GR_GraphicOps& ops, const GR_Contour* contour,
                                              double minimumArea);
    void DrawFillRegion(GR_GraphicOps& ops, const Region& region, double minimumArea);
    void AddContourOutline(const GR_Contour& contour);
    // Appends the points of the contour's outline to m_outline, flattening its strokes.
    void GatherOutline(const GR_Contour& contour);
    // Adds gathered points as one contour of the triangulator's input.
    void EmitOutline(std::size_t first, std::size_t count);
    Span FlattenStroke(const GR_VectorStroke* stroke);
    // The region's triangles in a texture-fill bracket; `reference` is its first side's colour.
    void EmitFill(GR_GraphicOps& ops, const GR_BoundingBox& contourBox, const UT_UniqueId& colorId,
                  const GR_Color* reference);
    void EmitTriangles(GR_GraphicOps& ops, CM_ColorRGBA color);
    // Fills m_chainStrokes and m_chainEnds with the layer's chains of equal-styled strokes, each
    // led by its first stroke in layer order, the others in address order.
    void GroupStrokes(GR_Layer* layer);
    // A stroke's width on screen, in pixels.
    [[nodiscard]] float PixelWidth(bool hairline, double width) const;
    // Makes room in the recorded object for what the build is about to add.
    void ReserveObject(GR_GraphicOps& ops, std::size_t regionCount, bool fills, bool lines);
    // Whether the stroke's line shows in some pass: a drawn line or an invisible kind-2 line.
    bool HasKeyedLine(const GR_GraphicOps& ops, const GR_VectorStroke& stroke, CM_ColorRGBA& rgba) const;
    // A wide polyline: a convex fan per segment, round caps at both ends and round joins.
    static void DrawWidePolyline(VS_Canvas& canvas, const GR_Point2d* p, std::int32_t n, double w,
                                 const std::vector<GR_Point2d>& circle);

    std::vector<std::int32_t> m_vertexIndexMap;
    // Scratch for handing a primitive's vertices or indices to the canvas in one call.
    std::vector<VS_Vec3> m_strip;
    std::vector<std::int32_t> m_triangleIndices;
    GR_KwyTriangulation m_triangulator;
    double m_lodKey = 0.1;
    std::vector<GR_Point2d> m_points;
    // A map from strokes to values, open addressing with linear probing in one array: a node
    // per stroke would cost an allocation each on layers of tens of thousands of strokes.
    template <class Value>
    class StrokeTable {
    public:
        // Empties the table, sized for the expected number of strokes.
        void Reset(std::size_t expected);
        // The stroke's value, made value-initialised when missing (`added` tells which).
        Value& Insert(const GR_VectorStroke* stroke, bool& added);
        [[nodiscard]] Value* Find(const GR_VectorStroke* stroke);

    private:
        struct Slot {
            const GR_VectorStroke* stroke = nullptr;
            Value value{};
        };
    public:
        // Asks the processor to fetch the stroke's slot ahead of a lookup.
        void Prefetch(const GR_VectorStroke* stroke) const noexcept;

    private:
        [[nodiscard]] std::size_t HomeOf(const GR_VectorStroke* stroke) const noexcept;
        Slot& SlotOf(const GR_VectorStroke* stroke);
        std::vector<Slot> m_slots;
        std::size_t m_count = 0;
    };
    // The spans of the strokes flattened by the build in progress.
    StrokeTable<Span> m_spans;
    // Marks of GroupStrokes: the last chain walk that reached the stroke, whether that walk
    // went round the ring at the stroke's start or end, and whether the stroke is in a chain.
    StrokeTable<std::uint32_t> m_marks;
    static constexpr std::uint32_t kTaken = 0x80000000u;
    static constexpr std::uint32_t kWalkedEnd = 0x40000000u;
    static constexpr std::uint32_t kWalkedStart = 0x20000000u;
    static constexpr std::uint32_t kStampMask = 0x1fffffffu;
    // The chains of GroupStrokes: chain c is m_chainStrokes[m_chainEnds[c - 1] .. m_chainEnds[c]).
    std::vector<GR_VectorStroke*> m_chainStrokes;
    std::vector<std::size_t> m_chainEnds;
    std::vector<GR_VectorStroke*> m_walk;
    std::vector<GR_VectorStroke*> m_walkPending;
    std::vector<OutlinePoint> m_outline;
    // The sides of the contour being gathered.
    std::vector<GR_StrokeSide> m_sides;
    // Work space of CollectFillRegions.
    std::vector<Region> m_collected;
    std::vector<std::pair<std::uint64_t, std::size_t>> m_regionOrder;
    std::vector<std::pair<std::uint64_t, std::size_t>> m_regionOrderScratch;
    // The fill colour EmitFill looked up last, during a build.
    struct FillColor {
        bool valid = false;
        UT_UniqueId colorId;
        CM_ColorRGBA value;
        std::int32_t shaderKey = 0;
    };
    FillColor m_fill;
    GR_FlattenParams m_flatten{0.1};
};
