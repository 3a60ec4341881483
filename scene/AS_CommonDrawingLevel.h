#pragma once
#include "scene/AS_CommonLevel.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingObjCreator.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <algorithm>
#include <cstdint>
#include <map>

class CM_PaletteList;
class DB_Archive;

// The drawing bank of a drawing level, shared by all clones of the level: drawing records by
// id, each with its content loaded from its own file on first use. The bank names the files
// and reaches them for its records (AS_DrawingObjCreator): "<folder>/<content folder>/
// <level name>-<drawing name>.<extension>". The vector and bitmap banks give the content
// kind, the content folder and the extension.
//
// Invariant: every record's creator is this bank, and its id is its key. Shared content:
// owned by the levels that refer to it (counted).
class AS_CommonDrawingLevel : public AS_CommonLevel, public AS_DrawingObjCreator {
public:
    using DrawingMap = std::map<std::int32_t, AS_DopeSheetDrawingObj>;
    static constexpr std::int32_t kFirstNextDrawingId = 1001;  // the first drawing gets 1002

    AS_CommonDrawingLevel();
    AS_CommonDrawingLevel(const UT_String& name, std::int32_t contentId);
    ~AS_CommonDrawingLevel() override;

    // File mode: the content of changed drawings goes to their files through the current
    // file transaction; a file that cannot be written fails the save (DB_Exception).
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    // Renames the bank (the level). Every drawing is loaded and marked, because its file
    // name holds the level name; the first old name is kept until the next save. 0.
    int SetName(const UT_String& name) override;
    // Renames a bank that shared its name with another bank of the scene: every drawing is
    // loaded from the files of that name and written under the new one at the next save, and
    // the files of the shared name stay where they are, being the other bank's as well.
    void TakeNameOfItsOwn(const UT_String& name);
    // Clears the content modified mark of every drawing.
    void MarkSaved(int flag) override;

    // ---- Records.
    [[nodiscard]] AS_DopeSheetDrawingObj* FindById(std::int32_t id);
    [[nodiscard]] const AS_DopeSheetDrawingObj* FindById(std::int32_t id) const;
    // The first record in id order whose name equals name, case ignored.
    [[nodiscard]] AS_DopeSheetDrawingObj* FindByName(const UT_String& name);
    [[nodiscard]] AS_DopeSheetDrawingObj* FindByUniqueId(const UT_UniqueId& id);
    [[nodiscard]] AS_DopeSheetDrawingObj* FindByUniqueIds(const UT_UniqueId& uniqueId, const UT_UniqueId& sourceId);
    // A new record under the next drawing id.
    AS_DopeSheetDrawingObj& NewDrawing();
    // The record under id (an empty one is added when absent), bound to this bank.
    AS_DopeSheetDrawingObj& AddDrawing(std::int32_t id);
    // The record under id, an empty unbound one added when absent.
    AS_DopeSheetDrawingObj& GetOrAdd(std::int32_t id);
    void RemoveDrawing(std::int32_t id);
    // One record as the remove-drawing command keeps it for undo; replaces one with its id.
    void LoadOneDrawing(DB_Archive& archive);
    void StoreOneDrawing(DB_Archive& archive, std::int32_t id);
    // The largest leading number of the drawing names plus one ("1" for none).
    [[nodiscard]] UT_String GetNextDrawingName() const;
    [[nodiscard]] std::int32_t GetNextDrawingId() const noexcept { return m_nextDrawingId; }
    // Puts the id counter back where an undone creation found it; never below an id in use.
    void SetNextDrawingId(std::int32_t id) noexcept {
        m_nextDrawingId = m_drawings.empty() ? id : std::max(id, m_drawings.rbegin()->first);
    }
    [[nodiscard]] std::int32_t GetDrawingCount() const noexcept { return static_cast<std::int32_t>(m_drawings.size()); }
    [[nodiscard]] bool IsNameChanged() const noexcept { return m_nameChanged; }
    [[nodiscard]] const UT_String& GetOldName() const noexcept { return m_oldName; }

    void BindDrawings();
    // Drops every content and clears the stored flags (AS_DopeSheetDrawingObj::ClearDrawing).
    void ClearAllDrawings();
    // Frees the content that its file can give back unchanged; nothing is lost.
    void ReleaseLoadedDrawings();
    // Reads every stored drawing into memory, so that the bank no longer needs its files.
    void LoadAllDrawings();
    // Loads every drawing, then removes the files at commit.
    void DeleteDrawingFiles();
    // Takes the other bank's next id and a copy of each of its drawings, content included.
    void CopyDrawingsFrom(AS_CommonDrawingLevel& other);

    // "<folder>/<content folder>/<stem>.<extension>"; false when the folder or the content
    // folder cannot be read or the stem is not a valid file name.
    [[nodiscard]] bool BuildFilePath(const UT_String& stem, PL_FileSpec& path) const;
    [[nodiscard]] const PL_FileSpec& GetFolder() const noexcept { return m_folder; }
    void SetFolder(const PL_FileSpec& folder) {
        m_folder = folder;
        m_checkedContentFolder = PL_FileSpec();
    }
    void SetPaletteContext(CM_PaletteList* paletteList, std::int32_t contextValue) noexcept {
        m_paletteList = paletteList;
        m_contextValue = contextValue;
    }
    [[nodiscard]] CM_PaletteList* GetPaletteList() const noexcept { return m_paletteList; }
    [[nodiscard]] std::int32_t GetContextValue() const noexcept { return m_contextValue; }

    [[nodiscard]] DrawingMap::iterator Begin() noexcept { return m_drawings.begin(); }
    [[nodiscard]] DrawingMap::iterator End() noexcept { return m_drawings.end(); }
    [[nodiscard]] DrawingMap::const_iterator Begin() const noexcept { return m_drawings.begin(); }
    [[nodiscard]] DrawingMap::const_iterator End() const noexcept { return m_drawings.end(); }

    // ---- AS_DrawingObjCreator: drawing files are single-object files.
    [[nodiscard]] bool FileExists(const UT_String& stem) override;
    void LoadDrawing(GR_DrawingObj& content, const UT_String& stem) override;
    // Throws DB_Exception when the path cannot be built or the file cannot be written.
    void StoreDrawing(GR_DrawingObj& content, const UT_String& stem, std::int32_t contextValue) override;
    [[nodiscard]] UT_String GetLevelName() const override { return GetName(); }
    bool DeleteFile(const UT_String& stem) override;
    void KeepFile(GR_DrawingObj* content, const UT_String& stem, std::int32_t flag) override;

protected:
    // In file mode after a rename: the files under the old name are renamed (or, for
    // drawings that will be written again, removed) at commit.
    void MoveRenamedFiles();

private:
    // "<folder>/<content folder>"; false when either cannot be read.
    [[nodiscard]] bool BuildContentFolderPath(PL_FileSpec& path) const;

    std::int32_t m_nextDrawingId = kFirstNextDrawingId;
    DrawingMap m_drawings;
    PL_FileSpec m_folder;
    // The content folder, checked once while LoadAllDrawings runs; unset otherwise.
    PL_FileSpec m_checkedContentFolder;
    CM_PaletteList* m_paletteList = nullptr;
    std::int32_t m_contextValue = -1;
    bool m_nameChanged = false;
    UT_String m_oldName;
};
