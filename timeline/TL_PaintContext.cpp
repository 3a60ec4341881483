/*
 * Paints a repaint's lines, rectangles, bars, pictures and text through one QPainter. While a
 * recording is set, the same calls are instead noted in it less its origin, or mark it as not
 * replayable. Inside a batch, DrawLine holds back a run of lines in one colour, so whatever paints
 * directly calls FlushLines first to keep the painting order. Lines end up in PaintTimelineLines,
 * which turns straight solid ones into filled rectangles where that gives the same pixels.
 * Coordinates stay unclamped until they are handed to Qt, and skin colours are read once and kept
 * for the context's lifetime.
 */
#include "timeline/TL_PaintContext.h"

#include "timeline/TL_Bitmap.h"
#include "timeline/TL_PaintCalls.h"

#include "gui/styled/ZUL_Style.h"
#include "platform/UT_QtString.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Fully opaque, so strokes that overlap in one colour leave the same pixels in whatever order they
// are painted.
QColor ToTimelineQColor(TL_Colour colour) {
    return QColor(static_cast<int>(TL_Red(colour)), static_cast<int>(TL_Green(colour)), static_cast<int>(TL_Blue(colour)),
                  255);
}

// Clamps x and y independently: (40000, 10) becomes (32766, 10), so a slanted line with an end out
// of range changes its slope, while one across or down stays straight.
QPoint ClampedTimelinePoint(std::int32_t x, std::int32_t y) { return {TL_ClampCoordinate(x), TL_ClampCoordinate(y)}; }

// Each corner clamped: the far edge stays where it was while it lies in range.
QRect ClampedTimelineRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    // The far edge is summed in 64 bits, since x + width may overflow 32, and the 1 comes off
    // because QRect's corners are inclusive. With x = 10 and width = 5 the columns are 10 to 14;
    // with x = 32760 and width = 100 they are 32760 to 32765. A width of 0 puts right one below
    // left, which QRect takes as empty.
    const std::int32_t left = TL_ClampCoordinate(x);
    const std::int32_t top = TL_ClampCoordinate(y);
    const std::int32_t right = TL_ClampCoordinate(static_cast<std::int64_t>(x) + width) - 1;
    const std::int32_t bottom = TL_ClampCoordinate(static_cast<std::int64_t>(y) + height) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The text's rectangle on one line, trailing blanks included.
QRect TimelineTextBounds(const QFont& font, const QString& text) {
    return QFontMetrics(font).boundingRect(QRect(), Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces, text);
}

// Leaves the painter with a pen one unit wide in the colour and style. Every property a fresh QPen
// would have is compared, because a caller of GetPainter may have set a pen that differs only in
// its cap, join or dash offset.
void SetTimelinePen(QPainter& painter, TL_Colour colour, Qt::PenStyle style = Qt::SolidLine) {
    // Runs of lines share their pen: keep the painter's when it is already the one wanted
    // (making a pen allocates).
    const QColor wanted = ToTimelineQColor(colour);
    // A reference into the painter's own state, so it must not be used after setPen below.
    const QPen& current = painter.pen();
    if (current.style() == style && current.color() == wanted && current.brush().style() == Qt::SolidPattern &&
        current.widthF() == 1.0 && current.capStyle() == Qt::SquareCap && current.joinStyle() == Qt::BevelJoin &&
        !current.isCosmetic() && current.dashOffset() == 0.0)
        return;
    QPen pen(wanted);
    pen.setWidth(1);
    pen.setStyle(style);
    painter.setPen(pen);
}

// Whether a solid one-pixel line lands on the pixels of the rectangle it spans: the raster
// painter, no smoothing and at most a shift by whole pixels.
bool MapsPixelsToPixels(QPainter& painter) {
    // A painter that is not active has no engine, and counts as one that cannot map pixels to
    // pixels.
    const QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster) return false;
    if (painter.testRenderHint(QPainter::Antialiasing)) return false;
    const QTransform transform = painter.deviceTransform();
    // The transform types are ordered by complexity, so this accepts none or a pure shift and
    // rejects scaling and rotation. A shift of 3.0 passes; one of 3.5 does not, as a filled
    // rectangle and a stroked line could then round to different pixels.
    return transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx()) &&
           transform.dy() == std::floor(transform.dy());
}

