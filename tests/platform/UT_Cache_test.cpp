/*
 * Drives UT_Cache through the life of a cacheable object: stored to a file in the run folder,
 * freed, loaded again, changed, moved to another path and forgotten. FakeCacheable counts its
 * writes, loads and frees, which is how the tests tell a real write from a mere release of memory.
 * The later tests turn to the folders of whole runs, where a callback answers whether another
 * instance is alive, and to the clean-up at the application's end. Most of them use the fixture's
 * temporary folder, whereas the last one goes through the global instances.
 */
#include "platform/UT_Cache.h"
#include "platform/UT_MultipleInstancesUtil.h"
#include "platform/UT_StringUtils.h"
#include "platform/UT_UnzipMgr.h"
#include "tests/platform/FakeCacheable.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtCore/QtGlobal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {



// Qt's message handler is a plain function without a user pointer, so the target list has to be
// reached through a global. While it is null, messages are dropped.
std::vector<std::string>* g_debugLines = nullptr;

void collectDebug(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (g_debugLines) g_debugLines->push_back(text.toStdString());
}

// The cache in a temporary folder of its own, with a switch for "another instance".
class UT_CacheTest : public ::testing::Test {
protected:
    // The callback reads the member at each call, so a test can flip the switch after the cache
    // was built. The cache appends its folder name directly to the given path, hence the closing
    // slash.
    UT_CacheTest() : m_cache(W(m_tmp.Path() / "temp") + u"/", [this] { return m_othersAlive; }) {}

    TestFolder m_tmp;
    bool m_othersAlive = false;
    // Declared last because its constructor uses the folder and its callback reads the switch;
    // both must exist before it and outlive it.
    UT_Cache m_cache;
};

TEST_F(UT_CacheTest, FoldersAndNewNamesLieInTheRunFolder) {
    // The closing slash on the expected side matters: std::filesystem treats "a" and "a/" as
    // different paths.
    EXPECT_EQ(P(m_cache.GetCacheRoot()), m_tmp.Path() / "temp/CurrentProjectCache/");
    EXPECT_EQ(m_cache.GetRunFolder(), m_cache.GetCacheRoot() + m_cache.GetRunId() + u"/");
    // A braced UUID has 32 hex digits, 4 hyphens and 2 braces, which makes 38 characters.
    EXPECT_EQ(m_cache.GetRunId().size(), 38u);
    const UT_String name = m_cache.NewCacheFileName();
    // Asking for a name is enough to have the run folder on disk, so a caller can open the file
    // straight away.
    EXPECT_TRUE(fs::is_directory(P(m_cache.GetRunFolder())));
    EXPECT_EQ(name.substr(0, m_cache.GetRunFolder().size()), m_cache.GetRunFolder());
    EXPECT_EQ(P(name).extension(), ".cc");
    EXPECT_NE(m_cache.NewCacheFileName(), name);
}

TEST_F(UT_CacheTest, BitmapBufferGoesToItsIdWithTheTgaExtension) {
    FakeCacheable buffer;
    buffer.extension = u"tga";
    m_cache.StoreObject(buffer);
    const fs::path file = P(m_cache.GetCacheFile(buffer));
    // The run folder's text ends in a slash, so parent_path() here strips just that slash and
    // yields the folder itself, not the one above it.
    EXPECT_EQ(file.parent_path(), P(m_cache.GetRunFolder()).parent_path());
    EXPECT_EQ(file.extension(), ".tga");
    EXPECT_EQ(file.stem().string().size(), 38u);  // "{" + uuid + "}"
    EXPECT_EQ(ReadText(file), "pixels");
    EXPECT_EQ(m_cache.GetSourceFile(buffer), W(file));
    EXPECT_TRUE(m_cache.IsStored(buffer));
    EXPECT_FALSE(buffer.InMemory());
}

