/*
 * Holds the drawings of a level in a map by id and manages the files with their contents. Each
 * drawing is given this object as its creator when it is added or loaded. File names contain the
 * level's name, so SetName only notes the old name, and the next Store outside copy mode moves or
 * deletes the files left under it. Renames and deletions are handed to the current save instead of
 * being done at once.
 */
#include "scene/AS_CommonDrawingLevel.h"

#include "scene/AS_DeepCopyDrawing.h"
#include "drawing/GR_DrawingObj.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_StringUtils.h"

#include <algorithm>
#include <utility>

namespace {

// The fewest bytes one stored record takes: key, name count, id, locked and the stored or
// content byte.
constexpr std::size_t kMinRecordBytes = 4 + 4 + 4 + 1 + 1;

// A drawing file's name below a folder known to exist: refused as a path component is refused
// (empty, too long, any of "?*:/\" or a null), without asking the disk about the folder again.
bool AppendToCheckedFolder(PL_FileSpec& folder, const UT_String& name) {
    if (name.empty() || name.size() > PL_FileSpec::kMaxComponentLength) return false;
    if (name.find_first_of(u"?*:/\\") != UT_String::npos || name.find(u'\0') != UT_String::npos) return false;
    // The separator is added only when it is missing: a/Bitmap and a/Bitmap/ both give
    // a/Bitmap/Hero-1 for the name Hero-1.
    if (folder.GetString().empty() || folder.GetString().back() != u'/') folder.Append(u"/");
    folder.Append(name);
    return true;
}

}  // namespace

AS_CommonDrawingLevel::AS_CommonDrawingLevel() = default;

AS_CommonDrawingLevel::AS_CommonDrawingLevel(const UT_String& name, std::int32_t contentId)
    : AS_CommonLevel(name, contentId) {}

AS_CommonDrawingLevel::~AS_CommonDrawingLevel() = default;

void AS_CommonDrawingLevel::Load(DB_Archive& archive) {
    // Kept in the level because drawing files are read and copies are made after this archive is
    // finished.
    m_paletteList = archive.GetPaletteList();
    m_contextValue = archive.GetContextValue();
    AS_CommonLevel::Load(archive);
    const auto nextId = static_cast<std::int32_t>(archive.ReadUInt32());
    const std::size_t count = archive.ReadCount(kMinRecordBytes);
    // The records go into a local map, so an exception halfway leaves the old drawings and the old
    // id counter in place. A key that occurs twice is loaded into the same entry again.
    DrawingMap drawings;
    for (std::size_t i = 0; i < count; ++i) {
        const auto key = static_cast<std::int32_t>(archive.ReadUInt32());
        drawings[key].Load(archive);
    }
    m_nextDrawingId = nextId;
    m_drawings = std::move(drawings);
    // The loop above sets no creator, so the drawings are bound once they are in their final map.
    BindDrawings();
}

void AS_CommonDrawingLevel::Store(DB_Archive& archive) {
    // In copy mode the files and the noted old name are left alone, so the next real save still
    // has the rename to carry out.
    if (!archive.IsCopyMode()) {
        MoveRenamedFiles();
        m_nameChanged = false;
        m_oldName.clear();
    }
    AS_CommonLevel::Store(archive);
    archive.WriteInt32(m_nextDrawingId);
    archive.WriteInt32(static_cast<std::int32_t>(m_drawings.size()));
    for (auto& [id, drawing] : m_drawings) {
        archive.WriteUInt32(static_cast<std::uint32_t>(id));
        drawing.Store(archive);
    }
}

void AS_CommonDrawingLevel::MoveRenamedFiles() {
    // After a rename from Hero to Hera and back the files already have the right name; without
    // this test they would be renamed onto themselves or deleted.
    if (!m_nameChanged || m_oldName == GetName()) return;
    for (auto& [id, drawing] : m_drawings) {
        PL_FileSpec oldPath;
        // With the old name Hero and a drawing named 3 this looks for the stem Hero-3. A drawing
        // without such a file is skipped.
        if (!BuildFilePath(m_oldName + u'-' + drawing.GetName(), oldPath) || !DB_FileExists(oldPath)) continue;
        PL_FileSpec newPath;
        // A drawing that is not in memory exists only in its old file, so that file is renamed.
        // One in memory can be written from there, so its old file is just removed.
        if (drawing.GetLoadedDrawing() == nullptr && BuildFilePath(drawing.GetFileStem(), newPath))
            DB_GetCurrentTransaction()->AddRename(oldPath, newPath);
        else
            DB_DeleteAtCommitIfPossible(oldPath);
    }
}

int AS_CommonDrawingLevel::SetName(const UT_String& name) {
    if (name == GetName()) return 0;
    // Only the first rename since the last save is noted. After Hero, Hera and Helga without a
    // save, the files on disk are still those of Hero.
    if (!m_nameChanged) {
        m_oldName = GetName();
        m_nameChanged = true;
    }
    // Has to come before the name changes: a drawing that must be fetched from its file is found
    // by a stem containing the level's name.
    for (auto& [id, drawing] : m_drawings) (void)drawing.GetDrawingForEdit();
    return AS_CommonLevel::SetName(name);
}

