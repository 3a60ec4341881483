/*
 * Turns the fill and line styles of a movie's shapes into palette colours and hands out references
 * to them. GetStyleColor finds or creates the colour through ColourIdOf, then adds the mapping
 * that places a gradient or texture on the shape. A style with a usable record in the movie's
 * palette map goes to the palette named there under its saved id; other styles share an import
 * palette, one colour per distinct value. EndShape must be called between shapes, because
 * references are cached by style address. Finish comes last: it drops new palettes that stayed
 * empty and reports what was created.
 */
#include "swf/import/FL_ColourImporter.h"

#include "swf/import/FL_ImportBitmap.h"

#include "swf/flaMovie.h"
#include "swf/flaPaletteMap.h"
#include "swf/flaStyle.h"

#include "canvas/VS_Matrix4.h"

#include "drawing/GR_Color.h"

#include "color/CM_Color.h"
#include "color/CM_GradientData.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_PaletteListData.h"
#include "color/CM_Texture.h"

#include "bitmap/BM_UncompressedBitmap.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_StringUtils.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

namespace {

constexpr char kColourStringTable[] = "FL_Strings";
// A bitmap fill whose bitmap does not decode is shown in this colour.
constexpr std::array<std::uint8_t, 4> kBitmapStandIn = {255, 0, 0, 255};

}  // namespace

FL_ColourImporter::FL_ColourImporter(const flaMovie& movie, CM_PaletteList* paletteList, const UT_String& name,
                                     std::int32_t sceneKey)
    : m_movie(movie), m_paletteList(paletteList), m_name(name), m_sceneKey(sceneKey) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    movie.GetSize(width, height);
    // The frame width is the divisor that both mappings use to bring movie units to drawing units.
    m_frameWidth = static_cast<double>(width);
    // Has to follow the initialisation of the movie and the palette list, since it reads both.
    CheckSavedEntries();
}

FL_ColourImporter::~FL_ColourImporter() = default;

// Collects the records that must not be trusted to name a colour, so that SavedEntryOf can pass
// over them. What remains is certain to have a palette name, which PaletteFor dereferences without
// a test.
void FL_ColourImporter::CheckSavedEntries() {
    const flaPaletteMap* map = m_movie.GetPaletteMap();
    if (map == nullptr) return;
    std::map<std::pair<std::uint32_t, std::uint32_t>, const flaPaletteColor*> firstOfId;
    for (const auto& record : map->GetColors()) {
        // A record stores its id low word first, while the id's constructor is given the high word
        // first.
        const UT_UniqueId id(record->colorId[1], record->colorId[0]);
        // No colour, or one of the special colours, which no palette holds.
        if ((record->colorId[0] == 0 && record->colorId[1] == 0) || record->paletteName == nullptr ||
            (m_paletteList != nullptr && m_paletteList->GetSpecialColor(id) != nullptr)) {
            m_inconsistent.insert(record.get());
            continue;
        }
        const auto [first, fresh] = firstOfId.emplace(std::make_pair(record->colorId[0], record->colorId[1]), record.get());
        if (fresh) continue;
        // Each later record of an id is compared with the first one. If colour 7 is "Sky" in one
        // and "Sea" in the other, neither can be preferred and both are set aside.
        if (first->second->colorName != record->colorName || *first->second->paletteName != *record->paletteName) {
            m_inconsistent.insert(first->second);
            m_inconsistent.insert(record.get());
        }
    }
}

const flaPaletteColor* FL_ColourImporter::SavedEntryOf(const flaStyle& style) const {
    const flaPaletteMap* map = m_movie.GetPaletteMap();
    if (map == nullptr) return nullptr;
    const flaPaletteColor* saved = map->FindByKey(static_cast<std::uint32_t>(style.key));
    // Null covers three cases alike: no palette map, no record for the key, or a record set aside.
    // The style is then treated as a new colour.
    return saved == nullptr || m_inconsistent.count(saved) != 0 ? nullptr : saved;
}

// Each call uses up a number, so it is called only where a colour without a saved name needs one.
UT_String FL_ColourImporter::DrawName() { return UT_WStringFromCString(std::to_string(m_colourCounter++)); }

void FL_ColourImporter::MakeImportPalette() {
    // Runs for each style but creates the palette once. It may stay empty if the styles all have
    // saved records; Finish then removes it.
    if (m_importPalette != nullptr || m_paletteList == nullptr) return;
    m_importPalette = m_paletteList->CreatePalette(m_paletteList->MakeUniquePaletteName(m_name),
                                                   UT_GetLocalizedString("IDS_FL_NORMAL_STYLE", kColourStringTable));
}