// Storing does two separate jobs, writing and freeing. An object that was loaded and not changed
// still matches its file, so the second store frees it, giving 2 frees for 1 write.
TEST_F(UT_CacheTest, UnchangedObjectIsFreedWithoutWritingAgain) {
    FakeCacheable object;
    m_cache.StoreObject(object);
    EXPECT_EQ(object.writes, 1);
    m_cache.LoadObject(object);  // pinned again
    EXPECT_EQ(object.loads, 1);
    EXPECT_EQ(object.lastTag, 6);  // the data tag of the store comes back
    EXPECT_EQ(object.Data(), "pixels");
    m_cache.StoreObject(object);  // released again
    EXPECT_EQ(object.writes, 1);
    EXPECT_EQ(object.frees, 2);
    EXPECT_FALSE(object.InMemory());
}

// A change time compared in whole seconds would make this edit look already stored. The object
// would then be freed without a write, and the next load would bring back "pixels".
TEST_F(UT_CacheTest, ChangeInTheSameSecondOverwritesTheSameFile) {
    FakeCacheable object;
    m_cache.StoreObject(object);
    const UT_String file = m_cache.GetCacheFile(object);
    m_cache.LoadObject(object);
    object.Change("painted");  // its modification time stays in the same second
    m_cache.StoreObject(object);
    EXPECT_EQ(object.writes, 2);
    EXPECT_EQ(m_cache.GetCacheFile(object), file);
    EXPECT_EQ(ReadText(P(file)), "painted");
    m_cache.LoadObject(object);
    EXPECT_EQ(object.Data(), "painted");
}

TEST_F(UT_CacheTest, MissingCacheFileIsWrittenAgainRatherThanFreed) {
    FakeCacheable object;
    m_cache.StoreObject(object);
    m_cache.LoadObject(object);
    // The record still names the file and the object is unchanged, but memory now holds the last
    // copy. The store therefore has to look at the disk before it frees.
    fs::remove(P(m_cache.GetSourceFile(object)));
    m_cache.StoreObject(object);
    EXPECT_EQ(object.writes, 2);
    EXPECT_TRUE(m_cache.IsStored(object));
}

TEST_F(UT_CacheTest, LoadWithoutARecordSaysIdNotFound) {
    std::vector<std::string> lines;
    g_debugLines = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(collectDebug);
    FakeCacheable object;
    m_cache.LoadObject(object);
    // The handler is put back and the pointer cleared before the checks, so that later messages do
    // not land in a list that dies with this test.
    qInstallMessageHandler(previous);
    g_debugLines = nullptr;
    EXPECT_EQ(lines, std::vector<std::string>{"Id not found"});
    EXPECT_EQ(object.loads, 0);
    EXPECT_FALSE(m_cache.IsStored(object));
    // Without a record the queries answer with an empty name instead of making one up.
    EXPECT_TRUE(m_cache.GetCacheFile(object).empty());
    EXPECT_TRUE(m_cache.GetExternalFile(object).empty());
}

// The copy on disk is brought up to date while the object stays usable in memory. The write count
// goes 1, 1, 2: first copy, no change, then a change. The final store finds the copy current and
// has only the freeing left to do.
TEST_F(UT_CacheTest, StoreIfMissingWritesACopyWithoutFreeing) {
    FakeCacheable object;
    m_cache.StoreIfMissing(object);
    EXPECT_EQ(object.writes, 1);
    EXPECT_TRUE(object.InMemory());
    EXPECT_TRUE(m_cache.IsStored(object));
    m_cache.StoreIfMissing(object);
    EXPECT_EQ(object.writes, 1);
    object.Change("later");
    m_cache.StoreIfMissing(object);
    EXPECT_EQ(object.writes, 2);
    EXPECT_EQ(ReadText(P(m_cache.GetCacheFile(object))), "later");
    m_cache.StoreObject(object);  // the copy holds the latest change: freed only
    EXPECT_EQ(object.writes, 2);
    EXPECT_FALSE(object.InMemory());
}

