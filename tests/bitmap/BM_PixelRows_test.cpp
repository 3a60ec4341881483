// The vector kernels of the row converters against their portable loops, which stay the
// reference: every width up to a few vectors (so every tail), every pair of byte-per-channel
// colour formats, noise bytes, and the bytes just past the row left alone.
#include "bitmap/detail/pixelRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace {

// The generator is deterministic, so a failing width sees the same bytes on the next run. A count
// of zero gives an empty vector, which the width 0 rows rely on.
std::vector<std::uint8_t> noiseBytes(std::size_t n, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(n);
    for (std::uint8_t& b : bytes) {
        // Unsigned arithmetic wraps modulo 2^32, which serves as the modulus of this linear
        // congruential generator.
        seed = seed * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of a generator with a power-of-two modulus
        // repeat after very short cycles; the lowest bit would merely alternate.
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    return bytes;
}

// The destination format comes first in the template arguments, as in convertRow. A failed ASSERT
// leaves only this function, so the caller goes on to the next pair of formats.
template <class D, class S>
void expectKernelMatchesPortable() {
    for (std::int32_t width = 0; width <= 70; ++width) {
        const std::size_t inBytes = static_cast<std::size_t>(bitmap_detail::colorPixelBytes<S>());
        const std::size_t outBytes = static_cast<std::size_t>(bitmap_detail::colorPixelBytes<D>());
        // The seed follows the width, so that each width gets noise of its own instead of a prefix
        // of one shared sequence.
        const std::vector<std::uint8_t> src = noiseBytes(static_cast<std::size_t>(width) * inBytes, 7u + static_cast<std::uint32_t>(width));
        // Room past the row, which must keep its bytes.
        std::vector<std::uint8_t> expected(static_cast<std::size_t>(width) * outBytes + 16, 0xCD);
        // Both buffers start with the same fill and are compared in full, so a write past the row
        // shows up as a difference. With a width of 5 and three bytes per pixel, 15 bytes are the
        // row and the next 16 must still match.
        std::vector<std::uint8_t> actual(expected.size(), 0xCD);
        bitmap_detail::convertRowPortable<D, S>(expected.data(), src.data(), width);
        bitmap_detail::convertRow<D, S>(actual.data(), src.data(), width);
        ASSERT_EQ(actual, expected) << "width " << width;
        // The portable loop itself agrees with the pixel-by-pixel rule.
        for (std::int32_t x = 0; x < width; ++x) {
            // Four bytes hold a pixel of the widest format in the list.
            std::uint8_t one[4];
            bitmap_detail::PixelIo<D>::WriteBytes(one, 0, bitmap_detail::PixelIo<S>::Read(src.data(), x));
            // Only outBytes are compared: for a three-byte format the fourth byte of one is never
            // written and has no defined value.
            ASSERT_EQ(0, std::memcmp(one, expected.data() + outBytes * static_cast<std::size_t>(x), outBytes))
                << "width " << width << " x " << x;
        }
    }
}

// An empty type whose only use is to carry a list of formats. Passing a value of it lets a
// function template deduce the whole pack from an argument.
template <class... P>
struct Formats {};
using ByteColourFormats =
    Formats<BM_PixelBgra32, BM_PixelRgba32, BM_PixelArgb32, BM_PixelGbar32, BM_PixelBgr24, BM_PixelRgb24>;

// D is given by the caller and S is deduced from the argument, so one call runs D against the
// whole source list.
template <class D, class... S>
void expectEverySourceInto(Formats<S...>) {
    // The lambda takes its format as a template parameter that no argument can supply, hence the
    // explicit operator() call in the fold below.
    const auto one = []<class From>() {
        // A format is not paired with itself. The branch is discarded at compile time, so
        // convertRow is not even instantiated for equal formats.
        if constexpr (!std::is_same_v<D, From>) {
            // The trace lasts until the end of the enclosing block, so a failure message names the
            // source format here and the destination format from the caller's trace.
            SCOPED_TRACE(typeid(From).name());
            expectKernelMatchesPortable<D, From>();
        }
    };
    (one.template operator()<S>(), ...);
}

// The pack is expanded over an immediately called lambda, which gives each destination a scope of
// its own for its trace. Six formats against the five others make 30 pairs.
template <class... D>
void expectEveryPair(Formats<D...>) {
    (
        [] {
            SCOPED_TRACE(typeid(D).name());
            expectEverySourceInto<D>(ByteColourFormats{});
        }(),
        ...);
}

TEST(BM_PixelRows, ByteShuffleKernelsMatchThePortableLoopForEveryByteColourPair) {
    expectEveryPair(ByteColourFormats{});
}

// Pairs with a three-byte side and a 16-bit or one-byte other side go through Bgra32 in runs,
// sub-byte sources through grey levels: widths across the run length, and sub-byte rows
// ending mid-byte.
template <class D, class S>
void expectRunsMatchPortable() {
    // The widths sit on both sides of 8 and 256, and go past two runs of 256: 513 leaves one pixel
    // after two of them. Widths such as 5 and 7 end in the middle of a byte for the sub-byte
    // sources.
    for (const std::int32_t width : {0, 1, 5, 7, 8, 9, 31, 255, 256, 257, 300, 513, 700}) {
        // The extra byte leaves room for the last, partly used byte of a sub-byte row: 5 pixels of
        // one bit take less than a byte but still need one to read from.
        const std::vector<std::uint8_t> src =
            noiseBytes(static_cast<std::size_t>(bitmap_detail::rowOffset<S>(width)) + 1, 11u + static_cast<std::uint32_t>(width));
        // The 16 spare bytes hold the fill value in both buffers, so the comparison of whole
        // vectors also covers what lies after the row.
        std::vector<std::uint8_t> expected(static_cast<std::size_t>(bitmap_detail::rowOffset<D>(width)) + 16, 0xCD);
        std::vector<std::uint8_t> actual(expected.size(), 0xCD);
        bitmap_detail::convertRowPortable<D, S>(expected.data(), src.data(), width);
        bitmap_detail::convertRow<D, S>(actual.data(), src.data(), width);
        ASSERT_EQ(actual, expected) << "width " << width;
    }
}

TEST(BM_PixelRows, PairsThroughBgra32MatchThePortableLoop) {
    using Others = Formats<BM_PixelBgra16, BM_PixelArgb16, BM_Pixel8, BM_PixelGray8>;
    // One lambda fixes the destination and walks over the sources, the other fixes the source and
    // walks over the destinations. Both call the check with the destination first, so the order of
    // the arguments must not be swapped in either.
    const auto into = []<class D, class... S>(Formats<S...>) { (expectRunsMatchPortable<D, S>(), ...); };
    const auto from = []<class S, class... D>(Formats<D...>) { (expectRunsMatchPortable<D, S>(), ...); };
    // The sub-byte formats stand in the source lists only; in the other direction the shorter list
    // is used.
    into.template operator()<BM_PixelRgb24>(Formats<BM_PixelBgra16, BM_PixelArgb16, BM_Pixel8, BM_PixelGray8, BM_Pixel4, BM_Pixel2, BM_Pixel1>{});
    into.template operator()<BM_PixelBgr24>(Formats<BM_PixelBgra16, BM_PixelArgb16, BM_Pixel8, BM_PixelGray8, BM_Pixel4, BM_Pixel2, BM_Pixel1>{});
    from.template operator()<BM_PixelRgb24>(Others{});
    from.template operator()<BM_PixelBgr24>(Others{});
    // The results alone cannot tell which path convertRow took, as the portable loop would pass
    // too. This stops the build if the pair no longer takes the path the test is about.
    static_assert(bitmap_detail::kGoesThroughBgra32<BM_PixelBgra16, BM_PixelBgr24>);
}

TEST(BM_PixelRows, GreyLevelsSpreadByShuffleMatchThePortableLoop) {
    // The source is the same throughout, so only the destinations form a pack.
    const auto into = []<class... D>(Formats<D...>) { (expectRunsMatchPortable<D, BM_PixelGray8>(), ...); };
    into(Formats<BM_PixelBgra32, BM_PixelRgba32, BM_PixelArgb32, BM_PixelGbar32, BM_PixelBgr24, BM_PixelRgb24,
                 BM_PixelHsva32, BM_PixelHsv24>{});
    // Checked at compile time, since a match with the portable loop does not show that the shuffle
    // was chosen.
    static_assert(bitmap_detail::kSpreadsGreyLevels<BM_PixelHsv24, BM_PixelGray8>);
}

TEST(BM_PixelRows, GreyOfColourPixelsMatchesThePortableLoop) {
    const auto from = []<class... S>(Formats<S...>) { (expectRunsMatchPortable<BM_PixelGray8, S>(), ...); };
    from(ByteColourFormats{});
}

// The 16-bit formats: word-wise moves between the two, vector kernels to and from Bgra32, the
// other byte colour formats through Bgra32.
TEST(BM_PixelRows, PairsWithASixteenBitSideMatchThePortableLoop) {
    using Others = Formats<BM_PixelBgra32, BM_PixelRgba32, BM_PixelArgb32, BM_PixelGbar32, BM_PixelBgr24,
                           BM_PixelRgb24>;
    // The inner comma runs both directions for one partner before the fold moves on to the next,
    // so W is tested as destination and as source.
    const auto both = []<class W, class... P>(Formats<P...>) {
        ((expectRunsMatchPortable<W, P>(), expectRunsMatchPortable<P, W>()), ...);
    };
    both.template operator()<BM_PixelBgra16>(Others{});
    both.template operator()<BM_PixelArgb16>(Others{});
    // The two 16-bit formats are not in the partner list, so the moves between them need calls of
    // their own.
    expectRunsMatchPortable<BM_PixelBgra16, BM_PixelArgb16>();
    expectRunsMatchPortable<BM_PixelArgb16, BM_PixelBgra16>();
}

TEST(BM_PixelRows, SubByteSourcesWidenedByTableMatchThePortableLoop) {
    using Writable = Formats<BM_PixelBgra32, BM_PixelRgba32, BM_PixelArgb32, BM_PixelGbar32, BM_PixelHsva32,
                             BM_PixelBgr24, BM_PixelRgb24, BM_PixelHsv24, BM_PixelBgra16, BM_PixelArgb16, BM_Pixel8,
                             BM_PixelGray8>;
    // The source is fixed and each writable format is a destination. None of the destinations is a
    // sub-byte format.
    const auto from = []<class S, class... D>(Formats<D...>) { (expectRunsMatchPortable<D, S>(), ...); };
    from.template operator()<BM_Pixel4>(Writable{});
    from.template operator()<BM_Pixel2>(Writable{});
    from.template operator()<BM_Pixel1>(Writable{});
}

// Pixel8, grey levels and the 16-bit formats: every value of the source (each 16-bit word,
// each byte) in a row whose width leaves a tail, into every format written, and every byte
// colour and HSV format into the 16-bit formats and Pixel8.
template <class D, class S>
void expectEveryValueMatchesPortable() {
    // The pixel size picks the value range: two bytes give 65,536 values, otherwise 256. The
    // source buffer below has one or two bytes per pixel, so this check is not for sub-byte or
    // wider sources.
    constexpr bool kWords = sizeof(S) == 2;
    const std::int32_t values = kWords ? 1 << 16 : 1 << 8;
    // The 13 extra pixels keep the width off a multiple of the usual vector sizes: 65,549 pixels
    // for words, 269 for bytes.
    const std::int32_t width = values + 13;
    std::vector<std::uint8_t> src(static_cast<std::size_t>(width) * sizeof(S));
    for (std::int32_t x = 0; x < width; ++x) {
        // The values start over after the last one, so the 13 pixels at the end repeat the values
        // 0 to 12.
        const std::uint32_t v = static_cast<std::uint32_t>(x % values);
        if constexpr (kWords) {
            // The word is stored low byte first by hand, so the layout does not depend on the byte
            // order of the machine. The value 0x1234 becomes 34 12.
            src[static_cast<std::size_t>(x) * 2] = static_cast<std::uint8_t>(v);
            src[static_cast<std::size_t>(x) * 2 + 1] = static_cast<std::uint8_t>(v >> 8);
        } else {
            src[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(v);
        }
    }
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(bitmap_detail::rowOffset<D>(width)) + 16, 0xCD);
    std::vector<std::uint8_t> actual(expected.size(), 0xCD);
    bitmap_detail::convertRowPortable<D, S>(expected.data(), src.data(), width);
    bitmap_detail::convertRow<D, S>(actual.data(), src.data(), width);
    ASSERT_EQ(actual, expected);
}

TEST(BM_PixelRows, SmallPixelsMatchThePortableLoopOnEveryValue) {
    using Writable = Formats<BM_PixelBgra32, BM_PixelRgba32, BM_PixelArgb32, BM_PixelGbar32, BM_PixelHsva32,
                             BM_PixelBgr24, BM_PixelRgb24, BM_PixelHsv24, BM_PixelBgra16, BM_PixelArgb16, BM_Pixel8,
                             BM_PixelGray8>;
    const auto from = []<class S, class... D>(Formats<D...>) {
        (
            [] {
                // The two 16-bit formats and Pixel8 are in the destination list as well, so each
                // of them meets itself once and is skipped.
                if constexpr (!std::is_same_v<D, S>) {
                    SCOPED_TRACE(typeid(D).name());
                    expectEveryValueMatchesPortable<D, S>();
                }
            }(),
            ...);
    };
    from.template operator()<BM_PixelBgra16>(Writable{});
    from.template operator()<BM_PixelArgb16>(Writable{});
    from.template operator()<BM_Pixel8>(Writable{});
    // The eight colour and HSV destinations of a grey row are left to the test of the spread grey
    // levels above.
    from.template operator()<BM_PixelGray8>(Formats<BM_PixelBgra16, BM_PixelArgb16, BM_Pixel8>{});
    using Sources = Formats<BM_PixelBgra32, BM_PixelRgba32, BM_PixelArgb32, BM_PixelGbar32, BM_PixelHsva32,
                            BM_PixelBgr24, BM_PixelRgb24, BM_PixelHsv24>;
    // These sources have three or four bytes per pixel, too many values for a single row, so this
    // direction runs on noise at the chosen widths.
    const auto into = []<class D, class... S>(Formats<S...>) { (expectRunsMatchPortable<D, S>(), ...); };
    into.template operator()<BM_PixelBgra16>(Sources{});
    into.template operator()<BM_PixelArgb16>(Sources{});
    into.template operator()<BM_Pixel8>(Sources{});
}

// The HSV kernels against the per-pixel rules on every colour and every HSV value, each with
// an alpha that varies along the row, in rows of 65,536 pixels whose widths leave a tail.
using RowKernel = void (*)(std::uint8_t*, const std::uint8_t*, std::int32_t) noexcept;

// Each input row is used twice, first read as blue, green, red, alpha and then as hue, saturation,
// value, alpha. The expected pixels come from the single-pixel functions and not from
// convertRowPortable, so the kernels are measured against the rules themselves.
void expectHsvKernelsMatchTheRules(RowKernel toHsv, RowKernel toColour) {
    constexpr std::int32_t kRow = 1 << 16;
    std::vector<std::uint8_t> in(kRow * 4);
    // The spare bytes keep the look at the byte after the row inside the buffer even when the
    // width is the full 65,536.
    std::vector<std::uint8_t> out(kRow * 4 + 16);
    for (std::uint32_t high = 0; high < 256; ++high) {
        for (std::uint32_t low = 0; low < kRow; ++low) {
            const std::uint32_t value = (high << 16) | low;
            in[low * 4] = static_cast<std::uint8_t>(value);
            in[low * 4 + 1] = static_cast<std::uint8_t>(value >> 8);
            in[low * 4 + 2] = static_cast<std::uint8_t>(value >> 16);
            // The factor 7 is odd, so the alpha runs through 256 different values in any 256
            // neighbouring pixels. An alpha taken from the wrong pixel therefore differs unless it
            // is a multiple of 256 pixels away.
            in[low * 4 + 3] = static_cast<std::uint8_t>(low * 7 + high);
        }
        // The widths go from 65,536 down to 65,521 and give each remainder modulo 16. With high at
        // 5 the row has 65,531 pixels.
        const std::int32_t width = kRow - static_cast<std::int32_t>(high % 16);
        std::fill(out.begin(), out.end(), std::uint8_t{0xCD});
        toHsv(out.data(), in.data(), width);
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = in.data() + x * 4;
            // The bytes lie in the order blue, green, red, while the function takes red first,
            // hence the falling indices.
            const BM_Hsv hsv = BM_RgbToHsv(p[2], p[1], p[0]);
            const std::uint8_t* q = out.data() + x * 4;
            ASSERT_TRUE(q[0] == hsv.h && q[1] == hsv.s && q[2] == hsv.v && q[3] == p[3])
                << "colour " << int{p[2]} << "," << int{p[1]} << "," << int{p[0]};
        }
        // The first byte after the row must still hold the fill value.
        ASSERT_EQ(out[static_cast<std::size_t>(width) * 4], 0xCD);
        // The buffer is filled again because the first kernel has written to it; otherwise its
        // results could pass for those of the second.
        std::fill(out.begin(), out.end(), std::uint8_t{0xCD});
        toColour(out.data(), in.data(), width);
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = in.data() + x * 4;
            // The same three bytes are now taken as hue, saturation and value, and the fourth is
            // handed on as alpha.
            const BM_PixelBgra32 c = BM_HsvToRgb(BM_Hsv{p[0], p[1], p[2]}, p[3]);
            const std::uint8_t* q = out.data() + x * 4;
            ASSERT_TRUE(q[0] == c.b && q[1] == c.g && q[2] == c.r && q[3] == c.a)
                << "hsv " << int{p[0]} << "," << int{p[1]} << "," << int{p[2]};
        }
        ASSERT_EQ(out[static_cast<std::size_t>(width) * 4], 0xCD);
    }
}

