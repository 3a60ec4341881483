// The archive's bytes held against a stored file: a fixed stream of every kind of value, as
// single writes and as runs, texts short and long, raw bytes, objects and shared references
// (new, met before, null, nested), repeated with changing values until it has passed several
// write limits and growths of the memory file. Any change to how values are written must
// give these bytes exactly. PV_UPDATE_GOLDEN=1 writes the file anew (only for a deliberate
// change of the file format).
#include "tests/persistence/PersistenceTestTypes.h"
#include "tests/support/FileBytes.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kBlocks = 120;  // about 19 KB: past the first buffer and three growths

const std::filesystem::path kStoredFile = std::filesystem::path(PV_TEST_DATA_DIR) / "archive_values.bin";

// The text of block b: lengths run from 0 to 40 units, around the short-text limit.
UT_String TextOf(int b) {
    UT_String text;
    for (int i = 0; i < b % 41; ++i) text.push_back(static_cast<char16_t>(0x0041 + (b * 7 + i) % 0x3000));
    return text;
}

struct Objects {
    std::vector<std::unique_ptr<TestPoint>> points;
    std::unique_ptr<TestNode> node = std::make_unique<TestNode>();

    Objects() {
        for (int i = 0; i < kBlocks; ++i) {
            auto point = std::make_unique<TestPoint>();
            point->x = i * 3 - 100;
            point->y = -i * 11;
            points.push_back(std::move(point));
        }
    }
    ~Objects() { node->children.clear(); }  // the points are ours
};

void WriteBlock(DB_Archive& out, Objects& objects, int b) {
    out.WriteBool(b % 3 == 0).WriteChar(static_cast<char>('a' + b % 26)).WriteChar(static_cast<unsigned char>(200 + b % 50));
    out.WriteInt16(static_cast<std::int16_t>(-b * 97)).WriteUInt16(static_cast<std::uint16_t>(b * 541));
    out.WriteInt32(-b * 100003).WriteUInt32(0xA5A5A5A5u ^ static_cast<std::uint32_t>(b * 2654435761u));
    out.WriteInt64(static_cast<std::int64_t>(b) * -0x0102030405LL).WriteFloat(b * 0.75f - 3).WriteDouble(b / 7.0);
    out.WriteValues(b % 2 == 1, static_cast<std::int16_t>(b), b * 1.5, static_cast<std::int64_t>(b) << 40,
                    static_cast<char>(b), b * -0.125f, static_cast<std::uint32_t>(b * 7));
    out.WriteUniqueId(UT_UniqueId(static_cast<std::uint32_t>(b * 31), static_cast<std::uint32_t>(b * 17 + 1)));
    out.WriteString(TextOf(b));
    if (b % 10 == 0) out.WriteString(TextOf(b) + TextOf(b + 40) + TextOf(b + 39));  // past the short texts
    out.WriteCString(b % 4 == 0 ? nullptr : "label");
    const std::uint8_t raw[5] = {static_cast<std::uint8_t>(b), 0, 0xFF, 0x80, 0x7F};
    out.WriteBytes(raw, static_cast<std::size_t>(b % 6));
    out.WriteSharedRef(objects.points[static_cast<std::size_t>(b)].get());
    out.WriteSharedRef(b == 0 ? nullptr : objects.points[static_cast<std::size_t>(b / 2)].get());
    if (b % 25 == 5) {
        objects.node->children.assign({objects.points[static_cast<std::size_t>(b - 1)].get(),
                                       objects.points[static_cast<std::size_t>(b)].get()});
        out.WriteObject(*objects.node);
    }
}

Bytes WriteStream() {
    Objects objects;
    DB_MemFile file;
    DB_Archive out(&file, true);
    for (int b = 0; b < kBlocks; ++b) WriteBlock(out, objects, b);
    return Bytes(file.GetData(), file.GetData() + file.GetSize());
}

class DB_ArchiveStoredBytes : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
};

