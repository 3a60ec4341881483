/*
 * Holds what a drag carries, moves it through an archive and decides where it may be dropped. A
 * drag object joins a content object, a descriptor of the dragged columns and their frame runs,
 * and an optional data object. DD_WriteCellData and DD_ReadCellData stream the paste options, a
 * version and then these parts in one fixed order, while each part's Load and Store handle its own
 * fields. The archive's version steers which fields the nested Loads expect, so it is switched
 * before them and restored afterwards. Drop matching compares strings of three-letter kind tags,
 * one tag per column.
 */
#include "commands/DD_DragObject.h"

#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObjectDataList.h"
#include "commands/DD_NativeDragObject.h"

#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_RegisterSceneTypes.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragSequence.h"
#include "scene/DS_PasteOptions.h"

#include "persistence/CPersistentType.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"

#include <algorithm>
#include <mutex>

namespace {

// Least bytes of a stored item: a bool, or a type id.
constexpr std::size_t kFlagBytes = 1;
// Least bytes of a stored descriptor: its type id.
constexpr std::size_t kObjectBytes = 2;

// Writes an item that may be absent: bool "absent", then the object.
bool writeOptional(DB_Archive& archive, CPersistentObjBase* object) {
    archive.WriteBool(object == nullptr);
    // An absent item counts as written; false means that the archive could not write a present
    // one.
    return object == nullptr || archive.WriteObject(*object);
}

// Mirrors writeOptional: a true flag means that no object follows, and gives null.
std::unique_ptr<CPersistentObjBase> readOptional(DB_Archive& archive) {
    return archive.ReadBool() ? nullptr : archive.ReadNewObject();
}

// Restores an archive's version when it leaves scope.
class VersionScope {
public:
    // The version is taken here, so the scope must be made before SetVersion is called. The
    // destructor also runs when a nested read throws, so damaged data does not leave the archive
    // on the stream's version.
    explicit VersionScope(DB_Archive& archive) : m_archive(archive), m_version(archive.GetVersion()) {}
    VersionScope(const VersionScope&) = delete;
    VersionScope& operator=(const VersionScope&) = delete;
    ~VersionScope() { m_archive.SetVersion(m_version); }

private:
    DB_Archive& m_archive;
    std::int32_t m_version;
};

}  // namespace

// ---- Descriptors.

void DD_DragObjectDescriptor::Load(DB_Archive& /*archive*/) {}
void DD_DragObjectDescriptor::Store(DB_Archive& /*archive*/) {}

// The runs are a flat list of pairs: the frames skipped since the end of the previous run, then
// the number of frames in the run. Members are assigned last, so a throw leaves the descriptor as
// it was.
void DD_DragLevelDescriptor::Load(DB_Archive& archive) {
    const std::int32_t depth = archive.ReadInt32();
    const std::size_t count = archive.ReadCount(sizeof(std::int32_t));
    std::vector<std::int32_t> runs(count);
    for (std::int32_t& value : runs) value = archive.ReadInt32();
    // Runs come in pairs: a lone value has no count.
    if (runs.size() % 2 != 0) runs.pop_back();
    // A run's cells are made when it is pasted: a negative count, or a run reaching past
    // any frame a scene can hold, is damaged data, not a request for millions of cells.
    std::int64_t end = 0;
    // end is the frame just past the run. For the values 2, 3, 4, 5 it is 5 after the first pair
    // and 14 after the second. The sum is kept in 64 bits so that large stored values cannot wrap
    // around and slip past the limit.
    for (std::size_t i = 0; i < runs.size(); i += 2) {
        end += static_cast<std::int64_t>(runs[i]) + runs[i + 1];
        if (runs[i + 1] < 0 || end > kMaxRunFrame || end < -kMaxRunFrame)
            throw DB_Exception::FromKey("IDS_DB_UNEXPECTED_DATA");
    }
    // The value is not used, but it must be consumed or the next read would start on it. Store
    // writes the flag under the same version test.
    if (archive.GetVersion() >= kFlagVersion) (void)archive.ReadBool();
    m_depth = depth;
    m_runs = std::move(runs);
}

