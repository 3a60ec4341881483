/*
 * Carries a drag over the grid from entry to drop. DragEnter reads the source's kind tags into
 * m_drop, DragMove turns the pointer into a target frame and element and lets MatchDrop choose the
 * paste action, and Drop hands the outcome to the observers. m_drop holds the state between these
 * calls, so DragEnter has to come first; it ends by calling DragMove itself. m_ownDrag tells a
 * drag begun in this grid from one that comes from elsewhere.
 */
#include "dopesheet/DS_DopeSheetGrid.h"

#include "dopesheet/DS_ElementMoveRule.h"

#include "commands/DD_DragObject.h"
#include "commands/DD_FileDragAdapter.h"
#include "commands/DD_SelectionKindTags.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/CDopeSheetObj.h"

#include <QtWidgets/QHeaderView>

#include <algorithm>

namespace grid_drop {

constexpr std::size_t kTagLength = 3;  // letters per element in a kind-tag string
constexpr int kTargetCopy = 0;         // the paste options' action flags
constexpr int kTargetMove = 1;
constexpr int kTargetLink = 2;
constexpr char kOutsideFiles[] = "EFL";  // the kind tag of files dragged in from outside

// The tags from the element on; empty past the end.
std::string TagsFrom(const std::string& tags, int element) {
    // With two elements the string has 6 letters: element 1 starts at letter 3, element 2 at 6,
    // which is past the end and gives an empty string. The size test matters because substr throws
    // when the start lies beyond the size.
    const std::size_t start = static_cast<std::size_t>(std::max(element, 0)) * kTagLength;
    return start < tags.size() ? tags.substr(start) : std::string{};
}

std::string TagOf(const std::string& tags, int element) { return TagsFrom(tags, element).substr(0, kTagLength); }

}  // namespace grid_drop

std::string DS_DopeSheetGrid::ElementKindTags() const {
    CDopeSheetObj* scene = GetScene();
    AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    if (order == nullptr || order->GetViewCount(3) == 0) return {};
    const AS_CellRef first(0, 3, 0);
    return DD_GetSelectionKindTags(AS_CellIterator(scene, order, first, first));
}

std::pair<std::int32_t, std::int32_t> DS_DopeSheetGrid::MapElementMove(std::int32_t from, std::int32_t to) const {
    const CDopeSheetObj* scene = GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    if (order == nullptr) return {-1, -1};
    std::vector<std::int32_t> view;
    for (std::int32_t i = 0; i < order->GetViewCount(3); ++i) view.push_back(order->ToOrderIndex(3, i));
    return DS_MapElementMove(*order, view, from, to);
}

QRect DS_DopeSheetGrid::GetDropIndicator() const {
    // The rectangle DragMove sets below the last row has width 0 and fails the size test. The one
    // HideDropIndicator leaves has left and right both at -1, which QRect counts as width 1, so
    // there it is the flag that hides it.
    if (!m_drop.indicatorVisible || m_drop.indicator.width() <= 0 || m_drop.indicator.height() <= 0) return {};
    return m_drop.indicator;
}

DS_PasteOptions DS_DopeSheetGrid::DragEnter(const DD_DragMessage& message, const DD_DropSource& source) {
    SetAutoScrollDirections(true, true);
    if (!IsAutoScrolling()) StartAutoScroll();
    m_drop.indicatorVisible = true;
    m_drop.acceptsLevelDrags = false;
    m_drop.fileTags = source.GetFileKindTags();
    m_drop.acceptsFileDrags = !m_drop.fileTags.empty();
    if (m_drop.acceptsFileDrags) {
        m_drop.allTags = ElementKindTags();
        m_drop.elementOffset = 0;
    }
    if (source.HasLevelDescriptors()) {
        m_drop.acceptsLevelDrags = true;
        m_drop.levelTags = source.GetLevelKindTags();
        m_drop.allTags = ElementKindTags();
        int firstFrame = 0;
        int firstElement = 0;
        int lastFrame = 0;
        int lastElement = 0;
        GetSelectionBounds(firstFrame, firstElement, lastFrame, lastElement);
        // The distance from the first selected row to the current one. With rows 2 to 4 selected
        // and row 3 current it is 1, so a pointer over row 6 targets element 5 and the block keeps
        // its place under the pointer.
        m_drop.elementOffset = std::max(currentIndex().row() - firstElement, 0);
        m_drop.draggedElementCount = lastElement - firstElement + 1;
    }
    return DragMove(message, source);
}

