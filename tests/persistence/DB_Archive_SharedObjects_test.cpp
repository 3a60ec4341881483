/*
 * Checks that shared references come out right while other archives, tables and threads write the
 * same objects. The helpers make points whose x is their number, write references to them in a
 * chosen order and read these back. Cases compare the stream with one that an archive wrote alone,
 * with bytes spelled out by hand, or with the indexes in the object table. In the stream a first
 * meeting is a flag of 1, the type id and the fields, twelve bytes for a point; a later one is a
 * flag of 0 and a four-byte index counted from 1.
 */
#include "tests/persistence/PersistenceTestTypes.h"

#include "persistence/CPersistentType.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_ObjectTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <thread>
#include <vector>

// Shared references of one archive while other archives and tables write the same objects:
// each object carries the index of the last table that wrote it, which must never mislead
// another one.

namespace {

using Bytes = std::vector<std::uint8_t>;
using Points = std::vector<std::unique_ptr<TestPoint>>;

// Writes its shared references through an archive of its own over the same stream, as a
// drawing record writes its content in copy mode; reads them back likewise.
struct NestingHolder : CPersistentObjBase {
    static constexpr std::uint16_t kTypeId = 65020;
    std::vector<CPersistentObjBase*> refs;                 // not owned
    std::vector<std::unique_ptr<CPersistentObjBase>> read;  // the objects that Load brought in full
    // The inner archive shares the stream but starts with an empty object table, so a point that
    // the outer archive has written goes out in full again, numbered from 1.
    void Store(DB_Archive& archive) override {
        DB_Archive inner(archive);
        inner.WriteInt32(static_cast<std::int32_t>(refs.size()));
        for (CPersistentObjBase* ref : refs) ASSERT_TRUE(inner.WriteSharedRef(ref));
    }
    void Load(DB_Archive& archive) override {
        DB_Archive inner(archive);
        const std::size_t count = inner.ReadCount(6);
        for (std::size_t i = 0; i < count; ++i) {
            UT_MaybeOwnedPtr<CPersistentObjBase> ref = inner.ReadSharedRef();
            refs.push_back(ref.Get());
            // Later references to the same object come back borrowed, so each object enters read
            // once and is deleted once.
            if (ref.Owns()) read.emplace_back(ref.Release());
        }
    }
};

class DB_ArchiveSharedObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        CPersistentType<NestingHolder>::Register("NestingHolder", NestingHolder::kTypeId);
    }
};

// The number in x is what ExpectRefsRead uses to tell the points apart, so it must be unique and
// not negative.
Points MakePoints(int count) {
    Points points;
    for (int i = 0; i < count; ++i) {
        points.push_back(std::make_unique<TestPoint>());
        points.back()->x = i;
    }
    return points;
}

// Walks the points in steps of stride, wrapping round at the end: 40 points and stride 7 give 0,
// 7, 14, 21, 28, 35, 2 and so on. Each point comes exactly once if stride and count have no common
// factor. With no points the loop does not run, so there is no division by zero.
std::vector<TestPoint*> InOrder(const Points& points, std::size_t stride) {
    std::vector<TestPoint*> order;
    for (std::size_t i = 0; i < points.size(); ++i) order.push_back(points[(i * stride) % points.size()].get());
    return order;
}

void WriteRefs(DB_Archive& archive, const std::vector<TestPoint*>& order) {
    for (TestPoint* point : order) ASSERT_TRUE(archive.WriteSharedRef(point));
}