void DD_DragLevelDescriptor::Store(DB_Archive& archive) {
    archive.WriteUInt32(static_cast<std::uint32_t>(m_depth));
    archive.WriteInt32(static_cast<std::int32_t>(m_runs.size()));
    for (const std::int32_t value : m_runs) archive.WriteInt32(value);
    if (archive.GetVersion() >= kFlagVersion) archive.WriteBool(true);
}

// Starts are relative, so every earlier run has to be summed to find the absolute one. With the
// values 2, 3, 4, 5, run 0 is {2, 3} and run 1 starts at 2 + 3 + 4 = 9, giving {9, 5}. k must name
// an existing run.
std::pair<std::int32_t, std::int32_t> DD_DragLevelDescriptor::GetRun(std::int32_t k) const {
    std::int64_t start = 0;
    for (std::int32_t i = 0; i < k; ++i)
        start += static_cast<std::int64_t>(m_runs[2 * i]) + m_runs[2 * i + 1];
    start += m_runs.at(static_cast<std::size_t>(2 * k));
    // Runs added through AddRun have no range check there, so the 64-bit sum is clamped before it
    // is narrowed.
    const auto clamped = static_cast<std::int32_t>(std::clamp<std::int64_t>(start, INT32_MIN, INT32_MAX));
    return {clamped, m_runs[static_cast<std::size_t>(2 * k + 1)]};
}

// skip counts from the end of the previous run, or from frame 0 for the first one; it is not an
// absolute frame.
void DD_DragLevelDescriptor::AddRun(std::int32_t skip, std::int32_t count) {
    m_runs.push_back(skip);
    m_runs.push_back(count);
}

// Each entry must be some kind of object descriptor. The old entries are replaced once all the new
// ones are read.
void DD_DragObjectDescriptorList::Load(DB_Archive& archive) {
    const std::size_t count = archive.ReadCount(kObjectBytes);
    std::vector<std::unique_ptr<DD_DragObjectDescriptor>> entries;
    for (std::size_t i = 0; i < count; ++i) entries.push_back(archive.ReadNewObjectOf<DD_DragObjectDescriptor>());
    m_entries = std::move(entries);
}

void DD_DragObjectDescriptorList::Store(DB_Archive& archive) {
    archive.WriteInt32(Count());
    for (const auto& entry : m_entries) (void)archive.WriteObject(*entry);
}

void DD_DragLevelDescriptorList::Load(DB_Archive& archive) {
    DD_DragObjectDescriptorList::Load(archive);
    // The base class accepts all object descriptors, but this list needs level descriptors:
    // LevelAt gives null for other classes, and such a stream is refused as damaged.
    for (std::int32_t i = 0; i < Count(); ++i)
        if (LevelAt(i) == nullptr) archive.ThrowUnexpectedData();
    const std::size_t count = archive.ReadCount(sizeof(std::int32_t));
    std::vector<std::int32_t> groups(count);
    for (std::int32_t& value : groups) value = archive.ReadInt32();
    m_groups = std::move(groups);
}

void DD_DragLevelDescriptorList::Store(DB_Archive& archive) {
    DD_DragObjectDescriptorList::Store(archive);
    archive.WriteInt32(static_cast<std::int32_t>(m_groups.size()));
    for (const std::int32_t value : m_groups) archive.WriteInt32(value);
}

DD_DragLevelDescriptor* DD_DragLevelDescriptorList::LevelAt(std::int32_t index) const {
    return dynamic_cast<DD_DragLevelDescriptor*>(At(index));
}

// Groups are kept as a flat list of pairs, in this order, and are streamed as such.
void DD_DragLevelDescriptorList::AddGroup(std::int32_t withoutFrames, std::int32_t withFrames) {
    m_groups.push_back(withoutFrames);
    m_groups.push_back(withFrames);
}

