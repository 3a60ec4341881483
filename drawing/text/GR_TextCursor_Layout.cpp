#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/text/FM_Style.h"
#include "drawing/text/FontManagerWrap.h"
#include "drawing/text/GR_TextCursor.h"
#include "drawing/text/GR_TextLayer.h"
#include "drawing/text/GR_TextStream.h"
#include "geometry/GR_Matrix2d.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Glyph data is 26.6 units at 72 points: 4608 units per em.
constexpr double kGlyphUnitsPerEm = 72.0 * 64.0;

// Characters, width, ascent and descent gathered for a character, a word or a line.
struct Measure {
    std::int32_t count = 0;
    double width = 0.0;
    double ascent = 0.0;
    double descent = 0.0;

    void Add(const Measure& other) {
        count += other.count;
        width += other.width;
        ascent = std::max(ascent, other.ascent);
        descent = std::max(descent, other.descent);
    }
};

struct FaceExtent {
    double ascent = 0.0;
    double descent = 0.0;
};

FaceExtent FaceExtentOf(std::int32_t family, std::int32_t style, double scale) {
    std::int32_t unitsPerEm = 0;
    FM_SizeMetrics metrics;
    if (FontManagerWrap::instance().getFaceMetrics(family, style, unitsPerEm, metrics) != FontManagerWrap::kOk)
        return {};
    return {std::max(0.0, metrics.ascender * scale), std::max(0.0, -metrics.descender * scale)};
}

// Adds the glyph's contours to the layer as closed strokes filled on side 1 with color; each
// stroke point is scaled, then moved to the pen, then mapped by outer when given.
void ConvertGlyph(FM_const_StrokeIterator it, const FM_const_StrokeIterator& end, double scale, GR_Point2d pen,
                  const GR_Matrix2d* outer, GR_Color* color, GR_Layer& layer) {
    const auto place = [&](std::int32_t x, std::int32_t y) {
        const GR_Point2d p{pen.x + x * scale, pen.y + y * scale};
        return outer != nullptr ? outer->TransformPoint(p) : p;
    };
    GR_ColoredBezierPath2d path;
    const auto flush = [&] {
        if (path.GetPointCount() == 0) return;
        path.SetSideColor(1, color);
        path.SetSideColor(0, nullptr);
        (void)layer.CreateStroke(path);
        path = GR_ColoredBezierPath2d();
    };
    GR_Point2d current;
    while (!(it == end)) {
        ++it;
        const std::int32_t type = it.GetType();
        if (type == FM_const_StrokeIterator::kNone) break;
        if (type == FM_const_StrokeIterator::kMoveTo) {
            flush();
            current = place(it.GetCoord(0), it.GetCoord(1));
            continue;
        }
        const auto degree = static_cast<unsigned>(type);
        GR_Bezier2d segment(degree);
        segment.SetControlPoint(0, current);
        for (unsigned i = 0; i < degree; ++i)
            segment.SetControlPoint(i + 1, place(it.GetCoord(static_cast<int>(2 * i)), it.GetCoord(static_cast<int>(2 * i + 1))));
        current = segment.GetControlPoint(degree);
        path.AppendSegment(segment);
    }
    flush();
}

double ScaleOf(const GR_TextFormat& format) {
    return format.size * GR_TextLayer::kTextUnitsPerPoint / kGlyphUnitsPerEm;
}

// What the walk needs of one glyph, asked of the font manager once per layout.
struct GlyphInfo {
    bool usable = false;  // box and strokes to be had
    GR_BoundingBox box;
    FM_const_StrokeIterator strokesBegin;
    FM_const_StrokeIterator strokesEnd;
    std::int32_t advance = 0;
    bool hasAdvance = false;
};

