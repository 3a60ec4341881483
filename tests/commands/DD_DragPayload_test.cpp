// The drag payload: its layout by version, the drag-enter and drop reads, a kept golden
// payload, damaged payloads refused without an exception, and files dragged in from outside
// as a "text/uri-list".
#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DragObjectDataList.h"
#include "commands/DD_DragPayload.h"

#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragFile.h"
#include "scene/DD_DragFrame.h"
#include "scene/DD_DragSequence.h"
#include "scene/DS_PasteOptions.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "tests/support/ExtensionFileImporter.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QMimeData>
#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dd_payload_test {

namespace fs = std::filesystem;

// The folder comes from the build through a macro. These constants are initialised in the order
// they are written, so this one has to stay ahead of the paths built from it.
const fs::path kDataDir = PV_TEST_DATA_DIR;
const fs::path kGoldenPayload = kDataDir / "drag_payload_two_levels.bin";
const fs::path kPayloadCorpus = kDataDir / ".." / ".." / ".." / "fuzz" / "commands" / "corpus" / "drag_payload";
const fs::path kUriListCorpus = kDataDir / ".." / ".." / ".." / "fuzz" / "commands" / "corpus" / "uri_list";

constexpr std::size_t kOptionsBytes = DS_PasteOptions::kStreamSize;
// The payload starts with the options, which have a fixed size, so the version's position is known
// without parsing anything.
constexpr std::size_t kVersionAt = kOptionsBytes;
// The version takes four bytes. What begins here depends on it: the data-object flag at 58, the
// geometry at once at 57.
constexpr std::size_t kAfterVersion = kVersionAt + 4;
// Each value is exact in binary, so it can be compared for equality even though the payload stores
// doubles.
constexpr DD_DragGeometry kGeometry{1.5f, -2.0f, 0.0f, 10.25f, 20.0f, 0.5f};
// A fixed id, since a new one in each run would change the payload's bytes and break the
// comparison with the golden file.
const UT_UniqueId kSourceId(0x01020304u, 0x05060708u);

using ExtensionImporter = test_support::ExtensionFileImporter;

// The tests build a drag object, turn it into bytes with PayloadOf, and read it in two steps as a
// real drag does. Drag enter reads the head, with its descriptor and version; the drop then reads
// the content and needs that version. Damaged input is judged by a null result, not by an
// exception.
class DD_DragPayloadTest : public ::testing::Test {
protected:
    DD_DragPayloadTest() {
        // Both reading steps create objects from type ids, so the types must be registered before
        // any payload is read.
        DD_RegisterDragTypes();
        DC_InstallFileImporter(&importer);
    }
    // Takes the importer out before the member dies; one test has already done so by then, and
    // doing it twice is harmless.
    ~DD_DragPayloadTest() override { DC_InstallFileImporter(nullptr); }

    ExtensionImporter importer;
};

std::unique_ptr<DD_DragDataStore> StoreOf(std::int32_t value) {
    auto store = std::make_unique<DD_DragDataStore>();
    // Written through the store's own archive. Each store gets a different number, so a test can
    // tell which one it has read back.
    store->GetArchive().WriteInt32(value).WriteString(u"level data");
    return store;
}

