/*
 * Wires a drawing, a palette, a canvas and a software renderer together so that a test can draw
 * shapes and get a QImage back. Shapes go as strokes into layers that the drawing owns; layers
 * passed to Track are also remembered for RenderAll, which brackets them with Begin and Finish.
 * Polygon, Rect and Line note their edges as well, so a test can tell which pixels lie near one.
 * The wiring is done once in the constructor, and a test may point ops at another canvas
 * afterwards.
 */
#pragma once
#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "render/software/SR_CoverageCell.h"

#include "drawing/render/GR_GraphicOps.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "geometry/GR_Matrix2d.h"

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cmath>
#include <memory>
#include <vector>

namespace sr_test {

inline constexpr CM_ColorRGBA kRed{255, 0, 0, 255};
inline constexpr CM_ColorRGBA kGreen{0, 255, 0, 255};
inline constexpr CM_ColorRGBA kBlue{0, 0, 255, 255};
inline constexpr CM_ColorRGBA kWhite{255, 255, 255, 255};

// A vector drawing with a palette of solid colours and gradients, drawn by a software renderer
// into a white picture of width x height pixels with the drawing's origin at its centre.
class RendererFixture {
public:
    // The flags come in another order than the renderer takes them: textureBudget is last here and
    // first there.
    explicit RendererFixture(int width = 100, int height = 100, bool fragments = true, bool antialias = true,
                             bool textureBudget = true)
        : renderer(textureBudget, fragments, false, false, antialias, true, false), ops(&renderer), m_width(width),
          m_height(height) {
        GR_RegisterDrawingTypes();
        palettes.OnSceneAdded(1);
        palette = palettes.CreatePalette(u"P", u"A");
        (void)canvas.SetSize(width, height, 32);
        canvas.SetViewport(0, 0, width, height);
        ops.SetViewport(0, 0, width, height);
        ops.SetPaletteList(&palettes, 1);
        ops.SetCanvas(&canvas);
        SetPixelsPerUnit(1.0);
    }
    // The body runs before the members are destroyed, so ops lets go of a canvas that still
    // exists.
    virtual ~RendererFixture() { ops.SetCanvas(nullptr); }

    // The reference is taken before the layer moves into its node, and the node into the drawing,
    // which then owns it. The position is the root's child count, so a new layer goes after the
    // ones already there. It is not drawn by RenderAll until Track has seen it.
    GR_Layer& NewLayer() {
        auto layer = std::make_unique<GR_Layer>(&drawing, static_cast<std::int16_t>(0));
        GR_Layer& result = *layer;
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        const UT_Node* root = drawing.GetLayerRoot();
        const auto position = static_cast<std::uint32_t>(root != nullptr ? root->GetChildCount() : 0);
        (void)drawing.InsertLayerNode(UT_NodePath{0, position}, node);
        return result;
    }

    // Pixels per drawing unit, through the projection.
    void SetPixelsPerUnit(double pixels) {
        VS_Matrix4 projection;
        // The visible range is -1 to 1, two units for the whole side. At 100 pixels and 1 pixel
        // per unit the scale is 0.02, so x = 50 lands on 1, the right border.
        projection.SetScale(static_cast<float>(2.0 * pixels / m_width), static_cast<float>(2.0 * pixels / m_height), 1.0f);
        ops.SetProjectionMatrix(projection);
    }

    UT_UniqueId AddSolid(CM_ColorRGBA value) { return AddGradient(CM_Color::kSolid, {{0.0, value}}); }
    // The stops go to the palette's first flavour, and the fresh id is what paths use to refer to
    // the colour.
    UT_UniqueId AddGradient(std::int32_t type, const std::vector<CM_GradientData>& stops) {
        const UT_UniqueId id = UT_UniqueId::New();
        const UT_UniqueId version = palette->GetFlavours()[0].version;
        auto color = std::make_unique<CM_Color>(version, u"c", type, id, true);
        for (const CM_GradientData& stop : stops) color->AddGradientStop(version, stop);
        palette->AppendColor(std::move(color));
        return id;
    }

