// Vector drawings of a Flash export as shape characters.
//
// Edge runs go to the shape's one group: a straight run is a pen position and the ends of its
// straight edges, a curved run (start, control, end) triples; both in the movie's unit frame
// (x from 0 to 1 across the width, y down), which the movie turns into twips. Style objects
// are found in the group before new ones are added, so equal styles are shared across layers.
#include "swf/export/FL_DrawingExporter.h"

#include "swf/export/FL_BitmapExporter.h"
#include "swf/export/FL_SizeReporter.h"

#include "swf/export/FL_DrawingOptimizer.h"
#include "swf/flaFrame.h"
#include "swf/flaMovie.h"
#include "swf/flaPlacedObject.h"
#include "swf/flaStyle.h"
#include "swf/flaTextGeometry.h"

#include "scene/AS_DeepCopyDrawing.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_RendererAdaptorObj.h"

#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_CurveFlattener.h"
#include "geometry/GR_Matrix2d.h"

#include "bitmap/BM_UncompressedBitmap.h"

#include <algorithm>
#include <cmath>

namespace {
// Both axis constants divide the movie width. The radial one is half the linear one, so its axis
// comes out twice as long: a width of 1024 gives 0.625 for linear and 1.25 for radial.
constexpr double kFlaLinearAxis = 1638.4;
constexpr double kFlaRadialAxis = 819.2;
// Just under 256, so that truncation gives 255 for a stop at 1.0, and 127 for one at 0.5.
constexpr double kFlaRatioScale = 255.9999;
constexpr double kFlaTwipsPerPixel = 20.0;
constexpr std::uint8_t kFlaRepeatingFill = 1;
constexpr std::uint8_t kFlaMissingBitmap[4] = {0, 0, 0, 128};
constexpr std::uint8_t kFlaTextureLine[4] = {0, 0, 0, 255};
constexpr std::uint32_t kFlaNoColourId[2] = {0, 0};

// Low word first. RecordPaletteColour relies on this order when it rebuilds the id, passing the
// words high first.
void FlaColourId(const UT_UniqueId& id, std::uint32_t out[2]) {
    out[0] = id.GetLowWord();
    out[1] = id.GetHighWord();
}

void FlaRgba(const CM_ColorRGBA& colour, std::uint8_t out[4]) {
    out[0] = colour.r;
    out[1] = colour.g;
    out[2] = colour.b;
    out[3] = colour.a;
}

// Keeps the 2-D part, with the translation taken from row 3, and divides it by the homogeneous
// element; a zero there counts as 1 to avoid dividing by zero.
flaMatrix FlaReduce(const VS_Matrix4& m) {
    const float w = m.At(3, 3) != 0.0f ? m.At(3, 3) : 1.0f;
    return {m.At(0, 0) / w, m.At(0, 1) / w, m.At(1, 0) / w, m.At(1, 1) / w, m.At(3, 0) / w, m.At(3, 1) / w};
}

bool FlaHasText(const GR_VectorDrawingObj& drawing) { return drawing.GetFirstTextNode() != nullptr; }
}  // namespace

// The edge run being built: kind, styles and points, handed to the group when it changes.
class FL_DrawingExporter::Run {
public:
    // Ends the run and hands it to the group if it holds at least one edge: a pen position and one
    // end when straight, one triple when curved. Shorter runs are dropped. wrote is raised here
    // but not lowered, so one flag can gather the result of many runs.
    void Flush(flaShapeGroup& group, bool& wrote) {
        const std::size_t least = styles.straight == 1 ? 2 : 3;
        if (points.size() >= least) {
            group.AddPath(std::make_unique<flaPointList>(std::move(points)), std::make_unique<flaPathStyles>(styles));
            wrote = true;
        }
        // The points may just have been moved out, so the list is emptied explicitly before the
        // next run uses it.
        points.clear();
        started = false;
    }
    // Styles are compared by identity, which works because equal styles are found again in the
    // group rather than duplicated. The straight flag counts too, since one run cannot mix both
    // point layouts.
    [[nodiscard]] bool SameStyles(const flaPathStyles& other) const {
        return styles.straight == other.straight && styles.fill0 == other.fill0 && styles.fill1 == other.fill1 &&
               styles.line == other.line;
    }