// A drag of two columns, frames 3 and 4: a vector level whose second cell is empty, and a
// sound level; the bitmap list names one image file.
std::unique_ptr<DD_DragObject> TwoLevelDrag(std::int32_t version = DD_DragObject::kVersion) {
    auto descriptors = std::make_unique<DD_DragLevelDescriptorList>();
    auto vector = std::make_unique<DD_DragVectorLevelDescriptor>(1);
    // Skips three frames and exposes two, which gives frames 3 and 4. The sound level has the same
    // run, so both columns cover the same range.
    vector->AddRun(3, 2);
    descriptors->Add(std::move(vector));
    auto sound = std::make_unique<DD_DragSoundLevelDescriptor>(1);
    sound->AddRun(3, 2);
    descriptors->Add(std::move(sound));
    // Comes back from GetGroups as the pair 0 and 2.
    descriptors->AddGroup(0, 2);

    auto levels = std::make_unique<DD_DragLevelList>(u"Walk cycle", 2);
    auto drawn = std::make_unique<DD_DragLevel>();
    drawn->SetLevelData(StoreOf(11));
    auto sequence = std::make_unique<DD_DragSequence>();
    sequence->Add(std::make_unique<DD_DragFrame>(u"1", u"A", UT_UniqueId::New(), UT_UniqueId(), UT_UniqueId(),
                                                 StoreOf(12)));
    // A null entry is the empty cell. It keeps its place, so the sequence still counts two frames,
    // as many as the run above.
    sequence->Add(nullptr);
    sequence->SetOffset(std::make_unique<DD_DragOffset>(-3));
    drawn->Add(std::move(sequence));
    levels->Add(std::move(drawn));
    auto heard = std::make_unique<DD_DragLevel>();
    heard->SetLevelData(StoreOf(21));
    // A sound level holds a data store directly as its item, where the drawn level holds a
    // sequence of frames. Readers have to cast by the kind of level.
    heard->Add(StoreOf(22));
    levels->Add(std::move(heard));

    auto images = std::make_unique<DD_DragBmpList>();
    images->SetFile(u"bitmap 1", u"/tmp/images/one.png");
    return std::make_unique<DD_DragObject>(std::move(levels), std::move(descriptors), std::move(images), version);
}

DS_PasteOptions DragOptions() {
    // Built anew on each call, so tests compare the options read from a payload with a second call
    // instead of a shared object.
    DS_PasteOptions options(DS_PasteOptions::kOverwrite);
    options.selectionFlags = {true, true, false};
    options.drawingMode = 1;
    options.createKeyframe = true;
    return options;
}

QByteArray PayloadOf(const DD_DragObject& object) {
    return DD_MakeDragPayload(object, DragOptions(), kGeometry, kSourceId);
}

// Converts to unsigned bytes, so that a failed comparison prints numbers.
std::vector<std::uint8_t> Bytes(const QByteArray& data) { return {data.begin(), data.end()}; }

