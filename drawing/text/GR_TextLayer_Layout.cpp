/*
 * Turns the text stream into geometry: boxes, lines, the caret, character origins, hit tests and
 * drawings of filled outlines. These requests go through RunLayout, which hands the settings and
 * the selection to the cursor's layout with a mode and an output struct in which the caller sets
 * just the pointers it wants filled. Results are in text space except for the caret and the
 * corners, which go through the placement; HitTest brings its point back through the inverse.
 * GetDrawing keeps a converted drawing beside a copy of the text and settings it was made from and
 * compares them on each call, so the display objects have to be reached through GetDisplayCache,
 * which calls it first.
 */
#include "drawing/GR_DrawingRenderBridge.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/text/FM_Style.h"
#include "drawing/text/FontManagerWrap.h"
#include "drawing/text/GR_TextLayer.h"
#include "platform/UT_SharePtr.h"
#include "platform/UT_StringUtils.h"
#include "canvas/VS_CanvasObj.h"

#include <algorithm>
#include <cstdio>

bool GR_TextLayer::RunLayout(std::int32_t mode, const GR_Matrix2d* outer, const GR_TextLayoutOutput& output) const {
    // -1 stands for no fixed width. A fixed one loses its fraction, so 100.7 is laid out as 100.
    const std::int32_t width = m_fixedWidth ? static_cast<std::int32_t>(m_width) : -1;
    // Converted to text units and cut towards zero: an indent of 10 gives 57.87 and so 57.
    const auto indent = static_cast<std::int32_t>(m_indent * kTextUnitsPerPoint);
    const auto spacing = static_cast<std::int32_t>(m_lineSpacing * kTextUnitsPerPoint);
    // The signed selection becomes an ordered range: anchor 8 with extent -3 gives first 5 and
    // last 8. Without a selection both are equal.
    const std::int32_t first = m_anchor + std::min(m_extent, 0);
    const std::int32_t last = first + std::abs(m_extent);
    return m_cursor.Layout(mode, outer, first, last, width, m_alignment, m_reservedA, m_reservedB, indent, spacing,
                           output);
}

GR_BoundingBox GR_TextLayer::GetBoundingBox() const {
    GR_BoundingBox box;
    GR_TextLayoutOutput output;
    output.box = &box;
    // Covers a failed layout, an empty box and a box shrunk to a single point. A box with no width
    // but some height is kept, as its height still says something.
    if (!RunLayout(GR_TextCursor::kLayoutBox, nullptr, output) || box.IsEmpty() ||
        (box.GetXMin() == box.GetXMax() && box.GetYMin() == box.GetYMax()))
        box = GR_BoundingBox(0.0, 0.0, 0.0, 100.0);
    // The extra point can only widen the box: text from 0 to 60 with width 100 gives 0 to 100,
    // while text reaching 130 keeps its box. The width is cut to a whole number as in RunLayout,
    // so that both agree.
    if (m_fixedWidth) box.AddPoint({box.GetXMin() + static_cast<std::int32_t>(m_width), box.GetYMin()});
    return box;
}

// Each corner is transformed by itself, so under a rotated or skewed placement the four points
// follow the text instead of forming an upright box.
std::array<GR_Point2d, 4> GR_TextLayer::GetCorners() const {
    const GR_BoundingBox box = GetBoundingBox();
    return {m_placement.TransformPoint({box.GetXMin(), box.GetYMin()}),
            m_placement.TransformPoint({box.GetXMax(), box.GetYMin()}),
            m_placement.TransformPoint({box.GetXMax(), box.GetYMax()}),
            m_placement.TransformPoint({box.GetXMin(), box.GetYMax()})};
}

bool GR_TextLayer::GetLines(std::vector<GR_TextLine>& lines) const {
    lines.clear();
    GR_TextLayoutOutput output;
    output.lines = &lines;
    return RunLayout(GR_TextCursor::kLayoutLines, nullptr, output);
}

bool GR_TextLayer::GetLongestLineWidth(double& width) const {
    std::vector<GR_TextLine> lines;
    // The test for an empty table is needed because max_element would return the end iterator,
    // which must not be dereferenced. width is left untouched on failure.
    if (!GetLines(lines) || lines.empty()) return false;
    width = std::max_element(lines.begin(), lines.end(), [](const GR_TextLine& a, const GR_TextLine& b) {
                return a.width < b.width;
            })->width;
    return true;
}

bool GR_TextLayer::GetCaret(GR_TextCaret& caret) const {
    GR_TextLayoutOutput output;
    output.caret = &caret;
    // The placement goes in as the outer matrix, which is what puts the caret into the layer's
    // space; the other queries pass none.
    return RunLayout(GR_TextCursor::kLayoutCaret, &m_placement, output);
}

bool GR_TextLayer::GetCharOrigins(std::vector<GR_Point2d>& origins) const {
    origins.clear();
    GR_TextLayoutOutput output;
    output.points = &origins;
    return RunLayout(GR_TextCursor::kLayoutOrigins, nullptr, output);
}