    // A closed polygon of line strokes through the points (counter-clockwise: filled inside);
    // fill may be null, mapping maps a gradient's unit space.
    void Polygon(GR_Layer& layer, const std::vector<GR_Point2d>& points, const UT_UniqueId* fill,
                 const GR_LineStyle& style = {}, const GR_Matrix2d* mapping = nullptr) {
        // The modulo closes the shape: four points give the edges 0-1, 1-2, 2-3 and 3-0, each a
        // stroke of its own. An empty list draws nothing.
        for (std::size_t i = 0; i < points.size(); ++i) {
            edges.push_back({points[i], points[(i + 1) % points.size()], style.GetThickness()});
            GR_ColoredBezierPath2d path;
            path.AppendLine(points[i], points[(i + 1) % points.size()]);
            if (fill != nullptr)
                path.GetSideColorRef(0) = mapping != nullptr ? GR_Color::CreateMapped(*fill, *mapping) : GR_Color::CreateFromId(*fill);
            path.SetLineStyle(style);
            (void)layer.CreateStroke(path);
        }
    }
    void Rect(GR_Layer& layer, double x0, double y0, double x1, double y1, const UT_UniqueId* fill,
              const GR_LineStyle& style = {}, const GR_Matrix2d* mapping = nullptr) {
        // The corners run counter-clockwise as long as x0 < x1 and y0 < y1. Swapping one pair
        // turns the order round and puts the fill on the outer side.
        Polygon(layer, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, fill, style, mapping);
    }
    void Line(GR_Layer& layer, GR_Point2d a, GR_Point2d b, const GR_LineStyle& style) {
        edges.push_back({a, b, style.GetThickness()});
        GR_ColoredBezierPath2d path;
        path.AppendLine(a, b);
        path.SetLineStyle(style);
        (void)layer.CreateStroke(path);
    }

    // Opens a cleared frame and a render; Finish ends both and answers the picture.
    void Begin(CM_ColorRGBA background = kWhite) {
        // The dither index is static, shared by all renders in the process; starting it afresh
        // keeps a picture independent of what was drawn before.
        SR_CoverageCell::ResetDitherIndex();
        canvas.SetBackgroundColor(background);
        (void)canvas.BeginFrame(true, true, false);
        renderer.BeginRender();
    }
    QImage Finish() {
        renderer.EndRender();
        canvas.EndFrame(true);
        // The copy is deep, so the picture outlives the canvas and is untouched by later frames.
        return canvas.GetImage().copy();
    }
    // Every layer of the drawing, back to front.
    QImage RenderAll(CM_ColorRGBA background = kWhite) {
        Begin(background);
        // Draws the layers handed to Track, in the order they were tracked.
        for (GR_Layer* layer : m_layers) renderer.RenderLayer(ops, layer);
        return Finish();
    }
    // Keeps a plain pointer, without ownership, and hands the layer back so that Track(NewLayer())
    // can stand as an argument. A layer tracked twice is drawn twice.
    GR_Layer& Track(GR_Layer& layer) {
        m_layers.push_back(&layer);
        return layer;
    }

    // Every straight edge drawn, in drawing units, with its line's thickness (0: no width).
    struct Edge {
        GR_Point2d a;
        GR_Point2d b;
        float thickness = 0.0f;
    };
    [[nodiscard]] const std::vector<GR_Layer*>& GetTrackedLayers() const noexcept { return m_layers; }

    std::vector<Edge> edges;
    GR_VectorDrawingObj drawing;
    CM_PaletteList palettes{true};
    CM_Palette* palette = nullptr;
    SR_BitMapCanvasQImage canvas;
    // Declared before ops, which is built with its address and, members being destroyed in
    // reverse, goes first.
    SR_BitMapRenderer renderer;
    GR_GraphicOps ops;

private:
    int m_width = 100;
    int m_height = 100;
    std::vector<GR_Layer*> m_layers;
};

// The tolerance is inclusive and holds for each channel by itself; alpha is not compared.
inline bool Near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace sr_test
