// The texture-mapping clipboard payload of the edit transform tool: the bytes copy writes and
// every payload paste must refuse, without a view or a drawing.
#include "tools/framework/DT_DrawingToolOptions.h"
#include "tools/framework/DT_EditTransformTool.h"
#include "tools/framework/DT_TextureManipulator.h"
#include "tools/framework/DT_ToolContext.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Kind = DT_EditTransformTool::Kind;

// Six different values, so that two swapped in writing or reading would show. The determinant is
// 40 * 30 - 0.5 * (-0.25) = 1200.125, well away from singular.
const GR_Matrix2d kMapping(40.0, 0.5, -0.25, 30.0, 12.0, -7.0);

std::vector<std::uint8_t> bytesOf(const DB_MemFile& file) {
    return {file.GetData(), file.GetData() + file.GetSize()};
}

// Writes the lowest byte first whatever the byte order of the machine: 17 with a width of 4
// becomes 17, 0, 0, 0.
void appendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A payload as another process might send it.
std::vector<std::uint8_t> payload(std::u16string_view tag, std::int32_t flag, const std::vector<double>& values) {
    std::vector<std::uint8_t> bytes;
    // The length counts UTF-16 units, not bytes, and no terminator follows the tag. Built by hand,
    // so the test does not rely on the archive code it checks.
    appendLittleEndian(bytes, static_cast<std::uint32_t>(tag.size()), 4);
    for (const char16_t unit : tag) appendLittleEndian(bytes, unit, 2);
    appendLittleEndian(bytes, static_cast<std::uint32_t>(flag), 4);
    // The exact bit pattern is sent, which lets a payload carry NaN and infinity unchanged.
    for (const double value : values) appendLittleEndian(bytes, std::bit_cast<std::uint64_t>(value), 8);
    return bytes;
}

class EditTransformPayloadTest : public ::testing::Test {
protected:
    bool Paste(const std::vector<std::uint8_t>& bytes) {
        DB_MemFile file;
        file.Write(bytes.data(), bytes.size());
        // Writing leaves the position at the end, so the file has to be rewound before the archive
        // can read from the start.
        file.Rewind();
        DB_Archive archive(&file, true);
        return tool.PasteSelection(archive);
    }

    // The order of these three members matters: the context keeps the address of the options and
    // the tool that of the context, so each must be constructed before the next and destroyed
    // after it.
    DT_DrawingToolOptions options;
    DT_VectorToolContext context{nullptr, &options, nullptr};
    DT_EditTransformTool tool{&context};
};

TEST_F(EditTransformPayloadTest, CopyWritesTheTagTheFlagAndTheSixValues) {
    DB_MemFile empty;
    {
        DB_Archive archive(&empty, true);
        // Without manipulators a copy still writes a complete header, with flag 0 and no values,
        // which a paste can recognise as holding no mapping.
        tool.CopySelection(archive);
    }
    EXPECT_EQ(bytesOf(empty), payload(u"jyx/texturematrix", 0, {}));

    tool.AttachManipulators(Kind::kRadialGradient, kMapping);
    DB_MemFile file;
    {
        DB_Archive archive(&file, true);
        tool.CopySelection(archive);
    }
    const std::vector<std::uint8_t> expected = payload(u"jyx/texturematrix", 1, {40.0, 0.5, -0.25, 30.0, 12.0, -7.0});
    EXPECT_EQ(bytesOf(file), expected);
    // 4 bytes of length, 34 of tag, 4 of flag and 48 of values make 90 bytes.
    EXPECT_EQ(expected.size(), 4U + 17U * 2U + 4U + 6U * 8U);
}

