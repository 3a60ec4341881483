/*
 * Answers a plug-in's requests for palettes and colours from the project's palette list and
 * remembers the results for the current file. Palettes from FindPalette and CreatePalette enter
 * the handed-out set, and the colour methods refuse a palette that is not in it. FindColor and
 * FindGradient fall back on their Create counterparts, which append the entry and update the
 * cache. A colour added to an older palette gets its undo step at once; a palette made during the
 * file gets one step in EndImport, which has to run after each file because it also clears the
 * shared state.
 */
#include "import/plugins/IM_PaletteManagerImpl.h"

#include "import/plugins/IM_FrameworkImpl.h"

#include "panels/palette/CUI_RemoveColorCommand.h"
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
#include "platform/UT_LocalizedString.h"
#include "platform/UT_StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr char kPaletteManagerStrings[] = "IM_Strings";
constexpr char16_t kColorName[] = u"Color";
constexpr char16_t kGradientName[] = u"Gradient";
constexpr char16_t kTextureName[] = u"Texture";
constexpr std::size_t kBytesPerPixel = 4;

[[nodiscard]] CM_ColorRGBA rgbaOf(const std::uint8_t* bytes) { return {bytes[0], bytes[1], bytes[2], bytes[3]}; }

}  // namespace

// The positions have to be finite: a NaN compares false both ways and would break the strict order
// std::map relies on. KeyOf is therefore called only after IsValidRecord has accepted the record.
bool IM_PaletteManagerImpl::GradientKey::operator<(const GradientKey& other) const {
    // Stop by stop: the position first, then red, green, blue and alpha.
    return std::lexicographical_compare(stops.begin(), stops.end(), other.stops.begin(), other.stops.end());
}

std::size_t IM_PaletteManagerImpl::RgbaHash::operator()(const Rgba& value) const noexcept {
    std::uint32_t packed = 0;
    // The copy avoids reading a byte array through an integer pointer. The machine's byte order
    // changes the hash but not which values count as equal.
    std::memcpy(&packed, value.data(), sizeof packed);
    return std::hash<std::uint32_t>()(packed);
}

IM_PaletteManagerImpl::IM_PaletteManagerImpl() = default;
IM_PaletteManagerImpl::~IM_PaletteManagerImpl() = default;

IM_FrameworkImpl& IM_PaletteManagerImpl::Framework() const {
    return m_framework != nullptr ? *m_framework : IM_FrameworkImpl::Instance();
}

// Asked anew on each call rather than kept, so a change of framework or of its list takes effect
// at once. The result can be null, and callers test for that.
CM_PaletteList* IM_PaletteManagerImpl::PaletteList() const { return Framework().GetPaletteList(); }

// Compares addresses only and never reads through the palette pointer, so a handle whose palette
// is already destroyed can still be tested.
bool IM_PaletteManagerImpl::IsInList(const CM_Palette* palette) const {
    const CM_PaletteList* list = PaletteList();
    if (palette == nullptr || list == nullptr) return false;
    for (std::size_t i = 0; i < list->GetPaletteCount(); ++i)
        if (list->GetPalette(i) == palette) return true;
    return false;
}

// Both tests are needed: the list alone would accept a handle from an earlier file whose palette
// still exists, and the set alone would accept a palette removed from the list since it was handed
// out.
CM_Palette* IM_PaletteManagerImpl::Checked(CM_Palette* palette) const {
    // A handle kept from an earlier file may name a palette that is gone: it is never used.
    return m_handedOut.contains(palette) && IsInList(palette) ? palette : nullptr;
}

// A palette returned to the plug-in without passing through here would be refused by Checked in
// every later colour call.
CM_Palette* IM_PaletteManagerImpl::HandOut(CM_Palette* palette) {
    if (palette != nullptr) m_handedOut.insert(palette);
    return palette;
}

bool IM_PaletteManagerImpl::IsCreated(const CM_Palette* palette) const {
    return std::find(m_createdPalettes.begin(), m_createdPalettes.end(), palette) != m_createdPalettes.end();
}

// ---- palettes

