/*
 * Reads and writes the fields that levels have in common and gives neutral defaults for operations
 * a subclass may override. Load, Store and LoadFromDragData share one rule: the locked flag is in
 * the archive only from kLockedVersion on, so the version must be checked the same way in each.
 */
#include "scene/AS_DopeSheetLevelObj.h"

#include "scene/DD_DragDataStore.h"

#include "persistence/DB_Archive.h"

#include <utility>

AS_DopeSheetLevelObj::~AS_DopeSheetLevelObj() = default;

void AS_DopeSheetLevelObj::Load(DB_Archive& archive) {
    std::int32_t id = 0;
    archive.ReadInt32(id);
    UT_String note = archive.ReadString();
    // An archive of version 56 has no flag and gives an unlocked level, while version 57 has one
    // byte, where nonzero means locked.
    const bool locked = archive.GetVersion() >= kLockedVersion ? archive.ReadUChar() != 0 : false;
    m_id = id;
    m_note = std::move(note);
    m_locked = locked;
}

void AS_DopeSheetLevelObj::Store(DB_Archive& archive) {
    archive.WriteUInt32(static_cast<std::uint32_t>(m_id)).WriteString(m_note);
    if (archive.GetVersion() >= kLockedVersion) archive.WriteChar(static_cast<unsigned char>(m_locked ? 1 : 0));
}

bool AS_DopeSheetLevelObj::IsWholeUnitRange(std::int32_t, std::int32_t) const {
    return true;
}

bool AS_DopeSheetLevelObj::IsRangeEmpty(std::int32_t, std::int32_t) const {
    // The default counts a range as occupied.
    return false;
}

std::int32_t AS_DopeSheetLevelObj::GetLastFrame() const {
    return -1;
}

void AS_DopeSheetLevelObj::SetFolder(const PL_FileSpec& folder) {
    m_folder = folder;
}

PL_FileSpec AS_DopeSheetLevelObj::GetFolder() const {
    return m_folder;
}

UT_String AS_DopeSheetLevelObj::GetFileExtension() const {
    return {};
}

UT_String AS_DopeSheetLevelObj::GetContentFolderName() const {
    return {};
}

void AS_DopeSheetLevelObj::GetMatrixAtFrame(VS_Matrix4& matrix, double) const {
    // Fills the caller's matrix whatever the frame, and leaves m_matrix alone.
    matrix.SetIdentity();
}

void AS_DopeSheetLevelObj::LoadFromDragData(DD_DragDataStore& store, bool takeNote) {
    DB_Archive& archive = store.GetArchive();
    // The note is read even when it is not wanted, because the locked flag comes after it in the
    // archive.
    UT_String note = archive.ReadString();
    // Unlike Load, an archive without the flag leaves the level's present locked state in place.
    const bool locked = archive.GetVersion() >= kLockedVersion ? archive.ReadUChar() != 0 : m_locked;
    if (takeNote) m_note = std::move(note);
    m_locked = locked;
}

std::int32_t AS_DopeSheetLevelObj::AdjustPasteLength(std::int32_t, std::int32_t count, const DS_PasteOptions&) const {
    return count;
}

void AS_DopeSheetLevelObj::ReleaseContent() {}

void AS_DopeSheetLevelObj::DeleteContentFiles() {}