QByteArray ReadFile(const fs::path& path) {
    // Binary mode keeps line ends as they are. A file that cannot be opened gives an empty array
    // and no error, so callers have to check for that.
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

void WriteFile(const fs::path& path, const QByteArray& bytes) {
    // The folder may not exist yet when seeds are written for the first time, and the stream would
    // not create it.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
    EXPECT_TRUE(out.good()) << path;
}

std::uint32_t UInt32At(const QByteArray& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Copied bytewise because the offset need not be aligned for the type. The value is taken in
    // the machine's own byte order, and the caller must make sure that four bytes are there.
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

double DoubleAt(const QByteArray& bytes, std::size_t at) {
    double value = 0;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

// The content a drop reads from the payload, as recorded at drag enter.
std::unique_ptr<CPersistentObjBase> DropContent(const QMimeData& data, std::int32_t version) {
    // The version comes from outside, because the drop relies on the one found at drag enter. The
    // drop object works on the caller's data, which has to live until the content is read; the
    // content then belongs to the caller.
    DD_QtDragObject drop(&data, version);
    return drop.GetData();
}

std::unique_ptr<QMimeData> PayloadMime(const QByteArray& bytes) {
    auto data = std::make_unique<QMimeData>();
    data->setData(DD_GetDragMimeType(), bytes);
    return data;
}

// The seeds of the fuzz targets and the golden payload, written anew with PV_UPDATE_SEEDS.
std::map<std::string, QByteArray> PayloadSeeds() {
    std::map<std::string, QByteArray> seeds;
    seeds["two_levels"] = PayloadOf(*TwoLevelDrag());
    // The same drag in the older layout, without a data object.
    seeds["two_levels_v57"] = PayloadOf(*TwoLevelDrag(57));
    DD_DragObject file(std::make_unique<DD_DragFile>(kSourceId, u"Tree"), std::make_unique<DD_DragImageFileDescriptor>(),
                       nullptr);
    seeds["library_file"] = PayloadOf(file);
    // One descriptor but two items, the second of them absent, so the seed covers lists of unequal
    // length and the absent flag.
    auto descriptors = std::make_unique<DD_DragObjectDescriptorList>();
    descriptors->Add(std::make_unique<DD_DragTemplateFileDescriptor>());
    auto items = std::make_unique<DD_DragObjectDataList>();
    items->Add(std::make_unique<DD_DragFile>(kSourceId, u"Template"));
    items->Add(nullptr);
    DD_DragObject several(std::move(items), std::move(descriptors), nullptr);
    seeds["data_list"] = PayloadOf(several);
    return seeds;
}

TEST_F(DD_DragPayloadTest, TheGoldenPayloadIsWhatTheWriterWritesAndReadsBackToEqualObjects) {
    const std::map<std::string, QByteArray> seeds = PayloadSeeds();
    // With the variable set, the golden file is replaced before it is read below, so the
    // comparison then only confirms the write. It guards the format in runs without the variable.
    if (std::getenv("PV_UPDATE_SEEDS") != nullptr) {
        WriteFile(kGoldenPayload, seeds.at("two_levels"));
        for (const auto& [name, bytes] : seeds) WriteFile(kPayloadCorpus / name, bytes);
    }
    const QByteArray golden = ReadFile(kGoldenPayload);
    // Stops here when the file is missing or empty, since there would be nothing to compare.
    ASSERT_FALSE(golden.isEmpty()) << kGoldenPayload;
    EXPECT_EQ(Bytes(seeds.at("two_levels")), Bytes(golden));

    // Reads the head alone: options, version, data object, geometry, source id and descriptor. The
    // content is left for the drop.
    const std::unique_ptr<DD_DragEnterData> head = DD_ReadDragEnterPayload(golden);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->options, DragOptions());
    EXPECT_EQ(head->version, 58);
    EXPECT_EQ(head->geometry, kGeometry);
    EXPECT_EQ(head->sourceId, kSourceId);
    const auto* images = dynamic_cast<const DD_DragBmpList*>(head->dataObject.get());
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->GetFiles().at(u"bitmap 1"), u"/tmp/images/one.png");
    const auto* descriptors = dynamic_cast<const DD_DragLevelDescriptorList*>(head->descriptor.get());
    ASSERT_NE(descriptors, nullptr);
    EXPECT_EQ(descriptors->GetKindTags(), "VECSND");
    EXPECT_EQ(descriptors->LevelAt(1)->GetRun(0), std::make_pair(3, 2));
    EXPECT_EQ(descriptors->GetGroups(), (std::vector<std::int32_t>{0, 2}));

    // The version read at drag enter is handed to the drop. The temporary mime data lives until
    // the end of this statement, which is long enough because the content is a separate object.
    std::unique_ptr<CPersistentObjBase> content = DropContent(*PayloadMime(golden), head->version);
    auto* levels = dynamic_cast<DD_DragLevelList*>(content.get());
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->GetName(), u"Walk cycle");
    EXPECT_EQ(levels->GetSceneNumber(), 2);
    ASSERT_EQ(levels->Count(), 2);
    const auto* sequence = dynamic_cast<const DD_DragSequence*>(levels->At(0)->GetItem(0));
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->Count(), 2u);
    EXPECT_EQ(sequence->At(1), nullptr);
    // A cast to a reference throws on the wrong class, so a wrong frame fails the test instead of
    // giving a null pointer.
    EXPECT_EQ(dynamic_cast<const DD_DragFrame&>(*sequence->At(0)).GetCellName(), u"A");
    auto* sound = dynamic_cast<DD_DragDataStore*>(levels->At(1)->GetItem(0));
    ASSERT_NE(sound, nullptr);
    // Reading has to start at the store's first byte, where StoreOf put the number 22.
    sound->Rewind();
    EXPECT_EQ(sound->GetArchive().ReadInt32(), 22);

    // The objects read make the same payload again.
    DD_DragObject again(std::move(content), std::move(head->descriptor), std::move(head->dataObject));
    // Writing what was read gives identical bytes, so no field is lost or changed on the way,
    // including those that are not checked one by one above.
    EXPECT_EQ(Bytes(PayloadOf(again)), Bytes(golden));
}

