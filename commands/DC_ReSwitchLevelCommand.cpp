/*
 * Stores a composition order in a memory file at construction and loads it back on Execute. The
 * inverse is built from the live order before the load, so the two orders trade places. The
 * application's current cell takes part only when it walks that same order.
 */
#include "commands/DC_ReSwitchLevelCommand.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CDopeSheetObj.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"

#include <new>

namespace dc_reswitch_level {

// The application's current cell when it walks this order: it names its columns by position.
AS_CellIteratorObservable* globalCellOn(const AS_CompositionOrder& order) {
    AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal();
    // Orders are compared by address, so a cell on another order gives null even when the contents
    // are equal.
    return cell != nullptr && cell->GetCompositionOrder() == &order ? cell : nullptr;
}

}  // namespace dc_reswitch_level

DC_ReSwitchLevelCommand::DC_ReSwitchLevelCommand(CAnimationSetObj* project, bool notify,
                                                 const AS_CellIterator& iterator, std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_iterator(iterator) {
    // After this return, or a caught exception below, m_snapshot stays null and Execute refuses to
    // run.
    if (!BindCellIterator(m_iterator) || m_iterator.GetCompositionOrder() == nullptr) return;
    try {
        // Filled as a local and moved to the member only after Store and Rewind have succeeded, so
        // a half-written snapshot is not kept.
        auto snapshot = std::make_unique<DB_MemFile>();
        DB_Archive archive(snapshot.get(), true);
        m_iterator.GetCompositionOrder()->Store(archive);
        snapshot->Rewind();
        m_snapshot = std::move(snapshot);
    } catch (const DB_Exception&) {
    } catch (const std::bad_alloc&) {
    }
}

DC_ReSwitchLevelCommand::~DC_ReSwitchLevelCommand() = default;

void DC_ReSwitchLevelCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_iterator);
}

std::uint32_t DC_ReSwitchLevelCommand::GetSize() const {
    // A command without a snapshot counts 104 bytes; one with a 1000-byte snapshot counts 1104.
    const std::uint32_t bytes = m_snapshot ? static_cast<std::uint32_t>(m_snapshot->GetSize()) : 0;
    return bytes + kOverheadSize;
}

std::unique_ptr<UT_Command> DC_ReSwitchLevelCommand::Execute() {
    if (!m_snapshot || !BindCellIterator(m_iterator)) return nullptr;
    AS_CompositionOrder* order = m_iterator.GetCompositionOrder();
    if (order == nullptr) return nullptr;
    // The selection goes with the order it was made in: the inverse keeps the application's
    // selection of now, and the order put back takes the one this command kept.
    AS_CellIteratorObservable* cell = dc_reswitch_level::globalCellOn(*order);
    auto inverse = std::make_unique<DC_ReSwitchLevelCommand>(
        GetProject(), GetNotify(), cell != nullptr ? static_cast<const AS_CellIterator&>(*cell) : m_iterator,
        GetSceneNumber());
    // Without its snapshot the change could not be undone, so it is given up while the order is
    // still untouched.
    if (!inverse->HasSnapshot()) return nullptr;
    m_snapshot->Rewind();
    try {
        DB_Archive archive(m_snapshot.get(), true);
        order->Load(archive);  // a refused snapshot leaves the order as it was
    } catch (const DB_Exception&) {
        // Rewound on failure as on success, which leaves the file at its start for another run.
        m_snapshot->Rewind();
        return nullptr;
    }
    m_snapshot->Rewind();
    if (cell != nullptr) {
        // The frame is kept across the assignment: with the current cell on frame 12 and the
        // stored one on frame 3, it ends on 12.
        const std::int32_t frame = cell->GetCurrentFrame();
        cell->AssignSelection(m_iterator);
        cell->SetCurrentFrame(frame);
    }
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
        broadcaster->NotifyLevelVisibilityChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelShown, m_iterator.GetScene());
    return inverse;
}
