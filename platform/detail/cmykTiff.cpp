// A CMYK TIFF reader: Qt's TIFF reader reads 16-bit inks as colours.
//
// Only the first image file directory is read: its width, height, bits per sample (8 or 16,
// every sample alike), samples per pixel (4 or more: C, M, Y, K, then extra samples such as
// alpha, which are skipped), compression (1 none, 5 LZW, 8 or 32946 deflate), photometric (5
// separated), planar configuration (1 interleaved), predictor (1 none, 2 horizontal
// differences), strip offsets, rows per strip and strip byte counts. Every offset and count is
// checked against the file's size before use, and the picture is limited to kMaxPixels so a
// header cannot make it allocate without bound.
//
// LZW strips are decoded as TIFF writes them: codes of 9 to 12 bits, most significant bit
// first; 256 clears the table, 257 ends the strip, and the code width grows one code before
// the table fills its width (the "early change" every TIFF writer keeps). A strip of the old,
// least-significant-bit-first coding of the first TIFF libraries is refused. The table holds
// at most 4096 strings, each as its last byte, its first byte, its length and the code of the
// string one byte shorter; a code past the table ends the strip as damaged.
#include "platform/detail/cmykTiff.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform_detail {

namespace {

constexpr std::int64_t kMaxPixels = 1LL << 28;  // 256 megapixels: beyond any picture an import takes

class TiffBytes {
public:
    explicit TiffBytes(const QByteArray& bytes) : m_bytes(bytes) {
        if (bytes.size() >= 8 && bytes.startsWith("II*")) m_little = true;
        else if (bytes.size() >= 8 && bytes.startsWith(QByteArray("MM\0*", 4))) m_little = false;
        else m_valid = false;
    }
    [[nodiscard]] bool IsValid() const noexcept { return m_valid; }
    [[nodiscard]] bool IsLittle() const noexcept { return m_little; }
    [[nodiscard]] std::optional<std::uint32_t> U16(std::int64_t at) const {
        if (at < 0 || at + 2 > m_bytes.size()) return std::nullopt;
        const auto a = static_cast<std::uint8_t>(m_bytes[static_cast<qsizetype>(at)]);
        const auto b = static_cast<std::uint8_t>(m_bytes[static_cast<qsizetype>(at + 1)]);
        return m_little ? (a | b << 8) : (a << 8 | b);
    }
    [[nodiscard]] std::optional<std::uint32_t> U32(std::int64_t at) const {
        const auto low = U16(m_little ? at : at + 2);
        const auto high = U16(m_little ? at + 2 : at);
        if (!low || !high) return std::nullopt;
        return *low | *high << 16;
    }

private:
    const QByteArray& m_bytes;
    bool m_little = true;
    bool m_valid = true;
};

struct Field {
    std::uint32_t type = 0;
    std::uint32_t count = 0;
    std::int64_t valueAt = 0;  // where the values lie: in the entry or at its offset
};

// The field's values as numbers (SHORT or LONG); empty when they do not fit the file.
std::vector<std::uint32_t> values(const TiffBytes& tiff, const Field& field, std::int64_t size) {
    constexpr std::uint32_t kShort = 3;
    constexpr std::uint32_t kLong = 4;
    if (field.type != kShort && field.type != kLong) return {};
    const std::int64_t width = field.type == kShort ? 2 : 4;
    if (field.count == 0 || field.valueAt + width * field.count > size) return {};
    std::vector<std::uint32_t> out;
    out.reserve(field.count);
    for (std::uint32_t i = 0; i < field.count; ++i) {
        const std::int64_t at = field.valueAt + width * i;
        const auto v = field.type == kShort ? tiff.U16(at) : tiff.U32(at);
        if (!v) return {};
        out.push_back(*v);
    }
    return out;
}

// Horizontal differencing (predictor 2) undone in place: each sample after a row's first pixel
// was stored less the same sample of the pixel before it, 16-bit samples in the file's order.
void undoDifferences(std::vector<std::uint8_t>& rows, std::int64_t count, std::int64_t rowBytes, std::uint32_t samples,
                     std::int64_t sampleBytes, bool little) {
    const std::int64_t pixelBytes = samples * sampleBytes;
    for (std::int64_t y = 0; y < count; ++y) {
        std::uint8_t* row = rows.data() + y * rowBytes;
        for (std::int64_t at = pixelBytes; at + sampleBytes <= rowBytes; at += sampleBytes) {
            if (sampleBytes == 1) {
                row[at] = static_cast<std::uint8_t>(row[at] + row[at - pixelBytes]);
                continue;
            }
            std::uint8_t* v = row + at;
            const std::uint8_t* p = row + at - pixelBytes;
            const auto read = [little](const std::uint8_t* b) { return little ? (b[0] | b[1] << 8) : (b[0] << 8 | b[1]); };
            const auto sum = static_cast<std::uint16_t>(read(v) + read(p));
            v[little ? 0 : 1] = static_cast<std::uint8_t>(sum & 0xFF);
            v[little ? 1 : 0] = static_cast<std::uint8_t>(sum >> 8);
        }
    }
}

// The strip's LZW codes decoded into out, at least `needed` bytes (then cut to that many);
// false when the codes are damaged or end before.
[[nodiscard]] bool undoLzw(const std::uint8_t* data, std::int64_t count, std::vector<std::uint8_t>& out,
                           std::int64_t needed) {
    constexpr int kClear = 256;
    constexpr int kEnd = 257;
    constexpr int kFirstFree = 258;
    constexpr int kFirstWidth = 9;
    constexpr int kLastWidth = 12;
    constexpr int kTableSize = 1 << kLastWidth;
    // The old coding starts with a clear code written least significant bit first.
    if (count >= 2 && data[0] == 0 && (data[1] & 1) != 0) return false;
    std::vector<std::uint16_t> prefix(kTableSize);
    std::vector<std::uint16_t> length(kTableSize, 1);
    std::vector<std::uint8_t> last(kTableSize);
    std::vector<std::uint8_t> first(kTableSize);
    for (int c = 0; c < 256; ++c) last[c] = first[c] = static_cast<std::uint8_t>(c);
    out.clear();
    out.reserve(static_cast<std::size_t>(needed) + kTableSize);
    const std::int64_t bits = count * 8;
    std::int64_t at = 0;
    int width = kFirstWidth;
    int next = kFirstFree;
    int previous = -1;
    while (static_cast<std::int64_t>(out.size()) < needed && at + width <= bits) {
        int code = 0;
        for (int i = 0; i < width; ++i, ++at) code = code << 1 | (data[at >> 3] >> (7 - (at & 7)) & 1);
        if (code == kEnd) break;
        if (code == kClear) {
            width = kFirstWidth;
            next = kFirstFree;
            previous = -1;
            continue;
        }
        if (previous < 0) {
            if (code > 255) return false;
            out.push_back(static_cast<std::uint8_t>(code));
            previous = code;
            continue;
        }
        if (code > next || (code == next && next == kTableSize)) return false;
        if (next < kTableSize) {
            prefix[next] = static_cast<std::uint16_t>(previous);
            last[next] = first[code == next ? previous : code];
            first[next] = first[previous];
            length[next] = static_cast<std::uint16_t>(length[previous] + 1);
            ++next;
            if (next >= (1 << width) - 1 && width < kLastWidth) ++width;
        }
        const std::size_t start = out.size();
        out.resize(start + length[code]);
        for (int c = code, i = length[code] - 1; i >= 0; --i, c = prefix[c]) out[start + i] = last[c];
        previous = code;
    }
    if (static_cast<std::int64_t>(out.size()) < needed) return false;
    out.resize(static_cast<std::size_t>(needed));
    return true;
}

[[nodiscard]] std::uint8_t inked(std::uint32_t ink, std::uint32_t black) {
    return static_cast<std::uint8_t>((255 - ink) * (255 - black) / 255);
}

}  // namespace