TEST_F(DD_DragPayloadTest, TheDataVersionDecidesTheFieldsThatFollowIt) {
    // 30 and 31 stand for the program's own version: 58 is written, then the data-object flag.
    for (const std::int32_t version : {30, 31, 58}) {
        SCOPED_TRACE(version);
        const QByteArray bytes = PayloadOf(*TwoLevelDrag(version));
        EXPECT_EQ(UInt32At(bytes, kVersionAt), 58u);
        EXPECT_EQ(bytes.at(kAfterVersion), 1);                                  // field 3: a data object
        // The low byte of the two-byte type id, which comes first. It stands right behind the
        // one-byte flag.
        EXPECT_EQ(static_cast<std::uint8_t>(bytes.at(kAfterVersion + 1)), 77);  // the bitmap list's id
    }
    // Before 58 the geometry follows the version at once.
    const QByteArray old = PayloadOf(*TwoLevelDrag(57));
    EXPECT_EQ(UInt32At(old, kVersionAt), 57u);
    // The first geometry value, stored as a double, directly after the version.
    EXPECT_EQ(DoubleAt(old, kAfterVersion), 1.5);
    const std::unique_ptr<DD_DragEnterData> head = DD_ReadDragEnterPayload(old);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->version, 57);
    // The drag has a bitmap list, but version 57 has no place for it, so the list is dropped on
    // writing and the reader finds none.
    EXPECT_EQ(head->dataObject, nullptr);
    EXPECT_EQ(head->geometry, kGeometry);
    EXPECT_NE(dynamic_cast<DD_DragLevelList*>(DropContent(*PayloadMime(old), 57).get()), nullptr);
    // A payload starts with the options, nothing before them.
    DB_MemFile options;
    DB_Archive archive(&options, true);
    DragOptions().Write(archive);
    // Also checks that kStreamSize is what Write really produces; the offsets used in these tests
    // depend on it.
    EXPECT_EQ(Bytes(old.first(kOptionsBytes)),
              std::vector<std::uint8_t>(options.GetData(), options.GetData() + options.GetSize()));
}

