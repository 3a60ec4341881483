/*
 * Checks what an archive puts into a stream and gets back from it: its starting state, single
 * values and runs, strings in their current and older forms, shared references, and how damaged or
 * short data is refused. Cases compare the stream with bytes spelled out by hand, or write with
 * one archive and read with a second over the same memory file, whose reading starts at the front
 * whatever was written. Writing or reading objects needs the test types registered first. The
 * later cases push values across the end of the memory file's first buffer and compare the result
 * with a plain recording stream.
 */
#include "tests/persistence/PersistenceTestTypes.h"
#include "tests/persistence/PersistenceTestSupport.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_BufferFile.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Fill(DB_MemFile& file, const Bytes& bytes) {
    file.Write(bytes.data(), bytes.size());
}

// Registers the test types for cases that write objects. It has a name of its own because gtest
// does not allow TEST and TEST_F in one suite.
class DB_ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
};

TEST(DB_Archive, StartsAtVersion58WithNoContext) {
    DB_MemFile file;
    DB_Archive archive(&file, true);
    EXPECT_EQ(archive.GetVersion(), 58);
    EXPECT_TRUE(archive.IsCopyMode());
    EXPECT_FALSE(archive.GetHeaderFlag());
    EXPECT_EQ(archive.GetPaletteList(), nullptr);
    EXPECT_EQ(archive.GetContextValue(), -1);
    EXPECT_EQ(archive.GetStreamName(), u"<memory file>");
}

TEST(DB_Archive, SetContextReturnsThePaletteListHeldBefore) {
    DB_Archive archive(nullptr, false);
    // Made-up addresses are enough, since the archive just has to hold and return them; nothing
    // may read through them.
    auto* first = reinterpret_cast<CM_PaletteList*>(0x1000);
    auto* second = reinterpret_cast<CM_PaletteList*>(0x2000);
    EXPECT_EQ(archive.SetContext(first, 3), nullptr);
    EXPECT_EQ(archive.SetContext(second, 4), first);
    EXPECT_EQ(archive.GetPaletteList(), second);
    EXPECT_EQ(archive.GetContextValue(), 4);
}

TEST(DB_Archive, ASecondArchiveSharesTheDataButNotTheObjectTable) {
    RegisterTestTypes();
    DB_MemFile file;
    DB_Archive first(&file, true);
    first.SetVersion(31);
    first.SetHeaderFlag(true);
    first.SetContext(nullptr, 7);
    TestPoint point;
    first.WriteSharedRef(&point);

    // Stream, version, copy mode and context value come over from the first archive. The header
    // flag and the object table start fresh, so point would go out in full again.
    DB_Archive second(first);
    EXPECT_EQ(second.GetStream(), &file);
    EXPECT_EQ(second.GetVersion(), 31);
    EXPECT_TRUE(second.IsCopyMode());
    EXPECT_FALSE(second.GetHeaderFlag());
    EXPECT_EQ(second.GetContextValue(), 7);
    EXPECT_FALSE(second.GetObjectTable().Contains(&point));

    // Without a stream nothing is taken over: the version is 58 again, not 40, and copy mode is
    // off.
    DB_Archive streamless(nullptr, true);
    streamless.SetVersion(40);
    DB_Archive third(streamless);
    EXPECT_EQ(third.GetVersion(), 58);
    EXPECT_FALSE(third.IsCopyMode());
    EXPECT_TRUE(third.GetStreamName().empty());
}

