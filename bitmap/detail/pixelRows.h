#pragma once
#include "bitmap/BM_PixelConversion.h"
#include "bitmap/BM_PixelTypes.h"
#include "bitmap/detail/hsvRows.h"
#include "bitmap/detail/simdIntrinsics.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
#define BM_PIXEL_ROWS_SSSE3 1
#else
#define BM_PIXEL_ROWS_SSSE3 0
#endif

// Row converters of the pixel-format conversion. Every format has a reader (pixel x of a row
// into one of three forms: a colour, an HSV value with alpha, a grey level) and, when it can
// be written, a writer (a form into pixel x of a row). convertRow<D, S> puts one reader, one
// form adapter and one writer together at compile time, so each format pair gets its own
// loop with the per-pixel formulas inlined: no format test or call per pixel.
namespace bitmap_detail {

struct HsvAlpha {
    BM_Hsv hsv;
    std::uint8_t a = kBM_Opaque;
};

enum class Form { Color, Hsv, Grey };

[[nodiscard]] inline std::uint16_t readWord(const std::uint8_t* p) noexcept {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline void writeWord(std::uint8_t* p, std::uint16_t w) noexcept {
    p[0] = static_cast<std::uint8_t>(w & 0xFF);
    p[1] = static_cast<std::uint8_t>(w >> 8);
}

// Byte-per-channel colour formats: the byte index of each channel, -1 for none. Four-byte
// pixels are moved as one little-endian word, which the compiler turns into vector shifts.
template <int R, int G, int B, int A, int Size>
struct ByteColorIo {
    static constexpr Form kForm = Form::Color;
    static constexpr int kPixelBytes = Size;
    static constexpr int kR = R;
    static constexpr int kG = G;
    static constexpr int kB = B;
    static constexpr int kA = A;
    static constexpr bool kAsWord = Size == 4 && std::endian::native == std::endian::little;
    [[nodiscard]] static BM_PixelBgra32 Read(const std::uint8_t* row, std::int32_t x) noexcept {
        const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * Size;
        if constexpr (kAsWord) {
            std::uint32_t w;
            std::memcpy(&w, p, sizeof w);
            return BM_MakeColor(channel<R>(w), channel<G>(w), channel<B>(w), channel<A>(w));
        } else if constexpr (A >= 0) {
            return BM_MakeColor(p[R], p[G], p[B], p[A]);
        } else {
            return BM_MakeColor(p[R], p[G], p[B]);
        }
    }
    static void Write(std::uint8_t* row, std::int32_t x, BM_PixelBgra32 c) noexcept {
        std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * Size;
        if constexpr (kAsWord) {
            const std::uint32_t w = (std::uint32_t{c.r} << (8 * R)) | (std::uint32_t{c.g} << (8 * G)) |
                                    (std::uint32_t{c.b} << (8 * B)) | (std::uint32_t{c.a} << (8 * A));
            std::memcpy(p, &w, sizeof w);
        } else {
            WriteBytes(row, x, c);
        }
    }
    // A three-byte pixel from the low 24 bits of a little-endian word.
    [[nodiscard]] static BM_PixelBgra32 ReadPacked(std::uint64_t v) noexcept {
        static_assert(Size == 3);
        return BM_MakeColor(static_cast<std::uint8_t>(v >> (8 * R)), static_cast<std::uint8_t>(v >> (8 * G)),
                            static_cast<std::uint8_t>(v >> (8 * B)));
    }
    // Byte by byte: what the word-wise group loop leaves over at the end of a row.
    static void WriteBytes(std::uint8_t* row, std::int32_t x, BM_PixelBgra32 c) noexcept {
        std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * Size;
        p[R] = c.r;
        p[G] = c.g;
        p[B] = c.b;
        if constexpr (A >= 0) p[A] = c.a;
    }

private:
    template <int Index>
    [[nodiscard]] static std::uint8_t channel(std::uint32_t w) noexcept {
        return static_cast<std::uint8_t>(w >> (8 * Index));
    }
};

template <bool HasAlpha>
struct HsvIo {
    static constexpr Form kForm = Form::Hsv;
    static constexpr int kSize = HasAlpha ? 4 : 3;
    [[nodiscard]] static HsvAlpha Read(const std::uint8_t* row, std::int32_t x) noexcept {
        const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * kSize;
        HsvAlpha out;
        out.hsv.h = p[0];
        out.hsv.s = p[1];
        out.hsv.v = p[2];
        out.a = HasAlpha ? p[3] : kBM_Opaque;
        return out;
    }
    static void Write(std::uint8_t* row, std::int32_t x, HsvAlpha c) noexcept {
        std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * kSize;
        p[0] = c.hsv.h;
        p[1] = c.hsv.s;
        p[2] = c.hsv.v;
        if constexpr (HasAlpha) p[3] = c.a;
    }
};

template <BM_PixelBgra32 (*Decode)(std::uint16_t) noexcept, std::uint16_t (*Encode)(BM_PixelBgra32) noexcept>
struct Word16Io {
    static constexpr Form kForm = Form::Color;
    [[nodiscard]] static BM_PixelBgra32 Read(const std::uint8_t* row, std::int32_t x) noexcept {
        return Decode(readWord(row + static_cast<std::ptrdiff_t>(x) * 2));
    }
    static void Write(std::uint8_t* row, std::int32_t x, BM_PixelBgra32 c) noexcept {
        writeWord(row + static_cast<std::ptrdiff_t>(x) * 2, Encode(c));
    }
};

struct Pixel8Io {
    static constexpr Form kForm = Form::Color;
    [[nodiscard]] static BM_PixelBgra32 Read(const std::uint8_t* row, std::int32_t x) noexcept {
        return BM_ColorFromPixel8(row[x]);
    }
    static void Write(std::uint8_t* row, std::int32_t x, BM_PixelBgra32 c) noexcept {
        row[x] = BM_Pixel8FromColor(c);
    }
};

struct Gray8Io {
    static constexpr Form kForm = Form::Grey;
    [[nodiscard]] static std::uint8_t Read(const std::uint8_t* row, std::int32_t x) noexcept { return row[x]; }
    static void Write(std::uint8_t* row, std::int32_t x, std::uint8_t level) noexcept { row[x] = level; }
};

// Sub-byte grey formats: read only.
template <int Bits, std::uint8_t (*Widen)(std::uint8_t) noexcept>
struct SubByteIo {
    static constexpr Form kForm = Form::Grey;
    static constexpr int kPerByte = 8 / Bits;
    [[nodiscard]] static constexpr std::uint8_t Read(const std::uint8_t* row, std::int32_t x) noexcept {
        return Widen(BM_SubBytePixel<Bits>(row[x / kPerByte], x % kPerByte));
    }
};

template <class P> struct PixelIo;
template <> struct PixelIo<BM_PixelBgra32> : ByteColorIo<2, 1, 0, 3, 4> {};
template <> struct PixelIo<BM_PixelRgba32> : ByteColorIo<0, 1, 2, 3, 4> {};
template <> struct PixelIo<BM_PixelArgb32> : ByteColorIo<1, 2, 3, 0, 4> {};
template <> struct PixelIo<BM_PixelGbar32> : ByteColorIo<3, 0, 1, 2, 4> {};
template <> struct PixelIo<BM_PixelBgr24> : ByteColorIo<2, 1, 0, -1, 3> {};
template <> struct PixelIo<BM_PixelRgb24> : ByteColorIo<0, 1, 2, -1, 3> {};
template <> struct PixelIo<BM_PixelHsva32> : HsvIo<true> {};
template <> struct PixelIo<BM_PixelHsv24> : HsvIo<false> {};
template <> struct PixelIo<BM_PixelBgra16> : Word16Io<BM_ColorFromBgra16, BM_Bgra16FromColor> {};
template <> struct PixelIo<BM_PixelArgb16> : Word16Io<BM_ColorFromArgb16, BM_Argb16FromColor> {};
template <> struct PixelIo<BM_Pixel8> : Pixel8Io {};
template <> struct PixelIo<BM_PixelGray8> : Gray8Io {};
template <> struct PixelIo<BM_Pixel4> : SubByteIo<4, BM_GreyFromPixel4> {};
template <> struct PixelIo<BM_Pixel2> : SubByteIo<2, BM_GreyFromPixel2> {};
template <> struct PixelIo<BM_Pixel1> : SubByteIo<1, BM_GreyFromPixel1> {};

// The value of one source form in a destination form.
template <Form To, class From>
[[nodiscard]] inline auto toForm(const From& value) noexcept {
    if constexpr (std::is_same_v<From, BM_PixelBgra32>) {
        if constexpr (To == Form::Color) return value;
        else if constexpr (To == Form::Hsv) return HsvAlpha{BM_RgbToHsv(value.r, value.g, value.b), value.a};
        else return BM_GreyOf(value.r, value.g, value.b);
    } else if constexpr (std::is_same_v<From, HsvAlpha>) {
        if constexpr (To == Form::Color) return BM_HsvToRgb(value.hsv, value.a);
        else if constexpr (To == Form::Hsv) return value;
        else return value.hsv.v;  // the largest channel of the HSV colour is always V
    } else {
        static_assert(std::is_same_v<From, std::uint8_t>);
        if constexpr (To == Form::Color) return BM_ColorFromGrey(value);
        else if constexpr (To == Form::Hsv) return HsvAlpha{BM_Hsv{0, 0, value}, kBM_Opaque};
        else return value;
    }
}

// Pixel8 and the grey levels meet as bytes: a grey level is the Pixel8 byte itself, and a
// Pixel8 byte is the Gray8 level, neither packed nor unpacked as a colour.
template <class D, class S>
inline constexpr bool kCopiesLevelByte =
    (std::is_same_v<D, BM_Pixel8> && PixelIo<S>::kForm == Form::Grey) ||
    (std::is_same_v<D, BM_PixelGray8> && std::is_same_v<S, BM_Pixel8>);

template <class P>
[[nodiscard]] constexpr int colorPixelBytes() noexcept {
    if constexpr (requires { PixelIo<P>::kPixelBytes; }) return PixelIo<P>::kPixelBytes;
    else return 0;
}
// Three-byte colour into four-byte colour goes four pixels at a time: twelve source bytes read
// as two overlapping words, four whole destination words written.
template <class D, class S>
inline constexpr bool kWritesBytewise = colorPixelBytes<S>() == 3 && colorPixelBytes<D>() == 4;

// The portable loop, and the reference the vector kernel is tested against.
template <class D, class S>
void convertRow3To4Portable(std::uint8_t* dst, const std::uint8_t* src, std::int32_t width) noexcept {
    using In = PixelIo<S>;
    using Out = PixelIo<D>;
    std::int32_t x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 4 <= width; x += 4) {
            const std::uint8_t* p = src + static_cast<std::ptrdiff_t>(x) * 3;
            std::uint64_t low;
            std::uint64_t high;
            std::memcpy(&low, p, sizeof low);       // bytes 0..7
            std::memcpy(&high, p + 4, sizeof high);  // bytes 4..11
            Out::Write(dst, x, In::ReadPacked(low));
            Out::Write(dst, x + 1, In::ReadPacked(low >> 24));
            Out::Write(dst, x + 2, In::ReadPacked(high >> 16));
            Out::Write(dst, x + 3, In::ReadPacked(high >> 40));
        }
    }
    for (; x < width; ++x)
        Out::WriteBytes(dst, x, In::Read(src, x));
}

