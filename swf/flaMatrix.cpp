/*
 * Combines and compares 2D affine transforms and converts them to and from the bit-packed SWF
 * MATRIX record. Write turns the floats into integers, 16.16 for scale and rotation and scaled
 * coordinates for translation, and packs each pair under one shared width; Read takes the pairs
 * back in the same order: (a, d), (b, c), (tx, ty). The two must stay in step, since the bits
 * carry no field names. Fractions below one unit are lost on writing.
 */
#include "swf/flaMatrix.h"

#include "swf/flaDump.h"
#include "swf/flaRead.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {
constexpr float kFixed16 = 65536.0f;  // 16.16 fixed point

// Truncated toward zero and held inside the int32 range (a field is at most 31 bits wide).
std::int32_t flaMatrixFixed(double value) {
    constexpr double kLimit = 1073741823.0;  // 2^30 - 1: fits a 31-bit signed field
    if (std::isnan(value)) return 0;
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), -kLimit, kLimit));
}

std::int64_t flaMatrixMagnitude(std::int32_t v) { return v < 0 ? -static_cast<std::int64_t>(v) : v; }
}  // namespace

// Points are row vectors, x' = x*a + y*c + tx, so the product applies A first and then B; swapping
// the arguments changes the result.
flaMatrix flaMatrix::Multiply(const flaMatrix& A, const flaMatrix& B) {
    return flaMatrix(A.a * B.a + A.b * B.c, A.a * B.b + A.b * B.d, A.c * B.a + A.d * B.c, A.c * B.b + A.d * B.d,
                     A.tx * B.a + A.ty * B.c + B.tx, A.tx * B.b + A.ty * B.d + B.ty);
}

// Compares bits, not values: 0.0 and -0.0 differ although Write stores both as 0.
bool flaMatrix::operator==(const flaMatrix& other) const noexcept {
    return std::memcmp(this, &other, sizeof(flaMatrix)) == 0;
}

void flaMatrix::Write(flaDump& dump) const {
    const std::int32_t A = flaMatrixFixed(static_cast<double>(a) * kFixed16);
    const std::int32_t D = flaMatrixFixed(static_cast<double>(d) * kFixed16);
    // Tested after truncation: 1.000001 becomes 65536 and counts as 1, while 0.999999 becomes
    // 65535 and forces the pair out.
    if (A == 65536 && D == A) {
        dump.WriteBit(0);
    } else {
        dump.WriteBit(1);
        const int width = flaDump::SignedWidth(std::max(flaMatrixMagnitude(A), flaMatrixMagnitude(D)));
        dump.WriteUnsignedBits(static_cast<std::uint32_t>(width), 5);
        dump.WriteSignedBits(A, width);
        dump.WriteSignedBits(D, width);
    }
    const std::int32_t B = flaMatrixFixed(static_cast<double>(b) * kFixed16);
    const std::int32_t C = flaMatrixFixed(static_cast<double>(c) * kFixed16);
    if (B == 0 && C == 0) {
        dump.WriteBit(0);
    } else {
        dump.WriteBit(1);
        const int width = flaDump::SignedWidth(std::max(flaMatrixMagnitude(B), flaMatrixMagnitude(C)));
        dump.WriteUnsignedBits(static_cast<std::uint32_t>(width), 5);
        dump.WriteSignedBits(B, width);
        dump.WriteSignedBits(C, width);
    }
    // Translation has no presence bit, so its width and pair are written even when both are zero.
    const double twips = dump.GetTwipsFactor();
    const std::int32_t X = flaMatrixFixed(static_cast<double>(tx) * twips);
    const std::int32_t Y = flaMatrixFixed(static_cast<double>(ty) * twips);
    const int width = flaDump::SignedWidth(std::max(flaMatrixMagnitude(X), flaMatrixMagnitude(Y)));
    dump.WriteUnsignedBits(static_cast<std::uint32_t>(width), 5);
    dump.WriteSignedBits(X, width);
    dump.WriteSignedBits(Y, width);
    dump.Align();
}

void flaMatrix::Read(flaRead& in) {
    in.StartBits();
    // An absent scale pair means 1.0, which is 65536 in 16.16; absent rotation means 0.
    std::int32_t scaleX = 65536;
    std::int32_t scaleY = 65536;
    if (in.ReadBits(1)) {
        const int width = static_cast<int>(in.ReadBits(5));
        scaleX = in.ReadSignedBits(width);
        scaleY = in.ReadSignedBits(width);
    }
    std::int32_t rotate0 = 0;
    std::int32_t rotate1 = 0;
    if (in.ReadBits(1)) {
        const int width = static_cast<int>(in.ReadBits(5));
        rotate0 = in.ReadSignedBits(width);
        rotate1 = in.ReadSignedBits(width);
    }
    const int width = static_cast<int>(in.ReadBits(5));
    const std::int32_t x = in.ReadSignedBits(width);
    const std::int32_t y = in.ReadSignedBits(width);
    a = static_cast<float>(scaleX) / kFixed16;
    b = static_cast<float>(rotate0) / kFixed16;
    c = static_cast<float>(rotate1) / kFixed16;
    d = static_cast<float>(scaleY) / kFixed16;
    tx = static_cast<float>(x) * in.GetCoordinateScale();
    ty = static_cast<float>(y) * in.GetCoordinateScale();
}
