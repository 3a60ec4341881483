/*
 * Swaps a palette entry's value with a stored snapshot, so undo and redo are the same step run on
 * alternating commands. The constructor streams the entry into the command; Execute reads it back
 * as a separate copy, finds the live entry by id, builds the inverse from that entry and then
 * writes the copy's value into it. Observers of the list hear of the edit last, once value and
 * name are both in place.
 */
#include "color/CM_EditColorCommand.h"

#include "color/CM_BaseColorObj.h"
#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_PaletteListData.h"
#include "color/CM_Texture.h"

#include "platform/UT_Assert.h"

namespace {
// What an edit whose snapshot cannot be read returns: undoing it changes nothing.
class UnchangedCommand final : public UT_Command {
public:
    std::unique_ptr<UT_Command> Execute() override { return std::make_unique<UnchangedCommand>(); }
};
}  // namespace

CM_EditColorCommand::CM_EditColorCommand(CM_PaletteList* paletteList, CM_BaseColorObj& entry,
                                         std::int32_t sceneNumber)
    : UT_StreamCommand(sceneNumber, paletteList), CM_BaseCommand(paletteList, sceneNumber) {
    const bool stored = StoreObject(entry);
    UT_ASSERT(stored);
}

std::unique_ptr<UT_Command> CM_EditColorCommand::Execute() {
    std::unique_ptr<CPersistentObjBase> object = LoadObject();
    auto* copy = dynamic_cast<CM_BaseColorObj*>(object.get());
    if (!UT_ASSERT(copy != nullptr && m_commandPaletteList != nullptr)) return std::make_unique<UnchangedCommand>();

    const CM_FoundColor found = m_commandPaletteList->FindColor(m_commandScene, copy->GetId());
    CM_BaseColorObj* live = found.color;
    // An id that no longer resolves gives "NoColor", which must never take another value.
    if (live == nullptr || live->GetId() != copy->GetId() || live->IsTexture() != copy->IsTexture())
        return std::make_unique<CM_EditColorCommand>(m_commandPaletteList, *copy, m_commandScene);
    // A colour takes only the version the scene reads, so a snapshot without it has nothing to
    // write. A texture takes its versions together and needs no such check.
    if (!live->IsTexture() && static_cast<CM_Color*>(copy)->FindVersion(found.version) == nullptr)
        return std::make_unique<CM_EditColorCommand>(m_commandPaletteList, *copy, m_commandScene);

    // Built before the writes below, as it must hold the value they replace.
    auto inverse = std::make_unique<CM_EditColorCommand>(m_commandPaletteList, *live, m_commandScene);
    if (live->IsTexture())
        static_cast<CM_Texture*>(live)->CopyVersionsFrom(*static_cast<CM_Texture*>(copy));
    else
        static_cast<CM_Color*>(live)->CopyVersionFrom(found.version, found.version, *static_cast<CM_Color*>(copy));
    live->SetName(copy->GetName());

    CM_Palette* palette = nullptr;
    std::int32_t index = -1;
    // A miss leaves palette null, so it is read only after a hit.
    if (m_commandPaletteList->FindColorPosition(live->GetId(), palette, index))
        m_commandPaletteList->NotifyObservers(nullptr,
                                       CM_PaletteListData(CM_PaletteListData::kColorEdited, live->GetId(), palette->GetId()));
    return inverse;
}