// Converts width pixels from the start of src into the start of dst: the portable loop, and
// the reference the vector kernels are tested against.
template <class D, class S>
void convertRowPortable(std::uint8_t* dst, const std::uint8_t* src, std::int32_t width) noexcept {
    using In = PixelIo<S>;
    using Out = PixelIo<D>;
    if constexpr (kWritesBytewise<D, S>) {
        convertRow3To4Portable<D, S>(dst, src, width);
        return;
    }
    for (std::int32_t x = 0; x < width; ++x) {
        if constexpr (kCopiesLevelByte<D, S>) {
            std::uint8_t level;
            if constexpr (In::kForm == Form::Grey) level = In::Read(src, x);
            else level = src[x];
            dst[x] = level;
        } else if constexpr (kWritesBytewise<D, S>) {
            Out::WriteBytes(dst, x, In::Read(src, x));
        } else {
            Out::Write(dst, x, toForm<Out::kForm>(In::Read(src, x)));
        }
    }
}

// Pairs of byte-per-channel colour formats (three or four bytes a pixel) only move bytes:
// one byte shuffle converts four pixels.
template <class D, class S>
inline constexpr bool kShufflesBytes = colorPixelBytes<S>() != 0 && colorPixelBytes<D>() != 0;

#if BM_PIXEL_ROWS_SSSE3
// The shuffle taking four source pixels (the low 12 or all 16 bytes of a vector) to four
// destination pixels; bytes with no source channel (the alpha of a three-byte source, the
// top four bytes for a three-byte destination) come out zero.
template <class D, class S>
[[nodiscard]] constexpr std::array<std::int8_t, 16> byteShuffle() noexcept {
    using In = PixelIo<S>;
    using Out = PixelIo<D>;
    std::array<std::int8_t, 16> mask{};
    mask.fill(-128);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < Out::kPixelBytes; ++j) {
            int from = -1;
            if (j == Out::kR) from = In::kR;
            else if (j == Out::kG) from = In::kG;
            else if (j == Out::kB) from = In::kB;
            else if (j == Out::kA) from = In::kA;
            if (from >= 0)
                mask[static_cast<std::size_t>(Out::kPixelBytes * i + j)] =
                    static_cast<std::int8_t>(In::kPixelBytes * i + from);
        }
    }
    return mask;
}