TEST_F(DD_DragPayloadTest, ADamagedPayloadIsRefusedWithoutAnException) {
    const QByteArray golden = PayloadOf(*TwoLevelDrag());
    const std::unique_ptr<DD_DragEnterData> whole = DD_ReadDragEnterPayload(golden);
    ASSERT_NE(whole, nullptr);
    // Every cut short of the content leaves the drop unreadable; the drag enter needs the
    // bytes up to the descriptor.
    for (qsizetype size = 0; size < golden.size(); ++size) {
        SCOPED_TRACE(size);
        const QByteArray cut = golden.first(size);
        EXPECT_EQ(DropContent(*PayloadMime(cut), 58), nullptr);
        // Equality belongs here: with the version complete but nothing after it, the data-object
        // flag is still missing. Longer cuts are not checked for the enter, since it succeeds once
        // the descriptor is whole.
        if (static_cast<std::size_t>(size) <= kAfterVersion) {
            EXPECT_EQ(DD_ReadDragEnterPayload(cut), nullptr);
        }
    }
    // A later version, a count far beyond the bytes, an unknown type id.
    QByteArray later = golden;
    // Changes the low byte of the version from 58 to 59.
    later[kVersionAt] = 59;
    EXPECT_EQ(DD_ReadDragEnterPayload(later), nullptr);
    // The bytes are whole here; it is the version passed to the drop that is too new.
    EXPECT_EQ(DropContent(*PayloadMime(golden), 59), nullptr);
    QByteArray counted = golden;
    // Skips the one-byte flag and the two-byte type id.
    const std::size_t bmpCount = kAfterVersion + 1 + 2;  // the bitmap list's file count
    // Sets the highest byte of the four-byte count, which turns 1 into 2130706433 files. The
    // reader has to refuse that and not try to read or reserve so many.
    counted[bmpCount + 3] = 0x7f;
    EXPECT_EQ(DD_ReadDragEnterPayload(counted), nullptr);
    QByteArray unknown = golden;
    // Turns the bitmap list's id 77 into 49, which is not registered. The drop refuses it too,
    // because it passes over the head to get to the content.
    unknown[kAfterVersion + 1] = 49;
    EXPECT_EQ(DD_ReadDragEnterPayload(unknown), nullptr);
    EXPECT_EQ(DropContent(*PayloadMime(unknown), 58), nullptr);
    // A content or data object of a class that a drag does not carry.
    DD_DragObject strangeContent(std::make_unique<DD_DragOffset>(4), std::make_unique<DD_DragImageFileDescriptor>(),
                                 nullptr);
    const QByteArray strange = PayloadOf(strangeContent);
    ASSERT_FALSE(strange.isEmpty());
    // The enter succeeds because it never reaches the content. A drag can thus be accepted while
    // hovering and still give nothing on the drop.
    EXPECT_NE(DD_ReadDragEnterPayload(strange), nullptr);
    EXPECT_EQ(DropContent(*PayloadMime(strange), 58), nullptr);
    DD_DragObject strangeData(std::make_unique<DD_DragFile>(), std::make_unique<DD_DragImageFileDescriptor>(),
                              std::make_unique<DD_DragOffset>(4));
    // A wrong data object is noticed at drag enter already, since it is part of the head.
    EXPECT_EQ(DD_ReadDragEnterPayload(PayloadOf(strangeData)), nullptr);
    // Nothing under the payload type and no files: no drag at all.
    EXPECT_EQ(DD_ReadDragEnter(*PayloadMime(QByteArray())), nullptr);
    EXPECT_EQ(DD_ReadDragEnter(QMimeData()), nullptr);
}

// A uri-list of the lines, each ended by CRLF but the last one when finalNewline is false.
QByteArray UriList(const std::vector<std::string>& lines, bool finalNewline) {
    QByteArray list;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        list += QByteArray::fromStdString(lines[i]);
        // With finalNewline false, the lines a and b give "a", CRLF, "b"; with true, a CRLF
        // follows b as well.
        if (i + 1 < lines.size() || finalNewline) list += "\r\n";
    }
    return list;
}

