/*
 * Makes one palette in the list for an import run and fills it with solid, gradient and texture
 * colours. The constructor creates the palette; m_palette is null when that failed and again after
 * RemovePalette, and the adding methods then make nothing. AddColor alone also stores an entry in
 * m_entries, which the Find methods search. Gradients take two steps: AddGradientDefinition keeps
 * the stops under a name, and AddGradientColor later makes a colour from them. AnnouncePalette has
 * an effect only once a colour is there, and its flag decides whether RemovePalette tells the
 * observers.
 */
#include "import/IM_ColorPalette.h"

#include "panels/palette/CUI_RemovePaletteCommand.h"

#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"

#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>

namespace {

constexpr char kImportPaletteStrings[] = "IM_Strings";

}  // namespace

IM_ColorPalette::IM_ColorPalette(const UT_String& name, CM_PaletteList* paletteList, UT_CommandHistory* history)
    : m_name(name), m_paletteList(paletteList), m_history(history) {
    if (m_paletteList == nullptr) return;
    m_palette = m_paletteList->CreatePalette(m_paletteList->MakeUniquePaletteName(name),
                                             UT_GetLocalizedString("IDS_IM_DEFAULT_PALETTE", kImportPaletteStrings));
    m_created = m_palette != nullptr;
}

IM_ColorPalette::~IM_ColorPalette() {
    if (m_palette == nullptr || m_paletteList == nullptr || m_palette->GetColorCount() != 0) return;
    // A palette the user removed meanwhile is left alone; one still there goes, with the
    // observers told around its removal.
    const bool listed = m_paletteList->FindPalette(m_palette->GetId()) == m_palette;
    if (!listed) return;
    // RemovePalette sends its two codes only when this flag is set. An empty palette may never
    // have passed AnnouncePalette, so the flag is set by hand first.
    m_announced = true;
    RemovePalette();
}

// The counter moves on with each call, whether or not a colour comes of it. Names that callers
// pass to AddColor are not compared with these numbers.
UT_String IM_ColorPalette::NextColorName() { return UT_FormatWString(u"%i", m_nextColorNumber++); }

CM_BaseColorObj* IM_ColorPalette::AppendSolid(const UT_String& name, const CM_ColorRGBA& rgba) {
    if (m_palette == nullptr) return nullptr;
    const UT_UniqueId version = m_palette->GetCurrentFlavourVersion();
    // A solid colour is stored as two stops of the same value, at 0.0 and 1.0.
    auto color = std::make_unique<CM_Color>(version, name, CM_Color::kSolid, UT_UniqueId::New(), true);
    (void)color->AddGradientStop(version, CM_GradientData(0.0, rgba));
    (void)color->AddGradientStop(version, CM_GradientData(1.0, rgba));
    // The pointer is taken before the move because the unique_ptr is null afterwards. The palette
    // owns the colour from then on; callers only borrow it.
    CM_BaseColorObj* made = color.get();
    m_palette->AppendColor(std::move(color));  // every flavour takes the value
    return made;
}

bool IM_ColorPalette::AddColor(const UT_String& name, const IM_CMYK* cmyk, const CM_ColorRGBA* rgba) {
    // Past this check at least one value exists, so cmyk may be dereferenced below when rgba is
    // null. The palette is checked before NextColorName, so a refused call uses up no number.
    if ((cmyk == nullptr && rgba == nullptr) || m_palette == nullptr) return false;
    IM_ColorContainer entry;
    if (cmyk != nullptr) entry.cmyk = *cmyk;
    // A given RGBA wins over the conversion, so an entry with both values may hold an RGBA that
    // differs from what its CMYK converts to.
    entry.rgba = rgba != nullptr ? *rgba : cmyk->ToRgba();
    entry.name = name.empty() ? NextColorName() : name;
    const CM_BaseColorObj* made = AppendSolid(entry.name, entry.rgba);
    if (made == nullptr) return false;
    m_lastColorId = made->GetId();
    entry.color = GR_Color::CreateFromId(m_lastColorId);
    m_entries.push_back(std::move(entry));
    return true;
}

bool IM_ColorPalette::HasCmykColor(const IM_CMYK& cmyk) const { return FindCmykColor(&cmyk) != nullptr; }

bool IM_ColorPalette::HasRgbaColor(const CM_ColorRGBA& rgba) const { return FindRgbaColor(&rgba) != nullptr; }

UT_SharePtr<GR_Color> IM_ColorPalette::FindCmykColor(const IM_CMYK* cmyk) const {
    if (cmyk == nullptr) return {};
    // An empty optional never equals a value, so entries made from RGBA alone are passed over
    // here.
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [cmyk](const IM_ColorContainer& entry) { return entry.cmyk == *cmyk; });
    return found != m_entries.end() ? found->color : UT_SharePtr<GR_Color>();
}

UT_SharePtr<GR_Color> IM_ColorPalette::FindRgbaColor(const CM_ColorRGBA* rgba) const {
    if (rgba == nullptr) return {};
    // This also finds entries that came as CMYK, by their converted RGBA.
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [rgba](const IM_ColorContainer& entry) { return entry.rgba == *rgba; });
    return found != m_entries.end() ? found->color : UT_SharePtr<GR_Color>();
}

