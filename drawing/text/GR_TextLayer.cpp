/*
 * Edits and selects text held as one byte stream of format records and text runs, with a single
 * cursor marking where edits happen. Editing calls first delete a non-empty selection and then
 * revalidate the cursor, since its byte offset is used directly to splice the stream. Each
 * insertion or deletion must keep the run's stored length, the cursor's offset and position, and
 * the character total in step. The selection is an anchor plus a signed extent, where a negative
 * extent reaches left and zero means nothing is selected.
 */
#include "drawing/text/GR_TextLayer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

GR_TextLayer::GR_TextLayer() { m_cursor.Reset(); }

// Memberwise copying would leave the new cursor pointing at the other layer's stream, so copying
// goes through the assignment, which re-points it.
GR_TextLayer::GR_TextLayer(const GR_TextLayer& other) { *this = other; }

GR_TextLayer& GR_TextLayer::operator=(const GR_TextLayer& other) {
    if (this == &other) return *this;
    m_stream = other.m_stream;
    m_cursor = other.m_cursor;
    m_cursor.SetStream(&m_stream);  // same byte offset, our own stream
    m_anchor = other.m_anchor;
    m_extent = other.m_extent;
    m_fixedWidth = other.m_fixedWidth;
    m_width = other.m_width;
    m_alignment = other.m_alignment;
    m_reservedA = other.m_reservedA;
    m_reservedB = other.m_reservedB;
    m_indent = other.m_indent;
    m_lineSpacing = other.m_lineSpacing;
    m_placement = other.m_placement;
    return *this;
}

