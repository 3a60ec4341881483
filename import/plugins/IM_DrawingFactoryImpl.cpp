/*
 * Lets an importer plug-in build vector drawings one at a time. BeginDrawing opens a drawing with
 * an editing access over it, the stroke and layer calls edit it inside a change, and EndDrawing
 * moves it to the finished list that TakeDrawings empties. The current path m_path is shared
 * state: the colour, pen and point calls shape it, AddCurrentPath makes a stroke of it, and
 * AddStroke and GetStrokePath overwrite it. Palette colour handles from the plug-in pass through
 * Known before they are used.
 */
#include "import/plugins/IM_DrawingFactoryImpl.h"

#include "import/plugins/IM_FrameworkImpl.h"

#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/GR_Color.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"

#include "color/CM_BaseColorObj.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "geometry/GR_BoundingBox.h"

#include "platform/UT_Progress.h"
#include "platform/UT_UniqueId.h"

#include <algorithm>
#include <utility>

namespace {

// Slots 2 to 4 take side 1 only for the value 1; slots 29 and 32 for any value but 0.
[[nodiscard]] int sideExactlyOne(std::int32_t side) noexcept { return side == 1 ? 1 : 0; }
// The two helpers differ for values such as 2 or -1, which give 0 above and 1 here, so one cannot
// stand in for the other.
[[nodiscard]] int sideNotZero(std::int32_t side) noexcept { return side != 0 ? 1 : 0; }

// A non-null array must hold six doubles; null gives the default matrix, the same one MakeColor
// passes.
[[nodiscard]] GR_Matrix2d matrixFrom(const double* values) {
    if (values == nullptr) return {};
    return {values[0], values[1], values[2], values[3], values[4], values[5]};
}

// The stroke after `stroke` in the layer's list; null after the last or when it is not listed.
[[nodiscard]] GR_VectorStroke* strokeAfter(const GR_Layer& layer, const GR_VectorStroke* stroke) {
    const int count = layer.GetStrokeCount();
    // The last stroke is never compared, since nothing follows it: with 3 strokes only indices 0
    // and 1 are tried. The search starts from the front on every call.
    for (int i = 0; i + 1 < count; ++i)
        if (layer.GetStroke(i) == stroke) return layer.GetStroke(i + 1);
    return nullptr;
}

}  // namespace

// No drawing is open yet, so the editing calls do nothing until BeginDrawing. Both pointers are
// borrowed and must stay valid as long as the factory uses them.
IM_DrawingFactoryImpl::IM_DrawingFactoryImpl(UT_Progress* progress, IM_FrameworkImpl* framework)
    : m_graphicOps(std::make_unique<GR_GraphicOps>()), m_progress(progress), m_framework(framework) {}

// The finished drawings are popped one by one because a vector does not promise the order in which
// it destroys its elements. The kept colours are members and so outlive this body.
IM_DrawingFactoryImpl::~IM_DrawingFactoryImpl() {
    while (!m_finished.empty()) m_finished.pop_back();
    DiscardDrawing();
}

// Resolved on each call, not in the constructor. With no framework given, the first use can
// therefore start the loading of the plug-ins through Instance.
IM_FrameworkImpl& IM_DrawingFactoryImpl::Framework() const {
    return m_framework != nullptr ? *m_framework : IM_FrameworkImpl::Instance();
}

// Leaves an empty list behind, so a second call returns nothing new. A drawing that is still open
// is not included and stays open.
std::vector<std::unique_ptr<GR_VectorDrawingObj>> IM_DrawingFactoryImpl::TakeDrawings() {
    return std::exchange(m_finished, {});
}

// ---- drawings

void IM_DrawingFactoryImpl::DiscardDrawing() {
    // Strokes of a change left open name the drawing's path store: they go first.
    m_access.reset();
    m_drawing.reset();
}

// A drawing that was begun but never ended is thrown away here, not kept. The current path and the
// kept colours carry over from one drawing to the next.
void IM_DrawingFactoryImpl::BeginDrawing() {
    DiscardDrawing();
    const IM_FrameworkImpl& framework = Framework();
    // Palette list and scene number reach the rendering context once per drawing, while Known
    // reads the list anew at each call. A project set later is seen by the context only at the
    // next BeginDrawing.
    const CAnimationSetObj* project = framework.GetCurrentProject();
    const CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    (void)m_graphicOps->SetPaletteList(framework.GetPaletteList(), scene != nullptr ? scene->GetNumber() : 0);
    m_access = std::make_unique<GR_DrawingAccess>(m_graphicOps.get());
    m_access->SetColorLookup(m_graphicOps.get());
    // From here on m_access and m_drawing are both set, and they are dropped together too. That is
    // why the other methods test only m_drawing before they use m_access.
    m_drawing = std::make_unique<GR_VectorDrawingObj>();
    m_access->SetDrawing(m_drawing.get());
}

