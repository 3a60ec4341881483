/*
 * Holds the selected columns, a frame range for each, and a cursor for walking through them.
 * m_columns and m_ranges are parallel, with one index describing one column in both, so they must
 * grow and shrink together. Columns stay in the order they were added. The cursor runs from -1,
 * before the first column, to Count(), past the last; GetColumn and GetRange answer such positions
 * with -1 or a default range, so a walk needs no bounds checks of its own.
 */
#include "scene/AS_CellSelection.h"

#include "persistence/DB_Archive.h"

#include <algorithm>
#include <set>

namespace {
constexpr std::size_t kColumnBytes = 4;  // one int32
constexpr std::size_t kRangeBytes = 8;   // start and count
}  // namespace

std::int32_t AS_CellSelection::First() {
    m_cursor = m_columns.empty() ? -1 : 0;
    return GetColumn(m_cursor);
}

std::int32_t AS_CellSelection::Last() {
    m_cursor = Count() - 1;
    return GetColumn(m_cursor);
}

std::int32_t AS_CellSelection::Next() {
    // The cursor stops at Count(), so further calls keep returning -1 and a single Previous gets
    // back to the last column.
    if (m_cursor < Count()) ++m_cursor;
    return GetColumn(m_cursor);
}

std::int32_t AS_CellSelection::Previous() {
    if (m_cursor >= 0) --m_cursor;
    return GetColumn(m_cursor);
}

std::int32_t AS_CellSelection::Current() const {
    // A cursor that was never placed reads as the first column; one past the end still gives -1.
    return GetColumn(m_cursor == -1 ? 0 : m_cursor);
}

AS_FrameRange AS_CellSelection::CurrentRange() const {
    return GetRange(m_cursor == -1 ? 0 : m_cursor);
}

bool AS_CellSelection::Find(std::int32_t column) {
    const std::int32_t index = IndexOf(column);
    // A miss is stored as past the end and not as -1, which Current and CurrentRange would take
    // for the first column.
    m_cursor = index >= 0 ? index : Count();
    return index >= 0;
}

bool AS_CellSelection::Contains(std::int32_t column) const {
    return IndexOf(column) >= 0;
}

std::int32_t AS_CellSelection::GetColumn(std::int32_t index) const {
    return IsValidIndex(index) ? m_columns[static_cast<std::size_t>(index)] : -1;
}

AS_FrameRange AS_CellSelection::GetRange(std::int32_t index) const {
    return IsValidIndex(index) ? m_ranges[static_cast<std::size_t>(index)] : AS_FrameRange{};
}

AS_FrameRange AS_CellSelection::GetRangeOf(std::int32_t column) const {
    return GetRange(IndexOf(column));
}

std::int32_t AS_CellSelection::TotalFrames() const {
    std::int32_t total = 0;
    for (const AS_FrameRange& range : m_ranges) total += range.count;
    return total;
}

std::int32_t AS_CellSelection::FirstFrame() const {
    if (m_ranges.empty()) return -1;
    std::int32_t first = m_ranges.front().start;
    for (const AS_FrameRange& range : m_ranges) first = std::min(first, range.start);
    return first;
}

std::int32_t AS_CellSelection::LastFrame() const {
    if (m_ranges.empty()) return -1;
    std::int32_t last = m_ranges.front().GetLastFrame();
    for (const AS_FrameRange& range : m_ranges) last = std::max(last, range.GetLastFrame());
    return last;
}

std::int32_t AS_CellSelection::MinColumn() const {
    return m_columns.empty() ? -1 : *std::min_element(m_columns.begin(), m_columns.end());
}

std::int32_t AS_CellSelection::MaxColumn() const {
    return m_columns.empty() ? -1 : *std::max_element(m_columns.begin(), m_columns.end());
}

// Goes by column number, not list order: with 5, 2, 9 the column after 5 is 9, whereas Next from 5
// gives 2.
std::int32_t AS_CellSelection::NextColumnAfter(std::int32_t column) const {
    std::int32_t best = -1;
    for (std::int32_t c : m_columns)
        if (c > column && (best == -1 || c < best)) best = c;
    return best;
}

std::int32_t AS_CellSelection::PreviousColumnBefore(std::int32_t column) const {
    std::int32_t best = -1;
    for (std::int32_t c : m_columns)
        if (c < column && c > best) best = c;
    return best;
}

void AS_CellSelection::Add(std::int32_t column, AS_FrameRange range) {
    // A column already listed keeps its first range; IndexOf relies on each column appearing once.
    if (Contains(column)) return;
    m_columns.push_back(column);
    m_ranges.push_back(range);
}

void AS_CellSelection::Remove(std::int32_t column) {
    const std::int32_t index = IndexOf(column);
    if (index < 0) return;
    m_columns.erase(m_columns.begin() + index);
    m_ranges.erase(m_ranges.begin() + index);
    // If the cursor's own column goes, the cursor steps back one, but not below 0. In 4, 7, 9 with
    // the cursor on 9, removing 4 turns cursor 2 into 1, which is still 9.
    if (m_cursor == index) m_cursor = std::max(0, m_cursor - 1);
    else if (m_cursor > index) --m_cursor;  // keep the cursor on the column it pointed at
}

void AS_CellSelection::Clear() {
    m_columns.clear();
    m_ranges.clear();
    m_cursor = -1;
}

void AS_CellSelection::Store(DB_Archive& archive) const {
    archive.WriteInt32(Count());
    for (std::int32_t column : m_columns) archive.WriteInt32(column);
    archive.WriteInt32(static_cast<std::int32_t>(m_ranges.size()));
    for (const AS_FrameRange& range : m_ranges) archive.WriteInt32(range.start).WriteInt32(range.count);
    archive.WriteInt32(m_cursor);
}

void AS_CellSelection::Load(DB_Archive& archive) {
    // Reads in the order Store writes, into locals, so the members change only after all checks
    // have passed.
    std::vector<std::int32_t> columns(archive.ReadCount(kColumnBytes));
    for (std::int32_t& column : columns) column = archive.ReadInt32();
    std::vector<AS_FrameRange> ranges(archive.ReadCount(kRangeBytes));
    for (AS_FrameRange& range : ranges) archive.ReadInt32(range.start).ReadInt32(range.count);
    const std::int32_t cursor = archive.ReadInt32();
    // One range per column, each column once, and a cursor within -1 .. count.
    if (ranges.size() != columns.size()) archive.ThrowUnexpectedData();
    // A set drops repeats, so a smaller size means that some column was listed twice.
    if (std::set<std::int32_t>(columns.begin(), columns.end()).size() != columns.size()) archive.ThrowUnexpectedData();
    if (cursor < -1 || cursor > static_cast<std::int32_t>(columns.size())) archive.ThrowUnexpectedData();
    m_columns = std::move(columns);
    m_ranges = std::move(ranges);
    m_cursor = cursor;
}

std::int32_t AS_CellSelection::IndexOf(std::int32_t column) const {
    const auto found = std::find(m_columns.begin(), m_columns.end(), column);
    return found == m_columns.end() ? -1 : static_cast<std::int32_t>(found - m_columns.begin());
}
