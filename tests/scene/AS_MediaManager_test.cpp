/*
 * Checks how a media manager numbers, shares, binds, purges, stores and reloads its media objects.
 * The fixture registers the persistent classes, and the tests then drive a manager with a few
 * library nodes and read the outcome from returned pointers, the manager's list and a recorder
 * that logs the updates it is sent. Persistence is tested by writing a DB_MemFile through one
 * DB_Archive and reading it back through a second one set up alike. An object outlives a store if
 * something besides the manager holds a reference to it, or if it is marked as kept.
 */
#include "scene/AS_MediaManager.h"

#include "scene/AS_RegisterSceneTypes.h"
#include "scene/TB_Node.h"
#include "scene/TB_Library.h"

#include "persistence/CPersistentType.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The number the first new media object gets. Later ones count down from it, so the tests write
// the second as kFirst - 1.
constexpr std::int32_t kFirst = 2147483647;

// A persistent object of another class, written where a media object could be.
class ForeignThing : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 61234;
    // Has to consume exactly the one integer that Store writes. The object is dropped after
    // reading, and the archive must then stand at the start of the next reference.
    void Load(DB_Archive& archive) override { value = archive.ReadInt32(); }
    void Store(DB_Archive& archive) override { archive.WriteInt32(value); }
    std::int32_t value = 5;
};

// Keeps (kind, media, whether the media was still listed) of every update.
class MediaRecorder : public AS_MediaManagerObserverInterface {
public:
    // Subscribes for its whole lifetime and unsubscribes in the destructor, so the manager has to
    // outlive the recorder.
    explicit MediaRecorder(AS_MediaManager& manager) : m_manager(manager) { manager.AddObserver(this); }
    ~MediaRecorder() override { m_manager.RemoveObserver(this); }
    void Update(const AS_MediaManagerUpdateData& data) override {
        bool listed = false;
        // Searched during the callback, not afterwards, because only then can a test tell whether
        // a removal is announced before or after the entry leaves the list.
        for (const auto& media : m_manager.GetMediaList()) listed = listed || media.Get() == data.media;
        seen.push_back({data.kind, data.media, listed});
    }
    struct Seen {
        std::int32_t kind;
        // Holds no reference, so recording does not keep a media object from being purged. After a
        // removal the pointer serves for comparison only.
        AS_MediaObj* media;
        bool listed;
    };
    std::vector<Seen> seen;

private:
    AS_MediaManager& m_manager;
};

class AS_MediaManagerTest : public ::testing::Test {
protected:
    // Runs again for each test, after the members below are built, so the registrations are
    // repeated within one process.
    AS_MediaManagerTest() {
        DB_RegisterPersistenceTypes();
        AS_RegisterSceneTypes();
        CPersistentType<ForeignThing>::Register("ForeignThing", ForeignThing::kTypeId);
    }
    // The path finder is shared by the whole process, and one test installs a lambda that captures
    // the fixture. Without this reset, later tests would call into a destroyed fixture.
    ~AS_MediaManagerTest() override { TB_Library::SetPathFinder(nullptr); }

    // Declaration order matters here: the nodes come before the manager that points to them, and
    // the manager before its recorder, so destruction runs recorder, manager, nodes.
    TB_Node walk{UT_UniqueId(1u, 10u), u"Walk", u"Global/Walk", true};
    TB_Node run{UT_UniqueId(1u, 20u), u"Run", u"Local/Run", true};
    TB_Node folder{UT_UniqueId(1u, 30u), u"Folder", u"Global/Folder", false};
    AS_MediaManager manager;
    MediaRecorder recorder{manager};
};

TEST_F(AS_MediaManagerTest, NewMediaObjectsAreNumberedDownwardsFromTheLargestInteger) {
    AS_MediaObj* first = manager.GetOrCreateForTemplate(walk);
    AS_MediaObj* second = manager.GetOrCreateForTemplate(run);
    EXPECT_EQ(first->GetNumber(), kFirst);
    EXPECT_EQ(second->GetNumber(), kFirst - 1);
    EXPECT_EQ(first->GetMediaId(), walk.GetId());
    EXPECT_EQ(first->GetLibraryNode(), &walk);
    // FindById takes the object's number, not the id of its library node. The number 12 was never
    // handed out, so it yields null.
    EXPECT_EQ(manager.FindById(kFirst - 1), second);
    EXPECT_EQ(manager.FindById(12), nullptr);
}

