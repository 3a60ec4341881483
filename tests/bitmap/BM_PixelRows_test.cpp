// The vector kernels of the row converters against their portable loops, which stay the
// reference: every width up to a few vectors (so every tail), each three-byte to four-byte
// pair, noise bytes, and the bytes just past the row left alone.
#include "bitmap/detail/pixelRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::vector<std::uint8_t> noise(std::size_t n, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(n);
    for (std::uint8_t& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    return bytes;
}

template <class D, class S>
void expectKernelMatchesPortable() {
    for (std::int32_t width = 0; width <= 70; ++width) {
        // Room past the row: the kernel reads ahead within the source row only.
        const std::vector<std::uint8_t> src = noise(static_cast<std::size_t>(width) * 3, 7u + static_cast<std::uint32_t>(width));
        std::vector<std::uint8_t> expected(static_cast<std::size_t>(width) * 4 + 8, 0xCD);
        std::vector<std::uint8_t> actual(expected.size(), 0xCD);
        bitmap_detail::convertRow3To4Portable<D, S>(expected.data(), src.data(), width);
        bitmap_detail::convertRow3To4<D, S>(actual.data(), src.data(), width);
        ASSERT_EQ(actual, expected) << "width " << width;
        // The portable loop itself agrees with the pixel-by-pixel rule.
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t one[4];
            bitmap_detail::PixelIo<D>::WriteBytes(one, 0, bitmap_detail::PixelIo<S>::Read(src.data(), x));
            ASSERT_EQ(0, std::memcmp(one, expected.data() + 4 * x, 4)) << "width " << width << " x " << x;
        }
    }
}

TEST(BM_PixelRows, ThreeByteToFourByteKernelMatchesThePortableLoop) {
    expectKernelMatchesPortable<BM_PixelArgb32, BM_PixelRgb24>();
    expectKernelMatchesPortable<BM_PixelBgra32, BM_PixelRgb24>();
    expectKernelMatchesPortable<BM_PixelRgba32, BM_PixelRgb24>();
    expectKernelMatchesPortable<BM_PixelGbar32, BM_PixelRgb24>();
    expectKernelMatchesPortable<BM_PixelArgb32, BM_PixelBgr24>();
    expectKernelMatchesPortable<BM_PixelBgra32, BM_PixelBgr24>();
    expectKernelMatchesPortable<BM_PixelRgba32, BM_PixelBgr24>();
    expectKernelMatchesPortable<BM_PixelGbar32, BM_PixelBgr24>();
}

}  // namespace