FL_ColourImporter::PaletteUse FL_ColourImporter::PaletteFor(const flaPaletteColor* saved) {
    if (saved == nullptr) return PaletteUse{m_importPalette, false};
    const std::u16string& name = *saved->paletteName;
    // The remembered entry has to win over a new search by name: a palette created here would be
    // found the second time and wrongly count as one the project already had.
    if (const auto found = m_savedPalettes.find(name); found != m_savedPalettes.end()) return found->second;
    // The saved record names its palette only: a palette of that name in the project is it.
    PaletteUse use;
    use.palette = m_paletteList->FindPaletteByName(name);
    use.existed = use.palette != nullptr;
    if (use.palette == nullptr)
        use.palette = m_paletteList->CreatePalette(name, UT_GetLocalizedString("IDS_FL_NORMAL_STYLE", kColourStringTable));
    return m_savedPalettes.emplace(name, use).first->second;
}

// Builds a colour without adding it to a palette. A saved record supplies name and id, so the
// colour keeps its identity; otherwise it gets a counter name and a new id.
std::unique_ptr<CM_BaseColorObj> FL_ColourImporter::MakeColour(const flaStyle& style, const flaPaletteColor* saved,
                                                               const UT_UniqueId& version) {
    const UT_UniqueId savedId = saved != nullptr ? UT_UniqueId(saved->colorId[1], saved->colorId[0]) : UT_UniqueId();
    // A solid colour is a colour with a single stop at position 0.
    const auto solid = [&](const UT_String& name, const std::uint8_t* rgba) {
        auto colour = saved != nullptr ? std::make_unique<CM_Color>(version, name, CM_Color::kSolid, savedId, true)
                                       : std::make_unique<CM_Color>(version, name, CM_Color::kSolid, UT_UniqueId::New(), true);
        (void)colour->AddGradientStop(version, CM_GradientData(0.0, CM_ColorRGBA{rgba[0], rgba[1], rgba[2], rgba[3]}));
        return colour;
    };
    if (style.kind == flaStyle::kBitmap) {
        std::unique_ptr<CM_Texture> texture =
            saved != nullptr ? FL_ImportTextureFromFill(m_movie, style.bitmapId, saved->colorName, savedId, version)
                             : FL_ImportTextureNamed(m_movie, style.bitmapId, DrawName(), version);
        if (texture != nullptr) return texture;
        return solid(saved != nullptr ? UT_String(saved->colorName) : DrawName(), kBitmapStandIn.data());
    }
    // A gradient without stops becomes a solid colour from the style's plain colour, as line
    // styles do.
    const bool gradient = (style.kind == flaStyle::kLinear || style.kind == flaStyle::kRadial) && style.gradient.count > 0;
    const UT_String name = saved != nullptr ? UT_String(saved->colorName) : DrawName();
    if (!gradient) return solid(name, style.color);
    const std::int32_t kind = style.kind == flaStyle::kLinear ? CM_Color::kLinear : CM_Color::kRadial;
    auto colour = std::make_unique<CM_Color>(version, name, kind, saved != nullptr ? savedId : UT_UniqueId::New(), true);
    const int records = std::min(style.gradient.count, flaGradient::kMaxStops);
    // Ratios 0 to 255 become positions 0 to 1: 51 gives 0.2.
    for (int r = 0; r < records; ++r) {
        const std::uint8_t* c = style.gradient.colors[r];
        (void)colour->AddGradientStop(version, CM_GradientData(static_cast<double>(style.gradient.ratios[r]) / 255.0,
                                                               CM_ColorRGBA{c[0], c[1], c[2], c[3]}));
    }
    return colour;
}