TEST(BM_PixelRows, HsvKernelsMatchThePerPixelRulesOnEveryValue) {
    // The skip returns from the whole test, so the checks for the wider instruction sets run only
    // where AVX2 is present too.
    if (!bitmap_detail::hasAvx2()) GTEST_SKIP() << "no AVX2";
#if defined(__x86_64__) || defined(__i386__)
    {
        SCOPED_TRACE("AVX2");
        expectHsvKernelsMatchTheRules(bitmap_detail::hsvaFromBgra32Avx2, bitmap_detail::bgra32FromHsvaAvx2);
    }
    // Each instruction set is asked for at run time before its kernels are called, because running
    // an instruction the processor lacks ends the process.
    if (bitmap_detail::hasAvx512()) {
        SCOPED_TRACE("AVX-512");
        expectHsvKernelsMatchTheRules(bitmap_detail::hsvaFromBgra32Avx512, bitmap_detail::bgra32FromHsvaAvx512);
    }
    if (bitmap_detail::hasAvx512Vbmi()) {
        SCOPED_TRACE("AVX-512 rows of Hsva32 and Bgra32");
        // Here the public row converters take the place of the bare kernels. They have the same
        // signature, and the destination comes first: Hsva32 from Bgra32, then the way back.
        expectHsvKernelsMatchTheRules(bitmap_detail::convertRow<BM_PixelHsva32, BM_PixelBgra32>,
                                      bitmap_detail::convertRow<BM_PixelBgra32, BM_PixelHsva32>);
    }
#endif
}