TEST(DB_Archive, WritesEveryPrimitiveLittleEndianAndReadsItBack) {
    DB_MemFile file;
    DB_Archive out(&file, true);
    out.WriteBool(true).WriteChar('A').WriteChar(static_cast<unsigned char>(0xFE));
    out.WriteInt16(-2).WriteUInt16(0xBEEF).WriteInt32(-5).WriteUInt32(0xDEADBEEF);
    out.WriteInt64(0x0102030405060708LL).WriteFloat(1.5f).WriteDouble(-0.25);
    out.WriteUniqueId(UT_UniqueId(0x11223344u, 0x55667788u));
    // The unique id runs as one 64-bit number with the first argument as its upper half, so the
    // bytes of 0x55667788 come first. For the others, -2 gives FE FF and 1.5f, 0x3FC00000, gives
    // 00 00 C0 3F.
    EXPECT_EQ(BytesOf(file), (Bytes{1, 'A', 0xFE, 0xFE, 0xFF, 0xEF, 0xBE, 0xFB, 0xFF, 0xFF, 0xFF,
                                    0xEF, 0xBE, 0xAD, 0xDE, 8, 7, 6, 5, 4, 3, 2, 1,
                                    0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0xD0, 0xBF,
                                    0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}));

    DB_Archive in(&file, true);
    bool b = false;
    char c = 0;
    unsigned char uc = 0;
    std::int16_t s = 0;
    std::uint16_t us = 0;
    std::int32_t i = 0;
    std::uint32_t ui = 0;
    std::int64_t l = 0;
    float f = 0;
    double d = 0;
    UT_UniqueId id;
    in.ReadBool(b).ReadChar(c).ReadChar(uc).ReadInt16(s).ReadUInt16(us).ReadInt32(i).ReadUInt32(ui);
    in.ReadInt64(l).ReadFloat(f).ReadDouble(d).ReadUniqueId(id);
    EXPECT_TRUE(b);
    EXPECT_EQ(c, 'A');
    EXPECT_EQ(uc, 0xFE);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(us, 0xBEEF);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(ui, 0xDEADBEEFu);
    EXPECT_EQ(l, 0x0102030405060708LL);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -0.25);
    EXPECT_EQ(id, UT_UniqueId(0x11223344u, 0x55667788u));
    EXPECT_THROW((void)in.ReadChar(), DB_Exception);
}

TEST(DB_Archive, AnyNonZeroByteReadsAsTrue) {
    DB_MemFile file;
    Fill(file, {2, 0, 0xFF});
    DB_Archive archive(&file, true);
    EXPECT_TRUE(archive.ReadBool());
    EXPECT_FALSE(archive.ReadBool());
    EXPECT_TRUE(archive.ReadBool());
}

TEST(DB_Archive, WideStringsHaveTheseBytes) {
    struct Case {
        UT_String text;
        Bytes bytes;
    };
    // The count is in UTF-16 units, not characters: the last text has two characters but three
    // units, as U+1F600 is the pair D83D DE00, stored low byte first.
    const Case cases[] = {
        {u"", {0, 0, 0, 0}},
        {u"\u00E9", {1, 0, 0, 0, 0xE9, 0x00}},
        {u"A\U0001F600", {3, 0, 0, 0, 'A', 0, 0x3D, 0xD8, 0x00, 0xDE}},
    };
    for (const Case& c : cases) {
        for (const std::int32_t version : {58, 30}) {  // always written in the current form
            DB_MemFile file;
            DB_Archive archive(&file, false);
            archive.SetVersion(version);
            archive.WriteString(c.text);
            EXPECT_EQ(BytesOf(file), c.bytes);
        }
        DB_MemFile file;
        Fill(file, c.bytes);
        DB_Archive archive(&file, false);
        EXPECT_EQ(archive.ReadString(), c.text);
    }
}

// Texts of every length around the short ones copied in one step, written many times so that
// some land where the memory file must grow: the bytes are the count and the units, and they
// read back whole.
TEST(DB_Archive, WideStringsOfEveryShortLengthRoundTrip) {
    // A round takes 41 counts of four bytes and 820 units, 1804 bytes, so twelve rounds write
    // 21,648.
    std::vector<UT_String> texts;
    Bytes expected;
    for (int round = 0; round < 12; ++round) {
        for (int length = 0; length <= 40; ++length) {
            UT_String text;
            // From round 1 on the two bytes of a unit differ (0x0102 for the first), so swapped
            // bytes would show.
            for (int i = 0; i < length; ++i) text.push_back(static_cast<char16_t>(0x0101 * (i + 1) + round));
            expected.insert(expected.end(), {static_cast<std::uint8_t>(length), 0, 0, 0});
            for (const char16_t unit : text)
                expected.insert(expected.end(), {static_cast<std::uint8_t>(unit & 0xFF), static_cast<std::uint8_t>(unit >> 8)});
            texts.push_back(std::move(text));
        }
    }
    DB_MemFile file;
    {
        DB_Archive archive(&file, false);
        for (const UT_String& text : texts) archive.WriteString(text);
    }
    ASSERT_EQ(BytesOf(file), expected);
    DB_Archive archive(&file, false);
    // One string is reused throughout: each read must replace the text from before, also when the
    // new one is empty.
    UT_String read = u"left over";
    for (const UT_String& text : texts) {
        archive.ReadString(read);
        ASSERT_EQ(read, text);
    }
    EXPECT_EQ(file.GetReadPosition(), file.GetSize());
}

