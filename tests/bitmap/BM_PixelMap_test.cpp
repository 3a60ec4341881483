/*
 * Checks the typed pixel map itself: format codes, row length, pixel addressing, writing single
 * pixels, copying, resizing and who frees the memory. Colours go in through SetPixel as a blue,
 * green, red, alpha struct whatever the map's format, and the tests read the stored bytes back to
 * see the layout. Reading needs a pin on the buffer first, so the helpers lock, copy the bytes out
 * and then let go. Ownership cases rely partly on a sanitizer to notice leaks and double frees.
 */
#include "bitmap/BM_PixelMap.h"

#include "bitmap/BM_PixelFormatConversion.h"

#include "tests/bitmap/BitmapCacheFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

class BM_PixelMapTest : public BitmapCacheFixture {};

// Bytes of pixel (x, y) of a pinned map.
template <class P>
std::vector<std::uint8_t> pixelBytesAt(const BM_PixelMap<P>& map, int x, int y, int count) {
    // The pin lives until the copy is made, so the address stays valid. The count may reach past
    // the pixel itself, which the sub-byte tests use to see neighbouring bytes; it must stay
    // inside the buffer. A null address gives an empty vector.
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    EXPECT_TRUE(map.LockPixels(pin));
    const std::uint8_t* at = map.GetConstPixelAddress(x, y);
    return at ? std::vector<std::uint8_t>(at, at + count) : std::vector<std::uint8_t>{};
}

// Returns padding along with pixels. Locking an empty map succeeds yet yields no buffer, hence the
// null check before the data is touched.
std::vector<std::uint8_t> allBytes(const BM_UncompressedBitmap& map) {
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    EXPECT_TRUE(map.LockPixels(pin));
    const BM_CacheableBitmapBuffer* buffer = pin.GetConst();
    if (!buffer || !buffer->GetData()) return {};
    return {buffer->GetData(), buffer->GetData() + map.GetDataSize()};
}

// Reads the low byte first; the index counts 16-bit words, not bytes.
std::uint16_t word(const std::vector<std::uint8_t>& bytes, int index) {
    return static_cast<std::uint16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
}

template <class P>
std::uint16_t formatOf() {
    return BM_PixelMap<P>().GetFormat();
}

// Returns the row length and the total size in bytes, so maps of different types fit in one table
// of cases.
template <class P>
std::pair<std::int32_t, std::int32_t> rowAndSize(std::int32_t width, std::int32_t height) {
    const BM_PixelMap<P> map(width, height);
    return {map.GetBytesPerRow(), map.GetDataSize()};
}

// Four different values, so two swapped channels cannot go unnoticed.
constexpr BM_PixelBgra32 kSample{10, 20, 30, 40};  // b, g, r, a

TEST_F(BM_PixelMapTest, FormatCodesAreTheSixteenOfTheTable) {
    // The codes are spelled out as literals; comparing with kFormat would let a changed constant
    // pass.
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> cases = {
        {formatOf<BM_PixelBgra32>(), 0x2120}, {formatOf<BM_PixelRgba32>(), 0x2320},
        {formatOf<BM_PixelRgba64>(), 0x4140}, {formatOf<BM_PixelArgb32>(), 0x2020},
        {formatOf<BM_PixelGbar32>(), 0x2520}, {formatOf<BM_PixelHsva32>(), 0x2420},
        {formatOf<BM_PixelBgr24>(), 0x1918},  {formatOf<BM_PixelRgb24>(), 0x1818},
        {formatOf<BM_PixelHsv24>(), 0x2018},  {formatOf<BM_PixelBgra16>(), 0x1210},
        {formatOf<BM_PixelArgb16>(), 0x1310}, {formatOf<BM_Pixel8>(), 0x0808},
        {formatOf<BM_PixelGray8>(), 0x0008},  {formatOf<BM_Pixel4>(), 0x0404},
        {formatOf<BM_Pixel2>(), 0x0202},      {formatOf<BM_Pixel1>(), 0x0101},
    };
    for (const auto& [format, expected] : cases) EXPECT_EQ(format, expected);
    EXPECT_EQ(BM_PixelMap<BM_PixelRgba64>().GetBitsPerPixel(), 64);
    EXPECT_EQ(BM_PixelMap<BM_Pixel2>().GetBitsPerPixel(), 2);
}