// Reads the references back and checks that each names a point of the right value, and
// the very object read for that point before.
void ExpectRefsRead(DB_MemFile& file, const std::vector<TestPoint*>& order) {
    DB_Archive in(&file, true);
    std::vector<std::unique_ptr<CPersistentObjBase>> owned;
    // Indexed by x: the object read for that point, or null while it has not come up.
    std::vector<const CPersistentObjBase*> readFor(order.size(), nullptr);
    for (std::size_t i = 0; i < order.size(); ++i) {
        UT_MaybeOwnedPtr<CPersistentObjBase> ref = in.ReadSharedRef();
        const auto* point = dynamic_cast<const TestPoint*>(ref.Get());
        ASSERT_NE(point, nullptr) << i;
        ASSERT_EQ(point->x, order[i]->x) << i;
        const auto slot = static_cast<std::size_t>(order[i]->x);
        if (readFor.size() <= slot) readFor.resize(slot + 1, nullptr);
        EXPECT_EQ(ref.Owns(), readFor[slot] == nullptr) << i << ": in full the first time only";
        if (readFor[slot] != nullptr) {
            EXPECT_EQ(ref.Get(), readFor[slot]) << i;
        }
        readFor[slot] = ref.Get();
        // Keeps the object alive to the end of the function, as later references are compared with
        // its address.
        if (ref.Owns()) owned.emplace_back(ref.Release());
    }
}

// What else writes the same points between two passes of one archive. Everything that it
// opens stays open until the case ends.
struct Meanwhile {
    // Members are destroyed in reverse order, so the archives go before the files they write to.
    std::vector<std::unique_ptr<DB_MemFile>> files;
    std::vector<std::unique_ptr<DB_Archive>> archives;
    std::vector<std::unique_ptr<DB_ObjectTable>> tables;
    // Files and archives sit behind pointers, so a reference returned here stays valid when a
    // further Open makes the vectors grow.
    DB_Archive& Open() {
        files.push_back(std::make_unique<DB_MemFile>());
        archives.push_back(std::make_unique<DB_Archive>(files.back().get(), true));
        return *archives.back();
    }
};

TEST_F(DB_ArchiveSharedObjectsTest, AnArchiveFindsTheObjectsItWroteWhateverOthersWroteIntoThemMeanwhile) {
    const Points points = MakePoints(40);
    const std::vector<TestPoint*> order = InOrder(points, 7);
    const std::vector<TestPoint*> firstHalf(order.begin(), order.begin() + 20);
    std::vector<TestPoint*> later = InOrder(points, 3);  // half of them met before, half new
    const std::vector<TestPoint*> again = InOrder(points, 11);
    later.insert(later.end(), again.begin(), again.end());
    const Points extra = MakePoints(300);

    struct Case {
        const char* name;
        std::function<void(const std::vector<TestPoint*>&, Meanwhile&)> write;
    };
    const Case cases[] = {
        {"nothing", [](const std::vector<TestPoint*>&, Meanwhile&) {}},
        {"another archive, left open",
         [](const std::vector<TestPoint*>& all, Meanwhile& meanwhile) {
             // Written backwards, point 39 gets index 1 there, so an index taken over from the
             // other archive would show in the bytes.
             WriteRefs(meanwhile.Open(), std::vector<TestPoint*>(all.rbegin(), all.rend()));
         }},
        {"another archive, closed before",
         [](const std::vector<TestPoint*>& all, Meanwhile&) {
             DB_MemFile file;
             DB_Archive other(&file, true);
             WriteRefs(other, std::vector<TestPoint*>(all.rbegin(), all.rend()));
         }},
        {"two archives in turn, among other objects",
         [&extra](const std::vector<TestPoint*>& all, Meanwhile& meanwhile) {
             DB_Archive& first = meanwhile.Open();
             DB_Archive& second = meanwhile.Open();
             // In first, all[i] gets index 2i + 2 because an extra point precedes each; in second,
             // all[39 - i] gets i + 1. The points thus keep changing hands between the two
             // numberings.
             for (std::size_t i = 0; i < all.size(); ++i) {
                 ASSERT_TRUE(first.WriteSharedRef(extra[i].get()));
                 ASSERT_TRUE(second.WriteSharedRef(all[all.size() - 1 - i]));
                 ASSERT_TRUE(first.WriteSharedRef(all[i]));
             }
         }},
        {"an archive on another thread",
         [](const std::vector<TestPoint*>& all, Meanwhile&) {
             std::thread writer([&all] {
                 DB_MemFile file;
                 DB_Archive other(&file, true);
                 WriteRefs(other, all);
             });
             writer.join();
         }},
        {"a table of addresses",
         [](const std::vector<TestPoint*>& all, Meanwhile& meanwhile) {
             meanwhile.tables.push_back(std::make_unique<DB_ObjectTable>());
             for (TestPoint* point : all) (void)meanwhile.tables.back()->Add(point);
         }},
    };

    // 20 + 40 + 40 references to 40 points: 40 are written in full and 60 by index.
    std::vector<TestPoint*> whole = firstHalf;
    whole.insert(whole.end(), later.begin(), later.end());
    Bytes expected;
    {
        // An archive that worked without interruption sets the expected bytes, and reading them
        // back shows that they stand for the right points.
        DB_MemFile file;
        DB_Archive alone(&file, true);
        WriteRefs(alone, whole);
        expected = BytesOf(file);
        ExpectRefsRead(file, whole);
    }
    std::vector<TestPoint*> all;
    for (const auto& point : points) all.push_back(point.get());
    // The points are shared by the cases, so each case also starts with whatever index the one
    // before left in them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meanwhile meanwhile;
        DB_MemFile file;
        DB_Archive archive(&file, true);
        WriteRefs(archive, firstHalf);
        c.write(all, meanwhile);
        WriteRefs(archive, later);
        EXPECT_EQ(BytesOf(file), expected);
    }
}