// The lines in one call of the painter, each end clamped. With asRectangles, solid lines
// across or down where the painter maps pixels to pixels are filled as the rectangles of
// their pixels, both ends included: the painter strokes a line pixel by pixel, and fills a
// rectangle row by row.
// A line of one pixel is a rectangle only with singlePixels.
void PaintTimelineLines(QPainter& painter, const TL_Line* lines, std::int32_t count, TL_Colour colour,
                        Qt::PenStyle style, bool asRectangles, bool singlePixels = false) {
    // Returns before the pen or brush is touched, so lines may be null when count is 0.
    if (count <= 0) return;
    thread_local std::vector<QLine> converted;  // reused: a repaint sends thousands of lines
    thread_local std::vector<QRect> filled;
    converted.clear();
    filled.clear();
    // Decided once for the whole call, as the painter's state is the same for each line. A dotted
    // style is never filled, since a rectangle would cover the gaps.
    const bool fill = asRectangles && style == Qt::SolidLine && MapsPixelsToPixels(painter);
    if (!fill) converted.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const TL_Line& line = lines[i];
        const QPoint from = ClampedTimelinePoint(line.x1, line.y1);
        const QPoint to = ClampedTimelinePoint(line.x2, line.y2);
        // A single pixel's line goes to the painter as a line, as does any slanted one.
        const bool across = from.y() == to.y();
        // Across and down together mean a single pixel, neither means a slanted line. So across !=
        // down picks the lines with exactly one straight direction, and singlePixels adds the
        // single pixel.
        const bool down = from.x() == to.x();
        if (fill && (across != down || (singlePixels && across))) {
            // The ends may come in either order, but QRect needs its top left first. Both its
            // corners are inclusive, so a line from (9, 5) to (3, 5) becomes the 7 by 1 rectangle
            // from (3, 5) to (9, 5).
            filled.emplace_back(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                                QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
        } else {
            converted.emplace_back(from, to);
        }
    }
    if (!filled.empty()) {
        // Without a pen drawRects paints just the inside; an outline would make each rectangle a
        // pixel larger. The brush is put back afterwards, so callers see no change to it.
        const QBrush brush = painter.brush();
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToTimelineQColor(colour));
        painter.drawRects(filled.data(), static_cast<int>(filled.size()));
        painter.setBrush(brush);
    }
    // Needed even when every line was filled: otherwise the NoPen set for the rectangles would
    // stay on the painter. Either way the painter ends up with the pen that stroking would have
    // left.
    SetTimelinePen(painter, colour, style);
    if (!converted.empty()) painter.drawLines(converted.data(), static_cast<int>(converted.size()));
}

}  // namespace

TL_Colour Lighten(TL_Colour colour) noexcept {
    // Tested before adding, so a channel never exceeds 255 and is not cut by the mask in
    // TL_MakeColour: 191 becomes 255, and so does 192, where a plain sum of 256 would wrap to 0.
    const auto up = [](std::uint32_t channel) { return channel > 191 ? 255u : channel + 64; };
    return TL_MakeColour(up(TL_Red(colour)), up(TL_Green(colour)), up(TL_Blue(colour)));
}

TL_Colour Darken(TL_Colour colour) noexcept {
    // The channels are unsigned, so the test must come before the subtraction: 63 - 64 would wrap
    // to a huge number instead of stopping at 0.
    const auto down = [](std::uint32_t channel) { return channel < 64 ? 0u : channel - 64; };
    return TL_MakeColour(down(TL_Red(colour)), down(TL_Green(colour)), down(TL_Blue(colour)));
}

// The cast gives null when the widget's style is of another class, and the colours then come from
// the defaults.
TL_PaintContext::TL_PaintContext(QPainter* painter, QWidget* widget)
    : TL_PaintContext(painter, widget,
                      widget != nullptr ? dynamic_cast<const ZUL_Style*>(widget->style()) : nullptr) {}