TEST_F(BM_PixelMapTest, RowsFollowTheRowRuleAndStartZeroed) {
    struct Case {
        std::pair<std::int32_t, std::int32_t> rowAndSize;  // of a map made with width, height
        std::int32_t expectedRow;
        std::int32_t height;
    };
    // Rows are rounded up to whole groups of 32 bits: 17 two-bit pixels take 34 bits and so 8
    // bytes, while 9 one-bit pixels fit in 4.
    const std::vector<Case> cases = {
        {rowAndSize<BM_PixelRgb24>(5, 2), 16, 2},  {rowAndSize<BM_Pixel1>(9, 1), 4, 1},
        {rowAndSize<BM_Pixel1>(1, 3), 4, 3},       {rowAndSize<BM_PixelBgra32>(3, 2), 12, 2},
        {rowAndSize<BM_PixelRgba64>(3, 1), 24, 1}, {rowAndSize<BM_PixelArgb16>(3, 1), 8, 1},
        {rowAndSize<BM_Pixel4>(9, 1), 8, 1},       {rowAndSize<BM_Pixel2>(17, 1), 8, 1},
        {rowAndSize<BM_PixelGray8>(5, 1), 8, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rowAndSize.first, c.expectedRow);
        EXPECT_EQ(c.rowAndSize.second, c.expectedRow * c.height);
    }
    const BM_PixelMap<BM_PixelRgb24> map(5, 2);
    EXPECT_EQ(allBytes(map), std::vector<std::uint8_t>(32, 0));
    EXPECT_EQ(map.GetPixelDataSize(), 32);
    EXPECT_TRUE(map.OwnsData());
}

TEST_F(BM_PixelMapTest, AMapWithoutWidthOrHeightHasNoBufferAndClonesEmpty) {
    // One zero dimension is enough to leave the map without a buffer.
    for (const auto& [width, height] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}}) {
        const BM_PixelMap<BM_PixelRgba32> map(width, height);
        EXPECT_FALSE(map.GetBuffer().HasObject());
        EXPECT_EQ(map.GetDataSize(), 0);
        const std::unique_ptr<BM_Bitmap> clone = map.Clone();
        // An empty map clones to an empty map of the same format, not to null.
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->GetFormat(), BM_PixelRgba32::kFormat);
        EXPECT_EQ(clone->GetDataSize(), 0);
        EXPECT_FALSE(clone->GetBuffer().HasObject());
    }
}

TEST_F(BM_PixelMapTest, PixelAddressesFollowTheBitsPerPixel) {
    BM_PixelMap<BM_Pixel4> nibbles(8, 2);
    BM_PixelMap<BM_Pixel1> bits(16, 2);
    BM_PixelMap<BM_PixelRgb24> rgb(5, 2);
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> p1, p2, p3;
    // The three pins have to stay alive together while addresses are compared below.
    ASSERT_TRUE(nibbles.LockPixels(p1) && bits.LockPixels(p2) && rgb.LockPixels(p3));
    // An address names the byte that holds the pixel: 3 * 4 / 8 = 1 for four-bit pixels, and 3 / 8
    // = 0 for single bits. The place within that byte is not part of it.
    EXPECT_EQ(nibbles.GetConstPixelAddress(3, 0) - nibbles.GetConstPixelAddress(0, 0), 1);
    EXPECT_EQ(bits.GetConstPixelAddress(3, 0) - bits.GetConstPixelAddress(0, 0), 0);
    // One 4-byte row, plus 9 / 8 = 1.
    EXPECT_EQ(bits.GetConstPixelAddress(9, 1) - bits.GetConstPixelAddress(0, 0), 4 + 1);
    EXPECT_EQ(rgb.GetPixelAddress(2, 1) - rgb.GetPixelAddress(0, 0), 16 + 6);
}

