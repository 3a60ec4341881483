/*
 * Checks that cell addresses compare by frame and column alone, and that they are archived in a
 * fixed twelve-byte form.
 */
#include "scene/AS_CellRef.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

TEST(AS_CellRef, EqualityIgnoresTheViewKind) {
    EXPECT_EQ(AS_CellRef(), AS_CellRef(0, 1, 0));
    EXPECT_EQ(AS_CellRef().viewKind, 1);
    EXPECT_EQ(AS_CellRef(4, 1, 2), AS_CellRef(4, 3, 2));
    EXPECT_NE(AS_CellRef(4, 1, 2), AS_CellRef(5, 1, 2));
    EXPECT_NE(AS_CellRef(4, 1, 2), AS_CellRef(4, 1, 3));
}

TEST(AS_CellRef, IsStoredAsFrameColumnAndViewKind) {
    DB_MemFile file;
    DB_Archive archive(&file, false);
    AS_WriteCellAddress(archive, AS_CellRef(7, 3, 2));
    ASSERT_EQ(file.GetSize(), 12);
    // Three little-endian 32-bit numbers: column 2 is stored before view kind 3, although the
    // constructor takes the view kind second.
    const std::uint8_t expected[] = {7, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    EXPECT_TRUE(std::equal(expected, expected + 12, file.GetData()));
    const AS_CellRef read = AS_ReadCellAddress(archive);
    EXPECT_EQ(read.frame, 7);
    EXPECT_EQ(read.column, 2);
    EXPECT_EQ(read.viewKind, 3);
}