TEST(DB_Archive, OldVersionsReadEightBitStrings) {
    struct Case {
        std::int32_t version;
        Bytes bytes;
        UT_String text;
    };
    // The bytes C3 A9 read three ways: versions 30 and 40 take one unit per byte, 31 decodes
    // UTF-8, and 41 counts two-byte units, giving 0xA9C3. At 31 the unchecked continuation byte
    // just lends its low six bits: C3 29 gives 0xC0 + 0x29 = 0xE9, and C3 41 gives 0xC0 + 0x01 =
    // 0xC1.
    const Case cases[] = {
        {30, {2, 0, 0, 0, 0xC3, 0xA9}, u"\u00C3\u00A9"},
        {31, {2, 0, 0, 0, 0xC3, 0xA9}, u"\u00E9"},
        {40, {2, 0, 0, 0, 0xC3, 0xA9}, u"\u00C3\u00A9"},
        {41, {1, 0, 0, 0, 0xC3, 0xA9}, u"\uA9C3"},
        {30, {0, 0, 0, 0}, u""},
        {31, {0, 0, 0, 0}, u""},
        // Version 31: four-byte sequences give surrogate pairs, larger values U+FFFD, a cut-off
        // sequence ends the text, and continuation bytes are not checked.
        {31, {4, 0, 0, 0, 0xF0, 0x9F, 0x98, 0x80}, u"\U0001F600"},
        {31, {5, 0, 0, 0, 0xF8, 0x88, 0x80, 0x80, 0x80}, u"\uFFFD"},
        {31, {3, 0, 0, 0, 'a', 0xE2, 0x82}, u"a"},
        {31, {2, 0, 0, 0, 0xC3, 0x29}, u"\u00E9"},
        {31, {2, 0, 0, 0, 0xC3, 'A'}, u"\u00C1"},
    };
    for (const Case& c : cases) {
        DB_MemFile file;
        Fill(file, c.bytes);
        DB_Archive archive(&file, false);
        archive.SetVersion(c.version);
        EXPECT_EQ(archive.ReadString(), c.text) << "version " << c.version;
        // The counted bytes are consumed whole even where the text comes out shorter, so the next
        // value starts in the right place.
        EXPECT_EQ(file.GetReadPosition(), file.GetSize());
    }
}

TEST(DB_Archive, DamagedStringCountsAreRefusedWithoutAllocating) {
    struct Case {
        std::int32_t version;
        Bytes bytes;
        bool endOfFile;  // else unexpected data
    };
    // The count is signed. A negative one, such as FF FF FF FF for -1, is unexpected data; one
    // that asks for more than the stream holds is an end of file, as with 2 units needing four
    // bytes where three remain.
    const Case cases[] = {
        {58, {0xFF, 0xFF, 0xFF, 0xFF}, false},
        {58, {0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}, true},
        {58, {2, 0, 0, 0, 'a', 0, 'b'}, true},
        {31, {0, 0, 0, 0x80}, false},
        {31, {0xFF, 0xFF, 0xFF, 0x7F, 'a'}, true},
        {30, {5, 0, 0, 0, 'a'}, true},
    };
    for (const Case& c : cases) {
        DB_MemFile file;
        Fill(file, c.bytes);
        DB_Archive archive(&file, false);
        archive.SetVersion(c.version);
        UT_String text = u"old";
        try {
            archive.ReadString(text);
            ADD_FAILURE() << "no exception";
        } catch (const DB_Exception& e) {
            if (c.endOfFile) EXPECT_EQ(e.GetMessage(), u"End of file on mem file");
            else EXPECT_EQ(e.GetKey(), "IDS_DB_UNEXPECTED_DATA");
        }
        // The old text must go even when the read fails.
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(file.GetReadPosition(), 4) << "only the count was read";
    }
}

