/*
 * Carries out the undo and redo steps for adding, removing, editing and moving a palette entry,
 * where Execute hands back the step that reverses it, or null when it changed nothing. Add and
 * remove produce one another and pass the same pen colour id back and forth, so the pen can return
 * to its earlier colour after repeated undo and redo. Edit and drag produce another step of their
 * own kind. Add and edit read the entry from a stored copy, while remove and drag work from ids
 * and positions alone.
 */
#include "panels/palette/CUI_AddColorCommand.h"
#include "panels/palette/CUI_DragColorCommand.h"
#include "panels/palette/CUI_EditColorCommand.h"
#include "panels/palette/CUI_RemoveColorCommand.h"

#include "color/CM_BaseColorObj.h"
#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"
#include "drawing/CPenStyle.h"
#include "drawing/GR_PenStyleManager.h"

#include "persistence/DB_Exception.h"

#include <algorithm>

// The commands about one entry of a palette. Each finds its palette by id and its entry by
// colour id when it runs, builds its inverse from the state it is about to replace, then makes
// the change itself and tells the list's observers.

namespace {

// What the pen's observers are told when its colour changes.
constexpr std::int32_t kPenColorChanged = 2;

// The snapshot of an entry command as an entry; null when it cannot be read.
std::unique_ptr<CM_BaseColorObj> loadColorSnapshot(UT_StreamCommand& command) {
    try {
        std::unique_ptr<CPersistentObjBase> object = command.LoadObject();
        auto* entry = dynamic_cast<CM_BaseColorObj*>(object.get());
        // An object of another type is still owned by `object` here, so this return destroys it;
        // ownership passes on only once the cast has succeeded.
        if (entry == nullptr) return nullptr;
        object.release();
        return std::unique_ptr<CM_BaseColorObj>(entry);
    } catch (const DB_Exception&) {
        return nullptr;
    }
}

}  // namespace

// ---- Add

CUI_AddColorCommand::CUI_AddColorCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId,
                                         CM_BaseColorObj& entry, std::int32_t sceneNumber,
                                         const UT_UniqueId& penColorId)
    : UT_StreamCommand(sceneNumber, paletteList),
      CUI_ColorCommand(paletteList, paletteId, entry.GetId(), sceneNumber),
      m_penColorId(penColorId) {
    (void)StoreObject(entry);
    // The position is right only while the entry is still in the palette, so a removal has to
    // build this command before it takes the entry out.
    if (const CM_Palette* palette = FindCommandPalette())
        m_position = static_cast<std::int32_t>(palette->FindColorPosition(m_colorId));
}

std::unique_ptr<UT_Command> CUI_AddColorCommand::Execute() {
    CM_Palette* palette = FindCommandPalette();
    // An id already present means the entry is back, and a second one with the same id would make
    // lookups by id ambiguous.
    if (palette == nullptr || palette->FindColor(m_colorId) != nullptr) return nullptr;
    std::unique_ptr<CM_BaseColorObj> entry = loadColorSnapshot(*this);
    if (entry == nullptr || entry->GetId() != m_colorId) return nullptr;
    auto inverse = std::make_unique<CUI_RemoveColorCommand>(m_commandPaletteList, m_paletteId, m_colorId,
                                                            m_commandScene, m_penColorId);
    palette->InsertColor(std::move(entry), static_cast<std::size_t>(std::max(m_position, 0)));
    Notify(CM_PaletteListData(CM_PaletteListData::kColorsAdded, m_colorId, m_paletteId));
    return inverse;
}

// ---- Remove

CUI_RemoveColorCommand::CUI_RemoveColorCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId,
                                               const UT_UniqueId& colorId, std::int32_t sceneNumber,
                                               const UT_UniqueId& penColorId)
    : UT_StreamCommand(sceneNumber, paletteList),
      CUI_ColorCommand(paletteList, paletteId, colorId, sceneNumber),
      m_penColorId(penColorId) {}

std::unique_ptr<UT_Command> CUI_RemoveColorCommand::Execute() {
    CM_Palette* palette = FindCommandPalette();
    CM_BaseColorObj* entry = palette != nullptr ? palette->FindColor(m_colorId) : nullptr;
    if (entry == nullptr) return nullptr;
    // The snapshot must be taken before RemoveColor, since `entry` points into the palette and is
    // not to be used after the removal.
    auto inverse =
        std::make_unique<CUI_AddColorCommand>(m_commandPaletteList, m_paletteId, *entry, m_commandScene, m_penColorId);
    palette->RemoveColor(m_colorId);
    Notify(CM_PaletteListData(CM_PaletteListData::kColorRemoved, m_colorId, m_paletteId));
    // This has to follow Notify: the colour panel answers the removal by giving the pen a
    // neighbouring entry, which would otherwise overwrite the colour restored here.
    GivePenItsColorBack();
    return inverse;
}

void CUI_RemoveColorCommand::GivePenItsColorBack() const {
    CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    // A zero id means no pen colour was recorded, as for a removal the user made. A recorded
    // colour that the scene can no longer find is not given to the pen either.
    if (pen == nullptr || m_penColorId.IsZero() ||
        m_commandPaletteList->FindPaletteColor(m_commandScene, m_penColorId).color == nullptr)
        return;
    pen->SetLineColorId(m_penColorId);
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {kPenColorChanged, false, true, 0, 1});
}