// Four pixels per shuffle. A vector is read and written whole (16 bytes for 12 with
// three-byte pixels), so the loop stops six pixels before the end of the row and the
// portable loop finishes it, rewriting the bytes the last vector wrote past its pixels.
template <class D, class S>
__attribute__((target("ssse3"))) void convertRowSsse3(std::uint8_t* dst, const std::uint8_t* src,
                                                      std::int32_t width) noexcept {
    using In = PixelIo<S>;
    using Out = PixelIo<D>;
    static constexpr std::array<std::int8_t, 16> kMask = byteShuffle<D, S>();
    const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kMask.data()));
    // An opaque alpha where the destination has alpha and the source has none.
    const __m128i alpha = (Out::kA >= 0 && In::kA < 0)
                              ? _mm_set1_epi32(static_cast<int>(0xFFu << (8 * (Out::kA < 0 ? 0 : Out::kA))))
                              : _mm_setzero_si128();
    std::int32_t x = 0;
    for (; x + 6 <= width; x += 4) {
        const __m128i v =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + static_cast<std::ptrdiff_t>(x) * In::kPixelBytes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + static_cast<std::ptrdiff_t>(x) * Out::kPixelBytes),
                         _mm_or_si128(_mm_shuffle_epi8(v, mask), alpha));
    }
    convertRowPortable<D, S>(dst + static_cast<std::ptrdiff_t>(x) * Out::kPixelBytes,
                             src + static_cast<std::ptrdiff_t>(x) * In::kPixelBytes, width - x);
}

[[nodiscard]] inline bool hasSsse3() noexcept {
    static const bool has = __builtin_cpu_supports("ssse3") != 0;
    return has;
}
#endif

template <class D, class S>
inline constexpr bool kWidensSubBytes = requires { PixelIo<S>::kPerByte; };

// Pairs with a three-byte colour side and another side that is neither HSV nor a byte
// colour go through Bgra32 in short runs: the three-byte side is then a byte shuffle. The
// bytes are those of the direct loop, which also meets every colour as Bgra32.
template <class D, class S>
inline constexpr bool kGoesThroughBgra32 =
    !kShufflesBytes<D, S> && !kCopiesLevelByte<D, S> && !kWidensSubBytes<D, S> && PixelIo<S>::kForm != Form::Hsv &&
    PixelIo<D>::kForm != Form::Hsv && (colorPixelBytes<D>() == 3 || colorPixelBytes<S>() == 3);

// Where pixel x starts in a row (x a multiple of 8 for the sub-byte formats).
template <class P>
[[nodiscard]] constexpr std::ptrdiff_t rowOffset(std::int32_t x) noexcept {
    if constexpr (requires { PixelIo<P>::kPerByte; }) return x / PixelIo<P>::kPerByte;
    else return static_cast<std::ptrdiff_t>(x) * static_cast<std::ptrdiff_t>(sizeof(P));
}

// Sub-byte grey sources are widened to grey levels a whole byte at a time, then converted as
// Gray8, which gives the same bytes: a grey level is what the sub-byte reader hands on too.
// The loop over whole bytes has a fixed number of levels a byte, which the compiler vectorises.
template <class S>
void widenSubBytes(std::uint8_t* levels, const std::uint8_t* src, std::int32_t width) noexcept {
    using In = PixelIo<S>;
    constexpr int kPerByte = In::kPerByte;
    const std::int32_t whole = width / kPerByte;
    for (std::int32_t i = 0; i < whole; ++i) {
        const std::uint8_t byte = src[i];
        for (int k = 0; k < kPerByte; ++k)
            levels[static_cast<std::ptrdiff_t>(i) * kPerByte + k] = In::Read(&byte, k);
    }
    for (std::int32_t x = whole * kPerByte; x < width; ++x)
        levels[x] = In::Read(src, x);
}

#if BM_PIXEL_ROWS_SSSE3
// The same levels 64 pixels at a time with AVX-512 (VBMI): each eight pixels' source bytes go
// into one 64-bit lane, a multishift takes each pixel's bits (the first pixel in the high
// bits of its byte) into a byte of its own, and a table of at most sixteen gives its level.
template <class S>
struct SubByteWidening {
    std::array<std::uint8_t, 64> spread{};  // byte 8q + m: source byte kBits * q + m
    std::array<std::uint8_t, 64> shift{};   // byte 8q + i: where pixel i's bits start in lane q
    std::array<std::uint8_t, 64> level{};   // the level of each value, in every 16-byte lane
};

template <class S>
[[nodiscard]] constexpr SubByteWidening<S> subByteWidening() noexcept {
    using In = PixelIo<S>;
    constexpr int kPerByte = In::kPerByte;
    constexpr int kBits = 8 / kPerByte;
    SubByteWidening<S> w;
    for (int q = 0; q < 8; ++q)
        for (int i = 0; i < 8; ++i) {
            const auto at = static_cast<std::size_t>(8 * q + i);
            w.spread[at] = static_cast<std::uint8_t>(i < kBits ? kBits * q + i : 0);
            w.shift[at] = static_cast<std::uint8_t>(8 * (i / kPerByte) + 8 - kBits - kBits * (i % kPerByte));
        }
    for (int byte = 0; byte < 64; ++byte) {
        std::uint8_t row[1] = {static_cast<std::uint8_t>((byte % 16) << (8 - kBits))};
        w.level[static_cast<std::size_t>(byte)] = byte % 16 < (1 << kBits) ? In::Read(row, 0) : 0;
    }
    return w;
}

