/*
 * Keeps a list of references that name drawings by scene number, content id and drawing id instead
 * of by pointer, and turns them back into objects on demand. References are added singly or
 * gathered from a selection, optionally with the frames that expose them. Resolve looks the
 * objects up afresh on each call. In a stream, the references and their drag data are separate
 * passes, and the data pass relies on the list already being filled.
 */
#include "commands/DC_DrawingRefList.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "persistence/DB_Archive.h"

#include <algorithm>

namespace {

// Bytes of one reference without exposures, and of one exposure, in the stream.
constexpr std::size_t kRefBytes = 3 * sizeof(std::int32_t) + sizeof(std::uint32_t);
// Both sizes must follow the layout in Write: 16 bytes for a reference with its exposure count, 8
// for each exposure.
constexpr std::size_t kExposureBytes = 2 * sizeof(std::int32_t);

}  // namespace

DC_DrawingRefList DC_DrawingRefList::CopyWithoutData() const {
    DC_DrawingRefList copy;
    copy.m_refs.reserve(m_refs.size());
    for (const DC_DrawingRef& ref : m_refs) copy.m_refs.push_back(ref.CopyWithoutData());
    return copy;
}

void DC_DrawingRefList::AddRef(std::int32_t sceneNumber, std::int32_t contentId, std::int32_t drawingId) {
    m_refs.emplace_back(sceneNumber, contentId, drawingId);
}

// Only the three identifying numbers are taken over; exposures held by the passed reference are
// not.
void DC_DrawingRefList::AddRefWithData(const DC_DrawingRef& identification, std::unique_ptr<DD_DragDataStore> data) {
    DC_DrawingRef& ref = m_refs.emplace_back(identification.sceneNumber, identification.contentId, identification.drawingId);
    ref.data = std::move(data);
}

// An unknown scene adds nothing, whereas a known scene without a matching level still adds the
// reference, with no exposures.
void DC_DrawingRefList::AddRefWithExposures(CAnimationSetObj* project, const DC_DrawingRef& identification) {
    const CDopeSheetObj* scene = project != nullptr ? project->GetScene(identification.sceneNumber) : nullptr;
    if (scene == nullptr) return;
    DC_DrawingRef& ref = m_refs.emplace_back(identification.sceneNumber, identification.contentId, identification.drawingId);
    FindExposures(*scene, ref);
}

// Stores the level's common id, not its own id, because that is what FindExposures matches on and
// Resolve looks up.
void DC_DrawingRefList::AddRefAtCell(const AS_CellIterator& cell, std::int32_t drawingId) {
    const AS_DopeSheetLevelObj* level = cell.GetCurrentLevel();
    if (cell.GetScene() == nullptr || level == nullptr) return;
    AddRef(cell.GetScene()->GetNumber(), level->GetCommonId(), drawingId);
}

void DC_DrawingRefList::AddDrawingsOfSelection(const AS_CellIterator& selection, bool collectExposures) {
    const CDopeSheetObj* scene = selection.GetScene();
    const AS_CompositionOrder* order = selection.GetCompositionOrder();
    if (scene == nullptr || order == nullptr) return;
    const AS_CellSelection& cells = selection.GetSelection();
    for (std::int32_t i = 0; i < cells.Count(); ++i) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(
            order->GetViewLevel(AS_ViewPosition{selection.GetSelectionViewKind(), cells.GetColumn(i)}));
        // Selected columns that hold no drawing level are passed over.
        if (level == nullptr) continue;
        AS_FrameRange range = cells.GetRange(i);
        // In whole-column mode an empty range stands for the full column: 12 exposures give frames
        // 0 to 11.
        if (range.count == 0 && selection.IsWholeColumnMode()) range = {0, level->GetExposureCount()};
        // The range is clipped to the exposures: frames 10 to 20 of a level with 15 stop at 14. A
        // level with none gives -1, and the loop does not run.
        const std::int32_t last = std::min(range.GetLastFrame(), level->GetExposureCount() - 1);
        for (std::int32_t frame = std::max(range.start, 0); frame <= last; ++frame) {
            if (level->GetDrawingAtFrame(frame) == nullptr) continue;
            DC_DrawingRef ref(scene->GetNumber(), level->GetCommonId(), level->GetDrawingIdAtFrame(frame));
            // The search comes before the exposures are collected, so a reference already listed
            // costs no scan of the scene.
            if (std::ranges::find(m_refs, ref) != m_refs.end()) continue;
            if (collectExposures) FindExposures(*scene, ref);
            m_refs.push_back(std::move(ref));
        }
    }
}