// Colour into HSV and back goes through Bgra32 and Hsva32 in runs; the two HSV formats copy
// by a byte shuffle.
TEST(BM_PixelRows, PairsWithAnHsvSideMatchThePortableLoop) {
    using Readable = Formats<BM_PixelBgra32, BM_PixelRgba32, BM_PixelArgb32, BM_PixelGbar32, BM_PixelHsva32,
                             BM_PixelBgr24, BM_PixelRgb24, BM_PixelHsv24, BM_PixelBgra16, BM_PixelArgb16, BM_Pixel8,
                             BM_PixelGray8, BM_Pixel4, BM_Pixel2, BM_Pixel1>;
    using Writable = Formats<BM_PixelBgra32, BM_PixelRgba32, BM_PixelArgb32, BM_PixelGbar32, BM_PixelBgr24,
                             BM_PixelRgb24, BM_PixelBgra16, BM_PixelArgb16, BM_Pixel8, BM_PixelGray8>;
    const auto into = []<class D, class... S>(Formats<S...>) {
        (
            [] {
                // Both HSV formats are in the readable list, so the equal pair is left out while
                // the pair of the two different HSV formats is tested in both directions.
                if constexpr (!std::is_same_v<D, S>) expectRunsMatchPortable<D, S>();
            }(),
            ...);
    };
    // The writable list holds no HSV format, so no equal pair can arise and no check is needed.
    const auto from = []<class S, class... D>(Formats<D...>) { (expectRunsMatchPortable<D, S>(), ...); };
    into.template operator()<BM_PixelHsva32>(Readable{});
    into.template operator()<BM_PixelHsv24>(Readable{});
    from.template operator()<BM_PixelHsva32>(Writable{});
    from.template operator()<BM_PixelHsv24>(Writable{});
}