// The glyphs of one family and style: the first 256 characters in a table, others in a map.
struct FaceGlyphs {
    std::int32_t family = 0;
    std::int32_t style = 0;
    std::vector<std::unique_ptr<GlyphInfo>> table = std::vector<std::unique_ptr<GlyphInfo>>(256);
    std::unordered_map<char16_t, std::unique_ptr<GlyphInfo>> others;
    std::unordered_map<std::uint32_t, std::optional<std::pair<std::int32_t, std::int32_t>>> kerning;
    std::optional<FaceExtent> extent;  // at glyph scale 1

    const GlyphInfo& Get(char16_t c) {
        std::unique_ptr<GlyphInfo>& slot = c < 256 ? table[c] : others[c];
        if (!slot) {
            slot = std::make_unique<GlyphInfo>();
            FontManagerWrap& fonts = FontManagerWrap::instance();
            slot->usable = fonts.getGlyphBox(family, style, c, slot->box) == FontManagerWrap::kOk &&
                           fonts.getGlyphStrokes(family, style, c, slot->strokesBegin, slot->strokesEnd) ==
                               FontManagerWrap::kOk;
            slot->hasAdvance = fonts.getAdvance(family, style, c, slot->advance) == FontManagerWrap::kOk;
        }
        return *slot;
    }
    // The pair kerning in glyph units; nothing when the manager has none for the pair.
    std::optional<std::pair<std::int32_t, std::int32_t>> Kerning(char16_t left, char16_t right) {
        // Pairs of the first 128 characters with a horizontal kerning that fits 16 bits are
        // kept in a table (filled on demand), the rest in the map.
        std::uint32_t* slot = nullptr;
        if (left < 128 && right < 128) {
            if (asciiKerning.empty()) asciiKerning.resize(128 * 128);
            slot = &asciiKerning[left * 128u + right];
            if ((*slot & kKnown) != 0) {
                if ((*slot & kHasValue) == 0) return std::nullopt;
                return std::pair<std::int32_t, std::int32_t>{static_cast<std::int16_t>(*slot & 0xffffu), 0};
            }
        }
        const auto& value = KerningFromMap(left, right);
        if (slot != nullptr) {
            if (!value)
                *slot = kKnown;
            else if (value->second == 0 && value->first >= INT16_MIN && value->first <= INT16_MAX)
                *slot = kKnown | kHasValue | (static_cast<std::uint32_t>(value->first) & 0xffffu);
        }
        return value;
    }
    static constexpr std::uint32_t kKnown = 1u << 31;
    static constexpr std::uint32_t kHasValue = 1u << 30;
    std::vector<std::uint32_t> asciiKerning;

    const std::optional<std::pair<std::int32_t, std::int32_t>>& KerningFromMap(char16_t left, char16_t right) {
        const auto key = static_cast<std::uint32_t>(left) << 16 | right;
        auto found = kerning.find(key);
        if (found == kerning.end()) {
            std::int32_t x = 0;
            std::int32_t y = 0;
            std::optional<std::pair<std::int32_t, std::int32_t>> value;
            if (FontManagerWrap::instance().getKerning(family, style, left, right, FontManagerWrap::kGlyphSize, x,
                                                       y) == FontManagerWrap::kOk)
                value.emplace(x, y);
            found = kerning.emplace(key, value).first;
        }
        return found->second;
    }
    FaceExtent Extent(double scale) {
        if (!extent) extent = FaceExtentOf(family, style, 1.0);
        return {extent->ascent * scale, extent->descent * scale};
    }
};

}  // namespace

// Glyph data by family index and style, kept per thread for the font manager instance it came
// from: the manager finds a face by its family's name, which costs more than a whole layout
// step, so every glyph, kerning pair and face extent is asked of it once. Its glyphs live as
// long as the manager, and family indices keep their names.
struct FaceGlyphTables {
    std::uint64_t generation = 0;
    std::vector<std::unique_ptr<FaceGlyphs>> faces;