TEST_F(BM_PixelMapTest, SetPixelStoresTheCanonicalColourInEachByteLayout) {
    BM_PixelMap<BM_PixelRgba32> rgba(2, 2);
    BM_PixelMap<BM_PixelArgb32> argb(2, 2);
    BM_PixelMap<BM_PixelGbar32> gbar(2, 2);
    BM_PixelMap<BM_PixelBgra32> bgra(2, 2);
    BM_PixelMap<BM_PixelRgb24> rgb(2, 2);
    BM_PixelMap<BM_PixelBgr24> bgr(2, 2);
    BM_PixelMap<BM_PixelRgba64> rgba64(2, 2);
    rgba.SetPixel(1, 1, &kSample);
    argb.SetPixel(1, 1, &kSample);
    gbar.SetPixel(1, 1, &kSample);
    bgra.SetPixel(1, 1, &kSample);
    rgb.SetPixel(1, 1, &kSample);
    bgr.SetPixel(1, 1, &kSample);
    rgba64.SetPixel(1, 1, &kSample);
    EXPECT_EQ(pixelBytesAt(rgba, 1, 1, 4), (std::vector<std::uint8_t>{30, 20, 10, 40}));
    EXPECT_EQ(pixelBytesAt(argb, 1, 1, 4), (std::vector<std::uint8_t>{40, 30, 20, 10}));
    // This layout stores green, blue, alpha, red.
    EXPECT_EQ(pixelBytesAt(gbar, 1, 1, 4), (std::vector<std::uint8_t>{20, 10, 40, 30}));
    EXPECT_EQ(pixelBytesAt(bgra, 1, 1, 4), (std::vector<std::uint8_t>{10, 20, 30, 40}));
    EXPECT_EQ(pixelBytesAt(rgb, 1, 1, 3), (std::vector<std::uint8_t>{30, 20, 10}));
    EXPECT_EQ(pixelBytesAt(bgr, 1, 1, 3), (std::vector<std::uint8_t>{10, 20, 30}));
    // Each channel is multiplied by 128, so red 30 becomes 3840 and alpha 40 becomes 5120.
    const std::vector<std::uint8_t> wide = pixelBytesAt(rgba64, 1, 1, 8);
    EXPECT_EQ(word(wide, 0), 3840);
    EXPECT_EQ(word(wide, 1), 2560);
    EXPECT_EQ(word(wide, 2), 1280);
    EXPECT_EQ(word(wide, 3), 5120);
    // Only the addressed pixel changed.
    EXPECT_EQ(pixelBytesAt(rgba, 0, 1, 4), std::vector<std::uint8_t>(4, 0));
}

TEST_F(BM_PixelMapTest, SetPixelPacksTheSixteenBitFormats) {
    // Alpha 1 is enough to set the alpha bit in SetPixel, whereas BM_Bgra16FromColor needs 16. The
    // word is 0x8000 | 31 << 10 | 1 = 0xFC01, with red 8 >> 3 = 1 in the low bits.
    const BM_PixelBgra32 colour{255, 0, 8, 1};
    BM_PixelMap<BM_PixelBgra16> bgra16(1, 1);
    BM_PixelMap<BM_PixelArgb16> argb16(1, 1);
    bgra16.SetPixel(0, 0, &colour);
    argb16.SetPixel(0, 0, &colour);
    EXPECT_EQ(word(pixelBytesAt(bgra16, 0, 0, 2), 0), 0xFC01);
    EXPECT_EQ(word(pixelBytesAt(argb16, 0, 0, 2), 0), 0xF803);
    const BM_PixelBgra32 clear{255, 0, 8, 0};
    bgra16.SetPixel(0, 0, &clear);
    EXPECT_EQ(word(pixelBytesAt(bgra16, 0, 0, 2), 0), 0x7C01);
}