TEST(DB_Archive, CStringsStopAtTheirNulOrTheirLimit) {
    DB_MemFile file;
    DB_Archive out(&file, false);
    out.WriteCString("abc").WriteCString(nullptr).WriteCString("");
    // A null pointer is written as a lone NUL, just like an empty string, so a reader cannot tell
    // them apart.
    EXPECT_EQ(BytesOf(file), (Bytes{'a', 'b', 'c', 0, 0, 0}));
    DB_Archive in(&file, false);
    EXPECT_STREQ(in.ReadCString().get(), "abc");
    EXPECT_STREQ(in.ReadCString().get(), "");
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_TRUE(in.ReadCStringInto(buffer, 4));
    EXPECT_EQ(buffer[0], '\0');

    DB_MemFile noNul;
    const Bytes bytes(38, 'z');
    // 38 letters without a NUL fill the limit: the read takes exactly these, leaves the '!' and
    // returns false. The last letter is kept, so name has no NUL and may be used as a C string
    // just after a return of true.
    Fill(noNul, bytes);
    Fill(noNul, {'!'});
    DB_Archive limited(&noNul, false);
    char name[38];
    EXPECT_FALSE(limited.ReadCStringInto(name, 38));
    EXPECT_EQ(noNul.GetReadPosition(), 38);
    EXPECT_EQ(name[37], 'z');

    DB_MemFile unterminated;
    Fill(unterminated, {'a', 'b'});
    DB_Archive endless(&unterminated, false);
    EXPECT_THROW((void)endless.ReadCString(), DB_Exception);
}

TEST_F(DB_ArchiveTest, ASharedObjectIsWrittenOnceThenByIndex) {
    TestPoint point;
    point.x = 3;
    point.y = 4;
    DB_MemFile file;
    DB_Archive out(&file, true);
    out.WriteSharedRef(&point);
    out.WriteSharedRef(&point);
    // Null goes out as a reference by index with index 0; objects are numbered from 1.
    out.WriteSharedRef(nullptr);
    EXPECT_EQ(BytesOf(file), (Bytes{1, 0, 0xE9, 0xFD, 3, 0, 0, 0, 4, 0, 0, 0,  // flag 1, id 65001, fields
                                    0, 0, 1, 0, 0, 0,                           // flag 0, index 1
                                    0, 0, 0, 0, 0, 0}));                        // null

    DB_Archive in(&file, true);
    const UT_MaybeOwnedPtr<CPersistentObjBase> first = in.ReadSharedRef();
    EXPECT_TRUE(first.Owns());
    const UT_MaybeOwnedPtr<CPersistentObjBase> again = in.ReadSharedRef();
    EXPECT_EQ(again.Get(), first.Get());
    EXPECT_FALSE(again.Owns());  // met before: borrowed
    EXPECT_EQ(in.ReadSharedRef().Get(), nullptr);
    auto* read = dynamic_cast<TestPoint*>(first.Get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->x, 3);
    EXPECT_EQ(read->y, 4);
}