void IM_DrawingFactoryImpl::EndDrawing() {
    if (m_drawing == nullptr) return;
    // A change the plug-in left open is closed, so that its strokes settle into their layers.
    if (m_access->IsInChange()) m_access->EndChange();
    // The access holds a plain pointer to the drawing, so it is detached and destroyed before the
    // drawing changes owner or is deleted.
    m_access->SetDrawing(nullptr);
    m_access.reset();
    // A drawing without any layer is dropped and does not count as finished. Either way m_drawing
    // ends up null, which turns later editing calls into no-ops.
    if (m_drawing->GetFirstLayerNode() != nullptr)
        m_finished.push_back(std::move(m_drawing));
    else
        m_drawing.reset();
}

// The change opened here is not closed by the caller that asked for it: it stays open, collecting
// further edits, until EndChange or EndDrawing.
bool IM_DrawingFactoryImpl::EnsureChange() {
    if (m_drawing == nullptr) return false;
    if (!m_access->IsInChange()) m_access->BeginChange(GR_DrawingAccess::kOrdinaryChange);
    return true;
}

// Answers 1 only when this call opened the change. Changes do not nest: after an AddLayer that
// opened one implicitly the answer is 0, and a single EndChange closes it.
std::int32_t IM_DrawingFactoryImpl::BeginChange() {
    if (m_drawing == nullptr || m_access->IsInChange()) return 0;
    m_access->BeginChange(GR_DrawingAccess::kOrdinaryChange);
    return 1;
}

void IM_DrawingFactoryImpl::EndChange() {
    if (m_drawing != nullptr && m_access->IsInChange()) m_access->EndChange();
}

SDK_DrawingBounds IM_DrawingFactoryImpl::GetDrawingBounds() {
    SDK_DrawingBounds bounds;
    if (m_drawing == nullptr) return bounds;
    const GR_BoundingBox box = m_drawing->GetBoundingBox();
    if (box.IsEmpty()) return bounds;
    // Cleared only past both early returns, so a caller has to look at this flag before it uses
    // the coordinates.
    bounds.empty = false;
    bounds.xMin = static_cast<float>(box.GetXMin());
    bounds.yMin = static_cast<float>(box.GetYMin());
    bounds.xMax = static_cast<float>(box.GetXMax());
    bounds.yMax = static_cast<float>(box.GetYMax());
    return bounds;
}

// ---- layers and strokes

GR_Layer* IM_DrawingFactoryImpl::AddLayer(std::int32_t tag) {
    if (!EnsureChange()) return nullptr;
    // Only the low 16 bits of the tag are passed on: 65537 arrives as 1.
    return m_access->InsertLayerAfter(static_cast<std::int16_t>(tag), nullptr);
}

GR_Layer* IM_DrawingFactoryImpl::GetLayer(std::int32_t index) {
    if (m_drawing == nullptr || index < 0) return nullptr;
    return m_drawing->GetLayerAt(index);
}

std::int32_t IM_DrawingFactoryImpl::GetLayerCount() { return m_drawing != nullptr ? m_drawing->GetLayerCount() : 0; }

// The knots are indices into points, which holds x, y pairs and must reach at least to the largest
// knot; its length cannot be checked here.
GR_VectorStroke* IM_DrawingFactoryImpl::AddStroke(GR_Layer* layer, std::int32_t count, const std::int32_t* knots,
                                                  const float* points) {
    if (m_drawing == nullptr || layer == nullptr || count < 2 || knots == nullptr || points == nullptr) return nullptr;
    // Indices are checked before any point is read: none may be negative or reach past what
    // a path can hold.
    const bool indicesFit = std::all_of(knots, knots + count, [](std::int32_t k) {
        return k >= 0 && k < GR_BezierPath2d::kMaxPointCount;
    });
    // Refusing before the path is cleared leaves the plug-in's current path as it was.
    if (!indicesFit) return nullptr;
    const auto pointAt = [points](std::int32_t j) {
        // Index 3 reads floats 6 and 7.
        return GR_Point2d{points[2 * static_cast<std::size_t>(j)], points[2 * static_cast<std::size_t>(j) + 1]};
    };
    // The stroke is built in the current path itself, so points gathered there with AddPoint are
    // replaced.
    m_path.Clear();
    // Each knot becomes an anchor and the indices up to the next knot become ordinary points.
    // Knots 0, 3, 6 give anchors 0 and 3 with 1, 2, 4, 5 between them, and the last knot, 6, is
    // added after the loop. A knot equal to or above its successor adds nothing in its turn, so a
    // repeated knot does not double a point.
    for (std::int32_t i = 0; i + 1 < count; ++i)
        for (std::int32_t j = knots[i]; j < knots[i + 1]; ++j) (void)m_path.AddPoint(pointAt(j), j == knots[i]);
    (void)m_path.AddPoint(pointAt(knots[count - 1]), true);
    // The drawing was checked at the top, so this call matters for the change it opens.
    if (!EnsureChange()) return nullptr;
    return m_access->CreateStroke(&m_path, layer);
}

