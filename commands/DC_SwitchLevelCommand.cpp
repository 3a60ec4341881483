/*
 * Moves entries of a scene's composition order one after another and returns an inverse built from
 * the order as it stood. The checks come first, then the inverse, then the moves and one
 * broadcast, so a null return leaves the order untouched and announces nothing.
 */
#include "commands/DC_SwitchLevelCommand.h"

#include "commands/DC_ReSwitchLevelCommand.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CDopeSheetObj.h"

DC_SwitchLevelCommand::DC_SwitchLevelCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& iterator,
                                             std::vector<std::int32_t> ids, std::int32_t from, std::int32_t to,
                                             AS_DopeSheetObserverInterface* sender, std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber),
      m_sender(sender),
      m_ids(std::move(ids)),
      m_from(from),
      m_to(to),
      m_iterator(iterator) {}

DC_SwitchLevelCommand::~DC_SwitchLevelCommand() = default;

void DC_SwitchLevelCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_iterator);
}

std::unique_ptr<UT_Command> DC_SwitchLevelCommand::Execute() {
    // The iterator may come from a caller whose scene object was since replaced.
    if (!BindCellIterator(m_iterator)) return nullptr;
    CDopeSheetObj* scene = m_iterator.GetScene();
    AS_CompositionOrder* order = m_iterator.GetCompositionOrder();
    if (order == nullptr) return nullptr;
    const auto isEntry = [order](std::int32_t index) { return index >= 0 && index < order->GetCount(); };
    // The indices matter only when there is something to move: an empty id list makes no move, yet
    // still yields an inverse and a broadcast.
    if (!m_ids.empty() && (!isEntry(m_from) || !isEntry(m_to))) return nullptr;

    auto inverse = std::make_unique<DC_ReSwitchLevelCommand>(GetProject(), GetNotify(), m_iterator, GetSceneNumber());
    if (!inverse->HasSnapshot()) return nullptr;
    const bool up = m_from >= m_to;
    std::int32_t to = m_to;
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
        if (up) {
            (void)order->MoveEntry(m_from, to, true);
        } else {
            (void)order->MoveEntry(m_from, to, false);
            // For entries without a sub-tree, the one just moved now sits at `to`. With from 1 and
            // to 4, the second pass takes what slid into 1 and puts it behind entry 3, in front of
            // the first one.
            --to;
        }
    }
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
        broadcaster->NotifyLevelVisibilityChange(m_sender, AS_DopeSheetUpdateData::kCodeLevelShown, scene);
    return inverse;
}
