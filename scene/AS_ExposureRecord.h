#pragma once
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <utility>

// A cell's note. Most cells have none, so the text is kept apart and no note is one null
// pointer: exposure records stay small and cheap to move when a level is re-timed.
class AS_CellNote {
public:
    AS_CellNote() noexcept = default;
    AS_CellNote(const UT_String& text)  // NOLINT: implicit, a note is set from its text
        : m_text(text.empty() ? nullptr : std::make_unique<UT_String>(text)) {}
    AS_CellNote(const AS_CellNote& other) : m_text(other.m_text ? std::make_unique<UT_String>(*other.m_text) : nullptr) {}
    AS_CellNote(AS_CellNote&&) noexcept = default;
    AS_CellNote& operator=(const AS_CellNote& other) {
        if (this != &other) m_text = other.m_text ? std::make_unique<UT_String>(*other.m_text) : nullptr;
        return *this;
    }
    AS_CellNote& operator=(AS_CellNote&&) noexcept = default;
    AS_CellNote& operator=(UT_String text) {
        m_text = text.empty() ? nullptr : std::make_unique<UT_String>(std::move(text));
        return *this;
    }
    ~AS_CellNote() = default;

    [[nodiscard]] const UT_String& Text() const noexcept { return m_text ? *m_text : kNone; }
    operator const UT_String&() const noexcept { return Text(); }  // NOLINT: implicit by design
    [[nodiscard]] bool empty() const noexcept { return m_text == nullptr; }
    friend bool operator==(const AS_CellNote& a, const AS_CellNote& b) { return a.Text() == b.Text(); }

private:
    static inline const UT_String kNone;
    std::unique_ptr<UT_String> m_text;
};

// One frame of a drawing level: the drawing it shows (-1 for an empty cell) and its note.
struct AS_ExposureRecord {
    static constexpr std::int32_t kEmpty = -1;

    AS_CellNote note;
    std::int32_t drawingId = kEmpty;

    [[nodiscard]] bool IsEmpty() const noexcept { return drawingId == kEmpty; }
    bool operator==(const AS_ExposureRecord&) const = default;
};