TL_PaintContext::TL_PaintContext(QPainter* painter, QWidget* widget, const ZUL_Style* skin)
    : m_painter(painter), m_widget(widget), m_style(skin) {}

// Draws what an unclosed batch still holds. The painter must outlive the context; if it has
// already been ended, the held lines are dropped, as nothing can be painted any more.
TL_PaintContext::~TL_PaintContext() {
    if (m_painter != nullptr && m_painter->isActive()) FlushLines();
}

QPainter* TL_PaintContext::GetPainter() {
    // What the caller paints through the painter goes past the recording, so a replay would lack
    // it.
    if (m_recording != nullptr) m_recording->MarkUnreplayable();
    FlushLines();
    return m_painter;
}

void TL_PaintContext::BeginLineBatch() {
    if (m_recording != nullptr) {
        // While recording, the batch is noted as a call and the depth stays as it is. A batch must
        // therefore begin and end on the same side of StartRecording and StopRecording, or the
        // depth goes out of step.
        m_recording->AddBatchBegin();
        return;
    }
    ++m_batchDepth;
}

void TL_PaintContext::EndLineBatch() {
    if (m_recording != nullptr) {
        m_recording->AddBatchEnd();
        return;
    }
    // Only closing the outermost batch paints: from depth 2 to 1 the lines stay held. An end
    // without a begin is ignored. Thus no lines are held while the depth is 0.
    if (m_batchDepth > 0 && --m_batchDepth == 0) FlushLines();
}

void TL_PaintContext::StartRecording(TL_PaintCalls* calls, std::int32_t originX, std::int32_t originY) {
    // Lines held so far belong to the picture before the recording, and must be on the painter
    // before anything replayed is painted over them. From here on DrawLine adds to the recording,
    // so no lines are held while it runs.
    FlushLines();
    m_recording = calls;
    m_recordingX = originX;
    m_recordingY = originY;
}

// The checks for a null and an inactive painter come first, since those after them use the
// painter.
bool TL_PaintContext::CanKeepPictures() {
    return m_keepsRowPictures && m_recording == nullptr && m_painter != nullptr && m_painter->isActive() &&
           MapsPixelsToPixels(*m_painter) && m_painter->opacity() == 1.0 &&
           m_painter->compositionMode() == QPainter::CompositionMode_SourceOver;
}

void TL_PaintContext::FlushLines() {
    if (m_heldLines.empty()) return;
    // Goes straight to PaintTimelineLines: DrawLines itself calls FlushLines, and with the list
    // still full the two would call each other without end.
    PaintTimelineLines(*m_painter, m_heldLines.data(), static_cast<std::int32_t>(m_heldLines.size()), m_heldColour,
                       Qt::SolidLine, m_linesAsRectangles);
    m_heldLines.clear();
}

// The fallback serves only when there is no skin; with one, a name it does not know gives black,
// even for FillColor, whose fallback is white. Since a value read is kept, a change of the skin's
// values shows only in a new context.
TL_Colour TL_PaintContext::SkinColour(const char* key, TL_Colour fallback) const {
    if (m_style == nullptr) return fallback;
    // Compares the pointers, not the characters, which is cheap for the string literals passed
    // here. Equal text at another address merely costs a second reading and entry. The pointer is
    // stored too, so a key must live as long as the context.
    for (const auto& [known, colour] : m_skinColours)
        if (known == key) return colour;
    const QColor colour(m_style->GetValue(QString::fromLatin1(key), QString()));
    // An empty or unknown name reads as black.
    const TL_Colour read = !colour.isValid() ? TL_MakeColour(0, 0, 0)
                                             : TL_MakeColour(static_cast<std::uint32_t>(colour.red()),
                                                             static_cast<std::uint32_t>(colour.green()),
                                                             static_cast<std::uint32_t>(colour.blue()));
    m_skinColours.emplace_back(key, read);
    return read;
}