// Looks for an existing colour first and creates one only if that fails. No value is returned
// without a palette list, for a kind outside the known range, or if no palette could be had.
std::optional<UT_UniqueId> FL_ColourImporter::ColourIdOf(const flaStyle& style) {
    if (m_paletteList == nullptr || style.kind > flaStyle::kBitmap || style.kind < flaStyle::kSolid) return std::nullopt;
    MakeImportPalette();
    const flaPaletteColor* saved = SavedEntryOf(style);
    StyleValue value;
    if (saved != nullptr) {
        const UT_UniqueId id(saved->colorId[1], saved->colorId[0]);
        // A saved colour still in the project is used as it stands there, without comparing it
        // with the style. This also catches a second style with the same record, as the first has
        // added the colour by then.
        if (m_paletteList->FindPaletteOfColor(id) != nullptr) return id;
    } else {
        const bool gradient =
            (style.kind == flaStyle::kLinear || style.kind == flaStyle::kRadial) && style.gradient.count > 0;
        // The leading byte keeps the kinds apart. Solid fills and line styles both use 0, so a red
        // fill and a red line, each 0, 255, 0, 0, 255, share one colour.
        value.push_back(gradient ? static_cast<std::uint8_t>(style.kind) : std::uint8_t{0});
        if (gradient) {
            // Each stop adds five bytes, so three stops make a key of 16. The matrix is left out:
            // gradients that differ only in placement share a colour and differ in their
            // references.
            for (int r = 0; r < std::min(style.gradient.count, flaGradient::kMaxStops); ++r) {
                value.push_back(style.gradient.ratios[r]);
                value.insert(value.end(), std::begin(style.gradient.colors[r]), std::end(style.gradient.colors[r]));
            }
        } else if (style.kind == flaStyle::kBitmap) {
            // One colour per bitmap character, whichever matrix places it.
            value[0] = static_cast<std::uint8_t>(flaStyle::kBitmap);
            const auto bitmap = static_cast<std::uint32_t>(style.bitmapId);
            // The id is stored low byte first: bitmap 300 gives the key 4, 44, 1, 0, 0.
            for (int shift = 0; shift < 32; shift += 8) value.push_back(static_cast<std::uint8_t>(bitmap >> shift));
        } else {
            value.insert(value.end(), std::begin(style.color), std::end(style.color));
        }
        if (const auto found = m_styleColours.find(value); found != m_styleColours.end()) return found->second;
    }
    const PaletteUse use = PaletteFor(saved);
    if (use.palette == nullptr) return std::nullopt;
    std::unique_ptr<CM_BaseColorObj> colour = MakeColour(style, saved, use.palette->GetCurrentFlavourVersion());
    // The id is read before the colour is moved into the palette, after which the pointer is
    // empty.
    const UT_UniqueId id = colour->GetId();
    use.palette->AppendColor(std::move(colour));
    if (saved == nullptr) m_styleColours.emplace(std::move(value), id);
    // Only colours added to a palette the project already had are listed one by one; those in new
    // palettes are covered by the palette ids Finish reports.
    if (use.existed) m_createdColours.push_back(id);
    return id;
}

namespace {

// The base map, then the style's fill matrix, then the 2-D part of the geometry matrix; a
// singular result keeps its origin and gets axes that span the plane.
GR_Matrix2d FL_FillMapping(const GR_Matrix2d& base, const flaStyle& style, const VS_Matrix4& geometry) {
    const flaMatrix& f = style.matrix;
    const GR_Matrix2d fill(f.a, f.b, f.c, f.d, f.tx, f.ty);
    const VS_Vec3 origin = geometry.GetTranslation();
    const GR_Matrix2d drawing(geometry.At(0, 0), geometry.At(0, 1), geometry.At(1, 0), geometry.At(1, 1), origin.x,
                              origin.y);
    // The order matters, as matrix products do not commute: the base brings the colour's unit
    // space to the fill's space, and the geometry comes last.
    GR_Matrix2d mapping = base.Multiply(fill).Multiply(drawing);
    if (mapping.Determinant() != 0.0) return mapping;
    // A fill squeezed to a line or a point still needs axes that span the plane.
    const double m0 = mapping.GetA();
    const double m1 = mapping.GetB();
    const double m2 = mapping.GetC();
    const double m3 = mapping.GetD();
    GR_Matrix2d replaced(1.0, 0.0, 0.0, 1.0, mapping.GetTx(), mapping.GetTy());
    // Keeps the first axis and sets the second at a right angle to it: 2, 1, 4, 2 has determinant
    // 0 and becomes 2, 1, -1, 2 with determinant 5. If the first axis has a zero part, the second
    // is tried the same way; if both have one, the unit axes stay.
    if (m0 != 0.0 && m1 != 0.0) replaced = GR_Matrix2d(m0, m1, -m1, m0, mapping.GetTx(), mapping.GetTy());
    else if (m2 != 0.0 && m3 != 0.0) replaced = GR_Matrix2d(-m3, m2, -m2, m3, mapping.GetTx(), mapping.GetTy());
    // Squares of very small parts can underflow to 0, so the replacement is tested as well.
    if (replaced.Determinant() == 0.0) replaced = GR_Matrix2d(1.0, 0.0, 0.0, 1.0, mapping.GetTx(), mapping.GetTy());
    return replaced;
}

}  // namespace