// The path is not cleared here, so a plug-in calls ClearPath before it starts an unrelated
// outline.
GR_VectorStroke* IM_DrawingFactoryImpl::AddCurrentPath(GR_Layer* layer) {
    if (layer == nullptr || !EnsureChange()) return nullptr;
    return m_access->CreateStroke(&m_path, layer);
}

GR_VectorStroke* IM_DrawingFactoryImpl::CopyStroke(GR_Layer* layer, GR_VectorStroke* stroke) {
    // The null tests come before EnsureChange so that a refused call does not open a change.
    if (layer == nullptr || stroke == nullptr || !EnsureChange()) return nullptr;
    return m_access->CopyStroke(stroke, layer);
}

// Takes the layer from the stroke itself, whereas NextSibling searches the layer it is given and
// answers null when the stroke is not in it.
GR_VectorStroke* IM_DrawingFactoryImpl::NextNode(GR_VectorStroke* stroke) {
    if (m_drawing == nullptr || stroke == nullptr || stroke->GetLayer() == nullptr) return nullptr;
    return strokeAfter(*stroke->GetLayer(), stroke);
}

GR_VectorStroke* IM_DrawingFactoryImpl::FirstChild(GR_Layer* layer) {
    if (m_drawing == nullptr || layer == nullptr || layer->GetStrokeCount() == 0) return nullptr;
    return layer->GetStroke(0);
}

GR_VectorStroke* IM_DrawingFactoryImpl::NextSibling(GR_Layer* layer, GR_VectorStroke* stroke) {
    if (m_drawing == nullptr || layer == nullptr || stroke == nullptr) return nullptr;
    return strokeAfter(*layer, stroke);
}

void IM_DrawingFactoryImpl::SetStrokeLineKind(GR_VectorStroke* stroke, std::int32_t kind) {
    // Kinds 0 to 4 pass; a refused kind leaves the stroke alone. The whole style is replaced by a
    // new one with id 0 and 1.0, while SetStrokeStyle changes just the kind of the current path.
    if (stroke == nullptr || kind < 0 || kind > static_cast<std::int32_t>(kLastLineKind) || !EnsureChange()) return;
    (void)m_access->SetStrokeLineStyle(stroke, GR_LineStyle(static_cast<std::uint8_t>(kind), UT_UniqueId(0), 1.0F));
}

void IM_DrawingFactoryImpl::SetStrokeColor(GR_VectorStroke* stroke, std::int32_t side, GR_Color* color) {
    if (stroke == nullptr || !EnsureChange()) return;
    m_access->SetStrokeFillColor(stroke, color, side);
}

// Only reads the stroke, so no change is opened. Side colours, line style and flag bytes are
// copied as well as the points, so a plug-in can edit the result and add it with AddCurrentPath.
void IM_DrawingFactoryImpl::GetStrokePath(GR_VectorStroke* stroke) {
    if (m_drawing == nullptr || stroke == nullptr) return;
    GR_ColoredBezierPath2d path(stroke->GetPath());
    path.SetSideColor(0, stroke->GetSideColor(0));
    path.SetSideColor(1, stroke->GetSideColor(1));
    path.SetLineStyle(stroke->GetLineStyle());
    path.SetFlagByte1(stroke->GetFlagByte1());
    path.SetFlagByte2(stroke->GetFlagByte2());
    m_path = std::move(path);
}

// ---- the current path

CM_BaseColorObj* IM_DrawingFactoryImpl::Known(CM_BaseColorObj* color) const {
    // Without a current project or scene there is no list, and every colour counts as unknown.
    const CM_PaletteList* list = Framework().GetPaletteList();
    if (color == nullptr || list == nullptr) return nullptr;
    for (std::size_t p = 0; p < list->GetPaletteCount(); ++p) {
        const CM_Palette& palette = *list->GetPalette(p);
        for (std::size_t c = 0; c < palette.GetColorCount(); ++c)
            if (palette.GetColor(c) == color) return color;
    }
    return nullptr;
}

void IM_DrawingFactoryImpl::SetColorValue(std::int32_t side, CM_BaseColorObj* color, const double* matrix) {
    color = Known(color);
    const int chosen = sideExactlyOne(side);
    // An unknown colour clears the side instead of leaving the earlier colour in place; SetPen
    // likewise falls back to the no-colour id.
    if (color == nullptr) {
        m_path.SetSideColor(chosen, nullptr);
        return;
    }
    // The reference names the colour by its id and is not put among the kept colours, unlike those
    // of MakeColorRef.
    m_path.SetSideColor(chosen, GR_Color::CreateMapped(color->GetId(), matrixFrom(matrix)).Get());
}