TL_Colour TL_PaintContext::FillColor() const { return SkinColour("fill_color", TL_MakeColour(255, 255, 255)); }
TL_Colour TL_PaintContext::FillColorAlt() const { return SkinColour("fill_color_alt", TL_MakeColour(128, 128, 128)); }
TL_Colour TL_PaintContext::ExposureColor() const { return SkinColour("exposure_color", TL_MakeColour(0, 128, 0)); }
TL_Colour TL_PaintContext::ExposureColorAlt() const {
    return SkinColour("exposure_color_alt", TL_MakeColour(128, 128, 0));
}
TL_Colour TL_PaintContext::KeyframeColor() const { return SkinColour("keyframe_color", TL_MakeColour(0, 0, 0)); }
TL_Colour TL_PaintContext::MarkerColor() const { return SkinColour("marker_color", TL_MakeColour(255, 0, 0)); }
TL_Colour TL_PaintContext::LineColor() const { return SkinColour("line_color", TL_MakeColour(0, 0, 0)); }
TL_Colour TL_PaintContext::SelectedColor() const { return SkinColour("selected_color", TL_MakeColour(100, 100, 100)); }
TL_Colour TL_PaintContext::SelectedColorAlt() const {
    return SkinColour("selected_color_alt", TL_MakeColour(255, 255, 255));
}
// Shares its key with TextColor, so the two differ only in their fallback, white here and black
// there, when there is no skin.
TL_Colour TL_PaintContext::TextColorOnSelection() const { return SkinColour("text_color", TL_MakeColour(255, 255, 255)); }
TL_Colour TL_PaintContext::TextColor() const { return SkinColour("text_color", TL_MakeColour(0, 0, 0)); }

void TL_PaintContext::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TL_Colour colour) {
    if (m_recording != nullptr) {
        // With the origin at (100, 40), a line starting at (130, 45) is recorded as starting at
        // (30, 5), so equal rows at different places give equal recordings.
        m_recording->AddLine({x1 - m_recordingX, y1 - m_recordingY, x2 - m_recordingX, y2 - m_recordingY}, colour);
        return;
    }
    if (m_batchDepth > 0) {
        // The held lines share one colour, so a new colour first paints the run so far. This also
        // keeps a later line on top of an earlier one where they cross.
        if (!m_heldLines.empty() && colour != m_heldColour) FlushLines();
        m_heldColour = colour;
        m_heldLines.push_back({x1, y1, x2, y2});
        return;
    }
    SetTimelinePen(*m_painter, colour);
    m_painter->drawLine(ClampedTimelinePoint(x1, y1), ClampedTimelinePoint(x2, y2));
}

namespace {

// The lines less the recording's origin, into a list reused from call to call.
const TL_Line* RecordedLines(const TL_Line* lines, std::int32_t count, std::int32_t originX, std::int32_t originY) {
    // The returned pointer leads into this list and holds only until the next call on the same
    // thread.
    thread_local std::vector<TL_Line> moved;
    moved.clear();
    for (std::int32_t i = 0; i < count; ++i)
        moved.push_back({lines[i].x1 - originX, lines[i].y1 - originY, lines[i].x2 - originX, lines[i].y2 - originY});
    return moved.data();
}

}  // namespace

void TL_PaintContext::DrawLines(const TL_Line* lines, std::int32_t count, TL_Colour colour, bool dotted) {
    if (m_recording != nullptr) {
        // An empty list adds no call, so a recording does not differ from another by a call that
        // paints nothing.
        if (lines == nullptr || count <= 0) return;
        m_recording->AddLines(RecordedLines(lines, count, m_recordingX, m_recordingY), count, colour, dotted);
        return;
    }
    FlushLines();
    PaintTimelineLines(*m_painter, lines, count, colour, dotted ? Qt::DotLine : Qt::SolidLine, m_linesAsRectangles);
}

void TL_PaintContext::FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                               TL_Colour colour) {
    // Only the position is moved by the origin; width and height are the same wherever the
    // rectangle lies.
    if (m_recording != nullptr) {
        m_recording->AddRect(x - m_recordingX, y - m_recordingY, width, height, colour);
        return;
    }
    FlushLines();
    m_painter->fillRect(ClampedTimelineRect(x, y, width, height), ToTimelineQColor(colour));
}