TEST_F(AS_MediaManagerTest, TheSameTemplateTwiceGivesTheSameObject) {
    AS_MediaObj* first = manager.GetOrCreateForTemplate(walk);
    EXPECT_EQ(manager.GetOrCreateForTemplate(walk), first);
    EXPECT_EQ(manager.GetMediaList().size(), 1u);
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].kind, AS_MediaManagerUpdateData::kAdded);
    EXPECT_EQ(recorder.seen[0].media, first);
    // Has another number but the same node id as the listed object. The id decides, so the listed
    // object comes back and no copy is made.
    const AS_MediaObj elsewhere(&walk, 3);
    EXPECT_EQ(manager.GetOrCreateCopy(elsewhere), first);
}

TEST_F(AS_MediaManagerTest, ACopyFromElsewhereIsBoundToTheRegisteredNode) {
    // A second node object with the id of run. Only comparing addresses can show which of the two
    // the copy is bound to.
    TB_Node stale{run.GetId(), u"Run", u"Local/Run", true};
    const AS_MediaObj brought(&stale, 77);
    ASSERT_TRUE(manager.RegisterTemplateNode(&run));
    AS_MediaObj* copy = manager.GetOrCreateCopy(brought);
    EXPECT_NE(copy, &brought);
    EXPECT_EQ(copy->GetNumber(), 77);
    EXPECT_EQ(copy->GetLibraryNode(), &run);
}

TEST_F(AS_MediaManagerTest, MediaHeldOnlyByTheManagerVanishAtStoreUnlessKept) {
    AS_MediaObj* unused = manager.GetOrCreateForTemplate(walk);
    AS_MediaObj* kept = manager.GetOrCreateForTemplate(run);
    kept->SetKept(true);
    // The manager's reference plus this one make the object used, so the purge spares it although
    // it is not marked as kept.
    const UT_SharePtr<AS_MediaObj> used(manager.GetOrCreateForTemplate(folder));  // a level holds it
    // Creating the three objects was logged too; clearing leaves just what Store reports.
    recorder.seen.clear();
    DB_MemFile file;
    DB_Archive out(&file, false);
    manager.Store(out);
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].kind, AS_MediaManagerUpdateData::kRemoved);
    EXPECT_EQ(recorder.seen[0].media, unused);
    EXPECT_TRUE(recorder.seen[0].listed);  // told before it goes
    ASSERT_EQ(manager.GetMediaList().size(), 2u);
    EXPECT_EQ(manager.GetMediaList()[0].Get(), kept);
    EXPECT_EQ(manager.GetMediaList()[1].Get(), used.Get());
}

TEST_F(AS_MediaManagerTest, RemoveDropsAnUnusedObjectOnly) {
    const UT_SharePtr<AS_MediaObj> used(manager.GetOrCreateForTemplate(walk));
    // Does nothing, because the shared pointer above still holds the object.
    manager.Remove(used.Get());
    EXPECT_EQ(manager.GetMediaList().size(), 1u);
    AS_MediaObj* unused = manager.GetOrCreateForTemplate(run);
    manager.Remove(unused);
    EXPECT_EQ(manager.GetMediaList().size(), 1u);
}

TEST_F(AS_MediaManagerTest, AnObserverMayChangeTheListWhileItIsPurged) {
    manager.GetOrCreateForTemplate(walk);
    manager.GetOrCreateForTemplate(run);
    class Remover : public AS_MediaManagerObserverInterface {
    public:
        explicit Remover(AS_MediaManager& manager) : m_manager(manager) {}
        void Update(const AS_MediaManagerUpdateData& data) override {
            // Calls back into the manager for the very object being purged. Purge must therefore
            // cope with its list changing under it while it notifies.
            if (data.kind == AS_MediaManagerUpdateData::kRemoved) m_manager.Remove(data.media);
        }

    private:
        AS_MediaManager& m_manager;
    } remover(manager);
    manager.AddObserver(&remover);
    manager.Purge();
    // The observer is a local and dies before the fixture's manager, which would otherwise keep a
    // dangling pointer.
    manager.RemoveObserver(&remover);
    EXPECT_TRUE(manager.GetMediaList().empty());
}

