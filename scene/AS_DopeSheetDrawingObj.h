#pragma once
#include "drawing/GR_VersionId.h"

#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>

class AS_DrawingObjCreator;
class DB_Archive;
class GR_DrawingObj;

// One drawing of a drawing bank: its name, its id in the bank and, while loaded, its content.
// The content lives in its own file beside the project and is read on first use
// (GetDrawing). The record owns its content; the creator is the bank that holds the record.
// Records move rather than copy: the content goes with the move, the other fields are copied,
// so the record moved from keeps its name and ids but no content.
class AS_DopeSheetDrawingObj {
public:
    AS_DopeSheetDrawingObj();
    AS_DopeSheetDrawingObj(AS_DopeSheetDrawingObj&& other);
    AS_DopeSheetDrawingObj& operator=(AS_DopeSheetDrawingObj&& other);
    AS_DopeSheetDrawingObj(const AS_DopeSheetDrawingObj&) = delete;
    AS_DopeSheetDrawingObj& operator=(const AS_DopeSheetDrawingObj&) = delete;
    virtual ~AS_DopeSheetDrawingObj();

    virtual void Load(DB_Archive& archive);
    // In file mode the content is written to its own file first (when it changed); a file
    // that cannot be written marks the current file transaction failed and the DB_Exception
    // passes on, so the save fails rather than recording the drawing as not stored.
    virtual void Store(DB_Archive& archive);

    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }
    [[nodiscard]] std::int32_t GetId() const noexcept { return m_id; }
    void SetId(std::int32_t id) noexcept { m_id = id; }
    [[nodiscard]] bool IsStored() const noexcept { return m_stored; }
    [[nodiscard]] bool IsLocked() const noexcept { return m_locked; }
    void SetLocked(bool locked) noexcept { m_locked = locked; }
    [[nodiscard]] const UT_UniqueId& GetUniqueId() const noexcept { return m_uniqueId; }
    [[nodiscard]] const UT_UniqueId& GetSourceId() const noexcept { return m_sourceId; }
    [[nodiscard]] const UT_UniqueId& GetOriginId() const noexcept { return m_originId; }
    [[nodiscard]] GR_VersionId GetVersionId() const noexcept { return m_versionId; }
    [[nodiscard]] AS_DrawingObjCreator* GetCreator() const noexcept { return m_creator; }
    void SetCreator(AS_DrawingObjCreator* creator) noexcept { m_creator = creator; }
    // The content when it is in memory, without loading it.
    [[nodiscard]] GR_DrawingObj* GetLoadedDrawing() const noexcept { return m_content.get(); }

    // Sets id and creator; clears locked and stored.
    void Bind(std::int32_t id, AS_DrawingObjCreator* creator) noexcept;
    // Replaces the name; loaded content takes a new version id (its file name changes).
    void SetName(const UT_String& name);
    // Loads the content, marks it modified, then SetName.
    void Rename(const UT_String& name);
    // Level name, "-", drawing name: "Walk-3" for drawing "3" of level "Walk".
    [[nodiscard]] UT_String GetFileStem() const;

    // The content, read from its file on first use; null when there is none. The first
    // missing file of the run and every unreadable file are reported to the user.
    [[nodiscard]] GR_DrawingObj* GetDrawing();
    // GetDrawing, then the content's modified mark set to `mark` (true for edits).
    GR_DrawingObj* GetDrawingMarked(bool mark);
    GR_DrawingObj* GetDrawingForEdit() { return GetDrawingMarked(true); }
    // A new empty content from the creator becomes the content (the old one is deleted).
    GR_DrawingObj* CreateDrawing();
    // Takes the content (may be null), deleting the old one; clears stored.
    void SetDrawing(std::unique_ptr<GR_DrawingObj> content);
    // Drops the content and clears stored, noting first whether the content had changed.
    void ClearDrawing();
    // Drops the content only when it can be read back unchanged from its file.
    void ReleaseDrawing();
    [[nodiscard]] bool IsModified();
    [[nodiscard]] bool IsContentDirty() const noexcept;
    void ClearContentDirty() noexcept;
    // A source id that is not null clears modified: the record then stands for a copy of
    // that drawing.
    void SetUniqueIds(const UT_UniqueId& uniqueId, const UT_UniqueId& sourceId, const UT_UniqueId& originId);

    // The first missing drawing file of a run is reported, later ones are not. Tests use
    // this to start over.
    static void ResetMissingFileReport() noexcept;

private:
    void StoreContentToFile(DB_Archive& archive);
    void LoadCopy(DB_Archive& archive);
    void StoreCopy(DB_Archive& archive);

    UT_String m_name;
    std::int32_t m_id = -1;
    bool m_stored = false;
    std::unique_ptr<GR_DrawingObj> m_content;
    AS_DrawingObjCreator* m_creator = nullptr;  // the bank holding this record
    bool m_locked = false;
    bool m_modified = true;
    GR_VersionId m_versionId;
    UT_UniqueId m_uniqueId;
    UT_UniqueId m_sourceId;
    UT_UniqueId m_originId;
};