bool TL_PaintContext::FillsLines() { return m_linesAsRectangles && MapsPixelsToPixels(*m_painter); }

void TL_PaintContext::FillSpans(const TL_Line* spans, std::int32_t count, TL_Colour colour) {
    if (m_recording != nullptr) {
        if (spans == nullptr || count <= 0) return;
        m_recording->AddSpans(RecordedLines(spans, count, m_recordingX, m_recordingY), count, colour);
        return;
    }
    FlushLines();
    // Asks for rectangles whatever SetLinesAsRectangles says, single pixels included: a span from
    // (7, 3) to (7, 3) fills that one pixel. PaintTimelineLines still strokes the spans if the
    // painter does not map pixels to pixels.
    PaintTimelineLines(*m_painter, spans, count, colour, Qt::SolidLine, true, true);
}

void TL_PaintContext::FillPattern(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    if (m_recording != nullptr) {
        m_recording->AddPattern(x - m_recordingX, y - m_recordingY, width, height);
        return;
    }
    FlushLines();
    m_painter->fillRect(ClampedTimelineRect(x, y, width, height), QBrush(Qt::black, Qt::Dense4Pattern));
}

void TL_PaintContext::FillPolygon(const TL_Point* points, std::int32_t count, TL_Colour colour) {
    if (points == nullptr || count <= 0) return;
    if (m_recording != nullptr) {
        // The caller's points are const, so the move by the origin is done on a copy.
        std::vector<TL_Point> moved(points, points + count);
        for (TL_Point& point : moved) point = {point.x - m_recordingX, point.y - m_recordingY};
        m_recording->AddPolygon(moved.data(), count, colour);
        return;
    }
    FlushLines();
    QPainterPath path;
    path.moveTo(ClampedTimelinePoint(points[0].x, points[0].y));
    for (std::int32_t i = 1; i < count; ++i) path.lineTo(ClampedTimelinePoint(points[i].x, points[i].y));
    path.closeSubpath();
    // The outline is stroked in the fill's colour, so the pixels along the edges belong to the
    // shape too.
    SetTimelinePen(*m_painter, colour);
    m_painter->setBrush(ToTimelineQColor(colour));
    m_painter->drawPath(path);
    // The brush is cleared, not restored: whoever uses the painter next has to set the brush it
    // needs.
    m_painter->setBrush(Qt::NoBrush);
}

void TL_PaintContext::DrawBar(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, TL_Colour light,
                              TL_Colour fill, TL_Colour dark, bool leftEdge, bool rightEdge, bool topSolid,
                              bool bottomSolid, std::int32_t tickStep) {
    // A row of one bar, so single bars and rows share the same strokes and corners.
    const TL_BarSpan bar{x, width, leftEdge, rightEdge};
    DrawBars(&bar, 1, y, height, light, fill, dark, topSolid, bottomSolid, tickStep);
}

