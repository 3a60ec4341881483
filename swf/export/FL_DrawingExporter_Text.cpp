// The text layers of a drawing as text characters in embedded fonts.
//
// Every run of a text layer (one stretch of one format on one line) becomes one text character,
// built once per export and found again by its run key. The movie keeps one font per family,
// bold and italic; a character code gets its glyph the first time a run of that font uses it:
// the font manager's outline at 72 points, scaled into the font's units, written as the edge
// runs of a shape with the run's colour on the inner side. Font trouble is reported on standard
// error and never stops the export.
#include "swf/export/FL_DrawingExporter.h"

#include "swf/export/FL_SizeReporter.h"

#include "swf/flaMovie.h"
#include "swf/flaTextGeometry.h"

#include "color/CM_Color.h"
#include "color/CM_PaletteList.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/text/FM_Style.h"
#include "drawing/text/FontManagerWrap.h"
#include "drawing/text/GR_TextCursor.h"
#include "drawing/text/GR_TextFormat.h"
#include "drawing/text/GR_TextLayer.h"
#include "drawing/text/GR_TextLine.h"

#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Matrix2d.h"

#include "platform/UT_NodePath.h"
#include "platform/UT_StringUtils.h"

#include <cmath>
#include <cstdio>

namespace {
// The family a run's font handle gives when the font manager cannot name it.
constexpr char16_t kFlaFallbackFamily[] = u"arial";
// The outline's scale before the face's own: 26.6 units at 72 points to the font's 1024 units.
constexpr double kFlaOutlineScale = 0.5;
constexpr double kFlaFixedOne = 65536.0;  // 1.0 in the face's 16.16 scales
constexpr std::int32_t kFlaUnitsPerEm = 1024;
constexpr double kFlaMovieUnits = 5000.0;  // scene units across the movie's width
// An empty or unmeasured text box.
constexpr double kFlaEmptyTextHeight = 100.0;

UT_UniqueId FlaTextColourId(std::uint64_t id) {
    return UT_UniqueId(static_cast<std::uint32_t>(id >> 32), static_cast<std::uint32_t>(id));
}
}  // namespace

// The fourth row holds the translation. Without it a point is scaled and turned but not moved,
// which suits measures taken from the text's own origin: the bounds and offsets in BuildText and
// the outlines in MakeGlyph.
VS_Matrix4 FL_DrawingExporter::LinearExportTransform() const {
    VS_Matrix4 linear = m_exportTransform;
    linear.Set(3, 0, 0.0f);
    linear.Set(3, 1, 0.0f);
    linear.Set(3, 2, 0.0f);
    return linear;
}

// Turns a text matrix in scene units, with the origin in the middle and y upwards, into one with
// the origin at the top left and y downwards, in parts of the movie's width. At aspect 2 a text at
// (0, 0) lands at (0.5, 0.25) and one at (2500, 1250) at (1.0, 0.0). Turning y over is also why b
// and c change sign while a and d do not.
flaMatrix FL_DrawingExporter::TextToMovie(const flaMatrix& text, double aspect) {
    const double r = aspect > 0.0 ? aspect : 1.0;
    // 0 - v rather than -v: an unturned text keeps +0 terms.
    return {text.a,
            0.0f - text.b,
            0.0f - text.c,
            text.d,
            static_cast<float>(text.tx / kFlaMovieUnits + 0.5),
            static_cast<float>(0.5 / r - text.ty / kFlaMovieUnits)};
}

// BuildText takes advances and kerning from the style returned here and MakeGlyph takes the
// outline, so both must ask with the same family and flags, or a glyph and its advance would come
// from different faces. The font's key in the movie is still made from the flags asked for, not
// from the style found.
std::int32_t FL_DrawingExporter::AvailableStyle(std::int32_t family, const UT_String& familyName, bool bold,
                                                bool italic) const {
    const std::int32_t wanted = FM_Style::FromFlags(bold, italic);
    std::int32_t style = wanted;
    if (FontManagerWrap::instance().findAvailableStyle(family, style) != FontManagerWrap::kOk) return wanted;
    if (style != wanted)
        std::fprintf(stderr, "Font %s, style %d not available\n", UT_CStringFromWString(familyName).c_str(), wanted);
    return style;
}