// ---- Edit

CUI_EditColorCommand::CUI_EditColorCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId,
                                           const CM_FoundColor& found, std::int32_t sceneNumber)
    : UT_StreamCommand(sceneNumber, paletteList),
      CUI_ColorCommand(paletteList, paletteId, found.color != nullptr ? found.color->GetId() : UT_UniqueId(), sceneNumber),
      m_version(found.version) {
    if (found.color != nullptr) (void)StoreObject(*found.color);
}

std::unique_ptr<UT_Command> CUI_EditColorCommand::Execute() {
    CM_Palette* palette = FindCommandPalette();
    CM_BaseColorObj* entry = palette != nullptr ? palette->FindColor(m_colorId) : nullptr;
    if (entry == nullptr) return nullptr;
    // Looked up again through the list to learn which version of the entry the scene uses now; it
    // may differ from m_version, the one in use when the snapshot was taken.
    const CM_FoundColor live = m_commandPaletteList->FindColor(m_commandScene, m_colorId);
    if (live.color != entry) return nullptr;  // another palette holds the id first
    std::unique_ptr<CM_BaseColorObj> stored = loadColorSnapshot(*this);
    if (stored == nullptr || stored->IsTexture() != entry->IsTexture()) return nullptr;
    // Both versions must exist before anything is touched: the stored one is the source of the
    // copy and the live one its destination.
    if (!entry->IsTexture() && (!static_cast<const CM_Color&>(*stored).HasVersion(m_version) ||
                                !static_cast<const CM_Color&>(*entry).HasVersion(live.version)))
        return nullptr;

    // The inverse takes its snapshot from the live entry, so it must be built before the copy and
    // the renaming below.
    auto inverse = std::make_unique<CUI_EditColorCommand>(m_commandPaletteList, m_paletteId, live, m_commandScene);
    // A texture gets its versions back from the snapshot together, a colour only the single
    // version the scene uses; other styles of the colour keep their values.
    if (entry->IsTexture())
        static_cast<CM_Texture&>(*entry).CopyVersionsFrom(static_cast<const CM_Texture&>(*stored));
    else
        static_cast<CM_Color&>(*entry).CopyVersionFrom(live.version, m_version, static_cast<const CM_Color&>(*stored));
    entry->SetName(stored->GetName());
    Notify(CM_PaletteListData(CM_PaletteListData::kColorEdited, m_colorId, m_paletteId));
    return inverse;
}

// ---- Drag

CUI_DragColorCommand::CUI_DragColorCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId,
                                           std::int32_t targetPosition, std::int32_t currentPosition,
                                           std::int32_t sceneNumber)
    : CUI_BaseCommand(paletteList, paletteId, sceneNumber),
      m_targetPosition(targetPosition),
      m_currentPosition(currentPosition) {}

std::unique_ptr<CUI_DragColorCommand> CUI_DragColorCommand::ForDrop(CM_PaletteList* paletteList,
                                                                    const UT_UniqueId& paletteId, std::int32_t from,
                                                                    std::int32_t insertion, std::int32_t sceneNumber) {
    // Both gaps beside the dragged entry leave it where it is: for entry 2 these are gaps 2 and 3,
    // and no undo step is made.
    if (insertion == from || insertion == from + 1) return nullptr;
    // Taking the entry out shifts later gaps down by one. Dragging entry 1 to gap 4 leaves it at
    // position 3, while dragging entry 4 to gap 1 leaves it at 1. The command then leads from that
    // place back to `from`.
    const std::int32_t current = from < insertion ? insertion - 1 : insertion;
    return std::make_unique<CUI_DragColorCommand>(paletteList, paletteId, from, current, sceneNumber);
}

std::unique_ptr<UT_Command> CUI_DragColorCommand::Execute() {
    CM_Palette* palette = FindCommandPalette();
    if (palette == nullptr) return nullptr;
    const auto count = static_cast<std::int64_t>(palette->GetColorCount());
    const auto inside = [count](std::int32_t position) { return position >= 0 && position < count; };
    if (!inside(m_targetPosition) || !inside(m_currentPosition)) return nullptr;
    const auto current = static_cast<std::size_t>(m_currentPosition);
    const auto target = static_cast<std::size_t>(m_targetPosition);
    const UT_UniqueId moved = palette->GetColor(current)->GetId();
    auto inverse = std::make_unique<CUI_DragColorCommand>(m_commandPaletteList, m_paletteId, m_currentPosition,
                                                          m_targetPosition, m_commandScene);
    // MoveColor is given a gap counted before the entry leaves its place, the reverse of the sum
    // in ForDrop: from 3 to 1 passes 1, but from 1 to 3 passes 4.
    palette->MoveColor(current, current < target ? target + 1 : target);
    CM_PaletteListData data(CM_PaletteListData::kColorMoved, moved, m_paletteId);
    data.position = m_targetPosition;
    Notify(data);
    return inverse;
}
