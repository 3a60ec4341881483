/*
 * Resolves a current cell and a set of selected columns into levels by asking the composition
 * order at each query, so no level pointer is kept between calls. Steps and jumps change the
 * current cell, while the selection and its mask of level kinds are separate state that has to be
 * kept in line with it. Level lookups go through GetLevelAt, whose null answer without an order or
 * column becomes -1, null or a fallback text in the getters. The order therefore has to be set
 * before a selection is made or counted.
 */
#include "scene/AS_CellIterator.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DrawingLevelObj.h"

#include "platform/UT_LocalizedString.h"

#include <algorithm>

AS_CellIterator::AS_CellIterator(CDopeSheetObj* scene, AS_CompositionOrder* order) {
    Reset(scene, order);
}

AS_CellIterator::AS_CellIterator(CDopeSheetObj* scene, AS_CompositionOrder* order, AS_CellRef start, AS_CellRef end) {
    ResetTo(scene, order, start, end, start);
}

AS_CellIterator::AS_CellIterator(const AS_CellIterator& other)
    : m_order(other.m_order),
      m_selectionViewKind(other.m_selectionViewKind),
      m_scene(other.m_scene),
      m_selectedKinds(other.m_selectedKinds),
      m_selection(other.m_selection),
      m_current(other.m_current),
      m_wholeColumns(other.m_wholeColumns),
      m_pathPointIndex(other.m_pathPointIndex) {
    Normalize();
}

// The mask is copied without a recount because the order it was counted in comes along. That order
// must be in place before Normalize, which may have to convert columns.
AS_CellIterator& AS_CellIterator::operator=(const AS_CellIterator& other) {
    if (this != &other) {
        m_order = other.m_order;
        m_scene = other.m_scene;
        m_selectedKinds = other.m_selectedKinds;
        m_pathPointIndex = other.m_pathPointIndex;
        CopySelectionFields(other);
        Normalize();
    }
    return *this;
}

AS_CellIterator::~AS_CellIterator() = default;

// The recount yields kind bits only, at most 127, so a path-point mask of 128 or 256 in the source
// is not taken over.
void AS_CellIterator::AssignSelection(const AS_CellIterator& other) {
    CopySelectionFields(other);
    // The mask follows the selection it describes, counted in this iterator's own order.
    RecomputeSelectedKinds();
    Normalize();
}

void AS_CellIterator::CopySelectionFields(const AS_CellIterator& other) {
    m_selectionViewKind = other.m_selectionViewKind;
    m_selection = other.m_selection;
    m_current = other.m_current;
    m_wholeColumns = other.m_wholeColumns;
}

// Swaps the two pointers only. Selection, current cell and mask keep their old values and now
// count in the new order, so a caller changing scenes has to select again, as ResetTo does.
void AS_CellIterator::SetScene(CDopeSheetObj* scene, AS_CompositionOrder* order) noexcept {
    m_scene = scene;
    m_order = order;
}

void AS_CellIterator::Reset(CDopeSheetObj* scene, AS_CompositionOrder* order) {
    const AS_CellRef origin{0, kGlobalViewKind, 0};
    ResetTo(scene, order, origin, origin, origin);
}

void AS_CellIterator::ResetTo(CDopeSheetObj* scene, AS_CompositionOrder* order, AS_CellRef start, AS_CellRef end,
                              AS_CellRef current) {
    // The scene comes first because selecting recounts the mask, which looks levels up through the
    // order. The end cell's view kind is ignored. Start (5, 1, 3) and end (2, 1, 1) select frames
    // 2..5 of columns 1..3 in view kind 1.
    SetScene(scene, order);
    SelectRange(start.viewKind, start.frame, start.column, end.frame, end.column);
    SetCurrentCell(current);
}

// ---- Current cell.

bool AS_CellIterator::NextFrame() {
    // There is no upper limit, so the frame can run past all content. A loop over frames needs its
    // own end test, as this never returns false.
    ++m_current.frame;
    return true;
}

bool AS_CellIterator::PrevFrame() {
    if (m_current.frame <= 0) return false;
    --m_current.frame;
    return true;
}

bool AS_CellIterator::NextColumn() {
    // With 4 columns a step from column 3 fails, since 3 + 1 >= 4. Without an order the count is 0
    // and the step fails from column -1 as well.
    if (m_current.column + 1 >= GetViewCount(m_selectionViewKind)) return false;
    ++m_current.column;
    return true;
}

bool AS_CellIterator::PrevColumn() {
    if (m_current.column <= 0) return false;
    --m_current.column;
    return true;
}