TEST_F(BM_PixelMapTest, SetPixelStoresGreyPackedAndHsvColours) {
    const BM_PixelBgra32 greenish{30, 200, 10, 255};
    BM_PixelMap<BM_PixelGray8> grey(1, 1);
    // The grey stored is the largest channel, here green, not an average.
    grey.SetPixel(0, 0, &greenish);
    EXPECT_EQ(pixelBytesAt(grey, 0, 0, 1)[0], 200);

    const BM_PixelBgra32 white{255, 255, 255, 255};
    BM_PixelMap<BM_Pixel8> packed(1, 1);
    packed.SetPixel(0, 0, &white);
    EXPECT_EQ(pixelBytesAt(packed, 0, 0, 1)[0], 0xFF);

    const BM_PixelBgra32 red{0, 0, 255, 77};
    BM_PixelMap<BM_PixelHsva32> hsva(1, 1);
    BM_PixelMap<BM_PixelHsv24> hsv(1, 1);
    hsva.SetPixel(0, 0, &red);
    hsv.SetPixel(0, 0, &red);
    EXPECT_EQ(pixelBytesAt(hsva, 0, 0, 4), (std::vector<std::uint8_t>{0, 255, 255, 77}));
    EXPECT_EQ(pixelBytesAt(hsv, 0, 0, 3), (std::vector<std::uint8_t>{0, 255, 255}));
    const BM_PixelBgra32 grey90{90, 90, 90, 255};
    // Written over the red pixel, so hue and saturation must be reset to 0 and not left from
    // before.
    hsv.SetPixel(0, 0, &grey90);
    EXPECT_EQ(pixelBytesAt(hsv, 0, 0, 3), (std::vector<std::uint8_t>{0, 0, 90}));
}

TEST_F(BM_PixelMapTest, SetPixelOfHsvAgreesWithTheFormatConversion) {
    // Colours whose hue falls between two units: the one hue rule must give both the same byte.
    const std::vector<BM_PixelBgra32> colours = {
        {64, 0, 255, 255}, {0, 255, 200, 9}, {255, 10, 0, 255}, {30, 200, 10, 128}, {1, 2, 3, 4}};
    for (const BM_PixelBgra32& colour : colours) {
        BM_PixelMap<BM_PixelHsva32> set(1, 1);
        set.SetPixel(0, 0, &colour);
        BM_PixelMap<BM_PixelBgra32> source(1, 1);
        source.SetPixel(0, 0, &colour);
        // Starts empty; the conversion gives it its size.
        BM_PixelMap<BM_PixelHsva32> converted;
        ASSERT_TRUE(BM_ConvertBitmap(converted, source));
        EXPECT_EQ(pixelBytesAt(set, 0, 0, 4), pixelBytesAt(converted, 0, 0, 4))
            << int(colour.r) << "," << int(colour.g) << "," << int(colour.b);
    }
    const BM_PixelBgra32 rose{64, 0, 255, 255};  // hue 256 - 10.7 rounds to 245
    BM_PixelMap<BM_PixelHsv24> hsv(1, 1);
    hsv.SetPixel(0, 0, &rose);
    EXPECT_EQ(pixelBytesAt(hsv, 0, 0, 3), (std::vector<std::uint8_t>{245, 255, 255}));
}

TEST_F(BM_PixelMapTest, SetPixelOfSubBytePixelsChangesOnlyTheirBits) {
    const BM_PixelBgra32 white{255, 255, 255, 255};
    const BM_PixelBgra32 black{0, 0, 0, 255};
    // Blue alone is set, but the level is the largest channel, 0xA0. It stores as 0xA0 >> 4 = 0xA
    // in four bits and 0xA0 >> 6 = 2 in two.
    const BM_PixelBgra32 grey{0xA0, 0, 0, 255};

    BM_PixelMap<BM_Pixel1> bits(9, 1);
    bits.SetPixel(0, 0, &white);
    bits.SetPixel(8, 0, &white);
    bits.SetPixel(3, 0, &white);
    // Pixels 0 and 3 set 0x80 and 0x10 in the first byte; pixel 8 is the top bit of the second.
    EXPECT_EQ(pixelBytesAt(bits, 0, 0, 2), (std::vector<std::uint8_t>{0x90, 0x80}));
    bits.SetPixel(0, 0, &black);
    EXPECT_EQ(pixelBytesAt(bits, 0, 0, 2), (std::vector<std::uint8_t>{0x10, 0x80}));

    BM_PixelMap<BM_Pixel4> nibbles(4, 1);
    nibbles.SetPixel(3, 0, &grey);
    nibbles.SetPixel(0, 0, &white);
    // Pixel 3 is the low half of the second byte, pixel 0 the high half of the first.
    EXPECT_EQ(pixelBytesAt(nibbles, 0, 0, 2), (std::vector<std::uint8_t>{0xF0, 0x0A}));

    BM_PixelMap<BM_Pixel2> quarters(4, 1);
    quarters.SetPixel(1, 0, &white);
    quarters.SetPixel(3, 0, &grey);
    // Pixel 1 puts 3 in bits 4 and 5, giving 0x30, and pixel 3 adds 2 in the lowest bits.
    EXPECT_EQ(pixelBytesAt(quarters, 0, 0, 1)[0], 0x32);
}

