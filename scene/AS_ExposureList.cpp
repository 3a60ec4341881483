/*
 * Keeps exposure records in a gap buffer: one vector with a movable hole of unused slots, so that
 * repeated edits near one place move few records. Record i lies in slot i before the hole and in
 * slot i + m_gapSize after it. Replace and Insert first bring the hole to the index and then fill
 * it from the front; Erase and Resize work through them.
 */
#include "scene/AS_ExposureList.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The smallest hole a growing buffer makes, so that a run of one-record inserts does not
// reallocate each time.
constexpr std::size_t kMinGrowth = 64;

}  // namespace

// m_gapStart reads the size of the filled buffer, so m_buffer has to be declared before it in the
// class.
AS_ExposureList::AS_ExposureList(std::vector<AS_ExposureRecord> records)
    : m_buffer(std::move(records)), m_gapStart(m_buffer.size()) {}

void AS_ExposureList::MoveGapTo(std::size_t index) {
    if (m_gapSize == 0) {  // no hole: nothing moves (and nothing is moved onto itself)
        m_gapStart = index;
        return;
    }
    const auto base = m_buffer.begin();
    const auto start = static_cast<std::ptrdiff_t>(m_gapStart);
    const auto gap = static_cast<std::ptrdiff_t>(m_gapSize);
    const auto to = static_cast<std::ptrdiff_t>(index);
    // The ranges may overlap, so the copy direction matters. From A B C _ _ D, moving the hole to
    // 1 shifts B and C to the right, last one first, and gives A _ _ B C D.
    if (index < m_gapStart)
        std::move_backward(base + to, base + start, base + start + gap);
    else if (index > m_gapStart)
        std::move(base + start + gap, base + to + gap, base + start);
    m_gapStart = index;
}

void AS_ExposureList::ReserveGap(std::size_t count) {
    if (m_gapSize >= count) return;
    // Doubling keeps long runs of inserts cheap, and size() + count guarantees the wanted room. A
    // full buffer of 10 records asked for 5 takes the largest of 20, 15 and 74.
    const std::size_t grown = std::max({m_buffer.size() * 2, size() + count, m_buffer.size() + kMinGrowth});
    std::vector<AS_ExposureRecord> buffer(grown);
    const std::size_t tail = m_buffer.size() - m_gapStart - m_gapSize;
    const auto from = m_buffer.begin();
    std::move(from, from + static_cast<std::ptrdiff_t>(m_gapStart), buffer.begin());
    std::move(from + static_cast<std::ptrdiff_t>(m_gapStart + m_gapSize), m_buffer.end(),
              buffer.end() - static_cast<std::ptrdiff_t>(tail));
    m_gapSize = grown - m_gapStart - tail;
    m_buffer = std::move(buffer);
}

// Needs index + removed to be at most size(). Removed slots are reused, so the buffer grows only
// when the new records outnumber them and the hole together.
void AS_ExposureList::Replace(std::size_t index, std::size_t removed, std::vector<AS_ExposureRecord>&& records) {
    MoveGapTo(index);
    // The removed records join the hole, emptied so that their notes are freed now.
    const auto dropped = m_buffer.begin() + static_cast<std::ptrdiff_t>(m_gapStart + m_gapSize);
    std::fill(dropped, dropped + static_cast<std::ptrdiff_t>(removed), AS_ExposureRecord{});
    m_gapSize += removed;
    ReserveGap(records.size());
    std::move(records.begin(), records.end(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_gapStart));
    m_gapStart += records.size();
    m_gapSize -= records.size();
}

void AS_ExposureList::Insert(std::size_t index, std::size_t count, const AS_ExposureRecord& fill) {
    MoveGapTo(index);
    ReserveGap(count);
    // Taken after ReserveGap, which may have replaced the buffer and so ended earlier iterators.
    const auto at = m_buffer.begin() + static_cast<std::ptrdiff_t>(m_gapStart);
    std::fill(at, at + static_cast<std::ptrdiff_t>(count), fill);
    m_gapStart += count;
    m_gapSize -= count;
}

void AS_ExposureList::Erase(std::size_t index, std::size_t count) { Replace(index, count, {}); }

void AS_ExposureList::Resize(std::size_t count) {
    const std::size_t current = size();
    if (count > current)
        Insert(current, count - current);
    else if (count < current)
        Erase(count, current - count);
}

void AS_ExposureList::Clear(std::size_t index, std::size_t count) {
    // Empties records in place; unlike Erase, the later ones keep their indices.
    for (std::size_t i = index; i < index + count; ++i) (*this)[i] = AS_ExposureRecord{};
}

std::optional<std::size_t> AS_ExposureList::FindFirstExposed() const noexcept {
    const std::size_t count = size();
    for (std::size_t i = 0; i < count; ++i)
        if (!(*this)[i].IsEmpty()) return i;
    return std::nullopt;
}

std::optional<std::size_t> AS_ExposureList::FindLastExposed() const noexcept {
    // Tests before it decrements, so the unsigned index ends after 0 and an empty list skips the
    // loop.
    for (std::size_t i = size(); i-- > 0;)
        if (!(*this)[i].IsEmpty()) return i;
    return std::nullopt;
}

std::vector<AS_ExposureRecord> AS_ExposureList::ToVector() const {
    std::vector<AS_ExposureRecord> records;
    records.reserve(size());
    const auto start = m_buffer.begin() + static_cast<std::ptrdiff_t>(m_gapStart);
    records.insert(records.end(), m_buffer.begin(), start);
    records.insert(records.end(), start + static_cast<std::ptrdiff_t>(m_gapSize), m_buffer.end());
    return records;
}

bool AS_ExposureList::operator==(const AS_ExposureList& other) const {
    // Compares by logical index, so lists with the same records are equal wherever their holes
    // lie.
    if (size() != other.size()) return false;
    for (std::size_t i = 0; i < size(); ++i)
        if (!((*this)[i] == other[i])) return false;
    return true;
}