// Whole-byte pairs with an HSV side, three-byte ones above all, against the portable loop on
// every value of the three channels that are not alpha (the fourth byte, where there is one,
// varies along the row), in rows of 65,536 pixels whose widths leave a tail.
template <class D, class S>
void expectEveryTripleMatchesPortable() {
    constexpr std::int32_t kRow = 1 << 16;
    // The offset of pixel 1 is the size of one pixel in bytes. It is a compile-time constant,
    // which the if constexpr on the fourth byte needs.
    constexpr auto inBytes = static_cast<std::size_t>(bitmap_detail::rowOffset<S>(1));
    std::vector<std::uint8_t> src(static_cast<std::size_t>(kRow) * inBytes);
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(bitmap_detail::rowOffset<D>(kRow)) + 16);
    std::vector<std::uint8_t> actual(expected.size());
    for (std::uint32_t high = 0; high < 256; ++high) {
        for (std::uint32_t low = 0; low < static_cast<std::uint32_t>(kRow); ++low) {
            // The low counter fills the first two bytes and the outer loop the third. At low
            // 0x0102 and high 3 the pixel starts with 02 01 03.
            std::uint8_t* p = src.data() + low * inBytes;
            p[0] = static_cast<std::uint8_t>(low);
            p[1] = static_cast<std::uint8_t>(low >> 8);
            p[2] = static_cast<std::uint8_t>(high);
            if constexpr (inBytes == 4) p[3] = static_cast<std::uint8_t>(low * 7 + high);
        }
        // The remainder by 37 gives widths from 65,500 to 65,536, so the tail changes from row to
        // row. High 36 gives 65,500, and high 37 starts again at 65,536.
        const std::int32_t width = kRow - static_cast<std::int32_t>(high % 37);
        // Both buffers get the same fill before each row, so the part after a shortened row must
        // stay equal as well as the converted pixels.
        std::fill(expected.begin(), expected.end(), std::uint8_t{0xCD});
        std::fill(actual.begin(), actual.end(), std::uint8_t{0xCD});
        bitmap_detail::convertRowPortable<D, S>(expected.data(), src.data(), width);
        bitmap_detail::convertRow<D, S>(actual.data(), src.data(), width);
        ASSERT_TRUE(actual == expected) << "third byte " << high;
    }
}

TEST(BM_PixelRows, WholeBytePairsWithAnHsvSideMatchThePortableLoopOnEveryColour) {
    expectEveryTripleMatchesPortable<BM_PixelHsv24, BM_PixelRgb24>();
    expectEveryTripleMatchesPortable<BM_PixelHsv24, BM_PixelBgr24>();
    expectEveryTripleMatchesPortable<BM_PixelHsva32, BM_PixelRgb24>();
    expectEveryTripleMatchesPortable<BM_PixelHsv24, BM_PixelArgb32>();
    expectEveryTripleMatchesPortable<BM_PixelRgb24, BM_PixelHsv24>();
    expectEveryTripleMatchesPortable<BM_PixelBgr24, BM_PixelHsva32>();
    expectEveryTripleMatchesPortable<BM_PixelArgb32, BM_PixelHsv24>();
    expectEveryTripleMatchesPortable<BM_PixelGbar32, BM_PixelHsva32>();
}

}  // namespace
