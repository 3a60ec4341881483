#include "swf/import/FL_ColourImporter.h"

#include "swf/flaStyle.h"

#include "drawing/GR_Color.h"

#include "color/CM_Color.h"
#include "color/CM_GradientData.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_PaletteListData.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_StringUtils.h"

#include <optional>
#include <string>

namespace {

constexpr char kColourStringTable[] = "FL_Strings";
// A bitmap fill is shown in this colour until bitmaps are imported.
constexpr std::array<std::uint8_t, 4> kBitmapStandIn = {255, 0, 0, 255};

}  // namespace

FL_ColourImporter::FL_ColourImporter(const flaMovie&, CM_PaletteList* paletteList, const UT_String& name,
                                     std::int32_t sceneKey)
    : m_paletteList(paletteList), m_name(name), m_sceneKey(sceneKey) {}

FL_ColourImporter::~FL_ColourImporter() = default;

std::optional<UT_UniqueId> FL_ColourImporter::ColourIdOf(const flaStyle& style) {
    if (m_paletteList == nullptr || style.kind > flaStyle::kBitmap || style.kind < flaStyle::kSolid) return std::nullopt;
    StyleValue value{style.color[0], style.color[1], style.color[2], style.color[3]};
    if (style.kind == flaStyle::kLinear || style.kind == flaStyle::kRadial) {
        if (style.gradient.count > 0)
            value = {style.gradient.colors[0][0], style.gradient.colors[0][1], style.gradient.colors[0][2],
                     style.gradient.colors[0][3]};
    } else if (style.kind == flaStyle::kBitmap) {
        value = kBitmapStandIn;
    }
    if (const auto found = m_styleColours.find(value); found != m_styleColours.end()) return found->second;
    if (m_importPalette == nullptr)
        m_importPalette = m_paletteList->CreatePalette(m_paletteList->MakeUniquePaletteName(m_name),
                                                       UT_GetLocalizedString("IDS_FL_NORMAL_STYLE", kColourStringTable));
    const UT_UniqueId version = m_importPalette->GetCurrentFlavourVersion();
    const UT_String colourName = UT_WStringFromCString(std::to_string(m_colourCounter++));
    auto colour = std::make_unique<CM_Color>(version, colourName, CM_Color::kSolid, UT_UniqueId::New(), true);
    (void)colour->AddGradientStop(version, CM_GradientData(0.0, CM_ColorRGBA{value[0], value[1], value[2], value[3]}));
    const UT_UniqueId id = colour->GetId();
    m_importPalette->AppendColor(std::move(colour));
    m_styleColours.emplace(value, id);
    return id;
}

UT_SharePtr<GR_Color> FL_ColourImporter::GetStyleColor(const flaStyle* style, const VS_Matrix4&) {
    if (style == nullptr) return nullptr;
    if (const auto found = m_shapeReferences.find(style); found != m_shapeReferences.end()) return found->second;
    const std::optional<UT_UniqueId> id = ColourIdOf(*style);
    UT_SharePtr<GR_Color> reference = id ? GR_Color::CreateFromId(*id) : nullptr;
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