void DS_DopeSheetGrid::PlaceDropIndicator() {
    m_drop.previousIndicator = m_drop.indicator;
    const QRect cell = CellGeometryAt(std::min(m_drop.targetFrame, GetFrameCount() - 1), m_drop.targetElement);
    const int bottom = m_showThumbnails ? cell.top() + m_rowHeight : cell.bottom();
    int left = cell.left() - 1;
    // Past the last frame there is no cell to measure, so the line goes on the last column's right
    // edge: a column at 300, 20 wide, gives 319.
    if (m_drop.targetFrame >= GetFrameCount()) {
        const int last = GetFrameCount() - 1;
        left = columnViewportPosition(last) + columnWidth(last) - 1;
    }
    m_drop.indicator = QRect(QPoint(left, cell.top()), QPoint(left + 1, bottom));
    if (m_ownDrag) viewport()->update(m_drop.previousIndicator.united(m_drop.indicator));
}

void DS_DopeSheetGrid::HideDropIndicator() {
    // Asked for before the rectangle is overwritten, or the area still showing the line would be
    // lost.
    viewport()->update(m_drop.indicator);
    m_drop.previousIndicator = m_drop.indicator;
    m_drop.indicator.setLeft(-1);
    m_drop.indicator.setRight(-1);
    m_drop.indicatorVisible = false;
}

bool DS_DopeSheetGrid::IsOnOwnSelection() const {
    if (!m_ownDrag) return false;
    int firstFrame = 0;
    int firstElement = 0;
    int lastFrame = 0;
    int lastElement = 0;
    GetSelectionBounds(firstFrame, firstElement, lastFrame, lastElement);
    return m_drop.targetFrame >= firstFrame && m_drop.targetFrame <= lastFrame &&
           m_drop.targetElement >= firstElement && m_drop.targetElement <= lastElement;
}

DS_PasteOptions DS_DopeSheetGrid::DragMove(const DD_DragMessage& message, const DD_DropSource& /*source*/) {
    const DS_PasteOptions defaults;
    const QPoint at(message.x, message.y);
    m_pointer = at;
    m_drop.columnDrop = true;
    if (GetFrameCount() <= 0 || GetElementCount() <= 0 || at.x() < 0 || at.y() < 0) return defaults;
    const int column = columnAt(at.x());
    // columnAt gives -1 right of the last column, which is read as the place after the last frame:
    // with frames 0 to 23 the target is 24.
    m_drop.targetFrame = column >= 0 ? column : GetFrameCount();
    const int row = rowAt(at.y());
    if (row < 0) {  // below the last row: nothing shows and nothing is taken
        m_drop.appendAsNewElement = false;
        viewport()->update(m_drop.indicator);
        m_drop.previousIndicator = m_drop.indicator;
        m_drop.indicator = QRect(0, 0, 0, 0);
        // One past the last row, a target that Drop refuses.
        m_drop.targetElement = GetElementCount();
        return defaults;
    }
    m_drop.targetElement = row - m_drop.elementOffset;
    // The offset can lead above the first row: row 0 with an offset of 1 gives -1.
    if (m_drop.targetElement < 0) return defaults;
    PlaceDropIndicator();
    if (IsOnOwnSelection()) return defaults;
    if (!m_drop.acceptsLevelDrags && !m_drop.acceptsFileDrags) return defaults;
    DS_PasteOptions result = MatchDrop(defaults, message);
    // The grid offers a copy only to files from outside, which cannot be moved or linked.
    if (m_drop.fileTags != grid_drop::kOutsideFiles) result.selectionFlags[grid_drop::kTargetCopy] = false;
    return result;
}