// The tags are joined without a separator, so column k begins at character 3 * k: a vector and a
// bitmap column give "VECBMP". DD_DropKindFits and DD_MatchColumnsKind rely on this width.
std::string DD_DragLevelDescriptorList::GetKindTags() const {
    std::string tags;
    for (std::int32_t i = 0; i < Count(); ++i) tags += At(i)->GetTag();
    return tags;
}

// Columns are inclusive, while endFrame is the frame after the last one. Two levels with the
// single runs {2, 3} and {0, 4} give columns 0 to 1, first frame 0 and end frame max(5, 4) = 5.
void DD_DragLevelDescriptorList::GetBounds(std::int32_t& firstColumn, std::int32_t& firstFrame,
                                           std::int32_t& lastColumn, std::int32_t& endFrame) const {
    firstColumn = firstFrame = lastColumn = endFrame = 0;
    if (Count() == 0) return;
    lastColumn = Count() - 1;
    const DD_DragLevelDescriptor* first = LevelAt(0);
    // When the first level has no runs the frames stay 0, though the column range is already set.
    // Past this point high is sure to get a real value, from level 0 at the latest.
    if (first == nullptr || first->RunCount() == 0) return;
    std::int64_t low = first->GetRun(0).first;
    std::int64_t high = INT64_MIN;
    for (std::int32_t i = 0; i < Count(); ++i) {
        const DD_DragLevelDescriptor* level = LevelAt(i);
        // A later level without runs still counts as a column but has no say in the frame range.
        if (level == nullptr || level->RunCount() == 0) continue;
        low = std::min<std::int64_t>(low, level->GetRun(0).first);
        // Only the last run is asked for its end, which takes the runs to lie in ascending order.
        const auto [start, count] = level->GetRun(level->RunCount() - 1);
        high = std::max<std::int64_t>(high, static_cast<std::int64_t>(start) + count);
    }
    firstFrame = static_cast<std::int32_t>(low);
    endFrame = static_cast<std::int32_t>(std::clamp<std::int64_t>(high, INT32_MIN, INT32_MAX));
}

// ---- Dragged levels.

void DD_DragLevel::Load(DB_Archive& archive) {
    std::unique_ptr<CPersistentObjBase> levelData;
    // As in readOptional, true means absent. The level data must be a store, whereas the items
    // below may also be sequences.
    if (!archive.ReadBool()) levelData = archive.ReadNewObjectOf<DD_DragDataStore>();
    const std::size_t count = archive.ReadCount(kFlagBytes);
    std::vector<std::unique_ptr<CPersistentObjBase>> items;
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<CPersistentObjBase> item = readOptional(archive);
        // The frames of a run come as a sequence (drawing levels) or a store (the others).
        if (item != nullptr && dynamic_cast<DD_DragSequence*>(item.get()) == nullptr &&
            dynamic_cast<DD_DragDataStore*>(item.get()) == nullptr)
            archive.ThrowUnexpectedData();
        items.push_back(std::move(item));
    }
    // Assigned after all items have passed the check, so a refused stream leaves the level
    // unchanged.
    m_levelData = std::move(levelData);
    m_items = std::move(items);
}

void DD_DragLevel::Store(DB_Archive& archive) {
    (void)writeOptional(archive, m_levelData.get());
    archive.WriteInt32(ItemCount());
    for (const auto& item : m_items) (void)writeOptional(archive, item.get());
}

void DD_DragLevelList::Load(DB_Archive& archive) {
    const std::size_t count = archive.ReadCount(kFlagBytes);
    std::vector<std::unique_ptr<DD_DragLevel>> levels;
    // A level list holds dragged levels only: any other object means the data is damaged.
    for (std::size_t i = 0; i < count; ++i)
        levels.push_back(archive.ReadBool() ? nullptr : archive.ReadNewObjectOf<DD_DragLevel>());
    UT_String name;
    // Older streams end before these fields: the name then stays empty and the scene number stays
    // -1. Reading them regardless would eat into whatever follows the list.
    if (archive.GetVersion() >= kNameVersion) name = archive.ReadString();
    std::int32_t sceneNumber = -1;
    if (archive.GetVersion() >= kSceneVersion) sceneNumber = archive.ReadInt32();
    m_levels = std::move(levels);
    m_name = std::move(name);
    m_sceneNumber = sceneNumber;
}

