#include "drawing/text/GR_TextCursor.h"

#include "drawing/text/GR_TextStream.h"

#include <algorithm>
#include <limits>

bool GR_TextCursor::Rewind() {
    GR_TextFormat format;
    for (std::size_t pos = 0; pos < m_stream->GetSize();) {
        const std::optional<std::size_t> size = m_stream->RecordSize(pos);
        if (!size) return false;
        if (m_stream->IsRun(pos)) {
            m_record = pos;
            m_format = format;
            m_position = 0;
            m_offset = 0;
            return true;
        }
        m_stream->ApplyRecord(pos, format);
        pos += *size;
    }
    if (m_record > m_stream->GetSize()) Reset();
    return true;
}

bool GR_TextCursor::Forward(std::int32_t n) {
    while (n > 0) {
        if (m_record >= m_stream->GetSize()) return ToEnd();
        const std::optional<std::size_t> size = m_stream->RecordSize(m_record);
        if (!size) return false;
        if (!m_stream->IsRun(m_record)) {
            m_stream->ApplyRecord(m_record, m_format);
            m_record += *size;
            m_offset = 0;
            continue;
        }
        const auto length = static_cast<std::int64_t>(m_stream->RunLength(m_record));
        const std::int64_t left = length - m_offset;
        if (left >= n) {
            m_offset += n;
            m_position += n;
            return true;
        }
        if (m_record + *size >= m_stream->GetSize()) return ToEnd();
        m_position += static_cast<std::int32_t>(left);
        n -= static_cast<std::int32_t>(left);
        m_record += *size;
        m_offset = 0;
    }
    return true;
}

bool GR_TextCursor::Backward(std::int32_t n) {
    if (n <= 0) return true;
    if (m_stream->IsRun(m_record) && n < m_offset) {
        m_offset -= n;
        m_position -= n;
        return true;
    }
    return SetPosition(std::max(0, m_position - n));
}

bool GR_TextCursor::ToEnd() {
    if (!Rewind()) return false;
    GR_TextFormat format;
    std::int64_t position = 0;
    for (std::size_t pos = 0; pos < m_stream->GetSize();) {
        const std::optional<std::size_t> size = m_stream->RecordSize(pos);
        if (!size) return false;
        if (m_stream->IsRun(pos)) {
            position += m_stream->RunLength(pos);
            m_record = pos;
            m_format = format;
            m_offset = static_cast<std::int32_t>(std::min<std::int64_t>(m_stream->RunLength(pos), std::numeric_limits<std::int32_t>::max()));
            m_position = static_cast<std::int32_t>(std::min<std::int64_t>(position, std::numeric_limits<std::int32_t>::max()));
        } else {
            m_stream->ApplyRecord(pos, format);
        }
        pos += *size;
    }
    return true;
}

bool GR_TextCursor::SetPosition(std::int32_t p) {
    if (m_stream->GetSize() == 0) {
        Reset();
        return true;
    }
    if (!Rewind()) {
        m_stream->Clear();
        Reset();
        return false;
    }
    if (!m_stream->IsRun(m_record)) return true;  // no text run: nothing to move over
    if (p > 0 && !Forward(p)) {
        m_stream->Clear();
        Reset();
        return false;
    }
    return true;
}

bool GR_TextCursor::Revalidate() {
    if (m_valid && m_record <= m_stream->GetSize()) return true;
    const std::int32_t total = CountCharacters();
    const std::int32_t position = std::clamp(m_position, 0, total);
    Reset();
    m_total = total;
    if (!SetPosition(position)) {
        m_stream->Clear();
        Reset();
        return false;
    }
    m_valid = true;
    return true;
}

std::int32_t GR_TextCursor::CountCharacters() const {
    std::int64_t total = 0;
    for (std::size_t pos = 0; pos < m_stream->GetSize();) {
        const std::optional<std::size_t> size = m_stream->RecordSize(pos);
        if (!size) break;
        if (m_stream->IsRun(pos)) total += m_stream->RunLength(pos);
        pos += *size;
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
}

bool GR_TextCursor::IsConsistent() const {
    GR_TextFormat format;
    std::int64_t position = 0;
    std::int64_t total = 0;
    bool reached = false;
    for (std::size_t pos = 0; pos < m_stream->GetSize();) {
        const std::optional<std::size_t> size = m_stream->RecordSize(pos);
        if (!size) return false;
        if (pos == m_record) {
            reached = format == m_format && m_offset >= 0 &&
                      (m_stream->IsRun(pos) ? m_offset <= static_cast<std::int64_t>(m_stream->RunLength(pos)) : m_offset == 0) &&
                      position + m_offset == m_position;
        }
        if (m_stream->IsRun(pos)) {
            position += m_stream->RunLength(pos);
            total += m_stream->RunLength(pos);
        } else {
            m_stream->ApplyRecord(pos, format);
        }
        pos += *size;
    }
    if (m_record == m_stream->GetSize())
        reached = format == m_format && m_offset == 0 && position == m_position;
    return reached && total == m_total;
}

void GR_TextCursor::Reset() noexcept {
    m_record = 0;
    m_format = GR_TextFormat();
    m_total = 0;
    m_position = 0;
    m_offset = 0;
    m_valid = true;
}