TEST_F(DD_DragPayloadTest, FilesFromOutsideKeepTheImportableLocalPathsInOrder) {
    // Of the twelve lines four are kept. The others fall out for their scheme, for being empty or
    // a comment, for an extension that can't be imported, for a zero character in the name, or for
    // not being an absolute local path.
    const std::vector<std::string> lines = {
        "file:///tmp/drop/a%20b.png", "file:///tmp/drop/%C3%A9t%C3%A9.png", "file:///tmp/drop/voice.WAV",
        "http://example.com/remote.png", "", "file:///tmp/drop/logo.ai", "file:///tmp/drop/notes.txt",
        "# a comment", "file:///tmp/drop/nul%00.png",
        // relative, or a Qt resource path (":..."), which Qt's own check calls absolute
        "file::.png", "file::/drop/res.png", "file:drop/relative.png"};
    // Percent codes are decoded as UTF-8, so %20 becomes a space and %C3%A9 one accented letter.
    // The upper-case extension is accepted and its spelling kept.
    const std::vector<UT_String> expected = {u"/tmp/drop/a b.png", u"/tmp/drop/\u00e9t\u00e9.png",
                                             u"/tmp/drop/voice.WAV", u"/tmp/drop/logo.ai"};
    // A list may or may not end its last line with CRLF, and both forms have to give the same
    // paths.
    for (const bool finalNewline : {true, false}) {
        SCOPED_TRACE(finalNewline);
        const QByteArray list = UriList(lines, finalNewline);
        if (std::getenv("PV_UPDATE_SEEDS") != nullptr)
            WriteFile(kUriListCorpus / (finalNewline ? "mixed_crlf" : "mixed_no_final_crlf"), list);
        QMimeData data;
        data.setData(QString::fromLatin1(kDD_UriListMimeType), list);
        const std::unique_ptr<DD_DragEnterData> head = DD_ReadDragEnter(data);
        ASSERT_NE(head, nullptr);
        const auto* files = dynamic_cast<const DD_DragExternalFileDescriptor*>(head->descriptor.get());
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->GetPaths(), expected);
        // There is no payload and so no data version. Zero marks the files from outside.
        EXPECT_EQ(head->version, 0);
        EXPECT_EQ(head->options.selectionFlags, (std::array<bool, 3>{true, false, false}));
    }
    // Text files only: nothing kept and no action offered, the drag is refused.
    QMimeData text;
    text.setData(QString::fromLatin1(kDD_UriListMimeType), UriList({"file:///tmp/a.txt", "file:///tmp/b.txt"}, true));
    const std::unique_ptr<DD_DragEnterData> refused = DD_ReadDragEnter(text);
    // The head is not null here, unlike for data without any files. A caller must look at the
    // options to see that the drag is refused, not just at the pointer.
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(dynamic_cast<const DD_DragExternalFileDescriptor&>(*refused->descriptor).GetCount(), 0);
    EXPECT_FALSE(refused->options.IsTargetSet());
    // Without a general importer nothing from outside can be imported.
    DC_InstallFileImporter(nullptr);
    // The same lines that kept four paths above now keep none: the filter depends on the importer
    // installed at the time.
    EXPECT_EQ(DD_DragExternalFileDescriptor(DD_SplitUriList(UriList(lines, true))).GetCount(), 0);
}

TEST_F(DD_DragPayloadTest, ADropWithAUriListBesideThePayloadGivesAnEmptyDataList) {
    const std::unique_ptr<QMimeData> mime = PayloadMime(PayloadOf(*TwoLevelDrag()));
    // A reference to the same object, so the uri-list added on the next line is seen through it.
    const QMimeData& data = *mime;
    mime->setData(QString::fromLatin1(kDD_UriListMimeType), "file:///tmp/a.png\r\n");
    // The drag enter reads the payload; the drop gives the empty list instead of its content.
    const std::unique_ptr<DD_DragEnterData> head = DD_ReadDragEnter(data);
    ASSERT_NE(head, nullptr);
    EXPECT_NE(dynamic_cast<const DD_DragLevelDescriptorList*>(head->descriptor.get()), nullptr);
    // The result is an empty list and not null, so a caller can tell this case from a drop that
    // could not be read.
    const std::unique_ptr<CPersistentObjBase> content = DropContent(data, head->version);
    const auto* list = dynamic_cast<const DD_DragObjectDataList*>(content.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 0);
    // An empty payload and no list: nothing to drop.
    EXPECT_EQ(DropContent(*PayloadMime(QByteArray()), 58), nullptr);
}

TEST_F(DD_DragPayloadTest, ADragWithoutADescriptorOrContentIsNotWritten) {
    // Content without a descriptor. The writer answers with an empty array, so a caller has to
    // check for that before it starts a drag.
    DD_DragObject bare(std::make_unique<DD_DragFile>(), nullptr, nullptr);
    EXPECT_TRUE(PayloadOf(bare).isEmpty());
    // The reverse case: a descriptor without content is refused in the same way, so no payload is
    // written that a drop could not read.
    DD_DragObject empty(std::unique_ptr<CPersistentObjBase>(), std::make_unique<DD_DragImageFileDescriptor>(), nullptr);
    EXPECT_TRUE(PayloadOf(empty).isEmpty());
}

}  // namespace dd_payload_test
