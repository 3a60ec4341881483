/*
 * Turns the current scene's composition order into timeline rows and keeps the rows' selection in
 * step with the application's current cell. Scene changes set refresh marks; Rebuild acts on them,
 * reuses rows by level id and refills m_rows, m_rowLevelIds and m_rowEntries in parallel, with
 * m_shownRows listing the visible ones. A row number counts all rows while a display position
 * counts only shown ones, and methods differ in which they take. SelectionToCurrentCell and
 * SelectionFromCurrentCell carry the selection each way, and m_broadcasting keeps the list from
 * answering its own refresh.
 */
#include "timeline/TL_StrivelLayerList.h"

#include "timeline/TL_ArrangeCommands.h"

#include "timeline/TL_FrameSymbols.h"
#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_PegKeys.h"

#include "commands/DC_ReSwitchLevelCommand.h"
#include "commands/DC_SetSceneVisibleCommand.h"
#include "render/views/SP_SceneToolManagerInterface.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_BkgAutoExtention.h"
#include "scene/PR_UserColorSettings.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"

#include "functions/C3DFunction.h"
#include "functions/CFunctionBase.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace {

TL_Colour tlListColour(const PR_UserColorSettings::ElementColorRecord& record) {
    return TL_MakeColour(record.red, record.green, record.blue);
}

// IsTimelineEntry asks this first: a level of a kind not listed here gets no row. A kind added
// here also needs its case in the switch of Rebuild, or it would become a parameter row.
bool tlListIsTimelineKind(std::int32_t kind) {
    switch (kind) {
        case AS_DopeSheetLevelObj::kVectorDrawing:
        case AS_DopeSheetLevelObj::kBitmapDrawing:
        case AS_DopeSheetLevelObj::kSound:
        case AS_DopeSheetLevelObj::kPeg:
        case AS_DopeSheetLevelObj::kCamera:
        case AS_DopeSheetLevelObj::kMediaLink:
        case AS_DopeSheetLevelObj::kEffect:
        case AS_DopeSheetLevelObj::kParamGroup: return true;
        default: return false;
    }
}

// The key walkers of one peg side, stepped together frame by frame from the peg's start.
class TlPegSymbolWalk {
public:
    // A function the peg does not have is replaced by an empty key list, so that Step can advance
    // every walker without asking which ones exist.
    TlPegSymbolWalk(const AS_PegLevelBase& peg, const AS_CompositionOrder& order, const AS_DopeSheetLevelObj& level) {
        if (const C3DFunction* path = peg.GetMotionPath()) m_path.Init(*path, 0);
        else m_path.Init(std::vector<TL_KeyWalker::Key>{}, 0);
        InitScalar(m_scaleY, peg.GetScaleY());
        InitScalar(m_skew, peg.GetSkew());
        InitScalar(m_scaleX, peg.GetScaleX());
        InitScalar(m_rotation, peg.GetRotation());
        m_descendants.Build(order, level);
    }
    // The symbol's four states: the motion path, the first and fourth value functions (scale
    // north-south, skew), the second and third (scale east-west, rotation), the descendants.
    TL_PegSymbol* Step() {
        // One call moves all six walkers on by one frame. It must therefore be called exactly once
        // for each frame, even for a frame whose symbol is not used.
        const std::int32_t motion = m_path.Step();
        // Two functions share one part of the symbol, and the higher of their two states is the
        // one shown.
        const std::int32_t scaleYOrSkew = std::max(m_scaleY.Step(), m_skew.Step());
        const std::int32_t scaleXOrRotation = std::max(m_scaleX.Step(), m_rotation.Step());
        const std::int32_t descendants = m_descendants.Step();
        return GetPegSymbolAt(TL_PegSymbol::IndexOf(motion, scaleYOrSkew, scaleXOrRotation, descendants));
    }

private:
    static void InitScalar(TL_KeyWalker& walker, const CFunctionBase* function) {
        if (function != nullptr) walker.Init(*function, 0);
        else walker.Init(std::vector<TL_KeyWalker::Key>{}, 0);
    }

    TL_KeyWalker m_path;
    TL_KeyWalker m_scaleY;
    TL_KeyWalker m_scaleX;
    TL_KeyWalker m_rotation;
    TL_KeyWalker m_skew;
    TL_DescendantKeyCollector m_descendants;
};

// The peg symbols of the frames from..to-1 (scene frames) of a row's track.
void tlListSetPegSymbols(TL_Track& track, const AS_PegLevelBase& peg, const AS_CompositionOrder& order,
                         const AS_DopeSheetLevelObj& level, std::int32_t from, std::int32_t to) {
    // The walk begins at the peg's start, so from has to be that frame; any other value would
    // shift all symbols along the track.
    TlPegSymbolWalk walk(peg, order, level);
    const std::int32_t start = track.GetStart();
    for (std::int32_t frame = from; frame < to; ++frame) {
        TL_PegSymbol* symbol = walk.Step();
        // The symbol was fetched before this test so that frames outside the track still advance
        // the walkers. With a track starting at 3 and from at 0, frames 0 to 2 give indices -3 to
        // -1 and are passed over, and frame 3 fills index 0.
        const std::int32_t index = frame - start;
        if (index >= 0 && index < track.GetLength()) track.SetSymbol(index, symbol);
    }
}

// Runs of one drawing over [first, first + count): an empty cell ends the open run, another
// drawing ends it and opens the next.
void tlListSetRuns(TL_Track& track, const AS_DrawingLevelObj& level, std::int32_t first, std::int32_t count) {
    // A runStart of -1 means that no run is open. Drawings 7, 7, empty, 7, 8 from frame 0 give the
    // runs (0, 2), (3, 1) and (4, 1), each as start and length.
    std::int32_t runStart = -1;
    std::int32_t runDrawing = -1;
    for (std::int32_t frame = first; frame < first + count; ++frame) {
        const std::int32_t drawing = level.GetDrawingIdAtFrame(frame);
        if (drawing == runDrawing && runStart >= 0) continue;
        if (runStart >= 0) track.AddRun(runStart, frame - runStart);
        runStart = drawing < 0 ? -1 : frame;
        runDrawing = drawing;
    }
    // The loop closes a run only when the drawing changes, so the one still open at the end is
    // closed here.
    if (runStart >= 0) track.AddRun(runStart, first + count - runStart);
}

}  // namespace

// What the rebuild reads of one entry before it makes or updates its row.
TL_StrivelLayerList::TL_StrivelLayerList()
    : m_pasteSpecialOptions(DS_PasteOptions::InitForTimeline()),
      m_dropOptions(DS_PasteOptions::InitForTimeline()),
      m_cutSpecialOptions(DS_PasteOptions::InitForTimeline()),
      m_menus(MakeMenus(m_waveFormsItem)) {}

// Leaves the broadcasters too: an observer left behind would be called after its end.
TL_StrivelLayerList::~TL_StrivelLayerList() {
    Leave();
    DropRows();
}

void TL_StrivelLayerList::Attach(CAnimationSetObj* project, AS_CellIteratorObservable* currentCell,
                                 bool driveCurrentCell) {
    DropRows();
    // The old broadcasters must be left before new ones are joined: each is remembered in a single
    // pointer, and overwriting it would leave this list registered with no way to remove it.
    Leave();
    if (project != nullptr) {
        if (AS_DopeSheetNotifProxy* proxy = project->GetNotifProxy()) {
            proxy->AddObserver(this);
            m_joinedBroadcaster = proxy;
        }
        if (currentCell != nullptr) {
            currentCell->AddObserver(this);
            m_joinedCurrentCell = currentCell;
        }
    }
    m_project = project;
    m_currentCell = currentCell;
    m_driveCurrentCell = driveCurrentCell;
    // The stored row numbers belong to the previous project. Emptying them now keeps Rebuild from
    // looking them up among the new rows, and makes it clear the cell's selection at its end.
    ApplySelection(TL_Selection());
    // Rebuild returns at once when nothing is marked, so the mark has to be set before the call.
    InvalidateRows(true);
    Rebuild(true);
    if (m_driveCurrentCell && m_project != nullptr) CommitSelection();
}