// A placement comes back for every non-empty run, also when its character was built by an earlier
// call; name and levelCategory then have no effect, as they reach BuildText alone. The characters
// belong to the movie, and the placements just point at them.
std::vector<FL_DrawingExporter::TextPlacement> FL_DrawingExporter::ExportTexts(const GR_VectorDrawingObj& drawing,
                                                                               const UT_String& name,
                                                                               std::int32_t levelCategory) {
    std::vector<TextPlacement> placements;
    for (const GR_TextNode* node = drawing.GetFirstTextNode(); node != nullptr; node = node->GetNextTextNode()) {
        const GR_TextLayer* layer = node->GetTextLayer();
        if (layer == nullptr) continue;
        const GR_Matrix2d& placement = layer->GetPlacement();
        std::vector<GR_TextLine> lines;
        const bool measured = layer->GetLines(lines);
        GR_TextCursor cursor(nullptr);
        layer->GetStartCursor(cursor);
        UT_String text;
        GR_TextFormat format;
        std::int32_t position = 0;
        while (layer->NextSegment(cursor, text, format, position)) {
            if (text.empty()) continue;
            std::int32_t lineIndex = 0;
            for (std::int64_t end = 0; measured && lineIndex < static_cast<std::int32_t>(lines.size()); ++lineIndex) {
                end += lines[static_cast<std::size_t>(lineIndex)].count;
                if (end > position) break;
            }
            // The key holds the layer's address, so an entry of m_texts is good just as long as
            // its layer stays where it is.
            const auto key = std::make_pair(layer, position + 1);
            flaTextGeometry* character = nullptr;
            if (const auto found = m_texts.find(key); found != m_texts.end())
                character = found->second;
            else
                character = m_texts[key] = BuildText(*layer, text, format, lineIndex, name, levelCategory);
            // The character's bounds have y turned over and are in parts of the movie's width, so
            // the largest y is brought back to scene units before the shift. The lift is the left
            // factor: it works in the text's own axes, before the layer's placement turns or
            // scales it.
            const GR_Matrix2d lift = GR_Matrix2d::Translation(
                GR_Point2d{0.0, character->GetBoundsMaxY() * kFlaMovieUnits});
            const GR_Matrix2d m = lift.Multiply(placement);
            placements.push_back({character, flaMatrix(static_cast<float>(m.GetA()), static_cast<float>(m.GetB()),
                                                       static_cast<float>(m.GetC()), static_cast<float>(m.GetD()),
                                                       static_cast<float>(m.GetTx()), static_cast<float>(m.GetTy()))});
        }
    }
    return placements;
}