// Appends to the reference's exposures without clearing them, so it expects a fresh reference. The
// whole scene is walked because several levels can share one content, and each exposure therefore
// records the id of the level it was found in.
void DC_DrawingRefList::FindExposures(const CDopeSheetObj& scene, DC_DrawingRef& reference) {
    if (dynamic_cast<AS_DrawingLevelObj*>(scene.FindLevelById(reference.contentId)) == nullptr) return;
    for (std::int32_t i = 0; i < scene.GetLevelCount(); ++i) {
        const AS_SceneLevelEntry& entry = scene.GetEntry(i);
        const auto* level = dynamic_cast<const AS_DrawingLevelObj*>(entry.level.get());
        // Entries marked as removed are still in the scene's list and must not count as exposures.
        if (entry.removed || level == nullptr || level->GetCommonId() != reference.contentId) continue;
        const std::int32_t last = std::min(level->GetLastExposedFrame(), level->GetExposureCount() - 1);
        for (std::int32_t frame = 0; frame <= last; ++frame)
            if (level->GetDrawingIdAtFrame(frame) == reference.drawingId)
                reference.exposures.push_back({level->GetId(), frame});
    }
}

// With no reference, or with more than one, the result is empty, as it could not be tied to a
// single drawing.
std::vector<DC_DrawingRef::Exposure> DC_DrawingRefList::GetSingleExposures() const {
    return m_refs.size() == 1 ? m_refs.front().exposures : std::vector<DC_DrawingRef::Exposure>{};
}

// Goes from scene to level to drawing and stops at the first one not found, so a caller has to
// test the part it needs.
DC_DrawingRefList::Resolved DC_DrawingRefList::Resolve(CAnimationSetObj* project, const DC_DrawingRef& reference) {
    Resolved found;
    found.scene = project != nullptr ? project->GetScene(reference.sceneNumber) : nullptr;
    if (found.scene == nullptr) return found;
    found.level = dynamic_cast<AS_DrawingLevelObj*>(found.scene->FindLevelById(reference.contentId));
    if (found.level != nullptr) found.drawing = found.level->GetDrawingById(reference.drawingId);
    return found;
}

// One reference with two exposures takes 4 + 16 + 2 * 8 = 36 bytes. Read depends on this exact
// order.
void DC_DrawingRefList::Write(DB_Archive& archive) const {
    archive.WriteUInt32(static_cast<std::uint32_t>(m_refs.size()));
    for (const DC_DrawingRef& ref : m_refs) {
        archive.WriteInt32(ref.sceneNumber).WriteInt32(ref.contentId).WriteInt32(ref.drawingId);
        archive.WriteUInt32(static_cast<std::uint32_t>(ref.exposures.size()));
        for (const DC_DrawingRef::Exposure& exposure : ref.exposures)
            archive.WriteInt32(exposure.levelId).WriteInt32(exposure.frame);
    }
}

void DC_DrawingRefList::Read(DB_Archive& archive) {
    // Filled in a local list and moved in at the end, so an exception while reading leaves the
    // present references intact.
    std::vector<DC_DrawingRef> read(archive.ReadCount(kRefBytes));
    for (DC_DrawingRef& ref : read) {
        archive.ReadInt32(ref.sceneNumber).ReadInt32(ref.contentId).ReadInt32(ref.drawingId);
        ref.exposures.resize(archive.ReadCount(kExposureBytes));
        for (DC_DrawingRef::Exposure& exposure : ref.exposures) archive.ReadInt32(exposure.levelId).ReadInt32(exposure.frame);
    }
    m_refs = std::move(read);
}

// Writes no count, and writes an entry even for a reference without data, so that entries and
// references stay in step.
void DC_DrawingRefList::WriteData(DB_Archive& archive) const {
    for (const DC_DrawingRef& ref : m_refs) (void)archive.WriteSharedRef(ref.data.get());
}

// Must run after Read has restored the references, since their number decides how many entries are
// taken from the archive.
void DC_DrawingRefList::ReadData(DB_Archive& archive) {
    for (DC_DrawingRef& ref : m_refs) {
        UT_MaybeOwnedPtr<DD_DragDataStore> store = archive.ReadSharedRefOf<DD_DragDataStore>(DB_Archive::ForeignRef::kDrop);
        // Only a store that the archive hands over with ownership is kept. Taking one that belongs
        // elsewhere would delete it twice, so the reference is left without data instead.
        ref.data.reset(store.Get() != nullptr && store.Owns() ? store.Release() : nullptr);
    }
}
