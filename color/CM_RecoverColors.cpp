/*
 * Runs a colour recovery's undo and redo from a serialized snapshot. The constructor writes the
 * caller's references, palettes and created ids through Store. Execute has them read back through
 * Load into the m_loaded members, changes the palette list and returns a new command of the
 * opposite mode with a snapshot of its own. The loaded references hold raw colour pointers, so the
 * order in which Execute hands colours over, builds the inverse, deletes and clears must be kept.
 */
#include "color/CM_RecoverColors.h"

#include "color/CM_BaseColorObj.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_PaletteListData.h"
#include "color/detail/colorConstants.h"

#include "persistence/DB_Archive.h"

#include "platform/UT_Assert.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>

namespace {
using color_detail::kStringTable;
// Least stored sizes, handed to ReadCount to bound a count by the bytes that remain: at 6 bytes a
// reference, 60 bytes admit at most 10.
constexpr std::size_t kMinReferenceBytes = 4 + 2;
constexpr std::size_t kMinRecoveredPaletteBytes = 2;
constexpr std::size_t kIdBytes = 8;

// The result points into the colour and is valid only while that colour lives. It is null when the
// reference has no colour or one that is not a CM_BaseColorObj.
const UT_UniqueId* IdOf(const CM_ColorReference& reference) {
    const auto* color = dynamic_cast<const CM_BaseColorObj*>(reference.GetColor());
    return color != nullptr ? &color->GetId() : nullptr;
}

void AddOnce(std::vector<CM_Palette*>& palettes, CM_Palette* palette) {
    if (std::find(palettes.begin(), palettes.end(), palette) == palettes.end()) palettes.push_back(palette);
}
}  // namespace

CM_RecoverColors::CM_RecoverColors() : UT_StreamCommand(-1, nullptr) {}

CM_RecoverColors::CM_RecoverColors(const std::vector<CM_ColorReference>& references,
                                   const std::vector<CM_Palette*>* palettes, std::int32_t mode,
                                   CM_PaletteList* paletteList, std::int32_t sceneNumber,
                                   const std::vector<UT_UniqueId>& createdPalettes)
    : UT_StreamCommand(sceneNumber, paletteList), CM_BaseCommand(paletteList, sceneNumber), m_mode(mode),
      m_references(&references), m_palettes(palettes), m_created(createdPalettes) {
    // Store reads the caller's vectors through the two pointers, so they are reset straight
    // afterwards and cannot dangle. The mode is not part of the record and stays in m_mode.
    const bool stored = StoreObject(*this);
    UT_ASSERT(stored);
    m_references = nullptr;
    m_palettes = nullptr;
}

CM_RecoverColors::~CM_RecoverColors() { ReleaseLoaded(); }

// Clearing the references does not free their colours, so these are deleted by hand first.
void CM_RecoverColors::ReleaseLoaded() {
    for (CM_ColorReference& reference : m_loadedReferences) delete reference.GetColor();
    m_loadedReferences.clear();
    m_loadedPalettes.clear();
}

void CM_RecoverColors::Store(DB_Archive& archive) {
    // A null list is written as count 0, so Load meets the same three sections in the same order.
    const std::size_t referenceCount = m_references != nullptr ? m_references->size() : 0;
    archive.WriteInt32(static_cast<std::int32_t>(referenceCount));
    for (std::size_t i = 0; i < referenceCount; ++i) (*m_references)[i].Store(archive);
    const std::size_t paletteCount = m_palettes != nullptr ? m_palettes->size() : 0;
    archive.WriteInt32(static_cast<std::int32_t>(paletteCount));
    for (std::size_t i = 0; i < paletteCount; ++i) archive.WriteObject(*(*m_palettes)[i]);
    archive.WriteInt32(static_cast<std::int32_t>(m_created.size()));
    for (const UT_UniqueId& id : m_created) archive.WriteUniqueId(id);
}

void CM_RecoverColors::Load(DB_Archive& archive) {
    ReleaseLoaded();
    const std::size_t referenceCount = archive.ReadCount(kMinReferenceBytes);
    for (std::size_t i = 0; i < referenceCount; ++i) {
        CM_ColorReference reference;
        reference.Load(archive);
        m_loadedReferences.push_back(std::move(reference));
    }
    const std::size_t paletteCount = archive.ReadCount(kMinRecoveredPaletteBytes);
    for (std::size_t i = 0; i < paletteCount; ++i) m_loadedPalettes.push_back(archive.ReadNewObjectOf<CM_Palette>());
    const std::size_t createdCount = archive.ReadCount(kIdBytes);
    m_created.clear();
    for (std::size_t i = 0; i < createdCount; ++i) m_created.push_back(archive.ReadUniqueId());
}