bool AS_CellIterator::FirstColumn() {
    // Unlike PrevColumn, this also leaves column -1, moving to column 0 and returning true.
    if (m_current.column == 0) return false;
    m_current.column = 0;
    return true;
}

void AS_CellIterator::SetCurrentFrame(std::int32_t frame) {
    m_current.frame = frame;
    m_selection.Find(m_current.column);
}

void AS_CellIterator::SetCurrentCell(std::int32_t frame, std::int32_t viewKind, std::int32_t column) {
    m_current = AS_CellRef{frame, viewKind, column};
    m_selection.Find(column);
    Normalize();
}

bool AS_CellIterator::GoToLastFrame() {
    if (m_scene == nullptr) return false;
    // With a scene but no order the count is 0, so the last frame is 0 and the current cell goes
    // there.
    const std::int32_t last = GetLastFrameOfLevels(m_selectionViewKind, GetViewCount(m_selectionViewKind));
    if (m_current.frame == last) return false;
    m_current.frame = last;
    return true;
}

bool AS_CellIterator::IsAtLastFrame() const {
    return m_current.frame == GetLastFrameOfLevels(m_selectionViewKind, GetViewCount(m_selectionViewKind));
}

bool AS_CellIterator::GoToSelectionStart() {
    if (IsSelectionEmpty()) return false;
    // The whole cell is replaced, view kind included, so a current cell counted in another view
    // kind ends up in the selection's. The cursor is then moved to match the new column.
    m_current = GetSelectionStartCell();
    m_selection.Find(m_current.column);
    return true;
}

bool AS_CellIterator::GoToSelectionEnd() {
    if (IsSelectionEmpty()) return false;
    m_current = GetSelectionEndCell();
    m_selection.Find(m_current.column);
    return true;
}

bool AS_CellIterator::IsAtSelectionStart() const {
    // Without the empty test, a current cell at frame 0 with column -1 could equal the start cell
    // of an empty selection.
    return !IsSelectionEmpty() && m_current == GetSelectionStartCell();
}

bool AS_CellIterator::IsAtSelectionEnd() const {
    return !IsSelectionEmpty() && m_current == GetSelectionEndCell();
}

// This is a corner of the bounding rectangle and need not be selected itself. Column 2 with frames
// 10..12 and column 5 with frames 3..4 give frame 3 in column 2.
AS_CellRef AS_CellIterator::GetSelectionStartCell() const {
    return AS_CellRef{GetSelectionFirstFrame(), m_selectionViewKind, m_selection.MinColumn()};
}

AS_CellRef AS_CellIterator::GetSelectionEndCell() const {
    return AS_CellRef{GetSelectionLastFrame(), m_selectionViewKind, m_selection.MaxColumn()};
}

// ---- Queries.

AS_DopeSheetLevelObj* AS_CellIterator::GetCurrentLevel() const {
    return GetLevelAt(m_current.viewKind, m_current.column);
}

AS_CellLevelInterface* AS_CellIterator::GetCurrentCellLevel() const {
    // Null has two causes here: there is no current level, or the level does not implement the
    // interface. The other casting getters behave alike.
    return dynamic_cast<AS_CellLevelInterface*>(GetCurrentLevel());
}

AS_NamedCellLevelInterface* AS_CellIterator::GetCurrentNamedCellLevel() const {
    return dynamic_cast<AS_NamedCellLevelInterface*>(GetCurrentLevel());
}

AS_DrawingLevelObj* AS_CellIterator::GetCurrentDrawingLevel() const {
    return dynamic_cast<AS_DrawingLevelObj*>(GetCurrentLevel());
}

std::int32_t AS_CellIterator::GetCurrentLevelId() const {
    const AS_DopeSheetLevelObj* level = GetCurrentLevel();
    return level != nullptr ? level->GetId() : -1;
}

std::int32_t AS_CellIterator::GetCurrentSharedContentId() const {
    const AS_DopeSheetLevelObj* level = GetCurrentLevel();
    return level != nullptr ? level->GetCommonId() : -1;
}

std::int32_t AS_CellIterator::GetCurrentLevelKindBit() const {
    return GetLevelKindBit(GetCurrentLevel());
}

AS_DopeSheetDrawingObj* AS_CellIterator::GetCurrentDrawing() const {
    const AS_DrawingLevelObj* level = GetCurrentDrawingLevel();
    return level != nullptr ? GetDrawingAt(*level, m_current.frame) : nullptr;
}

