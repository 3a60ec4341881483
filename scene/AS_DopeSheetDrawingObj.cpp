/*
 * Keeps one drawing record whose content is read from its file on demand and written back when the
 * record is saved. The file is found from the creator's level name and the record's name, so both
 * must be right before content is read or written. m_stored says that there is a file to read, the
 * content's modified mark makes the next save write it, and m_versionId is the version IsModified
 * compares loaded content with. GetDrawing and CreateDrawing need a creator, set by Bind or
 * SetCreator, to obtain new content. In copy mode the content travels inside the archive instead
 * of in its file.
 */
#include "scene/AS_DopeSheetDrawingObj.h"

#include "scene/AS_DrawingObjCreator.h"
#include "drawing/GR_DrawingObj.h"

#include "persistence/CPersistentTypeBase.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

#include <utility>

namespace {

// Archives up to this version start a record with a string that is no longer used.
constexpr std::int32_t kLastVersionWithLeadingString = 31;
// Archives of the later numbering carry the unique ids and the modified flag.
constexpr std::int32_t kFirstVersionWithUniqueIds = 10001;
constexpr std::int32_t kFirstVersionWithOriginId = 10002;

bool s_reportMissingFile = true;

}  // namespace

AS_DopeSheetDrawingObj::AS_DopeSheetDrawingObj() : m_versionId(GR_VersionId::New()), m_uniqueId(UT_UniqueId::New()) {}

AS_DopeSheetDrawingObj::AS_DopeSheetDrawingObj(AS_DopeSheetDrawingObj&& other)
    : m_name(other.m_name),
      m_id(other.m_id),
      m_stored(other.m_stored),
      m_content(std::move(other.m_content)),
      m_creator(other.m_creator),
      m_locked(other.m_locked),
      m_modified(other.m_modified),
      m_versionId(other.m_versionId),
      m_uniqueId(other.m_uniqueId),
      m_sourceId(other.m_sourceId),
      m_originId(other.m_originId) {}

// The content held before is deleted. The source loses its content but keeps its stored flag and
// creator, so a later GetDrawing on it may read the same file again.
AS_DopeSheetDrawingObj& AS_DopeSheetDrawingObj::operator=(AS_DopeSheetDrawingObj&& other) {
    if (this == &other) return *this;
    m_name = other.m_name;
    m_id = other.m_id;
    m_stored = other.m_stored;
    m_content = std::move(other.m_content);
    m_creator = other.m_creator;
    m_locked = other.m_locked;
    m_modified = other.m_modified;
    m_versionId = other.m_versionId;
    m_uniqueId = other.m_uniqueId;
    m_sourceId = other.m_sourceId;
    m_originId = other.m_originId;
    return *this;
}

AS_DopeSheetDrawingObj::~AS_DopeSheetDrawingObj() = default;

void AS_DopeSheetDrawingObj::ResetMissingFileReport() noexcept { s_reportMissingFile = true; }

// Name and loaded content stay. With stored cleared, GetDrawing hands out only content already in
// memory until a save sets the flag again.
void AS_DopeSheetDrawingObj::Bind(std::int32_t id, AS_DrawingObjCreator* creator) noexcept {
    m_id = id;
    m_creator = creator;
    m_locked = false;
    m_stored = false;
}

void AS_DopeSheetDrawingObj::SetName(const UT_String& name) {
    m_name = name;
    // m_versionId is left alone, so the new content version differs from it and IsModified reports
    // the change of name.
    if (m_content) m_content->RenewVersionId();
}

void AS_DopeSheetDrawingObj::Rename(const UT_String& name) {
    // The content must be loaded before the name changes, because the file is looked up under the
    // old name. The modified mark then makes the next file save write it under the new one.
    if (GR_DrawingObj* content = GetDrawing()) content->SetModified(true);
    SetName(name);
}

UT_String AS_DopeSheetDrawingObj::GetFileStem() const {
    // Without a creator the level part is empty, so drawing "3" gives "-3".
    UT_String stem = m_creator != nullptr ? m_creator->GetLevelName() : UT_String();
    stem += u'-';
    stem += m_name;
    return stem;
}