    static FaceGlyphTables& Current() {
        thread_local FaceGlyphTables tables;
        const std::uint64_t generation = FontManagerWrap::instance().getGeneration();
        if (tables.generation != generation) {
            tables.faces.clear();
            tables.generation = generation;
        }
        return tables;
    }
    FaceGlyphs& Face(std::int32_t family, std::int32_t style) {
        for (const auto& face : faces)
            if (face->family == family && face->style == style) return *face;
        faces.push_back(std::make_unique<FaceGlyphs>());
        faces.back()->family = family;
        faces.back()->style = style;
        return *faces.back();
    }
};

// What one layout (the line table pass included) keeps: the glyph tables, and the style
// chosen for each family and format flags met, chosen (and a substitution reported) once.
struct GR_TextCursor::LayoutMemo {
    FaceGlyphTables& tables = FaceGlyphTables::Current();
    std::vector<std::pair<std::array<std::int32_t, 3>, std::int32_t>> styles;

    FaceGlyphs& Face(std::int32_t family, std::int32_t style) { return tables.Face(family, style); }
    std::int32_t ChooseStyle(const GR_TextFormat& format) {
        const std::array<std::int32_t, 3> key{format.font, format.bold ? 1 : 0, format.italic ? 1 : 0};
        for (const auto& [flags, style] : styles)
            if (flags == key) return style;
        std::int32_t style = FM_Style::FromFlags(format.bold, format.italic);
        (void)GR_TextLayer::ChooseStyle(format.font, format.bold, format.italic, style);
        styles.emplace_back(key, style);
        return style;
    }
};

bool GR_TextCursor::Layout(std::int32_t mode, const GR_Matrix2d* outer, std::int32_t first, std::int32_t last,
                           std::int32_t width, std::int32_t alignment, std::int32_t /*reservedA*/,
                           std::int32_t /*reservedB*/, std::int32_t indent, std::int32_t spacing,
                           const GR_TextLayoutOutput& output) const {
    LayoutMemo memo;
    return Layout(mode, outer, first, last, width, alignment, indent, spacing, output, memo);
}

namespace {

// Whether the output has what the mode writes; starts the box of kLayoutBox.
bool PrepareOutput(std::int32_t mode, const GR_TextLayoutOutput& output) {
    switch (mode) {
    case GR_TextCursor::kLayoutBox:
        if (output.box == nullptr) return false;
        *output.box = GR_BoundingBox(0.0, 0.0, 0.0, 100.0);
        return true;
    case GR_TextCursor::kLayoutStrokes:
    case GR_TextCursor::kLayoutSelectionStrokes:
        return output.layer != nullptr;
    case GR_TextCursor::kLayoutSelectionBoxes:
        return output.boxes != nullptr;
    case GR_TextCursor::kLayoutLines:
        return output.lines != nullptr;
    case GR_TextCursor::kLayoutOrigins:
    case GR_TextCursor::kLayoutHitPoints:
        return output.points != nullptr;
    case GR_TextCursor::kLayoutCaret:
        return output.caret != nullptr;
    default:
        return false;
    }
}

// One walk over the text in one mode: the pen, the line of the line table it is on, and the
// measures of the character, word and line that the line table pass builds. Characters come
// in text order through Place; Finish adds the empty character at the end of the text.
class LayoutWalk {
public:
    LayoutWalk(std::int32_t mode, const GR_Matrix2d* outer, const std::vector<GR_TextLine>& table,
               std::int32_t width, std::int32_t alignment, std::int32_t indent, std::int32_t spacing,
               const GR_TextLayoutOutput& output)
        : m_mode(mode), m_outer(outer), m_table(table), m_width(width), m_wrap(std::max(width, 0)),
          m_alignment(alignment), m_spacing(spacing), m_output(output), m_penX(indent),
          m_line(table.empty() ? GR_TextLine() : table.front()) {
        m_penX += AlignmentOffset();
        m_current.width = indent;
    }

