/*
 * Checks how running instances notice each other through marker files holding a time. An instance
 * writes its marker when constructed, refreshes it with LogMyInstance() and removes it when
 * destroyed; IsAnotherInstanceAlive() reads the other markers, compares their times with its clock
 * and deletes those that are stale or unreadable. The tests play the other instance by writing
 * markers with chosen ages, and each works in its own temporary folder so that markers cannot mix.
 */
#include "platform/UT_MultipleInstancesUtil.h"
#include "platform/UT_StringUtils.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The folder is passed with a trailing slash.
UT_String Folder(const TestFolder& tmp) { return UT_WStringFromCString((tmp.Path().string() + "/").c_str()); }

// A marker of another instance, written as that instance writes it.
fs::path WriteOtherMarker(const TestFolder& tmp, const char* id, qint64 secondsAgo) {
    const fs::path path = tmp.Path() / (std::string(id) + ".ins");
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a path. A negative secondsAgo gives a time in the future.
    EXPECT_TRUE(UT_MultipleInstancesUtil::WriteMarker(UT_WStringFromCString(path.string().c_str()),
                                                      QDateTime::currentDateTime().addSecs(-secondsAgo)));
    return path;
}

TEST(UT_MultipleInstancesUtil, WritesItsMarkerAtOnceAndRemovesItAtTheEnd) {
    TestFolder tmp;
    // Declared outside the block so that the path can still be checked after the instance is gone.
    fs::path marker;
    {
        UT_MultipleInstancesUtil util(Folder(tmp));
        marker = UT_CStringFromWString(util.GetMarkerPath());
        EXPECT_EQ(marker.parent_path(), tmp.Path());
        EXPECT_EQ(marker.filename().string(), UT_CStringFromWString(util.GetInstanceId()) + ".ins");
        // 32 digits, 4 hyphens and 2 braces make 38.
        EXPECT_EQ(util.GetInstanceId().size(), 38u);  // "{" 8-4-4-4-12 "}"
        ASSERT_TRUE(fs::exists(marker));
        const QDateTime written = UT_MultipleInstancesUtil::ReadMarker(util.GetMarkerPath());
        EXPECT_LE(std::abs(written.secsTo(QDateTime::currentDateTime())), 5);
        // The own marker never counts as another instance.
        EXPECT_FALSE(util.IsAnotherInstanceAlive());
        EXPECT_TRUE(fs::exists(marker));
    }
    EXPECT_FALSE(fs::exists(marker));
    // Empty means that no helper file from writing the marker was left either.
    EXPECT_TRUE(fs::is_empty(tmp.Path()));
}

TEST(UT_MultipleInstancesUtil, MarkerAgeDecidesWhetherAnotherInstanceLives) {
    struct Case {
        qint64 secondsAgo;
        bool alive;
    };
    // 590 and 610 enclose a limit of ten minutes (600 seconds) with ten seconds of slack for a
    // slow run. The -60 row shows that a marker from the future counts as alive.
    for (const Case c : {Case{5 * 60, true}, Case{590, true}, Case{610, false}, Case{11 * 60, false}, Case{24 * 3600, false},
                         Case{-60, true}}) {
        SCOPED_TRACE(c.secondsAgo);
        TestFolder tmp;
        // Constructed before the other marker is written, so the verdict comes from the query and
        // not from construction.
        UT_MultipleInstancesUtil util(Folder(tmp));
        const fs::path other = WriteOtherMarker(tmp, "{other}", c.secondsAgo);
        EXPECT_EQ(util.IsAnotherInstanceAlive(), c.alive);
        EXPECT_EQ(fs::exists(other), c.alive);  // a stale marker is deleted when seen
    }
}

TEST(UT_MultipleInstancesUtil, StaleAndUnreadableMarkersGoWhileALiveOneStays) {
    TestFolder tmp;
    UT_MultipleInstancesUtil util(Folder(tmp));
    const fs::path stale = WriteOtherMarker(tmp, "{stale}", 3600);
    // A marker without a readable time is treated like a stale one: it does not count as alive and
    // is deleted.
    tmp.WriteFile("{garbage}.ins", "not a date");
    tmp.WriteFile("{empty}.ins", "");
    // Lacks the .ins ending, so the cleanup must leave it alone.
    tmp.WriteFile("unrelated.txt", "stays");
    EXPECT_FALSE(util.IsAnotherInstanceAlive());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(tmp.Path() / "{garbage}.ins"));
    EXPECT_FALSE(fs::exists(tmp.Path() / "{empty}.ins"));
    EXPECT_TRUE(fs::exists(tmp.Path() / "unrelated.txt"));

    const fs::path live = WriteOtherMarker(tmp, "{live}", 10);
    EXPECT_TRUE(util.IsAnotherInstanceAlive());
    EXPECT_TRUE(fs::exists(live));
}

TEST(UT_MultipleInstancesUtil, TheClockDecidesNowAndTheRefreshWritesIt) {
    TestFolder tmp;
    QDateTime now = QDateTime::currentDateTime();
    // The clock captures now by reference, so assigning to the variable moves the time this
    // instance sees.
    UT_MultipleInstancesUtil util(Folder(tmp), [&now] { return now; });
    const fs::path other = WriteOtherMarker(tmp, "{other}", 0);
    EXPECT_TRUE(util.IsAnotherInstanceAlive());
    // 660 seconds exceed the limit of 600, so the marker that counted as alive a moment ago is now
    // deleted.
    now = now.addSecs(11 * 60);  // eleven minutes later without a refresh of the other run
    EXPECT_FALSE(util.IsAnotherInstanceAlive());
    EXPECT_FALSE(fs::exists(other));

    util.LogMyInstance();
    // Exact equality, so the stored text must keep the time down to the milliseconds that
    // QDateTime compares.
    EXPECT_EQ(UT_MultipleInstancesUtil::ReadMarker(util.GetMarkerPath()), now);
}

TEST(UT_MultipleInstancesUtil, MarkerIsReplacedWholeAndNoPartialFileStays) {
    TestFolder tmp;
    const UT_String path = UT_WStringFromCString((tmp.Path() / "{x}.ins").string().c_str());
    const QDateTime first = QDateTime::currentDateTime().addSecs(-100);
    ASSERT_TRUE(UT_MultipleInstancesUtil::WriteMarker(path, first));
    // Opened before the second write and read after it. An open stream keeps the old file's
    // contents when a new file is put under the same name, but would see a file that was emptied
    // in place.
    std::ifstream reader(tmp.Path() / "{x}.ins", std::ios::binary);  // a reader holding the old marker
    const QDateTime second = first.addSecs(50);
    ASSERT_TRUE(UT_MultipleInstancesUtil::WriteMarker(path, second));
    EXPECT_EQ(UT_MultipleInstancesUtil::ReadMarker(path), second);
    const std::string oldBytes((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(oldBytes.empty());  // the old file was replaced, never emptied in place
    // One entry in the folder: the marker itself, with no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()), 1);

    // The parent folder does not exist, so writing reports failure.
    EXPECT_FALSE(UT_MultipleInstancesUtil::WriteMarker(
        UT_WStringFromCString((tmp.Path() / "no/such/folder/m.ins").string().c_str()), second));
}

TEST(UT_MultipleInstancesUtil, WithoutATemporaryFolderThereIsNoMarkerAndNoOtherInstance) {
    UT_MultipleInstancesUtil util(UT_String{});
    EXPECT_FALSE(util.IsAnotherInstanceAlive());
}

}  // namespace
