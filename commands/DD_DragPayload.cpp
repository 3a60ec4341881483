/*
 * Turns a dragged object into bytes and back, in two separate reads. The writer puts the head
 * fields first and the content last, so drag enter can decide from the head alone and the drop
 * walks over the same fields to reach the content. Writer and both readers must therefore agree on
 * field order and on the version that governs each field. Files from outside arrive as a URI list
 * and get a descriptor built here instead of one that is read. Failures of the archive end as an
 * empty array or a null pointer, not as an exception.
 */
#include "commands/DD_DragPayload.h"

#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DragObjectDataList.h"
#include "commands/detail/dragObjectReader.h"
#include "scene/DD_DragFile.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_Config.h"
#include "platform/UT_QtString.h"

#include <QtCore/QMimeData>

#include <cmath>
#include <exception>
#include <limits>
#include <new>
#include <span>

namespace {

constexpr std::int32_t kDragMimeTypeString = 19;
constexpr char16_t kDefaultDragMimeType[] = u"application/kestrava.dd";
// Data versions that stand for the program's own: the archive's version is written instead.
constexpr std::int32_t kOwnVersionA = 30;
constexpr std::int32_t kOwnVersionB = 31;
// The first version whose payload carries the data-object flag.
constexpr std::int32_t kDataObjectVersion = 58;
constexpr std::size_t kCopyFlag = 0;

// Restores an archive's version when it leaves scope.
class PayloadVersionScope {
public:
    // The version is captured here, so the scope has to be created before the caller sets another
    // one.
    explicit PayloadVersionScope(DB_Archive& archive) : m_archive(archive), m_version(archive.GetVersion()) {}
    PayloadVersionScope(const PayloadVersionScope&) = delete;
    PayloadVersionScope& operator=(const PayloadVersionScope&) = delete;
    ~PayloadVersionScope() { m_archive.SetVersion(m_version); }

private:
    DB_Archive& m_archive;
    std::int32_t m_version;
};

// A double of the payload as the float a source holds; values beyond a float's range become
// its infinities instead of an undefined conversion.
float narrowToFloat(double value) {
    // NaN compares false with both bounds below and would otherwise fall through to the cast.
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    // A value such as 1e300 becomes infinity here, and -1e300 becomes negative infinity below.
    if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (value < std::numeric_limits<float>::lowest()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// A copy-mode archive over a memory file holding the bytes.
struct PayloadReader {
    explicit PayloadReader(const QByteArray& bytes) {
        file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        // The bytes were just written, so the file goes back to its start before the archive reads
        // from it.
        file.Rewind();
        archive.Init(&file, true);
    }
    // The archive holds a pointer to the file, so the file is declared first and destroyed last.
    DB_MemFile file;
    DB_Archive archive;
};

// The data object of a drag: the bitmap list of dragged cells.
std::unique_ptr<CPersistentObjBase> readDataObject(DB_Archive& archive) {
    return readDragObjectOf(archive, {DD_DragBmpList::kTypeId});
}

// Fields 1 to 7 into data, the archive's version switched to the data version read.
void readHead(DB_Archive& archive, DD_DragEnterData& data) {
    // The options come before the version field, so they are read at the version the archive
    // starts with.
    data.options.Read(archive);
    const std::uint32_t version = archive.ReadUInt32();
    // A version this program does not know is damaged data, not a reason to guess.
    if (version > static_cast<std::uint32_t>(DB_Archive::kCurrentVersion)) archive.ThrowUnexpectedData();
    // The check above was made on the unsigned value, so 0xFFFFFFFF is refused there instead of
    // turning into version -1 here.
    data.version = static_cast<std::int32_t>(version);
    archive.SetVersion(data.version);
    // The flag exists only from version 58 on. At 57 the short circuit leaves the archive
    // untouched, and the next bytes are already the first geometry value.
    if (data.version >= kDataObjectVersion && archive.ReadBool()) data.dataObject = readDataObject(archive);
    for (float& value : data.geometry) value = narrowToFloat(archive.ReadDouble());
    data.sourceId = archive.ReadUniqueId();
    data.descriptor = archive.ReadNewObjectOf<DD_DragObjectDescriptor>();
}

std::unique_ptr<DD_DragEnterData> readExternalFiles(const QByteArray& bytes) {
    const std::vector<UT_String> lines =
        DD_SplitUriList(std::span<const char>(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    auto data = std::make_unique<DD_DragEnterData>();
    auto files = std::make_unique<DD_DragExternalFileDescriptor>(lines);
    // All flags are cleared first, so copy is the only action that can come out of this function.
    data->options.selectionFlags = {};
    // Outside files are copied in; a list without an importable file offers no action.
    if (files->GetCount() > 0) data->options.selectionFlags[kCopyFlag] = true;
    data->descriptor = std::move(files);
    return data;
}

}  // namespace

QString DD_GetDragMimeType() {
    const UT_Config* config = UT_Config::Instance();
    const UT_String configured = config != nullptr ? config->GetString(kDragMimeTypeString) : UT_String();
    // An installed configuration whose string is empty gets the default type too.
    return UT_QStringFromWString(configured.empty() ? UT_String(kDefaultDragMimeType) : configured);
}

bool DD_WriteDragPayload(DB_Archive& archive, const DD_DragObject& object, const DS_PasteOptions& options,
                         const DD_DragGeometry& geometry, const UT_UniqueId& sourceId) {
    // Tested before the first write, so a refused object leaves nothing in the archive.
    if (object.GetDescriptor() == nullptr || object.GetLevelList() == nullptr) return false;
    options.Write(archive);
    std::int32_t version = object.GetVersion();
    // An object of version 30 written to an archive at version 58 is recorded as 58, and the
    // fields below follow that number too.
    if (version == kOwnVersionA || version == kOwnVersionB) version = archive.GetVersion();
    archive.WriteUInt32(static_cast<std::uint32_t>(version));
    // Created after the version field and before the switch, so the archive's earlier version
    // comes back on every way out, exceptions included.
    PayloadVersionScope scope(archive);
    archive.SetVersion(version);
    bool written = true;
    if (version >= kDataObjectVersion) {
        CPersistentObjBase* data = object.GetDataObject();
        archive.WriteBool(data != nullptr);
        if (data != nullptr) written = archive.WriteObject(*data);
    }
    for (const float value : geometry) archive.WriteDouble(value);
    archive.WriteUniqueId(sourceId);
    // The call stands left of the && so that it runs even after an earlier failure; the result
    // stays false once one object failed.
    written = archive.WriteObject(*object.GetDescriptor()) && written;
    written = archive.WriteObject(*object.GetLevelList()) && written;
    return written;
}

QByteArray DD_MakeDragPayload(const DD_DragObject& object, const DS_PasteOptions& options,
                              const DD_DragGeometry& geometry, const UT_UniqueId& sourceId) {
    DD_RegisterDragTypes();
    DB_MemFile file;
    try {
        DB_Archive archive(&file, true);
        archive.SetVersion(DB_Archive::kCurrentVersion);
        if (!DD_WriteDragPayload(archive, object, options, geometry, sourceId)) return {};
    } catch (const DB_Exception&) {
        return {};
    }
    // QByteArray copies the bytes, so the result does not depend on the local file.
    return QByteArray(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

std::unique_ptr<DD_DragEnterData> DD_ReadDragEnterPayload(const QByteArray& bytes) {
    if (bytes.isEmpty()) return nullptr;
    DD_RegisterDragTypes();
    try {
        PayloadReader reader(bytes);
        auto data = std::make_unique<DD_DragEnterData>();
        readHead(reader.archive, *data);
        return data;
    } catch (const DB_Exception&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        // Running out of memory while reading refuses the drag just as damaged data does.
        return nullptr;
    }
}

std::unique_ptr<DD_DragEnterData> DD_ReadDragEnter(const QMimeData& data) {
    const QString payloadType = DD_GetDragMimeType();
    const QByteArray payload = data.hasFormat(payloadType) ? data.data(payloadType) : QByteArray();
    // A payload that is present but unreadable refuses the drag; the URI list is not tried as a
    // second choice.
    if (!payload.isEmpty()) return DD_ReadDragEnterPayload(payload);
    const QString uriListType = QString::fromLatin1(kDD_UriListMimeType);
    if (!data.hasFormat(uriListType)) return nullptr;
    const QByteArray bytes = data.data(uriListType);
    if (bytes.isEmpty()) return nullptr;
    return readExternalFiles(bytes);
}

DD_QtDragObject::DD_QtDragObject(const QMimeData* source, std::int32_t version) : m_version(version) {
    if (source == nullptr) return;
    const QString payloadType = DD_GetDragMimeType();
    if (source->hasFormat(payloadType)) m_payload = source->data(payloadType);
    const QString uriListType = QString::fromLatin1(kDD_UriListMimeType);
    // Only the presence of a non-empty list is kept, not its text, and the source pointer is not
    // stored.
    m_hasUriList = source->hasFormat(uriListType) && !source->data(uriListType).isEmpty();
}

std::unique_ptr<CPersistentObjBase> DD_QtDragObject::GetData() {
    std::unique_ptr<CPersistentObjBase> content;
    const QByteArray& bytes = m_payload;
    // The version comes from the caller, so its range is checked here; outside it the payload is
    // not read at all.
    if (!bytes.isEmpty() && m_version >= 0 && m_version <= DB_Archive::kCurrentVersion) {
        DD_RegisterDragTypes();
        try {
            PayloadReader reader(bytes);
            DB_Archive& archive = reader.archive;
            archive.SetVersion(m_version);
            DS_PasteOptions options;
            options.Read(archive);
            (void)archive.ReadUInt32();  // the version recorded at drag enter stands
            // The fields ahead of the content are read and dropped, since nothing in the payload
            // tells where the content starts. Each must be consumed exactly as it was written, or
            // the content would be read from the wrong place.
            if (m_version >= kDataObjectVersion && archive.ReadBool()) (void)readDataObject(archive);
            for (int i = 0; i < static_cast<int>(DD_DragGeometry().size()); ++i) (void)archive.ReadDouble();
            (void)archive.ReadUniqueId();
            (void)archive.ReadNewObjectOf<DD_DragObjectDescriptor>();
            content = readDragObjectOf(
                archive, {DD_DragLevelList::kTypeId, DD_DragFile::kTypeId, DD_DragObjectDataList::kTypeId});
        } catch (const DB_Exception&) {
            content.reset();
        } catch (const std::bad_alloc&) {
            content.reset();
        }
    }
    // The list wins even over content that was read successfully, and it also gives a non-null
    // result when the payload is missing or unreadable.
    if (m_hasUriList) return std::make_unique<DD_DragObjectDataList>();
    return content;
}