    flaPathStyles styles;
    flaPointList points;
    bool started = false;
};

// The graphic operations get the palette list and context here, and again on each later change, so
// that they agree with the members MakeStyle reads.
FL_DrawingExporter::FL_DrawingExporter(flaMovie& movie, FL_BitmapExporter& bitmaps, CM_PaletteList* paletteList,
                                       const VS_Matrix4& exportTransform, FL_SizeReporter& reporter,
                                       std::int32_t paletteContext)
    : m_bitmaps(bitmaps),
      m_paletteList(paletteList),
      m_paletteContext(paletteContext),
      m_movie(movie),
      m_ops(std::make_unique<GR_GraphicOps>(GR_GetDefaultRendererAdaptor())),
      m_optimizer(std::make_unique<FL_DrawingOptimizer>()),
      m_exportTransform(exportTransform),
      m_reporter(reporter) {
    (void)m_ops->SetPaletteList(m_paletteList, m_paletteContext);
}

// Defined here because the header just forward-declares the classes held by unique_ptr, and
// deleting them needs the complete types.
FL_DrawingExporter::~FL_DrawingExporter() = default;

void FL_DrawingExporter::SetPaletteList(CM_PaletteList* list) noexcept { SetPaletteList(list, m_paletteContext); }

// Affects drawings converted from now on. Entries already in m_shapes keep the styles that were
// resolved through the earlier palette list and context.
void FL_DrawingExporter::SetPaletteList(CM_PaletteList* list, std::int32_t context) noexcept {
    m_paletteList = list;
    m_paletteContext = context;
    (void)m_ops->SetPaletteList(m_paletteList, m_paletteContext);
}

void FL_DrawingExporter::SetPaletteContext(std::int32_t context) noexcept { SetPaletteList(m_paletteList, context); }

std::pair<flaGeometry*, bool> FL_DrawingExporter::FindShape(const AS_DopeSheetDrawingObj* entry) const {
    const auto found = m_shapes.find(entry);
    return found != m_shapes.end() ? std::make_pair(found->second.shape, true) : std::make_pair(nullptr, false);
}

// The map holds the enlargement to use when placing: a drawing shrunk to a quarter yields 4.
// Drawings within the limit have no entry.
double FL_DrawingExporter::GetShrinkFactor(const GR_VectorDrawingObj* drawing) const {
    const auto found = m_drawingScales.find(drawing);
    return found != m_drawingScales.end() ? found->second : 1.0;
}