void AS_CommonDrawingLevel::TakeNameOfItsOwn(const UT_String& name) {
    // Read before SetName, which sets the flag. When a level that arrived as Hero takes the name
    // Hero2, forgetting Hero keeps MoveRenamedFiles from renaming or deleting files that belong to
    // another level of that name.
    const bool renamedBefore = m_nameChanged;
    (void)SetName(name);
    if (renamedBefore) return;  // the files of the name it had at the last save are its own
    m_nameChanged = false;
    m_oldName.clear();
}

void AS_CommonDrawingLevel::MarkSaved(int /*flag*/) {
    for (auto& [id, drawing] : m_drawings) drawing.ClearContentDirty();
}

AS_DopeSheetDrawingObj* AS_CommonDrawingLevel::FindById(std::int32_t id) {
    const auto found = m_drawings.find(id);
    return found == m_drawings.end() ? nullptr : &found->second;
}

const AS_DopeSheetDrawingObj* AS_CommonDrawingLevel::FindById(std::int32_t id) const {
    const auto found = m_drawings.find(id);
    return found == m_drawings.end() ? nullptr : &found->second;
}

// Case is ignored, so a1 finds A1. Nothing here keeps names distinct; the first match is returned.
AS_DopeSheetDrawingObj* AS_CommonDrawingLevel::FindByName(const UT_String& name) {
    for (auto& [id, drawing] : m_drawings)
        if (UT_CompareNoCaseLocale(drawing.GetName(), name) == 0) return &drawing;
    return nullptr;
}

AS_DopeSheetDrawingObj* AS_CommonDrawingLevel::FindByUniqueId(const UT_UniqueId& uniqueId) {
    for (auto& [id, drawing] : m_drawings)
        if (drawing.GetUniqueId() == uniqueId) return &drawing;
    return nullptr;
}

AS_DopeSheetDrawingObj* AS_CommonDrawingLevel::FindByUniqueIds(const UT_UniqueId& uniqueId,
                                                               const UT_UniqueId& sourceId) {
    for (auto& [id, drawing] : m_drawings)
        if (drawing.GetUniqueId() == uniqueId && drawing.GetSourceId() == sourceId) return &drawing;
    return nullptr;
}

// Despite its name the counter holds the last id handed out: at 4, the new drawing gets 5.
// Removing a drawing does not lower it, so NewDrawing does not go back to freed ids.
AS_DopeSheetDrawingObj& AS_CommonDrawingLevel::NewDrawing() { return AddDrawing(++m_nextDrawingId); }

AS_DopeSheetDrawingObj& AS_CommonDrawingLevel::AddDrawing(std::int32_t id) {
    // An id already in the map gives the existing drawing with its contents; just the creator and
    // the id are set again.
    AS_DopeSheetDrawingObj& drawing = m_drawings[id];
    drawing.SetCreator(this);
    drawing.SetId(id);
    return drawing;
}

AS_DopeSheetDrawingObj& AS_CommonDrawingLevel::GetOrAdd(std::int32_t id) { return m_drawings[id]; }

void AS_CommonDrawingLevel::RemoveDrawing(std::int32_t id) { m_drawings.erase(id); }

void AS_CommonDrawingLevel::LoadOneDrawing(DB_Archive& archive) {
    AS_DopeSheetDrawingObj drawing;
    drawing.Load(archive);
    const std::int32_t id = drawing.GetId();
    // The record brings its own id, which is also the key. An older drawing with that id must go
    // first, since emplace would keep it and drop the new one.
    m_drawings.erase(id);
    AS_DopeSheetDrawingObj& inserted = m_drawings.emplace(id, std::move(drawing)).first->second;
    inserted.SetCreator(this);
}

void AS_CommonDrawingLevel::StoreOneDrawing(DB_Archive& archive, std::int32_t id) {
    // An unknown id writes nothing at all, so a caller that pairs this with LoadOneDrawing has to
    // know that the drawing exists.
    if (AS_DopeSheetDrawingObj* drawing = FindById(id)) drawing->Store(archive);
}

UT_String AS_CommonDrawingLevel::GetNextDrawingName() const {
    int largest = 0;
    // The names 1, 3 and 7 give 8: gaps are not filled. Without drawings the answer is 1.
    for (const auto& [id, drawing] : m_drawings) largest = std::max(largest, UT_WStringToInt(drawing.GetName()));
    return UT_FormatString("%d", largest + 1);
}

void AS_CommonDrawingLevel::BindDrawings() {
    for (auto& [id, drawing] : m_drawings) drawing.SetCreator(this);
}

void AS_CommonDrawingLevel::ClearAllDrawings() {
    for (auto& [id, drawing] : m_drawings) drawing.ClearDrawing();
}

void AS_CommonDrawingLevel::ReleaseLoadedDrawings() {
    for (auto& [id, drawing] : m_drawings) drawing.ReleaseDrawing();
}