void IM_ColorPalette::AddGradientDefinition(const UT_String& name, IM_GradientDefinition definition) {
    // Extra stops are cut from the end, not thinned out: of ten stops the first eight stay and the
    // last two, the final one included, are lost.
    if (definition.stops.size() > kMaxGradientStops) definition.stops.resize(kMaxGradientStops);
    m_gradients[name] = std::move(definition);
}

const IM_GradientDefinition* IM_ColorPalette::FindGradientDefinition(const UT_String& name) const {
    const auto found = m_gradients.find(name);
    // The pointer leads into the map. Adding other names leaves it valid, but a new definition of
    // the same name changes what it points to.
    return found != m_gradients.end() ? &found->second : nullptr;
}

bool IM_ColorPalette::AddGradientColor(const GR_Matrix2d& matrix, const UT_String& name, UT_SharePtr<GR_Color>& slot) {
    const IM_GradientDefinition* definition = FindGradientDefinition(name);
    // A colour without a stop has no value: a definition without stops makes nothing.
    if (definition == nullptr || definition->stops.empty() || m_palette == nullptr) return false;
    const UT_UniqueId version = m_palette->GetCurrentFlavourVersion();
    // The colour is named by the next number, not by the definition's name. It gets no entry in
    // m_entries, so each call makes another colour, even for the same name and matrix.
    auto color = std::make_unique<CM_Color>(version, NextColorName(), definition->kind, UT_UniqueId::New(), true);
    for (const CM_GradientData& stop : definition->stops)
        (void)color->AddGradientStop(version, CM_GradientData(stop.position, stop.color));
    // The id has to be read before the move empties the pointer.
    m_lastColorId = color->GetId();
    m_palette->AppendColor(std::move(color));
    slot = GR_Color::CreateMapped(m_lastColorId, matrix);
    return slot != nullptr;
}

// The first number is thrown away and the second is the name: on a fresh object the colour is
// called "2". Both numbers are used up even without a palette, and id is then left as it was.
// m_lastColorId is not updated.
CM_BaseColorObj* IM_ColorPalette::AddSolidColor(const CM_ColorRGBA& rgba, UT_UniqueId& id) {
    (void)NextColorName();
    CM_BaseColorObj* made = AppendSolid(NextColorName(), rgba);
    if (made != nullptr) id = made->GetId();
    return made;
}

// Takes ownership of the pixels. Both numbers are drawn before the palette is checked, so the
// numbering moves on by two even when null is returned, and id stays unchanged in that case.
CM_BaseColorObj* IM_ColorPalette::AddTextureColor(std::unique_ptr<BM_PixelMap<BM_PixelRgba32>> pixelMap,
                                                  UT_UniqueId& id) {
    (void)NextColorName();
    const UT_String name = NextColorName();
    if (m_palette == nullptr) return nullptr;
    auto texture = std::make_unique<CM_Texture>(m_palette->GetCurrentFlavourVersion(), name, std::move(pixelMap), false);
    CM_BaseColorObj* made = texture.get();
    id = made->GetId();
    m_palette->AppendColor(std::move(texture));
    return made;
}

bool IM_ColorPalette::AnnouncePalette() {
    // An empty palette returns false without setting the flag, so a later call can still announce
    // it.
    if (m_palette == nullptr || m_paletteList == nullptr || m_announced || m_palette->GetColorCount() == 0)
        return false;
    m_paletteList->NotifyObservers(nullptr, CM_PaletteListData(kCodePaletteImported, m_palette->GetId()));
    m_announced = true;
    return true;
}

void IM_ColorPalette::RecordPaletteUndo() {
    const CAnimationSetObj* project = GetCurrentAnimationSet();
    const CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    // The command needs the number of the current scene, so without a project or scene no undo
    // step is recorded.
    if (m_palette == nullptr || m_paletteList == nullptr || m_history == nullptr || scene == nullptr) return;
    m_history->Record(
        std::make_unique<CUI_RemovePaletteCommand>(m_paletteList, m_palette->GetId(), false, scene->GetNumber()),
        UT_GetLocalizedString("IDS_IM_REMOVE_PALETTE", kImportPaletteStrings));
}

void IM_ColorPalette::RemovePalette() {
    if (!m_created || m_palette == nullptr || m_paletteList == nullptr) return;
    // The id is copied because it is still needed for the last notification, after the palette has
    // left the list.
    const UT_UniqueId id = m_palette->GetId();
    if (m_announced) m_paletteList->NotifyObservers(nullptr, CM_PaletteListData(kCodePaletteRemoving, id));
    if (m_paletteList->FindPalette(id) == m_palette) m_paletteList->RemovePalette(id);
    // Cleared before the last notification, so from here on GetPalette gives null, the adding
    // methods refuse, and a second RemovePalette returns at once.
    m_palette = nullptr;
    if (m_announced) m_paletteList->NotifyObservers(nullptr, CM_PaletteListData(kCodePaletteRemoved, id));
    m_announced = false;
}