void TL_StrivelLayerList::Leave() {
    if (m_joinedBroadcaster != nullptr) m_joinedBroadcaster->RemoveObserver(this);
    if (m_joinedCurrentCell != nullptr) m_joinedCurrentCell->RemoveObserver(this);
    // With both pointers cleared a second Leave does nothing, as when the destructor runs after an
    // Attach without a project.
    m_joinedBroadcaster = nullptr;
    m_joinedCurrentCell = nullptr;
}

// The four vectors describe the same rebuild and are emptied together, since an index into one is
// used with the others. m_selection is not touched: its row numbers name no row until a new
// selection is applied, which is what Clear does next.
void TL_StrivelLayerList::DropRows() {
    m_rows.clear();
    m_rowLevelIds.clear();
    m_rowEntries.clear();
    m_shownRows.clear();
}

void TL_StrivelLayerList::Clear() {
    DropRows();
    ApplySelection(TL_Selection());
}

CDopeSheetObj* TL_StrivelLayerList::GetScene() const {
    return m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
}

AS_CompositionOrder* TL_StrivelLayerList::GetOrder() const {
    CDopeSheetObj* scene = GetScene();
    return scene != nullptr ? scene->GetCompositionOrder() : nullptr;
}

// Takes a display position and answers null outside the shown rows; GetLayer is the counterpart
// for row numbers.
TL_Layer* TL_StrivelLayerList::GetRow(std::int32_t position) const {
    const std::int32_t row = GetShownRow(position);
    return row >= 0 ? m_rows[static_cast<std::size_t>(row)].get() : nullptr;
}

TL_Layer* TL_StrivelLayerList::GetLayer(std::int32_t row) const {
    return row >= 0 && row < GetLayerCount() ? m_rows[static_cast<std::size_t>(row)].get() : nullptr;
}

// The step from display position to row number. When row 2 is hidden under a collapsed row 1,
// m_shownRows is {0, 1, 3} and position 2 answers row 3. Out of range gives -1, which GetLayer,
// GetRowLevelId and GetRowEntry accept in turn.
std::int32_t TL_StrivelLayerList::GetShownRow(std::int32_t position) const {
    return position >= 0 && position < GetRowCount() ? m_shownRows[static_cast<std::size_t>(position)] : -1;
}

std::int32_t TL_StrivelLayerList::GetRowLevelId(std::int32_t row) const {
    return row >= 0 && row < GetLayerCount() ? m_rowLevelIds[static_cast<std::size_t>(row)] : -1;
}

std::int32_t TL_StrivelLayerList::GetRowEntry(std::int32_t row) const {
    return row >= 0 && row < GetLayerCount() ? m_rowEntries[static_cast<std::size_t>(row)] : -1;
}

// Level ids outlive a rebuild while row numbers do not, so this is how Rebuild finds the selected
// elements in their new rows.
std::int32_t TL_StrivelLayerList::FindRowOfLevel(std::int32_t levelId) const {
    const auto found = std::find(m_rowLevelIds.begin(), m_rowLevelIds.end(), levelId);
    return found == m_rowLevelIds.end() ? -1 : static_cast<std::int32_t>(found - m_rowLevelIds.begin());
}

std::int32_t TL_StrivelLayerList::FindRowOfEntry(std::int32_t entryIndex) const {
    if (entryIndex < 0) return -1;
    // Rows are in composition order: the entries ascend.
    const auto found = std::lower_bound(m_rowEntries.begin(), m_rowEntries.end(), entryIndex);
    // lower_bound stops at the first entry not below the wanted one, so the equality test is what
    // rejects an entry without a row. With entries {0, 2, 5}, a search for 3 lands on 5 and
    // answers -1.
    return found != m_rowEntries.end() && *found == entryIndex ? static_cast<std::int32_t>(found - m_rowEntries.begin())
                                                               : -1;
}

// Goes from a view's column to an entry of the composition order and from there to a row. The
// result is -1 for a column whose element is not listed in the timeline.
std::int32_t TL_StrivelLayerList::RowOfColumn(std::int32_t viewKind, std::int32_t column) const {
    const AS_CompositionOrder* order = GetOrder();
    return order != nullptr ? FindRowOfEntry(order->ToOrderIndex(viewKind, column)) : -1;
}

// The inverse of GetShownRow. A row inside a collapsed subtree has no position and answers -1.
std::int32_t TL_StrivelLayerList::ShownPositionOfRow(std::int32_t row) const {
    const auto found = std::find(m_shownRows.begin(), m_shownRows.end(), row);
    return found != m_shownRows.end() ? static_cast<std::int32_t>(found - m_shownRows.begin()) : -1;
}

// One past the last row of the subtree, hidden rows included. With depths {0, 1, 2, 1, 0}, row 1
// ends at 3 and row 0 at 4. For an invalid row the answer is the row itself, so a loop starting at
// row + 1 does not run.
std::int32_t TL_StrivelLayerList::SubtreeEnd(std::int32_t row) const {
    const TL_Layer* layer = GetLayer(row);
    if (layer == nullptr) return row;
    std::int32_t end = row + 1;
    while (end < GetLayerCount() && GetLayer(end)->GetDepth() > layer->GetDepth()) ++end;
    return end;
}

// The state is read from the composition order, which is also where SetRowCollapsed writes it.
// Children are not looked at, so a row without any can count as collapsed too.
bool TL_StrivelLayerList::IsRowCollapsed(std::int32_t row) const {
    const AS_CompositionOrder* order = GetOrder();
    return order != nullptr && !order->IsExpandedAt(GetRowEntry(row));
}

// ---- Refresh marks and scene changes.

void TL_StrivelLayerList::MarkLevelForRefresh(std::int32_t levelId) {
    // An id of -1 asks for the whole list. Nothing is rebuilt here; the mark waits for the next
    // Rebuild, so several changes in a row cost one pass.
    if (levelId == -1) {
        m_fullRebuild = true;
        return;
    }
    m_refresh = true;
    m_refreshSet.insert(levelId);
}

// The rows wait for the next Rebuild in both cases. When deferred is false, the current cell's
// selection is also taken over at once, into the rows as they stand.
void TL_StrivelLayerList::InvalidateRows(bool deferred) {
    m_fullRebuild = true;
    if (!deferred) SelectionFromCurrentCell();
}