TEST_F(BM_PixelMapTest, CopiesAreIndependentAndKeepTheRowLength) {
    std::vector<std::uint8_t> memory(2 * 20, 0);
    // Five pixels need 15 bytes and would get 16-byte rows by default, so a row length of 20 in
    // the copy shows that it came from the source.
    BM_PixelMap<BM_PixelRgb24> wrapped(memory.data(), 5, 2, 20, false);
    wrapped.SetPixel(4, 1, &kSample);

    const std::unique_ptr<BM_Bitmap> clone = wrapped.Clone();
    ASSERT_NE(clone, nullptr);
    auto* copy = dynamic_cast<BM_PixelMap<BM_PixelRgb24>*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetBytesPerRow(), 20);
    EXPECT_EQ(copy->GetWidth(), 5);
    EXPECT_EQ(copy->GetHeight(), 2);
    // The source wraps caller memory, yet the clone has a buffer of its own that the cache may
    // manage.
    EXPECT_TRUE(copy->GetBuffer().IsCacheable());
    EXPECT_EQ(allBytes(*copy), memory);

    const BM_PixelBgra32 other{1, 2, 3, 4};
    copy->SetPixel(4, 1, &other);
    // The clone was changed at the same pixel; the old colour here shows that no memory is shared.
    EXPECT_EQ(pixelBytesAt(wrapped, 4, 1, 3), (std::vector<std::uint8_t>{30, 20, 10}));

    BM_PixelMap<BM_PixelRgb24> constructed(wrapped);
    EXPECT_EQ(allBytes(constructed), memory);
}

TEST_F(BM_PixelMapTest, CopyFromItselfChangesNothingAndFromAnEmptyMapTakesItsSize) {
    BM_PixelMap<BM_PixelGray8> map(4, 2);
    map.SetPixel(1, 1, &kSample);
    const std::vector<std::uint8_t> before = allBytes(map);
    EXPECT_TRUE(map.CopyFrom(map));
    EXPECT_EQ(allBytes(map), before);

    // Has a width and height but no pixels, a state that CopyFrom has to pass on as it is.
    const BM_PixelMap<BM_PixelGray8> sizeOnly(nullptr, 7, 3, 0, true);
    ASSERT_EQ(sizeOnly.GetDataSize(), 0);
    EXPECT_TRUE(map.CopyFrom(sizeOnly));
    EXPECT_EQ(map.GetDataSize(), 0);
    EXPECT_EQ(map.GetWidth(), 7);
    EXPECT_EQ(map.GetHeight(), 3);
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    EXPECT_TRUE(map.LockPixels(pin));
    // The pixel is inside the 7 x 3 size, yet without a buffer there is no address to give.
    EXPECT_EQ(map.GetConstPixelAddress(0, 0), nullptr);
}

TEST_F(BM_PixelMapTest, ResizeDropsThePixelsAndClearEmptiesTheMap) {
    BM_PixelMap<BM_PixelBgra32> map(2, 2);
    map.SetPixel(0, 0, &kSample);
    map.Resize(3, 1);
    EXPECT_EQ(map.GetWidth(), 3);
    EXPECT_EQ(map.GetHeight(), 1);
    EXPECT_EQ(map.GetBytesPerRow(), 12);
    EXPECT_EQ(map.GetDataSize(), 12);
    // The new buffer is zeroed, and nothing of the old pixel at (0, 0) is carried over.
    EXPECT_EQ(allBytes(map), std::vector<std::uint8_t>(12, 0));

    map.Clear();
    EXPECT_EQ(map.GetWidth(), 0);
    EXPECT_EQ(map.GetDataSize(), 0);
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    EXPECT_TRUE(map.LockPixels(pin));
    // The map is now 0 x 0, and this must hold in debug builds too, so a map without a buffer has
    // to answer null before the bounds assertion is reached.
    EXPECT_EQ(map.GetPixelAddress(0, 0), nullptr);
}

