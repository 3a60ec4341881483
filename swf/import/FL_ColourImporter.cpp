#include "swf/import/FL_ColourImporter.h"

#include "swf/flaMovie.h"
#include "swf/flaStyle.h"

#include "render/canvas/VS_Matrix4.h"

#include "drawing/GR_Color.h"

#include "color/CM_Color.h"
#include "color/CM_GradientData.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_PaletteListData.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_StringUtils.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

namespace {

constexpr char kColourStringTable[] = "FL_Strings";
// A bitmap fill is shown in this colour until bitmaps are imported.
constexpr std::array<std::uint8_t, 4> kBitmapStandIn = {255, 0, 0, 255};

}  // namespace

FL_ColourImporter::FL_ColourImporter(const flaMovie& movie, CM_PaletteList* paletteList, const UT_String& name,
                                     std::int32_t sceneKey)
    : m_paletteList(paletteList), m_name(name), m_sceneKey(sceneKey) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    movie.GetSize(width, height);
    m_frameWidth = static_cast<double>(width);
}

FL_ColourImporter::~FL_ColourImporter() = default;

std::optional<UT_UniqueId> FL_ColourImporter::ColourIdOf(const flaStyle& style) {
    if (m_paletteList == nullptr || style.kind > flaStyle::kBitmap || style.kind < flaStyle::kSolid) return std::nullopt;
    const bool gradient = (style.kind == flaStyle::kLinear || style.kind == flaStyle::kRadial) && style.gradient.count > 0;
    const int records = gradient ? std::min(style.gradient.count, flaGradient::kMaxStops) : 0;
    StyleValue value{gradient ? static_cast<std::uint8_t>(style.kind) : std::uint8_t{0}};
    if (gradient) {
        for (int r = 0; r < records; ++r) {
            value.push_back(style.gradient.ratios[r]);
            value.insert(value.end(), std::begin(style.gradient.colors[r]), std::end(style.gradient.colors[r]));
        }
    } else if (style.kind == flaStyle::kBitmap) {
        value.insert(value.end(), kBitmapStandIn.begin(), kBitmapStandIn.end());
    } else {
        value.insert(value.end(), std::begin(style.color), std::end(style.color));
    }
    if (const auto found = m_styleColours.find(value); found != m_styleColours.end()) return found->second;
    if (m_importPalette == nullptr)
        m_importPalette = m_paletteList->CreatePalette(m_paletteList->MakeUniquePaletteName(m_name),
                                                       UT_GetLocalizedString("IDS_FL_NORMAL_STYLE", kColourStringTable));
    const UT_UniqueId version = m_importPalette->GetCurrentFlavourVersion();
    const UT_String colourName = UT_WStringFromCString(std::to_string(m_colourCounter++));
    const std::int32_t kind = !gradient ? CM_Color::kSolid
                              : style.kind == flaStyle::kLinear ? CM_Color::kLinear
                                                                 : CM_Color::kRadial;
    auto colour = std::make_unique<CM_Color>(version, colourName, kind, UT_UniqueId::New(), true);
    if (gradient) {
        for (int r = 0; r < records; ++r) {
            const std::uint8_t* c = style.gradient.colors[r];
            (void)colour->AddGradientStop(version, CM_GradientData(static_cast<double>(style.gradient.ratios[r]) / 255.0,
                                                                   CM_ColorRGBA{c[0], c[1], c[2], c[3]}));
        }
    } else {
        (void)colour->AddGradientStop(version,
                                      CM_GradientData(0.0, CM_ColorRGBA{value[1], value[2], value[3], value[4]}));
    }
    const UT_UniqueId id = colour->GetId();
    m_importPalette->AppendColor(std::move(colour));
    m_styleColours.emplace(std::move(value), id);
    return id;
}

GR_Matrix2d FL_ColourImporter::GradientMapping(const flaStyle& style, double q, const VS_Matrix4& geometry) {
    const double unit = q > 0.0 ? 1.0 / q : 0.0;
    const GR_Matrix2d base = style.kind == flaStyle::kRadial
                                 ? GR_Matrix2d(819.2 * unit, 0.0, 0.0, -819.2 * unit, 0.0, 0.0)
                                 : GR_Matrix2d(1638.4 * unit, 0.0, 0.0, -1638.4 * unit, -819.2 * unit, -819.2 * unit);
    const flaMatrix& f = style.matrix;
    const GR_Matrix2d fill(f.a, f.b, f.c, f.d, f.tx, f.ty);
    const VS_Vec3 origin = geometry.GetTranslation();
    const GR_Matrix2d drawing(geometry.At(0, 0), geometry.At(0, 1), geometry.At(1, 0), geometry.At(1, 1), origin.x,
                              origin.y);
    GR_Matrix2d mapping = base.Multiply(fill).Multiply(drawing);
    if (mapping.Determinant() != 0.0) return mapping;
    // A fill squeezed to a line or a point still needs axes that span the plane.
    const double m0 = mapping.GetA();
    const double m1 = mapping.GetB();
    const double m2 = mapping.GetC();
    const double m3 = mapping.GetD();
    GR_Matrix2d replaced(1.0, 0.0, 0.0, 1.0, mapping.GetTx(), mapping.GetTy());
    if (m0 != 0.0 && m1 != 0.0) replaced = GR_Matrix2d(m0, m1, -m1, m0, mapping.GetTx(), mapping.GetTy());
    else if (m2 != 0.0 && m3 != 0.0) replaced = GR_Matrix2d(-m3, m2, -m2, m3, mapping.GetTx(), mapping.GetTy());
    if (replaced.Determinant() == 0.0) replaced = GR_Matrix2d(1.0, 0.0, 0.0, 1.0, mapping.GetTx(), mapping.GetTy());
    return replaced;
}

UT_SharePtr<GR_Color> FL_ColourImporter::GetStyleColor(const flaStyle* style, const VS_Matrix4& matrix) {
    if (style == nullptr) return nullptr;
    if (const auto found = m_shapeReferences.find(style); found != m_shapeReferences.end()) return found->second;
    const std::optional<UT_UniqueId> id = ColourIdOf(*style);
    UT_SharePtr<GR_Color> reference;
    if (id) {
        const bool gradient =
            (style->kind == flaStyle::kLinear || style->kind == flaStyle::kRadial) && style->gradient.count > 0;
        reference = gradient ? GR_Color::CreateMapped(*id, GradientMapping(*style, m_frameWidth, matrix))
                             : GR_Color::CreateFromId(*id);
    }
    m_shapeReferences.emplace(style, reference);
    return reference;
}

void FL_ColourImporter::EndShape() { m_shapeReferences.clear(); }

void FL_ColourImporter::Finish(std::vector<UT_UniqueId>& createdPalettes, std::vector<UT_UniqueId>& createdColours) {
    if (m_importPalette != nullptr) {
        const UT_UniqueId id = m_importPalette->GetId();
        if (m_importPalette->GetColorCount() > 0) {
            m_paletteList->NotifyObservers(nullptr, CM_PaletteListData(CM_PaletteListData::kPaletteAdded, id));
            createdPalettes.push_back(id);
        } else {
            m_paletteList->RemovePalette(id);
        }
        m_importPalette = nullptr;
    }
    createdColours.insert(createdColours.end(), m_createdColours.begin(), m_createdColours.end());
}
