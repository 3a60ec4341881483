#pragma once
#include "drawing/text/GR_TextFormat.h"
#include "drawing/text/GR_TextLine.h"

#include <cstddef>
#include <cstdint>

class GR_Matrix2d;
class GR_TextStream;

// A place in a rich-text stream: the record it rests on (a text run with an offset in it, the
// second record of a format pair just inserted, or the end of the stream) and the format in
// force there, which is the effect of every record before that record.
// Does not own the stream; the text layer re-points it when the layer is copied.
class GR_TextCursor {
public:
    explicit GR_TextCursor(GR_TextStream* stream) : m_stream(stream) {}

    void SetStream(GR_TextStream* stream) noexcept { m_stream = stream; }
    [[nodiscard]] GR_TextStream* GetStream() const noexcept { return m_stream; }

    // Back to the first text run with the default format changed by the records before it.
    // A stream without text runs leaves the cursor where it is; false on a malformed record.
    [[nodiscard]] bool Rewind();
    // Forward by n characters; past the last one the cursor goes to the end of the text.
    [[nodiscard]] bool Forward(std::int32_t n);
    [[nodiscard]] bool Backward(std::int32_t n);
    // To the end of the last run, with the format in force there.
    [[nodiscard]] bool ToEnd();
    // To character p (clamped to 0); a malformed stream is cleared and the cursor reset.
    [[nodiscard]] bool SetPosition(std::int32_t p);
    // Before an edit: an invalid cursor, or one whose record lies outside the stream, is set
    // again from its character position after recounting the characters.
    [[nodiscard]] bool Revalidate();
    // Whether the fields describe a place the stream really has (a loaded cursor need not).
    [[nodiscard]] bool IsConsistent() const;
    // Characters in runs up to the first malformed record.
    [[nodiscard]] std::int32_t CountCharacters() const;
    // The cursor at the start of an empty stream with the default format, marked valid.
    void Reset() noexcept;

    // Layout modes: what one walk over the text produces.
    enum LayoutMode : std::int32_t {
        kLayoutBox = 0, kLayoutStrokes = 1, kLayoutSelectionStrokes = 2, kLayoutSelectionBoxes = 3,
        kLayoutLines = 4, kLayoutOrigins = 5, kLayoutHitPoints = 6, kLayoutCaret = 7
    };
    // Lays the whole stream out in text space (x right, y up, origin on the first baseline at
    // the left edge) and writes what the mode asks for, mapped through outer when given. width
    // is the wrapping width (below 1: none), indent and spacing are in text units, [first,
    // last) is the character range of the selection modes. False when the mode's output is
    // missing, the mode is not one this walker draws, or the stream cannot be rewound.
    [[nodiscard]] bool Layout(std::int32_t mode, const GR_Matrix2d* outer, std::int32_t first, std::int32_t last,
                              std::int32_t width, std::int32_t alignment, std::int32_t reservedA,
                              std::int32_t reservedB, std::int32_t indent, std::int32_t spacing,
                              const GR_TextLayoutOutput& output) const;

    // Glyph data asked of the font manager during one layout.
    struct LayoutMemo;

    std::size_t m_record = 0;
    GR_TextFormat m_format;
    std::int32_t m_total = 0;
    std::int32_t m_position = 0;
    std::int32_t m_offset = 0;
    bool m_valid = false;

private:
    [[nodiscard]] bool Layout(std::int32_t mode, const GR_Matrix2d* outer, std::int32_t first, std::int32_t last,
                              std::int32_t width, std::int32_t alignment, std::int32_t indent, std::int32_t spacing,
                              const GR_TextLayoutOutput& output, LayoutMemo& memo) const;

    GR_TextStream* m_stream = nullptr;
};