QImage decodeCmykTiff(const QByteArray& bytes) {
    const TiffBytes tiff(bytes);
    if (!tiff.IsValid()) return {};
    const std::int64_t size = bytes.size();
    const auto directory = tiff.U32(4);
    const auto entries = directory ? tiff.U16(*directory) : std::nullopt;
    if (!entries) return {};
    std::uint32_t width = 0, height = 0, samples = 0, compression = 1, photometric = 0, planar = 1, predictor = 1;
    std::uint32_t rowsPerStrip = 0xFFFFFFFF;
    std::vector<std::uint32_t> bitsPerSample, offsets, counts;
    for (std::uint32_t e = 0; e < *entries; ++e) {
        const std::int64_t at = *directory + 2 + 12 * static_cast<std::int64_t>(e);
        const auto tag = tiff.U16(at);
        const auto type = tiff.U16(at + 2);
        const auto count = tiff.U32(at + 4);
        if (!tag || !type || !count) return {};
        const std::int64_t width4 = *type == 3 ? 2 : 4;
        Field field{*type, *count, at + 8};
        if (width4 * *count > 4) {
            const auto offset = tiff.U32(at + 8);
            if (!offset) return {};
            field.valueAt = *offset;
        }
        const std::vector<std::uint32_t> v = values(tiff, field, size);
        const std::uint32_t first = v.empty() ? 0 : v.front();
        switch (*tag) {
            case 256: width = first; break;
            case 257: height = first; break;
            case 258: bitsPerSample = v; break;
            case 259: compression = first; break;
            case 262: photometric = first; break;
            case 273: offsets = v; break;
            case 277: samples = first; break;
            case 278: rowsPerStrip = first; break;
            case 279: counts = v; break;
            case 284: planar = first; break;
            case 317: predictor = first; break;
            default: break;
        }
    }
    constexpr std::uint32_t kSeparated = 5;
    if (photometric != kSeparated || samples < 4 || planar != 1 || width == 0 || height == 0) return {};
    if (bitsPerSample.empty() || (bitsPerSample.front() != 8 && bitsPerSample.front() != 16)) return {};
    for (const std::uint32_t bits : bitsPerSample)
        if (bits != bitsPerSample.front()) return {};
    constexpr std::uint32_t kNone = 1;
    constexpr std::uint32_t kLzw = 5;
    if (compression != kNone && compression != kLzw && compression != 8 && compression != 32946) return {};
    if (predictor != 1 && predictor != 2) return {};
    if (static_cast<std::int64_t>(width) * height > kMaxPixels) return {};
    if (offsets.empty() || offsets.size() != counts.size()) return {};
    const std::int64_t sampleBytes = bitsPerSample.front() / 8;
    const std::int64_t rowBytes = static_cast<std::int64_t>(width) * samples * sampleBytes;
    const std::int64_t stripRows = std::min<std::int64_t>(rowsPerStrip == 0 ? height : rowsPerStrip, height);
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB888);
    if (image.isNull()) return {};
    // The most significant byte of a 16-bit sample: its second in little-endian order.
    const std::int64_t high = sampleBytes == 2 && tiff.IsLittle() ? 1 : 0;
    std::vector<std::uint8_t> plain;
    std::int64_t row = 0;
    for (std::size_t s = 0; s < offsets.size() && row < height; ++s) {
        const std::int64_t rows = std::min<std::int64_t>(stripRows, height - row);
        const std::int64_t needed = rows * rowBytes;
        if (static_cast<std::int64_t>(offsets[s]) + counts[s] > size) return {};
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData()) + offsets[s];
        if (compression == kNone) {
            if (counts[s] < needed) return {};
            plain.assign(data, data + needed);
        } else if (compression == kLzw) {
            if (!undoLzw(data, counts[s], plain, needed)) return {};
        } else {
            plain.resize(static_cast<std::size_t>(needed));
            uLongf length = static_cast<uLongf>(needed);
            const int status = uncompress(plain.data(), &length, data, counts[s]);
            if ((status != Z_OK && status != Z_BUF_ERROR) || static_cast<std::int64_t>(length) != needed) return {};
        }
        if (predictor == 2) undoDifferences(plain, rows, rowBytes, samples, sampleBytes, tiff.IsLittle());
        for (std::int64_t y = 0; y < rows; ++y, ++row) {
            const std::uint8_t* in = plain.data() + y * rowBytes;
            std::uint8_t* out = image.scanLine(static_cast<int>(row));
            for (std::uint32_t x = 0; x < width; ++x, in += samples * sampleBytes, out += 3) {
                const std::uint32_t c = in[0 * sampleBytes + high];
                const std::uint32_t m = in[1 * sampleBytes + high];
                const std::uint32_t yellow = in[2 * sampleBytes + high];
                const std::uint32_t k = in[3 * sampleBytes + high];
                out[0] = inked(c, k);
                out[1] = inked(m, k);
                out[2] = inked(yellow, k);
            }
        }
    }
    return row == height ? image : QImage();
}

}  // namespace platform_detail
