/*
 * Owns the palettes and decides, for a scene and a colour id, which entry and which of its
 * versions apply. The choices are kept per scene as a map from palette id to version, and adding
 * or removing palettes, flavours and scenes updates them along with the palettes. Special colours
 * live outside the palettes, with their values stored under the list's own id as version.
 * RecoverColors brings in colours carried by a drawing, using the same lookups, and records the
 * result as one undo step.
 */
#include "color/CM_PaletteList.h"

#include "color/CM_Color.h"
#include "color/CM_EditColorCommand.h"
#include "color/CM_RecoverColors.h"
#include "color/CM_Texture.h"
#include "color/detail/colorConstants.h"

#include "platform/UT_Assert.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <cstdlib>
#include <string>

// Colour lookup. FindColor runs for every stroke and fill drawn, so the list keeps an index
// from colour id to the first palette (in list order) that holds it, and the choices of the
// scene asked last by palette position. Palettes count every change of their entries in one
// process-wide edit generation and the list counts its own changes; the index is rebuilt on
// the next lookup after either moved. A lookup is then one hash probe.

namespace {

using color_detail::kStringTable;
using color_detail::kOpaque;

}  // namespace

// The special colours use m_listId as their version, so SpecialOrNoColor must return that id with
// them. The map owns the colours and the three raw pointers are shortcuts into it, valid as long
// as its entries stay.
CM_PaletteList::CM_PaletteList(bool live) : m_listId(UT_UniqueId::New()), m_live(live) {
    AddSpecialColor(-1, u"NoColor", {255, 0, 0, 255});
    AddSpecialColor(1, u"EraserColor", {255, 255, 255, 255});
    AddSpecialColor(2, u"DefaultColor", {178, 24, 17, 255});
    m_noColor = m_specialColors.at(UT_UniqueId(-1)).get();
    m_eraserColor = m_specialColors.at(UT_UniqueId(1)).get();
    m_defaultColor = m_specialColors.at(UT_UniqueId(2)).get();
}

CM_PaletteList::~CM_PaletteList() {
    // The link goes first, so that scene notices do not reach a list whose palettes are being
    // removed.
    m_sceneLink.reset();
    while (!m_palettes.empty()) RemovePalette(m_palettes.back()->GetId());
}

void CM_PaletteList::AddSpecialColor(std::int32_t id, const char16_t* name, CM_ColorRGBA value) {
    auto color = std::make_unique<CM_Color>(m_listId, name, CM_Color::kSolid, UT_UniqueId(id), true);
    color->AddGradientStop(m_listId, {0.0, value});
    m_specialColors.emplace(UT_UniqueId(id), std::move(color));
}

void CM_PaletteList::FollowCurrentProject() {
    m_sceneLink.reset();  // one registration at a time
    m_sceneLink = CM_SceneLink::LinkToCurrentProject(*this);
}

CM_Palette* CM_PaletteList::CreateDefaultPalette() {
    FollowCurrentProject();
    // From here on, recovered colours are recorded for undo, as RecoverColors does that only for a
    // live list.
    m_live = true;
    const UT_String name = UT_GetLocalizedString("IDS_CM_DEFAULT", kStringTable);
    // A palette that already has the localized name is used again, and the base colours are
    // appended to what it holds.
    CM_Palette* palette = FindPaletteByName(name);
    if (palette == nullptr) palette = CreatePalette(name, name);
    palette->AddBaseColors();
    return palette;
}

// ---- Lookup

void CM_PaletteList::RefreshIndex() const {
    const std::uint64_t paletteGeneration = CM_Palette::GetEditGeneration();
    // Both counters must be unchanged. The palette counter is shared by the whole process, so an
    // edit in a palette of another list also causes a rebuild here, which costs time but does not
    // alter the result.
    if (m_indexedPaletteGeneration == paletteGeneration && m_indexedGeneration == m_generation) return;
    m_index.clear();
    for (std::size_t p = 0; p < m_palettes.size(); ++p) {
        const CM_Palette& palette = *m_palettes[p];
        for (std::size_t i = 0; i < palette.GetColorCount(); ++i) {
            CM_BaseColorObj* color = palette.GetColor(i);
            // The palette's own index decides which of its entries an id names.
            if (palette.FindColor(color->GetId()) == color) m_index.try_emplace(color->GetId(), IndexEntry{color, p});
        }
    }
    m_indexedPaletteGeneration = paletteGeneration;
    m_indexedGeneration = m_generation;
    // The cached choices are stored by palette position, and positions may have shifted, so they
    // must be collected again.
    m_cachedSceneKnown = false;
}