void DD_DragLevelList::Store(DB_Archive& archive) {
    archive.WriteInt32(Count());
    for (const auto& level : m_levels) (void)writeOptional(archive, level.get());
    archive.WriteString(m_name);
    archive.WriteInt32(m_sceneNumber);
}

void DD_DragBmpList::Load(DB_Archive& archive) {
    // Each pair holds two strings of at least their length field.
    const std::size_t count = archive.ReadCount(2 * sizeof(std::int32_t));
    std::map<UT_String, UT_String> files;
    for (std::size_t i = 0; i < count; ++i) {
        UT_String name = archive.ReadString();
        // The name is read in its own statement because it comes first in the stream. If a name
        // occurs twice, the later path replaces the earlier one.
        files[name] = archive.ReadString();
    }
    UT_String path = archive.ReadString();
    m_files = std::move(files);
    m_path = std::move(path);
}

void DD_DragBmpList::Store(DB_Archive& archive) {
    archive.WriteUInt32(static_cast<std::uint32_t>(m_files.size()));
    // The map is walked in key order, so pairs are written sorted by name, whatever order they
    // were added in.
    for (const auto& [name, path] : m_files) archive.WriteString(name).WriteString(path);
    archive.WriteString(m_path);
}

// ---- The drag object.

DD_DragObject::DD_DragObject() = default;

DD_DragObject::DD_DragObject(std::unique_ptr<CPersistentObjBase> content,
                             std::unique_ptr<DD_DragObjectDescriptor> descriptor,
                             std::unique_ptr<CPersistentObjBase> dataObject, std::int32_t version)
    : m_content(std::move(content)), m_descriptor(std::move(descriptor)), m_dataObject(std::move(dataObject)),
      m_version(version) {}

// The content is left empty here; GetLevelList fetches it from the native object when it is first
// needed.
DD_DragObject::DD_DragObject(std::unique_ptr<DD_NativeDragObject> native,
                             std::unique_ptr<DD_DragObjectDescriptor> descriptor,
                             std::unique_ptr<CPersistentObjBase> dataObject)
    : m_descriptor(std::move(descriptor)), m_native(std::move(native)), m_dataObject(std::move(dataObject)) {}

// Releases the parts in a set order, whatever the order of the members: the content goes before
// the native object it may have been fetched from.
DD_DragObject::~DD_DragObject() {
    m_content.reset();
    m_descriptor.reset();
    m_native.reset();
    m_dataObject.reset();
}

// Content that is already held wins over the native object. A fetched result is kept, so later
// calls return the same object; if the fetch gives null, the next call tries again. The drag
// object keeps ownership.
CPersistentObjBase* DD_DragObject::GetLevelList() const {
    if (m_content == nullptr && m_native != nullptr) m_content = m_native->GetData();
    return m_content.get();
}

// Fetches first, so that native content can be taken before anyone has looked at it. Afterwards
// m_content is empty, and a drag with a native object would ask it again on the next GetLevelList.
std::unique_ptr<CPersistentObjBase> DD_DragObject::TakeLevelList() {
    (void)GetLevelList();
    return std::move(m_content);
}

// Null when there is no content or when it is of another class; the cast may also trigger the
// fetch from the native object.
DD_DragLevelList* DD_DragObject::GetDragLevels() const { return dynamic_cast<DD_DragLevelList*>(GetLevelList()); }

DD_DragLevelDescriptorList* DD_DragObject::GetLevelDescriptors() const {
    return dynamic_cast<DD_DragLevelDescriptorList*>(m_descriptor.get());
}

