/*
 * Changes the shown flags of levels and then moves the global current cell to a column of the
 * resulting view. Execute checks each id before it changes a flag, records the old flags in the
 * inverse, applies the new ones and works out the column last. Undo runs the same path with a
 * non-empty restore list.
 */
#include "commands/DC_ShowLevelCommand.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CDopeSheetObj.h"

#include <algorithm>

namespace {

constexpr std::int32_t kColumnView = AS_CellIterator::kDopeSheetViewKind;

// The shown flag of every entry in the sub-trees of the ids, in entry order (each entry once).
[[nodiscard]] std::vector<std::pair<std::int32_t, bool>> shownFlags(const AS_CompositionOrder& order,
                                                                  const std::vector<std::int32_t>& ids) {
    // One mark for each entry, so ids that overlap, such as a parent and its own child, still give
    // each entry once.
    std::vector<bool> inSubtree(static_cast<std::size_t>(order.GetCount()), false);
    for (const std::int32_t id : ids) {
        // The index is used unchecked: Execute has made sure beforehand that each id has an entry.
        const std::int32_t top = order.FindLevelIndex(id);
        inSubtree[static_cast<std::size_t>(top)] = true;
        // A sub-tree is the run of deeper entries after its top. With depths 0, 1, 2, 1, 0 and the
        // top at 0, entries 1 to 3 are marked and entry 4 ends the run.
        for (std::int32_t i = top + 1; i < order.GetCount() && order.GetDepth(i) > order.GetDepth(top); ++i)
            inSubtree[static_cast<std::size_t>(i)] = true;
    }
    std::vector<std::pair<std::int32_t, bool>> flags;
    for (std::int32_t i = 0; i < order.GetCount(); ++i)
        if (inSubtree[static_cast<std::size_t>(i)]) flags.emplace_back(order.GetLevelIdAt(i), order.IsShownAt(i));
    return flags;
}

}  // namespace

DC_ShowLevelCommand::DC_ShowLevelCommand(CAnimationSetObj* project, bool notify, std::vector<std::int32_t> ids,
                                         bool show, const AS_CellIterator& iterator, std::int32_t sceneNumber)
    : DC_ShowLevelCommand(project, notify, std::move(ids), show, iterator, sceneNumber, {}) {}

DC_ShowLevelCommand::DC_ShowLevelCommand(CAnimationSetObj* project, bool notify, std::vector<std::int32_t> ids,
                                         bool show, const AS_CellIterator& iterator, std::int32_t sceneNumber,
                                         std::vector<ShownFlag> restore)
    : DC_Command(project, notify, sceneNumber),
      m_ids(std::move(ids)),
      m_restore(std::move(restore)),
      m_show(show),
      m_iterator(iterator) {}

DC_ShowLevelCommand::~DC_ShowLevelCommand() = default;

void DC_ShowLevelCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_iterator);
}

std::unique_ptr<UT_Command> DC_ShowLevelCommand::Execute() {
    if (!BindCellIterator(m_iterator)) return nullptr;
    CDopeSheetObj* scene = m_iterator.GetScene();
    AS_CompositionOrder* order = m_iterator.GetCompositionOrder();
    if (order == nullptr) return nullptr;
    // Both lists are checked before the first flag changes, so a missing id can't leave the levels
    // half switched.
    if (!std::ranges::all_of(m_ids, [order](std::int32_t id) { return order->FindLevelIndex(id) >= 0; }))
        return nullptr;
    if (!std::ranges::all_of(m_restore, [order](const ShownFlag& flag) { return order->FindLevelIndex(flag.first) >= 0; }))
        return nullptr;
    // The constructor taking the restore list is private, out of reach of make_unique. The flags
    // are collected here, while they still have their old values.
    std::unique_ptr<DC_ShowLevelCommand> inverse(new DC_ShowLevelCommand(
        GetProject(), GetNotify(), m_ids, !m_show, m_iterator, GetSceneNumber(), shownFlags(*order, m_ids)));

    std::int32_t target = -1;
    // Read before hiding, while the level still has its column. Column 4 gives 3, and column 0
    // stays at 0.
    if (!m_show && !m_ids.empty())
        target = std::max(order->GetViewPosition(kColumnView, m_ids.front()).index - 1, 0);
    for (const std::int32_t id : m_ids) order->SetShownAt(order->FindLevelIndex(id), m_show);
    // Parents first: each entry's flag also sets its sub-tree, whose own entries follow.
    for (const auto& [id, shown] : m_restore) order->SetShownAt(order->FindLevelIndex(id), shown);
    // Read after showing, since the level's place in the view counts only once it is shown.
    if (m_show && !m_ids.empty()) target = order->GetViewPosition(kColumnView, m_ids.front()).index;

    std::int32_t column = 0;
    if (order->GetViewCount(kColumnView) == 1) {
        column = 0;
    } else if (m_show) {
        column = target;
    } else {
        // Steps on a copy, so the command's own iterator keeps its cell. From target 3 the step
        // back leads to column 2; from column 0 it isn't tried.
        AS_CellIterator step(m_iterator);
        step.SetSelection(kColumnView, 0, target, 0, target);
        step.SetCurrentCell(0, kColumnView, target);
        column = step.GetCurrentColumn() >= 1 && step.PrevColumn() ? step.GetCurrentColumn() : 0;
    }

    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.SetSelection(kColumnView, 0, column, 0, column);
    cell.SetCurrentCell(0, kColumnView, column);
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifProxy()) {
        CDopeSheetObj* cellScene = cell.GetScene() != nullptr ? cell.GetScene() : scene;
        broadcaster->NotifyLevelVisibilityChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelShown, cellScene);
    }
    return inverse;
}
