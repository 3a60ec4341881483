/*
 * Checks that classes and type ids find each other, and that the archive calls built on this
 * refuse what does not match. The cases look ids up by class and by name, create objects from ids,
 * and then write and read objects through archives over memory files. Refused writes must leave
 * the file and the object table untouched, and a wrong id met while reading must end in a
 * DB_Exception.
 */
#include "tests/persistence/PersistenceTestTypes.h"
#include "tests/persistence/PersistenceTestSupport.h"

#include "persistence/CPersistentType.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Registered under an id that another class took first.
struct TestLateComer : CPersistentObjBase {
    void Load(DB_Archive&) override {}
    void Store(DB_Archive&) override {}
};

// Never registered.
struct TestStranger : CPersistentObjBase {
    void Load(DB_Archive&) override {}
    void Store(DB_Archive&) override {}
};

class CPersistentTypeTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
};

TEST_F(CPersistentTypeTest, TheMemoryFileIsRegisteredAs600) {
    EXPECT_EQ(FindPersistentTypeId(typeid(DB_MemFile)), 600);
    EXPECT_EQ(FindPersistentTypeIdByName("DB_MemFile"), 600);
    ASSERT_NE(FindPersistentType(600), nullptr);
    EXPECT_NE(dynamic_cast<DB_MemFile*>(FindPersistentType(600)->Create().get()), nullptr);
    EXPECT_EQ(FindPersistentType(14), nullptr);  // never used
}

TEST_F(CPersistentTypeTest, RegistrationNeverReplacesAnEarlierEntry) {
    // No case takes these registrations back, so an id used here should not be one that another
    // case expects to be free.
    CPersistentType<TestLateComer>::Register("TestLateComer", TestPoint::kTypeId);
    CPersistentType<TestPoint>::Register("TestPointAgain", 65100);
    // Reading the id creates the class registered first ...
    EXPECT_NE(dynamic_cast<TestPoint*>(FindPersistentType(TestPoint::kTypeId)->Create().get()), nullptr);
    // ... writing gives the shared id to both classes, and a class keeps its first id (the
    // second id still reads as the class).
    EXPECT_EQ(FindPersistentTypeId(typeid(TestLateComer)), TestPoint::kTypeId);
    EXPECT_EQ(FindPersistentTypeId(typeid(TestPoint)), TestPoint::kTypeId);
    EXPECT_NE(dynamic_cast<TestPoint*>(FindPersistentType(65100)->Create().get()), nullptr);
}

TEST_F(CPersistentTypeTest, AnUnregisteredClassIsRefusedWithNothingWritten) {
    DB_MemFile file;
    DB_Archive archive(&file, true);
    TestStranger stranger;
    TestPoint3 derived;  // its base is registered, it is not
    EXPECT_FALSE(archive.WriteObject(stranger));
    EXPECT_FALSE(archive.WriteObject(derived));
    EXPECT_FALSE(archive.WriteSharedRef(&derived));
    EXPECT_FALSE(archive.WriteTypeId(derived));
    EXPECT_FALSE(stranger.Write(archive));
    // A type id or flag sent before the refusal would show here as a size above 0.
    EXPECT_EQ(file.GetSize(), 0);
    // A refused object must not take an index, or later references would name an object the stream
    // does not hold.
    EXPECT_FALSE(archive.GetObjectTable().Contains(&derived));
}

TEST_F(CPersistentTypeTest, ReadingIntoAnObjectChecksItsTypeId) {
    DB_MemFile file;
    DB_Archive out(&file, true);
    TestPoint point;
    point.x = 12;
    ASSERT_TRUE(point.Write(out));

    DB_Archive in(&file, true);
    DB_MemFile wrongClass;
    // The id in the stream is TestPoint's, so reading stops at the id and wrongClass stays empty.
    ExpectUnexpectedData([&] { in.ReadObjectInto(wrongClass); });
    EXPECT_EQ(wrongClass.GetSize(), 0);

    // The refused read has already moved the read position, so each attempt starts over at the id.
    in.Rewind();
    TestStranger stranger;
    ExpectUnexpectedData([&] { in.ReadObjectInto(stranger); });

    in.Rewind();
    TestPoint target;
    target.Read(in);
    EXPECT_EQ(target.x, 12);
}

TEST_F(CPersistentTypeTest, AnUnknownTypeIdSkipsTenBytesThenReportsDamagedData) {
    DB_MemFile file;
    // Two bytes of id (14) and the ten skipped ones give position 12; the last byte, 11, stays
    // unread.
    const Bytes bytes = {14, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    file.Write(bytes.data(), bytes.size());
    DB_Archive archive(&file, true);
    ExpectUnexpectedData([&] { (void)archive.ReadNewObject(); });
    EXPECT_EQ(file.GetReadPosition(), 12);

    DB_MemFile shortFile;
    // Just three bytes follow the id, so the skip runs into the end and that error comes out
    // instead of the one for damaged data.
    const Bytes few = {14, 0, 1, 2, 3};
    shortFile.Write(few.data(), few.size());
    DB_Archive shortArchive(&shortFile, true);
    try {
        (void)shortArchive.ReadNewObject();
        FAIL() << "no exception";
    } catch (const DB_Exception& e) {
        EXPECT_EQ(e.GetMessage(), u"End of file on mem file");
    }
}

TEST_F(CPersistentTypeTest, ReadNewObjectOfRefusesAnotherClass) {
    DB_MemFile file;
    DB_Archive out(&file, true);
    TestPoint point;
    ASSERT_TRUE(out.WriteObject(point));
    DB_Archive in(&file, true);
    ExpectUnexpectedData([&] { (void)in.ReadNewObjectOf<DB_MemFile>(); });
    in.Rewind();
    EXPECT_NE(in.ReadNewObjectOf<TestPoint>(), nullptr);
}

}  // namespace