void TL_StrivelLayerList::OnSceneChanged(const AS_DopeSheetUpdateData& data) {
    const auto* level = dynamic_cast<const AS_DopeSheetLevelObj*>(data.object);
    // A change that carries no object, or one that is not a level, cannot be narrowed down, so it
    // marks the whole list.
    const auto markLevelOrAll = [&] { MarkLevelForRefresh(level != nullptr ? level->GetId() : -1); };
    std::int32_t forgetCode = -1;  // the code that empties the remembered children
    switch (data.kind) {
        case 0:
        case AS_DopeSheetUpdateData::kSceneChanged:
            MarkLevelForRefresh(-1);
            forgetCode = AS_DopeSheetUpdateData::kCodeSceneMadeCurrent;
            break;
        case AS_DopeSheetUpdateData::kLevelsChanged:
            // A removal marks the whole list even when the level is named. Other changes mark the
            // named level, or else each id the data lists; an empty list marks nothing.
            if (data.code == AS_DopeSheetUpdateData::kCodeLevelRemoved) {
                MarkLevelForRefresh(-1);
            } else if (level != nullptr) {
                MarkLevelForRefresh(level->GetId());
            } else {
                for (const std::int32_t id : data.levelIds) MarkLevelForRefresh(id);
            }
            forgetCode = AS_DopeSheetUpdateData::kCodeLevelRemoved;
            break;
        case AS_DopeSheetUpdateData::kDrawingChanged:
            markLevelOrAll();
            forgetCode = AS_DopeSheetUpdateData::kCodeDrawingRemoved;
            break;
        case AS_DopeSheetUpdateData::kCellsChanged: {
            const AS_CompositionOrder* order = data.cells.GetCompositionOrder();
            // The columns are translated by the order that came with the change. The current
            // scene's order is only the fallback, and without either there is nothing to mark.
            if (order == nullptr) order = GetOrder();
            if (order == nullptr) break;
            const std::int32_t kind = data.cells.GetSelectionViewKind();
            for (const std::int32_t column : data.cells.GetSelection().GetColumns()) {
                const std::int32_t id = order->GetViewLevelId({kind, column});
                if (id >= 0) MarkLevelForRefresh(id);
            }
            // A change at the current cell alone (a sound imported there) names its element by
            // the current column.
            if (data.cells.IsSelectionEmpty()) {
                const std::int32_t id =
                    order->GetViewLevelId({data.cells.GetCurrentViewKind(), data.cells.GetCurrentColumn()});
                if (id >= 0) MarkLevelForRefresh(id);
            }
            break;
        }
        case AS_DopeSheetUpdateData::kLevelVisibilityChanged:
            MarkLevelForRefresh(-1);
            forgetCode = AS_DopeSheetUpdateData::kCodeLevelShown;
            break;
        case AS_DopeSheetUpdateData::kTransformChanged: markLevelOrAll(); break;
        // A kind not known here refreshes everything, so that no change is missed.
        default: MarkLevelForRefresh(-1); break;
    }
    // The remembered children go only when the branch has named a code and the change carries it:
    // a drawing edit that removes nothing leaves them alone.
    if (forgetCode >= 0 && data.code == forgetCode) m_rememberedChildren.clear();
}

void TL_StrivelLayerList::Update(const AS_DopeSheetUpdateData& data) {
    if (data.kind != AS_DopeSheetUpdateData::kLevelVisibilityChanged) return;
    // The mark is set before Notify, so a listener that rebuilds in response finds something to
    // do.
    InvalidateRows(true);
    Notify(TL_NotifyCode::Changed);
}

// A move of the current cell carries its selection into the rows, unless it has no element or a
// motion-path point of the scene views is selected: then the rows lose theirs. A refresh marks
// the rows; the views redraw for everything but a refresh and a playback step.
void TL_StrivelLayerList::Update(const AS_CellIteratorObserverData& data) {
    // CommitSelection and Rebuild set this flag around the refresh they send. Without the test,
    // that refresh would mark the rows for another rebuild.
    if (m_broadcasting) return;
    if (data.code == AS_CellIteratorObserverData::kMoved) {
        const std::int32_t mask = m_currentCell != nullptr ? m_currentCell->GetSelectedKinds() : 0;
        // Tests single bits, so a path point selected along with other kinds counts as well.
        const bool pathPoint = (mask & (AS_CellIterator::kPathPointMask | AS_CellIterator::kPickedPathPointMask)) != 0;
        if (m_currentCell == nullptr || m_currentCell->GetCurrentLevel() == nullptr || pathPoint)
            ApplySelection(TL_Selection());
        else SelectionFromCurrentCell();
    } else if (data.code == AS_CellIteratorObserverData::kRefresh) {
        // A refresh only marks the rows; the views are not told, as the last test of this method
        // leaves refreshes out.
        InvalidateRows(true);
    }
    if (data.code != AS_CellIteratorObserverData::kRefresh && data.code != AS_CellIteratorObserverData::kPlaybackAdvanced)
        Notify(TL_NotifyCode::Changed);
}

void TL_StrivelLayerList::Update() { Rebuild(true); }
// Does not carry the rows' selection over: the rebuilt rows take theirs from the current cell.
void TL_StrivelLayerList::UpdateNoRestoreSelection() { Rebuild(false); }
void TL_StrivelLayerList::Update(bool restoreSelection) { Rebuild(restoreSelection); }

// ---- The rebuild.

bool TL_StrivelLayerList::IsTimelineEntry(const AS_CompositionOrder& order, std::int32_t index,
                                          const std::vector<std::int32_t>& backgrounds) const {
    const AS_DopeSheetLevelObj* level = order.GetLevelAt(index);
    if (level == nullptr || !tlListIsTimelineKind(level->GetKind())) return false;
    // Levels that the background auto-extension names for this scene get no row, whatever their
    // kind.
    return std::find(backgrounds.begin(), backgrounds.end(), level->GetId()) == backgrounds.end();
}