// Has no recording branch of its own: it paints only through FillRect and DrawLines, which record
// when needed. The kinds of stroke go left, right, top, bottom, ticks, and a later kind wins where
// they meet, so a solid top covers the upper end of the right edge and a solid bottom the lower
// end of the left one.
void TL_PaintContext::DrawBars(const TL_BarSpan* bars, std::int32_t count, std::int32_t y, std::int32_t height,
                               TL_Colour light, TL_Colour fill, TL_Colour dark, bool topSolid, bool bottomSolid,
                               std::int32_t tickStep) {
    if (bars == nullptr || count <= 0 || height <= 2) return;
    FlushLines();
    // The last row inside the bar: y = 10 and height = 8 give 17. The lambda right gives the last
    // column in the same way.
    const std::int32_t bottom = y + height - 1;
    const auto shown = [](const TL_BarSpan& bar) { return bar.width > 2; };
    const auto right = [](const TL_BarSpan& bar) { return bar.x + bar.width - 1; };
    // The strokes of one bar overlap at its corners; those of different bars never do, so
    // each kind of stroke of all the bars can go at once, kind after kind.
    // The fills come first and never overlap: bars that touch take one fill.
    for (std::int32_t i = 0; i < count;) {
        if (!shown(bars[i])) {
            ++i;
            continue;
        }
        const std::int32_t left = bars[i].x;
        std::int32_t end = left + bars[i].width;
        // The inner loop moves i past each bar it takes in, so the outer one has no step. Bars at
        // 10 and 15 with widths 5 and 4 make one fill of 9 from x = 10. A gap or a bar too narrow
        // to be shown ends the run; bars not listed from left to right just take more fills.
        for (++i; i < count && shown(bars[i]) && bars[i].x == end; ++i) end += bars[i].width;
        FillRect(left, y, end - left, height, fill);
    }
    // A member, so its storage is reused between calls. Each stroke clears it, lets the given
    // lambda append lines for the shown bars and paints them at once; if nothing was appended,
    // DrawLines paints nothing.
    std::vector<TL_Line>& lines = m_scratchLines;
    const auto stroke = [&](auto&& wanted, TL_Colour colour, bool dotted) {
        lines.clear();
        for (std::int32_t i = 0; i < count; ++i)
            if (shown(bars[i])) wanted(bars[i]);
        DrawLines(lines.data(), static_cast<std::int32_t>(lines.size()), colour, dotted);
    };
    stroke([&](const TL_BarSpan& bar) { if (bar.leftEdge) lines.push_back({bar.x, y, bar.x, bottom}); }, light, false);
    stroke([&](const TL_BarSpan& bar) { if (bar.rightEdge) lines.push_back({right(bar), y, right(bar), bottom}); },
           dark, false);
    stroke([&](const TL_BarSpan& bar) { lines.push_back({bar.x, y, right(bar), y}); }, light, !topSolid);
    stroke(
        [&](const TL_BarSpan& bar) {
            // Solid bottoms of bars that touch make one line (dotted ones start their dots anew).
            if (bottomSolid && !lines.empty() && lines.back().x2 + 1 == bar.x) {
                // If the last line ends at 14 and this bar starts at 15, that line is lengthened
                // to this bar's last column.
                lines.back().x2 = right(bar);
                return;
            }
            lines.push_back({bar.x, bottom, right(bar), bottom});
        },
        dark, !bottomSolid);
    // Also keeps the division below from dividing by 0. A negative step gives no ticks, as the
    // quotient is then never above 0.
    if (tickStep == 0) return;
    stroke(
        [&](const TL_BarSpan& bar) {
            const std::int32_t ticks = bar.width / tickStep;
            // A bar with a left edge skips k = 0, where the edge already stands. With width 50 and
            // tickStep 20, ticks is 2: such a bar gets a tick at x + 20, and one without the edge
            // also gets one at x. When the width is a multiple of the step, the tick at the far
            // end falls to the next bar.
            for (std::int32_t k = bar.leftEdge ? 1 : 0; k < ticks; ++k) {
                const std::int32_t tickX = bar.x + k * tickStep;
                // Leaves out ticks at or left of the window's first column, judged by the window
                // coordinate even while recording. A tick is 3 pixels high, which fits since bars
                // of height 2 or less have returned above.
                if (tickX > 0) lines.push_back({tickX, bottom, tickX, bottom - 2});
            }
        },
        dark, false);
}

void TL_PaintContext::DrawBitmap(std::int32_t x, std::int32_t y, const TL_Bitmap& picture) {
    FlushLines();
    const auto* qtPicture = dynamic_cast<const TL_BitmapQT*>(picture.GetImplementation());
    // A picture with another kind of implementation, or none, paints nothing and leaves the
    // recording replayable.
    if (qtPicture == nullptr) return;
    const QPixmap pixmap = qtPicture->GetPixmap();
    if (m_recording != nullptr) {
        // A picture with transparency blends with what lies below it: kept on its own it
        // would blend twice, so it is painted directly.
        if (pixmap.isNull()) return;
        if (pixmap.hasAlphaChannel()) {
            m_recording->MarkUnreplayable();
            return;
        }
        // Qt's cache key identifies the pixmap's contents, so recordings can be compared without
        // reading pixels.
        m_recording->AddBitmap(x - m_recordingX, y - m_recordingY, picture, pixmap.cacheKey(), pixmap.width(),
                               pixmap.height());
        return;
    }
    if (!pixmap.isNull()) m_painter->drawPixmap(ClampedTimelinePoint(x, y), pixmap);
}