    // Places character c (at index in the text) of the face and format; false when the walk
    // is over (the caret was found).
    bool Place(char16_t c, std::int32_t index, FaceGlyphs& face, const GR_TextFormat& format, double scale,
               std::int32_t caretIndex, std::int32_t first, std::int32_t last) {
        m_word.Add(m_character);
        m_character = Measure();
        m_character.count = 1;
        const GlyphInfo& glyph = face.Get(c);
        const bool usable = c != GR_TextLayer::kLineBreak && glyph.usable;
        if (m_mode == GR_TextCursor::kLayoutLines || m_mode == GR_TextCursor::kLayoutCaret) {
            const FaceExtent extent = face.Extent(scale);
            m_character.ascent = extent.ascent;
            m_character.descent = extent.descent;
        }
        ApplySpacing(c, face, format, scale);
        if (m_mode != GR_TextCursor::kLayoutLines) StepAlongLine();
        if (m_mode == GR_TextCursor::kLayoutCaret && index == caretIndex) {
            *m_output.caret = {Map({m_penX, m_penY - m_character.descent}), Map({m_penX, m_penY + m_character.ascent})};
            return false;
        }
        const bool selected = index >= first && index < last;
        Emit(glyph, c, usable, selected, format, scale);
        Advance(glyph, c, scale);
        if (m_mode == GR_TextCursor::kLayoutLines) MeasureLine(c);
        m_previous = c;
        return true;
    }

    // The empty character in the last format, with the face's extent at its end.
    void Finish(FaceExtent end) {
        const std::int32_t mode = m_mode;
        if (mode == GR_TextCursor::kLayoutBox || mode == GR_TextCursor::kLayoutCaret) {
            if (m_line.count > 0 && m_consumed >= m_line.count && m_previous == GR_TextLayer::kLineBreak) NextLine();
            if (mode == GR_TextCursor::kLayoutCaret) {
                *m_output.caret = {Map({m_penX, m_penY - end.descent}), Map({m_penX, m_penY + end.ascent})};
            } else {
                m_output.box->AddPoint({m_output.box->GetXMin(), m_penY - end.descent});
                if (m_width < 1) m_output.box->AddPoint({m_penX, m_output.box->GetYMax()});
            }
        }
        if (mode == GR_TextCursor::kLayoutLines) {
            m_current.Add(m_word);
            m_current.Add(m_character);
            m_current.ascent = std::max(m_current.ascent, end.ascent);
            m_current.descent = std::max(m_current.descent, end.descent);
            const bool trailingSpace = m_previous == 32;
            if (trailingSpace) m_current.width -= m_trailingSpaceWidth;
            AppendLine(!trailingSpace, false);
        }
        if (m_output.boxes != nullptr && !m_selectionBox.IsEmpty()) m_output.boxes->push_back(m_selectionBox);
    }

private:
    [[nodiscard]] GR_Point2d Map(GR_Point2d p) const { return m_outer != nullptr ? m_outer->TransformPoint(p) : p; }

    [[nodiscard]] double AlignmentOffset() const {
        if (m_alignment == GR_TextLayer::kCentre) return (m_wrap - m_line.width) / 2;
        if (m_alignment == GR_TextLayer::kRight) return m_wrap - m_line.width;
        return 0.0;
    }

    // Pair kerning against the previous character and the format's letter spacing.
    void ApplySpacing(char16_t c, FaceGlyphs& face, const GR_TextFormat& format, double scale) {
        if (format.kerning && m_previous != 0) {
            if (const auto kerning = face.Kerning(m_previous, c)) {
                m_penX += kerning->first * scale;
                m_penY += kerning->second * scale;
                m_word.width += kerning->first * scale;
            }
        }
        if (format.spacing != 0) {
            const double letterSpacing = format.spacing * GR_TextLayer::kTextUnitsPerPoint;
            m_penX += letterSpacing;
            m_word.width += letterSpacing;
        }
    }