// Works in phases: note the selected levels, set the old rows aside by level id, walk the
// composition order reusing or creating rows, then bring the selection back. Noting comes first
// because the next phase empties the vectors that translate row numbers into level ids.
void TL_StrivelLayerList::Rebuild(bool restoreSelection) {
    if (!m_fullRebuild && !m_refresh) return;
    // The marks are cleared before the work starts, so one that is set while the rows are rebuilt
    // is kept for the next call.
    m_fullRebuild = false;
    m_refresh = false;
    m_refreshSet.clear();
    // Without a current cell the existing rows stay and lose only their selection. Without a scene
    // or its order, below, the rows go as well.
    if (m_currentCell == nullptr) {
        ApplySelection(TL_Selection());
        return;
    }
    CDopeSheetObj* scene = GetScene();
    AS_CompositionOrder* order = GetOrder();
    if (scene == nullptr || order == nullptr) {
        DropRows();
        ApplySelection(TL_Selection());
        return;
    }

    // The selected elements by level, to find them in their new rows.
    std::vector<std::pair<std::int32_t, TL_CellsSelection>> noted;
    std::int32_t notedCurrent = -1;
    // Decides the ending: an earlier selection is restored and written to the current cell, while
    // an empty one clears the cell's selection.
    const bool hadSelection = m_selection.GetCount() > 0;
    if (restoreSelection) {
        // First and Next move the cursor, so the walk uses a copy.
        TL_Selection selection = m_selection;
        for (std::int32_t row = selection.First(); row != TL_Selection::kNoRow; row = selection.Next())
            noted.emplace_back(GetRowLevelId(row), selection.GetCells());
        notedCurrent = GetRowLevelId(m_selection.GetCurrentRow());
        order->InvalidateFrameRange();
    }

    std::unordered_map<std::int32_t, std::unique_ptr<TL_Layer>> oldRows;
    oldRows.reserve(m_rows.size());
    // Each row moves out under its level id and leaves a null pointer behind, which DropRows
    // discards. The walk below takes back the rows it can reuse; those left over belong to levels
    // that are no longer listed and are destroyed by oldRows.clear().
    for (std::size_t i = 0; i < m_rows.size(); ++i) oldRows.emplace(m_rowLevelIds[i], std::move(m_rows[i]));
    DropRows();

    SetDefaultBackgroundColour(tlListColour(PR_UserColorSettings::GetDefaultBackgroundColor()));
    const PR_UserColorSettings* colours = m_project->GetUserColorSettings();
    const std::vector<std::int32_t> backgrounds =
        DS_BkgAutoExtention::GetInstance().GetBackgroundLevelIds(scene->GetNumber());

    // Larger than any depth, so while hideDepth holds this value no row is hidden.
    constexpr std::int32_t kNotHiding = INT_MAX;
    std::int32_t hideDepth = kNotHiding;  // rows deeper than this are hidden
    bool effectShowsParameters = true;
    const std::int32_t count = order->GetCount();
    for (std::int32_t index = 0; index < count; ++index) {
        if (!IsTimelineEntry(*order, index, backgrounds)) continue;
        AS_DopeSheetLevelObj* level = order->GetLevelAt(index);
        const std::int32_t levelId = level->GetId();
        const std::int32_t kind = level->GetKind();

        TL_RowState data;
        data.name = level->GetDisplayName();
        data.depth = order->GetDepth(index);
        data.visible = order->IsVisibleAt(index);
        data.collapsed = !order->IsExpandedAt(index);
        // A deeper entry right after this one is its child. Entries are compared and not rows, so
        // a child that gets no row of its own still counts.
        data.hasChildren = index + 1 < count && order->GetDepth(index + 1) > data.depth;
        data.annotation = level->GetNote();
        data.locked = level->IsLocked();
        // Applies only in selected-only mode, to levels outside the set that SetSelectedOnly
        // collected when the mode was turned on.
        data.inactive = m_selectedOnly && !m_selectedOnlyLevels.contains(levelId);
        // A negative length counts as none. The first exposed frame is asked for only when
        // something is exposed; otherwise the start is 0 and stands for no real frame.
        const std::int32_t exposedLength = std::max(0, level->GetExposedLength());
        const std::int32_t exposedStart = exposedLength > 0 ? level->GetFirstExposedFrame() : 0;
        data.start = exposedStart;
        data.length = exposedLength;
        if (colours != nullptr) {
            data.colour = tlListColour(colours->GetElementColor(*level));
            data.hasBackgroundColour = colours->HasBackgroundColor(*level);
            if (data.hasBackgroundColour) data.backgroundColour = tlListColour(colours->GetBackgroundColor(*level));
        }

        // The peg side of elements and pegs.
        const auto* peg = dynamic_cast<const AS_PegLevelBase*>(level);
        // A level without a peg side gets zeros, which keeps it out of the peg branches below.
        const std::int32_t pegStart = peg != nullptr ? peg->GetStartFrame() : 0;
        const std::int32_t pegLength = peg != nullptr ? std::max(0, peg->GetAnimationLength()) : 0;
        const bool element = kind == AS_DopeSheetLevelObj::kVectorDrawing ||
                             kind == AS_DopeSheetLevelObj::kBitmapDrawing || kind == AS_DopeSheetLevelObj::kMediaLink;
        // The track of an animated element covers both its exposure and its peg. With frames 5 to
        // 14 exposed and a peg of 12 frames from 0, the end is max(15, 12) = 15, the start 0 and
        // the length 15. Without exposure the peg's range stands alone, because an exposedStart of
        // 0 would otherwise pull the track back to the first frame.
        if (element && pegLength > 0) {
            const std::int32_t end = exposedLength > 0 ? std::max(exposedStart + exposedLength, pegStart + pegLength)
                                                       : pegStart + pegLength;
            data.start = exposedLength > 0 ? std::min(pegStart, exposedStart) : pegStart;
            data.length = end - data.start;
        } else if (kind == AS_DopeSheetLevelObj::kPeg) {
            data.start = pegStart;
            data.length = pegLength;
        } else if (kind == AS_DopeSheetLevelObj::kEffect) {
            // The kind is the only check before this cast: a level of kind kEffect has to be an
            // AS_EffectLevel.
            const auto* effect = static_cast<const AS_EffectLevel*>(level);
            data.start = effect->GetStartFrame();
            data.length = std::max(0, effect->GetFrameCount());
        }

        std::unique_ptr<TL_Layer> row;
        // A row whose level still exists is updated in place, so state that is not set here
        // survives the rebuild. The constructors take the whole of data, but this branch copies it
        // piece by piece: a new member of TL_RowState needs its setter call here, or reused rows
        // would keep the old value.
        if (const auto found = oldRows.find(levelId); found != oldRows.end()) {
            row = std::move(found->second);
            oldRows.erase(found);
            row->SetName(data.name);
            row->SetDepth(data.depth);
            row->SetVisible(data.visible);
            row->SetHierarchyState(data.hasChildren, data.collapsed);
            row->SetInactive(data.inactive);
            row->SetLocked(data.locked);
            row->SetAnnotation(data.annotation);
            TL_Track& track = row->GetTrack();
            track.SetStart(data.start, true);
            track.SetLength(data.length, true);
            track.SetColour(data.colour);
            // A reused row may carry a background colour from before, so its absence has to be set
            // as well.
            if (data.hasBackgroundColour)
                track.SetBackgroundColour(data.backgroundColour);
            else track.ClearBackgroundColour();
        } else {
            switch (kind) {
                case AS_DopeSheetLevelObj::kVectorDrawing:
                case AS_DopeSheetLevelObj::kBitmapDrawing:
                    row = std::make_unique<TL_ElementLayer>(nullptr, level, data,
                                                            kind == AS_DopeSheetLevelObj::kBitmapDrawing);
                    break;
                case AS_DopeSheetLevelObj::kPeg:
                    row = std::make_unique<TL_PegLayer>(nullptr, data, -1, this);
                    break;
                case AS_DopeSheetLevelObj::kCamera:
                    row = std::make_unique<TL_CameraLayer>(nullptr, data, this);
                    break;
                case AS_DopeSheetLevelObj::kSound:
                    row = std::make_unique<TL_SoundLayer>(nullptr, data, dynamic_cast<AS_SoundLevel*>(level), this);
                    break;
                case AS_DopeSheetLevelObj::kMediaLink:
                    row = std::make_unique<TL_MediaLayer>(nullptr, data);
                    break;
                case AS_DopeSheetLevelObj::kEffect:
                    row = std::make_unique<TL_EffectLayer>(nullptr, data, this, -1, false, false);
                    break;
                // IsTimelineEntry lets through only the listed kinds, and the parameter group is
                // the one without a case above.
                default: {
                    const AS_DopeSheetLevelObj* next = order->GetLevelAt(index + 1);
                    // Tells the row whether another parameter row follows it directly; a null
                    // level counts as none.
                    const bool more = next != nullptr && next->GetKind() == AS_DopeSheetLevelObj::kParamGroup;
                    row = std::make_unique<TL_EffectPrmLayer>(nullptr, data, more, this);
                    break;
                }
            }
        }
        // Renewed for reused rows too, since their level may now stand at another index.
        row->SetElementEntry(m_project, scene->GetNumber(), index);

        // Timing and marks.
        TL_Track& track = row->GetTrack();
        // The exposure keeps its own range beside the track's, which may have been widened for the
        // peg above.
        track.SetElementStart(exposedStart);
        track.SetElementLength(exposedLength);
        // Drawings are scanned frame by frame for runs, while a media link is one run over its
        // whole exposure.
        if (kind == AS_DopeSheetLevelObj::kVectorDrawing || kind == AS_DopeSheetLevelObj::kBitmapDrawing) {
            tlListSetRuns(track, *static_cast<const AS_DrawingLevelObj*>(level), exposedStart, exposedLength);
        } else if (kind == AS_DopeSheetLevelObj::kMediaLink && exposedLength > 0) {
            track.AddRun(exposedStart, exposedLength);
        }
        // The walk starts at the peg's first frame and goes on to the end of the track, which lies
        // past the peg's last frame where the exposure is longer.
        if (peg != nullptr && pegLength > 0 && (element || kind == AS_DopeSheetLevelObj::kPeg))
            tlListSetPegSymbols(track, *peg, *order, *level, pegStart, track.GetStart() + track.GetLength());
        if (kind == AS_DopeSheetLevelObj::kEffect) {
            // Declared outside the loop because the parameter entries that follow read it: each
            // goes by the last effect that came before it.
            effectShowsParameters = order->IsEffectParametersShownAt(index);
            static_cast<TL_EffectLayer*>(row.get())->SetParametersShown(effectShowsParameters);
        }

        // Shown unless inside a collapsed subtree or a hidden parameter row (with its subtree).
        if (data.depth <= hideDepth) hideDepth = kNotHiding;
        bool shown = hideDepth == kNotHiding;
        if (shown && kind == AS_DopeSheetLevelObj::kParamGroup && !effectShowsParameters) {
            shown = false;
            hideDepth = data.depth;
        } else if (shown && data.collapsed && data.hasChildren) {
            hideDepth = data.depth;
        }
        // Written for hidden rows as well: CollectElementsOf and the scroll to the current level
        // read this flag from the order to tell whether a row is shown.
        order->SetLayerListFlagAt(index, shown);
        // m_rows.size() is the number this row is about to get, so this has to run before the row
        // is pushed.
        if (shown) m_shownRows.push_back(static_cast<std::int32_t>(m_rows.size()));
        // The three vectors grow together so that one row number fits them all. As index only
        // rises, m_rowEntries is ascending, which the binary search in FindRowOfEntry needs.
        m_rows.push_back(std::move(row));
        m_rowLevelIds.push_back(levelId);
        m_rowEntries.push_back(index);
    }
    oldRows.clear();

    if (restoreSelection) {
        TL_Selection selection;
        if (hadSelection) {
            for (const auto& [levelId, cells] : noted) {
                const std::int32_t row = FindRowOfLevel(levelId);
                // A level that no longer has a row drops out of the selection; if it was the
                // current one, the lookup after the loop gives -1, which means no current row.
                if (row < 0) continue;
                if (cells.IsSet()) selection.AddRow(row, cells);
                else selection.AddRow(row);
            }
            selection.SetCurrentRow(FindRowOfLevel(notedCurrent));
            ApplySelection(selection);
            SelectionToCurrentCell(m_selection, *m_currentCell, false, true, false);
            // The cell's other observers hear of the refresh, while this list passes it over and
            // does not mark the rows it has just built.
            m_broadcasting = true;
            NotifyCurrentCell(AS_CellIteratorObserverData::kRefresh);
            m_broadcasting = false;
        } else {
            ApplySelection(selection);
            m_currentCell->ClearSelection();
        }
    } else {
        SelectionFromCurrentCell();
    }
}