bool CM_PaletteList::HoldsPaletteColor(const UT_UniqueId& id) const {
    // The index is filled from palettes alone, so the id of a special colour gives false unless a
    // palette holds an entry with it.
    RefreshIndex();
    return m_index.contains(id);
}

void CM_PaletteList::CacheChoicesOf(std::int32_t scene) const {
    // Two arrays run parallel to m_palettes: the flag tells a palette without a choice from one
    // whose choice is stored. A scene with no choices is cached as well, with every flag false, so
    // asking for it again needs no new search.
    m_cachedVersions.assign(m_palettes.size(), UT_UniqueId());
    m_cachedPresent.assign(m_palettes.size(), false);
    if (const auto choices = m_sceneFlavours.find(scene); choices != m_sceneFlavours.end()) {
        for (std::size_t p = 0; p < m_palettes.size(); ++p) {
            const auto found = choices->second.find(m_palettes[p]->GetId());
            if (found == choices->second.end()) continue;
            m_cachedVersions[p] = found->second;
            m_cachedPresent[p] = true;
        }
    }
    m_cachedScene = scene;
    m_cachedSceneKnown = true;
}

CM_FoundColor CM_PaletteList::SpecialOrNoColor(const UT_UniqueId& id) const {
    // Every id other than 1 and 2 ends at NoColor, including one that is simply unknown. A caller
    // that must tell a miss from a hit has to compare the returned colour's id with the one it
    // asked for, as CM_EditColorCommand does.
    CM_Color* special = m_noColor;
    if (id.GetHighWord() == 0 && id.GetLowWord() == 1) special = m_eraserColor;
    else if (id.GetHighWord() == 0 && id.GetLowWord() == 2) special = m_defaultColor;
    return {special, m_listId};
}

const CM_Color* CM_PaletteList::GetSpecialColor(const UT_UniqueId& id) const {
    const auto found = m_specialColors.find(id);
    return found == m_specialColors.end() ? nullptr : found->second.get();
}

bool CM_PaletteList::FindColorPosition(const UT_UniqueId& id, CM_Palette*& palette, std::int32_t& index) const {
    for (const auto& candidate : m_palettes) {
        // A palette reports a miss by returning its entry count, hence the comparison. This path
        // scans the palettes directly and does not use the cached index.
        const std::size_t position = candidate->FindColorPosition(id);
        if (position < candidate->GetColorCount()) {
            palette = candidate.get();
            index = static_cast<std::int32_t>(position);
            return true;
        }
    }
    palette = nullptr;
    index = -1;
    return false;
}

CM_Palette* CM_PaletteList::FindPaletteOfColor(const UT_UniqueId& id) const {
    for (const auto& palette : m_palettes)
        if (palette->FindColor(id) != nullptr) return palette.get();
    return nullptr;
}