void AS_CommonDrawingLevel::LoadAllDrawings() {
    // The folders are checked once for the run rather than twice for every drawing.
    struct CheckedFolderScope {
        explicit CheckedFolderScope(AS_CommonDrawingLevel& level) : owner(level) {
            PL_FileSpec folder;
            // If the folder fails the check the field stays unset, and BuildFilePath goes back to
            // checking for every drawing.
            if (owner.BuildContentFolderPath(folder) && folder.IsDirectory()) owner.m_checkedContentFolder = folder;
        }
        // Runs also when a drawing fails to load with an exception. A folder left set would make
        // later calls of BuildFilePath skip their checks.
        ~CheckedFolderScope() { owner.m_checkedContentFolder = PL_FileSpec(); }
        CheckedFolderScope(const CheckedFolderScope&) = delete;
        CheckedFolderScope& operator=(const CheckedFolderScope&) = delete;
        AS_CommonDrawingLevel& owner;
    };
    const CheckedFolderScope scope(*this);
    for (auto& [id, drawing] : m_drawings) (void)drawing.GetDrawing();
}

void AS_CommonDrawingLevel::DeleteDrawingFiles() {
    // Whatever can still bring the level back (undo) then finds the drawings in memory.
    LoadAllDrawings();
    for (auto& [id, drawing] : m_drawings) {
        const UT_String stem = drawing.GetFileStem();
        // A drawing without a file is passed over, so no deletion is queued for a path that does
        // not exist.
        if (FileExists(stem)) (void)DeleteFile(stem);
    }
}

void AS_CommonDrawingLevel::CopyDrawingsFrom(AS_CommonDrawingLevel& other) {
    // The ids are carried over unchanged and the counter with them, so NewDrawing continues after
    // the other level's last id.
    m_nextDrawingId = other.m_nextDrawingId;
    for (auto& [id, source] : other.m_drawings) {
        AS_DopeSheetDrawingObj& copy = AddDrawing(id);
        copy.SetName(source.GetName());
        copy.SetUniqueIds(source.GetUniqueId(), source.GetSourceId(), source.GetOriginId());
        // The contents are deep copies made with this level's palette list and context value. A
        // source without contents passes on just its name and ids.
        if (GR_DrawingObj* content = source.GetDrawing())
            copy.SetDrawing(AS_DeepCopyDrawing(*content, m_paletteList, m_contextValue));
    }
}

bool AS_CommonDrawingLevel::BuildContentFolderPath(PL_FileSpec& path) const {
    // The path is changed even when the answer is false, so it may be used only after true.
    path = m_folder;
    if (!path.IsSet() || path.CheckAccess() != 0) return false;
    return path.AppendComponent(GetContentFolderName()) == 0 && path.CheckAccess() == 0;
}

bool AS_CommonDrawingLevel::BuildFilePath(const UT_String& stem, PL_FileSpec& path) const {
    if (m_checkedContentFolder.IsSet()) {
        // Loading every drawing: the folder was checked once for the run.
        path = m_checkedContentFolder;
        if (!AppendToCheckedFolder(path, stem)) return false;
    } else if (!BuildContentFolderPath(path) || path.AppendComponent(stem) != 0) {
        return false;
    }
    // The extension goes on last: the stem Hero-3 in a bitmap level becomes Hero-3.tga.
    path.AddExtension(GetFileExtension());
    return true;
}

bool AS_CommonDrawingLevel::FileExists(const UT_String& stem) {
    PL_FileSpec path;
    // A path that cannot be built counts as a missing file.
    return BuildFilePath(stem, path) && DB_FileExists(path);
}

void AS_CommonDrawingLevel::LoadDrawing(GR_DrawingObj& content, const UT_String& stem) {
    PL_FileSpec path;
    if (BuildFilePath(stem, path)) DB_LoadObjectFile(path, content, m_paletteList);
}

void AS_CommonDrawingLevel::StoreDrawing(GR_DrawingObj& content, const UT_String& stem, std::int32_t contextValue) {
    PL_FileSpec path;
    // Loading passes over a path that cannot be built, but here that would drop the drawing from
    // the save without notice, so it is an error.
    if (!BuildFilePath(stem, path)) {
        const UT_String format = UT_GetLocalizedString("IDS_AS_CANT_SAVE_DRAWING", "AS_Strings");
        throw DB_Exception(UT_FormatWString(format, stem));
    }
    DB_SaveObjectFile(path, content, m_paletteList, contextValue);
}

bool AS_CommonDrawingLevel::DeleteFile(const UT_String& stem) {
    PL_FileSpec path;
    if (!BuildFilePath(stem, path)) return false;
    // The file stays until the save commits; true means that the deletion is queued, not done.
    DB_DeleteAtCommit(path);
    return true;
}

// Does nothing here; a bank whose files must take part in each save overrides it, as the bitmap
// bank does.
void AS_CommonDrawingLevel::KeepFile(GR_DrawingObj* /*content*/, const UT_String& /*stem*/, std::int32_t /*flag*/) {}