void TL_PaintContext::DrawCheckBox(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                   bool enabled, bool on) {
    if (m_recording != nullptr) {
        m_recording->MarkUnreplayable();
        return;
    }
    FlushLines();
    QStyleOptionButton option;
    // Must come before rect and state are set, because initFrom fills in both from the widget.
    // State is then replaced as a whole, so the widget's own focus or hover does not show on the
    // box.
    if (m_widget != nullptr) option.initFrom(m_widget);
    option.rect = ClampedTimelineRect(x, y, width, height);
    option.state = (enabled ? QStyle::State_Enabled : QStyle::State_None) | (on ? QStyle::State_On : QStyle::State_Off);
    QStyle* style = m_widget != nullptr ? m_widget->style() : nullptr;
    // Without a widget there is no style to draw with, and nothing is painted.
    if (style != nullptr) style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, m_painter, m_widget);
}

void TL_PaintContext::SetTextFont(std::int32_t pixelSize, std::int32_t styleFlags) {
    QFont font = m_painter->font();
    // A size of 0 or less keeps the painter's current size. Weight and slant are set both ways, so
    // a bold or italic text does not affect the next one. The font stays on the painter.
    if (pixelSize > 0) font.setPixelSize(pixelSize);
    font.setWeight((styleFlags & kBold) != 0 ? QFont::Bold : QFont::Normal);
    font.setItalic((styleFlags & kItalic) != 0);
    m_painter->setFont(font);
}

void TL_PaintContext::MeasureText(std::int32_t pixelSize, const UT_String& text, std::int32_t& width,
                                  std::int32_t& height, std::int32_t styleFlags) {
    if (m_recording != nullptr) m_recording->MarkUnreplayable();  // it sets the painter's font
    SetTextFont(pixelSize, styleFlags);
    QString measured = UT_QStringFromWString(text);
    if ((styleFlags & kItalic) != 0) measured += QLatin1Char(' ');
    const QRect bounds = TimelineTextBounds(m_painter->font(), measured);
    // QRect's right and bottom are the last pixels inside, hence the 1 added to each difference.
    width = bounds.right() - bounds.left() + 1;
    height = bounds.bottom() - bounds.top() + 1;
}

std::int32_t TL_PaintContext::MeasureTextWidth(std::int32_t pointSize, const UT_String& text) {
    // Works on a copy of the font, so the painter stays unchanged and a recording stays
    // replayable, unlike in MeasureText. The size is in points here, not pixels, and the weight
    // and slant are those the painter has at the time.
    QFont font = m_painter->font();
    if (pointSize > 0) font.setPointSize(pointSize);
    const QRect bounds = TimelineTextBounds(font, UT_QStringFromWString(text));
    return bounds.right() - bounds.left() + 1;
}

void TL_PaintContext::DrawText(std::int32_t x, std::int32_t y, std::int32_t pixelSize, const UT_String& text,
                               TL_Colour colour, std::int32_t styleFlags) {
    if (m_recording != nullptr) {
        m_recording->MarkUnreplayable();
        return;
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Does more than measure: it leaves the font for this text on the painter, and drawText below
    // relies on that.
    MeasureText(pixelSize, text, width, height, styleFlags);
    FlushLines();
    SetTimelinePen(*m_painter, colour);
    // The rectangle has the measured size, including the extra space of an italic text, though the
    // text itself is drawn without that space.
    m_painter->drawText(ClampedTimelineRect(x, y, width, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        UT_QStringFromWString(text));
}
