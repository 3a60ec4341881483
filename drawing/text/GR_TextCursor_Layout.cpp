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

bool GR_TextCursor::Layout(std::int32_t mode, const GR_Matrix2d* outer, std::int32_t first, std::int32_t last,
                           std::int32_t width, std::int32_t alignment, std::int32_t indent, std::int32_t spacing,
                           const GR_TextLayoutOutput& output, LayoutMemo& memo) const {
    switch (mode) {
    case kLayoutBox:
        if (output.box == nullptr) return false;
        *output.box = GR_BoundingBox(0.0, 0.0, 0.0, 100.0);
        break;
    case kLayoutStrokes:
    case kLayoutSelectionStrokes:
        if (output.layer == nullptr) return false;
        break;
    case kLayoutSelectionBoxes:
        if (output.boxes == nullptr) return false;
        break;
    case kLayoutLines:
        if (output.lines == nullptr) return false;
        break;
    case kLayoutOrigins:
    case kLayoutHitPoints:
        if (output.points == nullptr) return false;
        break;
    case kLayoutCaret:
        if (output.caret == nullptr) return false;
        break;
    default:
        return false;
    }
    if (m_stream == nullptr) return false;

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

    const auto map = [outer](GR_Point2d p) { return outer != nullptr ? outer->TransformPoint(p) : p; };
    const double wrap = std::max(width, 0);

    double penX = indent;
    double penY = 0.0;
    std::size_t lineIndex = 0;
    GR_TextLine line = table.empty() ? GR_TextLine() : table.front();
    std::int32_t consumed = 0;  // characters of the current line placed so far
    if (alignment == GR_TextLayer::kCentre) penX += (wrap - line.width) / 2;
    if (alignment == GR_TextLayer::kRight) penX += wrap - line.width;
    GR_BoundingBox selectionBox;

    const auto changeLine = [&] {
        if (output.boxes != nullptr && !selectionBox.IsEmpty()) output.boxes->push_back(selectionBox);
        selectionBox.Reset();
        const double oldDescent = line.descent;
        ++lineIndex;
        line = lineIndex < table.size() ? table[lineIndex] : GR_TextLine();
        penX = 0.0;
        if (alignment == GR_TextLayer::kCentre) penX = (wrap - line.width) / 2;
        if (alignment == GR_TextLayer::kRight) penX = wrap - line.width;
        penY -= oldDescent + line.ascent + spacing;
        consumed = 0;
    };

    Measure character;
    Measure word;
    Measure current;  // the line being measured (line table)
    current.width = indent;
    double lastSpaceWidth = 0.0;
    double trailingSpaceWidth = 0.0;
    const auto appendLine = [&](bool noTrailingSpace, bool endsWithBreak) {
        output.lines->push_back({current.count, static_cast<float>(current.width), static_cast<float>(current.ascent),
                                 static_cast<float>(current.descent), static_cast<std::uint8_t>(noTrailingSpace),
                                 static_cast<std::uint8_t>(endsWithBreak)});
        current = Measure();
    };

    GR_TextFormat format;
    std::int32_t style = FM_Style::kPlain;
    double scale = ScaleOf(format);
    FaceGlyphs* face = nullptr;
    char16_t previous = 0;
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
        style = memo.ChooseStyle(format);
        scale = ScaleOf(format);
        face = &memo.Face(format.font, style);
        for (std::uint32_t k = 0; k < stream.RunLength(pos); ++k, ++index) {
            const char16_t c = stream.RunChar(pos, k);
            word.Add(character);
            character = Measure();
            character.count = 1;

            const GlyphInfo& glyph = face->Get(c);
            const GR_BoundingBox& glyphBox = glyph.box;
            const bool usable = c != GR_TextLayer::kLineBreak && glyph.usable;
            if (mode == kLayoutLines || mode == kLayoutCaret) {
                const FaceExtent extent = face->Extent(scale);
                character.ascent = extent.ascent;
                character.descent = extent.descent;
            }
            if (format.kerning && previous != 0) {
                if (const auto kerning = face->Kerning(previous, c)) {
                    penX += kerning->first * scale;
                    penY += kerning->second * scale;
                    word.width += kerning->first * scale;
                }
            }
            if (format.spacing != 0) {
                const double letterSpacing = format.spacing * GR_TextLayer::kTextUnitsPerPoint;
                penX += letterSpacing;
                word.width += letterSpacing;
            }
            if (mode != kLayoutLines) {
                if (line.count > 0 && consumed >= line.count) changeLine();
                if (alignment == GR_TextLayer::kJustify && consumed > 0 && width >= 1 &&
                    lineIndex + 1 < table.size() && line.endsWithBreak == 0) {
                    const std::int32_t gaps = line.count - 1 - (line.noTrailingSpace != 0 ? 0 : 1);
                    if (gaps > 0) penX += std::max(0.0, (width - static_cast<double>(line.width)) / gaps);
                }
                ++consumed;
            }
            if (mode == kLayoutCaret && index == m_position) {
                *output.caret = {map({penX, penY - character.descent}), map({penX, penY + character.ascent})};
                return true;
            }
            const bool visible = usable && c != 32;
            const auto placedCorner = [&](double x, double y) { return GR_Point2d{penX + x * scale, penY + y * scale}; };
            if (visible && output.boxes != nullptr && index >= first && index < last) {
                selectionBox.AddPoint(placedCorner(glyphBox.GetXMin(), glyphBox.GetYMin()));
                selectionBox.AddPoint(placedCorner(glyphBox.GetXMax(), glyphBox.GetYMax()));
            }
            if (mode == kLayoutBox && visible) {
                // The other two corners add nothing to an axis-aligned box.
                output.box->AddPoint(placedCorner(glyphBox.GetXMin(), glyphBox.GetYMin()));
                output.box->AddPoint(placedCorner(glyphBox.GetXMax(), glyphBox.GetYMax()));
            }
            if ((mode == kLayoutStrokes || (mode == kLayoutSelectionStrokes && index >= first && index < last)) &&
                usable) {
                const std::uint64_t id = format.colorId;
                const UT_SharePtr<GR_Color> color = GR_Color::CreateFromId(
                    UT_UniqueId(static_cast<std::uint32_t>(id >> 32), static_cast<std::uint32_t>(id)));
                ConvertGlyph(glyph.strokesBegin, glyph.strokesEnd, scale, {penX, penY}, outer, color.Get(),
                             *output.layer);
            }
            if (mode == kLayoutOrigins) output.points->push_back(map({penX, penY}));
            if (c == GR_TextLayer::kLineBreak) {
                if (mode == kLayoutHitPoints) output.points->push_back(map({penX + 100.0, penY}));
            } else {
                const double scaled = glyph.hasAdvance ? glyph.advance * scale : 0.0;
                if (mode == kLayoutHitPoints) output.points->push_back(map({penX + scaled / 2, penY}));
                penX += scaled;
                character.width = scaled;
            }
            if (mode == kLayoutLines) {
                if (c == 32) {
                    trailingSpaceWidth = character.width;
                    if (!(width >= 1 && word.width + current.width >= width)) {
                        current.Add(word);
                        current.Add(character);
                        lastSpaceWidth = character.width;
                        word = Measure();
                        character = Measure();
                    }
                } else if (c == GR_TextLayer::kLineBreak) {
                    current.Add(word);
                    current.Add(character);
                    appendLine(false, true);
                    word = Measure();
                    character = Measure();
                } else if (width > 0 && word.width + current.width + character.width > width) {
                    if (current.count > 0) {
                        current.width -= lastSpaceWidth;
                        appendLine(false, false);
                    } else {
                        current.Add(word);
                        appendLine(true, false);
                        word = Measure();
                    }
                }
                if (c != 32) trailingSpaceWidth = 0.0;
            }
            previous = c;
        }
        pos += *size;
    }

    // An empty character in the last format stands at the end of the text.
    FaceExtent end;
    if (mode == kLayoutBox || mode == kLayoutLines || mode == kLayoutCaret)
        end = memo.Face(format.font, FM_Style::FromFlags(format.bold, format.italic)).Extent(scale);
    if (mode == kLayoutBox || mode == kLayoutCaret) {
        if (line.count > 0 && consumed >= line.count && previous == GR_TextLayer::kLineBreak) changeLine();
        if (mode == kLayoutCaret) {
            *output.caret = {map({penX, penY - end.descent}), map({penX, penY + end.ascent})};
        } else {
            output.box->AddPoint({output.box->GetXMin(), penY - end.descent});
            if (width < 1) output.box->AddPoint({penX, output.box->GetYMax()});
        }
    }
    if (mode == kLayoutLines) {
        current.Add(word);
        current.Add(character);
        current.ascent = std::max(current.ascent, end.ascent);
        current.descent = std::max(current.descent, end.descent);
        const bool trailingSpace = previous == 32;
        if (trailingSpace) current.width -= trailingSpaceWidth;
        appendLine(!trailingSpace, false);
    }
    if (output.boxes != nullptr && !selectionBox.IsEmpty()) output.boxes->push_back(selectionBox);
    return true;
}