// The font gets its glyphs before the character is made, and the character goes to the movie last.
// The size category stays current from AddCategory to the end of the method and is then set back
// to 0, so an early return in between would leave it set.
flaTextGeometry* FL_DrawingExporter::BuildText(const GR_TextLayer& layer, const UT_String& text,
                                               const GR_TextFormat& format, std::int32_t lineIndex,
                                               const UT_String& name, std::int32_t levelCategory) {
    FontManagerWrap& fonts = FontManagerWrap::instance();
    UT_String family(kFlaFallbackFamily);
    if (UT_String known; fonts.getFamilyName(format.font, known) == FontManagerWrap::kOk)
        family = known;
    else
        std::fputs("Houston, we have a problem\n", stderr);
    flaFont& font = m_movie.GetExportFont(
        flaFontKey{family, static_cast<std::uint8_t>(format.bold ? 1 : 0), static_cast<std::uint8_t>(format.italic ? 1 : 0)});
    const std::int32_t style = AvailableStyle(format.font, family, format.bold, format.italic);

    // Glyphs of the codes the font does not hold yet.
    for (const char16_t c : text) {
        if (font.IndexOfCode(c) >= 0) continue;
        std::int32_t advance = 0;
        const double scaled =
            fonts.getAdvance(format.font, style, c, advance) == FontManagerWrap::kOk ? advance * kGlyphAdvanceFactor : 0.0;
        font.AddGlyph(c, MakeGlyph(c, format.font, format.bold, format.italic, format.colorId), static_cast<float>(scaled));
    }

    // Opaque black stands when there is no palette list, when the colour is missing, or when it is
    // a gradient, since a text character takes one RGBA value.
    std::uint8_t rgba[4] = {0, 0, 0, 255};
    if (m_paletteList != nullptr) {
        const CM_FoundColor found = m_paletteList->FindColor(m_paletteContext, FlaTextColourId(format.colorId));
        const auto* colour = dynamic_cast<const CM_Color*>(found.color);
        // An id nothing holds comes back as the special "no colour": that is no palette colour.
        const bool missing = colour != nullptr && colour == m_paletteList->GetSpecialColor(UT_UniqueId(-1));
        if (colour != nullptr && !missing && colour->GetGradientType() == CM_Color::kSolid) {
            const CM_ColorRGBA value = colour->GetColorValue(found.version);
            rgba[0] = value.r;
            rgba[1] = value.g;
            rgba[2] = value.b;
            rgba[3] = value.a;
        }
    }

    auto character = std::make_unique<flaTextGeometry>(m_movie.NextCharacterId());
    character->SetText(text);
    character->SetFontId(font.GetId());
    // A negative size would wrap to a huge number in the unsigned cast, so it is raised to 0
    // first.
    character->SetSize(static_cast<std::uint32_t>(std::max(format.size, 0)));
    character->SetColor(rgba);
    m_currentCategory = m_reporter.AddCategory(name + u"Text", levelCategory);
    character->SetSizeCategory(m_currentCategory);

    const VS_Matrix4 linear = LinearExportTransform();
    GR_BoundingBox box = layer.GetBoundingBox();
    if (box.IsEmpty() || (box.GetMax().x == box.GetMin().x && box.GetMax().y == box.GetMin().y))
        box = GR_BoundingBox(0.0, 0.0, 0.0, kFlaEmptyTextHeight);
    // With a transform that changes nothing, corners (200, 100) and (0, -20) extend the bounds by
    // (200, -100) and (0, 20). The lowest point of the box thus gives the largest y, which
    // ExportTexts uses for its lift.
    for (const GR_Point2d corner : {box.GetMax(), box.GetMin()}) {
        double x = 0.0;
        double y = 0.0;
        linear.TransformPoint2D(corner.x, corner.y, x, y);
        character->ExtendBounds(x, -y);
    }

    std::vector<GR_TextLine> lines;
    std::vector<GR_Point2d> origins;
    if (!layer.GetLines(lines) || !layer.GetCharOrigins(origins)) {
        std::fputs("oups\n", stderr);
    } else if (lineIndex >= 0 && lineIndex < static_cast<std::int32_t>(lines.size())) {
        std::int64_t first = 0;
        for (std::int32_t i = 0; i < lineIndex; ++i) first += lines[static_cast<std::size_t>(i)].count;
        if (first < static_cast<std::int64_t>(origins.size())) {
            const GR_Point2d r = origins[static_cast<std::size_t>(first)];
            double x = 0.0;
            double y = 0.0;
            linear.TransformPoint2D(r.x, r.y, x, y);
            character->SetOffsets(static_cast<float>(x), static_cast<float>(y), static_cast<float>(r.x),
                                  static_cast<float>(r.y));
        }
    }

    // The extra advance of each character: letter spacing, and the pair's kerning when asked.
    const double kerningScale = format.size * kKerningUnitsPerPoint;
    char16_t previous = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        double v = format.spacing * kSpacingUnitsPerPoint;
        std::int32_t kx = 0;
        std::int32_t ky = 0;
        if (format.kerning &&
            fonts.getKerning(format.font, style, previous, c, static_cast<float>(format.size), kx, ky) ==
                FontManagerWrap::kOk)
            v += kx * kerningScale;
        // The value is stored in half units and cut towards zero, so 1.3 becomes 2 and -1.3
        // becomes -2, where a floor would give -3. A kerning pair adds its horizontal part alone.
        character->SetSpacing(static_cast<int>(i), static_cast<std::int32_t>(std::trunc(2.0 * v)));
        previous = c;
    }

    flaTextGeometry* made = character.get();
    m_movie.AddCharacter(std::move(character));
    m_currentCategory = 0;
    return made;
}