template <class S>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"))) void widenSubBytesAvx512(
    std::uint8_t* levels, const std::uint8_t* src, std::int32_t width) noexcept {
    constexpr int kPerByte = PixelIo<S>::kPerByte;
    constexpr int kBits = 8 / kPerByte;
    alignas(64) static constexpr SubByteWidening<S> kWidening = subByteWidening<S>();
    const __m512i spread = _mm512_load_si512(kWidening.spread.data());
    const __m512i shift = _mm512_load_si512(kWidening.shift.data());
    const __m512i level = _mm512_load_si512(kWidening.level.data());
    const __m512i valueBits = _mm512_set1_epi8(static_cast<char>((1 << kBits) - 1));
    std::int32_t x = 0;
    for (; x + 64 <= width; x += 64) {
        const std::uint8_t* p = src + x / kPerByte;  // 8 * kBits bytes
        __m512i bytes;
        if constexpr (kBits == 4) bytes = _mm512_zextsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
        else if constexpr (kBits == 2) bytes = _mm512_zextsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        else bytes = _mm512_zextsi128_si512(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
        const __m512i values =
            _mm512_and_si512(_mm512_multishift_epi64_epi8(shift, _mm512_permutexvar_epi8(spread, bytes)), valueBits);
        _mm512_storeu_si512(levels + x, _mm512_shuffle_epi8(level, values));
    }
    widenSubBytes<S>(levels + x, src + x / kPerByte, width - x);
}
#endif

// Between the two 16-bit formats the fields and the flag move unchanged: a word-wise loop the
// compiler vectorises, the same words as decoding to a colour and encoding it again.
template <class D, class S>
inline constexpr bool kMovesWord16Fields =
    (std::is_same_v<D, BM_PixelBgra16> && std::is_same_v<S, BM_PixelArgb16>) ||
    (std::is_same_v<D, BM_PixelArgb16> && std::is_same_v<S, BM_PixelBgra16>);

template <class D, class S>
void moveWord16Fields(std::uint8_t* dst, const std::uint8_t* src, std::int32_t width) noexcept {
    for (std::int32_t x = 0; x < width; ++x) {
        std::uint16_t word;
        std::memcpy(&word, src + static_cast<std::ptrdiff_t>(x) * 2, sizeof word);
        if constexpr (std::is_same_v<D, BM_PixelBgra16>) word = BM_Bgra16FromArgb16(word);
        else word = BM_Argb16FromBgra16(word);
        std::memcpy(dst + static_cast<std::ptrdiff_t>(x) * 2, &word, sizeof word);
    }
}

template <class P>
inline constexpr bool kIsHsv = PixelIo<P>::kForm == Form::Hsv;

// The byte colour format whose bytes an HSV format moves like: H, S, V and A sit where R, G, B
// and A do, so a copy between the two HSV formats is that byte shuffle.
template <class P>
using HsvBytesAs = std::conditional_t<std::is_same_v<P, BM_PixelHsva32>, BM_PixelRgba32, BM_PixelRgb24>;

// Colour into HSV and HSV into colour go in runs through the two four-byte forms, Bgra32 and
// Hsva32, with the HSV step eight pixels at a time. The bytes are those of the direct loop,
// which also meets every colour as Bgra32 and every HSV value as H, S, V with an alpha. Grey
// levels take no part: the direct loop is a byte move there.
template <class D, class S>
inline constexpr bool kGoesThroughHsva32 =
    (kIsHsv<D> && PixelIo<S>::kForm == Form::Color) || (kIsHsv<S> && PixelIo<D>::kForm == Form::Color);

template <class D, class S>
void convertRow(std::uint8_t* dst, const std::uint8_t* src, std::int32_t width) noexcept;

// Formats of whole bytes, one byte a channel: the byte colour formats and HSV.
template <class P>
inline constexpr bool kIsBytePixel = colorPixelBytes<P>() != 0 || kIsHsv<P>;

// Where B, G, R, A (colour) or H, S, V, A (HSV) sit in a pixel of P; -1 for none.
template <class P>
[[nodiscard]] constexpr std::array<int, 4> canonicalBytes() noexcept {
    if constexpr (std::is_same_v<P, BM_PixelHsva32>) return {0, 1, 2, 3};
    else if constexpr (std::is_same_v<P, BM_PixelHsv24>) return {0, 1, 2, -1};
    else return {PixelIo<P>::kB, PixelIo<P>::kG, PixelIo<P>::kR, PixelIo<P>::kA};
}

template <class P>
[[nodiscard]] constexpr BytePlan loadPlan() noexcept {
    constexpr std::array<int, 4> at = canonicalBytes<P>();
    BytePlan plan;
    plan.pixelBytes = static_cast<int>(rowOffset<P>(1));
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 4; ++j)
            plan.index[static_cast<std::size_t>(4 * i + j)] =
                static_cast<std::uint8_t>(i * plan.pixelBytes + (at[static_cast<std::size_t>(j)] < 0 ? 0 : at[static_cast<std::size_t>(j)]));
    plan.fill = at[3] < 0 ? 0xFF000000u : 0u;
    for (int i = 0; i < 32; ++i)
        for (int k = 0; k < 4; ++k)
            plan.wide[static_cast<std::size_t>(64 * (k / 2) + 2 * i + k % 2)] =
                static_cast<std::uint8_t>(i * plan.pixelBytes + (at[static_cast<std::size_t>(k)] < 0 ? 0 : at[static_cast<std::size_t>(k)]));
    return plan;
}