TEST_F(UT_CacheTest, MoveToCopiesToANewPathAndMovesToTheSourceFile) {
    // An object that was never stored has no file to hand over, so the call fails.
    FakeCacheable object;
    EXPECT_FALSE(m_cache.MoveTo(object, W(m_tmp.Path() / "x")));  // no record
    m_cache.StoreObject(object);
    // The source file is the object's own file in the run folder. The cache file is the one that
    // currently holds its data, and the two part ways as soon as the object is moved.
    const UT_String source = m_cache.GetSourceFile(object);

    // Onto its own file: nothing moves and the only copy stays.
    EXPECT_TRUE(m_cache.MoveTo(object, source));
    EXPECT_TRUE(fs::exists(P(source)));

    const fs::path saved = m_tmp.Path() / "project/image.tga";
    fs::create_directories(saved.parent_path());
    EXPECT_TRUE(m_cache.MoveTo(object, W(saved)));
    EXPECT_EQ(m_cache.GetCacheFile(object), W(saved));
    EXPECT_TRUE(fs::exists(P(source)));  // copied, not moved
    EXPECT_EQ(ReadText(saved), "pixels");

    // A change is written to the object's own file in the run folder, never to the copy.
    m_cache.LoadObject(object);
    object.Change("newer");
    m_cache.StoreObject(object);
    EXPECT_EQ(ReadText(saved), "pixels");
    // The store turns the record back from the saved copy to the object's own file, which is why
    // the copy keeps the old pixels.
    EXPECT_EQ(m_cache.GetCacheFile(object), source);
    EXPECT_EQ(ReadText(P(source)), "newer");

    // Out to a copy again, then back to the source file, which exists: the copy replaces it
    // and goes.
    const fs::path again = m_tmp.Path() / "project/again.tga";
    EXPECT_TRUE(m_cache.MoveTo(object, W(again)));
    EXPECT_EQ(ReadText(again), "newer");
    EXPECT_TRUE(m_cache.MoveTo(object, source));
    EXPECT_EQ(m_cache.GetCacheFile(object), source);
    EXPECT_FALSE(fs::exists(again));
    EXPECT_EQ(ReadText(P(source)), "newer");
}

// A target that exists and is not registered for the object is refused. The refusal leaves the
// record as it was, so the object can still be loaded from its own file.
TEST_F(UT_CacheTest, MoveToOntoAForeignFileKeepsBothFilesAndTheRecord) {
    FakeCacheable object;
    m_cache.StoreObject(object);
    const UT_String file = m_cache.GetCacheFile(object);
    const fs::path foreign = m_tmp.WriteFile("somebody-else.tga", "not ours");
    EXPECT_FALSE(m_cache.MoveTo(object, W(foreign)));
    EXPECT_EQ(ReadText(foreign), "not ours");
    EXPECT_EQ(m_cache.GetCacheFile(object), file);
    m_cache.LoadObject(object);
    EXPECT_EQ(object.Data(), "pixels");
}

TEST_F(UT_CacheTest, MoveToOntoTheRegisteredExternalFileStoresAgainNextTimeInTheRunFolder) {
    FakeCacheable object;
    m_cache.StoreObject(object);
    const UT_String source = m_cache.GetSourceFile(object);
    const fs::path external = m_tmp.WriteFile("project/copy.tga", "pixels");
    // The last argument chooses the role of the file: false registers it as the external file,
    // true as the source file.
    m_cache.SetFile(object, W(external), false);
    EXPECT_EQ(m_cache.GetExternalFile(object), W(external));
    EXPECT_EQ(m_cache.GetCacheFile(object), W(external));
    m_cache.LoadObject(object);
    object.Change("newer");
    m_cache.StoreObject(object);
    EXPECT_EQ(m_cache.GetCacheFile(object), source);
    // The target is already registered, so the call succeeds by turning the record to it. Its
    // content is left alone, as the last check shows.
    EXPECT_TRUE(m_cache.MoveTo(object, W(external)));  // the registered file, of other content
    EXPECT_EQ(m_cache.GetCacheFile(object), W(external));
    m_cache.LoadObject(object);
    m_cache.StoreObject(object);  // what the registered file holds is not known: written
    // The three writes are the first store, the store after the change, and the one after the
    // move.
    EXPECT_EQ(object.writes, 3);
    EXPECT_EQ(m_cache.GetCacheFile(object), source);
    EXPECT_EQ(ReadText(external), "pixels");
}