// Walks the text nodes of the recorded drawings, so the drawings must still exist when this is
// called. The shapes and text characters themselves stay with the movie; what goes is the lookup
// by address.
void FL_DrawingExporter::ForgetLevel(const AS_DrawingLevelObj& level) {
    for (auto it = m_shapes.begin(); it != m_shapes.end();) {
        if (it->second.level == &level) {
            m_drawingScales.erase(it->second.drawing);
            if (it->second.drawing != nullptr)
                for (const GR_TextNode* node = it->second.drawing->GetFirstTextNode(); node != nullptr;
                     node = node->GetNextTextNode())
                    std::erase_if(m_texts, [&](const auto& text) { return text.first.first == node->GetTextLayer(); });
            // Erasing returns the next position, so the iterator is advanced by hand in the other
            // branch alone.
            it = m_shapes.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- Drawings.

bool FL_DrawingExporter::ExportDrawing(flaFrame& frame, std::int32_t& depth, std::int32_t contentFrame,
                                       const flaMatrix& placement, AS_DrawingLevelObj& level,
                                       std::int32_t levelCategory, const flaColorTransform& colorTransform,
                                       std::int32_t clipCount, float levelScale, bool mask) {
    // Until something is placed, every early return leaves the depth as it was, so the caller can
    // use it for the next item.
    AS_DopeSheetDrawingObj* entry = level.GetDrawingAtFrame(contentFrame);
    if (entry == nullptr) return false;
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(entry->GetDrawing());
    if (drawing == nullptr || (drawing->GetLayerCount() == 0 && !FlaHasText(*drawing))) return false;

    const ShapeEntry* known = nullptr;
    // An entry is converted at its first showing, and the scale, mask flag and category of that
    // call settle the shape for later ones. Entries that gave nothing are stored as well, so they
    // are not converted again.
    if (const auto found = m_shapes.find(entry); found != m_shapes.end()) {
        known = &found->second;
    } else {
        ShapeEntry made{BuildShape(*entry, *drawing, levelCategory, levelScale, mask), &level, drawing, {}};
        made.texts = ExportTexts(*drawing, entry->GetName(), levelCategory);
        // Pointers to elements of a std::map survive later insertions, so known can refer straight
        // into the map.
        known = &(m_shapes[entry] = std::move(made));
    }
    if (known->shape == nullptr && known->texts.empty()) return false;

    flaMatrix matrix = placement;
    // The shape was shrunk about the origin of the drawing, so it has to be enlarged about that
    // same point. The product leads from movie coordinates back to drawing units, scales by the
    // factor there and returns through the export transform, before the placement applies.
    const double f = GetShrinkFactor(drawing);
    if (f != 1.0) {
        VS_Matrix4 inverse;
        if (inverse.Invert(m_exportTransform)) {
            VS_Matrix4 scale;
            scale.SetScale(static_cast<float>(f), static_cast<float>(f), 1.0f);
            VS_Matrix4 product;
            product.SetProduct(inverse, scale);
            product.SetProduct(product, m_exportTransform);
            matrix = flaMatrix::Multiply(FlaReduce(product), placement);
        }
    }
    // Each placed object takes one depth, the shape first and the texts after it, so the texts lie
    // in front. The clip depth counts from the object's own depth: depth 5 with a clipCount of 3
    // gives 7.
    const auto place = [&](flaCharacter* character, const flaMatrix& objectMatrix) {
        flaPlacedObject object;
        object.character = character;
        object.depth = depth;
        object.matrix = objectMatrix;
        object.colorTransform = colorTransform;
        if (clipCount != 0) object.clipDepth = depth + clipCount - 1;
        frame.AddObject(object);
        ++depth;
    };
    if (known->shape != nullptr) place(known->shape, matrix);
    for (const TextPlacement& text : known->texts)
        place(text.text, flaMatrix::Multiply(TextToMovie(text.matrix, m_movie.GetAspect()), matrix));
    return true;
}

// Works on a deep copy, because the optimiser's passes rewrite paths and the scene's drawing must
// stay as it is. Returns null when no edge was written; the caller remembers that result too.
flaGeometry* FL_DrawingExporter::BuildShape(AS_DopeSheetDrawingObj& entry, GR_VectorDrawingObj& drawing,
                                            std::int32_t levelCategory, float levelScale, bool mask) {
    auto shape = std::make_unique<flaGeometry>(m_movie.NextCharacterId());
    // Kept in a member while the layers are written, so that MakeStyle can report bitmap
    // characters under this shape's category; it is set back to 0 afterwards.
    m_currentCategory = m_reporter.AddCategory(entry.GetName(), levelCategory);
    shape->SetSizeCategory(m_currentCategory);

    std::unique_ptr<GR_DrawingObj> copied = AS_DeepCopyDrawing(drawing, m_paletteList, m_paletteContext);
    auto* copy = dynamic_cast<GR_VectorDrawingObj*>(copied.get());
    bool wrote = false;
    if (copy != nullptr) {
        // A scale never measured (0) counts as 1: the output units then stay those of the movie.
        const double scale = levelScale > 0.0f ? std::fabs(static_cast<double>(levelScale)) : 1.0;
        FL_DrawingOptimizer& optimizer = *m_optimizer;
        optimizer.SetDrawing(copy, scale);
        optimizer.SetOutputSize(m_movie.GetWidth(), m_movie.GetHeight());
        optimizer.CleanStrokes();
        optimizer.SimplifyPaths();
        // One drawing unit is W / 5000 pixels of the movie at scale 1.
        const double unit = scale / kDrawingUnitsPerMovie;
        // With a levelScale of 2 both tolerances are 2 / 5000 = 0.0004.
        optimizer.SetTolerance(0, unit);
        optimizer.SetTolerance(1, unit);
        optimizer.SimplifyCurves();
        optimizer.SimplifyPolylines();
        // Scales the paths in the optimiser's table, so it has to run before ApplyPaths for the
        // layers written below to show it. It takes the scene's drawing, not the copy, because the
        // scale map is keyed by an address that outlives this call.
        ShrinkToLimit(drawing);
        optimizer.ApplyPaths(mask);
        for (int i = 0; i < copy->GetLayerCount(); ++i)
            if (GR_Layer* layer = copy->GetLayerAt(i))
                if (ExportLayer(*shape, *layer, true)) wrote = true;
        // The optimiser outlives this call, so it must let go of the copy before the copy is
        // destroyed.
        optimizer.SetDrawing(nullptr, 1.0);
    }
    copied.reset();
    m_currentCategory = 0;
    if (!wrote) return nullptr;
    // Taken before the move, since the movie owns the shape from the next line on. A shape without
    // edges is destroyed by the return above.
    flaGeometry* made = shape.get();
    m_movie.AddCharacter(std::move(shape));
    return made;
}

// Scales the optimiser's paths so that the drawing's extent in twips stays within
// kCoordinateLimit, and records the reciprocal for placing. In a movie 500 wide t is 2, so an
// extent of 20000 units makes 40000 twips: k is 0.8 and the recorded factor 1.25.
void FL_DrawingExporter::ShrinkToLimit(const GR_VectorDrawingObj& drawing) {
    double k = 1.0;
    // A drawing measured before keeps its factor, because ExportDrawing enlarges by the recorded
    // one and the two must cancel out.
    if (const auto found = m_drawingScales.find(&drawing); found != m_drawingScales.end()) {
        k = 1.0 / found->second;
    } else {
        GR_BoundingBox box = drawing.GetBoundingBox();
        double extent = 0.0;
        if (!box.IsEmpty()) {
            // Coordinates are measured from the origin, so the distance to it counts as well: a
            // box from 10000 to 12000 has an extent of 12000, not 2000.
            box.AddPoint(GR_Point2d{0.0, 0.0});
            extent = std::max(box.GetMax().x - box.GetMin().x, box.GetMax().y - box.GetMin().y);
        }
        const std::int32_t t = m_movie.GetWidth() * static_cast<std::int32_t>(kFlaTwipsPerPixel) /
                               static_cast<std::int32_t>(kDrawingUnitsPerMovie);
        // No entry is made here, so GetShrinkFactor answers 1. An empty box, with an extent of 0,
        // also ends here.
        if (t * extent <= kCoordinateLimit) return;
        k = kCoordinateLimit / (t * extent);
        m_drawingScales[&drawing] = 1.0 / k;
    }
    if (k == 1.0) return;
    const GR_Matrix2d scaling = GR_Matrix2d::Scaling(k, k);
    for (auto& [stroke, path] : m_optimizer->GetPathTable()) {
        path.Transform(scaling);
        // The thickness shrinks with the path, because placing enlarges both together.
        GR_LineStyle style = path.GetLineStyle();
        style.SetThickness(static_cast<float>(style.GetStoredThickness() * k));
        path.SetLineStyle(style);
    }
}

// Does nothing unless both drawings are vector drawings. The strokes go through m_ops, which
// carries the current palette list and context.
void FL_DrawingExporter::AppendDrawing(GR_DrawingObj& merged, const GR_DrawingObj& drawing, const VS_Matrix4& matrix) {
    auto* destination = dynamic_cast<GR_VectorDrawingObj*>(&merged);
    const auto* source = dynamic_cast<const GR_VectorDrawingObj*>(&drawing);
    if (destination == nullptr || source == nullptr) return;
    GR_DrawingAccess access(m_ops.get());
    FL_AppendTransformedDrawing(*source, *destination, matrix, *m_ops, access);
}

// ---- Layers.

double FL_DrawingExporter::LineScale() const {
    // The geometric mean of the two axis scales, giving one factor for line widths where x and y
    // differ: 0.5 and -2 give 1. The absolute value keeps the root real when one axis is mirrored.
    return std::sqrt(std::fabs(static_cast<double>(m_exportTransform.At(0, 0)) * m_exportTransform.At(1, 1)));
}

bool FL_DrawingExporter::ExportLayer(flaGeometry& shape, GR_Layer& layer, bool optimised) {
    // The first layer creates the group and later layers reuse it.
    flaShapeGroup* group = shape.GetGroups().empty() ? shape.AddGroup() : shape.GetGroups().front().get();
    Run run;
    bool wrote = false;
    if (optimised) {
        std::vector<GR_StrokeSide> order;
        m_optimizer->OrderStrokes(layer, order);
        // A stroke may be listed by either side; side 0 is written backwards, side 1 as it lies.
        for (const GR_StrokeSide& side : order)
            if (side.GetStroke() != nullptr) WriteSide(run, *group, *side.GetStroke(), side.GetSide() == 0, wrote);
    } else {
        for (int i = 0; i < layer.GetStrokeCount(); ++i) WriteSide(run, *group, *layer.GetStroke(i), false, wrote);
    }
    // WriteSide flushes a run when the next one begins, so the last run of the layer has to be
    // handed over here.
    run.Flush(*group, wrote);
    // The fill map is keyed by the addresses of colours in the drawing, which BuildShape frees
    // after its layers; a kept entry could match an unrelated colour later. Equal styles are still
    // found again in the group.
    m_lineStyles.clear();
    m_fillStyles.clear();
    return wrote;
}

void FL_DrawingExporter::WriteSide(Run& run, flaShapeGroup& group, const GR_VectorStroke& stroke, bool reversed,
                                   bool& wrote) {
    // A copy, so that reversing it leaves the stroke untouched.
    GR_BezierPath2d path = stroke.GetPath();
    if (path.GetAnchorCount() < 2) return;
    if (reversed) path.Reverse();
    const auto toMovie = [&](GR_Point2d p) {
        double x = 0;
        double y = 0;
        m_exportTransform.TransformPoint2D(p.x, p.y, x, y);
        return std::make_pair(static_cast<float>(x), static_cast<float>(y));
    };
    // The run goes on if this side starts exactly where the last one ended. Exact comparison works
    // because the same drawing point yields the same floats through toMovie; any gap starts a new
    // run.
    bool needNew = !run.started || run.points.empty() || run.points.back() != toMovie(path.GetFirstPoint());

    flaPathStyles styles;
    styles.line = LineStyleFor(stroke, group);
    // Reversing the path swaps its sides, so the colours are swapped with it and each fill stays
    // on the same side of the direction of travel.
    styles.fill1 = FillStyleFor(stroke.GetSideColor(reversed ? 0 : 1), group);
    styles.fill0 = FillStyleFor(stroke.GetSideColor(reversed ? 1 : 0), group);

    // Pixels per drawing unit, averaged over both axes: a line scale of 0.0002 in a movie of 500
    // by 500 gives 0.1.
    const double scale = LineScale() * std::sqrt(static_cast<double>(m_movie.GetWidth()) * m_movie.GetHeight());
    GR_CurveFlattener flattener(scale);
    GR_Bezier2d segment;
    for (int i = 0; i < path.GetSegmentCount(); ++i) {
        path.GetSegment(i, segment);
        const unsigned degree = segment.GetDegree();
        // Quadratic segments alone are written as curves; higher degrees are flattened below and
        // so count as straight.
        styles.straight = degree == 2 ? 0 : 1;
        if (needNew || !run.SameStyles(styles)) {
            run.Flush(group, wrote);
            run.styles = styles;
            run.started = true;
            // A straight run needs its pen position first. Curved runs carry the start in every
            // triple.
            if (styles.straight == 1) run.points.push_back(toMovie(segment.GetControlPoint(0)));
        }
        needNew = false;
        if (degree <= 1) {
            run.points.push_back(toMovie(segment.GetControlPoint(degree)));
        } else if (degree == 2) {
            for (unsigned k = 0; k < 3; ++k) run.points.push_back(toMovie(segment.GetControlPoint(k)));
        } else {
            flattener.Start(segment);
            const auto points = flattener.GetPoints();
            // The first flattened point is skipped, as the run already ends there.
            for (std::size_t k = 1; k < points.size(); ++k) run.points.push_back(toMovie(points[k]));
            const auto end = toMovie(segment.GetControlPoint(degree));
            // Makes the run end exactly on the segment's end, so that the next segment or side
            // joins it without a gap.
            if (run.points.back() != end) run.points.push_back(end);
        }
    }
}

// ---- Styles.

flaStyle* FL_DrawingExporter::LineStyleFor(const GR_VectorStroke& stroke, flaShapeGroup& group) {
    const GR_LineStyle& line = stroke.GetLineStyle();
    if (!line.DrawsLine()) return nullptr;
    const float width = line.GetKind() == GR_LineStyle::kThickLine
                            ? static_cast<float>(line.GetThickness() * 2.0 * LineScale())
                            : 0.0f;
    // The width is part of the key: one colour drawn at two widths needs two line styles.
    const auto key = std::make_pair(line.GetColorId().GetValue(), width);
    if (const auto found = m_lineStyles.find(key); found != m_lineStyles.end()) return found->second;
    flaStyle* style = MakeStyle(line.GetColorId(), nullptr, width, group);
    // A null result is stored too, so an id that resolves to nothing is looked up once per layer.
    m_lineStyles.emplace(key, style);
    if (style != nullptr && m_paletteList != nullptr) {
        const CM_FoundColor found = m_paletteList->FindColor(m_paletteContext, line.GetColorId());
        const auto* colour = dynamic_cast<const CM_Color*>(found.color);
        // For lines, solid colours alone are recorded, not gradients or textures. Fills go to
        // RecordPaletteColour whatever their kind.
        if (colour != nullptr && colour->GetGradientType() == CM_Color::kSolid) RecordPaletteColour(style);
    }
    return style;
}

// A side without a colour gets no fill. The colour passed on is what makes MakeStyle build a fill;
// the width of 0 plays no part there.
flaStyle* FL_DrawingExporter::FillStyleFor(const GR_Color* color, flaShapeGroup& group) {
    if (color == nullptr) return nullptr;
    if (const auto found = m_fillStyles.find(color); found != m_fillStyles.end()) return found->second;
    flaStyle* style = MakeStyle(color->GetColorId(), color, 0.0f, group);
    m_fillStyles.emplace(color, style);
    RecordPaletteColour(style);
    return style;
}

// A null color asks for a line style, any other for a fill. The colour id is resolved through the
// current palette list and context, and null comes back when nothing is found or the gradient type
// is not handled.
flaStyle* FL_DrawingExporter::MakeStyle(const UT_UniqueId& colorId, const GR_Color* color, float width,
                                        flaShapeGroup& group) {
    if (m_paletteList == nullptr) return nullptr;
    const CM_FoundColor found = m_paletteList->FindColor(m_paletteContext, colorId);
    if (found.color == nullptr) return nullptr;
    std::uint32_t id[2];
    FlaColourId(colorId, id);
    const double movieWidth = m_movie.GetWidth();
    const GR_Matrix2d texture = color != nullptr ? color->GetTextureMatrix() : GR_Matrix2d();

    if (const auto* colour = dynamic_cast<const CM_Color*>(found.color)) {
        std::uint8_t rgba[4];
        FlaRgba(colour->GetColorValue(found.version), rgba);
        // Comes before the gradient test, so a line in a gradient colour is drawn in the colour's
        // plain value.
        if (color == nullptr) return group.FindOrAddLineStyle(width, rgba, id);
        const std::int32_t type = colour->GetGradientType();
        if (type == CM_Color::kSolid) return group.FindOrAddSolidFill(rgba, id);
        if (type != CM_Color::kLinear && type != CM_Color::kRadial) return nullptr;
        flaGradient gradient;
        for (const CM_GradientData& stop : colour->GetGradientStops(found.version)) {
            // Stops beyond the format's maximum are dropped, which also keeps the writes inside
            // the gradient's arrays.
            if (gradient.count == flaGradient::kMaxStops) break;
            FlaRgba(stop.color, gradient.colors[gradient.count]);
            gradient.ratios[gradient.count] = static_cast<std::uint8_t>(
                std::clamp(std::trunc(stop.position * kFlaRatioScale), 0.0, 255.0));
            ++gradient.count;
        }
        const double axis = movieWidth / (type == CM_Color::kLinear ? kFlaLinearAxis : kFlaRadialAxis);
        const double origin = type == CM_Color::kLinear ? 0.5 : 0.0;
        const GR_Matrix2d base(axis, 0.0, 0.0, -axis, origin, origin);
        return group.FindOrAddGradientFill(type == CM_Color::kLinear ? flaStyle::kLinear : flaStyle::kRadial,
                                           FillMatrix(base, texture), gradient, id);
    }
    if (const auto* textureColour = dynamic_cast<const CM_Texture*>(found.color)) {
        // Textured lines are drawn in opaque black, with a zero id as they stand for no palette
        // colour.
        if (color == nullptr) return group.FindOrAddLineStyle(width, kFlaTextureLine, kFlaNoColourId);
        const BM_UncompressedBitmap* map = textureColour->GetBitmap(found.version);
        const std::int32_t bitmap = map != nullptr ? m_bitmaps.AddBitmapCharacter(*map, m_currentCategory) : -1;
        // A missing bitmap gives -1 above, and the test for it must come first, because map may be
        // null. The substitute is a half-transparent black fill.
        if (bitmap == -1 || map->GetWidth() <= 0 || map->GetHeight() <= 0)
            return group.FindOrAddSolidFill(kFlaMissingBitmap, kFlaNoColourId);
        // For a movie 500 wide and a bitmap of 100 by 100 the scale is 20 × 500 / 100 = 100 on
        // each axis, negative for y.
        const GR_Matrix2d base(kFlaTwipsPerPixel * movieWidth / map->GetWidth(), 0.0, 0.0,
                               -kFlaTwipsPerPixel * movieWidth / map->GetHeight(), 0.0, 1.0);
        return group.FindOrAddBitmapFill(kFlaRepeatingFill, bitmap, FillMatrix(base, texture), id);
    }
    return nullptr;
}

flaMatrix FL_DrawingExporter::FillMatrix(const GR_Matrix2d& base, const GR_Matrix2d& texture) const {
    const VS_Matrix4& e = m_exportTransform;
    const GR_Matrix2d exportMatrix(e.At(0, 0), e.At(0, 1), e.At(1, 0), e.At(1, 1), e.At(3, 0), e.At(3, 1));
    // Multiplied in double and narrowed to float at the end, to keep rounding small.
    const GR_Matrix2d product = base.Multiply(texture).Multiply(exportMatrix);
    return {static_cast<float>(product.GetA()), static_cast<float>(product.GetB()), static_cast<float>(product.GetC()),
            static_cast<float>(product.GetD()), static_cast<float>(product.GetTx()), static_cast<float>(product.GetTy())};
}

void FL_DrawingExporter::RecordPaletteColour(const flaStyle* style) {
    if (style == nullptr || !m_movie.HasOwnTag() || m_paletteList == nullptr) return;
    // A zero id marks a substitute style, such as the fill for a missing bitmap, with no palette
    // colour to name.
    if (style->colorId[0] == 0 && style->colorId[1] == 0) return;
    flaPaletteMap* map = m_movie.GetOrCreatePaletteMap();
    const auto key = static_cast<std::uint32_t>(style->key);
    // Each layer starts with empty style maps and can bring the same style here again; the key
    // check keeps it to one entry.
    if (map == nullptr || map->HasKey(key)) return;
    const UT_UniqueId id = UT_UniqueId(style->colorId[1], style->colorId[0]);
    // Stops at the first palette holding the colour, so palette order decides which name is
    // written. If none holds it, no entry is made.
    for (std::size_t i = 0; i < m_paletteList->GetPaletteCount(); ++i) {
        const CM_Palette* palette = m_paletteList->GetPalette(i);
        const CM_BaseColorObj* colour = palette != nullptr ? palette->FindColor(id) : nullptr;
        if (colour == nullptr) continue;
        map->AddEntry(key, style->colorId, colour->GetName(), palette->GetName());
        return;
    }
}
