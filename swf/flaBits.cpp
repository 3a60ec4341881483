// The bitmap tags of SWF movies: JPEG bitmaps kept as their tag bodies and handed out as
// complete JPEG streams, and lossless bitmaps kept as their compressed pixel data.
#include "swf/flaBitsJpeg.h"
#include "swf/flaLosslessBits.h"

#include "swf/flaDump.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"

#include <algorithm>

namespace {
constexpr std::uint8_t kFlaMarker = 0xFF;
constexpr std::uint8_t kFlaEndOfImage = 0xD9;
constexpr std::uint8_t kFlaStartOfImage = 0xD8;
constexpr std::int32_t kFlaMarkerBytes = 2;
constexpr std::int32_t kFlaAlphaOffsetBytes = 4;
// That is 2 + 1 + 2 + 2 bytes; the colour count byte of a colour-mapped bitmap is added
// separately.
constexpr std::int32_t kFlaLosslessFields = 7;  // id, format, width, height
}  // namespace

flaBitsJpegBase::flaBitsJpegBase(std::int32_t sizeCategory, std::vector<std::uint8_t> data)
    : m_data(std::move(data)), m_sizeCategory(sizeCategory) {}

bool flaBitsJpegBase::GetJpeg(flaJpegView& view) const {
    view = flaJpegView();
    if (m_data.empty()) return false;
    // The view points into this object's own bytes, so it holds only while the bitmap lives and
    // its data is unchanged.
    view.jpeg = m_data.data();
    view.jpegLength = GetLength();
    return true;
}

void flaBitsJpegBase::Read(flaRead& in) {
    m_id = in.ReadU16();
    // Asked for after the id has been read, so the id is not part of the kept body.
    m_data.resize(static_cast<std::size_t>(in.GetRestOfTagLength()));
    in.ReadRestOfTag(m_data.data());
}

void flaBitsJpegBase::WriteTag(flaDump& dump, std::uint16_t header) const {
    dump.SetSizeCategory(m_sizeCategory);
    dump.WriteU16(header);
    // The 2 bytes more are the character id: a body of 1000 bytes gives a tag length of 1002.
    dump.WriteU32(static_cast<std::uint32_t>(GetLength() + 2));
    dump.WriteU16(static_cast<std::uint16_t>(m_id));
    dump.WriteBytes(m_data.data(), GetLength());
    dump.SetSizeCategory(0);
}

void flaBitsJpeg::Write(flaDump& dump) { WriteTag(dump, kHeader); }
void flaBitsJpeg2::Write(flaDump& dump) { WriteTag(dump, kHeader); }
void flaBitsJpeg3::Write(flaDump& dump) { WriteTag(dump, kHeader); }

bool flaBitsJpeg::GetJpeg(flaJpegView& view) const {
    view = flaJpegView();
    if (!m_movie) return false;
    const std::vector<std::uint8_t>& tables = m_movie->GetJpegTables();
    // Both parts need at least the one marker that is cut from them below.
    if (tables.size() < static_cast<std::size_t>(kFlaMarkerBytes) || GetLength() < kFlaMarkerBytes) return false;
    view.storage.reserve(tables.size() - kFlaMarkerBytes + m_data.size() - kFlaMarkerBytes);
    // The shared tables end in an end-of-image marker and the bitmap's data begins with a
    // start-of-image marker. Dropping both joins them into one stream: tables of 600 bytes and
    // data of 5000 give 598 + 4998 = 5596. The bytes cut are not compared with the markers.
    view.storage.assign(tables.begin(), tables.end() - kFlaMarkerBytes);
    view.storage.insert(view.storage.end(), m_data.begin() + kFlaMarkerBytes, m_data.end());
    view.owned = true;
    // Taken after the last insert, as growing the storage could move its bytes.
    view.jpeg = view.storage.data();
    view.jpegLength = static_cast<std::int32_t>(view.storage.size());
    return true;
}