// The files registered for an object outside the run folder (the picture it was read from, a
// copy a save made) are read, never written: an unchanged object is only freed, a changed one
// goes to a file of the cache's own.
TEST_F(UT_CacheTest, ARegisteredFileOutsideTheRunFolderIsNeverWritten) {
    struct Case {
        const char* name;
        bool asSource;
    };
    // Both cases write into the same "user" folder, so the expected number of files grows with
    // each round: 1, then 2.
    std::ptrdiff_t registeredFiles = 0;
    for (const Case& test : {Case{"external", false}, Case{"source", true}}) {
        SCOPED_TRACE(test.name);
        FakeCacheable object(1000, "picture");
        const fs::path registered = m_tmp.WriteFile(std::string("user/") + test.name + ".tga", "picture");
        m_cache.SetFile(object, W(registered), test.asSource);
        m_cache.StoreObject(object);
        // The registered file already serves as the stored copy, so the very first store has
        // nothing to write and just frees the memory.
        EXPECT_EQ(object.writes, 0);
        EXPECT_FALSE(object.InMemory());
        m_cache.LoadObject(object);
        EXPECT_EQ(object.Data(), "picture");
        m_cache.StoreIfMissing(object);
        EXPECT_EQ(object.writes, 0);

        object.Change("painted");
        m_cache.StoreObject(object);
        EXPECT_EQ(object.writes, 1);
        const UT_String own = m_cache.GetCacheFile(object);
        EXPECT_EQ(own.substr(0, m_cache.GetRunFolder().size()), m_cache.GetRunFolder());
        // After a change the source name is a file in the run folder, even in the case where the
        // user's file had been registered as the source.
        EXPECT_EQ(m_cache.GetSourceFile(object), own);
        EXPECT_EQ(ReadText(registered), "picture");
        m_cache.LoadObject(object);
        EXPECT_EQ(object.Data(), "painted");
        object.Change("painted again");
        m_cache.StoreIfMissing(object);
        // Once the object has a file of its own, further changes reuse it instead of taking a new
        // name.
        EXPECT_EQ(m_cache.GetCacheFile(object), own);
        EXPECT_EQ(ReadText(P(own)), "painted again");
        EXPECT_EQ(ReadText(registered), "picture");
        ++registeredFiles;
        EXPECT_EQ(std::distance(fs::directory_iterator(registered.parent_path()), fs::directory_iterator()),
                  registeredFiles);  // nothing written beside them
    }
}

TEST_F(UT_CacheTest, SetFileMakesOrUpdatesTheRecord) {
    FakeCacheable object;
    object.extension = u"tga";
    const fs::path original = m_tmp.WriteFile("import/picture.tga", "imported");
    m_cache.SetFile(object, W(original), false);
    EXPECT_EQ(m_cache.GetCacheFile(object), W(original));
    EXPECT_EQ(m_cache.GetExternalFile(object), W(original));
    // Registering an external file does not make it the source. The record gets a fresh name in
    // the run folder, with the object's own extension.
    const UT_String source = m_cache.GetSourceFile(object);  // a new name of its own
    EXPECT_EQ(P(source).extension(), ".tga");
    EXPECT_EQ(P(source).parent_path(), P(m_cache.GetRunFolder()).parent_path());

    FakeCacheable other;
    const UT_String own = m_cache.NewCacheFileName();
    m_cache.SetFile(other, own, true);
    EXPECT_EQ(m_cache.GetSourceFile(other), own);
    // The name is registered, yet no file exists under it, so the cache file is reported as empty
    // while the source file is still known.
    EXPECT_EQ(m_cache.GetCacheFile(other), UT_String());  // no file there yet
    EXPECT_TRUE(m_cache.GetExternalFile(other).empty());
    m_cache.StoreObject(other);  // a registered name without its file is written at the next store
    EXPECT_EQ(other.writes, 1);
    EXPECT_EQ(ReadText(P(own)), "pixels");
}