CM_Palette* IM_PaletteManagerImpl::FindPalette(const char* name) {
    const CM_PaletteList* list = PaletteList();
    if (name == nullptr || list == nullptr) return nullptr;
    const UT_String wide = UT_WStringFromCString(name);
    for (std::size_t i = 0; i < list->GetPaletteCount(); ++i)
        if (list->GetPalette(i)->GetName() == wide) return HandOut(list->GetPalette(i));
    // A miss makes the palette, so null comes back only for a null name, without a list, or when
    // the list fails to make one.
    return CreatePalette(name);
}

CM_Palette* IM_PaletteManagerImpl::CreatePalette(const char* name) {
    CM_PaletteList* list = PaletteList();
    if (name == nullptr || list == nullptr) return nullptr;
    // Unlike FindPalette, a name already in use does not lead to the existing palette: the new one
    // gets a name of its own.
    const UT_String unique = list->MakeUniquePaletteName(UT_WStringFromCString(name));
    CM_Palette* palette =
        list->CreatePalette(unique, UT_GetLocalizedString("IDS_IM_DEFAULT_PALETTE", kPaletteManagerStrings));
    if (palette == nullptr) return nullptr;
    // The undo step that removes the palette is recorded when the file ends with the palette
    // kept (EndImport): a palette dropped there takes no undo step with it.
    m_createdPalettes.push_back(palette);
    return HandOut(palette);
}

// ---- solid colours

CM_BaseColorObj* IM_PaletteManagerImpl::FindSolid(CM_Palette& palette, const Rgba& rgba) {
    // try_emplace reports whether the index is new, so a palette is scanned only on its first
    // lookup. For 1000 different values against a palette of 200 colours, that is 200 entries
    // visited instead of up to 200,000.
    auto [index, made] = m_solidIndex.try_emplace(&palette);
    if (made) {
        const UT_UniqueId& flavour = palette.GetCurrentFlavourVersion();
        for (std::size_t i = 0; i < palette.GetColorCount(); ++i) {
            CM_BaseColorObj* entry = palette.GetColor(i);
            // Textures have to be skipped before the cast below, which is valid only for a
            // CM_Color.
            if (entry->IsTexture()) continue;
            const auto& color = static_cast<const CM_Color&>(*entry);
            if (color.GetGradientType() != CM_Color::kSolid) continue;
            // try_emplace leaves an existing entry alone: with the same red at positions 2 and 7,
            // the index keeps the one at 2.
            const CM_ColorRGBA value = color.GetColorValue(flavour);
            (void)index->second.try_emplace(Rgba{value.r, value.g, value.b, value.a}, entry);
        }
    }
    const auto found = index->second.find(rgba);
    return found != index->second.end() ? found->second : nullptr;
}

CM_BaseColorObj* IM_PaletteManagerImpl::FindColor(CM_Palette* palette, const std::uint8_t* rgba) {
    if (Checked(palette) == nullptr || rgba == nullptr) return nullptr;
    const Rgba value{rgba[0], rgba[1], rgba[2], rgba[3]};
    if (const auto cached = m_colorCache.find({palette, value}); cached != m_colorCache.end()) return cached->second;
    // A palette made during this file is not scanned, because the solid colours CreateColor put
    // there are already in the cache.
    if (!IsCreated(palette)) {
        if (CM_BaseColorObj* found = FindSolid(*palette, value)) {
            m_colorCache.emplace(std::pair{palette, value}, found);
            return found;
        }
    }
    return CreateColor(palette, rgba);
}