// ---- Selection.

void TL_StrivelLayerList::ApplySelection(const TL_Selection& selection) {
    for (std::int32_t row = 0; row < GetLayerCount(); ++row) {
        TL_Layer* layer = GetLayer(row);
        layer->SetCurrent(row == selection.GetCurrentRow());
        const bool selected = selection.ContainsRow(row);
        if (layer->IsSelected() != selected) layer->SetSelected(selected);
    }
    m_selection = selection;
}

// Translates the stored row numbers into display positions. Hidden rows are left out, and a hidden
// current row becomes kNoRow. With m_shownRows {0, 1, 3}, the selected rows {2, 3} give the single
// position 2.
void TL_StrivelLayerList::GetSelection(TL_Selection& selection) const {
    TL_Selection rows = m_selection;
    TL_Selection positions;
    for (std::int32_t row = rows.First(); row != TL_Selection::kNoRow; row = rows.Next()) {
        const auto found = std::find(m_shownRows.begin(), m_shownRows.end(), row);
        if (found == m_shownRows.end()) continue;
        const auto position = static_cast<std::int32_t>(found - m_shownRows.begin());
        if (rows.GetCells().IsSet()) positions.AddRow(position, rows.GetCells());
        else positions.AddRow(position);
    }
    const auto current = std::find(m_shownRows.begin(), m_shownRows.end(), m_selection.GetCurrentRow());
    positions.SetCurrentRow(current == m_shownRows.end() ? TL_Selection::kNoRow
                                                         : static_cast<std::int32_t>(current - m_shownRows.begin()));
    selection = positions;
}

// The way back from GetSelection: positions become rows, and a position without a row is skipped.
// A selection that is read and set again thus loses its hidden rows. Only the rows are changed;
// the current cell follows with CommitSelection.
void TL_StrivelLayerList::SetSelection(const TL_Selection& selection) {
    TL_Selection positions = selection;
    TL_Selection rows;
    for (std::int32_t position = positions.First(); position != TL_Selection::kNoRow; position = positions.Next()) {
        const std::int32_t row = GetShownRow(position);
        if (row < 0) continue;
        if (positions.GetCells().IsSet()) rows.AddRow(row, positions.GetCells());
        else rows.AddRow(row);
    }
    rows.SetCurrentRow(GetShownRow(selection.GetCurrentRow()));
    ApplySelection(rows);
}

void TL_StrivelLayerList::AddChildrenToSelection(TL_Selection& selection) const {
    // The loop appends to selection, so it walks a copy; otherwise the walk would run on into the
    // rows it adds. Added rows stand after the chosen ones and have no run, which selects them
    // whole, and a row already present keeps the run it had.
    TL_Selection walk = selection;
    for (std::int32_t row = walk.First(); row != TL_Selection::kNoRow; row = walk.Next())
        for (std::int32_t child = row + 1; child < SubtreeEnd(row); ++child) selection.AddRow(child);
}

// Replaces the rows' selection by that of the current cell. Its columns are turned into rows
// through the composition order, and all of them get the same frame range, or none in whole-column
// mode.
void TL_StrivelLayerList::SelectionFromCurrentCell() {
    TL_Selection selection;
    const std::int32_t mask = m_currentCell != nullptr ? m_currentCell->GetSelectedKinds() : 0;
    // Motion-path points of the scene views are selected: the rows lose their selection.
    const bool pathPoints = mask == AS_CellIterator::kPathPointMask || mask == AS_CellIterator::kPickedPathPointMask;
    // The selection is still empty here, so the current row is lost along with the selected ones.
    if (mask == 0 || pathPoints) {
        ApplySelection(selection);
        return;
    }
    const AS_CellIterator cell = *m_currentCell;
    // The current cell and the selection each carry a view kind of their own, so the two column
    // lookups must not share one.
    selection.SetCurrentRow(RowOfColumn(cell.GetCurrentViewKind(), cell.GetCurrentColumn()));
    const std::int32_t kind = cell.GetSelectionViewKind();
    const std::int32_t first = cell.GetSelectionFirstFrame();
    // Both ends belong to the range, hence the + 1 in the count: frames 4 to 9 make a run of 6.
    const std::int32_t last = cell.GetSelectionLastFrame();
    for (const std::int32_t column : cell.GetSelection().GetColumns()) {
        const std::int32_t row = RowOfColumn(kind, column);
        if (row < 0) continue;  // a background of the auto-extension, or not an element of the timeline
        if (cell.IsWholeColumnMode()) selection.AddRow(row);
        else selection.AddRow(row, TL_CellsSelection(first, last - first + 1));
    }
    ApplySelection(selection);
}