bool GR_TextLayer::InsertChar(char16_t character) {
    constexpr char16_t kNewLine = 10;  // never stored: lines break at carriage returns
    // This returns before the selection is looked at, so a line feed on its own leaves selected
    // text in place.
    if (character == kNewLine) return true;
    if (m_extent != 0 && !DeleteSelection()) return false;
    if (!m_cursor.Revalidate()) return false;
    const std::int32_t count = character == u'\t' ? kTabSpaces : 1;
    // Checked before the stream is touched, so a refused insertion changes neither the text nor
    // the counts.
    if (m_cursor.m_total > std::numeric_limits<std::int32_t>::max() - count) return false;
    // At a format record or the end of the stream there is no run to extend, so an empty one goes
    // in before that record. The cursor's format stays right because it reflects only the records
    // ahead of it.
    if (!m_stream.IsRun(m_cursor.m_record)) {
        m_stream.Insert(m_cursor.m_record, GR_TextStream::RunHeader(0));
        m_cursor.m_offset = 0;
    }
    const std::size_t run = m_cursor.m_record;
    const char16_t unit = character == u'\t' ? u' ' : character;
    std::vector<std::uint8_t> bytes;
    for (std::int32_t i = 0; i < count; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    // Characters take two bytes, low byte first: at offset 3 the new ones go in 6 bytes after the
    // run header.
    m_stream.Insert(run + GR_TextStream::kRunHeaderBytes + 2 * static_cast<std::size_t>(m_cursor.m_offset), bytes);
    m_stream.WriteUInt32(run + 1, m_stream.RunLength(run) + static_cast<std::uint32_t>(count));
    m_cursor.m_offset += count;
    m_cursor.m_position += count;
    m_cursor.m_total += count;
    return true;
}

// Deletes the selection even when the text is empty. If a character fails, those before it stay
// inserted.
bool GR_TextLayer::InsertText(const UT_String& text) {
    if (m_extent != 0 && !DeleteSelection()) return false;
    for (const char16_t c : text)
        if (!InsertChar(c)) return false;
    return true;
}

bool GR_TextLayer::DeleteForward() {
    if (m_extent != 0) return DeleteSelection();
    if (!m_cursor.Revalidate()) return false;
    // Find the next character: pass format records and runs the cursor stands at the end of.
    GR_TextCursor found = m_cursor;
    // The search moves a copy, so a malformed record leaves the real cursor where it was. Format
    // records passed on the way are applied to the copy, keeping its format true for the run it
    // lands on.
    while (true) {
        if (found.m_record >= m_stream.GetSize()) {
            (void)m_cursor.ToEnd();
            return false;
        }
        const std::optional<std::size_t> size = m_stream.RecordSize(found.m_record);
        if (!size) return false;
        if (m_stream.IsRun(found.m_record) &&
            static_cast<std::uint32_t>(found.m_offset) < m_stream.RunLength(found.m_record))
            break;
        if (!m_stream.IsRun(found.m_record)) m_stream.ApplyRecord(found.m_record, found.m_format);
        found.m_record += *size;
        found.m_offset = 0;
    }
    m_cursor = found;
    const std::size_t run = m_cursor.m_record;
    m_stream.Erase(run + GR_TextStream::kRunHeaderBytes + 2 * static_cast<std::size_t>(m_cursor.m_offset), 2);
    const std::uint32_t length = m_stream.RunLength(run) - 1;
    m_stream.WriteUInt32(run + 1, length);
    --m_cursor.m_total;
    // A run that loses its last character is removed whole, leaving the cursor's byte offset on
    // whatever record followed it.
    if (length == 0) m_stream.Erase(run, GR_TextStream::kRunHeaderBytes);
    // At offset 0 the search may have crossed into a later run or the run may be gone, so the
    // place is worked out again from the character position.
    if (m_cursor.m_offset == 0 && m_cursor.m_position != 0) return m_cursor.SetPosition(m_cursor.m_position);
    return true;
}

bool GR_TextLayer::DeleteBackward() {
    if (m_extent != 0) return DeleteSelection();
    if (!m_cursor.Revalidate() || m_cursor.m_position == 0) return false;
    // Offset 1 is left to SetPosition, so this shortcut never ends at the start of a run.
    if (m_stream.IsRun(m_cursor.m_record) && m_cursor.m_offset > 1) {
        --m_cursor.m_offset;
        --m_cursor.m_position;
    } else if (!m_cursor.SetPosition(m_cursor.m_position - 1)) {
        return false;
    }
    return DeleteForward();
}

bool GR_TextLayer::DeleteSelection() {
    // Anchor 5 with extent -3 gives start 2 and count 3; 64-bit arithmetic keeps extreme values
    // from overflowing.
    const std::int64_t start = static_cast<std::int64_t>(m_anchor) + std::min(m_extent, 0);
    if (start < 0) return false;
    const std::int64_t count = std::llabs(static_cast<std::int64_t>(m_extent));
    // Must be cleared before the loop, because DeleteForward calls back here while the extent is
    // non-zero.
    m_extent = 0;
    if (!m_cursor.Revalidate() || !m_cursor.SetPosition(static_cast<std::int32_t>(start))) return false;
    for (std::int64_t i = 0; i < count; ++i)
        if (!DeleteForward()) return false;
    return true;
}

bool GR_TextLayer::MoveRight() {
    if (!m_cursor.Revalidate()) return false;
    if (m_extent != 0) {
        // Collapses to the selection's right edge without a further step: anchor 5 gives 8 for
        // extent 3, and 5 for extent -3.
        const std::int32_t target = m_anchor + std::max(m_extent, 0);
        m_extent = 0;
        return m_cursor.SetPosition(target);
    }
    return m_cursor.Forward(1);
}

bool GR_TextLayer::MoveLeft() {
    if (!m_cursor.Revalidate()) return false;
    if (m_extent != 0) {
        const std::int32_t target = m_anchor + std::min(m_extent, 0);
        m_extent = 0;
        return m_cursor.SetPosition(target);
    }
    return m_cursor.Backward(1);
}

bool GR_TextLayer::MoveToStart() {
    m_extent = 0;
    if (!m_cursor.Revalidate()) return false;
    return m_cursor.SetPosition(0);
}

bool GR_TextLayer::MoveToEnd() {
    m_extent = 0;
    if (!m_cursor.Revalidate()) return false;
    return m_cursor.ToEnd();
}

UT_String GR_TextLayer::GetText() const {
    UT_String text;
    for (std::size_t pos = 0; pos < m_stream.GetSize();) {
        const std::optional<std::size_t> size = m_stream.RecordSize(pos);
        if (!size) break;
        if (m_stream.IsRun(pos))
            for (std::uint32_t i = 0; i < m_stream.RunLength(pos); ++i) text.push_back(m_stream.RunChar(pos, i));
        pos += *size;
    }
    return text;
}

UT_String GR_TextLayer::GetSelectedText() const {
    if (m_extent == 0) return {};
    const UT_String text = GetText();
    const std::int64_t start = static_cast<std::int64_t>(m_anchor) + std::min(m_extent, 0);
    const std::int64_t end = start + std::llabs(static_cast<std::int64_t>(m_extent));
    // Both ends are clamped to the text, so anchor 2 with extent 10 over 5 characters yields the
    // last 3.
    const auto first = static_cast<std::size_t>(std::clamp<std::int64_t>(start, 0, static_cast<std::int64_t>(text.size())));
    const auto last = static_cast<std::size_t>(std::clamp<std::int64_t>(end, 0, static_cast<std::int64_t>(text.size())));
    return text.substr(first, last - first);
}

// Stores the values unchecked; the methods that use them deal with ranges outside the text.
void GR_TextLayer::SetSelection(std::int32_t anchor, std::int32_t extent) {
    m_anchor = anchor;
    m_extent = extent;
}

void GR_TextLayer::ExtendSelectionRight() {
    (void)m_cursor.Revalidate();  // a loaded cursor's numbers are taken only once checked
    m_anchor = m_cursor.m_position;
    // The cursor stays put and only the extent moves: at position 3 of 5 it stops growing at 2,
    // while a negative extent shrinks towards zero.
    if (static_cast<std::int64_t>(m_cursor.m_position) + m_extent < m_cursor.m_total) ++m_extent;
}

void GR_TextLayer::ExtendSelectionLeft() {
    (void)m_cursor.Revalidate();  // a loaded cursor's numbers are taken only once checked
    m_anchor = m_cursor.m_position;
    if (static_cast<std::int64_t>(m_cursor.m_position) + m_extent > 0) --m_extent;
}

void GR_TextLayer::SelectToStart() {
    (void)m_cursor.Revalidate();  // a loaded cursor's numbers are taken only once checked
    m_anchor = m_cursor.m_position;
    m_extent = -m_cursor.m_position;
}

void GR_TextLayer::SelectToEnd() {
    (void)m_cursor.Revalidate();  // a loaded cursor's numbers are taken only once checked
    m_anchor = m_cursor.m_position;
    m_extent = m_cursor.m_total - m_cursor.m_position;
}

void GR_TextLayer::SelectAll() {
    (void)m_cursor.Revalidate();  // a loaded cursor's numbers are taken only once checked
    m_anchor = 0;
    m_extent = m_cursor.m_total;
}

void GR_TextLayer::GetStartCursor(GR_TextCursor& cursor) const {
    cursor = m_cursor;
    cursor.SetStream(const_cast<GR_TextStream*>(&m_stream));
    // Rewind leaves the cursor alone when the stream has no runs, so the fields must already
    // describe the start.
    cursor.m_record = 0;
    cursor.m_format = GR_TextFormat();
    cursor.m_position = 0;
    cursor.m_offset = 0;
    (void)cursor.Rewind();
}