CM_BaseColorObj* IM_PaletteManagerImpl::CreateColor(CM_Palette* palette, const std::uint8_t* rgba) {
    if (Checked(palette) == nullptr || rgba == nullptr) return nullptr;
    const UT_UniqueId version = palette->GetCurrentFlavourVersion();
    auto color = std::make_unique<CM_Color>(version, kColorName, CM_Color::kSolid, UT_UniqueId::New(), true);
    (void)color->AddGradientStop(version, CM_GradientData(0.0, rgbaOf(rgba)));
    (void)color->AddGradientStop(version, CM_GradientData(1.0, rgbaOf(rgba)));
    // The pointer is taken before std::move empties the owner. Once appended, the colour belongs
    // to the palette, and the cache holds only a plain pointer to it.
    CM_BaseColorObj* made = color.get();
    palette->AppendColor(std::move(color));  // every flavour takes the value
    // Assignment replaces an older entry: if FindColor had returned an existing red and the
    // plug-in then creates the same red, later FindColor calls return the new one.
    m_colorCache[{palette, Rgba{rgba[0], rgba[1], rgba[2], rgba[3]}}] = made;
    // For a palette made during this file the step would be superfluous, since undoing the import
    // removes the whole palette.
    if (!IsCreated(palette)) RecordImportUndo(kUndoRemoveColor, palette, made);
    return made;
}

// ---- gradients

bool IM_PaletteManagerImpl::IsValidRecord(const SDK_GradientRecord* record) noexcept {
    // The bounds on the count come first, because the loop here and those in KeyOf and
    // CreateGradient use it to index the record's arrays.
    if (record == nullptr || record->count < 1 || record->count > SDK_GradientRecord::kMaxStops) return false;
    // The colour model sorts stops by position: a position that is no number cannot be placed.
    for (std::int32_t i = 0; i < record->count; ++i)
        if (!std::isfinite(record->positions[i])) return false;
    return true;
}

// Slots beyond the count are left out: two records with a count of 2 and the same first two stops
// give equal keys, whatever the other slots hold. The stops keep the record's order, so the same
// stops listed in another order give a different key.
IM_PaletteManagerImpl::GradientKey IM_PaletteManagerImpl::KeyOf(const SDK_GradientRecord& record) {
    GradientKey key;
    for (std::int32_t i = 0; i < record.count; ++i)
        key.stops.emplace_back(record.positions[i],
                               Rgba{record.colors[i][0], record.colors[i][1], record.colors[i][2], record.colors[i][3]});
    return key;
}

CM_BaseColorObj* IM_PaletteManagerImpl::FindGradient(CM_Palette* palette, const SDK_GradientRecord* record) {
    if (Checked(palette) == nullptr || !IsValidRecord(record)) return nullptr;
    // Only gradients made during this file can be found here. Unlike FindColor, this does not look
    // through the entries an older palette already had.
    const auto cached = m_gradientCache.find({palette, KeyOf(*record)});
    if (cached != m_gradientCache.end()) return cached->second;
    return CreateGradient(palette, record);
}

CM_BaseColorObj* IM_PaletteManagerImpl::CreateGradient(CM_Palette* palette, const SDK_GradientRecord* record) {
    if (Checked(palette) == nullptr || !IsValidRecord(record)) return nullptr;
    const UT_UniqueId version = palette->GetCurrentFlavourVersion();
    // Any kind other than 0 becomes linear, so an unknown value is not refused.
    const std::int32_t kind = record->kind == 0 ? CM_Color::kRadial : CM_Color::kLinear;
    auto color = std::make_unique<CM_Color>(version, kGradientName, kind, UT_UniqueId::New(), true);
    for (std::int32_t i = 0; i < record->count; ++i)
        (void)color->AddGradientStop(version,
                                     CM_GradientData(static_cast<double>(record->positions[i]), rgbaOf(record->colors[i])));
    CM_BaseColorObj* made = color.get();
    palette->AppendColor(std::move(color));
    m_gradientCache[{palette, KeyOf(*record)}] = made;
    if (!IsCreated(palette)) RecordImportUndo(kUndoRemoveColor, palette, made);
    return made;
}

// ---- textures