// An empty selection clears the cell's. By rows: when the first row has cells (or in element
// mode) every row becomes its column over its cells (its whole track without them), the range
// spanning them all, in whole-column mode when the last row had no cells; otherwise the columns
// are selected at the current frame in whole-column mode. Not by rows, in element mode: the
// collected elements over the first row's cells, or as whole columns. The current row becomes
// the current column.
void TL_StrivelLayerList::SelectionToCurrentCell(const TL_Selection& selection, AS_CellIterator& currentCell,
                                                 bool elementMode, bool byRows, bool fromFrameZero) const {
    TL_Selection rows = selection;
    if (rows.GetCount() == 0) {
        currentCell.ClearSelection();
        return;
    }
    // This puts the cursor on the row that was added first, which need not be the topmost one. Its
    // run decides between a frame range and whole columns.
    rows.First();
    const bool firstHasCells = rows.GetCells().IsSet();
    if (byRows) {
        std::vector<AS_ViewPosition> columns;
        if (firstHasCells || elementMode) {
            std::int32_t firstFrame = INT_MAX;
            std::int32_t lastFrame = INT_MIN;
            bool whole = false;
            for (std::int32_t row = rows.First(); row != TL_Selection::kNoRow; row = rows.Next()) {
                const TL_Layer* layer = GetLayer(row);
                // A row number that has no row is passed over, so a selection made before the rows
                // changed does no harm here.
                if (layer == nullptr) continue;
                columns.push_back(ColumnOfRow(row));
                const TL_CellsSelection cells = rows.GetCells();
                whole = !cells.IsSet();
                const std::int32_t rowFirst = whole ? layer->GetTrack().GetStart() : cells.GetFirst();
                const std::int32_t rowCount = whole ? layer->GetTrack().GetLength() : cells.GetCount();
                firstFrame = std::min(firstFrame, rowFirst);
                // An empty track counts as one frame, so the end does not fall before the start. A
                // whole row of 10 frames from 2 together with cells 15 to 16 spans 2 to 16.
                lastFrame = std::max(lastFrame, rowFirst + std::max(rowCount, 1) - 1);
            }
            // Reached when none of the numbers is a row. Without this exit the untouched INT_MAX
            // and INT_MIN would go on as frames.
            if (columns.empty()) {
                currentCell.ClearSelection();
                return;
            }
            if (fromFrameZero) firstFrame = 0;
            // Rows come in the order they were selected; the columns are passed on by ascending
            // index.
            std::sort(columns.begin(), columns.end(),
                      [](const AS_ViewPosition& a, const AS_ViewPosition& b) { return a.index < b.index; });
            currentCell.SelectColumnsRange(columns, firstFrame, std::max(firstFrame, lastFrame));
            currentCell.SetWholeColumnMode(whole);
        } else {
            for (std::int32_t row = rows.First(); row != TL_Selection::kNoRow; row = rows.Next())
                if (GetLayer(row) != nullptr) columns.push_back(ColumnOfRow(row));
            std::sort(columns.begin(), columns.end(),
                      [](const AS_ViewPosition& a, const AS_ViewPosition& b) { return a.index < b.index; });
            const std::int32_t frame = currentCell.GetCurrentFrame();
            currentCell.SelectColumnsRange(columns, frame, frame);
            currentCell.SetWholeColumnMode(true);
        }
    } else {
        // Here the rows hidden under a collapsed row come along. The third flag is false, so the
        // cell that is about to be written does not serve as a source for the collection.
        std::vector<AS_ViewPosition> elements;
        (void)CollectElementsOf(selection, elements, true, false, false);
        rows.First();
        const TL_CellsSelection cells = rows.GetCells();
        if (cells.IsSet()) {
            // fromFrameZero moves only the start. Cells of 3 frames from 4 become 4 to 6, or 0 to
            // 6 with it.
            const std::int32_t first = fromFrameZero ? 0 : cells.GetFirst();
            currentCell.SelectColumnsRange(elements, first, cells.GetFirst() + cells.GetCount() - 1);
        } else {
            currentCell.SelectColumns(elements);
        }
    }
    // The current row is set last, at the frame the cell holds by then. Without one, GetRowEntry
    // answers -1 and the cell's current column is left as the selection calls put it.
    const std::int32_t current = selection.GetCurrentRow();
    if (GetRowEntry(current) >= 0) currentCell.SetCurrentCell(currentCell.GetCurrentFrame(), 1, GetRowEntry(current));
}

void TL_StrivelLayerList::NotifyCurrentCell(std::int32_t code) {
    if (m_currentCell == nullptr) return;
    AS_CellIteratorObserverData data;
    data.code = code;
    data.value = -1;
    m_currentCell->NotifyObservers(this, data);
}

// Publishes the stored selection in a fixed order: row listeners first, then the cell is written,
// then its observers hear of the move and finally of the refresh. Writing before notifying lets
// them read the new selection. Without a current cell only the row listeners are told.
void TL_StrivelLayerList::CommitSelection() {
    GetRowNotifier().Notify(TL_NotifyCode::Changed);
    if (m_currentCell == nullptr) return;
    SelectionToCurrentCell(m_selection, *m_currentCell, false, true, false);
    NotifyCurrentCell(AS_CellIteratorObserverData::kMoved);
    // The refresh would make this list mark its rows for a rebuild, so it is sent with the flag
    // raised.
    m_broadcasting = true;
    NotifyCurrentCell(AS_CellIteratorObserverData::kRefresh);
    m_broadcasting = false;
}

bool TL_StrivelLayerList::CollectSelectedElements(std::vector<AS_ViewPosition>& out, bool includeHiddenChildren,
                                                  bool useCurrentCell, bool topmostOnly) const {
    return CollectElementsOf(m_selection, out, includeHiddenChildren, useCurrentCell, topmostOnly);
}

// Lists the columns a command acts on, by ascending row and each one once, and answers whether
// there are any. A collapsed row stands for the rows hidden under it as well; with topmostOnly, a
// row answers for its subtree and the rows inside are left out.
bool TL_StrivelLayerList::CollectElementsOf(const TL_Selection& selection, std::vector<AS_ViewPosition>& out,
                                            bool includeHiddenChildren, bool useCurrentCell, bool topmostOnly) const {
    out.clear();
    std::vector<std::int32_t> selected;
    TL_Selection walk = selection;
    for (std::int32_t row = walk.First(); row != TL_Selection::kNoRow; row = walk.Next())
        if (GetLayer(row) != nullptr) selected.push_back(row);
    // Both ways of collecting below need ascending rows: they use the last one as a limit or
    // compare each with the end of an earlier subtree.
    std::sort(selected.begin(), selected.end());
    if (selected.empty()) {
        // Only an empty selection falls back on the current cell, and only when the caller allows
        // it and the cell's level has a row.
        if (useCurrentCell && m_currentCell != nullptr) {
            const std::int32_t row = FindRowOfLevel(m_currentCell->GetCurrentLevelId());
            if (row >= 0) out.push_back(ColumnOfRow(row));
        }
        return !out.empty();
    }
    std::vector<bool> taken(m_rows.size(), false);
    // A row can be reached twice, as a selected row and as a child of a selected collapsed one.
    // The taken marks keep it from being listed again.
    const auto take = [&](std::int32_t row) {
        if (taken[static_cast<std::size_t>(row)]) return;
        taken[static_cast<std::size_t>(row)] = true;
        out.push_back(ColumnOfRow(row));
    };
    if (topmostOnly) {
        std::int32_t subtreeEnd = -1;  // rows before this lie in an earlier collected subtree
        for (const std::int32_t row : selected) {
            // With depths {0, 1, 0} and all three rows selected, row 0 sets subtreeEnd to 2, row 1
            // is skipped and row 2 is collected.
            if (row < subtreeEnd) continue;
            take(row);
            subtreeEnd = SubtreeEnd(row);
        }
        return !out.empty();
    }
    const AS_CompositionOrder* order = GetOrder();
    const std::int32_t lastSelected = selected.back();
    for (const std::int32_t row : selected) {
        if (taken[static_cast<std::size_t>(row)]) continue;
        take(row);
        const std::int32_t end = SubtreeEnd(row);
        if (IsRowCollapsed(row)) {
            // A collapsed row brings its whole subtree only when it is the last one selected;
            // otherwise the rows after the last selected one stay out. With rows 1 to 6 under a
            // collapsed row 0 and row 3 selected too, limit is min(7, 4) = 4 and rows 1 to 3 are
            // taken.
            const std::int32_t limit = row == lastSelected ? end : std::min(end, lastSelected + 1);
            for (std::int32_t child = row + 1; child < limit; ++child) take(child);
        } else if (row == lastSelected && includeHiddenChildren && order != nullptr) {
            const std::int32_t entry = GetRowEntry(row);
            // For an expanded last row only direct children that are not shown are added, such as
            // the parameter rows of an effect that hides them. Children that are shown have to be
            // selected themselves.
            for (std::int32_t child = row + 1; child < end; ++child) {
                const std::int32_t childEntry = GetRowEntry(child);
                if (!order->IsLayerListFlagAt(childEntry) && order->GetParentIndex(childEntry) == entry) take(child);
            }
        }
    }
    return !out.empty();
}

// True when some row in this row's subtree is selected but not shown, as happens below a collapsed
// row. A position without a row answers false.
bool TL_StrivelLayerList::IsDescendantSelected(std::int32_t position) const {
    const std::int32_t row = GetShownRow(position);
    if (row < 0) return false;
    // A selected descendant that is itself shown carries its own highlight.
    const auto later = m_shownRows.begin() + position + 1;
    for (std::int32_t below = row + 1; below < SubtreeEnd(row); ++below)
        if (m_selection.ContainsRow(below) && std::find(later, m_shownRows.end(), below) == m_shownRows.end())
            return true;
    return false;
}

