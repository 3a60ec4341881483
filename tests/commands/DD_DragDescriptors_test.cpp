// The persistent classes of a drag: their registration, the descriptors' kind tests, tags
// and bounds, the file descriptors, the dragged-level containers and their refusals of
// damaged data.
#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DragObjectDataList.h"
#include "commands/DD_ExtractDragContents.h"

#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragFile.h"
#include "scene/DD_DragObjectType.h"
#include "scene/DD_DragSequence.h"

#include "persistence/CPersistentType.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/ExtensionFileImporter.h"

#include <gtest/gtest.h>

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace dd_descriptors_test {

// Passed to each archive that StoredBytes and RefusalOf open, and to most RoundTrip calls, so the
// side that writes and the side that reads agree on it.
constexpr bool kCopyMode = true;

using ExtensionImporter = test_support::ExtensionFileImporter;

// Most tests store an object into a memory file at a chosen version, then read it back with
// RoundTrip or feed hand-made bytes to Load. They check the values read or the key of the
// DB_Exception. The version is part of each case, because it decides which fields are in the
// bytes.
class DD_DragDescriptorsTest : public ::testing::Test {
protected:
    DD_DragDescriptorsTest() {
        // Runs once per test, so registering has to bear being repeated when several tests share a
        // process. Reading an object behind a type id depends on it: the id is looked up among the
        // registered types.
        DD_RegisterDragTypes();
        // The importer is installed by address. The member already exists here, since members are
        // constructed before the constructor's body runs.
        DC_InstallFileImporter(&importer);
    }
    // Uninstalls the importer before the member is destroyed, so that no pointer to a dead object
    // stays behind for the next test.
    ~DD_DragDescriptorsTest() override { DC_InstallFileImporter(nullptr); }

    ExtensionImporter importer;
};

// The bytes of an object written at a version, without its type id.
std::vector<std::uint8_t> StoredBytes(CPersistentObjBase& object, std::int32_t version) {
    DB_MemFile file;
    DB_Archive archive(&file, kCopyMode);
    // Must come before Store, since the version decides the layout: an empty data store takes five
    // bytes at 58 but four at 53.
    archive.SetVersion(version);
    object.Store(archive);
    return BytesOf(file);
}

// Reads one object of the class T from bytes at a version; the DB_Exception's key when refused.
template <class T>
std::string RefusalOf(const std::vector<std::uint8_t>& bytes, std::int32_t version = DB_Archive::kCurrentVersion) {
    DB_MemFile file;
    file.Write(bytes.data(), bytes.size());
    // Goes back to the first byte, so that Load reads what was just written.
    file.Rewind();
    DB_Archive archive(&file, kCopyMode);
    archive.SetVersion(version);
    // T needs a default constructor. Load is called on it directly, so the bytes must not start
    // with a type id; they have the form that StoredBytes gives.
    T object;
    try {
        object.Load(archive);
    } catch (const DB_Exception& error) {
        return error.GetKey();
    }
    // An empty key means that Load took the bytes. A test that expects a refusal then fails on the
    // comparison, and an exception of another class is not caught here at all.
    return {};
}

TEST_F(DD_DragDescriptorsTest, EveryDragClassIsRegisteredUnderItsNameAndId) {
    struct Row {
        std::uint16_t id;
        const char* name;
    };
    // The ids run from 50 to 77 without a gap. They are written into the payload in front of an
    // object, so a renumbered class could no longer be read from bytes written before. The names
    // are those of the registry, which for most rows lack the prefix of the C++ class.
    const Row rows[] = {
        {50, "DragDataStore"},
        {51, "DragFrame"},
        {52, "DragSequence"},
        {53, "DragVectorLevelDescriptor"},
        {54, "DragBitmapLevelDescriptor"},
        {55, "DragSoundLevelDescriptor"},
        {56, "DragLevelDescriptorList"},
        {57, "DragTemplateFileDescriptor"},
        {58, "DragSoundFileDescriptor"},
        {59, "DragImageFileDescriptor"},
        {60, "DragMovieFileDescriptor"},
        {61, "DragLevelDescriptor"},
        {62, "DragLevel"},
        {63, "DragPegLevelDescriptor"},
        {64, "DragCameraLevelDescriptor"},
        {65, "DragMediaLinkLevelDescriptor"},
        {66, "DragLevelList"},
        {67, "DragObjectDescriptor"},
        {68, "DragObjectDescriptorList"},
        {69, "DragFileDescriptor"},
        {70, "DragObjectDataList"},
        {71, "DragFile"},
        {72, "DragEffectLevelDescriptor"},
        {73, "DragParamGroupLevelDescriptor"},
        {74, "DD_DragCatalogFileDescriptor"},
        {75, "DragOffset"},
        {76, "DD_DragExternalFileDescriptor"},
        {77, "DragBmpList"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Checks the registry in three directions: from name to id, from id to type, and from a
        // newly created object back to its id. A type registered with the wrong factory would pass
        // the first two and fail the last.
        EXPECT_EQ(FindPersistentTypeIdByName(row.name), row.id);
        const CPersistentTypeBase* type = FindPersistentType(row.id);
        // Has to stop the test, because the next line dereferences the pointer.
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(FindPersistentTypeId(*type->Create()), row.id);
    }
}

TEST_F(DD_DragDescriptorsTest, AnUnknownTypeIdIsUnexpectedData) {
    std::vector<std::uint8_t> bytes{49, 0};  // the id just below the drag classes
    // Sixteen zero bytes after the two of the id, so that the refusal comes from the id and not
    // from running out of data.
    bytes.resize(bytes.size() + 16, 0);
    DB_MemFile file;
    file.Write(bytes.data(), bytes.size());
    file.Rewind();
    DB_Archive archive(&file, kCopyMode);
    try {
        (void)archive.ReadNewObject();
        // Reached only if ReadNewObject returns, so a silent null result counts as a failure too.
        FAIL() << "an unregistered id was read";
    } catch (const DB_Exception& error) {
        EXPECT_EQ(error.GetKey(), "IDS_DB_UNEXPECTED_DATA");
    }
}

TEST_F(DD_DragDescriptorsTest, ALevelDescriptorRoundTripsWithItsFlagFromVersion57) {
    DD_DragVectorLevelDescriptor written(2);
    // A run is added as skip and count: two frames left out and three exposed, then one left out
    // and four exposed.
    written.AddRun(2, 3);
    written.AddRun(1, 4);
    // 57 is the first version with the flag and 56 the last without it, so the pair covers both
    // sides of the change.
    for (const std::int32_t version : {58, 57, 56}) {
        SCOPED_TRACE(version);
        const auto read = RoundTrip(written, kCopyMode, version);
        EXPECT_EQ(read->GetDepth(), 2);
        ASSERT_EQ(read->RunCount(), 2);
        // Runs start after everything before them plus their own skip.
        EXPECT_EQ(read->GetRun(0), std::make_pair(2, 3));
        // The first run starts at 2 and covers three frames, so the next free frame is 5; the skip
        // of 1 puts the second run at 6.
        EXPECT_EQ(read->GetRun(1), std::make_pair(6, 4));
        // depth, count, four values, and the flag from version 57 on.
        const std::size_t size = StoredBytes(written, version).size();
        // That makes 25 bytes at 58 and 57, and 24 at 56. The four values are the two skip and
        // count pairs at four bytes each.
        EXPECT_EQ(size, 4u + 4u + 16u + (version >= 57 ? 1u : 0u));
    }
}

TEST_F(DD_DragDescriptorsTest, ALevelDescriptorWithRunsNoSceneCanHoldIsRefused) {
    // Each row: the runs as stored (skip, count pairs). A damaged count once asked the
    // paste for a million-frame exposure per run and the drop ran for minutes.
    const std::vector<std::vector<std::int32_t>> refused = {
        {0, -1},                      // a negative count
        {0, (1 << 20) + 1},           // past the last frame a run may reach
        {(1 << 20), 1},               // a skip that far
        {1 << 19, 1 << 19, 0, 1},     // the sum of runs past it
        {-(1 << 20) - 1, 0},          // as far before the start
    };
    for (const auto& runs : refused) {
        SCOPED_TRACE(::testing::PrintToString(runs));
        DD_DragVectorLevelDescriptor written(1);
        // AddRun takes the damaged pairs without complaint; the limits are enforced on reading.
        // That is what lets the test produce such bytes with the ordinary writer.
        for (std::size_t i = 0; i < runs.size(); i += 2) written.AddRun(runs[i], runs[i + 1]);
        const std::vector<std::uint8_t> bytes = StoredBytes(written, 58);
        DB_MemFile file;
        file.Write(bytes.data(), bytes.size());
        file.Rewind();
        DB_Archive archive(&file, kCopyMode);
        archive.SetVersion(58);
        // Declared outside the try block, unlike in RefusalOf, because its state after the failed
        // read is checked as well.
        DD_DragVectorLevelDescriptor read;
        try {
            read.Load(archive);
            FAIL() << "damaged runs were read";
        } catch (const DB_Exception& error) {
            EXPECT_EQ(error.GetKey(), "IDS_DB_UNEXPECTED_DATA");
        }
        // A refused descriptor keeps no runs, not even the first run of the fourth row, which is
        // valid on its own. Code that catches the exception never sees half a list.
        EXPECT_EQ(read.RunCount(), 0);
    }
    // Right at the limit is still a run.
    DD_DragVectorLevelDescriptor edge(1);
    // One run of 1048576 frames from frame 0 ends exactly at the limit, so the comparison has to
    // allow equality.
    edge.AddRun(0, 1 << 20);
    EXPECT_EQ(RoundTrip(edge, kCopyMode, 58)->GetRun(0), std::make_pair(0, 1 << 20));
}

TEST_F(DD_DragDescriptorsTest, KindTestsFollowTheClassChain) {
    DD_DragBitmapLevelDescriptor bitmap;
    // The lookup gives a pointer that is dereferenced at once, so the name must be one of the
    // known kinds. These names are the C++ class names, not the names in the persistence registry.
    const DD_DragObjectType& level = *DD_FindDragObjectType("DD_DragLevelDescriptor");
    EXPECT_TRUE(bitmap.IsKindOf(level));
    // IsKindOf accepts a base class as well, while IsExactly wants the object's own class.
    EXPECT_FALSE(bitmap.IsExactly(level));
    EXPECT_TRUE(bitmap.IsKindOf(*DD_FindDragObjectType("DD_DragObjectDescriptor")));
    EXPECT_TRUE(bitmap.IsExactly(*DD_FindDragObjectType("DD_DragBitmapLevelDescriptor")));
    // IsKindOf also takes another descriptor and uses that object's class. Siblings are not of
    // each other's kind, and below a base object is not of its derived kind either.
    EXPECT_FALSE(bitmap.IsKindOf(DD_DragVectorLevelDescriptor()));
    EXPECT_TRUE(DD_DragVectorLevelDescriptor().IsKindOf(DD_DragLevelDescriptor()));
    EXPECT_FALSE(DD_DragLevelDescriptor().IsKindOf(DD_DragVectorLevelDescriptor()));
    EXPECT_TRUE(DD_DragLevelDescriptorList().IsKindOf(DD_DragObjectDescriptorList()));
    EXPECT_TRUE(DD_DragCatalogFileDescriptor().IsKindOf(DD_DragFileDescriptor()));
    // Despite its name this class stands outside the file descriptors, so a test for
    // DD_DragFileDescriptor does not find files dragged in from outside.
    EXPECT_FALSE(DD_DragExternalFileDescriptor().IsKindOf(DD_DragFileDescriptor()));
    // Every descriptor class has its entry among the program's kinds, named after it.
    const std::unique_ptr<DD_DragObjectDescriptor> all[] = {
        std::make_unique<DD_DragObjectDescriptor>(),         std::make_unique<DD_DragLevelDescriptor>(),
        std::make_unique<DD_DragVectorLevelDescriptor>(),    std::make_unique<DD_DragBitmapLevelDescriptor>(),
        std::make_unique<DD_DragSoundLevelDescriptor>(),     std::make_unique<DD_DragPegLevelDescriptor>(),
        std::make_unique<DD_DragCameraLevelDescriptor>(),    std::make_unique<DD_DragMediaLinkLevelDescriptor>(),
        std::make_unique<DD_DragEffectLevelDescriptor>(),    std::make_unique<DD_DragParamGroupLevelDescriptor>(),
        std::make_unique<DD_DragFileDescriptor>(),           std::make_unique<DD_DragImageFileDescriptor>(),
        std::make_unique<DD_DragMovieFileDescriptor>(),      std::make_unique<DD_DragSoundFileDescriptor>(),
        std::make_unique<DD_DragTemplateFileDescriptor>(),   std::make_unique<DD_DragCatalogFileDescriptor>(),
        std::make_unique<DD_DragExternalFileDescriptor>(),   std::make_unique<DD_DragObjectDescriptorList>(),
        std::make_unique<DD_DragLevelDescriptorList>(),
    };
    // Collects the distinct names, so that two classes answering with the same name show up as a
    // smaller set.
    std::set<std::string_view> names;
    for (const auto& descriptor : all) {
        const DD_DragObjectType* type = DD_FindDragObjectType(descriptor->GetTypeName());
        ASSERT_NE(type, nullptr) << descriptor->GetTypeName();
        EXPECT_TRUE(descriptor->IsExactly(*type));
        // The value an object reports has to be the one in its table entry, since code may compare
        // either.
        EXPECT_EQ(descriptor->GetTypeValue(), type->value);
        EXPECT_EQ(descriptor->GetDisplayName(), u"Rora");
        names.insert(descriptor->GetTypeName());
    }
    // Equal sizes mean that the table has no kind without an object in the array above. A kind
    // added to the table fails here until its descriptor is added to the array.
    EXPECT_EQ(names.size(), kDD_DragObjectTypes.size());
}

TEST_F(DD_DragDescriptorsTest, AListGivesItsKindTagsAndBounds) {
    DD_DragLevelDescriptorList list;
    // Starts with nines so that the zeros below prove that GetBounds writes all four outputs even
    // for an empty list.
    std::int32_t bounds[4] = {9, 9, 9, 9};
    list.GetBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
    EXPECT_EQ(std::vector<std::int32_t>(bounds, bounds + 4), (std::vector<std::int32_t>{0, 0, 0, 0}));

    auto sound = std::make_unique<DD_DragSoundLevelDescriptor>(1);
    // The runs cover frames 2 to 4 and 6 to 9, so the sound ends just before frame 10.
    sound->AddRun(2, 3);
    sound->AddRun(1, 4);
    list.Add(std::move(sound));
    auto vector = std::make_unique<DD_DragVectorLevelDescriptor>(1);
    // Covers frames 1 and 2, which makes it the earliest exposure although it is added second.
    vector->AddRun(1, 2);
    list.Add(std::move(vector));
    list.Add(std::make_unique<DD_DragVectorLevelDescriptor>(2));  // no frames: skipped
    // Tags are three letters each, joined in the order of adding. The descriptor without frames
    // still gives its tag; it is left out of the bounds only.
    EXPECT_EQ(list.GetKindTags(), "SNDVECVEC");
    list.GetBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
    // Frame 1 is the vector level's start and 10 the end of the sound, one past its last frame.
    // The 2 fits the two levels of depth 1; the frameless level of depth 2 adds nothing.
    EXPECT_EQ(std::vector<std::int32_t>(bounds, bounds + 4), (std::vector<std::int32_t>{0, 1, 2, 10}));
}

TEST_F(DD_DragDescriptorsTest, FileKindsComeFromTheExtension) {
    struct Case {
        const char16_t* extension;
        const char* tag;  // empty: no descriptor
    };
    // Mixed case gives the same kind as lower case. An unknown extension and an empty one both
    // give no descriptor.
    const Case cases[] = {{u"kwy", "KWY"}, {u"KwY", "KWY"}, {u"png", "BMP"}, {u"wav", "SND"},
                          {u"swf", "MOV"}, {u"SWF", "MOV"}, {u"txt", ""},    {u"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.extension).toStdString());
        const std::unique_ptr<DD_DragFileDescriptor> descriptor = DD_CreateFileDescriptorForExtension(c.extension);
        // A null descriptor is turned into an empty tag, so both outcomes compare against the same
        // column of the table.
        EXPECT_EQ(descriptor != nullptr ? descriptor->GetTag() : std::string(), c.tag);
        if (descriptor == nullptr) continue;
        const std::unique_ptr<DD_DragFileDescriptor> copy = DD_CopyFileDescriptor(*descriptor);
        ASSERT_NE(copy, nullptr);
        // The copy has the class of the original and not just the base class, so its tag and kind
        // tests stay the same.
        EXPECT_TRUE(copy->IsExactly(*descriptor));
    }
    // A catalog descriptor and the plain base are not copied, and the result is null. A caller has
    // to check for that even when it passes a valid descriptor.
    EXPECT_EQ(DD_CopyFileDescriptor(DD_DragCatalogFileDescriptor()), nullptr);
    EXPECT_EQ(DD_CopyFileDescriptor(DD_DragFileDescriptor()), nullptr);
    EXPECT_EQ(DD_DragFileDescriptor().GetTag(), "MML");
}

TEST_F(DD_DragDescriptorsTest, ALevelListOfVersion50HasItsNameButNoSceneNumber) {
    DD_DragLevelList list(u"Walk", 4);
    list.Add(std::make_unique<DD_DragLevel>());
    // An absent level keeps its place in the list, so the index of each level stays the same after
    // reading.
    list.Add(nullptr);
    const auto current = RoundTrip(list, kCopyMode);
    EXPECT_EQ(current->GetName(), u"Walk");
    EXPECT_EQ(current->GetSceneNumber(), 4);
    ASSERT_EQ(current->Count(), 2);
    EXPECT_NE(current->At(0), nullptr);
    EXPECT_EQ(current->At(1), nullptr);
    const auto old = RoundTrip(list, kCopyMode, 50);
    EXPECT_EQ(old->GetName(), u"Walk");
    // At version 50 the number is not in the bytes, and the reader sets -1 instead of the 4 that
    // the list was written with.
    EXPECT_EQ(old->GetSceneNumber(), -1);
    const auto older = RoundTrip(list, kCopyMode, 44);
    // At version 44 the name is missing as well and is read as empty, though the object written
    // has one.
    EXPECT_EQ(older->GetName(), u"");
}

TEST_F(DD_DragDescriptorsTest, ABitmapListKeepsTheLastPathOfARepeatedName) {
    DB_MemFile file;
    DB_Archive out(&file, kCopyMode);
    // The layout is the count, that many pairs of name and path, then the list's own path. It is
    // written by hand because a list holds one path per name and so could not write the repeated
    // name itself.
    out.WriteInt32(2).WriteString(u"img").WriteString(u"/a.png").WriteString(u"img").WriteString(u"/b.png");
    out.WriteString(u"/t.kwy");
    file.Rewind();
    DB_Archive in(&file, kCopyMode);
    DD_DragBmpList list;
    // This entry has to be gone after Load: reading replaces what the list held and does not
    // merge. The size of 1 below checks both this and the repeated name.
    list.SetFile(u"old", u"/old.png");
    list.Load(in);
    ASSERT_EQ(list.GetFiles().size(), 1u);
    EXPECT_EQ(list.GetFiles().at(u"img"), u"/b.png");
    EXPECT_EQ(list.GetPath(), u"/t.kwy");
}

TEST_F(DD_DragDescriptorsTest, AStoreCarriesItsBytesAndWritesOnlyItsCountWhenEmpty) {
    DD_DragDataStore empty;
    EXPECT_EQ(StoredBytes(empty, 58), (std::vector<std::uint8_t>{0, 0, 0, 0, 0}));  // count, no offset
    EXPECT_EQ(StoredBytes(empty, 53), (std::vector<std::uint8_t>{0, 0, 0, 0}));     // offsets came with 54
    const std::vector<std::uint8_t> bytes{7, 0, 0, 0, 9};
    // The first four bytes are the number 7 with its low byte first, and the 9 is left over after
    // it.
    DD_DragDataStore store(bytes);
    EXPECT_EQ(store.GetArchive().ReadInt32(), 7);
    // Gives all five bytes, although the archive has already read past the first four.
    EXPECT_EQ(store.CopyBytes(), bytes);
    EXPECT_EQ(store.GetArchive().ReadInt32(), 7);  // copying rewinds
    // A store read from an older archive reads its bytes with that version's rules.
    const auto read = RoundTrip(store, kCopyMode, 56);
    // The version stays with the store because its bytes are a stream of their own, read later
    // through its own archive. Reading them as the current version would expect fields that are
    // not there.
    EXPECT_EQ(read->GetArchive().GetVersion(), 56);
    EXPECT_EQ(read->CopyBytes(), bytes);
}

TEST_F(DD_DragDescriptorsTest, ADataListAndADraggedFileRoundTrip) {
    DD_DragObjectDataList list;
    list.Add(std::make_unique<DD_DragFile>(UT_UniqueId(7, 9), u"Tree"));
    list.Add(nullptr);
    const auto read = RoundTrip(list, kCopyMode);
    ASSERT_EQ(read->GetCount(), 2);
    // The cast proves that the type id in the bytes brought back the right class and not just some
    // object.
    const auto* file = dynamic_cast<const DD_DragFile*>(read->GetAt(0));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetId(), UT_UniqueId(7, 9));
    EXPECT_EQ(file->GetName(), u"Tree");
    EXPECT_EQ(read->GetAt(1), nullptr);
    // The absent item is its flag alone.
    DD_DragObjectDataList absent;
    absent.Add(nullptr);
    // Four bytes of count with the low byte first, then the flag that says absent. No type id or
    // body follows, so a reader must test the flag before it reads an object.
    EXPECT_EQ(StoredBytes(absent, DB_Archive::kCurrentVersion), (std::vector<std::uint8_t>{1, 0, 0, 0, 1}));
}

TEST_F(DD_DragDescriptorsTest, ListsRefuseObjectsOfAnotherClass) {
    // A level list, a level's items, a descriptor list and a sequence each meeting a drag
    // file where they hold something else.
    DD_DragFile stranger(UT_UniqueId(1, 2), u"x");
    // Builds a stream in which a well-formed drag file stands where another class belongs. The
    // caller writes the fields before it, and WriteObject adds the type id and the body.
    auto withStranger = [&](auto&& writeHead) {
        DB_MemFile file;
        DB_Archive archive(&file, kCopyMode);
        writeHead(archive);
        EXPECT_TRUE(archive.WriteObject(stranger));
        // Filler, so that a reader that accepted the wrong object would not be refused merely for
        // a lack of bytes.
        archive.WriteString(u"").WriteInt32(0).WriteInt32(0).WriteBool(false);  // whatever might follow
        return BytesOf(file);
    };
    // One level, then false for "not absent", so the reader goes on to read the object.
    const auto levelList = withStranger([](DB_Archive& a) { a.WriteInt32(1).WriteBool(false); });
    EXPECT_EQ(RefusalOf<DD_DragLevelList>(levelList), "IDS_DB_UNEXPECTED_DATA");
    // The leading true says that there is no level data, so the stranger is met as the first item.
    const auto levelItems = withStranger([](DB_Archive& a) { a.WriteBool(true).WriteInt32(1).WriteBool(false); });
    EXPECT_EQ(RefusalOf<DD_DragLevel>(levelItems), "IDS_DB_UNEXPECTED_DATA");
    // Here false announces level data, so the stranger stands in that place instead.
    const auto levelData = withStranger([](DB_Archive& a) { a.WriteBool(false); });
    EXPECT_EQ(RefusalOf<DD_DragLevel>(levelData), "IDS_DB_UNEXPECTED_DATA");
    // Descriptor lists have no absent flag: the object follows the count directly. The same bytes
    // serve both list classes.
    const auto descriptors = withStranger([](DB_Archive& a) { a.WriteInt32(1); });
    EXPECT_EQ(RefusalOf<DD_DragObjectDescriptorList>(descriptors), "IDS_DB_UNEXPECTED_DATA");
    EXPECT_EQ(RefusalOf<DD_DragLevelDescriptorList>(descriptors), "IDS_DB_UNEXPECTED_DATA");
    const auto sequence = withStranger([](DB_Archive& a) { a.WriteInt32(1).WriteBool(false); });
    EXPECT_EQ(RefusalOf<DD_DragSequence>(sequence), "IDS_DB_UNEXPECTED_DATA");
    // A plain descriptor is not a level descriptor: the level list refuses it.
    DB_MemFile file;
    DB_Archive archive(&file, kCopyMode);
    DD_DragFileDescriptor fileDescriptor;
    archive.WriteInt32(1);
    EXPECT_TRUE(archive.WriteObject(fileDescriptor));
    archive.WriteInt32(0);
    // The element check is stricter in the derived list: being some descriptor is not enough
    // there.
    EXPECT_EQ(RefusalOf<DD_DragLevelDescriptorList>(BytesOf(file)), "IDS_DB_UNEXPECTED_DATA");
}

TEST_F(DD_DragDescriptorsTest, ADescriptorListWithADataListIsTakenApartByIndex) {
    auto descriptors = std::make_unique<DD_DragObjectDescriptorList>();
    descriptors->Add(std::make_unique<DD_DragImageFileDescriptor>());
    descriptors->Add(std::make_unique<DD_DragLevelDescriptorList>());
    descriptors->Add(std::make_unique<DD_DragSoundFileDescriptor>());
    auto data = std::make_unique<DD_DragObjectDataList>();
    data->Add(std::make_unique<DD_DragFile>());
    data->Add(std::make_unique<DD_DragLevelList>());  // the third item is missing
    // The plain pointers are taken before the moves, which leave both unique_ptrs null. The
    // objects live on inside the drag object.
    DD_DragObjectDescriptorList* list = descriptors.get();
    DD_DragObjectDataList* items = data.get();
    DD_DragObject object(std::move(data), std::move(descriptors), nullptr);
    const DD_DragContents parts = DD_ExtractDragContents(object);
    // The parts are pointers to the objects that the drag object owns, not copies, so they are
    // valid only while it lives.
    EXPECT_EQ(parts.descriptorList, list);
    EXPECT_EQ(parts.dataList, items);
    // Descriptors and data are paired by index: the image descriptor at 0 with the file at 0, and
    // the level descriptors at 1 with the levels at 1. The sound descriptor at 2 has no data item
    // and must not cause a read past the end.
    EXPECT_EQ(parts.fileDescriptor, list->At(0));
    EXPECT_EQ(parts.file, items->GetAt(0));
    EXPECT_EQ(parts.levelDescriptors, list->At(1));
    EXPECT_EQ(parts.levels, items->GetAt(1));
    EXPECT_EQ(parts.externalFiles, nullptr);
    EXPECT_EQ(parts.dataObject, nullptr);

    const DD_DragContents classified = DD_ClassifyDescriptor(list);
    EXPECT_EQ(classified.levelDescriptors, list->At(1));
    // This path sees descriptors only, with no data list to pair them with. The first file
    // descriptor is kept, and the sound descriptor after it does not replace it.
    EXPECT_EQ(classified.fileDescriptor, list->At(0));

    // Two empty lists are a valid drag with nothing in it, and its parts are null.
    DD_DragObject empty(std::make_unique<DD_DragObjectDataList>(), std::make_unique<DD_DragObjectDescriptorList>(),
                        nullptr);
    const DD_DragContents none = DD_ExtractDragContents(empty);
    EXPECT_EQ(none.levelDescriptors, nullptr);
    EXPECT_EQ(none.fileDescriptor, nullptr);
}


TEST_F(DD_DragDescriptorsTest, ADataListWritesANullItemAsTrueAloneAndReadsItBackUnowned) {
    DD_DragObjectDataList list;
    // Ownership is asked for but there is nothing to own, so the item counts as unowned.
    list.Add(nullptr, true);
    const std::vector<std::uint8_t> bytes = StoredBytes(list, DB_Archive::kCurrentVersion);
    ASSERT_EQ(bytes.size(), sizeof(std::int32_t) + 1);  // the count, then "absent"
    EXPECT_EQ(bytes.back(), 1);
    EXPECT_FALSE(list.IsOwned(0));
    // Returns the item, here null, and leaves the flag off: a null item cannot become owned later
    // either.
    EXPECT_EQ(list.SetOwned(0, true), nullptr);
    EXPECT_FALSE(list.IsOwned(0));

    const std::unique_ptr<DD_DragObjectDataList> read = RoundTrip(list, true);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetCount(), 1);
    EXPECT_EQ(read->GetAt(0), nullptr);
    EXPECT_FALSE(read->IsOwned(0));
}

TEST_F(DD_DragDescriptorsTest, ADataListDeletesOnlyTheItemsItOwns) {
    // Lives on the stack and outside the block, so the list must never delete it.
    DD_DragFile kept(UT_UniqueId::New(), u"kept");
    {
        DD_DragObjectDataList list;
        list.Add(&kept, false);
        list.Add(std::make_unique<DD_DragFile>());
        EXPECT_FALSE(list.IsOwned(0));
        EXPECT_TRUE(list.IsOwned(1));
        // While this is in force, the list's destructor would delete a stack object, so the next
        // line has to take it back before the block ends.
        EXPECT_EQ(list.SetOwned(0, true), &kept);
        EXPECT_EQ(list.SetOwned(0, false), &kept);  // handed back before the list goes
        const std::unique_ptr<DD_DragObjectDataList> read = RoundTrip(list, true);
        ASSERT_NE(read, nullptr);
        // Ownership is not carried over from the written list. The reader creates new objects and
        // owns them, even where the original only borrowed the item.
        EXPECT_TRUE(read->IsOwned(0));
        EXPECT_EQ(static_cast<DD_DragFile*>(read->GetAt(0))->GetName(), u"kept");
    }
    EXPECT_EQ(kept.GetName(), u"kept");  // still alive: ASan would have caught a delete
}

}  // namespace dd_descriptors_test