AS_DopeSheetDrawingObj* AS_CellIterator::CreateDrawingAtCurrentCell() {
    AS_DrawingLevelObj* level = GetCurrentDrawingLevel();
    // The frame is tested before the drawing is made, so a negative frame does not leave a drawing
    // in the level that no cell shows.
    if (level == nullptr || m_current.frame < 0) return nullptr;
    AS_DopeSheetDrawingObj* drawing = level->NewDrawingAuto();
    if (drawing == nullptr) return nullptr;
    level->SetCells(drawing->GetId(), m_current.frame, 1);
    // The result is read back from the cell, so the caller gets what the level really shows at
    // that frame.
    return level->GetDrawingAtFrame(m_current.frame);
}

namespace {
const UT_String& NoLevelText() {
    // Looked up on first use and then kept for the life of the program, which is why a reference
    // can be returned. A later change of language does not reach it.
    static const UT_String text = UT_GetLocalizedString("IDS_AS_NOLEVEL", "AS_Strings");
    return text;
}
}  // namespace

UT_String AS_CellIterator::GetCurrentLevelName() const {
    const AS_DopeSheetLevelObj* level = GetCurrentLevel();
    return level != nullptr ? level->GetName() : NoLevelText();
}

UT_String AS_CellIterator::GetCurrentLevelDisplayName() const {
    const AS_DopeSheetLevelObj* level = GetCurrentLevel();
    return level != nullptr ? level->GetDisplayName() : NoLevelText();
}

// Gives three kinds of answer: the "no level" text when the current level is not a drawing level,
// a default-constructed string for a cell without a drawing, and otherwise the drawing's name.
UT_String AS_CellIterator::GetCurrentCellName() const {
    const AS_DrawingLevelObj* level = GetCurrentDrawingLevel();
    if (level == nullptr) return NoLevelText();
    const AS_DopeSheetDrawingObj* drawing = GetDrawingAt(*level, m_current.frame);
    return drawing != nullptr ? drawing->GetName() : UT_String();
}

AS_CellRef AS_CellIterator::GetCurrentCellInView(std::int32_t viewKind) const {
    // Without an order the column is -1 even when the requested view kind is the current one, a
    // case TranslateColumn would answer with the unchanged column.
    if (m_order == nullptr) return AS_CellRef{m_current.frame, viewKind, -1};
    return AS_CellRef{m_current.frame, viewKind, TranslateColumn(m_current.viewKind, m_current.column, viewKind)};
}

bool AS_CellIterator::IsColumnSelected(std::int32_t viewKind, std::int32_t column) const {
    // View kinds are compared exactly. Kinds 0 and 1 number their columns alike, yet column 2 of
    // kind 0 does not count as selected while the selection is in kind 1.
    return viewKind == m_selectionViewKind && m_selection.Contains(column);
}

bool AS_CellIterator::IsLevelSelected(std::int32_t levelId) const {
    if (m_order == nullptr) return false;
    const std::int32_t column = m_order->GetViewPosition(m_selectionViewKind, levelId).index;
    return column >= 0 && m_selection.Contains(column);
}

bool AS_CellIterator::IsCurrentCellSelected() const {
    if (!IsColumnSelected(m_current.viewKind, m_current.column)) return false;
    return m_selection.GetRangeOf(m_current.column).Contains(m_current.frame);
}

bool AS_CellIterator::IsSingleCell() const {
    // SetWholeColumnMode changes the flag without touching the ranges, so the flag is tested as
    // well as the frame count.
    return m_selection.Count() == 1 && !m_wholeColumns && m_selection.TotalFrames() == 1;
}

AS_ViewPosition AS_CellIterator::GetFirstSelectedColumn() const {
    return AS_ViewPosition{m_selectionViewKind, m_selection.MinColumn()};
}

AS_ViewPosition AS_CellIterator::GetLastSelectedColumn() const {
    return AS_ViewPosition{m_selectionViewKind, m_selection.MaxColumn()};
}

// For whole columns the stored ranges say nothing, so the levels' exposed content is searched.
// First frames 8, none and 3 give 8, then 8 again, then 3. The flag any is needed because the
// initial 0 would otherwise beat every later frame.
std::int32_t AS_CellIterator::GetSelectionFirstFrame() const {
    if (!m_wholeColumns) return std::max(0, m_selection.FirstFrame());
    std::vector<std::int32_t> columns = m_selection.GetColumns();
    std::sort(columns.begin(), columns.end());
    bool any = false;
    std::int32_t first = 0;
    for (std::int32_t column : columns) {
        const AS_DopeSheetLevelObj* level = GetLevelAt(m_selectionViewKind, column);
        if (level == nullptr) continue;
        bool found = false;
        const std::int32_t frame = GetContentFirstFrame(*level, found);
        if (found && (!any || frame < first)) first = frame;
        any = any || found;
    }
    return first;
}