std::vector<UT_UniqueId> CM_PaletteList::FindOrCreateColorsByRGB(std::int32_t scene, std::uint32_t rgb) {
    if (!UT_ASSERT(!m_palettes.empty())) return {};
    std::vector<UT_UniqueId> found;
    const auto choices = m_sceneFlavours.find(scene);
    // Compares colours as this scene shows them, by passing the version it chose for each palette.
    // Palettes are walked in list order, so the ids come out in that order too.
    const auto collect = [&](bool gradients) {
        for (const auto& palette : m_palettes) {
            UT_UniqueId version;
            if (choices != m_sceneFlavours.end())
                if (const auto chosen = choices->second.find(palette->GetId()); chosen != choices->second.end())
                    version = chosen->second;
            const std::vector<UT_UniqueId> ids = palette->CollectColorsByRGB(version, rgb, gradients);
            found.insert(found.end(), ids.begin(), ids.end());
        }
    };
    collect(false);
    // A gradient reads as its first stop wherever one colour stands for it (the colour pots
    // show the pen's colour so): the pots of a project whose pen draws a gradient find that
    // gradient again when the project is opened, instead of adding a colour to its palette.
    if (found.empty()) collect(true);
    if (!found.empty()) return found;
    // The value is first stored under m_listId, which is no flavour of the palette; AppendColor
    // copies it to every flavour and then drops that version. An rgb of 0x4F6CF2 is unpacked to
    // red 242, green 108 and blue 79.
    auto color = std::make_unique<CM_Color>(m_listId, u"Auto", CM_Color::kSolid, UT_UniqueId(), false);
    color->AddGradientStop(m_listId, {0.0, {static_cast<std::uint8_t>(rgb & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                                            static_cast<std::uint8_t>((rgb >> 16) & 0xFF), kOpaque}});
    // Read before the move, after which color is null.
    const UT_UniqueId id = color->GetId();
    m_palettes.front()->AppendColor(std::move(color));
    return {id};
}

// ---- Palettes

CM_Palette* CM_PaletteList::FindPalette(const UT_UniqueId& id) const {
    for (const auto& palette : m_palettes)
        if (palette->GetId() == id) return palette.get();
    return nullptr;
}

bool CM_PaletteList::HasPaletteId(const UT_UniqueId& id) const { return FindPalette(id) != nullptr; }

CM_Palette* CM_PaletteList::FindPaletteByName(const UT_String& name) const {
    for (const auto& palette : m_palettes)
        if (palette->GetName() == name) return palette.get();
    return nullptr;
}

// A taken name whose text after its last blank reads as a number n other than 0 (leading
// digits, as atoi reads them) is numbered on from n + 1 with the text before the blank;
// any other taken name is numbered from 2. Candidates are "base n".
UT_String CM_PaletteList::MakeUniquePaletteName(const UT_String& name) const {
    // With "Skin 4" taken, the text after the blank reads as 4, so the search starts at "Skin 5".
    // With "Skin" taken it starts at "Skin 2". With "Skin 0" taken the number reads as 0, the
    // whole name stays the base and the first candidate is "Skin 0 2".
    if (!IsPaletteNameUsed(name)) return name;
    UT_String base = name;
    long long number = 2;
    if (const std::size_t blank = name.rfind(u' '); blank != UT_String::npos) {
        std::string narrow;
        for (std::size_t i = blank + 1; i < name.size(); ++i) narrow.push_back(static_cast<char>(name[i] & 0xFF));
        const long long read = std::atoll(narrow.c_str());
        if (read != 0) {
            base = name.substr(0, blank);
            number = read + 1;
        }
    }
    // Ends because only finitely many names are in use and each round tries another number.
    for (;; ++number) {
        const std::string digits = std::to_string(number);
        UT_String candidate = base + u" " + UT_String(digits.begin(), digits.end());
        if (!IsPaletteNameUsed(candidate)) return candidate;
    }
}

CM_Palette* CM_PaletteList::CreatePalette(const UT_String& name, const UT_String& flavourName) {
    m_palettes.push_back(std::make_unique<CM_Palette>(name, flavourName));
    // The vector holds owning pointers, so this address stays valid when the vector grows later.
    CM_Palette* palette = m_palettes.back().get();
    AddPaletteToSceneFlavours(*palette);
    return palette;
}

CM_Palette* CM_PaletteList::DuplicatePalette(const CM_Palette& source) {
    auto palette = std::make_unique<CM_Palette>();
    // The copy has the source's version ids but its own palette id. Scene choices are looked up by
    // palette id first, so the two palettes can show different flavours in the same scene.
    palette->CopyFrom(source);
    palette->SetName(MakeUniquePaletteName(source.GetName()));
    m_palettes.push_back(std::move(palette));
    CM_Palette* added = m_palettes.back().get();
    AddPaletteToSceneFlavours(*added);
    return added;
}

bool CM_PaletteList::InsertPalette(std::unique_ptr<CM_Palette>& palette, std::size_t index) {
    // The palette comes by reference so that a refusal leaves it with the caller; after success
    // the caller's pointer is null. A second palette of the same id is refused because the choices
    // and FindPalette tell palettes apart by id alone.
    if (!UT_ASSERT(palette != nullptr) || HasPaletteId(palette->GetId())) return false;
    CM_Palette* inserted = palette.get();
    m_palettes.insert(m_palettes.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_palettes.size())),
                      std::move(palette));
    AddPaletteToSceneFlavours(*inserted);
    return true;
}

void CM_PaletteList::RemovePalette(const UT_UniqueId& id) {
    const auto found = std::find_if(m_palettes.begin(), m_palettes.end(), [&](const auto& p) { return p->GetId() == id; });
    if (!UT_ASSERT(found != m_palettes.end())) return;
    // The id may be a reference into the palette itself, as the destructor passes it, so it is
    // used here while the palette still exists.
    for (auto& [scene, choices] : m_sceneFlavours) choices.erase(id);
    std::unique_ptr<CM_Palette> removed = std::move(*found);
    m_palettes.erase(found);
    Changed();
}