TEST_F(DB_ArchiveTest, NestedObjectsTakeTheirIndexesBeforeTheObjectThatIntroducesThem) {
    auto* leafA = new TestPoint;
    auto* leafB = new TestPoint;
    leafB->x = 9;
    TestNode root;
    root.children = {leafA, leafB, leafA};
    DB_MemFile file;
    DB_Archive out(&file, true);
    // The flag and id of the root go out first, but it enters the table after its children: leafA
    // 1, leafB 2, root 3. The third child is already known and goes out as index 1. A reader has
    // to enter objects in the same order for the later indexes to fit.
    out.WriteSharedRef(&root);
    out.WriteSharedRef(leafB);
    out.WriteSharedRef(&root);
    EXPECT_EQ(out.GetObjectTable().FindIndex(leafA), 1);
    EXPECT_EQ(out.GetObjectTable().FindIndex(leafB), 2);
    EXPECT_EQ(out.GetObjectTable().FindIndex(&root), 3);

    DB_Archive in(&file, true);
    const UT_MaybeOwnedPtr<CPersistentObjBase> readRoot = in.ReadSharedRef();
    auto* node = dynamic_cast<TestNode*>(readRoot.Get());
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->children.size(), 3u);
    EXPECT_EQ(node->children[0], node->children[2]);
    EXPECT_EQ(in.ReadSharedRef().Get(), node->children[1]);
    EXPECT_EQ(in.ReadSharedRef().Get(), node);
    EXPECT_EQ(dynamic_cast<TestPoint*>(node->children[1])->x, 9);
}

TEST_F(DB_ArchiveTest, AnIndexBeyondTheObjectsReadSoFarReadsAsNull) {
    // Nothing has been read yet, so 1 is the lowest index out of range; the negative ones must not
    // reach the table's storage as an offset.
    for (const std::int32_t index : {1, 5, -1, std::numeric_limits<std::int32_t>::min()}) {
        DB_MemFile file;
        DB_Archive out(&file, true);
        out.WriteUInt16(0).WriteInt32(index);
        DB_Archive in(&file, true);
        EXPECT_EQ(in.ReadSharedRef().Get(), nullptr) << index;
    }
}