std::int32_t AS_CellIterator::GetSelectionLastFrame() const {
    if (!m_wholeColumns) return std::max(0, m_selection.LastFrame());
    // Starting at 0 needs no such flag, since a maximum can only rise. A result of 0 can mean no
    // content or content ending at frame 0.
    std::int32_t last = 0;
    for (std::int32_t column : m_selection.GetColumns()) {
        const AS_DopeSheetLevelObj* level = GetLevelAt(m_selectionViewKind, column);
        if (level == nullptr) continue;
        bool found = false;
        const std::int32_t frame = GetContentLastFrame(*level, found);
        if (found) last = std::max(last, frame);
    }
    return last;
}

// When found comes back false the 0 is only a filler, so callers must test found before using the
// frame.
std::int32_t AS_CellIterator::GetContentFirstFrame(const AS_DopeSheetLevelObj& level, bool& found) const {
    found = level.GetExposedLength() > 0;
    return found ? level.GetFirstExposedFrame() : 0;
}

std::int32_t AS_CellIterator::GetContentLastFrame(const AS_DopeSheetLevelObj& level, bool& found) const {
    found = level.GetExposedLength() > 0;
    return found ? level.GetLastExposedFrame() : 0;
}

std::int32_t AS_CellIterator::GetSelectedPathPointIndex() const noexcept {
    // One index serves both kinds of path point, and the mask tells which kind it belongs to. The
    // test is for equality because 128 and 256 are whole mask values.
    return m_selectedKinds == kPathPointMask ? m_pathPointIndex : -1;
}

std::int32_t AS_CellIterator::GetPickedPathPointIndex() const noexcept {
    return m_selectedKinds == kPickedPathPointMask ? m_pathPointIndex : -1;
}

bool AS_CellIterator::IsAncestorSelected(std::int32_t viewKind, std::int32_t column) const {
    if (m_order == nullptr || viewKind != m_selectionViewKind) return false;
    const std::int32_t index = m_order->ToOrderIndex(viewKind, column);
    if (index < 0) return false;
    for (std::int32_t parent = m_order->GetParentIndex(index); parent >= 0; parent = m_order->GetParentIndex(parent)) {
        // An ancestor without a peg side, such as an effect, is passed over but the climb goes on
        // above it. The same holds for one not shown in this view, whose column is -1.
        if (!HasPegSide(m_order->GetLevelAt(parent))) continue;
        const std::int32_t parentColumn = m_order->ToViewPosition(viewKind, parent).index;
        if (parentColumn >= 0 && m_selection.Contains(parentColumn)) return true;
    }
    return false;
}

// The selected argument is written only when a child with a peg side is looked at, so the caller
// should initialise it. For a view kind other than the selection's it can only become false.
bool AS_CellIterator::FindSelectedChild(std::int32_t viewKind, std::int32_t column, bool& selected, bool deselect) {
    if (m_order == nullptr) return false;
    const std::int32_t index = m_order->ToOrderIndex(viewKind, column);
    if (index < 0) return false;
    bool found = false;
    for (std::int32_t n = 0;; ++n) {
        const std::int32_t child = m_order->GetChildIndex(index, n, true);
        if (child < 0) break;
        if (!HasPegSide(m_order->GetLevelAt(child))) continue;
        found = true;
        const std::int32_t childColumn = m_order->ToViewPosition(viewKind, child).index;
        selected = childColumn >= 0 && IsColumnSelected(viewKind, childColumn);
        if (selected) {
            // The walk stops after this, so one call deselects at most one child, and selected
            // stays true to report it. Clearing several children takes repeated calls.
            if (deselect) DeselectColumn(childColumn);
            break;
        }
    }
    return found;
}

bool AS_CellIterator::SelectionHasContent(const AS_CellIterator& iterator) {
    AS_CellIterator copy(iterator);
    if (copy.m_selectionViewKind != kDopeSheetViewKind) {
        // The same walk in the exposure-sheet columns, as the dope sheet sees it.
        AS_CellSelection translated;
        for (std::int32_t i = 0; i < iterator.m_selection.Count(); ++i) {
            const std::int32_t column = iterator.TranslateColumn(iterator.m_selectionViewKind,
                                                                 iterator.m_selection.GetColumn(i), kDopeSheetViewKind);
            // Columns the exposure sheet does not show are dropped here, so their levels cannot
            // make the answer true.
            if (column >= 0) translated.Add(column, iterator.m_selection.GetRange(i));
        }
        copy.m_selection = translated;
        copy.m_selectionViewKind = kDopeSheetViewKind;
    }
    // Both frames come from the original selection and are applied to every remaining column.
    // Ranges 2..5 and 10..12 are tested as 2..12, so a drawing at frame 7 counts too.
    const std::int32_t first = iterator.GetSelectionFirstFrame();
    const std::int32_t last = iterator.GetSelectionLastFrame();
    for (std::int32_t column : copy.m_selection.GetColumns()) {
        const AS_DopeSheetLevelObj* level = copy.GetLevelAt(kDopeSheetViewKind, column);
        if (level != nullptr && !level->IsRangeEmpty(first, last)) return true;
    }
    return false;
}