// ---- Flavour choices

void CM_PaletteList::SetSceneFlavour(std::int32_t scene, const UT_UniqueId& palette, const UT_UniqueId& version) {
    m_sceneFlavours[scene][palette] = version;
    Changed();
}

void CM_PaletteList::AddPaletteToSceneFlavours(const CM_Palette& palette) {
    // Scenes already known take the palette's current flavour, and an earlier choice for the same
    // palette id is overwritten.
    for (auto& [scene, choices] : m_sceneFlavours) choices[palette.GetId()] = palette.GetCurrentFlavourVersion();
    Changed();
}

void CM_PaletteList::ReplaceFlavourInScenes(const CM_Palette& palette, const UT_UniqueId& oldVersion) {
    for (auto& [scene, choices] : m_sceneFlavours) {
        const auto found = choices.find(palette.GetId());
        // Only scenes that showed the old version are switched; a scene that chose another flavour
        // keeps it.
        if (found != choices.end() && found->second == oldVersion) found->second = palette.GetCurrentFlavourVersion();
    }
    Changed();
}

void CM_PaletteList::RemoveFlavour(CM_Palette& palette, const UT_UniqueId& version) {
    // A copy: the caller may pass a reference into the palette's flavours, which the removal moves.
    const UT_UniqueId removed = version;
    // The palette goes first, because the scenes are then moved to its current flavour, which must
    // be one that remains.
    palette.RemoveFlavour(removed);
    ReplaceFlavourInScenes(palette, removed);
}

// ---- Scenes

void CM_PaletteList::OnSceneAdded(std::int32_t scene) {
    if (m_sceneFlavours.contains(scene)) return;
    // A scene that was removed and comes back, as when its removal is undone, gets its former
    // choices again. A scene not seen before starts with the first flavour of each palette,
    // whichever is current.
    if (auto removed = m_removedSceneFlavours.find(scene); removed != m_removedSceneFlavours.end()) {
        m_sceneFlavours[scene] = std::move(removed->second);
        m_removedSceneFlavours.erase(removed);
    } else {
        Choices& choices = m_sceneFlavours[scene];
        for (const auto& palette : m_palettes)
            if (!palette->GetFlavours().empty()) choices[palette->GetId()] = palette->GetFlavours().front().version;
    }
    Changed();
}

void CM_PaletteList::OnSceneRemoved(std::int32_t scene) {
    const auto found = m_sceneFlavours.find(scene);
    if (found == m_sceneFlavours.end()) return;
    // Set aside and not discarded: OnSceneAdded restores the choices from here, and
    // FindPaletteColor still reads them for a scene that is gone.
    m_removedSceneFlavours[scene] = std::move(found->second);
    m_sceneFlavours.erase(found);
    Changed();
}

void CM_PaletteList::OnCurrentSceneChanged(std::int32_t scene) {
    const auto found = m_sceneFlavours.find(scene);
    if (found == m_sceneFlavours.end()) return;
    // Makes the palettes show what the scene chose. A choice whose version no longer exists leaves
    // that palette's current flavour alone. The choices themselves do not change, so the cached
    // lookup stays valid.
    for (const auto& palette : m_palettes)
        if (const auto chosen = found->second.find(palette->GetId()); chosen != found->second.end())
            palette->SelectFlavourByVersion(chosen->second);
}

void CM_PaletteList::OnSceneUpdate(std::int32_t code, std::int32_t scene) {
    switch (code) {
    case kCodeSceneAdded: OnSceneAdded(scene); break;
    case kCodeSceneRemoved: OnSceneRemoved(scene); break;
    case kCodeSceneMadeCurrent: OnCurrentSceneChanged(scene); break;
    default: break;
    }
}

bool CM_PaletteList::SetUpdateExistingColors(bool update) noexcept {
    // Returned so that a caller can switch the setting for a while and put it back afterwards.
    const bool previous = m_updateExistingColors;
    m_updateExistingColors = update;
    return previous;
}

// ---- What the drawing model asks.