// Replaces the three parts and marks them as being of the current version, whatever version the
// object was read with. The native object stays, but GetLevelList turns to it only while the
// content is null.
void DD_DragObject::Set(std::unique_ptr<CPersistentObjBase> content,
                        std::unique_ptr<DD_DragObjectDescriptor> descriptor,
                        std::unique_ptr<CPersistentObjBase> dataObject) {
    m_content = std::move(content);
    m_descriptor = std::move(descriptor);
    m_dataObject = std::move(dataObject);
    m_version = kVersion;
}

// Safe to call repeatedly and from several threads: the registration runs once, and concurrent
// callers wait until it is done. The scene types go first. Names and ids identify the classes in
// stored streams, so changing either would break existing data.
void DD_RegisterDragTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        AS_RegisterSceneTypes();
        CPersistentType<DD_DragObjectDescriptor>::Register("DragObjectDescriptor", DD_DragObjectDescriptor::kTypeId);
        CPersistentType<DD_DragLevelDescriptor>::Register("DragLevelDescriptor", DD_DragLevelDescriptor::kTypeId);
        CPersistentType<DD_DragVectorLevelDescriptor>::Register("DragVectorLevelDescriptor",
                                                                DD_DragVectorLevelDescriptor::kTypeId);
        CPersistentType<DD_DragBitmapLevelDescriptor>::Register("DragBitmapLevelDescriptor",
                                                                DD_DragBitmapLevelDescriptor::kTypeId);
        CPersistentType<DD_DragSoundLevelDescriptor>::Register("DragSoundLevelDescriptor",
                                                               DD_DragSoundLevelDescriptor::kTypeId);
        CPersistentType<DD_DragPegLevelDescriptor>::Register("DragPegLevelDescriptor", DD_DragPegLevelDescriptor::kTypeId);
        CPersistentType<DD_DragCameraLevelDescriptor>::Register("DragCameraLevelDescriptor",
                                                                DD_DragCameraLevelDescriptor::kTypeId);
        CPersistentType<DD_DragMediaLinkLevelDescriptor>::Register("DragMediaLinkLevelDescriptor",
                                                                   DD_DragMediaLinkLevelDescriptor::kTypeId);
        CPersistentType<DD_DragEffectLevelDescriptor>::Register("DragEffectLevelDescriptor",
                                                                DD_DragEffectLevelDescriptor::kTypeId);
        CPersistentType<DD_DragParamGroupLevelDescriptor>::Register("DragParamGroupLevelDescriptor",
                                                                    DD_DragParamGroupLevelDescriptor::kTypeId);
        CPersistentType<DD_DragObjectDescriptorList>::Register("DragObjectDescriptorList",
                                                               DD_DragObjectDescriptorList::kTypeId);
        CPersistentType<DD_DragLevelDescriptorList>::Register("DragLevelDescriptorList",
                                                              DD_DragLevelDescriptorList::kTypeId);
        CPersistentType<DD_DragLevel>::Register("DragLevel", DD_DragLevel::kTypeId);
        CPersistentType<DD_DragLevelList>::Register("DragLevelList", DD_DragLevelList::kTypeId);
        CPersistentType<DD_DragBmpList>::Register("DragBmpList", DD_DragBmpList::kTypeId);
        CPersistentType<DD_DragFileDescriptor>::Register("DragFileDescriptor", DD_DragFileDescriptor::kTypeId);
        CPersistentType<DD_DragImageFileDescriptor>::Register("DragImageFileDescriptor",
                                                              DD_DragImageFileDescriptor::kTypeId);
        CPersistentType<DD_DragMovieFileDescriptor>::Register("DragMovieFileDescriptor",
                                                              DD_DragMovieFileDescriptor::kTypeId);
        CPersistentType<DD_DragSoundFileDescriptor>::Register("DragSoundFileDescriptor",
                                                              DD_DragSoundFileDescriptor::kTypeId);
        CPersistentType<DD_DragTemplateFileDescriptor>::Register("DragTemplateFileDescriptor",
                                                                 DD_DragTemplateFileDescriptor::kTypeId);
        // This name and the next carry the class prefix, unlike the ones above; they are
        // registered names and must stay as they are.
        CPersistentType<DD_DragCatalogFileDescriptor>::Register("DD_DragCatalogFileDescriptor",
                                                                DD_DragCatalogFileDescriptor::kTypeId);
        CPersistentType<DD_DragExternalFileDescriptor>::Register("DD_DragExternalFileDescriptor",
                                                                 DD_DragExternalFileDescriptor::kTypeId);
        CPersistentType<DD_DragObjectDataList>::Register("DragObjectDataList", DD_DragObjectDataList::kTypeId);
    });
}