TEST_F(EditTransformPayloadTest, PasteRefusesForeignEmptyAndUnusableMatrices) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Its determinant is 2 * 3 - 0 * 0 = 6, so each refusal below comes from what that case
    // changes.
    const std::vector<double> good = {2.0, 0.0, 0.0, 3.0, 5.0, 6.0};
    // Without manipulators nothing is pasted.
    EXPECT_FALSE(Paste(payload(u"jyx/texturematrix", 1, good)));

    tool.AttachManipulators(Kind::kTexture, kMapping);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Flag 0 is refused even though six usable values follow. The singular case has 2 * 2 - 4 * 1
    // = 0. In the last one every entry is finite, but 1e300 * 1e300 is beyond the range of a
    // double, so checking the entries alone would let it through.
    for (const Case& c : {Case{"another tag", payload(u"jyx/texturematriy", 1, good)},
                          Case{"no mapping", payload(u"jyx/texturematrix", 0, good)},
                          Case{"not a number", payload(u"jyx/texturematrix", 1, {2.0, 0.0, 0.0, kNaN, 5.0, 6.0})},
                          Case{"infinite origin", payload(u"jyx/texturematrix", 1, {2.0, 0.0, 0.0, 3.0, kInfinity, 6.0})},
                          Case{"singular", payload(u"jyx/texturematrix", 1, {2.0, 4.0, 1.0, 2.0, 5.0, 6.0})},
                          Case{"determinant overflows", payload(u"jyx/texturematrix", 1, {1e300, 0.0, 0.0, 1e300, 0.0, 0.0})}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Paste(c.bytes));
        // Both manipulators are compared, since a refusal that came after one of them was set
        // would leave the two out of step.
        EXPECT_EQ(tool.GetWorkingManipulator()->GetMatrix(), kMapping);
        EXPECT_EQ(tool.GetReferenceManipulator()->GetMatrix(), kMapping);
    }
    // Truncated data throws the archive's error (the manager's paste catches it) and changes nothing.
    std::vector<std::uint8_t> truncated = payload(u"jyx/texturematrix", 1, good);
    // Cuts the sixth value down to 5 of its 8 bytes. The tag, the flag and five values still read
    // well, so the mapping stays unchanged only if nothing is applied before all six are in.
    truncated.resize(truncated.size() - 3);
    EXPECT_ANY_THROW((void)Paste(truncated));
    EXPECT_EQ(tool.GetWorkingManipulator()->GetMatrix(), kMapping);

    // A good payload lands in both manipulators; any kind of fill takes any mapping.
    EXPECT_TRUE(Paste(payload(u"jyx/texturematrix", 7, good)));
    // The payload carried flag 7 and was taken just like one with flag 1.
    EXPECT_EQ(tool.GetWorkingManipulator()->GetMatrix(), GR_Matrix2d(2.0, 0.0, 0.0, 3.0, 5.0, 6.0));
    EXPECT_EQ(tool.GetReferenceManipulator()->GetMatrix(), GR_Matrix2d(2.0, 0.0, 0.0, 3.0, 5.0, 6.0));
}

TEST_F(EditTransformPayloadTest, ManipulatorsAreReplacedOnlyForAnotherKindAndResetDropsThem) {
    tool.AttachManipulators(Kind::kLinearGradient, kMapping);
    const DT_TransformManipulator* first = tool.GetReferenceManipulator();
    // The same kind again keeps the manipulator object and only gives it the new matrix, so a
    // pointer taken before stays valid.
    tool.AttachManipulators(Kind::kLinearGradient, GR_Matrix2d());
    EXPECT_EQ(tool.GetReferenceManipulator(), first);
    EXPECT_EQ(first->GetMatrix(), GR_Matrix2d());
    // Another kind replaces the objects, so the pointer taken above is not used after this.
    tool.AttachManipulators(Kind::kTexture, kMapping);
    EXPECT_NE(dynamic_cast<const DT_TextureManipulator*>(tool.GetReferenceManipulator()), nullptr);
    EXPECT_TRUE(tool.HasSelection());
    // Dropping the manipulators is also what ends the selection: HasSelection() turns false along
    // with them.
    tool.Reset();
    EXPECT_FALSE(tool.HasSelection());
    EXPECT_EQ(tool.GetWorkingManipulator(), nullptr);
}

}  // namespace
