#pragma once
#include "scene/AS_ExposureRecord.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The exposures of a drawing level, one record per frame, kept as a gap buffer: the records
// sit in one array with a hole at the place of the last edit. An edit first moves the hole to
// its place, moving only the records between, so edits that walk through a level (re-timing
// its runs one after another) cost in proportion to the distance walked and the records
// changed, not to the level's length each time. Records in the hole are left-overs of moves.
class AS_ExposureList {
public:
    AS_ExposureList() = default;
    explicit AS_ExposureList(std::vector<AS_ExposureRecord> records);

    [[nodiscard]] std::size_t size() const noexcept { return m_buffer.size() - m_gapSize; }
    [[nodiscard]] bool empty() const noexcept { return size() == 0; }
    // Index in 0 .. size() - 1; the caller checks the range.
    [[nodiscard]] AS_ExposureRecord& operator[](std::size_t index) noexcept {
        return m_buffer[index < m_gapStart ? index : index + m_gapSize];
    }
    [[nodiscard]] const AS_ExposureRecord& operator[](std::size_t index) const noexcept {
        return m_buffer[index < m_gapStart ? index : index + m_gapSize];
    }

    // Puts `records` in place of the `removed` records from `index` (both within the list).
    void Replace(std::size_t index, std::size_t removed, std::vector<AS_ExposureRecord>&& records);
    void Insert(std::size_t index, std::size_t count, const AS_ExposureRecord& fill = {});  // copies of `fill`
    void Erase(std::size_t index, std::size_t count);
    void Resize(std::size_t count);                      // grows with empty records
    void Clear(std::size_t index, std::size_t count);    // empties records in place
    // First and last index holding a drawing; nothing when every record is empty.
    [[nodiscard]] std::optional<std::size_t> FindFirstExposed() const noexcept;
    [[nodiscard]] std::optional<std::size_t> FindLastExposed() const noexcept;
    [[nodiscard]] std::vector<AS_ExposureRecord> ToVector() const;

    bool operator==(const AS_ExposureList& other) const;

private:
    void MoveGapTo(std::size_t index);
    void ReserveGap(std::size_t count);

    std::vector<AS_ExposureRecord> m_buffer;
    std::size_t m_gapStart = 0;
    std::size_t m_gapSize = 0;
};