// Forgetting removes the record but keeps a link from the file last in use to the source file, so
// the old name can still be resolved. A name without an alias resolves to itself, which is also
// what happens once the alias has been removed.
TEST_F(UT_CacheTest, ForgetLeavesAnAliasFromTheCacheFileToTheSourceFile) {
    FakeCacheable object;
    m_cache.StoreObject(object);
    const UT_String source = m_cache.GetSourceFile(object);
    const fs::path saved = m_tmp.Path() / "saved.cc";
    EXPECT_TRUE(m_cache.MoveTo(object, W(saved)));
    m_cache.Forget(object);
    EXPECT_FALSE(m_cache.HasRecord(object.GetId()));
    // The object is told which file it lost, here the saved copy it had been moved to.
    EXPECT_EQ(object.droppedFile, W(saved));
    EXPECT_EQ(m_cache.ResolveAlias(W(saved)), source);
    EXPECT_EQ(m_cache.ResolveAlias(u"/elsewhere"), u"/elsewhere");
    EXPECT_TRUE(m_cache.RemoveAlias(W(saved)));
    EXPECT_FALSE(m_cache.RemoveAlias(W(saved)));
    EXPECT_EQ(m_cache.ResolveAlias(W(saved)), W(saved));
    m_cache.Forget(object);  // no record: nothing happens
}

TEST_F(UT_CacheTest, CleanUpWithAnotherInstanceRemovesOnlyThisRun) {
    FakeCacheable object;
    m_cache.StoreObject(object);
    const fs::path earlier = m_tmp.WriteFile("temp/CurrentProjectCache/{earlier run}/a.cc", "x");
    // The switch is flipped after the cache was built; the clean-up asks the callback anew and so
    // leaves the folder of the earlier run.
    m_othersAlive = true;
    m_cache.CleanUp();
    EXPECT_FALSE(fs::exists(P(m_cache.GetRunFolder())));
    EXPECT_TRUE(fs::exists(earlier));
    // A new run with another instance alive keeps the earlier run's files too.
    UT_Cache second(W(m_tmp.Path() / "temp") + u"/", [] { return true; });
    EXPECT_TRUE(fs::exists(earlier));
    // With nobody else reported, a second clean-up of the same cache takes the whole root, the
    // earlier run's folder included. Cleaning up again after the run folder has gone is therefore
    // allowed.
    m_othersAlive = false;
    m_cache.CleanUp();
    EXPECT_FALSE(fs::exists(m_tmp.Path() / "temp/CurrentProjectCache"));
}

TEST_F(UT_CacheTest, CleanUpConsultsTheInstanceMarkers) {
    const UT_String temp = W(m_tmp.Path() / "markers") + u"/";
    UT_MultipleInstancesUtil markers(temp);
    // The callback holds a reference to the markers, so they are declared before the cache and
    // outlive it.
    UT_Cache cache(temp, [&markers] { return markers.IsAnotherInstanceAlive(); });
    FakeCacheable object;
    cache.StoreObject(object);
    const fs::path other = m_tmp.WriteFile("markers/CurrentProjectCache/{other}/b.cc", "x");
    // A marker stamped 60 seconds back still counts as a living instance. If it did not, the
    // clean-up would take the whole root and the other folder with it.
    ASSERT_TRUE(UT_MultipleInstancesUtil::WriteMarker(W(m_tmp.Path() / "markers/{other}.ins"),
                                                      QDateTime::currentDateTime().addSecs(-60)));
    cache.CleanUp();
    EXPECT_FALSE(fs::exists(P(cache.GetRunFolder())));
    EXPECT_TRUE(fs::exists(other));
}

// Two caches stand in for two runs that share the temporary folder.
TEST_F(UT_CacheTest, TwoRunsNeverRemoveEachOthersCacheWhateverTheMarkersSay) {
    // Both believe they are alone, as when the markers went stale over a suspend.
    const UT_String temp = W(m_tmp.Path() / "temp") + u"/";
    FakeCacheable object;
    m_cache.StoreObject(object);
    // The path is kept because it has to be checked after the other cache has started and ended.
    const fs::path mine = P(m_cache.GetCacheFile(object));
    ASSERT_TRUE(fs::exists(mine));
    {
        // The callback denies any other instance, so nothing but the cache's own means of telling
        // live runs apart keeps the first run's folder here.
        UT_Cache second(temp, [] { return false; });  // its start-up clean-up
        EXPECT_TRUE(fs::exists(mine));
        FakeCacheable other;
        second.StoreObject(other);
        ASSERT_TRUE(second.IsStored(other));
        second.CleanUp();  // its end
        EXPECT_FALSE(fs::exists(P(second.GetRunFolder())));
        EXPECT_TRUE(fs::exists(mine));
    }
    m_cache.LoadObject(object);
    EXPECT_EQ(object.Data(), "pixels");
    // The second run is over by now, so this clean-up finds no other live run and removes the root
    // as well.
    m_cache.CleanUp();
    EXPECT_FALSE(fs::exists(m_tmp.Path() / "temp/CurrentProjectCache"));
}