bool GR_TextLayer::HitTest(GR_Point2d point, bool setAnchor) {
    GR_Matrix2d inverse;
    if (!inverse.Invert(m_placement)) return false;
    const GR_Point2d p = inverse.TransformPoint(point);
    std::vector<GR_Point2d> hits;
    GR_TextLayoutOutput output;
    output.points = &hits;
    if (!RunLayout(GR_TextCursor::kLayoutHitPoints, nullptr, output)) return false;

    // The candidate is the rightmost character of the first line at or below the point whose
    // middle lies left of it; the character whose middle lies right of the point follows.
    std::int64_t candidate = -1;
    double candidateX = 0.0;
    std::size_t i = 0;
    for (; i < hits.size(); ++i) {
        // Skips characters on lines above the point; y grows upwards, so lines further down have
        // smaller values.
        if (hits[i].y > p.y) continue;
        // The first character not above the point is taken whatever its x, so a point left of the
        // line gives the line's first character.
        if (candidate < 0) {
            candidate = static_cast<std::int64_t>(i);
            candidateX = hits[i].x;
            continue;
        }
        if (hits[i].x > candidateX && hits[i].x <= p.x) {
            candidate = static_cast<std::int64_t>(i);
            candidateX = hits[i].x;
            continue;
        }
        // Reached when a middle lies right of the point or when x falls back, which means the next
        // line has begun.
        break;
    }
    if (candidate < 0) return false;
    // With middles at 5, 15 and 25 and the point at 18, the loop stops at i = 2 with candidate 1,
    // and this moves it to 2, the position between the second and third character.
    if (i < hits.size() && p.x >= candidateX && hits[i].x >= p.x) candidate = static_cast<std::int64_t>(i);
    // Handles a point beyond the last middle of the line: at 40 in the same example i is 3 and
    // candidate 2, so the result is 3, behind the last character. It cannot add to the step above,
    // which leaves candidate equal to i.
    if (static_cast<std::int64_t>(i) == candidate + 1 && p.x > candidateX) ++candidate;

    const auto h = static_cast<std::int32_t>(candidate);
    if (setAnchor) {
        // The cursor is placed before the selection is touched, so a failure here keeps the old
        // anchor and extent.
        if (!m_cursor.SetPosition(h)) return false;
        m_anchor = h;
        m_extent = 0;
    } else if (h != m_anchor) {
        m_extent = h - m_anchor;
    } else {
        m_extent = 0;
        if (!m_cursor.SetPosition(h)) return false;
    }
    return true;
}

bool GR_TextLayer::ChooseStyle(std::int32_t family, bool bold, bool italic, std::int32_t& style) {
    const std::int32_t wanted = FM_Style::FromFlags(bold, italic);
    // Goes in as the wanted style and comes back as the one the family really has. The caller's
    // style is written only on success.
    std::int32_t found = wanted;
    FontManagerWrap& fonts = FontManagerWrap::instance();
    if (fonts.findAvailableStyle(family, found) != FontManagerWrap::kOk) return false;
    style = found;
    if (found != wanted) {
        UT_String name;
        (void)fonts.getFamilyName(family, name);
        std::fprintf(stderr, "Font %s, style %s not available\n", UT_CStringFromWString(name).c_str(),
                     FM_Style::Name(wanted));
    }
    return true;
}

std::unique_ptr<GR_VectorDrawingObj> GR_TextLayer::Convert(std::int32_t mode, std::vector<GR_BoundingBox>* boxes,
                                                           GR_GraphicOps* context) const {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto layer = std::make_unique<GR_Layer>(drawing.get());
    // The layer's ownership moves into the node below, but the object itself stays put, so this
    // pointer remains usable for the stroke count.
    GR_Layer* strokes = layer.get();
    GR_TextLayoutOutput output;
    output.layer = strokes;
    output.boxes = boxes;
    (void)RunLayout(mode, nullptr, output);
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    (void)drawing->InsertLayerNode(UT_NodePath{0, 0}, node);
    // Only the selection mode reports "nothing made" as null; converting the whole text returns a
    // drawing even when it has no strokes.
    if (mode == GR_TextCursor::kLayoutSelectionStrokes && strokes->GetStrokeCount() == 0) return nullptr;
    // Characters that overlap leave regions whose sides disagree on their colour: the access
    // re-inserts every stroke, cutting where outlines cross, and settles the fills.
    if (context != nullptr && !drawing->HasConsistentFills()) {
        drawing->SetNormalizationMark(GR_VectorDrawingObj::kMarkOldFormat);
        // Lives only inside this block, so it is gone before the drawing is handed to the caller.
        // Without a render bridge it gets a null colour lookup.
        GR_DrawingAccess access(context);
        const GR_DrawingRenderBridge* bridge = GR_DrawingRenderBridge::Get();
        access.SetColorLookup(bridge != nullptr ? bridge->GetColorLookup(*context) : nullptr);
        access.SetDrawing(drawing.get());
    }
    return drawing;
}

std::unique_ptr<GR_VectorDrawingObj> GR_TextLayer::ConvertToDrawing(GR_GraphicOps* context) const {
    return Convert(GR_TextCursor::kLayoutStrokes, nullptr, context);
}