bool flaBitsJpeg2::GetJpeg(flaJpegView& view) const {
    view = flaJpegView();
    if (m_data.empty()) return false;
    // The end and start markers in reverse order, which some SWF files carry ahead of the real
    // stream.
    const bool emptyPair = m_data.size() >= 4 && m_data[0] == kFlaMarker && m_data[1] == kFlaEndOfImage &&
                           m_data[2] == kFlaMarker && m_data[3] == kFlaStartOfImage;
    // A start and end marker with nothing between before the real stream, as ffmpeg writes it.
    const bool emptyImage = m_data.size() >= 6 && m_data[0] == kFlaMarker && m_data[1] == kFlaStartOfImage &&
                            m_data[2] == kFlaMarker && m_data[3] == kFlaEndOfImage && m_data[4] == kFlaMarker &&
                            m_data[5] == kFlaStartOfImage;
    // Either prefix is 4 bytes long. In the second case the start marker at bytes 4 and 5 is kept
    // and becomes the beginning of the stream.
    const std::int32_t skip = emptyPair || emptyImage ? 4 : 0;
    view.jpeg = m_data.data() + skip;
    view.jpegLength = GetLength() - skip;
    return true;
}

bool flaBitsJpeg3::GetJpeg(flaJpegView& view) const {
    view = flaJpegView();
    if (GetLength() <= kFlaAlphaOffsetBytes) return false;
    // The length of the JPEG part, stored low byte first and put together by hand so that the
    // host's byte order does not matter.
    const std::uint32_t offset = static_cast<std::uint32_t>(m_data[0]) | (static_cast<std::uint32_t>(m_data[1]) << 8) |
                                 (static_cast<std::uint32_t>(m_data[2]) << 16) |
                                 (static_cast<std::uint32_t>(m_data[3]) << 24);
    const auto available = static_cast<std::uint32_t>(GetLength() - kFlaAlphaOffsetBytes);
    view.jpeg = m_data.data() + kFlaAlphaOffsetBytes;
    // An offset past the end gives all the bytes to the JPEG and sets no alpha. With 104 bytes in
    // the body 100 are available: offset 80 gives 80 of JPEG and 20 of alpha, offset 120 gives 100
    // of JPEG.
    if (offset > available) {
        view.jpegLength = static_cast<std::int32_t>(available);
        return true;
    }
    view.jpegLength = static_cast<std::int32_t>(offset);
    view.alphaLength = static_cast<std::int32_t>(available - offset);
    view.alpha = view.jpeg + offset;
    return true;
}

void flaLosslessBits::Write(flaDump& dump, std::uint16_t header) {
    dump.SetSizeCategory(sizeCategory);
    const bool mapped = format == kColorMapped;
    const auto length = static_cast<std::int32_t>(data.size());
    dump.WriteU16(header);
    dump.WriteU32(static_cast<std::uint32_t>(length + kFlaLosslessFields + (mapped ? 1 : 0)));
    dump.WriteU16(static_cast<std::uint16_t>(m_id));
    dump.WriteU8(format);
    dump.WriteU16(static_cast<std::uint16_t>(width));
    dump.WriteU16(static_cast<std::uint16_t>(height));
    // Stored as one less, so that 256 colours fit a byte as 255; a count of 0 is raised to 1 and
    // written as 0. The length above has to include this byte.
    if (mapped) dump.WriteU8(static_cast<std::uint8_t>(std::clamp(colorCount, 1, 256) - 1));
    dump.WriteBytes(data.data(), length);
    dump.SetSizeCategory(0);
}

void flaLosslessBits::Read(flaRead& in) {
    m_id = in.ReadU16();
    format = in.ReadU8();
    width = in.ReadU16();
    height = in.ReadU16();
    // Undoes the minus one of Write; formats without a colour table have no such byte, and reading
    // one would eat into the pixel data.
    colorCount = format == kColorMapped ? in.ReadU8() + 1 : 1;
    data.resize(static_cast<std::size_t>(in.GetRestOfTagLength()));
    in.ReadRestOfTag(data.data());
}