template <class P>
[[nodiscard]] constexpr BytePlan storePlan() noexcept {
    constexpr std::array<int, 4> at = canonicalBytes<P>();
    BytePlan plan;
    plan.pixelBytes = static_cast<int>(rowOffset<P>(1));
    for (int byte = 0; byte < 16 * plan.pixelBytes; ++byte) {
        const int i = byte / plan.pixelBytes;
        const int j = byte % plan.pixelBytes;
        int k = 0;
        while (at[static_cast<std::size_t>(k)] != j) ++k;
        plan.index[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(4 * i + k);
    }
    for (int byte = 0; byte < 32 * plan.pixelBytes; ++byte) {
        const int i = byte / plan.pixelBytes;
        const int j = byte % plan.pixelBytes;
        int k = 0;
        while (at[static_cast<std::size_t>(k)] != j) ++k;
        plan.wide[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(64 * (k / 2) + 2 * i + k % 2);
    }
    return plan;
}

// Pairs of a 16-bit or Pixel8 side and a byte colour or HSV side go in one pass
// with AVX-512 (VBMI): each side read into or written from four-byte pixels in a register,
// with the HSV step between where one side is HSV. Other processors take the runs through
// Bgra32 below.
template <class P>
[[nodiscard]] constexpr RowPixels rowPixelsOf() noexcept {
    if constexpr (std::is_same_v<P, BM_PixelBgra16>) return RowPixels::Bgra16;
    else if constexpr (std::is_same_v<P, BM_PixelArgb16>) return RowPixels::Argb16;
    else if constexpr (std::is_same_v<P, BM_Pixel8>) return RowPixels::Pixel8;
    else return RowPixels::Bytes;
}

template <class P>
inline constexpr bool kIsWord16 = std::is_same_v<P, BM_PixelBgra16> || std::is_same_v<P, BM_PixelArgb16>;

template <class P>
inline constexpr bool kIsPackedColour =
    std::is_same_v<P, BM_PixelBgra16> || std::is_same_v<P, BM_PixelArgb16> || std::is_same_v<P, BM_Pixel8>;

template <class D, class S>
inline constexpr bool kConvertsByLayouts = (kIsPackedColour<D> && kIsBytePixel<S>) ||
                                           (kIsBytePixel<D> && kIsPackedColour<S>);

// Between Pixel8 or grey levels and the 16-bit formats, and from the 16-bit formats into
// Pixel8, one small word or byte becomes another: the fields move by shifts and masks in a
// loop the compiler vectorises, the same values as the colour the portable loop passes on.
template <class D, class S>
inline constexpr bool kRepacksSmallPixels =
    (kIsWord16<D> && (std::is_same_v<S, BM_Pixel8> || std::is_same_v<S, BM_PixelGray8>)) ||
    (std::is_same_v<D, BM_Pixel8> && kIsWord16<S>);

template <class D, class S>
[[nodiscard]] inline std::uint16_t repackedPixel(std::uint16_t v) noexcept {
    if constexpr (kIsWord16<D>) {
        // Five-bit fields of the colour of a byte: a grey level keeps its top five bits in
        // each; a 2-3-3 byte's fields go to the top of theirs.
        std::uint16_t red;
        std::uint16_t green;
        std::uint16_t blue;
        if constexpr (std::is_same_v<S, BM_PixelGray8>) {
            red = green = blue = static_cast<std::uint16_t>(v >> 3);
        } else {
            red = static_cast<std::uint16_t>((v & 3) << 3);
            green = static_cast<std::uint16_t>(((v >> 2) & 7) << 2);
            blue = static_cast<std::uint16_t>((v >> 5) << 2);
        }
        if constexpr (std::is_same_v<D, BM_PixelBgra16>)
            return static_cast<std::uint16_t>(red | (green << 5) | (blue << 10) | 0x8000u);
        else
            return static_cast<std::uint16_t>(1u | (red << 1) | (green << 6) | (blue << 11));
    } else {
        // A 2-3-3 byte keeps the top bits of the five-bit fields.
        std::uint16_t red;
        std::uint16_t green;
        std::uint16_t blue;
        if constexpr (std::is_same_v<S, BM_PixelBgra16>) {
            red = v & 31;
            green = (v >> 5) & 31;
            blue = (v >> 10) & 31;
        } else {
            red = (v >> 1) & 31;
            green = (v >> 6) & 31;
            blue = (v >> 11) & 31;
        }
        return static_cast<std::uint16_t>(((blue << 3) & 0xE0) | (green & 0x1C) | (red >> 3));
    }
}

template <class D, class S>
void repackSmallPixels(std::uint8_t* dst, const std::uint8_t* src, std::int32_t width) noexcept {
    for (std::int32_t x = 0; x < width; ++x) {
        std::uint16_t v;
        if constexpr (kIsWord16<S>) std::memcpy(&v, src + static_cast<std::ptrdiff_t>(x) * 2, sizeof v);
        else v = src[x];
        const std::uint16_t out = repackedPixel<D, S>(v);
        if constexpr (kIsWord16<D>) std::memcpy(dst + static_cast<std::ptrdiff_t>(x) * 2, &out, sizeof out);
        else dst[x] = static_cast<std::uint8_t>(out);
    }
}

#if BM_PIXEL_ROWS_SSSE3
template <class D, class S>
__attribute__((target("avx2"))) void repackSmallPixelsAvx2(std::uint8_t* dst, const std::uint8_t* src,
                                                           std::int32_t width) noexcept {
    repackSmallPixels<D, S>(dst, src, width);
}
#endif

template <class D, class S>
[[nodiscard]] constexpr RowStep rowStepOf() noexcept {
    if constexpr (kIsHsv<D> && !kIsHsv<S>) return RowStep::ToHsv;
    else if constexpr (kIsHsv<S> && !kIsHsv<D>) return RowStep::ToColour;
    else return RowStep::None;
}

template <class P>
[[nodiscard]] constexpr RowLayout rowLayoutOf(bool forLoad) noexcept {
    RowLayout layout;
    layout.pixels = rowPixelsOf<P>();
    if constexpr (kIsBytePixel<P>) layout.plan = forLoad ? loadPlan<P>() : storePlan<P>();
    return layout;
}

template <class D, class S>
void convertRowThroughHsva32(std::uint8_t* dst, const std::uint8_t* src, std::int32_t width) noexcept {
    constexpr std::int32_t kRun = 256;
    alignas(32) std::uint8_t colour[kRun * 4];
    alignas(32) std::uint8_t hsv[kRun * 4];
    for (std::int32_t x = 0; x < width; x += kRun) {
        const std::int32_t n = width - x < kRun ? width - x : kRun;
        std::uint8_t* out = dst + rowOffset<D>(x);
        const std::uint8_t* in = src + rowOffset<S>(x);
        if constexpr (!kIsBytePixel<D> || !kIsBytePixel<S>) {
            // A 16-bit or Pixel8 side: its own kernel or loop to or from Bgra32, and Bgra32's pair.
            convertRow<BM_PixelBgra32, S>(colour, in, n);
            convertRow<D, BM_PixelBgra32>(out, colour, n);
        } else if constexpr (kIsHsv<D>) {
            const std::uint8_t* bgra = in;
            if constexpr (!std::is_same_v<S, BM_PixelBgra32>) {
                convertRow<BM_PixelBgra32, S>(colour, in, n);
                bgra = colour;
            }
            if constexpr (std::is_same_v<D, BM_PixelHsva32>) {
                hsvaFromBgra32Vector(out, bgra, n);
            } else {
                hsvaFromBgra32Vector(hsv, bgra, n);
                convertRow<HsvBytesAs<D>, BM_PixelRgba32>(out, hsv, n);
            }
        } else {
            const std::uint8_t* hsva = in;
            if constexpr (!std::is_same_v<S, BM_PixelHsva32>) {
                convertRow<BM_PixelRgba32, HsvBytesAs<S>>(hsv, in, n);  // alpha opaque
                hsva = hsv;
            }
            if constexpr (std::is_same_v<D, BM_PixelBgra32>) {
                bgra32FromHsvaVector(out, hsva, n);
            } else {
                bgra32FromHsvaVector(colour, hsva, n);
                convertRow<D, BM_PixelBgra32>(out, colour, n);
            }
        }
    }
}

// Bgra32 to and from the 16-bit formats eight pixels at a time with AVX2: the fields of
// BM_ColorFromBgra16 and friends, each moved by its shifts in 32-bit lanes.

#if BM_PIXEL_ROWS_SSSE3
using Word16U32x8 = std::uint32_t __attribute__((vector_size(32)));
using Word16U16x8 = std::uint16_t __attribute__((vector_size(16)));

template <class S>
__attribute__((target("avx2"))) void bgra32FromWord16Avx2(std::uint8_t* dst, const std::uint8_t* src,
                                                           std::int32_t width) noexcept {
    std::int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        Word16U16x8 words;
        std::memcpy(&words, src + static_cast<std::ptrdiff_t>(x) * 2, sizeof words);
        const auto w = __builtin_convertvector(words, Word16U32x8);
        Word16U32x8 out;
        if constexpr (std::is_same_v<S, BM_PixelBgra16>) {
            out = (((w >> 10) & 31) << 3) | (((w >> 5) & 31) << 11) | ((w & 31) << 19) | ((0 - (w >> 15)) << 24);
        } else {
            out = (((w >> 11) & 31) << 3) | (((w >> 6) & 31) << 11) | (((w >> 1) & 31) << 19) | ((0 - (w & 1)) << 24);
        }
        std::memcpy(dst + static_cast<std::ptrdiff_t>(x) * 4, &out, sizeof out);
    }
    convertRowPortable<BM_PixelBgra32, S>(dst + static_cast<std::ptrdiff_t>(x) * 4,
                                          src + static_cast<std::ptrdiff_t>(x) * 2, width - x);
}

template <class D>
__attribute__((target("avx2"))) void word16FromBgra32Avx2(std::uint8_t* dst, const std::uint8_t* src,
                                                           std::int32_t width) noexcept {
    std::int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        Word16U32x8 w;
        std::memcpy(&w, src + static_cast<std::ptrdiff_t>(x) * 4, sizeof w);
        const Word16U32x8 blue = (w >> 3) & 31;
        const Word16U32x8 green = (w >> 11) & 31;
        const Word16U32x8 red = (w >> 19) & 31;
        const auto flag = reinterpret_cast<Word16U32x8>((w >> 24) >= kBM_OneBitAlphaThreshold) & 1;
        Word16U32x8 word;
        if constexpr (std::is_same_v<D, BM_PixelBgra16>) word = red | (green << 5) | (blue << 10) | (flag << 15);
        else word = flag | (red << 1) | (green << 6) | (blue << 11);
        const auto out = __builtin_convertvector(word, Word16U16x8);
        std::memcpy(dst + static_cast<std::ptrdiff_t>(x) * 2, &out, sizeof out);
    }
    convertRowPortable<D, BM_PixelBgra32>(dst + static_cast<std::ptrdiff_t>(x) * 2,
                                          src + static_cast<std::ptrdiff_t>(x) * 4, width - x);
}
#endif