CM_BaseColorObj* IM_PaletteManagerImpl::CreateTexture(CM_Palette* palette, std::int32_t width, std::int32_t height,
                                                      const std::uint8_t* pixels, std::int32_t tile) {
    // Textures have no cache: two calls with the same pixels append two textures.
    if (Checked(palette) == nullptr || pixels == nullptr || width <= 0 || height <= 0) return nullptr;
    const std::int64_t bytes = static_cast<std::int64_t>(width) * height * static_cast<std::int64_t>(kBytesPerPixel);
    if (bytes > kMaxTextureBytes) return nullptr;
    std::unique_ptr<BM_PixelMap<BM_PixelRgba32>> map;
    // A failed allocation is answered with null, like a bad argument, rather than with an
    // exception thrown into the plug-in. Nothing has been appended at this point, so the palette
    // stays as it was.
    try {
        map = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(width, height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
    const std::uint8_t* next = pixels;
    for (std::int32_t y = 0; y < height; ++y) {
        // The plug-in's rows are packed, while the map is asked for the address of each row, so
        // its row spacing may differ. With a width of 3, a source row takes 12 bytes and row 2
        // starts at byte 24.
        std::uint8_t* row = map->GetPixelAddress(0, y);
        if (row == nullptr) return nullptr;
        std::memcpy(row, next, static_cast<std::size_t>(width) * kBytesPerPixel);
        next += static_cast<std::size_t>(width) * kBytesPerPixel;
    }
    const UT_UniqueId version = palette->GetCurrentFlavourVersion();
    // For example, 256 has a low byte of 0 and means not tiled, while 257 means tiled.
    const bool tiled = (tile & 0xff) != 0;  // a bool in a 32-bit slot: only its low byte counts
    auto texture = std::make_unique<CM_Texture>(version, kTextureName, std::move(map), tiled);
    CM_BaseColorObj* made = texture.get();
    palette->AppendColor(std::move(texture));
    // Like any colour added to a palette that was there before, the texture goes with undo.
    if (!IsCreated(palette)) RecordImportUndo(kUndoRemoveColor, palette, made);
    return made;
}

// ---- the end of a file

void IM_PaletteManagerImpl::EndImport() {
    CM_PaletteList* list = PaletteList();
    // The file's state is taken out and cleared before the list is tested, so even without a list
    // nothing is carried over into the next file. A moved-from vector has no guaranteed content,
    // hence the explicit clear.
    const std::vector<CM_Palette*> created = std::move(m_createdPalettes);
    m_createdPalettes.clear();
    m_colorCache.clear();
    m_gradientCache.clear();
    m_solidIndex.clear();
    m_handedOut.clear();
    if (list == nullptr) return;
    for (CM_Palette* palette : created) {
        // The palette may have left the list since it was made, so its address is checked before
        // anything is read from it.
        if (!IsInList(palette)) continue;
        // The id is copied, so the removal below does not depend on a value inside the palette
        // being removed.
        const UT_UniqueId id = palette->GetId();
        if (palette->GetColorCount() == 0) {
            list->RemovePalette(id);
            continue;
        }
        RecordImportUndo(kUndoRemovePalette, palette, nullptr);
        list->NotifyObservers(nullptr, CM_PaletteListData(kCodePaletteImported, id));
    }
}

void IM_PaletteManagerImpl::RecordImportUndo(std::int32_t kind, CM_Palette* palette, CM_BaseColorObj* color) {
    IM_FrameworkImpl& framework = Framework();
    CM_PaletteList* list = framework.GetPaletteList();
    UT_CommandHistory* history = framework.GetCommandHistory();
    const CAnimationSetObj* project = framework.GetCurrentProject();
    const CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    // The commands carry the scene's number, so without a current scene no step is recorded; the
    // change to the palette itself remains.
    if (list == nullptr || history == nullptr || scene == nullptr || palette == nullptr) return;
    if (kind == kUndoRemovePalette) {
        // The commands name the palette and the colour by id, so they do not rely on either object
        // staying at its address.
        history->Record(std::make_unique<CUI_RemovePaletteCommand>(list, palette->GetId(), false, scene->GetNumber()),
                        UT_GetLocalizedString("IDS_IM_REMOVE_PALETTE", kPaletteManagerStrings));
    } else if (kind == kUndoRemoveColor && color != nullptr) {
        history->Record(std::make_unique<CUI_RemoveColorCommand>(list, palette->GetId(), color->GetId(),
                                                                 scene->GetNumber()),
                        UT_GetLocalizedString("IDS_IM_REMOVE_COLOR", kPaletteManagerStrings));
    }
}