TEST_F(AS_MediaManagerTest, RegisteringATemplateNodeBindsItsMediaAndUnregisteringUnbindsThem) {
    AS_MediaObj* media = manager.GetOrCreateForTemplate(walk);
    // Cuts the link but leaves the media id, by which registering the node finds the object and
    // binds it again.
    media->SetLibraryNode(nullptr);
    EXPECT_TRUE(manager.RegisterTemplateNode(&walk));
    EXPECT_FALSE(manager.RegisterTemplateNode(&walk));
    EXPECT_EQ(media->GetLibraryNode(), &walk);
    EXPECT_EQ(manager.FindTemplateNode(walk.GetId()), &walk);
    recorder.seen.clear();
    EXPECT_EQ(manager.UnregisterTemplateNode(walk.GetId()), &walk);
    EXPECT_EQ(media->GetLibraryNode(), nullptr);
    EXPECT_EQ(media->GetMediaId(), walk.GetId());
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].kind, AS_MediaManagerUpdateData::kUnbound);
    EXPECT_EQ(manager.FindTemplateNode(walk.GetId()), nullptr);
}

TEST_F(AS_MediaManagerTest, UnregisteringANodeNoMediaUsesTellsNobody) {
    ASSERT_TRUE(manager.RegisterTemplateNode(&run));
    recorder.seen.clear();
    EXPECT_EQ(manager.UnregisterTemplateNode(run.GetId()), &run);
    // The first call already took the node out, so the second finds nothing and returns null.
    EXPECT_EQ(manager.UnregisterTemplateNode(run.GetId()), nullptr);
    EXPECT_TRUE(recorder.seen.empty());
}

TEST_F(AS_MediaManagerTest, AMemoryCopyKeepsKeysAndNumbers) {
    const UT_SharePtr<AS_MediaObj> held(manager.GetOrCreateForTemplate(walk));
    // Store drops what the manager alone holds, so one object is held and the other kept to get
    // both into the file.
    manager.GetOrCreateForTemplate(run)->SetKept(true);
    DB_MemFile file;
    DB_Archive out(&file, true);
    manager.Store(out);

    AS_MediaManager restored;
    // Only walk is registered before loading, so its media is bound, while the one for run comes
    // back with just its id.
    ASSERT_TRUE(restored.RegisterTemplateNode(&walk));
    DB_Archive in(&file, true);
    restored.Load(in);
    ASSERT_EQ(restored.GetMediaList().size(), 2u);
    EXPECT_EQ(restored.GetMediaList()[0]->GetNumber(), kFirst);
    EXPECT_EQ(restored.GetMediaList()[0]->GetLibraryNode(), &walk);
    EXPECT_EQ(restored.GetMediaList()[1]->GetMediaId(), run.GetId());
    // Numbers read back are never handed out again.
    EXPECT_EQ(restored.GetOrCreateForTemplate(folder)->GetNumber(), kFirst - 2);
}

// Writes one old (version 31) media object as a new shared reference.
void WriteOldMedia(DB_Archive& out, bool localBank, const std::string& path) {
    // The leading 1 announces a new object and its type id follows. The path goes out as a byte
    // count and raw bytes, with no terminator.
    out.WriteUInt16(1).WriteUInt16(AS_MediaObj::kTypeId).WriteBool(localBank);
    out.WriteInt32(static_cast<std::int32_t>(path.size())).WriteBytes(path.data(), path.size());
    out.WriteUInt16(ForeignThing::kTypeId).WriteInt32(0);  // the old file descriptor
}