void IM_DrawingFactoryImpl::SetColorValue2(std::int32_t side, CM_BaseColorObj* color, const double* matrix) {
    SetColorValue(side, color, matrix);
}

void IM_DrawingFactoryImpl::SetColorFromPalette(std::int32_t side, CM_BaseColorObj* color) {
    color = Known(color);
    const int chosen = sideExactlyOne(side);
    if (color == nullptr) {
        m_path.SetSideColor(chosen, nullptr);
        return;
    }
    m_path.SetSideColor(chosen, GR_Color::NewColorRef(color).Get());
}

void IM_DrawingFactoryImpl::SetStrokeStyle(std::uint32_t kind) {
    // A kind above 4 is ignored and the previous one stays.
    if (kind <= kLastLineKind) m_path.GetLineStyleRef().SetKind(static_cast<std::uint8_t>(kind));
}

void IM_DrawingFactoryImpl::SetPen(CM_BaseColorObj* color) {
    color = Known(color);
    m_path.GetLineStyleRef().SetColorId(color != nullptr ? color->GetId() : GR_Color::NoColorId());
}

void IM_DrawingFactoryImpl::SetLineWidth(float width) { m_path.GetLineStyleRef().SetThickness(width); }

GR_Color* IM_DrawingFactoryImpl::GetColor(std::int32_t side) { return m_path.GetSideColor(sideNotZero(side)); }

void IM_DrawingFactoryImpl::SetColor(std::int32_t side, GR_Color* color) { m_path.SetSideColor(sideNotZero(side), color); }

void IM_DrawingFactoryImpl::ClearPath() { m_path.Clear(); }

// point holds x, then y. A flag of 256 has a zero low byte and adds an ordinary point; 257 adds an
// anchor.
void IM_DrawingFactoryImpl::AddPoint(const float* point, std::int32_t anchor) {
    if (point == nullptr) return;
    // Only the low byte of the flag counts.
    (void)m_path.AddPoint({point[0], point[1]}, (anchor & 0xff) != 0);
}

// True means that the two ends differed, compared exactly. For (0,0), (10,0), (10,10) the start is
// added again as an anchor, provided the path has an anchor at all.
bool IM_DrawingFactoryImpl::ClosePath() {
    const int count = m_path.GetPointCount();
    if (count < 2) return false;
    const GR_Point2d first = m_path.GetPoint(0);
    const GR_Point2d last = m_path.GetPoint(count - 1);
    if (first.x == last.x && first.y == last.y) return false;
    if (m_path.GetAnchorCount() > 0) (void)m_path.AddPoint(first, true);
    return true;
}

// ---- colour references

GR_Color* IM_DrawingFactoryImpl::Keep(UT_SharePtr<GR_Color> color) {
    // Growing the list moves the references, not the colours, so pointers handed out earlier stay
    // valid. A null reference is stored too and comes back as null.
    m_keptColors.push_back(std::move(color));
    return m_keptColors.back().Get();
}

GR_Color* IM_DrawingFactoryImpl::MakeColorRef(CM_BaseColorObj* color, const GR_Matrix2d& matrix) {
    color = Known(color);
    return Keep(color != nullptr ? GR_Color::CreateMapped(color->GetId(), matrix) : UT_SharePtr<GR_Color>());
}

GR_Color* IM_DrawingFactoryImpl::MakeMappedColor(CM_BaseColorObj* color, const double* matrix) {
    return MakeColorRef(color, matrixFrom(matrix));
}

GR_Color* IM_DrawingFactoryImpl::MakeMappedColor2(CM_BaseColorObj* color, const double* matrix) {
    return MakeColorRef(color, matrixFrom(matrix));
}

GR_Color* IM_DrawingFactoryImpl::MakeColor(CM_BaseColorObj* color) { return MakeColorRef(color, GR_Matrix2d()); }

// Made from a fixed id without a palette lookup, so it works without a project. Each call makes
// and keeps another reference.
GR_Color* IM_DrawingFactoryImpl::GetEraserColor() { return Keep(GR_Color::CreateFromId(UT_UniqueId(kEraserColorId))); }

GR_Color* IM_DrawingFactoryImpl::GetDefaultColor() { return Keep(GR_Color::CreateFromId(UT_UniqueId(kDefaultColorId))); }

// ---- the rest

SDK_Framework* IM_DrawingFactoryImpl::GetFramework() { return &Framework(); }

bool IM_DrawingFactoryImpl::StepProgress() {
    if (m_progress == nullptr) return false;
    // Events are handled first so that a cancel already waiting in the queue shows in the answer.
    // True asks the plug-in to stop.
    m_progress->ProcessEvents();
    return m_progress->WasCanceled();
}