std::unique_ptr<UT_Command> CM_RecoverColors::Execute() {
    CM_PaletteList* list = m_commandPaletteList;
    if (!UT_ASSERT(list != nullptr) || !RestoreObject(*this)) {
        ReleaseLoaded();
        // The caller gets a command even when nothing could be restored: an empty one in the
        // opposite mode.
        return std::make_unique<CM_RecoverColors>(std::vector<CM_ColorReference>{}, nullptr, m_mode == 0 ? 1 : 0, list,
                                                  m_commandScene);
    }

    std::vector<CM_Palette*> changed;
    std::vector<CM_Palette*> emptied;
    std::vector<UT_UniqueId> created;
    if (m_mode != 0) {
        for (const CM_ColorReference& reference : m_loadedReferences) {
            const UT_UniqueId* id = IdOf(reference);
            CM_Palette* palette = nullptr;
            std::int32_t index = -1;
            // The search is by id and yields the palette that holds the colour now, whatever
            // palette name the reference records. A colour no longer in the list is skipped.
            if (id == nullptr || !list->FindColorPosition(*id, palette, index)) continue;
            palette->RemoveColor(*id);
            const bool madeByRecovery = std::find(m_created.begin(), m_created.end(), palette->GetId()) != m_created.end();
            // Only a palette the recovery made goes with its last colour; one that was there
            // before stays, empty again.
            if (palette->GetColorCount() == 0 && madeByRecovery) {
                // With two recovered colours in a created palette, the first removal leaves one
                // and puts the palette in changed; the second leaves none and moves it to emptied.
                // Otherwise the last loop would use a palette already removed.
                std::erase(changed, palette);
                AddOnce(emptied, palette);
            } else {
                AddOnce(changed, palette);
            }
        }
    } else {
        // Palettes go in before the colours, so that the lookup by name below can find them. The
        // id is read first because InsertPalette may take the object over.
        for (std::unique_ptr<CM_Palette>& palette : m_loadedPalettes) {
            const UT_UniqueId id = palette->GetId();
            if (list->InsertPalette(palette, list->GetPaletteCount())) created.push_back(id);
        }
        for (CM_ColorReference& reference : m_loadedReferences) {
            const UT_UniqueId* id = IdOf(reference);
            CM_Palette* holder = nullptr;
            std::int32_t index = -1;
            if (id == nullptr || list->FindColorPosition(*id, holder, index)) continue;
            CM_Palette* palette = list->FindPaletteByName(reference.GetPaletteName());
            if (palette == nullptr) {
                palette = list->CreatePalette(reference.GetPaletteName(),
                                              UT_GetLocalizedString("IDS_CM_RECOVERED", kStringTable));
                if (palette == nullptr) continue;
                created.push_back(palette->GetId());
            }
            // The cast holds because a non-null id proves the type. The palette now owns the
            // colour, while the reference still points at it for the inverse's snapshot.
            palette->AppendColor(std::unique_ptr<CM_BaseColorObj>(static_cast<CM_BaseColorObj*>(reference.GetColor())));
            AddOnce(changed, palette);
        }
        // A palette recorded as made by the recovery stays so after a redo.
        for (const UT_UniqueId& id : m_created)
            if (std::find(created.begin(), created.end(), id) == created.end()) created.push_back(id);
    }

    // The inverse records the emptied palettes while they still exist.
    auto inverse = std::make_unique<CM_RecoverColors>(m_loadedReferences, &emptied, m_mode == 0 ? 1 : 0, list,
                                                      m_commandScene, m_mode == 0 ? created : std::vector<UT_UniqueId>{});
    // In removing mode the loaded colours are separate copies that no palette took, and the
    // inverse has just recorded them.
    if (m_mode != 0) {
        for (CM_ColorReference& reference : m_loadedReferences) delete reference.GetColor();
    }
    // After a restore this also keeps ReleaseLoaded, run by the destructor, from deleting colours
    // that palettes now own.
    m_loadedReferences.clear();
    m_loadedPalettes.clear();

    for (CM_Palette* palette : emptied) {
        const UT_UniqueId id = palette->GetId();
        list->NotifyObservers(nullptr, CM_PaletteListData(CM_PaletteListData::kPaletteAboutToGo, id));
        list->RemovePalette(id);
        list->NotifyObservers(nullptr, CM_PaletteListData(CM_PaletteListData::kPaletteRemoved, id));
    }
    for (CM_Palette* palette : changed)
        list->NotifyObservers(nullptr, CM_PaletteListData(CM_PaletteListData::kColorsAdded, palette->GetId()));
    return inverse;
}
