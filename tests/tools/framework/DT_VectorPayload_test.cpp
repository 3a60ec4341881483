// The vector payload's stored form and its checks: what the writer puts down byte by byte,
// and which damaged payloads the reader refuses before anything is pasted.
#include "tools/framework/DT_VectorPayload.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_LineStyle.h"

#include "geometry/GR_Matrix2d.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::unique_ptr<GR_ColoredBezierPath2d> line(GR_Point2d a, GR_Point2d b) {
    auto path = std::make_unique<GR_ColoredBezierPath2d>();
    path->AppendLine(a, b);
    path->SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 2.0F));
    return path;
}

// A cursor over written bytes.
class Bytes {
public:
    explicit Bytes(const DB_MemFile& file) : m_data(file.GetData(), file.GetData() + file.GetSize()) {}
    std::int32_t Int32() {
        std::int32_t value = 0;
        std::memcpy(&value, &m_data.at(m_at), sizeof value);
        m_at += sizeof value;
        return value;
    }
    std::int16_t Int16() {
        std::int16_t value = 0;
        std::memcpy(&value, &m_data.at(m_at), sizeof value);
        m_at += sizeof value;
        return value;
    }
    void Skip(std::size_t count) { m_at += count; }
    [[nodiscard]] std::size_t Left() const { return m_data.size() - m_at; }

private:
    std::vector<std::uint8_t> m_data;
    std::size_t m_at = 0;
};

// The layer section of two layers in top-level group 2 and one top-level layer 5 of the
// source drawing.
void writeGroupedLayers(DB_MemFile& file) {
    DT_LayerCopyMap layers;
    layers[UT_NodePath{0, 2, 0}].paths.push_back(line({0, 0}, {10, 0}));
    layers[UT_NodePath{0, 2, 1}].paths.push_back(line({0, 5}, {10, 5}));
    layers[UT_NodePath{0, 5}].paths.push_back(line({0, 9}, {10, 9}));
    DT_LayerCodeMap codes{{UT_NodePath{0, 2, 0}, 7}, {UT_NodePath{0, 5}, -3}};
    DB_Archive archive(&file, true);
    DT_WriteVectorLayers(archive, layers, codes);
}

// A payload: id, tag, cell, an empty colour table and then the words as given.
void payload(DB_MemFile& file, const std::vector<std::int32_t>& words, const char16_t* tag = kDT_VectorPayloadTag) {
    {
        DB_Archive archive(&file, true);
        archive.WriteUniqueId(UT_UniqueId(1, 2));
        archive.WriteString(UT_String(tag));
        for (int i = 0; i < 3; ++i) archive.WriteInt32(-1);
        archive.WriteInt32(0);
        for (const std::int32_t word : words) archive.WriteInt32(word);
    }
    file.Rewind();
}

// Appends one layer entry of one path from (0, 0) to (1, 1).
void appendEntry(DB_MemFile& file, const UT_NodePath& path, int points = 2) {
    DB_Archive archive(&file, true);
    archive.WriteInt32(static_cast<std::int32_t>(path.GetLength()));
    for (const std::uint32_t index : path.GetIndexes()) archive.WriteUInt32(index);
    archive.WriteInt16(0);
    archive.WriteInt32(1);
    GR_ColoredBezierPath2d colored;
    for (int i = 0; i < points; ++i) (void)colored.AddPoint({static_cast<double>(i), static_cast<double>(i)}, true);
    colored.Store(archive, true);
}

bool readLayers(const std::vector<UT_NodePath>& paths, int points = 2) {
    DB_MemFile file;
    {
        DB_Archive archive(&file, true);
        archive.WriteUniqueId(UT_UniqueId(1, 2));
        archive.WriteString(UT_String(kDT_VectorPayloadTag));
        for (int i = 0; i < 3; ++i) archive.WriteInt32(-1);
        archive.WriteInt32(0);
        archive.WriteInt32(static_cast<std::int32_t>(paths.size()));
    }
    for (const UT_NodePath& path : paths) appendEntry(file, path, points);
    {
        DB_Archive archive(&file, true);
        archive.WriteInt32(0);
    }
    file.Rewind();
    DB_Archive archive(&file, true);
    DT_VectorPayload read;
    try {
        return DT_ReadVectorPayload(archive, read);
    } catch (const DB_Exception&) {
        return false;
    }
}

}  // namespace

TEST(DT_VectorPayload, LayersOfOneTopLevelGroupShareTheirDenselyRenumberedIndex) {
    DB_MemFile file;
    writeGroupedLayers(file);
    Bytes bytes(file);
    ASSERT_EQ(bytes.Int32(), 3);
    const std::vector<std::vector<std::int32_t>> expected = {{0, 0, 0}, {0, 0, 1}, {0, 1}};
    const std::vector<std::int16_t> codes = {7, 0, -3};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(bytes.Int32(), static_cast<std::int32_t>(expected[i].size()));
        for (const std::int32_t index : expected[i]) EXPECT_EQ(bytes.Int32(), index);
        EXPECT_EQ(bytes.Int16(), codes[i]);
        ASSERT_EQ(bytes.Int32(), 1);
        // line style (kind, thickness, colour id), two null colours, two flags, the points
        bytes.Skip(1 + 4 + 8 + 2 * 6 + 2);
        DB_MemFile one;
        {
            DB_Archive archive(&one, true);
            line({0, 0}, {1, 0})->WritePoints(archive);
        }
        bytes.Skip(one.GetSize());
    }
    EXPECT_EQ(bytes.Left(), 0U);
}