// The folder comes from a real cache whose object is gone, unlike the hand-made "{earlier run}"
// folder of the earlier test. The next cache removes it on construction although its callback
// reports another instance.
TEST_F(UT_CacheTest, TheCacheOfARunThatEndedWithoutCleaningUpGoesEvenWhileOthersLive) {
    const UT_String temp = W(m_tmp.Path() / "temp") + u"/";
    UT_String left;
    {
        UT_Cache ended(temp, [] { return false; });
        FakeCacheable object;
        ended.StoreObject(object);
        // Copied out because the cache object ends with the scope; its destructor leaves the files
        // in place.
        left = ended.GetRunFolder();
    }  // gone without CleanUp, as a killed run
    ASSERT_TRUE(fs::exists(P(left)));
    UT_Cache next(temp, [] { return true; });
    EXPECT_FALSE(fs::exists(P(left)));
    m_cache.CleanUp();
    EXPECT_FALSE(fs::exists(m_tmp.Path() / "temp/CurrentProjectCache"));
}

TEST_F(UT_CacheTest, WithoutACacheFolderTheObjectStaysInMemory) {
    // A plain file takes the place of the temporary folder, so no run folder can be created below
    // it.
    m_tmp.WriteFile("blocked", "a file where the temporary folder should be");
    UT_Cache cache(W(m_tmp.Path() / "blocked") + u"/", [] { return false; });
    EXPECT_TRUE(cache.NewCacheFileName().empty());
    FakeCacheable object;
    // With no file name to write to, the store gives up before freeing, since memory holds the
    // only copy. It leaves no record either, so the object does not pass for a stored one.
    cache.StoreObject(object);
    EXPECT_EQ(object.writes, 0);
    EXPECT_TRUE(object.InMemory());
    EXPECT_FALSE(cache.HasRecord(object.GetId()));
}

}  // namespace

namespace {

// The program's end: the application's aboutToQuit and destroyed() signals remove the run's
// cache folder, working folders and instance marker, and clear the global instances.
TEST(UT_CacheGlobal, ApplicationEndRemovesEverythingOfTheRun) {
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are declared outside the scope of the application.
    int argc = 1;
    char name[] = "platform_tests";
    char* argv[] = {name, nullptr};
    UT_String runFolder, markerPath, workingFolder;
    {
        QCoreApplication app(argc, argv);
        // The application has to exist before the global instances are asked for, because its
        // signals trigger their clean-up.
        UT_Cache* cache = UT_Cache::Instance();
        FakeCacheable object;
        cache->StoreObject(object);
        runFolder = cache->GetRunFolder();
        markerPath = UT_MultipleInstancesUtil::Instance()->GetMarkerPath();
        workingFolder = UT_UnzipMgr::Instance()->GetWorkingFolder(u"/no/such/project.zvp");
        ASSERT_FALSE(workingFolder.empty());
        EXPECT_TRUE(fs::exists(P(runFolder)));
        EXPECT_TRUE(fs::exists(P(markerPath)));
        EXPECT_TRUE(fs::exists(P(workingFolder)));

        // A quit before the event loop runs would have no effect. The zero timer delivers it as
        // soon as exec() has started the loop.
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        QCoreApplication::exec();  // its end emits aboutToQuit
        // The cache is gone while the application object still exists. The working folder and the
        // marker are checked after the scope, when destroyed() has been emitted too.
        EXPECT_EQ(UT_Cache::FindInstance(), nullptr);
        EXPECT_FALSE(fs::exists(P(runFolder)));
    }
    EXPECT_EQ(UT_UnzipMgr::FindInstance(), nullptr);
    EXPECT_EQ(UT_MultipleInstancesUtil::FindInstance(), nullptr);
    EXPECT_FALSE(fs::exists(P(workingFolder)));
    EXPECT_FALSE(fs::exists(P(markerPath)));
}

}  // namespace