TEST_F(DB_ArchiveSharedObjectsTest, AnArchiveNestedInAStoreLeavesTheOuterArchivesIndexesRight) {
    const Points points = MakePoints(3);
    NestingHolder holder;
    holder.refs = {points[1].get(), points[0].get(), points[2].get(), points[1].get()};
    DB_MemFile file;
    DB_Archive out(&file, true);
    WriteRefs(out, {points[0].get(), points[1].get()});
    // The inner archive numbers its points 1, 2 and 3 in its own table, so the holder takes the
    // next outer index, 3, and points[2] is still new to the outer archive.
    ASSERT_TRUE(out.WriteSharedRef(&holder));
    WriteRefs(out, {points[0].get(), points[1].get(), points[2].get(), points[2].get()});
    EXPECT_EQ(out.GetObjectTable().FindIndex(points[1].get()), 2);
    EXPECT_EQ(out.GetObjectTable().FindIndex(&holder), 3);
    EXPECT_EQ(out.GetObjectTable().FindIndex(points[2].get()), 4);

    DB_Archive in(&file, true);
    const UT_MaybeOwnedPtr<CPersistentObjBase> p0 = in.ReadSharedRef();
    const UT_MaybeOwnedPtr<CPersistentObjBase> p1 = in.ReadSharedRef();
    const UT_MaybeOwnedPtr<CPersistentObjBase> readHolder = in.ReadSharedRef();
    auto* nested = dynamic_cast<NestingHolder*>(readHolder.Get());
    ASSERT_NE(nested, nullptr);
    ASSERT_EQ(nested->refs.size(), 4u);
    EXPECT_EQ(nested->read.size(), 3u) << "the inner archive writes its own objects in full";
    EXPECT_EQ(nested->refs[3], nested->refs[0]);
    EXPECT_EQ(in.ReadSharedRef().Get(), p0.Get());
    EXPECT_EQ(in.ReadSharedRef().Get(), p1.Get());
    const UT_MaybeOwnedPtr<CPersistentObjBase> p2 = in.ReadSharedRef();
    ASSERT_TRUE(p2.Owns()) << "new to the outer archive";
    EXPECT_EQ(dynamic_cast<TestPoint*>(p2.Get())->x, 2);
    EXPECT_EQ(in.ReadSharedRef().Get(), p2.Get());
    EXPECT_EQ(file.GetRemaining(), 0u);
}