    // Counts the character on its line of the table: a full line moves the pen to the next,
    // and a justified line spreads its spare width over its gaps.
    void StepAlongLine() {
        if (m_line.count > 0 && m_consumed >= m_line.count) NextLine();
        if (m_alignment == GR_TextLayer::kJustify && m_consumed > 0 && m_width >= 1 &&
            m_lineIndex + 1 < m_table.size() && m_line.endsWithBreak == 0) {
            const std::int32_t gaps = m_line.count - 1 - (m_line.noTrailingSpace != 0 ? 0 : 1);
            if (gaps > 0) m_penX += std::max(0.0, (m_width - static_cast<double>(m_line.width)) / gaps);
        }
        ++m_consumed;
    }

    void NextLine() {
        if (m_output.boxes != nullptr && !m_selectionBox.IsEmpty()) m_output.boxes->push_back(m_selectionBox);
        m_selectionBox.Reset();
        const double oldDescent = m_line.descent;
        ++m_lineIndex;
        m_line = m_lineIndex < m_table.size() ? m_table[m_lineIndex] : GR_TextLine();
        m_penX = AlignmentOffset();
        m_penY -= oldDescent + m_line.ascent + m_spacing;
        m_consumed = 0;
    }

    // What the mode makes of the glyph at the pen: boxes, strokes, origins.
    void Emit(const GlyphInfo& glyph, char16_t c, bool usable, bool selected, const GR_TextFormat& format,
              double scale) {
        const std::int32_t mode = m_mode;
        const bool visible = usable && c != 32;
        const GR_BoundingBox& glyphBox = glyph.box;
        const auto placedCorner = [&](double x, double y) { return GR_Point2d{m_penX + x * scale, m_penY + y * scale}; };
        if (visible && m_output.boxes != nullptr && selected) {
            m_selectionBox.AddPoint(placedCorner(glyphBox.GetXMin(), glyphBox.GetYMin()));
            m_selectionBox.AddPoint(placedCorner(glyphBox.GetXMax(), glyphBox.GetYMax()));
        }
        if (mode == GR_TextCursor::kLayoutBox && visible) {
            // The other two corners add nothing to an axis-aligned box.
            m_output.box->AddPoint(placedCorner(glyphBox.GetXMin(), glyphBox.GetYMin()));
            m_output.box->AddPoint(placedCorner(glyphBox.GetXMax(), glyphBox.GetYMax()));
        }
        if ((mode == GR_TextCursor::kLayoutStrokes || (mode == GR_TextCursor::kLayoutSelectionStrokes && selected)) &&
            usable) {
            const std::uint64_t id = format.colorId;
            const UT_SharePtr<GR_Color> color = GR_Color::CreateFromId(
                UT_UniqueId(static_cast<std::uint32_t>(id >> 32), static_cast<std::uint32_t>(id)));
            ConvertGlyph(glyph.strokesBegin, glyph.strokesEnd, scale, {m_penX, m_penY}, m_outer, color.Get(),
                         *m_output.layer);
        }
        if (mode == GR_TextCursor::kLayoutOrigins) m_output.points->push_back(Map({m_penX, m_penY}));
    }

    // Moves the pen past the glyph (a line break has no advance), noting hit points.
    void Advance(const GlyphInfo& glyph, char16_t c, double scale) {
        if (c == GR_TextLayer::kLineBreak) {
            if (m_mode == GR_TextCursor::kLayoutHitPoints) m_output.points->push_back(Map({m_penX + 100.0, m_penY}));
            return;
        }
        const double scaled = glyph.hasAdvance ? glyph.advance * scale : 0.0;
        if (m_mode == GR_TextCursor::kLayoutHitPoints) m_output.points->push_back(Map({m_penX + scaled / 2, m_penY}));
        m_penX += scaled;
        m_character.width = scaled;
    }