// Builds in options what the user asks for, then lets the kind tags decide in candidate what the
// target can take. Level tags are tried before file tags.
DS_PasteOptions DS_DopeSheetGrid::MatchDrop(const DS_PasteOptions& defaults, const DD_DragMessage& message) const {
    using namespace grid_drop;
    DS_PasteOptions options;
    // Which action the user asks for: Alt links a file, Control (or any outside drag) copies.
    if (m_drop.acceptsFileDrags && message.alt) options.selectionFlags[kTargetLink] = true;
    if (!message.alt) options.selectionFlags[(!m_ownDrag || message.control) ? kTargetCopy : kTargetMove] = true;
    int firstFrame = 0;
    int firstElement = 0;
    int lastFrame = 0;
    int lastElement = 0;
    GetSelectionBounds(firstFrame, firstElement, lastFrame, lastElement);
    options.pasteMode = DS_PasteOptions::kInsert;
    options.subMode = m_ownDrag && m_drop.targetElement == firstElement ? 0 : 1;

    const std::string targetTag = TagOf(m_drop.allTags, m_drop.targetElement);
    DS_PasteOptions candidate = defaults;
    if (m_drop.acceptsLevelDrags) {
        if (!m_drop.levelTags.empty())
            candidate = DD_MatchDropKind(options, m_drop.levelTags, m_drop.allTags, m_drop.targetElement);
    }
    const bool copyOrLink = candidate.selectionFlags[kTargetCopy] || candidate.selectionFlags[kTargetLink];
    // A level match that yields a copy or link stands; one that yields a move or nothing is
    // replaced by the file match when the source also brings files.
    if (m_drop.acceptsFileDrags && !copyOrLink) {
        candidate = DD_MatchFileKind(options, m_drop.fileTags, m_drop.allTags, m_drop.targetElement);
        // Files from outside that do not fill a bitmap element become new elements after it.
        if (m_drop.fileTags == kOutsideFiles && !candidate.IsTargetSet() && targetTag != "MML" && !targetTag.empty() &&
            options.selectionFlags[kTargetCopy])
            candidate = options;
    }
    if (candidate.selectionFlags[kTargetLink] && !m_allowLinkDrops) return defaults;
    return candidate;
}

void DS_DopeSheetGrid::DragLeave() {
    StopAutoScroll();
    HideDropIndicator();
}

bool DS_DopeSheetGrid::Drop(const DS_PasteOptions& options, DD_DropSource& source) {
    // Tested again because the options come from the caller while the target is whatever the last
    // DragMove left, possibly a row above or below the elements.
    const bool taken = (m_drop.acceptsLevelDrags || m_drop.acceptsFileDrags) && options.IsTargetSet() &&
                       m_drop.targetElement >= 0 && m_drop.targetElement < GetElementCount();
    if (taken) {
        DS_StrivelGridUpdateData data;
        data.kind = DS_GridEventKind::Drop;
        data.dragObject = &source;
        data.pasteOptions = options;
        data.targetLevel = {3, m_drop.targetElement};
        data.frame = std::max(m_drop.targetFrame, 0);
        data.appendAsNewElement = m_drop.appendAsNewElement;
        data.columnDrop = true;
        std::int32_t answer = -1;
        // Points at a local, so an observer must answer before NotifyObservers returns. The -1
        // stays if nobody answers and, unlike 0, does not cancel the source's action.
        data.dropResult = &answer;
        NotifyObservers(nullptr, data);
        // A drop that changed nothing leaves the source nothing to do.
        if (answer == 0) ReportPerformedAction(Qt::IgnoreAction);
    }
    // A refused drop needs this clean-up as well, so it stands outside the test.
    StopAutoScroll();
    HideDropIndicator();
    window()->setFocus(Qt::OtherFocusReason);
    return taken;
}