TEST_F(DB_ArchiveSharedObjectsTest, ACopyIsAnotherObjectAndAnAssignedObjectKeepsItsIndex) {
    TestPoint point;
    point.x = 1;
    TestPoint other;
    other.x = 5;
    DB_MemFile file;
    DB_Archive out(&file, true);
    ASSERT_TRUE(out.WriteSharedRef(&point));
    // If the copy took the index along, it would be written as a reference to point.
    TestPoint copy(point);
    ASSERT_TRUE(out.WriteSharedRef(&copy));
    // Assignment changes x to 5 but not who the object is: the stream gets index 1 again, and the
    // 5 is never written.
    point = other;
    ASSERT_TRUE(out.WriteSharedRef(&point));
    ASSERT_TRUE(out.WriteSharedRef(&copy));
    EXPECT_EQ(BytesOf(file), (Bytes{1, 0, 0xE9, 0xFD, 1, 0, 0, 0, 0, 0, 0, 0,  // the point in full: index 1
                                    1, 0, 0xE9, 0xFD, 1, 0, 0, 0, 0, 0, 0, 0,  // its copy in full: index 2
                                    0, 0, 1, 0, 0, 0,                           // the point, assigned to
                                    0, 0, 2, 0, 0, 0}));                        // the copy
}

TEST_F(DB_ArchiveSharedObjectsTest, AnObjectMadeWhereAWrittenOneWasIsNewToTheNextArchive) {
    for (const bool firstStaysOpen : {false, true}) {
        SCOPED_TRACE(firstStaysOpen ? "the first archive open" : "the first archive closed");
        // Building both objects in one buffer makes sure that they share an address, which the
        // heap would give just by chance.
        alignas(TestPoint) unsigned char storage[sizeof(TestPoint)];
        auto* gone = ::new (storage) TestPoint;
        gone->x = 1;
        DB_MemFile firstFile;
        auto first = std::make_unique<DB_Archive>(&firstFile, true);
        ASSERT_TRUE(first->WriteSharedRef(gone));
        ASSERT_TRUE(first->WriteSharedRef(gone));
        if (!firstStaysOpen) first.reset();
        // With the first archive open, its table still lists this address for the object that ends
        // here.
        gone->~TestPoint();
        auto* made = ::new (storage) TestPoint;
        made->x = 2;
        DB_MemFile file;
        DB_Archive next(&file, true);
        ASSERT_TRUE(next.WriteSharedRef(made));
        ASSERT_TRUE(next.WriteSharedRef(made));
        // Twelve bytes with x = 2, then index 1: nothing of the earlier object shows.
        EXPECT_EQ(BytesOf(file), (Bytes{1, 0, 0xE9, 0xFD, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
        made->~TestPoint();
    }
}

TEST_F(DB_ArchiveSharedObjectsTest, ARewoundArchiveWritesEveryObjectInFullAgain) {
    const Points points = MakePoints(2);
    DB_MemFile file;
    DB_Archive out(&file, true);
    WriteRefs(out, {points[0].get(), points[1].get(), points[0].get()});
    // Two points in full and one index: 12 + 12 + 6 = 30 bytes. Writing after Rewind appends, so
    // the second pass starts at this offset.
    const std::size_t before = BytesOf(file).size();
    out.Rewind();
    // The order is turned round, so points[1], index 2 before, must now get 1.
    WriteRefs(out, {points[1].get(), points[0].get(), points[1].get()});
    const Bytes bytes = BytesOf(file);
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(before), bytes.end()),
              (Bytes{1, 0, 0xE9, 0xFD, 1, 0, 0, 0, 0, 0, 0, 0,  // index 1
                     1, 0, 0xE9, 0xFD, 0, 0, 0, 0, 0, 0, 0, 0,  // index 2
                     0, 0, 1, 0, 0, 0}));
}

TEST_F(DB_ArchiveSharedObjectsTest, ArchivesOnSeveralThreadsWriteTheSameObjectsRight) {
    // Each thread writes the same objects in its own order, over and over, with archives
    // that open and close at their own pace: every stream must be the one its order gives
    // when written alone.
    constexpr int kThreads = 4;
    constexpr int kRounds = 30;
    const Points points = MakePoints(2000);
    std::vector<std::vector<TestPoint*>> orders;
    std::vector<Bytes> expected;
    for (int t = 0; t < kThreads; ++t) {
        // Strides 1, 3, 5 and 7 for the first walk. Stride 5 divides 2000, so it visits 400 points
        // five times over; the second walk, with strides 7 to 13, brings in the rest.
        std::vector<TestPoint*> order = InOrder(points, static_cast<std::size_t>(2 * t + 1));
        const std::vector<TestPoint*> again = InOrder(points, static_cast<std::size_t>(7 + 2 * t));
        order.insert(order.begin() + 1000, again.begin(), again.end());
        DB_MemFile file;
        DB_Archive alone(&file, true);
        WriteRefs(alone, order);
        expected.push_back(BytesOf(file));
        orders.push_back(std::move(order));
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run; the rest is
        // captured by reference and lives until the joins.
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                DB_MemFile file;
                DB_Archive archive(&file, true);
                for (TestPoint* point : orders[static_cast<std::size_t>(t)])
                    if (!archive.WriteSharedRef(point)) ++wrong;
                if (BytesOf(file) != expected[static_cast<std::size_t>(t)]) ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(DB_ArchiveSharedObjectsTest, ATableFindsItsObjectsWhetherEnteredByAddressOrByTheirIndex) {
    TestPoint a;
    TestPoint b;
    TestPoint c;
    TestPoint d;
    DB_ObjectTable table;
    std::int32_t index = -1;
    ASSERT_FALSE(table.TryFindObject(a, index));
    EXPECT_EQ(table.AddObject(a), 1);
    EXPECT_EQ(table.Add(&b), 2);
    EXPECT_EQ(table.Add(&a), 2) << "present: the highest index";
    EXPECT_TRUE(table.TryFindObject(b, index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(table.FindIndex(&a), 1);
    EXPECT_EQ(table.FindIndex(nullptr), 0);
    EXPECT_FALSE(table.Contains(&c));
    EXPECT_FALSE(table.TryFindObject(c, index));
    // Two objects give a count of 3, as index 0 belongs to null; adding a again made no new entry.
    EXPECT_EQ(table.GetWrittenCount(), 3);

    DB_ObjectTable other;  // enters them in another order meanwhile
    // The other table numbers a and b the other way round, so an index kept in the object fits one
    // table at a time.
    ASSERT_FALSE(other.TryFindObject(b, index));
    EXPECT_EQ(other.AddObject(b), 1);
    ASSERT_FALSE(other.TryFindObject(a, index));
    EXPECT_EQ(other.AddObject(a), 2);
    EXPECT_EQ(table.FindIndex(&a), 1);
    EXPECT_EQ(table.FindIndex(&b), 2);
    EXPECT_EQ(other.FindIndex(&a), 2);
    EXPECT_EQ(other.FindIndex(&b), 1);
    EXPECT_EQ(other.AddObject(d), 3);
    EXPECT_EQ(other.AddObject(c), 4);
    EXPECT_EQ(table.AddObject(c), 3);  // the index of d in the other table
    EXPECT_EQ(other.FindIndex(&c), 4) << "a table that started beside another one";
    EXPECT_EQ(other.FindIndex(&d), 3);
    EXPECT_EQ(table.FindIndex(&c), 3);
    // d carries 3 from the other table, and index 3 here is c: a lookup by number alone would
    // wrongly find it.
    EXPECT_EQ(table.FindIndex(&d), std::nullopt);

    table.Reset();
    EXPECT_FALSE(table.Contains(&a));
    EXPECT_FALSE(table.TryFindObject(c, index));
    // Numbering restarts at 1, while the other table keeps its entries.
    EXPECT_EQ(table.AddObject(c), 1);
    EXPECT_EQ(other.FindIndex(&c), 4);
    EXPECT_EQ(other.FindIndex(&a), 2);
}

}  // namespace