GR_DrawingObj* AS_DopeSheetDrawingObj::GetDrawing() {
    // Content in memory wins. Otherwise, without a stored file or a creator there is nothing to
    // read, and the result is null without a message.
    if (m_content || !m_stored || m_creator == nullptr) return m_content.get();
    const UT_String stem = GetFileStem();
    if (!m_creator->FileExists(stem)) {
        // The record keeps its stored flag: the file may come back, and a save must not
        // forget that the drawing has one.
        if (s_reportMissingFile) {
            s_reportMissingFile = false;
            const UT_String format = UT_GetLocalizedString("IDS_AS_SUPPRESS_MSG", "AS_Strings");
            UT_ShowMessage(UT_MessageKind::Critical, {}, UT_FormatWString(format, stem));
        }
        return nullptr;
    }
    // The file is read into a local object, so a failed load destroys it and m_content stays null.
    std::unique_ptr<GR_DrawingObj> content = m_creator->CreateDrawing();
    if (!content) return nullptr;
    try {
        m_creator->LoadDrawing(*content, stem);
    } catch (const DB_Exception& error) {
        // Reported once: with stored cleared, later calls return null silently.
        m_stored = false;
        UT_ShowMessage(UT_MessageKind::Critical, {}, error.GetMessage());
        return nullptr;
    }
    // Content just read equals its file, so a save can keep the file instead of writing it again.
    // The version taken next is the baseline for IsModified.
    content->SetModified(false);
    m_versionId = content->GetVersionId();
    m_content = std::move(content);
    return m_content.get();
}

GR_DrawingObj* AS_DopeSheetDrawingObj::GetDrawingMarked(bool mark) {
    GR_DrawingObj* content = GetDrawing();
    if (content != nullptr) content->SetModified(mark);
    return content;
}

GR_DrawingObj* AS_DopeSheetDrawingObj::CreateDrawing() {
    if (m_creator == nullptr) return nullptr;
    // If the creator gives nothing, the old content and version stay as they were. m_stored is not
    // touched in either case.
    std::unique_ptr<GR_DrawingObj> content = m_creator->CreateDrawing();
    if (!content) return nullptr;
    // The version is read before the move, which leaves the local pointer null.
    m_versionId = content->GetVersionId();
    m_content = std::move(content);
    return m_content.get();
}

void AS_DopeSheetDrawingObj::SetDrawing(std::unique_ptr<GR_DrawingObj> content) {
    m_content = std::move(content);
    m_stored = false;
    if (m_content) {
        // The mark makes the next file save write the new content, since stored was just cleared
        // and no file is known for it.
        m_content->SetModified(true);
        m_versionId = m_content->GetVersionId();
    }
}

void AS_DopeSheetDrawingObj::ClearDrawing() {
    // The versions have to be compared before the reset, as nothing is left to compare afterwards.
    if (!m_modified && m_content) m_modified = m_content->GetVersionId() != m_versionId;
    m_content.reset();
    m_stored = false;
}

void AS_DopeSheetDrawingObj::ReleaseDrawing() {
    // Content without a file, or with changes not yet written, stays in memory because dropping it
    // would lose it.
    if (m_content && m_stored && !m_content->IsModified()) m_content.reset();
}

// Once found true the answer is kept in m_modified, even if the content is dropped later. Content
// that is not in memory is not loaded for this check.
bool AS_DopeSheetDrawingObj::IsModified() {
    if (m_modified) return true;
    if (!m_content) return false;
    m_modified = m_content->GetVersionId() != m_versionId;
    return m_modified;
}

// Tells whether loaded content is marked for writing, which is separate from IsModified: that one
// compares versions and remembers its answer.
bool AS_DopeSheetDrawingObj::IsContentDirty() const noexcept { return m_content && m_content->IsModified(); }

void AS_DopeSheetDrawingObj::ClearContentDirty() noexcept {
    if (m_content) m_content->SetModified(false);
}

void AS_DopeSheetDrawingObj::SetUniqueIds(const UT_UniqueId& uniqueId, const UT_UniqueId& sourceId,
                                          const UT_UniqueId& originId) {
    m_uniqueId = uniqueId;
    m_sourceId = sourceId;
    m_originId = originId;
    if (!sourceId.IsZero()) m_modified = false;
}