// Columns without a level add nothing, and repeated kinds merge: two drawing levels and a sound
// level give 1 | 8 = 9.
std::int32_t AS_CellIterator::ComputeSelectedKinds() const {
    std::int32_t kinds = 0;
    for (std::int32_t column : m_selection.GetColumns())
        kinds |= GetLevelKindBit(GetLevelAt(m_selectionViewKind, column));
    return kinds;
}

// Vector and bitmap drawings share one bit, so the mask cannot tell them apart. A kind not listed
// gives 0 and leaves no trace in the mask.
std::int32_t AS_CellIterator::GetLevelKindBit(const AS_DopeSheetLevelObj* level) noexcept {
    if (level == nullptr) return 0;
    switch (level->GetKind()) {
        case AS_DopeSheetLevelObj::kVectorDrawing:
        case AS_DopeSheetLevelObj::kBitmapDrawing: return kDrawingBit;
        case AS_DopeSheetLevelObj::kPeg: return kPegBit;
        case AS_DopeSheetLevelObj::kCamera: return kCameraBit;
        case AS_DopeSheetLevelObj::kSound: return kSoundBit;
        case AS_DopeSheetLevelObj::kMediaLink: return kMediaLinkBit;
        case AS_DopeSheetLevelObj::kEffect: return kEffectBit;
        case AS_DopeSheetLevelObj::kParamGroup: return kParamGroupBit;
        default: return 0;
    }
}

bool AS_CellIterator::HasPegSide(const AS_DopeSheetLevelObj* level) noexcept {
    // The combined bits are 1 + 2 + 16 = 19. A sound level gives 8 & 19 = 0, and null gives 0 too,
    // so callers can pass a lookup result unchecked.
    return (GetLevelKindBit(level) & (kDrawingBit | kPegBit | kMediaLinkBit)) != 0;
}

// ---- Helpers.

std::int32_t AS_CellIterator::TranslateColumn(std::int32_t from, std::int32_t column, std::int32_t to) const {
    const auto listsEveryEntry = [](std::int32_t kind) { return kind == 0 || kind == 1; };
    // This shortcut works without an order and does not check the column: -1 or a column past the
    // end comes back as it is. Other pairs of kinds go through the order index, which both views
    // share.
    if (from == to || (listsEveryEntry(from) && listsEveryEntry(to))) return column;
    if (m_order == nullptr) return -1;
    const std::int32_t index = m_order->ToOrderIndex(from, column);
    return index < 0 ? -1 : m_order->ToViewPosition(to, index).index;
}

AS_DopeSheetLevelObj* AS_CellIterator::GetLevelAt(std::int32_t viewKind, std::int32_t column) const {
    // Column -1 stands for no column and is stopped here, before it reaches the order.
    if (m_order == nullptr || column < 0) return nullptr;
    return m_order->GetViewLevel2(viewKind, column);
}

std::int32_t AS_CellIterator::GetViewCount(std::int32_t viewKind) const {
    return m_order != nullptr ? m_order->GetViewCount(viewKind) : 0;
}

// Columns without a level are skipped. This asks for a level's last frame, while the whole-column
// selection asks for its last exposed frame.
std::int32_t AS_CellIterator::GetLastFrameOfLevels(std::int32_t viewKind, std::int32_t count) const {
    std::int32_t last = 0;
    for (std::int32_t column = 0; column < count; ++column)
        if (const AS_DopeSheetLevelObj* level = GetLevelAt(viewKind, column)) last = std::max(last, level->GetLastFrame());
    return last;
}

AS_DopeSheetDrawingObj* AS_CellIterator::GetDrawingAt(const AS_DrawingLevelObj& level, std::int32_t frame) const {
    // SetCurrentFrame accepts negative frames, so they are turned into "no drawing" here.
    return frame < 0 ? nullptr : level.GetDrawingAtFrame(frame);
}

bool AS_CellIterator::IsGlobalCurrentCell() const noexcept {
    // Identity is decided by address, so a copy of the global object is an ordinary iterator and
    // keeps the view kinds it is given.
    return this == AS_CellIteratorObservable::FindGlobal();
}