// Byte colour formats other than Bgra32 meet the 16-bit formats through Bgra32 in runs when
// the 16-bit side has a vector kernel: a byte shuffle, then the kernel.
template <class D, class S>
inline constexpr bool kWord16ThroughBgra32 =
    (kIsWord16<D> && colorPixelBytes<S>() != 0 && !std::is_same_v<S, BM_PixelBgra32>) ||
    (kIsWord16<S> && colorPixelBytes<D>() != 0 && !std::is_same_v<D, BM_PixelBgra32>);

// Four-byte colour into grey levels: the grey of a colour is its largest channel, so with the
// alpha byte cleared it is the largest of the pixel's four bytes. Sixteen pixels at a time.
template <class D, class S>
inline constexpr bool kTakesGreyOfWords = std::is_same_v<D, BM_PixelGray8> && colorPixelBytes<S>() == 4;

#if BM_PIXEL_ROWS_SSSE3
[[nodiscard]] inline bool hasSse41() noexcept {
    static const bool has = __builtin_cpu_supports("sse4.1") != 0;
    return has;
}

// The largest byte of each of four pixels, in the low byte of its 32-bit lane.
__attribute__((target("sse4.1"), always_inline)) inline __m128i largestBytes(const std::uint8_t* p,
                                                                           __m128i keep) noexcept {
    const __m128i w = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), keep);
    __m128i m = _mm_max_epu8(w, _mm_srli_epi32(w, 8));
    m = _mm_max_epu8(m, _mm_srli_epi32(m, 16));
    return _mm_and_si128(m, _mm_set1_epi32(0xFF));
}

template <class S>
__attribute__((target("sse4.1"))) void greyOfWordsSse41(std::uint8_t* dst, const std::uint8_t* src,
                                                        std::int32_t width) noexcept {
    const __m128i keep = _mm_set1_epi32(static_cast<int>(~(0xFFu << (8 * PixelIo<S>::kA))));
    std::int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const std::uint8_t* p = src + static_cast<std::ptrdiff_t>(x) * 4;
        const __m128i low = _mm_packus_epi32(largestBytes(p, keep), largestBytes(p + 16, keep));
        const __m128i high = _mm_packus_epi32(largestBytes(p + 32, keep), largestBytes(p + 48, keep));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(low, high));
    }
    convertRowPortable<BM_PixelGray8, S>(dst + x, src + static_cast<std::ptrdiff_t>(x) * 4, width - x);
}
#endif

