#include "persistence/DB_BufferFile.h"
#include "persistence/DB_Exception.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(DB_BufferFile, ReadsItsBufferAndThrowsItsOwnTextOnePastTheEnd) {
    DB_BufferFile file;
    auto* bytes = new std::uint8_t[3]{1, 2, 3};
    file.SetBuffer(bytes, 3, true);  // owned: freed by the stream
    EXPECT_EQ(file.GetName(), u"<buffer file>");
    std::uint8_t out[4] = {};
    file.Read(out, 3);
    EXPECT_EQ(out[2], 3);
    file.Read(out, 0);
    try {
        file.Read(out, 1);
        FAIL() << "no exception";
    } catch (const DB_Exception& e) {
        EXPECT_EQ(e.GetMessage(), u"Read paste end of file");
    }
    EXPECT_EQ(file.GetReadPosition(), 3);
    file.Rewind();
    file.Read(out, 1);
    EXPECT_EQ(out[0], 1);
}

TEST(DB_BufferFile, WritesAreAcceptedAndChangeNothing) {
    std::uint8_t bytes[] = {5, 6};
    DB_BufferFile file;
    file.SetBuffer(bytes, 2, false);
    const std::uint8_t more[] = {7, 8, 9};
    file.Write(more, 3);
    EXPECT_EQ(file.GetSize(), 2);
    std::uint8_t out[2] = {};
    file.Read(out, 2);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 6);
}

TEST(DB_BufferFile, ReplacingTheBufferKeepsTheReadPositionAndFreesAnOwnedOne) {
    DB_BufferFile file;
    file.SetBuffer(new std::uint8_t[4]{1, 2, 3, 4}, 4, true);
    std::uint8_t out[4] = {};
    file.Read(out, 3);
    std::uint8_t shorter[] = {9, 9};
    file.SetBuffer(shorter, 2, false);  // the position (3) lies past the new end
    EXPECT_EQ(file.GetReadPosition(), 3);
    EXPECT_THROW(file.Read(out, 1), DB_Exception);
    file.Rewind();
    file.Read(out, 2);
    EXPECT_EQ(out[1], 9);
}
