#pragma once
#include "persistence/CPersistentObjBase.h"

#include "canvas/VS_Matrix4.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

class DD_DragDataStore;
class GR_GraphicOps;
struct AS_CopyCellsArgs;
struct AS_PasteCellsArgs;
struct DS_PasteOptions;

// Persistent base of every level (column) of a scene: scene-unique id, kind code, note,
// folder of the content files and locked flag, and the operations through which the scene,
// the views and the commands talk to any level. The level's name belongs to its shared
// content, so it is reached through the virtual GetName. Owned by its scene.
class AS_DopeSheetLevelObj : public CPersistentObjBase {
public:
    // Kind codes, fixed by the class of the level (and stored nowhere).
    static constexpr std::int32_t kVectorDrawing = 0;
    static constexpr std::int32_t kBitmapDrawing = 1;
    static constexpr std::int32_t kSound = 2;
    static constexpr std::int32_t kPeg = 3;
    static constexpr std::int32_t kCamera = 4;
    static constexpr std::int32_t kMediaLink = 5;
    static constexpr std::int32_t kEffect = 7;
    static constexpr std::int32_t kParamGroup = 8;
    // The first file-format version that stores the locked flag.
    static constexpr std::int32_t kLockedVersion = 57;

    explicit AS_DopeSheetLevelObj(std::int32_t kind) noexcept : m_kind(kind) {}  // id -1 until the scene gives one
    AS_DopeSheetLevelObj(std::int32_t id, std::int32_t kind) noexcept : m_id(id), m_kind(kind) {}
    ~AS_DopeSheetLevelObj() override;

    // Id, note and (from version 57) the locked flag; subclasses call these first.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] virtual std::int32_t GetCommonId() const = 0;  // id of the shared content
    [[nodiscard]] virtual UT_String GetName() const = 0;
    [[nodiscard]] virtual UT_String GetDisplayName() const = 0;  // with the clone number when shared
    virtual void SetName(const UT_String& name) = 0;
    virtual void MarkSaved(int flag) = 0;
    // Frames from the first to the last exposed cell, both included.
    [[nodiscard]] virtual std::int32_t GetExposedLength() const = 0;
    // False when the range starts or ends inside a unit spanning several frames.
    [[nodiscard]] virtual bool IsWholeUnitRange(std::int32_t firstFrame, std::int32_t lastFrame) const;
    // True when no cell of the range (both ends included) shows content.
    [[nodiscard]] virtual bool IsRangeEmpty(std::int32_t firstFrame, std::int32_t lastFrame) const;
    [[nodiscard]] virtual std::int32_t GetFirstExposedFrame() const = 0;
    [[nodiscard]] virtual std::int32_t GetLastExposedFrame() const = 0;
    // The last frame the level occupies; -1 for none.
    [[nodiscard]] virtual std::int32_t GetLastFrame() const;
    virtual void SetFolder(const PL_FileSpec& folder);
    [[nodiscard]] virtual PL_FileSpec GetFolder() const;
    [[nodiscard]] virtual UT_String GetFileExtension() const;
    [[nodiscard]] virtual UT_String GetContentFolderName() const;
    // The level's transformation at a frame; the identity here.
    virtual void GetMatrixAtFrame(VS_Matrix4& matrix, double frame) const;
    // Reads the note (kept only with takeNote) and, from version 57, the locked flag from the
    // store's archive. The id, name and content id that open a dragged level's header must
    // have been read already.
    virtual void LoadFromDragData(DD_DragDataStore& store, bool takeNote);
    [[nodiscard]] virtual std::unique_ptr<DD_DragDataStore> CreateDragData() = 0;
    // True when at least one frame was handled.
    virtual bool PasteCells(const AS_PasteCellsArgs& args) = 0;
    [[nodiscard]] virtual std::int32_t AdjustPasteLength(std::int32_t frame, std::int32_t count,
                                                         const DS_PasteOptions& options) const;
    [[nodiscard]] virtual std::unique_ptr<CPersistentObjBase> CopyCells(const AS_CopyCellsArgs& args) = 0;
    virtual void DrawAtFrame(GR_GraphicOps& context, std::int32_t frame) = 0;
    // Drops the content when the level goes away for good.
    virtual void ReleaseContent();
    // Deletes the level's files when the scene's files are deleted.
    virtual void DeleteContentFiles();

    [[nodiscard]] std::int32_t GetId() const noexcept { return m_id; }
    void SetId(std::int32_t id) noexcept { m_id = id; }
    [[nodiscard]] std::int32_t GetKind() const noexcept { return m_kind; }
    [[nodiscard]] UT_String GetNote() const { return m_note; }
    void SetNote(const UT_String& note) { m_note = note; }
    [[nodiscard]] bool IsLocked() const noexcept { return m_locked; }
    void SetLocked(bool locked) noexcept { m_locked = locked; }
    [[nodiscard]] VS_Matrix4& GetMatrix() noexcept { return m_matrix; }

protected:
    AS_DopeSheetLevelObj(const AS_DopeSheetLevelObj&) = default;
    AS_DopeSheetLevelObj& operator=(const AS_DopeSheetLevelObj&) = default;

private:
    std::int32_t m_id = -1;
    std::int32_t m_kind;
    VS_Matrix4 m_matrix;  // not stored
    UT_String m_note;
    PL_FileSpec m_folder;  // not stored by this class
    bool m_locked = false;
};