// ---- The drag-object stream.

bool DD_WriteCellData(DB_Archive& archive, const DD_DragObject& object, const DS_PasteOptions& options) {
    // GetLevelList fetches native content here, so a drag with nothing to write fails before a
    // single byte reaches the archive.
    if (object.GetDescriptor() == nullptr || object.GetLevelList() == nullptr) return false;
    options.Write(archive);
    const std::int32_t version = object.GetVersion();
    // The object's version is written in the archive's own format, before the switch, because the
    // reader needs it to choose the version for the rest. 0 means that the archive's version is
    // kept.
    archive.WriteInt32(version);
    VersionScope scope(archive);
    if (version != 0) archive.SetVersion(version);
    bool written = true;
    // The archive's version is tested and not the object's: with an object version of 0, the
    // archive's own version decides. DD_ReadCellData must use the same limit.
    if (archive.GetVersion() > 57) {
        CPersistentObjBase* data = object.GetDataObject();
        // Here true means present, the reverse of the flag in writeOptional.
        archive.WriteBool(data != nullptr);
        if (data != nullptr) written = archive.WriteObject(*data);
    }
    // The call stands before "&& written" so that it runs even after an earlier failure; the other
    // way round, short-circuiting would skip the object.
    written = archive.WriteObject(*object.GetDescriptor()) && written;
    written = archive.WriteObject(*object.GetLevelList()) && written;
    return written;
}

// Reads what DD_WriteCellData wrote, in the same order. The caller's options are touched after the
// last read, so an exception leaves them unchanged.
std::unique_ptr<DD_DragObject> DD_ReadCellData(DB_Archive& archive, DS_PasteOptions& options, bool keepOptions) {
    DS_PasteOptions stored;
    // The stored options are read even when the caller keeps its own, since the version follows
    // them in the stream.
    stored.Read(archive);
    const std::int32_t read = archive.ReadInt32();
    VersionScope scope(archive);
    // Versions the archive does not know are damaged data, not a reason to guess.
    if (read < 0 || read > DB_Archive::kCurrentVersion) archive.ThrowUnexpectedData();
    if (read != 0) archive.SetVersion(read);
    const std::int32_t version = archive.GetVersion();
    std::unique_ptr<CPersistentObjBase> data;
    if (version > 57 && archive.ReadBool()) data = archive.ReadNewObject();
    // The descriptor must be an object descriptor, while the content may be of another class than
    // a level list; GetDragLevels then gives null.
    auto descriptor = archive.ReadNewObjectOf<DD_DragObjectDescriptor>();
    std::unique_ptr<CPersistentObjBase> content = archive.ReadNewObject();
    // Copied field by field, so that options not listed here, selectionFlags among them, keep the
    // caller's values.
    if (!keepOptions) {
        options.velocity = stored.velocity;
        options.motion = stored.motion;
        options.scaling = stored.scaling;
        options.rotation = stored.rotation;
        options.skew = stored.skew;
        options.pivotPath = stored.pivotPath;
        options.createKeyframe = stored.createKeyframe;
        options.autoExtendExposure = stored.autoExtendExposure;
        options.drawingTiming = stored.drawingTiming;
        options.keyframeMode = stored.keyframeMode;
        options.updateColors = stored.updateColors;
        options.drawingMode = stored.drawingMode;
    } else if (options.drawingMode == 2) {
        // Drawing mode 2 in kept options asks for the mode stored in the stream; the other kept
        // options stand.
        options.drawingMode = stored.drawingMode;
    }
    // The version passed on is the one the parts were read with: for a stored 0 that is the
    // archive's own version, not 0.
    return std::make_unique<DD_DragObject>(std::move(content), std::move(descriptor), std::move(data), version);
}