// 16-bit colour into grey levels: widening keeps the order of the fields, so the level is the
// largest of the three fields, widened. Sixteen pixels at a time.
template <class D, class S>
inline constexpr bool kTakesGreyOfWord16 = std::is_same_v<D, BM_PixelGray8> && kIsWord16<S>;

#if BM_PIXEL_ROWS_SSSE3
using Word16U16x16 = std::uint16_t __attribute__((vector_size(32)));
using Word16U8x16 = std::uint8_t __attribute__((vector_size(16)));

template <class S>
__attribute__((target("avx2"))) void greyOfWord16Avx2(std::uint8_t* dst, const std::uint8_t* src,
                                                       std::int32_t width) noexcept {
    // Red's field starts at bit 0 of a Bgra16 word, at bit 1 of an Argb16 word; green and blue
    // follow it.
    constexpr int kRed = std::is_same_v<S, BM_PixelBgra16> ? 0 : 1;
    std::int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        Word16U16x16 w;
        std::memcpy(&w, src + static_cast<std::ptrdiff_t>(x) * 2, sizeof w);
        const Word16U16x16 red = (w >> kRed) & 31;
        const Word16U16x16 green = (w >> (kRed + 5)) & 31;
        const Word16U16x16 blue = (w >> (kRed + 10)) & 31;
        Word16U16x16 largest = red > green ? red : green;
        largest = largest > blue ? largest : blue;
        const auto level = __builtin_convertvector(largest << 3, Word16U8x16);
        std::memcpy(dst + x, &level, sizeof level);
    }
    convertRowPortable<BM_PixelGray8, S>(dst + x, src + static_cast<std::ptrdiff_t>(x) * 2, width - x);
}
#endif

// Three-byte pixels into grey levels: the level is the largest of a colour's three bytes, or an
// HSV pixel's V byte. Thirty-two pixels a round with AVX-512 (VBMI), each byte picked from the
// 96 source bytes by a two-register permutation; the row's end read and written masked.
template <class D, class S>
inline constexpr bool kTakesGreyOfTriples =
    std::is_same_v<D, BM_PixelGray8> && (colorPixelBytes<S>() == 3 || std::is_same_v<S, BM_PixelHsv24>);

#if BM_PIXEL_ROWS_SSSE3
[[nodiscard]] constexpr std::uint64_t lowByteMask(int n) noexcept {
    return n <= 0 ? 0 : n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

template <class S>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"))) void greyOfTriplesAvx512(
    std::uint8_t* dst, const std::uint8_t* src, std::int32_t width) noexcept {
    alignas(64) static constexpr std::array<std::uint8_t, 192> kPicks = [] {
        std::array<std::uint8_t, 192> picks{};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 32; ++i)
                picks[static_cast<std::size_t>(64 * k + i)] = static_cast<std::uint8_t>(3 * i + k);
        return picks;
    }();
    const auto pick = [&](int k, __m512i low, __m512i high) __attribute__((target("avx512f,avx512bw,avx512vbmi"))) {
        return _mm512_permutex2var_epi8(low, _mm512_load_si512(kPicks.data() + 64 * k), high);
    };
    for (std::int32_t x = 0; x < width; x += 32) {
        const int n = width - x < 32 ? width - x : 32;
        const std::uint8_t* p = src + static_cast<std::ptrdiff_t>(x) * 3;
        // Plain reads where the row has room: a masked one is slow on some processors.
        const std::ptrdiff_t room = static_cast<std::ptrdiff_t>(width - x) * 3;
        const __m512i low = room >= 64 ? _mm512_loadu_si512(p) : _mm512_maskz_loadu_epi8(lowByteMask(3 * n), p);
        const __m512i high =
            room >= 128 ? _mm512_loadu_si512(p + 64) : _mm512_maskz_loadu_epi8(lowByteMask(3 * n - 64), p + 64);
        __m512i level;
        if constexpr (std::is_same_v<S, BM_PixelHsv24>)
            level = pick(2, low, high);
        else
            level = _mm512_max_epu8(_mm512_max_epu8(pick(0, low, high), pick(1, low, high)), pick(2, low, high));
        _mm512_mask_storeu_epi8(dst + x, lowByteMask(n), level);
    }
}
#endif

// Grey levels into the byte formats whose pixel holds the level in some bytes and a fixed
// byte in the others: colour (level, level, level, opaque) and HSV (0, 0, level, opaque).
template <class D, class S>
inline constexpr bool kSpreadsGreyLevels =
    std::is_same_v<S, BM_PixelGray8> && (colorPixelBytes<D>() != 0 || kIsHsv<D>);

#if BM_PIXEL_ROWS_SSSE3
struct GreySpreadMasks {
    std::array<std::int8_t, 64> shuffle{};  // the level's index, or -128 for a fixed byte
    std::array<std::uint8_t, 64> fixed{};
};

// The byte shuffles taking 16 levels to 16 pixels, 16 bytes at a time, and the fixed bytes.
template <class D>
[[nodiscard]] constexpr GreySpreadMasks greySpreadMasks() noexcept {
    constexpr int kBytes = static_cast<int>(rowOffset<D>(1));
    GreySpreadMasks masks;
    for (int i = 0; i < 16 * kBytes; ++i) {
        const int j = i % kBytes;
        bool level = false;
        bool opaque = false;
        if constexpr (kIsHsv<D>) {
            level = j == 2;
            opaque = j == 3;
        } else {
            using Out = PixelIo<D>;
            level = j == Out::kR || j == Out::kG || j == Out::kB;
            opaque = j == Out::kA;
        }
        masks.shuffle[static_cast<std::size_t>(i)] = level ? static_cast<std::int8_t>(i / kBytes) : std::int8_t{-128};
        masks.fixed[static_cast<std::size_t>(i)] = opaque ? kBM_Opaque : std::uint8_t{0};
    }
    return masks;
}

template <class D>
__attribute__((target("ssse3"))) void spreadGreySsse3(std::uint8_t* dst, const std::uint8_t* src,
                                                      std::int32_t width) noexcept {
    constexpr int kBytes = static_cast<int>(rowOffset<D>(1));
    static constexpr GreySpreadMasks kMasks = greySpreadMasks<D>();
    __m128i shuffle[kBytes];
    __m128i fixed[kBytes];
    for (int k = 0; k < kBytes; ++k) {
        shuffle[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kMasks.shuffle.data() + 16 * k));
        fixed[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kMasks.fixed.data() + 16 * k));
    }
    std::int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i levels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        std::uint8_t* out = dst + static_cast<std::ptrdiff_t>(x) * kBytes;
        for (int k = 0; k < kBytes; ++k)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * k),
                             _mm_or_si128(_mm_shuffle_epi8(levels, shuffle[k]), fixed[k]));
    }
    convertRowPortable<D, BM_PixelGray8>(dst + static_cast<std::ptrdiff_t>(x) * kBytes, src + x, width - x);
}
#endif

