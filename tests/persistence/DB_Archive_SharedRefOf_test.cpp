#include "tests/persistence/PersistenceTestTypes.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DB_ArchiveSharedRefOfTest : public ::testing::Test {
protected:
    DB_ArchiveSharedRefOfTest() { RegisterTestTypes(); }

    // A node holding two points, written as a shared reference, then a reference to its
    // second point by index and one to the node.
    void WriteNodeAndItsPoint() {
        auto node = std::make_unique<TestNode>();
        node->children = {new TestPoint(), new TestPoint()};
        DB_Archive writer(&file, true);
        ASSERT_TRUE(writer.WriteSharedRef(node.get()));
        ASSERT_TRUE(writer.WriteSharedRef(node->children[1]));
        ASSERT_TRUE(writer.WriteSharedRef(node.get()));
    }

    DB_MemFile file;
};

TEST_F(DB_ArchiveSharedRefOfTest, AnObjectOfAnotherClassIsDiscardedWithEverythingItBrought) {
    for (const auto onForeign : {DB_Archive::ForeignRef::kDrop, DB_Archive::ForeignRef::kRefuse}) {
        file.Clear();
        WriteNodeAndItsPoint();
        DB_Archive reader(&file, true);
        if (onForeign == DB_Archive::ForeignRef::kDrop) {
            EXPECT_EQ(reader.ReadSharedRefOf<TestPoint>(onForeign).Get(), nullptr);
        } else {
            EXPECT_THROW((void)reader.ReadSharedRefOf<TestPoint>(onForeign), DB_Exception);
        }
        // The node and its points are gone (the leak check sees it): references to them read null.
        EXPECT_EQ(reader.ReadSharedRef().Get(), nullptr);
        EXPECT_EQ(reader.ReadSharedRef().Get(), nullptr);
    }
}

TEST_F(DB_ArchiveSharedRefOfTest, AnObjectMetBeforeStaysWithItsFirstReader) {
    WriteNodeAndItsPoint();
    DB_Archive reader(&file, true);
    const UT_MaybeOwnedPtr<CPersistentObjBase> node = reader.ReadSharedRef();
    ASSERT_NE(dynamic_cast<TestNode*>(node.Get()), nullptr);
    const UT_MaybeOwnedPtr<TestPoint> point = reader.ReadSharedRefOf<TestPoint>(DB_Archive::ForeignRef::kRefuse);
    EXPECT_EQ(point.Get(), static_cast<TestNode*>(node.Get())->children[1]);
    EXPECT_FALSE(point.Owns());
    EXPECT_EQ(reader.ReadSharedRefOf<TestPoint>(DB_Archive::ForeignRef::kDrop).Get(), nullptr);
    EXPECT_EQ(reader.GetObjectTable().GetRead(3), node.Get());  // still listed, still alive
}

}  // namespace