// ---- Kind tags.

std::string DD_GetLevelKindTag(const AS_DopeSheetLevelObj* level) {
    // A missing level gets the same tag as an unknown kind, so the result is three letters long in
    // each case and column offsets stay valid.
    if (level == nullptr) return "UNK";
    switch (level->GetKind()) {
        case AS_DopeSheetLevelObj::kVectorDrawing: return "VEC";
        case AS_DopeSheetLevelObj::kBitmapDrawing: return "BMP";
        case AS_DopeSheetLevelObj::kMediaLink: return "MML";
        case AS_DopeSheetLevelObj::kSound: return "SND";
        case AS_DopeSheetLevelObj::kCamera: return "CAM";
        case AS_DopeSheetLevelObj::kPeg: return "PEG";
        case AS_DopeSheetLevelObj::kEffect: return "EFF";
        case AS_DopeSheetLevelObj::kParamGroup: return "PRM";
        default: return "UNK";
    }
}

// The dragged tags must match the target's from the given column on, without gaps. With target
// "VECPEGSND" and index 1, "PEGSND" fits at character 3, while "PEGVEC" does not. Index 3 is
// refused because 3 * 3 = 9 is the end of the string.
bool DD_DropKindFits(const std::string& dragged, const std::string& target, std::int32_t targetIndex) {
    if (target.size() < 3 || targetIndex < 0 || 3 * static_cast<std::size_t>(targetIndex) >= target.size()) return false;
    const std::size_t at = 3 * static_cast<std::size_t>(targetIndex);
    // A single bitmap column may also go onto a vector column, the one case where differing tags
    // fit.
    if (dragged == "BMP" && (target == "VEC" || target.compare(at, 3, "VEC") == 0)) return true;
    // An empty drag would compare equal anywhere, so it is refused explicitly.
    return !dragged.empty() && target.compare(at, dragged.size(), dragged) == 0 && target.size() - at >= dragged.size();
}

// A mismatch is not reported as an error: the caller gets default options in place of its own.
DS_PasteOptions DD_MatchDropKind(const DS_PasteOptions& options, const std::string& dragged, const std::string& target,
                                 std::int32_t targetIndex) {
    if (options.selectionFlags[2]) return {};
    return DD_DropKindFits(dragged, target, targetIndex) ? options : DS_PasteOptions();
}

DS_PasteOptions DD_MatchDropKindAtFirst(const DS_PasteOptions& options, const std::string& dragged,
                                        const std::string& target) {
    return DD_MatchDropKind(options, dragged, target, 0);
}

// Unlike DD_DropKindFits, this takes columns that need not be adjacent and joins their tags in the
// order given. With target "VECPEGSND" and columns 2 and 0 the joined tags are "SNDVEC", so "SND"
// fits and "VEC" does not.
DS_PasteOptions DD_MatchColumnsKind(const DS_PasteOptions& options, const std::string& dragged,
                                    const std::string& target, const std::vector<std::int32_t>& columns) {
    if (options.selectionFlags[2] || target.size() < 3) return {};
    std::string chosen;
    for (const std::int32_t column : columns) {
        // One column outside the target refuses the whole drop. The test covers the full three
        // letters, so substr below cannot come up short.
        if (column < 0 || 3 * static_cast<std::size_t>(column) + 3 > target.size()) return {};
        chosen += target.substr(3 * static_cast<std::size_t>(column), 3);
    }
    // Fewer columns than dragged levels is a mismatch, which also covers an empty column list.
    // Surplus columns are ignored, since the comparison below looks at the leading tags alone.
    if (chosen.size() < dragged.size() || dragged.empty()) return {};
    if (dragged == "BMP" && target == "VEC") return options;
    return chosen.compare(0, dragged.size(), dragged) == 0 ? options : DS_PasteOptions();
}