TEST(DT_VectorPayload, WhatTheWriterPutsDownReadsBackWithItsPathsAndCodes) {
    DB_MemFile file;
    {
        DB_Archive archive(&file, true);
        archive.WriteUniqueId(UT_UniqueId(3, 4));
        archive.WriteString(UT_String(kDT_VectorPayloadTag));
        for (const std::int32_t word : {1, 2, 3}) archive.WriteInt32(word);
        DT_WriteColorTable(archive, {});
    }
    writeGroupedLayers(file);
    {
        DB_Archive archive(&file, true);
        DT_WriteTextObjects(archive, {});
    }
    file.Rewind();
    DB_Archive archive(&file, true);
    DT_VectorPayload read;
    ASSERT_TRUE(DT_ReadVectorPayload(archive, read));
    EXPECT_EQ(read.copyId, UT_UniqueId(3, 4));
    EXPECT_EQ(read.source, (DT_DrawingKey{1, 2, 3}));
    ASSERT_EQ(read.layers.size(), 3U);
    EXPECT_EQ(read.codes.at(UT_NodePath{0, 0, 0}), 7);
    EXPECT_EQ(read.codes.at(UT_NodePath{0, 1}), -3);
    const GR_ColoredBezierPath2d& last = *read.layers.at(UT_NodePath{0, 1}).paths.at(0);
    EXPECT_EQ(last.GetPoint(last.GetPointCount() - 1), (GR_Point2d{10, 9}));
    EXPECT_EQ(last.GetLineStyle(), GR_LineStyle(4, UT_UniqueId(5), 2.0F));
}

TEST(DT_VectorPayload, AForeignTagIsRefusedWithoutReadingFurther) {
    DB_MemFile file;
    payload(file, {0, 0}, u"SomeOtherTool");
    DB_Archive archive(&file, true);
    DT_VectorPayload read;
    EXPECT_FALSE(DT_ReadVectorPayload(archive, read));
    EXPECT_TRUE(read.IsEmpty());
}

TEST(DT_VectorPayload, LayerPathsThatCannotBeRebuiltAreRefused) {
    struct Case {
        const char* name;
        std::vector<UT_NodePath> paths;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"top-level layers", {{0, 0}, {0, 4}}, true},
        {"a group and a layer", {{0, 3, 0}, {0, 3, 1}, {0, 7}}, true},
        {"nested groups", {{0, 1, 0, 0}, {0, 1, 1}}, true},
        {"a path of one index", {{0}}, false},
        {"a root index other than 0", {{1, 0}}, false},
        {"a child index past the group's children", {{0, 0, 1}}, false},
        {"a gap among siblings", {{0, 0, 0}, {0, 0, 2}}, false},
        {"paths out of order", {{0, 3}, {0, 1}}, false},
        {"the same path twice", {{0, 1}, {0, 1}}, false},
        {"a node under a layer", {{0, 1}, {0, 1, 0}}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(readLayers(test.paths), test.accepted);
    }
}

TEST(DT_VectorPayload, APathShorterThanTwoPointsIsRefused) {
    EXPECT_TRUE(readLayers({{0, 0}}, 2));
    EXPECT_FALSE(readLayers({{0, 0}}, 1));
    EXPECT_FALSE(readLayers({{0, 0}}, 0));
}

TEST(DT_VectorPayload, CountsBeyondThePayloadAndTruncationsThrow) {
    const std::vector<std::vector<std::int32_t>> cases = {
        {0x7fffffff},           // layer count
        {1, 0x7fffffff},        // path length
        {1, 2, 0, 0},           // the entry ends before its code
        {1, 2, 0, 0, 0, 0},     // ... before its path count
        {0},                    // no text count
        {0, 0x7fffffff},        // text count
    };
    for (const auto& words : cases) {
        DB_MemFile file;
        payload(file, words);
        DB_Archive archive(&file, true);
        DT_VectorPayload read;
        EXPECT_THROW((void)DT_ReadVectorPayload(archive, read), DB_Exception);
    }
}

TEST(DT_VectorPayload, MappedFillsMoveWithTheirPathsAndSharedColoursStayShared) {
    const UT_SharePtr<GR_Color> texture = GR_Color::CreateMapped(UT_UniqueId(9), GR_Matrix2d::Translation({1, 2}));
    const UT_SharePtr<GR_Color> plain = GR_Color::CreateFromId(UT_UniqueId(8));
    std::vector<std::unique_ptr<GR_ColoredBezierPath2d>> paths;
    for (int i = 0; i < 2; ++i) {
        paths.push_back(line({0, 0}, {10, 0}));
        paths.back()->SetSideColor(0, texture.Get());
        paths.back()->SetSideColor(1, plain.Get());
    }
    std::map<const GR_Color*, UT_SharePtr<GR_Color>> colors;
    DT_TranslatePathsRemapColors({5, -3}, paths, colors);
    EXPECT_EQ(paths[0]->GetPoint(0), (GR_Point2d{5, -3}));
    const GR_Color* moved = paths[0]->GetSideColor(0);
    ASSERT_NE(moved, texture.Get());
    EXPECT_EQ(moved, paths[1]->GetSideColor(0));
    EXPECT_EQ(moved->GetColorId(), UT_UniqueId(9));
    EXPECT_EQ(moved->GetTextureMatrix().TransformPoint({0, 0}), (GR_Point2d{6, -1}));
    EXPECT_EQ(paths[0]->GetSideColor(1), plain.Get());
}