TEST_F(AS_MediaManagerTest, OldFilesRelinkByGlobalAndLocalPaths) {
    // Answers for one local path only. The global Walk must therefore be found among the manager's
    // registered nodes, and Lost/Thing nowhere.
    TB_Library::SetPathFinder([this](const UT_String& path, bool localBank) -> TB_Node* {
        return localBank && path == u"Run" ? &run : nullptr;
    });
    ASSERT_TRUE(manager.RegisterTemplateNode(&walk));
    DB_MemFile file;
    DB_Archive out(&file, false);
    out.SetVersion(31);
    out.WriteInt32(4);
    WriteOldMedia(out, false, "Walk");
    out.WriteUInt16(1).WriteUInt16(ForeignThing::kTypeId).WriteInt32(9);  // not a media object
    WriteOldMedia(out, true, "Run");
    WriteOldMedia(out, true, "Lost\\Thing");

    DB_Archive in(&file, false);
    // The version is not read from the stream here, so the reader has to be told it; otherwise the
    // records would be read in another layout.
    in.SetVersion(31);
    manager.Load(in);
    const AS_MediaManager::MediaList& media = manager.GetMediaList();
    // Four entries were written and the foreign one is dropped. It uses up no number either, so
    // the next media object gets kFirst - 1.
    ASSERT_EQ(media.size(), 3u);
    EXPECT_EQ(media[0]->GetMediaId(), walk.GetId());
    EXPECT_EQ(media[0]->GetLibraryNode(), &walk);
    EXPECT_EQ(media[0]->GetNumber(), kFirst);
    EXPECT_EQ(media[1]->GetMediaId(), run.GetId());  // found through the library
    EXPECT_TRUE(media[1]->IsLocalBank());
    EXPECT_EQ(media[1]->GetNumber(), kFirst - 1);
    EXPECT_EQ(media[2]->GetLibraryPath(), u"Lost/Thing");
    EXPECT_EQ(media[2]->GetLibraryNode(), nullptr);
    // With no node found there is no id to take over; the path, with its backslash turned round,
    // is what remains.
    EXPECT_TRUE(media[2]->GetMediaId().IsZero());
}

TEST_F(AS_MediaManagerTest, AReferenceToAnotherClassReadsAsEmpty) {
    DB_MemFile file;
    DB_Archive out(&file, false);
    ForeignThing thing;
    ASSERT_TRUE(out.WriteSharedRef(&thing));
    ASSERT_TRUE(out.WriteSharedRef(&thing));  // a second reference to the same object
    AS_MediaObj media(&walk, 4);
    ASSERT_TRUE(out.WriteSharedRef(&media));

    DB_Archive in(&file, false);
    // Starts out filled, so the checks below prove that a foreign reference clears the pointer and
    // does not merely leave it alone.
    UT_SharePtr<AS_MediaObj> ref(new AS_MediaObj(&run, 1));
    AS_MediaManager::ReadMediaRef(in, ref);
    EXPECT_FALSE(ref);
    AS_MediaManager::ReadMediaRef(in, ref);
    EXPECT_FALSE(ref);
    AS_MediaManager::ReadMediaRef(in, ref);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->GetMediaId(), walk.GetId());
    // The reader is still alive at this point, so a count of 1 shows that it keeps no counted
    // reference of its own.
    EXPECT_EQ(ref->GetReferenceCount(), 1);
}

TEST_F(AS_MediaManagerTest, ATruncatedMediaListIsRefusedAndTheListKept) {
    manager.GetOrCreateForTemplate(walk)->SetKept(true);
    DB_MemFile file;
    DB_Archive out(&file, false);
    // Promises three objects while only one follows, so reading runs off the end of the file.
    out.WriteInt32(3);
    AS_MediaObj media(&run, 4);
    ASSERT_TRUE(out.WriteSharedRef(&media));
    DB_Archive in(&file, false);
    EXPECT_ANY_THROW(manager.Load(in));
    ASSERT_EQ(manager.GetMediaList().size(), 1u);
    // The old entry for walk is still there and the one for run, which could be read, was not
    // taken in. Load must not touch the list before everything has been read.
    EXPECT_EQ(manager.GetMediaList()[0]->GetMediaId(), walk.GetId());
}

}  // namespace
