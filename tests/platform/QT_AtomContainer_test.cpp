/*
 * Checks a tree of typed atoms holding bytes, the functions that reach an inner atom through its
 * outer one, and the tree's byte form. Nearly every test starts from the same small tree made by
 * settings(). Reading reports a missing or unfit atom by returning false, whereas setting a
 * missing one throws. Containers compare by content, which is how the tests prove that a refused
 * operation left its target alone.
 */
#include "platform/QT_AtomContainer.h"

#include "platform/QT_Exception.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Four characters in one number, the first in the highest byte: 0x76 is 'v'.
constexpr std::uint32_t kVideo = 0x76696465;     // 'vide'
constexpr std::uint32_t kQuality = 0x7175616c;   // 'qual'
// Never added by settings(), so it serves as the missing atom.
constexpr std::uint32_t kCodec = 0x636f6465;     // 'code'

QT_AtomContainer settings() {
    QT_AtomContainer container;
    // Must be a reference: children added to a copy would not end up in the returned container.
    QT_AtomContainer& video = container.AddChild(kVideo);
    const std::int32_t quality = 512;
    video.AddChild(kQuality).SetData(&quality, sizeof quality);
    video.AddChild(kQuality, 2).SetData(std::vector<std::uint8_t>{9});  // a second one: never the one found
    return container;
}

}  // namespace

TEST(QT_AtomContainer, ReadsTheFirstInnerAtomOfTheFirstOuterAtom) {
    const QT_AtomContainer container = settings();
    std::int32_t quality = 0;
    ASSERT_TRUE(QT_GetAtomData(container, kVideo, kQuality, sizeof quality, &quality));
    EXPECT_EQ(quality, 512);

    QT_Handle handle;
    ASSERT_TRUE(QT_GetAtomDataHandle(container, kVideo, kQuality, handle));
    EXPECT_EQ(handle.GetSize(), sizeof quality);

    // First the inner atom is missing, then the outer one; both give false.
    EXPECT_FALSE(QT_GetAtomData(container, kVideo, kCodec, sizeof quality, &quality));
    EXPECT_FALSE(QT_GetAtomDataHandle(container, kCodec, kQuality, handle));
}

// The size must match exactly. The atom holds 4 bytes, so asking for 8 or for 2 fails and the -1
// stays.
TEST(QT_AtomContainer, AnAtomOfAnotherSizeIsRefusedAndTheBufferKept) {
    const QT_AtomContainer container = settings();
    std::int64_t wide = -1;
    EXPECT_FALSE(QT_GetAtomData(container, kVideo, kQuality, sizeof wide, &wide));
    EXPECT_EQ(wide, -1);
    std::int16_t narrow = -1;
    EXPECT_FALSE(QT_GetAtomData(container, kVideo, kQuality, sizeof narrow, &narrow));
    EXPECT_EQ(narrow, -1);
}

TEST(QT_AtomContainer, SettingAMissingAtomThrowsTheNullCode) {
    QT_AtomContainer container = settings();
    const std::int32_t better = 1023;
    QT_SetAtomData(container, kVideo, kQuality, sizeof better, &better);
    std::int32_t read = 0;
    ASSERT_TRUE(QT_GetAtomData(container, kVideo, kQuality, sizeof read, &read));
    EXPECT_EQ(read, 1023);
    try {
        QT_SetAtomData(container, kVideo, kCodec, sizeof better, &better);
        // Reached only if nothing was thrown; without it the test would pass silently in that
        // case.
        FAIL() << "no exception";
    } catch (const QT_Exception& error) {
        EXPECT_EQ(error.GetCode(), QT_Exception::kNullResult);
        EXPECT_STREQ(error.what(), "NULL pointer exception");
    }
    // Compares the whole tree with a fresh one changed in the same way, so the failed call added
    // nothing and the second quality atom is unchanged.
    EXPECT_EQ(container, [] {
        QT_AtomContainer expected = settings();
        const std::int32_t value = 1023;
        QT_SetAtomData(expected, kVideo, kQuality, sizeof value, &value);
        return expected;
    }());
}

TEST(QT_AtomContainer, TheByteFormReadsBackAndRefusesDamagedBytes) {
    const QT_AtomContainer container = settings();
    const std::string bytes = QT_AtomContainerToBytes(container);
    // The explicit length is needed, since a string made from the bare literal would end at its
    // first zero byte.
    ASSERT_EQ(bytes.substr(0, 16), std::string("\0\0\0\0\0\0\0\1\0\0\0\0\0\0\0\1", 16));  // the root: one child
    QT_AtomContainer read;
    ASSERT_TRUE(QT_AtomContainerFromBytes(bytes, read));
    EXPECT_EQ(read, container);

    QT_AtomContainer untouched = settings();
    std::string huge = bytes;
    // Byte 15 is the lowest byte of the root's child count, so 127 children are announced where
    // one follows.
    huge[15] = '\x7f';  // a child count beyond the bytes
    // Empty, one byte too short, one byte too long, and the false count: the input must be used up
    // exactly.
    for (const std::string& damaged : {std::string(), bytes.substr(0, bytes.size() - 1), bytes + "x", huge}) {
        EXPECT_FALSE(QT_AtomContainerFromBytes(damaged, untouched));
        EXPECT_EQ(untouched, settings());
    }
    // Nesting deeper than 16 levels is refused.
    QT_AtomContainer deep;
    QT_AtomContainer* level = &deep;
    // Steps into the child just added, so the result is a single chain of 20 nested atoms.
    for (int i = 0; i < 20; ++i) level = &level->AddChild(kVideo);
    EXPECT_FALSE(QT_AtomContainerFromBytes(QT_AtomContainerToBytes(deep), untouched));
}