std::unique_ptr<GR_VectorDrawingObj> GR_TextLayer::ConvertSelectionToDrawing(std::vector<GR_BoundingBox>* boxes,
                                                                            GR_GraphicOps* context) const {
    // Takes the boxes when the caller wants none, so the layout is given a vector in either case.
    std::vector<GR_BoundingBox> unused;
    return Convert(GR_TextCursor::kLayoutSelectionStrokes, boxes != nullptr ? boxes : &unused, context);
}

// What the cached drawing was made from, so that any later change drops it.
struct GR_TextLayer::RenderCache {
    // A full copy compared by value, so an edit is noticed without the editing methods having to
    // mark the cache as stale.
    GR_TextStream stream;
    bool fixedWidth = false;
    double width = 0.0;
    std::int32_t alignment = 0;
    std::int32_t indent = 0;
    std::int32_t lineSpacing = 0;
    std::unique_ptr<GR_VectorDrawingObj> drawing;
    std::map<float, UT_SharePtr<VS_CanvasObj>> objects;
};

GR_TextLayer::~GR_TextLayer() = default;

// The pointer belongs to the cache and dies with the next rebuild, so callers should not hold it
// across edits. The context counts only while building: a drawing that is still current is
// returned as it is, even if it was built without one. The placement is not compared, because the
// drawing is in text space and moving the layer does not change it.
GR_VectorDrawingObj* GR_TextLayer::GetDrawing(GR_GraphicOps* context) const {
    RenderCache* cache = m_renderCache.get();
    if (cache != nullptr &&
        (cache->stream != m_stream || cache->fixedWidth != m_fixedWidth || cache->width != m_width ||
         cache->alignment != m_alignment || cache->indent != m_indent || cache->lineSpacing != m_lineSpacing)) {
        m_renderCache.reset();
        cache = nullptr;
    }
    if (cache == nullptr) {
        m_renderCache = std::make_shared<RenderCache>();
        cache = m_renderCache.get();
        cache->stream = m_stream;
        cache->fixedWidth = m_fixedWidth;
        cache->width = m_width;
        cache->alignment = m_alignment;
        cache->indent = m_indent;
        cache->lineSpacing = m_lineSpacing;
        cache->drawing = ConvertToDrawing(context);
    }
    return cache->drawing.get();
}

std::map<float, UT_SharePtr<VS_CanvasObj>>& GR_TextLayer::GetDisplayCache() const {
    (void)GetDrawing();
    // The call above guarantees that the cache exists. The reference is good until a later change
    // makes GetDrawing replace the cache.
    return m_renderCache->objects;
}

// The cursor must walk this layer's stream, since its record is used as a byte position in
// m_stream. The layer's own cursor is not moved.
bool GR_TextLayer::NextSegment(GR_TextCursor& cursor, UT_String& text, GR_TextFormat& format,
                               std::int32_t& position) const {
    std::vector<GR_TextLine> lines;
    if (!GetLines(lines)) {
        std::fputs("Could not compute line lenghts\n", stderr);
        return false;
    }
    // Onto the next character of a run, applying the format records passed.
    const auto settle = [&] {
        while (cursor.m_record < m_stream.GetSize()) {
            const std::optional<std::size_t> size = m_stream.RecordSize(cursor.m_record);
            if (!size) return false;
            // A run whose characters are used up does not count and is stepped over like a format
            // record, with the offset set back to 0 for the next one.
            if (m_stream.IsRun(cursor.m_record) &&
                static_cast<std::uint32_t>(cursor.m_offset) < m_stream.RunLength(cursor.m_record))
                return true;
            if (!m_stream.IsRun(cursor.m_record)) m_stream.ApplyRecord(cursor.m_record, cursor.m_format);
            cursor.m_record += *size;
            cursor.m_offset = 0;
        }
        return false;
    };
    const auto current = [&] { return m_stream.RunChar(cursor.m_record, static_cast<std::size_t>(cursor.m_offset)); };
    if (!settle()) return false;
    // Line breaks belong to no segment but still count in the position, which keeps it in step
    // with the text. Settling again after each is needed because the break may be the last
    // character of its run.
    while (current() == kLineBreak) {
        ++cursor.m_offset;
        ++cursor.m_position;
        if (!settle()) return false;
    }
    format = cursor.m_format;
    position = cursor.m_position;
    std::int64_t lineEnd = 0;
    for (const GR_TextLine& line : lines) {
        // Running total of characters up to the end of the line holding position. With lines of 6
        // and 4 and position 7 it stops at 10, so the segment can take at most 3 characters.
        lineEnd += line.count;
        if (lineEnd > position) break;
    }
    text.clear();
    const std::uint32_t runLength = m_stream.RunLength(cursor.m_record);
    // Ends at the run's end, because format records may follow, at the end of the laid-out line,
    // or before a line break. The format taken above therefore holds for the whole piece.
    while (static_cast<std::uint32_t>(cursor.m_offset) < runLength && cursor.m_position < lineEnd &&
           current() != kLineBreak) {
        text.push_back(current());
        ++cursor.m_offset;
        ++cursor.m_position;
        if (m_alignment == kJustify) break;
    }
    return true;
}