TEST_F(BM_PixelMapTest, CallerMemoryStaysTheCallersAndOutOfTheCache) {
    std::vector<std::uint8_t> memory(8, 0);
    {
        // The last argument says the map does not own the block, so the vector remains the one to
        // free it.
        BM_PixelMap<BM_PixelGray8> map(memory.data(), 4, 2, false);
        EXPECT_FALSE(map.OwnsData());
        EXPECT_FALSE(map.GetBuffer().IsCacheable());
        const BM_PixelBgra32 grey{50, 60, 70, 255};
        map.SetPixel(3, 1, &grey);
        EXPECT_FALSE(InBudget(map.GetBuffer()));
    }
    // Pixel (3, 1) lies at 1 * 4 + 3 = 7, and 70 is the largest channel of the colour.
    EXPECT_EQ(memory[7], 70);  // written through, and not freed by the map (the sanitizer checks)
}

TEST_F(BM_PixelMapTest, OwnedMemoryHandedInBelongsToTheMap) {
    auto memory = std::make_unique<std::uint8_t[]>(16);
    // Releasing the pointer leaves the map as sole owner. The block comes from array new and holds
    // exactly 2 * 2 * 4 = 16 bytes.
    BM_PixelMap<BM_PixelRgba32> map(memory.release(), 2, 2, true);  // freed with the map
    EXPECT_TRUE(map.OwnsData());
    EXPECT_TRUE(map.GetBuffer().IsCacheable());
    // 1 * 2 pixels of 4 bytes fill the 8 bytes handed over.
    map.Attach(std::make_unique<std::uint8_t[]>(8).release(), 1, 2, true, false);  // the old block is freed
    EXPECT_EQ(map.GetDataSize(), 8);
    EXPECT_EQ(map.GetBytesPerRow(), 4);
}

TEST_F(BM_PixelMapTest, MemoryTheMapAllocatesIsFreedWhateverTheHolderFlags) {
    // A holder that does not own its buffer object, and one kept out of the cache: Resize
    // gives each map memory of its own, freed with it (the sanitizer's leak check).
    BM_PixelMap<BM_PixelGray8> unowned(false, false);
    unowned.Resize(4, 4);
    EXPECT_TRUE(unowned.OwnsData());
    EXPECT_FALSE(unowned.GetBuffer().IsCacheable());

    BM_PixelMap<BM_PixelGray8> excluded(true, true);
    excluded.Resize(4, 4);
    EXPECT_FALSE(excluded.GetBuffer().IsCacheable());
    EXPECT_FALSE(InBudget(excluded.GetBuffer()));

    // The same flags with a size given at once, so memory is allocated by the constructor and not
    // by Resize.
    BM_PixelMap<BM_PixelGray8> unownedAllocating(4, 4, false, false);
    EXPECT_FALSE(unownedAllocating.GetBuffer().IsCacheable());
}

// A pixel outside the map is a bug: debug builds stop at the assertion, release builds give
// no address and write nothing.
TEST_F(BM_PixelMapTest, PixelAccessOutsideTheMapIsRefused) {
    BM_PixelMap<BM_PixelBgra32> map(2, 2);
    const BM_PixelBgra32 colour{1, 2, 3, 4};
#ifdef NDEBUG
    // Column 2 is the first one past a width of 2.
    EXPECT_EQ(map.GetPixelAddress(2, 0), nullptr);
    EXPECT_EQ(map.GetConstPixelAddress(0, -1), nullptr);
    map.SetPixel(0, 2, &colour);
    // SetPixel returns nothing, so the whole buffer is compared with zeros to show that the
    // refused write landed nowhere.
    EXPECT_EQ(allBytes(map), std::vector<std::uint8_t>(static_cast<std::size_t>(map.GetDataSize()), 0));
#else
    // The statement runs in a child process, so the abort does not end the test run, and the
    // message on standard error must mention the failed condition.
    EXPECT_DEATH((void)map.GetPixelAddress(2, 0), "IsInside");
    EXPECT_DEATH((void)map.GetConstPixelAddress(0, -1), "IsInside");
    EXPECT_DEATH(map.SetPixel(0, 2, &colour), "IsInside");
#endif
}

}  // namespace