// Converts width pixels from the start of src into the start of dst: a vector kernel where
// the pair has one and the processor runs it, else the portable loop.
template <class D, class S>
void convertRow(std::uint8_t* dst, const std::uint8_t* src, std::int32_t width) noexcept {
    if constexpr (kWidensSubBytes<D, S>) {
        // Runs of a multiple of 8 pixels, so that each starts on a byte of the source.
        constexpr std::int32_t kRun = 256;
        alignas(16) std::uint8_t levels[kRun];
        for (std::int32_t x = 0; x < width; x += kRun) {
            const std::int32_t n = width - x < kRun ? width - x : kRun;
            const auto widen = [](std::uint8_t* to, const std::uint8_t* from, std::int32_t count) {
#if BM_PIXEL_ROWS_SSSE3
                if (hasAvx512Vbmi()) {
                    widenSubBytesAvx512<S>(to, from, count);
                    return;
                }
#endif
                widenSubBytes<S>(to, from, count);
            };
            if constexpr (std::is_same_v<D, BM_PixelGray8> || kCopiesLevelByte<D, BM_PixelGray8>) {
                widen(dst + x, src + rowOffset<S>(x), n);  // the level is the destination byte
            } else {
                widen(levels, src + rowOffset<S>(x), n);
                convertRow<D, BM_PixelGray8>(dst + rowOffset<D>(x), levels, n);
            }
        }
        return;
    }
    if constexpr (kMovesWord16Fields<D, S> && std::endian::native == std::endian::little) {
        moveWord16Fields<D, S>(dst, src, width);
        return;
    }
    if constexpr (kRepacksSmallPixels<D, S> && std::endian::native == std::endian::little) {
#if BM_PIXEL_ROWS_SSSE3
        if (hasAvx2()) {
            repackSmallPixelsAvx2<D, S>(dst, src, width);
            return;
        }
#endif
        repackSmallPixels<D, S>(dst, src, width);
        return;
    }
#if BM_PIXEL_ROWS_SSSE3
    if constexpr (kConvertsByLayouts<D, S>) {
        if (hasAvx512Vbmi()) {
            static constexpr RowLayout kLoad = rowLayoutOf<S>(true);
            static constexpr RowLayout kStore = rowLayoutOf<D>(false);
            convertByLayoutsAvx512(dst, kStore, src, kLoad, rowStepOf<D, S>(), width);
            return;
        }
    }
    if constexpr (kTakesGreyOfTriples<D, S>) {
        if (hasAvx512Vbmi()) {
            greyOfTriplesAvx512<S>(dst, src, width);
            return;
        }
    }
#endif
    if constexpr (kGoesThroughHsva32<D, S>) {
        if constexpr (kIsBytePixel<D> && kIsBytePixel<S>) {
            if (hasAvx512Vbmi()) {
                static constexpr BytePlan kLoad = loadPlan<S>();
                static constexpr BytePlan kStore = storePlan<D>();
                convertByPlansAvx512(dst, kStore, src, kLoad, kIsHsv<D>, width);
                return;
            }
        }
        if (hasAvx2()) {
            convertRowThroughHsva32<D, S>(dst, src, width);
            return;
        }
    }
#if BM_PIXEL_ROWS_SSSE3
    if constexpr (kTakesGreyOfWord16<D, S>) {
        if (hasAvx2()) {
            greyOfWord16Avx2<S>(dst, src, width);
            return;
        }
    }
    if constexpr (kTakesGreyOfWords<D, S>) {
        if (hasSse41()) {
            greyOfWordsSse41<S>(dst, src, width);
            return;
        }
    }
    if constexpr (std::is_same_v<D, BM_PixelBgra32> && kIsWord16<S>) {
        if (hasAvx2()) {
            bgra32FromWord16Avx2<S>(dst, src, width);
            return;
        }
    } else if constexpr (kIsWord16<D> && std::is_same_v<S, BM_PixelBgra32>) {
        if (hasAvx2()) {
            word16FromBgra32Avx2<D>(dst, src, width);
            return;
        }
    } else if constexpr (kWord16ThroughBgra32<D, S>) {
        if (hasAvx2()) {
            constexpr std::int32_t kRun = 256;
            alignas(32) std::uint8_t run[kRun * 4];
            for (std::int32_t x = 0; x < width; x += kRun) {
                const std::int32_t n = width - x < kRun ? width - x : kRun;
                convertRow<BM_PixelBgra32, S>(run, src + rowOffset<S>(x), n);
                convertRow<D, BM_PixelBgra32>(dst + rowOffset<D>(x), run, n);
            }
            return;
        }
    }
    if constexpr (kSpreadsGreyLevels<D, S>) {
        if (hasSsse3()) {
            spreadGreySsse3<D>(dst, src, width);
            return;
        }
    } else if constexpr (kIsHsv<D> && kIsHsv<S>) {
        if (hasSsse3()) {
            convertRowSsse3<HsvBytesAs<D>, HsvBytesAs<S>>(dst, src, width);
            return;
        }
    } else if constexpr (kShufflesBytes<D, S>) {
        if (hasSsse3()) {
            convertRowSsse3<D, S>(dst, src, width);
            return;
        }
    } else if constexpr (kGoesThroughBgra32<D, S>) {
        if (hasSsse3()) {
            // Runs of a multiple of 8 pixels, so that a sub-byte source starts each on a byte.
            constexpr std::int32_t kRun = 256;
            alignas(16) std::uint8_t run[kRun * 4];
            for (std::int32_t x = 0; x < width; x += kRun) {
                const std::int32_t n = width - x < kRun ? width - x : kRun;
                convertRow<BM_PixelBgra32, S>(run, src + rowOffset<S>(x), n);
                convertRow<D, BM_PixelBgra32>(dst + rowOffset<D>(x), run, n);
            }
            return;
        }
    }
#endif
    convertRowPortable<D, S>(dst, src, width);
}

}  // namespace bitmap_detail