// Selects the rectangle between two corners, given in either order. From position 4, frame 9 to
// position 2, frame 5, the run is 5 frames from 5 and positions 4, 3 and 2 are visited, so the
// starting corner's row is added first.
void TL_StrivelLayerList::SelectCells(std::int32_t position0, std::int32_t frame0, std::int32_t position1,
                                      std::int32_t frame1) {
    const std::int32_t first = std::min(frame0, frame1);
    const TL_CellsSelection cells(first, std::max(frame0, frame1) - first + 1);
    TL_Selection selection;
    const std::int32_t step = position1 >= position0 ? 1 : -1;
    // Ends after position1, or sooner at a position without a row or a row whose cells cannot be
    // selected. Rows passed before that stay selected, so the result may be a part of the
    // rectangle or nothing.
    for (std::int32_t position = position0;; position += step) {
        const TL_Layer* row = GetRow(position);
        if (row == nullptr || !row->CanSelectCells()) break;
        selection.AddRow(position, cells);
        if (position == position1) break;
    }
    // No current row was set, so the rows have none after this call.
    SetSelection(selection);
}

// Counts from the earliest to the latest selected frame, gaps included: runs 2 to 4 and 8 to 9
// give 8. A row selected whole counts with its track, and an empty track is left out.
std::int32_t TL_StrivelLayerList::GetSelectionFrameSpan() const {
    std::int32_t first = INT_MAX;
    std::int32_t last = INT_MIN;
    TL_Selection walk = m_selection;
    for (std::int32_t row = walk.First(); row != TL_Selection::kNoRow; row = walk.Next()) {
        const TL_Layer* layer = GetLayer(row);
        if (layer == nullptr) continue;
        const TL_CellsSelection cells = walk.GetCells();
        const std::int32_t start = cells.IsSet() ? cells.GetFirst() : layer->GetTrack().GetStart();
        const std::int32_t count = cells.IsSet() ? cells.GetCount() : layer->GetTrack().GetLength();
        if (count <= 0) continue;
        first = std::min(first, start);
        last = std::max(last, start + count - 1);
    }
    // When no row has counted, first is still above last and the answer is 0.
    return first <= last ? last - first + 1 : 0;
}

bool TL_StrivelLayerList::HasHiddenRows() const {
    return std::any_of(m_rows.begin(), m_rows.end(), [](const std::unique_ptr<TL_Layer>& row) {
        // This asks for the element's own visibility and not whether a collapse hides the row. An
        // invisible peg alone does not count.
        return !row->IsVisible() && dynamic_cast<const TL_PegLayer*>(row.get()) == nullptr;
    });
}

namespace {

// The rows that count for the scene's frames: visible, and neither camera, peg nor sound rows.
bool tlListCountsForFrames(const TL_Layer& row) {
    // GetFirstFrame and GetFrameCount both go by this test, so the two ends of the scene's range
    // are taken from the same kinds of rows.
    return row.IsVisible() && dynamic_cast<const TL_CameraLayer*>(&row) == nullptr &&
           dynamic_cast<const TL_PegLayer*>(&row) == nullptr && dynamic_cast<const TL_SoundLayer*>(&row) == nullptr;
}

}  // namespace

std::int32_t TL_StrivelLayerList::GetFirstFrame() const {
    std::int32_t first = INT_MAX;
    for (const std::unique_ptr<TL_Layer>& row : m_rows)
        if (tlListCountsForFrames(*row) && row->GetTrack().GetLength() > 0)
            first = std::min(first, row->GetTrack().GetStart());
    // INT_MAX is left only when no counting row has any frames.
    return first == INT_MAX ? 0 : first;
}

std::int32_t TL_StrivelLayerList::GetFrameCount(bool withFeedback) const {
    std::int32_t end = 0;
    for (const std::unique_ptr<TL_Layer>& row : m_rows)
        if (tlListCountsForFrames(*row)) end = std::max(end, row->GetLastFrame(withFeedback) + 1);
    // GetLastFrame names the last frame itself, so end lies one past it, and the count starts at
    // the first used frame and not at 0. A single row over frames 3 to 12 gives 13 - 3 = 10.
    return end - GetFirstFrame();
}

// Goes by the shown rows of every kind, cameras, pegs and sounds included, and answers the frame
// after the last one. GetFrameCount differs on both points: it leaves those kinds out and
// subtracts the first frame.
std::int32_t TL_StrivelLayerList::GetEndFrame(bool withFeedback) const {
    std::int32_t end = 0;
    for (const std::int32_t row : m_shownRows) end = std::max(end, GetLayer(row)->GetLastFrame(withFeedback) + 1);
    return end;
}

std::int32_t TL_StrivelLayerList::GetSceneCount() const {
    return m_project != nullptr ? static_cast<std::int32_t>(m_project->GetSceneOrder().size()) : 0;
}

UT_String TL_StrivelLayerList::GetSceneName(std::int32_t index) const {
    if (index < 0 || index >= GetSceneCount()) return {};
    const CDopeSheetObj* scene = m_project->GetSceneOrder()[static_cast<std::size_t>(index)];
    return scene != nullptr ? scene->GetName() : UT_String();
}

std::int32_t TL_StrivelLayerList::GetCurrentSceneIndex() const {
    if (m_project == nullptr) return 0;
    const std::vector<CDopeSheetObj*>& scenes = m_project->GetSceneOrder();
    return static_cast<std::int32_t>(std::find(scenes.begin(), scenes.end(), GetScene()) - scenes.begin());
}

void TL_StrivelLayerList::SetCurrentScene(std::int32_t index) {
    // Without a project the count is 0, so this test also guards the use of m_project below.
    if (index < 0 || index >= GetSceneCount()) return;
    CDopeSheetObj* scene = m_project->GetSceneOrder()[static_cast<std::size_t>(index)];
    // The scene is made current before the notice goes out, so whoever receives it already finds
    // the new one.
    m_project->SetCurrentScene(scene, CAnimationSetObj::kProjectSceneKind);
    if (AS_DopeSheetNotifProxy* proxy = m_project->GetNotifProxy())
        proxy->NotifySceneChange(nullptr, AS_DopeSheetUpdateData::kCodeSceneMadeCurrent, scene);
}

// ---- Rows.

void TL_StrivelLayerList::SetRowCollapsed(std::int32_t position, bool collapsed) {
    const std::int32_t row = GetShownRow(position);
    AS_CompositionOrder* order = GetOrder();
    if (row < 0 || order == nullptr) return;
    // The order is what Rebuild reads the collapsed state from; set on the row alone, it would be
    // overwritten there.
    order->SetExpandedAt(GetRowEntry(row), !collapsed);
    GetLayer(row)->SetCollapsed(collapsed);
    // Without the mark Rebuild would return at once. With false, the rows then take their
    // selection from the current cell.
    InvalidateRows(true);
    Rebuild(false);
    Notify(TL_NotifyCode::Changed);
}

void TL_StrivelLayerList::CollapseRow(std::int32_t position) { SetRowCollapsed(position, true); }
void TL_StrivelLayerList::ExpandRow(std::int32_t position) { SetRowCollapsed(position, false); }

// Fixes the set of active levels at the moment of the call: selecting other rows later does not
// change it. Level ids are kept, as row numbers would not outlast a rebuild.
void TL_StrivelLayerList::SetSelectedOnly(bool on) {
    m_selectedOnly = on;
    m_selectedOnlyLevels.clear();
    if (on) {
        TL_Selection walk = m_selection;
        for (std::int32_t row = walk.First(); row != TL_Selection::kNoRow; row = walk.Next())
            if (GetRowLevelId(row) >= 0) m_selectedOnlyLevels.insert(GetRowLevelId(row));
    }
    // A scene can only come from a project, so m_project is known to be set once scene is not
    // null. The rows take on their new inactive state with the next rebuild.
    CDopeSheetObj* scene = GetScene();
    if (scene != nullptr && m_project->GetNotifProxy() != nullptr)
        m_project->GetNotifProxy()->NotifyLevelVisibilityChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelShown, scene);
}