GR_Matrix2d FL_ColourImporter::GradientMapping(const flaStyle& style, double q, const VS_Matrix4& geometry) {
    // A zero width makes the base all zeros; FL_FillMapping then supplies unit axes instead of a
    // division by zero.
    const double unit = q > 0.0 ? 1.0 / q : 0.0;
    // An SWF gradient spans 32768 twips around its origin, 819.2 pixels to each side. A radial one
    // is therefore mapped from its centre with that radius, while a linear one runs along x from
    // -819.2 to 819.2, each divided by the frame width.
    const GR_Matrix2d base = style.kind == flaStyle::kRadial
                                 ? GR_Matrix2d(819.2 * unit, 0.0, 0.0, -819.2 * unit, 0.0, 0.0)
                                 : GR_Matrix2d(1638.4 * unit, 0.0, 0.0, -1638.4 * unit, -819.2 * unit, -819.2 * unit);
    return FL_FillMapping(base, style, geometry);
}

GR_Matrix2d FL_ColourImporter::TextureMapping(const flaStyle& style, double q, std::int32_t width, std::int32_t height,
                                              const VS_Matrix4& geometry) {
    const double unit = q > 0.0 ? 1.0 / (20.0 * q) : 0.0;
    // Maps the unit square to the whole bitmap with y turned over. For 200 by 100 pixels and a
    // frame width of 500 it becomes 0.02 wide and 0.01 high, with y 0 at 0.01 and y 1 at 0.
    const GR_Matrix2d base(width * unit, 0.0, 0.0, -height * unit, 0.0, height * unit);
    return FL_FillMapping(base, style, geometry);
}

UT_SharePtr<GR_Color> FL_ColourImporter::GetStyleColor(const flaStyle* style, const VS_Matrix4& matrix) {
    if (style == nullptr) return nullptr;
    // The style's address alone is the key: until EndShape, a second call with another matrix
    // returns the mapping of the first.
    if (const auto found = m_shapeReferences.find(style); found != m_shapeReferences.end()) return found->second;
    const std::optional<UT_UniqueId> id = ColourIdOf(*style);
    UT_SharePtr<GR_Color> reference;
    if (id) {
        CM_Palette* palette = nullptr;
        std::int32_t index = -1;
        const CM_BaseColorObj* colour = m_paletteList->FindColorPosition(*id, palette, index)
                                            ? palette->GetColor(static_cast<std::size_t>(index))
                                            : nullptr;
        const auto* texture = dynamic_cast<const CM_Texture*>(colour);
        const BM_UncompressedBitmap* pixels =
            texture != nullptr ? texture->GetBitmap(palette->GetCurrentFlavourVersion()) : nullptr;
        const auto* gradient = dynamic_cast<const CM_Color*>(colour);
        if (pixels != nullptr) {
            reference = GR_Color::CreateMapped(
                *id, TextureMapping(*style, m_frameWidth, pixels->GetWidth(), pixels->GetHeight(), matrix));
        } else if (gradient != nullptr && gradient->GetGradientType() != CM_Color::kSolid) {
            reference = GR_Color::CreateMapped(*id, GradientMapping(*style, m_frameWidth, matrix));
        } else {
            reference = GR_Color::CreateFromId(*id);
        }
    }
    // An empty reference is stored too, so a style that gives no colour is not tried again within
    // the shape.
    m_shapeReferences.emplace(style, reference);
    return reference;
}

// Must run before the shape's styles are freed, or a new style at the same address would get the
// old reference.
void FL_ColourImporter::EndShape() { m_shapeReferences.clear(); }

void FL_ColourImporter::Finish(std::vector<UT_UniqueId>& createdPalettes, std::vector<UT_UniqueId>& createdColours) {
    std::vector<PaletteUse> uses;
    if (m_importPalette != nullptr) uses.push_back(PaletteUse{m_importPalette, false});
    for (const auto& [name, use] : m_savedPalettes) uses.push_back(use);
    for (const PaletteUse& use : uses) {
        // Taken first, because the palette may be gone once it is removed.
        const UT_UniqueId id = use.palette->GetId();
        // An empty palette goes only if the import created it; one the project had before stays,
        // even without colours.
        if (use.palette->GetColorCount() == 0) {
            if (!use.existed) m_paletteList->RemovePalette(id);
        } else if (!use.existed) {
            m_paletteList->NotifyObservers(nullptr, CM_PaletteListData(CM_PaletteListData::kPaletteAdded, id));
            createdPalettes.push_back(id);
        }
    }
    // The pointers are dropped because some of the palettes may just have been removed.
    m_importPalette = nullptr;
    m_savedPalettes.clear();
    // Appended, so what the caller's list already holds is kept.
    createdColours.insert(createdColours.end(), m_createdColours.begin(), m_createdColours.end());
}