std::unique_ptr<flaGlyphGeometry> FL_DrawingExporter::MakeGlyph(char16_t code, std::int32_t family, bool bold,
                                                                bool italic, std::uint64_t colorId) {
    FontManagerWrap& fonts = FontManagerWrap::instance();
    UT_String familyName(kFlaFallbackFamily);
    if (UT_String known; fonts.getFamilyName(family, known) == FontManagerWrap::kOk) familyName = known;
    const std::int32_t style = AvailableStyle(family, familyName, bold, italic);

    auto glyph = std::make_unique<flaGlyphGeometry>();
    FM_const_StrokeIterator it;
    FM_const_StrokeIterator end;
    // A code without strokes gives an empty glyph rather than null, so AddGlyph gets an object in
    // every case.
    if (fonts.getGlyphStrokes(family, style, code, it, end) != FontManagerWrap::kOk) return glyph;

    // Three factors build the scale: 0.5, then 65536 over the face's own scale, then 1024 over its
    // units per em. With both scales at 131072 and 2048 units per em, that is 0.5 * 0.5 * 0.5 =
    // 0.125, so a coordinate of 800 becomes 100. When a scale is zero or less, just the 0.5
    // applies.
    GR_Matrix2d g = GR_Matrix2d::Scaling(kFlaOutlineScale, kFlaOutlineScale);
    std::int32_t unitsPerEm = 0;
    FM_SizeMetrics metrics;
    if (fonts.getFaceMetrics(family, style, unitsPerEm, metrics) == FontManagerWrap::kOk) {
        if (metrics.xScale > 0 && metrics.yScale > 0) {
            g = g.Multiply(GR_Matrix2d::Scaling(kFlaFixedOne / metrics.xScale, kFlaFixedOne / metrics.yScale));
            if (unitsPerEm > 0 && unitsPerEm != kFlaUnitsPerEm) {
                const double k = static_cast<double>(kFlaUnitsPerEm) / unitsPerEm;
                g = g.Multiply(GR_Matrix2d::Scaling(k, k));
            }
        } else {
            std::fputs("No kidding\n", stderr);
        }
    } else {
        std::fputs("Oh shit!\n", stderr);
    }

    GR_VectorDrawingObj drawing;
    auto owned = std::make_unique<GR_Layer>(&drawing);
    GR_Layer& layer = *owned;
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(owned));
    (void)drawing.InsertLayerNode(UT_NodePath{0, 0}, node);
    const UT_SharePtr<GR_Color> colour = GR_Color::CreateFromId(FlaTextColourId(colorId));

    GR_ColoredBezierPath2d path;
    // Ends the contour gathered so far and starts a new one. A path without segments is skipped,
    // so the first move record, or the second of two in a row, makes no stroke.
    const auto endPath = [&] {
        if (path.GetSegmentCount() > 0) {
            path.SetSideColor(1, colour.Get());
            path.SetSideColor(0, nullptr);
            (void)layer.CreateStroke(path);
        }
        path = GR_ColoredBezierPath2d();
    };
    const auto place = [&](int i) { return g.TransformPoint(GR_Point2d{static_cast<double>(it.GetCoord(2 * i)),
                                                                        static_cast<double>(it.GetCoord(2 * i + 1))}); };
    GR_Point2d pen;
    bool broken = false;
    while (!(it == end)) {
        // The record's kind is checked before ++it, while its type and coordinates are read after
        // the step that loads them. The last record is thus still handled, though the iterator may
        // by then equal end.
        const std::int32_t* record = it.GetPosition();
        // The iterator reports a record of unknown kind and ends the walk; the path it cut
        // short is dropped, those ended before it stay.
        if (record != nullptr && (*record < FM_const_StrokeIterator::kMoveTo || *record > FM_const_StrokeIterator::kCubicTo))
            broken = true;
        ++it;
        if (broken) break;
        const std::int32_t type = it.GetType();
        if (type == FM_const_StrokeIterator::kMoveTo) {
            endPath();
            pen = place(0);
            continue;
        }
        if (type < FM_const_StrokeIterator::kLineTo || type > FM_const_StrokeIterator::kCubicTo) break;
        // The kind's number doubles as the degree: a quadratic has degree 2, takes its first
        // control point from pen and the other two from the record. Renumbering the kinds would
        // break this.
        const auto degree = static_cast<unsigned>(type);
        GR_Bezier2d segment(degree);
        segment.SetControlPoint(0, pen);
        for (unsigned i = 0; i < degree; ++i) segment.SetControlPoint(i + 1, place(static_cast<int>(i)));
        pen = segment.GetControlPoint(degree);
        path.AppendSegment(segment);
    }
    if (!broken) endPath();

    // ExportLayer takes the transform from the member, so the linear part is put there for the
    // call; a translation would shift the glyph off its origin. The saved value must be back
    // before any return, as the exporter goes on using it.
    const VS_Matrix4 saved = m_exportTransform;
    m_exportTransform = LinearExportTransform();
    (void)ExportLayer(*glyph, layer, false);
    m_exportTransform = saved;
    return glyph;
}