void AS_DopeSheetDrawingObj::Store(DB_Archive& archive) {
    archive.WriteString(m_name);
    archive.WriteUInt32(static_cast<std::uint32_t>(m_id));
    archive.WriteBool(m_locked);
    if (archive.IsCopyMode()) {
        StoreCopy(archive);
        return;
    }
    // This must run before the flag is written, because writing the content can turn m_stored from
    // false to true.
    StoreContentToFile(archive);
    archive.WriteBool(m_stored);
}

void AS_DopeSheetDrawingObj::StoreCopy(DB_Archive& archive) {
    DB_Archive contentArchive(archive);
    GR_DrawingObj* content = GetDrawing();
    const bool writable = content != nullptr && FindPersistentTypeId(*content).has_value();
    // The leading flag tells Load whether an object follows. It is false when there is no content
    // or when its type has no persistent type id.
    contentArchive.WriteBool(writable);
    if (writable) (void)contentArchive.WriteObject(*content);
}

void AS_DopeSheetDrawingObj::StoreContentToFile(DB_Archive& archive) {
    bool loadedForSave = false;
    // With the header flag set, content is loaded if need be and marked modified, so it takes the
    // StoreDrawing branch even if nothing changed.
    if (archive.GetHeaderFlag()) {
        // Noted before GetDrawing fills m_content. It stays true only if the content was absent
        // and did load, so content that was already in memory is not dropped at the end.
        loadedForSave = !m_content;
        if (GR_DrawingObj* content = GetDrawing()) content->SetModified(true);
        loadedForSave = loadedForSave && m_content;
    }
    if (m_creator != nullptr) {
        const UT_String stem = GetFileStem();
        try {
            if (m_content && m_content->IsModified()) {
                m_creator->StoreDrawing(*m_content, stem, archive.GetContextValue());
                m_stored = true;
            } else {
                m_creator->KeepFile(m_content.get(), stem, 0);
                // A record without content keeps what it knew: it has a file only if it had one.
                if (m_content) m_stored = true;
            }
        } catch (const DB_Exception&) {
            // The transaction is marked and content loaded just for this save is dropped before
            // the exception goes on to the caller.
            DB_GetCurrentTransaction()->MarkFailed();
            if (loadedForSave) m_content.reset();
            throw;
        }
    }
    if (loadedForSave) m_content.reset();
}

// Everything is read into locals and assigned only at the end, so a read that throws leaves the
// record as it was. By version, 31 starts with an extra string and 32 does not, 10001 adds two
// unique ids and the modified flag, and 10002 adds the origin id between them and the flag. Ids
// that an archive lacks keep their present values.
void AS_DopeSheetDrawingObj::Load(DB_Archive& archive) {
    const std::int32_t version = archive.GetVersion();
    if (version <= kLastVersionWithLeadingString) (void)archive.ReadString();
    UT_String name = archive.ReadString();
    const std::int32_t id = archive.ReadInt32();
    const bool locked = archive.ReadBool();
    UT_UniqueId uniqueId = m_uniqueId;
    UT_UniqueId sourceId = m_sourceId;
    UT_UniqueId originId = m_originId;
    bool modified = m_modified;
    if (version >= kFirstVersionWithUniqueIds) {
        uniqueId = archive.ReadUniqueId();
        sourceId = archive.ReadUniqueId();
        if (version >= kFirstVersionWithOriginId) originId = archive.ReadUniqueId();
        modified = archive.ReadBool();
    }
    std::unique_ptr<GR_DrawingObj> content;
    bool stored = false;
    if (archive.IsCopyMode()) {
        DB_Archive contentArchive(archive);
        if (contentArchive.ReadBool()) {
            std::unique_ptr<CPersistentObjBase> object = contentArchive.ReadNewObject();
            if (auto* drawing = dynamic_cast<GR_DrawingObj*>(object.get())) {
                // Ownership passes from one pointer to the other, so the object must be released
                // first or it would be deleted twice. An object of another type is destroyed with
                // its pointer and the content stays null.
                object.release();
                content.reset(drawing);
                content->SetModified(true);
            }
        }
    } else {
        stored = archive.ReadBool();
    }
    m_name = std::move(name);
    m_id = id;
    m_locked = locked;
    m_uniqueId = uniqueId;
    m_sourceId = sourceId;
    m_originId = originId;
    m_modified = modified;
    m_stored = stored;
    m_content = std::move(content);
    if (m_content) m_versionId = m_content->GetVersionId();
}