void CM_PaletteList::FindColor(CM_ColorReference& record, std::int32_t context, const UT_UniqueId& colorId) const {
    if (FindPaletteOfColor(colorId) == nullptr) {
        // A deleted colour is stored as a copy of "NoColor", which recovery brings back under
        // the drawing's id; the special colours need no recovery.
        const bool special = GetSpecialColor(colorId) != nullptr;
        record.SetColor(special ? nullptr : m_noColor);
        // NoColor holds its value under the list's id, so the record names a version that the
        // colour really has. For a special colour the record carries neither colour nor version.
        record.SetVersion(special ? UT_UniqueId() : SpecialOrNoColor(UT_UniqueId(-1)).version);
        return;
    }
    const CM_FoundColor found = FindColor(context, colorId);
    record.SetColor(found.color);
    record.SetVersion(found.version);
}

void CM_PaletteList::DescribePalette(CM_ColorReference& record, const CM_Palette* palette) const {
    if (palette == nullptr) {
        record.SetPaletteName(UT_String());
        record.SetPaletteFlag(0);
        record.SetFlavourName(UT_String());
        return;
    }
    record.SetPaletteName(palette->GetName());
    record.SetPaletteFlag(palette->GetFlag());
    // Uses the version already in the record, so FindColor must have filled it before. A version
    // the palette does not know gives the name of its current flavour.
    record.SetFlavourName(palette->GetFlavourName(record.GetVersion()));
}

CM_FoundColor CM_PaletteList::FindPaletteColor(std::int32_t scene, const UT_UniqueId& id) const {
    // The version starts as a new id that matches no flavour, so it cannot be mistaken for a
    // choice when the scene has none for this palette. Special colours are not searched, and their
    // ids give a null colour.
    CM_FoundColor found{nullptr, UT_UniqueId::New()};
    CM_Palette* palette = nullptr;
    std::int32_t index = -1;
    if (!FindColorPosition(id, palette, index)) return found;
    found.color = palette->GetColor(static_cast<std::size_t>(index));
    const SceneFlavours* choices = &m_sceneFlavours;
    auto sceneChoices = m_sceneFlavours.find(scene);
    if (sceneChoices == m_sceneFlavours.end()) {
        // The pointer must change together with the iterator, since an iterator may be compared
        // only with the end of its own map.
        choices = &m_removedSceneFlavours;
        sceneChoices = m_removedSceneFlavours.find(scene);
    }
    if (sceneChoices != choices->end()) {
        const auto choice = sceneChoices->second.find(palette->GetId());
        if (choice != sceneChoices->second.end()) found.version = choice->second;
    }
    return found;
}

namespace {
// Gives the live entry the drawing's value (its lowest version) under the version; entries of
// different kinds are left alone.
void TakeValue(CM_BaseColorObj& live, const UT_UniqueId& version, CM_BaseColorObj& carried) {
    // The kinds must agree before the static casts below, which check nothing themselves.
    if (live.IsTexture() != carried.IsTexture()) return;
    if (live.IsTexture()) {
        auto& source = static_cast<CM_Texture&>(carried);
        if (source.GetVersions().empty()) return;
        static_cast<CM_Texture&>(live).CopyVersionFrom(version, source.GetVersions().begin()->first, source);
    } else {
        auto& source = static_cast<CM_Color&>(carried);
        if (source.GetVersions().empty()) return;
        static_cast<CM_Color&>(live).CopyVersionFrom(version, source.GetVersions().begin()->first, source);
    }
}

// Keeps the carried value of the version alone, under the palette's current flavour.
template <class Entry>
void MoveIntoFlavour(Entry& entry, const UT_UniqueId& version, const UT_UniqueId& target) {
    // A value missing under that version leaves the entry as it came, and AppendColor fills the
    // flavours from its lowest version. Otherwise the drawn value ends up as the only one, so
    // AppendColor copies exactly that value to the palette's other flavours.
    if (entry.FindVersion(version) == nullptr) return;
    entry.KeepOnlyVersion(version);
    entry.MoveVersion(version, target);
}
}  // namespace

