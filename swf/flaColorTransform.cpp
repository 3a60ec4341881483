/*
 * Builds, combines, compares and serialises colour transforms whose multiply and add terms each
 * depend on a presence flag. Clear resets the flags but not the arrays, so the methods that use
 * the terms consult the flags first. Write and Read share one bit layout: add flag, multiply flag,
 * a 4-bit width, then the multiply terms before the add terms.
 */
#include "swf/flaColorTransform.h"

#include "swf/flaDump.h"
#include "swf/flaRead.h"

#include <algorithm>
#include <cstdlib>

void flaColorTransform::Set(std::int16_t mulRed, std::int16_t mulGreen, std::int16_t mulBlue, std::int16_t mulAlpha,
                            std::int16_t addRed, std::int16_t addGreen, std::int16_t addBlue, std::int16_t addAlpha) {
    const std::int16_t m[4] = {mulRed, mulGreen, mulBlue, mulAlpha};
    const std::int16_t a[4] = {addRed, addGreen, addBlue, addAlpha};
    hasMultiply = false;
    hasAdd = false;
    for (int i = 0; i < 4; ++i) {
        mul[i] = m[i];
        add[i] = a[i];
        hasMultiply = hasMultiply || m[i] != kUnit;
        hasAdd = hasAdd || a[i] != 0;
    }
}

void flaColorTransform::Concatenate(const flaColorTransform& inner) {
    // The add terms must be folded first, because they are scaled by this transform's own multiply
    // terms, which the block below replaces. With mul 128 and add 10 here and an inner add of 40,
    // the result is 10 + 40 * 128 / 256 = 30.
    if (inner.hasAdd) {
        for (int i = 0; i < 4; ++i) {
            const int scaled = hasMultiply ? inner.add[i] * mul[i] / kUnit : inner.add[i];
            add[i] = static_cast<std::int16_t>(hasAdd ? add[i] + scaled : scaled);
        }
        hasAdd = true;
    }
    if (inner.hasMultiply) {
        for (int i = 0; i < 4; ++i)
            mul[i] = static_cast<std::int16_t>(hasMultiply ? mul[i] * inner.mul[i] / kUnit : inner.mul[i]);
        hasMultiply = true;
    }
}

bool flaColorTransform::operator==(const flaColorTransform& other) const noexcept {
    if (hasMultiply != other.hasMultiply || hasAdd != other.hasAdd) return false;
    for (int i = 0; i < 4; ++i) {
        if (hasMultiply && mul[i] != other.mul[i]) return false;
        if (hasAdd && add[i] != other.add[i]) return false;
    }
    return true;
}

void flaColorTransform::Write(flaDump& dump) const {
    int largest = 0;
    for (int i = 0; i < 4; ++i) {
        if (hasMultiply) largest = std::max(largest, std::abs(static_cast<int>(mul[i])));
        if (hasAdd) largest = std::max(largest, std::abs(static_cast<int>(add[i])));
    }
    // One width serves all terms present: a largest magnitude of 256 takes 9 bits plus the sign,
    // so 10. With neither kind present the width still goes out, as 2.
    const int width = flaDump::SignedWidth(largest);
    dump.WriteBit(hasAdd ? 1 : 0);
    dump.WriteBit(hasMultiply ? 1 : 0);
    dump.WriteUnsignedBits(static_cast<std::uint32_t>(width), 4);
    if (hasMultiply)
        for (int i = 0; i < 4; ++i) dump.WriteSignedBits(mul[i], width);
    if (hasAdd)
        for (int i = 0; i < 4; ++i) dump.WriteSignedBits(add[i], width);
}

void flaColorTransform::Read(flaRead& in, bool withAlpha) {
    in.StartBits();
    const bool readAdd = in.ReadBits(1) != 0;
    const bool readMultiply = in.ReadBits(1) != 0;
    const int width = static_cast<int>(in.ReadBits(4));
    const int terms = withAlpha ? 4 : 3;
    // Without alpha the loops stop at three terms, so the fourth keeps 256 and 0 and alpha passes
    // unchanged.
    std::int16_t m[4] = {kUnit, kUnit, kUnit, kUnit};
    std::int16_t a[4] = {0, 0, 0, 0};
    if (readMultiply)
        for (int i = 0; i < terms; ++i) m[i] = static_cast<std::int16_t>(in.ReadSignedBits(width));
    if (readAdd)
        for (int i = 0; i < terms; ++i) a[i] = static_cast<std::int16_t>(in.ReadSignedBits(width));
    for (int i = 0; i < 4; ++i) {
        mul[i] = m[i];
        add[i] = a[i];
    }
    hasMultiply = readMultiply;
    hasAdd = readAdd;
}