TEST_F(DB_ArchiveStoredBytes, AFixedStreamOfValuesHasTheStoredBytes) {
    const Bytes written = WriteStream();
    if (std::getenv("PV_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(kStoredFile, std::ios::binary).write(reinterpret_cast<const char*>(written.data()),
                                                           static_cast<std::streamsize>(written.size()));
    }
    const Bytes stored = ReadFileBytes(kStoredFile);
    ASSERT_FALSE(stored.empty()) << kStoredFile;
    ASSERT_EQ(written.size(), stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        ASSERT_EQ(written[i], stored[i]) << "first differing byte at offset " << i;
}

// The stored bytes read back into the values that made them, value by value and as runs.
TEST_F(DB_ArchiveStoredBytes, TheStoredBytesReadBackIntoTheirValues) {
    const Bytes stored = ReadFileBytes(kStoredFile);
    ASSERT_FALSE(stored.empty()) << kStoredFile;
    DB_MemFile file;
    file.Write(stored.data(), stored.size());
    DB_Archive in(&file, true);
    std::vector<std::unique_ptr<CPersistentObjBase>> owned;
    for (int b = 0; b < kBlocks; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(in.ReadBool(), b % 3 == 0);
        EXPECT_EQ(in.ReadChar(), static_cast<char>('a' + b % 26));
        EXPECT_EQ(in.ReadUChar(), static_cast<unsigned char>(200 + b % 50));
        EXPECT_EQ(in.ReadInt16(), static_cast<std::int16_t>(-b * 97));
        EXPECT_EQ(in.ReadUInt16(), static_cast<std::uint16_t>(b * 541));
        EXPECT_EQ(in.ReadInt32(), -b * 100003);
        EXPECT_EQ(in.ReadUInt32(), 0xA5A5A5A5u ^ static_cast<std::uint32_t>(b * 2654435761u));
        EXPECT_EQ(in.ReadInt64(), static_cast<std::int64_t>(b) * -0x0102030405LL);
        EXPECT_EQ(in.ReadFloat(), b * 0.75f - 3);
        EXPECT_EQ(in.ReadDouble(), b / 7.0);
        bool flag = false;
        std::int16_t s = 0;
        double d = 0;
        std::int64_t l = 0;
        char c = 0;
        float f = 0;
        std::uint32_t u = 0;
        in.ReadValues(flag, s, d, l, c, f, u);
        EXPECT_EQ(flag, b % 2 == 1);
        EXPECT_EQ(s, b);
        EXPECT_EQ(d, b * 1.5);
        EXPECT_EQ(l, static_cast<std::int64_t>(b) << 40);
        EXPECT_EQ(c, static_cast<char>(b));
        EXPECT_EQ(f, b * -0.125f);
        EXPECT_EQ(u, static_cast<std::uint32_t>(b * 7));
        EXPECT_EQ(in.ReadUniqueId(), UT_UniqueId(static_cast<std::uint32_t>(b * 31), static_cast<std::uint32_t>(b * 17 + 1)));
        EXPECT_EQ(in.ReadString(), TextOf(b));
        if (b % 10 == 0) {
            EXPECT_EQ(in.ReadString(), TextOf(b) + TextOf(b + 40) + TextOf(b + 39));
        }
        EXPECT_STREQ(in.ReadCString().get(), b % 4 == 0 ? "" : "label");
        std::uint8_t raw[5] = {};
        in.ReadBytes(raw, static_cast<std::size_t>(b % 6));
        if (b % 6 > 0) {
            EXPECT_EQ(raw[0], static_cast<std::uint8_t>(b));
        }
        UT_MaybeOwnedPtr<CPersistentObjBase> point = in.ReadSharedRef();
        ASSERT_TRUE(point.Owns());
        const auto* typed = dynamic_cast<const TestPoint*>(point.Get());
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->x, b * 3 - 100);
        EXPECT_EQ(typed->y, -b * 11);
        owned.emplace_back(point.Release());
        UT_MaybeOwnedPtr<CPersistentObjBase> earlier = in.ReadSharedRef();
        EXPECT_FALSE(earlier.Owns());
        EXPECT_EQ(earlier.Get(), b == 0 ? nullptr : owned[static_cast<std::size_t>(b / 2)].get());
        if (b % 25 == 5) {
            std::unique_ptr<CPersistentObjBase> object = in.ReadNewObject();
            auto* node = dynamic_cast<TestNode*>(object.get());
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->children,
                      (std::vector<CPersistentObjBase*>{owned[static_cast<std::size_t>(b - 1)].get(), owned.back().get()}));
            node->children.clear();  // met before: the points are owned above
        }
    }
    EXPECT_EQ(file.GetRemaining(), 0u);
}

}  // namespace