std::int32_t TL_StrivelLayerList::GetKeyframeToolId() const {
    return m_keyframeOptions != nullptr ? m_keyframeOptions->GetCurrentToolId() : -1;
}

// Without a current cell the base list's own frame is used, both here and in SetCurrentCellFrame,
// so reading and writing stay on the same frame.
std::int32_t TL_StrivelLayerList::GetCurrentCellFrame() const {
    return m_currentCell != nullptr ? m_currentCell->GetCurrentFrame() : TL_LayerList::GetCurrentCellFrame();
}

void TL_StrivelLayerList::SetCurrentCellFrame(std::int32_t frame) {
    if (m_currentCell != nullptr) m_currentCell->SetCurrentFrame(frame);
    else TL_LayerList::SetCurrentCellFrame(frame);
}

// ---- Arranging rows by dragging them.

bool TL_StrivelLayerList::AreParameterRowsWithEffect() const {
    // Each selected parameter row needs the nearest effect row above it to be selected too. With
    // an effect in row 4 and parameters in rows 5 and 6, {4, 6} passes and {6} alone fails. A
    // selection without parameter rows passes.
    for (std::int32_t row = 0; row < GetLayerCount(); ++row) {
        if (!m_selection.ContainsRow(row) || dynamic_cast<const TL_EffectPrmLayer*>(GetLayer(row)) == nullptr) continue;
        std::int32_t effect = row - 1;
        while (effect >= 0 && dynamic_cast<const TL_EffectLayer*>(GetLayer(effect)) == nullptr) --effect;
        if (effect < 0 || !m_selection.ContainsRow(effect)) return false;
    }
    return true;
}

// One row that cannot move refuses the whole drag. GetSelection has left out hidden rows, so those
// are not asked, and an empty selection passes.
bool TL_StrivelLayerList::CanMoveRows(std::int32_t target, bool reparent, bool after) const {
    TL_Selection positions;
    GetSelection(positions);
    for (std::int32_t position = positions.First(); position != TL_Selection::kNoRow; position = positions.Next())
        if (!CanMoveRowTo(position, target, reparent, after)) return false;
    return true;
}

// Both numbers are display positions. With reparent the row goes under the target, and a target of
// -1 means the top level; otherwise it goes before or after the target and shares its parent.
bool TL_StrivelLayerList::CanMoveRowTo(std::int32_t position, std::int32_t target, bool reparent, bool after) const {
    const std::int32_t row = GetShownRow(position);
    const TL_Layer* layer = GetLayer(row);
    const AS_CompositionOrder* order = GetOrder();
    if (layer == nullptr || order == nullptr) return false;
    const std::int32_t parentEntry = order->GetParentIndex(GetRowEntry(row));
    if (!layer->CanBeReordered()) {
        // It moves with the nearest ancestor that is not itself carried along by a selected parent.
        bool movable = false;
        for (std::int32_t entry = parentEntry; entry >= 0; entry = order->GetParentIndex(entry)) {
            const std::int32_t parentRow = FindRowOfEntry(entry);
            const TL_Layer* parent = GetLayer(parentRow);
            // An ancestor without a row counts as reorderable. The climb goes on only past parents
            // that are selected and cannot be reordered, and running out of ancestors means the
            // row cannot move.
            const bool reorderable = parent == nullptr || parent->CanBeReordered();
            if (!m_selection.ContainsRow(parentRow) || reorderable) {
                movable = reorderable;
                break;
            }
        }
        if (!movable) return false;
    }
    // The range row to subtreeEnd - 1 is the dragged row with its descendants. Dropping it in
    // there would make it its own ancestor, so both branches refuse such a target.
    const std::int32_t subtreeEnd = SubtreeEnd(row);
    const std::int32_t targetRow = GetShownRow(target);
    const TL_Layer* targetLayer = GetLayer(targetRow);
    if (reparent) {
        if (target == -1) return true;
        return targetLayer != nullptr && layer->CanBeAttached() && !m_selection.ContainsRow(targetRow) &&
               targetLayer->CanAdoptChildren() && !(targetRow >= row && targetRow < subtreeEnd);
    }
    if (targetLayer == nullptr || target == position) return false;
    // Drops that would leave the row where it is.
    const TL_Layer* beforeTarget = GetRow(target - 1);
    // The row before the target is then the dragged one itself: moving position 3 in front of
    // position 4 changes nothing at equal depth. At different depths the parent may change, so the
    // tests go on. The after case below mirrors this.
    if (!after && target == position + 1 && beforeTarget != nullptr && beforeTarget->GetDepth() == targetLayer->GetDepth())
        return false;
    const TL_Layer* afterTarget = GetRow(target + 1);
    if (after && position == target + 1 && afterTarget != nullptr && afterTarget->GetDepth() == targetLayer->GetDepth())
        return false;
    if (after ? targetLayer->BlocksDropAfter() : targetLayer->BlocksDropBefore()) return false;
    const std::int32_t targetParent = order->GetParentIndex(GetRowEntry(targetRow));
    // Under the same parent this is a plain reorder and needs no leave to attach. A target inside
    // the row's own subtree cannot have that parent, so the last test is not missed.
    if (targetParent == parentEntry) return true;
    if (!layer->CanBeAttached()) return false;
    if (targetParent >= 0) {
        // The new parent is asked only when it has a row here; one that is not listed does not
        // object.
        const TL_Layer* newParent = GetLayer(FindRowOfEntry(targetParent));
        if (newParent != nullptr && !newParent->CanAdoptChildren()) return false;
    }
    return !(targetRow > row && targetRow < subtreeEnd);
}

void TL_StrivelLayerList::MoveRows(std::int32_t target, bool reparent, bool after) {
    MoveRowsTo("IDS_TL_MOVE", target, reparent, after);
}

void TL_StrivelLayerList::MoveRowsTo(const char* labelKey, std::int32_t target, bool under, bool after,
                                     const char* table) {
    CDopeSheetObj* scene = GetScene();
    AS_CompositionOrder* order = GetOrder();
    if (scene == nullptr || order == nullptr) return;
    // The whole hierarchy as it was, recorded first: undo puts it back in one step.
    if (UT_CommandHistory* history = m_project->GetCommandHistory(); history != nullptr && m_currentCell != nullptr) {
        const AS_CellIterator cell = *m_currentCell;
        history->Record(std::make_unique<DC_ReSwitchLevelCommand>(m_project, true, cell, scene->GetNumber()),
                        UT_GetLocalizedString(labelKey, table));
    }
    // The topmost selected rows: a selected row inside an earlier one's subtree moves with it.
    const std::vector<std::int32_t> levels = TL_ArrangeCommands::TopmostSelectedLevels(*this);
    const std::int32_t targetLevel = target >= 0 ? GetRowLevelId(GetShownRow(target)) : -1;
    for (const std::int32_t level : levels) {
        const std::int32_t entry = order->FindLevelIndex(level);
        // Looked up anew in each turn, since the previous move may have shifted both entries.
        const std::int32_t targetEntry = targetLevel >= 0 ? order->FindLevelIndex(targetLevel) : -1;
        if (entry < 0) continue;
        // Without a target entry there is no neighbour to stand beside, so the level goes to the
        // top level even when a place before or after was asked for.
        if (under || targetEntry < 0) {
            (void)order->Reparent(entry, targetEntry);
        } else {
            const std::int32_t targetParent = order->GetParentIndex(targetEntry);
            // The level has to share the target's parent before it can be placed beside it.
            // Reparent may shift the entries, which is why the call below looks up both indices
            // again.
            if (order->GetParentIndex(entry) != targetParent) (void)order->Reparent(entry, targetParent);
            (void)order->MoveEntry(order->FindLevelIndex(level), order->FindLevelIndex(targetLevel), !after);
        }
        HierarchyChanged(true);
    }
}