    // The line table: a space ends a word, a line break a line, and a word past the wrap width
    // starts a new line (or, alone on its line, is cut there).
    void MeasureLine(char16_t c) {
        if (c == 32) {
            m_trailingSpaceWidth = m_character.width;
            if (!(m_width >= 1 && m_word.width + m_current.width >= m_width)) {
                m_current.Add(m_word);
                m_current.Add(m_character);
                m_lastSpaceWidth = m_character.width;
                m_word = Measure();
                m_character = Measure();
            }
        } else if (c == GR_TextLayer::kLineBreak) {
            m_current.Add(m_word);
            m_current.Add(m_character);
            AppendLine(false, true);
            m_word = Measure();
            m_character = Measure();
        } else if (m_width > 0 && m_word.width + m_current.width + m_character.width > m_width) {
            if (m_current.count > 0) {
                m_current.width -= m_lastSpaceWidth;
                AppendLine(false, false);
            } else {
                m_current.Add(m_word);
                AppendLine(true, false);
                m_word = Measure();
            }
        }
        if (c != 32) m_trailingSpaceWidth = 0.0;
    }

    void AppendLine(bool noTrailingSpace, bool endsWithBreak) {
        m_output.lines->push_back({m_current.count, static_cast<float>(m_current.width),
                                   static_cast<float>(m_current.ascent), static_cast<float>(m_current.descent),
                                   static_cast<std::uint8_t>(noTrailingSpace), static_cast<std::uint8_t>(endsWithBreak)});
        m_current = Measure();
    }

    const std::int32_t m_mode;
    const GR_Matrix2d* m_outer;
    const std::vector<GR_TextLine>& m_table;
    const std::int32_t m_width;
    const double m_wrap;
    const std::int32_t m_alignment;
    const std::int32_t m_spacing;
    const GR_TextLayoutOutput& m_output;
    double m_penX = 0.0;
    double m_penY = 0.0;
    std::size_t m_lineIndex = 0;
    GR_TextLine m_line;
    std::int32_t m_consumed = 0;  // characters of the current line placed so far
    GR_BoundingBox m_selectionBox;
    Measure m_character;
    Measure m_word;
    Measure m_current;  // the line being measured (line table)
    double m_lastSpaceWidth = 0.0;
    double m_trailingSpaceWidth = 0.0;
    char16_t m_previous = 0;
};

}  // namespace

bool GR_TextCursor::Layout(std::int32_t mode, const GR_Matrix2d* outer, std::int32_t first, std::int32_t last,
                           std::int32_t width, std::int32_t alignment, std::int32_t indent, std::int32_t spacing,
                           const GR_TextLayoutOutput& output, LayoutMemo& memo) const {
    if (!PrepareOutput(mode, output) || m_stream == nullptr) return false;

    std::vector<GR_TextLine> table;
    if (mode != kLayoutLines) {
        GR_TextLayoutOutput lineOutput;
        lineOutput.lines = &table;
        if (!Layout(kLayoutLines, outer, first, last, width, alignment, indent, spacing, lineOutput, memo))
            return false;
    }
    if (output.boxes != nullptr) output.boxes->clear();

    GR_TextCursor walker = *this;
    if (!walker.Rewind()) return false;

    LayoutWalk walk(mode, outer, table, width, alignment, indent, spacing, output);
    GR_TextFormat format;
    double scale = ScaleOf(format);
    std::int32_t index = 0;
    const GR_TextStream& stream = *m_stream;
    for (std::size_t pos = 0; pos < stream.GetSize();) {
        const std::optional<std::size_t> size = stream.RecordSize(pos);
        if (!size) break;
        if (!stream.IsRun(pos)) {
            stream.ApplyRecord(pos, format);
            pos += *size;
            continue;
        }
        scale = ScaleOf(format);
        FaceGlyphs& face = memo.Face(format.font, memo.ChooseStyle(format));
        for (std::uint32_t k = 0; k < stream.RunLength(pos); ++k, ++index)
            if (!walk.Place(stream.RunChar(pos, k), index, face, format, scale, m_position, first, last)) return true;
        pos += *size;
    }

    FaceExtent end;
    if (mode == kLayoutBox || mode == kLayoutLines || mode == kLayoutCaret)
        end = memo.Face(format.font, FM_Style::FromFlags(format.bold, format.italic)).Extent(scale);
    walk.Finish(end);
    return true;
}