TEST_F(DB_ArchiveTest, AReferenceBeyondTheFirst65536ObjectsReadsItsWholeIndex) {
    constexpr int kCount = 70'000;
    // Made at full size at once, since growing would move points that are already written.
    std::vector<TestPoint> points(kCount);
    DB_MemFile file;
    DB_Archive out(&file, true);
    for (int i = 0; i < kCount; ++i) {
        points[static_cast<std::size_t>(i)].x = i;
        ASSERT_TRUE(out.WriteSharedRef(&points[static_cast<std::size_t>(i)]));
    }
    // A reader that kept just 16 bits of an index would return the object of index 465 for both
    // references.
    ASSERT_TRUE(out.WriteSharedRef(&points[66'000]));  // index 66,001: 0x000101D1
    ASSERT_TRUE(out.WriteSharedRef(&points[464]));     // index 465: 0x000001D1, the same low half

    DB_Archive in(&file, true);
    std::vector<UT_MaybeOwnedPtr<CPersistentObjBase>> read;
    for (int i = 0; i < kCount; ++i) read.push_back(in.ReadSharedRef());
    EXPECT_EQ(in.ReadSharedRef().Get(), read[66'000].Get());
    EXPECT_EQ(in.ReadSharedRef().Get(), read[464].Get());
    EXPECT_EQ(dynamic_cast<TestPoint*>(read[66'000].Get())->x, 66'000);
}

TEST_F(DB_ArchiveTest, AReferenceCutShortByTheStreamsEndThrows) {
    TestPoint point;
    DB_MemFile whole;
    DB_Archive out(&whole, true);
    out.WriteSharedRef(&point);
    out.WriteSharedRef(&point);  // flag 0 and index 1: the last six bytes
    const Bytes bytes = BytesOf(whole);
    // The stream is 18 bytes: twelve for the object and six for the index. Cuts at 1, 2 and 3 fall
    // inside the first flag, after it and inside the type id; 12 leaves nothing of the second
    // reference, 14 just its flag, and 16 and 17 part of its index.
    for (const std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{3}, bytes.size() - 6, bytes.size() - 4,
                                  bytes.size() - 2, bytes.size() - 1}) {
        DB_MemFile file;
        Fill(file, Bytes(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(bytes.size() - cut)));
        DB_Archive in(&file, true);
        // Both reads stand in the statement because from cut 12 on the first one succeeds and the
        // second throws.
        EXPECT_THROW(
            {
                const UT_MaybeOwnedPtr<CPersistentObjBase> first = in.ReadSharedRef();
                (void)in.ReadSharedRef();
            },
            DB_Exception)
            << cut;
    }
}

TEST_F(DB_ArchiveTest, RewindStartsASecondPassWithAFreshTable) {
    TestPoint point;
    DB_MemFile file;
    DB_Archive out(&file, true);
    out.WriteSharedRef(&point);
    DB_Archive in(&file, true);
    const UT_MaybeOwnedPtr<CPersistentObjBase> first = in.ReadSharedRef();
    // Takes the stream back to its start and empties the table, so the point counts as new again.
    // The count of 1 below is that of an empty table, index 0 being null.
    in.Rewind();
    EXPECT_EQ(in.GetObjectTable().GetReadCount(), 1);
    const UT_MaybeOwnedPtr<CPersistentObjBase> second = in.ReadSharedRef();
    EXPECT_TRUE(second.Owns());
    // The first object is still held, so the second cannot have been given its address.
    EXPECT_NE(first.Get(), second.Get());
}

TEST_F(DB_ArchiveTest, ObjectsNestedBeyondTheLimitAreDamagedData) {
    // Each level: flag 1, TestNode id, one child; the innermost child is null.
    DB_MemFile file;
    DB_Archive out(&file, true);
    // One level more than allowed. A level is eight bytes of stream, so without a limit a small
    // file could drive the reading very deep.
    const int depth = DB_Archive::kMaxObjectNesting + 1;
    for (int i = 0; i < depth; ++i) out.WriteUInt16(1).WriteUInt16(TestNode::kTypeId).WriteInt32(1);
    out.WriteUInt16(0).WriteInt32(0);
    DB_Archive in(&file, true);
    ExpectUnexpectedData([&] { (void)in.ReadSharedRef(); });

    DB_MemFile shallow;
    DB_Archive shallowOut(&shallow, true);
    // Exactly the limit still reads; the null child inside the innermost node does not count as a
    // level.
    for (int i = 0; i < DB_Archive::kMaxObjectNesting; ++i) shallowOut.WriteUInt16(1).WriteUInt16(TestNode::kTypeId).WriteInt32(1);
    shallowOut.WriteUInt16(0).WriteInt32(0);
    DB_Archive shallowIn(&shallow, true);
    const UT_MaybeOwnedPtr<CPersistentObjBase> root = shallowIn.ReadSharedRef();
    EXPECT_NE(root.Get(), nullptr);
}

TEST(DB_Archive, ReadsBufferFilesToo) {
    std::uint8_t bytes[] = {1, 0, 0, 0, 'x', 0, 7};
    DB_BufferFile file;
    file.SetBuffer(bytes, sizeof bytes, false);
    DB_Archive archive(&file, false);
    EXPECT_EQ(archive.ReadString(), u"x");
    EXPECT_EQ(archive.ReadChar(), 7);
    try {
        (void)archive.ReadChar();
        FAIL() << "no exception";
    } catch (const DB_Exception& e) {
        EXPECT_EQ(e.GetMessage(), u"Read paste end of file");
    }
}

// A stream that only collects what is written to it and hands it back in order.
class RecordingStream : public DB_Stream {
public:
    void Read(void* destination, std::size_t count) override {
        // Subtracting avoids an overflow for a huge count; it cannot go below zero, since the
        // position never passes the size.
        if (count > m_bytes.size() - m_readPosition) throw DB_Exception("End of recording");
        // An empty vector may give a null pointer, which memcpy must not get even for no bytes.
        if (count != 0) std::memcpy(destination, m_bytes.data() + m_readPosition, count);
        m_readPosition += count;
    }
    void Write(const void* source, std::size_t count) override {
        const auto* bytes = static_cast<const std::uint8_t*>(source);
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
    }
    [[nodiscard]] UT_String GetName() const override { return u"<recording>"; }
    void Rewind() override { m_readPosition = 0; }

    Bytes m_bytes;
    std::size_t m_readPosition = 0;
};

// The order and types must match ExpectMixedValues. The values take 63 bytes, among them 24 for
// the string (four of count, ten units) and four for abc with its NUL.
void WriteMixedValues(DB_Archive& archive) {
    const std::uint8_t raw[] = {9, 8, 7, 6, 5};
    archive.WriteChar('z').WriteInt16(-300).WriteUInt32(0xCAFEF00Du).WriteInt64(-0x0102030405060708LL);
    archive.WriteDouble(3.75).WriteFloat(-2.5f).WriteBool(true).WriteString(u"Colour pot");
    archive.WriteBytes(raw, sizeof raw).WriteCString("abc").WriteUInt16(0xA55A);
}

void ExpectMixedValues(DB_Archive& archive) {
    std::uint8_t raw[5] = {};
    EXPECT_EQ(archive.ReadChar(), 'z');
    EXPECT_EQ(archive.ReadInt16(), -300);
    EXPECT_EQ(archive.ReadUInt32(), 0xCAFEF00Du);
    EXPECT_EQ(archive.ReadInt64(), -0x0102030405060708LL);
    EXPECT_EQ(archive.ReadDouble(), 3.75);
    EXPECT_EQ(archive.ReadFloat(), -2.5f);
    EXPECT_TRUE(archive.ReadBool());
    EXPECT_EQ(archive.ReadString(), u"Colour pot");
    archive.ReadBytes(raw, sizeof raw);
    EXPECT_EQ(Bytes(raw, raw + sizeof raw), (Bytes{9, 8, 7, 6, 5}));
    EXPECT_STREQ(archive.ReadCString().get(), "abc");
    EXPECT_EQ(archive.ReadUInt16(), 0xA55A);
    // Shows that nothing is left over: a byte written too many would be read here instead.
    EXPECT_THROW((void)archive.ReadChar(), DB_Exception);
}

TEST(DB_Archive, ValuesReachingPastTheMemoryBufferAreWrittenWholeAndAsToAnyStream) {
    // Lead-ins that leave 0 to 9 bytes before the first buffer (4096 bytes) is full, so that
    // every kind of value meets the end of the buffer somewhere.
    for (std::size_t leadIn = 4086; leadIn <= 4096; ++leadIn) {
        // At 4086 the values start at offsets 4086, 4087, 4089 and 4093, so the eight-byte integer
        // crosses offset 4096. At 4096 the filler has filled the buffer and the first value starts
        // behind it.
        SCOPED_TRACE(leadIn);
        const Bytes filler(leadIn, 0x11);
        DB_MemFile file;
        RecordingStream recording;
        for (DB_Stream* stream : {static_cast<DB_Stream*>(&file), static_cast<DB_Stream*>(&recording)}) {
            DB_Archive out(stream, true);
            out.WriteBytes(filler.data(), filler.size());
            WriteMixedValues(out);
        }
        ASSERT_EQ(BytesOf(file), recording.m_bytes);

        for (DB_Stream* stream : {static_cast<DB_Stream*>(&file), static_cast<DB_Stream*>(&recording)}) {
            DB_Archive in(stream, true);
            Bytes lead(leadIn);
            in.ReadBytes(lead.data(), lead.size());
            ExpectMixedValues(in);
        }
    }
}

TEST(DB_Archive, AnArchiveWithoutAStreamRefusesEveryValue) {
    for (int pass = 0; pass < 2; ++pass) {  // the second pass finds nothing left by the first
        DB_Archive archive;
        const std::uint8_t byte = 1;
        EXPECT_THROW(archive.WriteInt32(1), DB_Exception);
        EXPECT_THROW(archive.WriteBytes(&byte, 1), DB_Exception);
        EXPECT_THROW(archive.WriteString(u"x"), DB_Exception);
        EXPECT_THROW((void)archive.ReadInt32(), DB_Exception);
        EXPECT_THROW((void)archive.ReadString(), DB_Exception);
    }
}

// A run of values is the same bytes as the values one by one, wherever the run meets the end
// of the memory buffer and into any stream; it reads back as a run or value by value, and a
// run reaching past the end throws as the single reads do.
TEST(DB_Archive, RunsOfValuesAreTheBytesOfTheSingleValues) {
    // The two runs take 10 and 26 bytes. From 4060 they end exactly at 4096, and each step moves
    // the edge one byte back through them, until at 4096 it lies before the first.
    for (std::size_t leadIn = 4060; leadIn <= 4096; ++leadIn) {
        SCOPED_TRACE(leadIn);
        const Bytes filler(leadIn, 0x11);
        DB_MemFile singles;
        DB_MemFile runs;
        RecordingStream recording;
        {
            DB_Archive out(&singles, true);
            out.WriteBytes(filler.data(), filler.size());
            out.WriteBool(true).WriteChar('A').WriteInt16(-300).WriteUInt16(0xBEEF).WriteInt32(-5);
            out.WriteUInt32(0xDEADBEEFu).WriteInt64(-0x0102030405060708LL).WriteFloat(-2.5f).WriteDouble(3.75);
            out.WriteChar(static_cast<unsigned char>(0xFE)).WriteBool(false);
        }
        for (DB_Stream* stream : {static_cast<DB_Stream*>(&runs), static_cast<DB_Stream*>(&recording)}) {
            DB_Archive out(stream, true);
            out.WriteBytes(filler.data(), filler.size());
            // The argument types set the widths, hence the explicit ones: a plain -300 would be an
            // int and take four bytes instead of two.
            out.WriteValues(true, 'A', std::int16_t{-300}, std::uint16_t{0xBEEF}, std::int32_t{-5});
            out.WriteValues(0xDEADBEEFu, std::int64_t{-0x0102030405060708LL}, -2.5f, 3.75,
                            static_cast<unsigned char>(0xFE), false);
        }
        ASSERT_EQ(BytesOf(runs), BytesOf(singles));
        ASSERT_EQ(recording.m_bytes, BytesOf(singles));

        for (DB_Stream* stream : {static_cast<DB_Stream*>(&runs), static_cast<DB_Stream*>(&recording)}) {
            DB_Archive in(stream, true);
            Bytes lead(leadIn);
            in.ReadBytes(lead.data(), lead.size());
            bool b = false;
            char c = 0;
            std::int16_t s = 0;
            std::uint16_t us = 0;
            std::int32_t i = 0;
            std::uint32_t ui = 0;
            std::int64_t l = 0;
            float f = 0;
            double d = 0;
            unsigned char uc = 0;
            bool last = true;
            in.ReadValues(b, c, s, us, i).ReadValues(ui, l, f, d, uc, last);
            EXPECT_TRUE(b);
            EXPECT_EQ(c, 'A');
            EXPECT_EQ(s, -300);
            EXPECT_EQ(us, 0xBEEF);
            EXPECT_EQ(i, -5);
            EXPECT_EQ(ui, 0xDEADBEEFu);
            EXPECT_EQ(l, -0x0102030405060708LL);
            EXPECT_EQ(f, -2.5f);
            EXPECT_EQ(d, 3.75);
            EXPECT_EQ(uc, 0xFE);
            EXPECT_FALSE(last);
            EXPECT_THROW(in.ReadValues(i), DB_Exception);
        }
    }
    // Any non-zero byte reads as true; a run of which only part remains throws.
    DB_MemFile file;
    Fill(file, Bytes{7, 1, 2, 3});
    DB_Archive in(&file, true);
    bool b = false;
    std::int32_t i = 0;
    // The run needs one byte and four, but three follow the first.
    EXPECT_THROW(in.ReadValues(b, i), DB_Exception);
    // Going back makes the next check independent of how much the failed run took.
    file.Rewind();
    DB_Archive again(&file, true);
    std::int16_t s = 0;
    // 7 reads as true, 1 and 2 give 0x0201, and the 3 stays unread.
    again.ReadValues(b, s);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, 0x0201);
    DB_Archive none;
    EXPECT_THROW(none.WriteValues(1, 2.0), DB_Exception);
}

}  // namespace