void CM_PaletteList::RecoverColors(ColorTable& table, std::int32_t context) {
    // Looked up only when a colour is missing: most drawings name only colours the list holds.
    UT_String recoveredLabel;
    std::vector<CM_Palette*> touched;
    const auto touch = [&touched](CM_Palette* palette) {
        if (std::find(touched.begin(), touched.end(), palette) == touched.end()) touched.push_back(palette);
    };
    std::vector<CM_ColorReference> recovered;
    std::vector<UT_UniqueId> createdPalettes;
    std::unique_ptr<UT_ComplexCommand> group;

    for (auto& [id, reference] : table) {
        // Takes over the object the table pointed to and clears the pointer, so it has one owner.
        // On each continue before the release below, the object is destroyed here.
        std::unique_ptr<CPersistentObjBase> object(reference.GetColor());
        reference.SetColor(nullptr);
        auto* carried = dynamic_cast<CM_BaseColorObj*>(object.get());
        if (carried == nullptr) continue;
        if (!m_updateExistingColors && HoldsPaletteColor(id)) continue;

        const CM_FoundColor found = FindPaletteColor(context, id);
        if (found.color != nullptr) {
            if (!m_updateExistingColors) continue;
            CM_Palette* holder = nullptr;
            std::int32_t index = -1;
            if (FindColorPosition(id, holder, index)) touch(holder);
            if (group == nullptr) group = std::make_unique<UT_ComplexCommand>();
            // Added before TakeValue, because the command snapshots the value that is about to be
            // overwritten.
            group->Add(std::make_unique<CM_EditColorCommand>(this, *found.color, context));
            TakeValue(*found.color, found.version, *carried);
            continue;
        }

        if (recoveredLabel.empty()) recoveredLabel = UT_GetLocalizedString("IDS_CM_RECOVERED", kStringTable);
        const UT_String& paletteName = reference.GetPaletteName().empty() ? recoveredLabel : reference.GetPaletteName();
        const UT_String& flavourName = reference.GetFlavourName().empty() ? recoveredLabel : reference.GetFlavourName();
        // Palettes are matched by name. Two missing colours from a palette "Skin" that the list
        // lacks therefore share one: the first creates it and the second finds it.
        CM_Palette* palette = FindPaletteByName(paletteName);
        if (palette == nullptr) {
            palette = CreatePalette(paletteName, flavourName);
            if (palette == nullptr) continue;
            createdPalettes.push_back(palette->GetId());
        }
        touch(palette);
        const UT_UniqueId target = palette->GetCurrentFlavourVersion();
        if (carried->IsTexture())
            MoveIntoFlavour(static_cast<CM_Texture&>(*carried), reference.GetVersion(), target);
        else
            MoveIntoFlavour(static_cast<CM_Color&>(*carried), reference.GetVersion(), target);
        // The drawing carries a deleted colour as NoColor with id -1. It takes the id the drawing
        // uses, so that the drawing's references resolve again, and this must happen before
        // AppendColor, which indexes the entry by its id.
        if (carried->GetId() == UT_UniqueId(-1)) {
            carried->SetId(id);
            carried->SetName(UT_GetLocalizedString(carried->IsTexture() ? "IDS_CM_DELETE_TEXTURE" : "IDS_CM_DELETED_COLOR",
                                                   kStringTable));
        }
        // Ownership passes from object to the palette; carried still points at the same entry and
        // is used once more for the undo record.
        object.release();
        palette->AppendColor(std::unique_ptr<CM_BaseColorObj>(carried));
        recovered.emplace_back(palette->GetName(), carried, reference.GetVersion(),
                               palette->GetFlavourName(target), palette->GetFlag());
    }

    // Nothing was added or overwritten, so there is neither an undo step nor a notice.
    if (recovered.empty() && group == nullptr) return;
    if (m_live) {
        std::unique_ptr<UT_Command> undo;
        if (!recovered.empty()) {
            auto remove = std::make_unique<CM_RecoverColors>(recovered, nullptr, 1, this, context, createdPalettes);
            // Overwritten values and added colours share one group, so a single undo reverses
            // both. Without overwritten values the removal is recorded alone.
            if (group != nullptr) group->Add(std::move(remove));
            else undo = std::move(remove);
        }
        if (group != nullptr) undo = std::move(group);
        if (m_history != nullptr) m_history->Record(std::move(undo), UT_GetLocalizedString("IDS_CM_COLOR_RECOVERT", kStringTable));
    }
    // Sent after the whole table is done and once per palette, however many of its colours came in
    // or changed.
    for (CM_Palette* palette : touched)
        NotifyObservers(nullptr, CM_PaletteListData(CM_PaletteListData::kColorsAdded, palette->GetId()));
}

bool CM_PaletteList::IsTexture(const CPersistentObjBase& colorObject) const {
    const auto* color = dynamic_cast<const CM_BaseColorObj*>(&colorObject);
    return color != nullptr && color->IsTexture();
}

std::int32_t CM_PaletteList::GetGradientType(const CPersistentObjBase& colorObject) const {
    // Textures and objects that are not palette entries fail the cast and give 0.
    const auto* color = dynamic_cast<const CM_Color*>(&colorObject);
    return color != nullptr ? color->GetGradientType() : 0;
}
