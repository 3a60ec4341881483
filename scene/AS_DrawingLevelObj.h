#pragma once
#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CommonDrawingLevel.h"
#include "scene/AS_ExposureList.h"
#include "scene/AS_ExposureRecord.h"
#include "scene/AS_NamedCellLevelInterface.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <vector>

class CM_PaletteList;
class DT_DrawingSelection;
class GR_BezierPath2d;
class GR_DrawingObj;

// A column that shows drawings: one exposure record per frame (index = frame) naming a
// drawing of the level's drawing bank, which clones of the level share. Frames at or past
// the end of the exposures are empty cells; operations that address a frame past the end
// extend the exposures with empty records first. A record may name a drawing the bank no
// longer has: such a cell shows nothing. The vector and bitmap levels derive from it.
class AS_DrawingLevelObj : public AS_BaseLevelElement, public AS_NamedCellLevelInterface {
public:
    using DrawingIterator = AS_CommonDrawingLevel::DrawingMap::iterator;

    AS_DrawingLevelObj(AS_CommonDrawingLevel* bank, std::int32_t id, std::int32_t kind,
                       const AS_CommonPegLevel* templatePeg = nullptr);
    ~AS_DrawingLevelObj() override;

    // Element fields, the element block, then the exposures (count, then per frame uint32
    // drawing id and the note). Counts beyond the stream or the frame limit are refused.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;
    void StoreWithoutContent(DB_Archive& archive) override;
    void LoadWithoutContent(DB_Archive& archive) override;

    // ---- Level operations.
    void MarkSaved(int flag) override;
    [[nodiscard]] std::int32_t GetExposedLength() const override;
    [[nodiscard]] bool IsWholeUnitRange(std::int32_t firstFrame, std::int32_t lastFrame) const override;
    [[nodiscard]] bool IsRangeEmpty(std::int32_t firstFrame, std::int32_t lastFrame) const override;
    // 0 when fewer than two records exist or none shows a drawing.
    [[nodiscard]] std::int32_t GetFirstExposedFrame() const override;
    [[nodiscard]] std::int32_t GetLastExposedFrame() const override;
    [[nodiscard]] std::int32_t GetLastFrame() const override { return GetLastExposedFrame(); }
    void SetFolder(const PL_FileSpec& folder) override;
    [[nodiscard]] UT_String GetFileExtension() const override;
    [[nodiscard]] UT_String GetContentFolderName() const override;
    [[nodiscard]] std::int32_t AdjustPasteLength(std::int32_t frame, std::int32_t count,
                                                 const DS_PasteOptions& options) const override;
    // Draws the drawing shown at the frame (loading it first) through the context.
    void DrawAtFrame(GR_GraphicOps& context, std::int32_t frame) override;
    // Frees the loaded drawings that their files give back unchanged, when no other level
    // shares the bank. Nothing that undo may need is lost.
    void ReleaseContent() override;
    // Loads every drawing into memory, then removes the files at commit.
    void DeleteContentFiles() override;

    // ---- Drawing level operations.
    void SetDrawingLocked(std::int32_t drawingId, bool locked);
    void SetDropPoint(double x, double y) noexcept {
        m_dropX = x;
        m_dropY = y;
    }
    void GetDropPoint(double& x, double& y) const noexcept {
        x = m_dropX;
        y = m_dropY;
    }
    void SetMergeSelection(DT_DrawingSelection* selection) noexcept { m_mergeSelection = selection; }
    void SetMergeSource(GR_DrawingObj* source) noexcept { m_mergeSource = source; }
    [[nodiscard]] DT_DrawingSelection* GetMergeSelection() const noexcept { return m_mergeSelection; }
    [[nodiscard]] GR_DrawingObj* GetMergeSource() const noexcept { return m_mergeSource; }
    // The shift (drawing units) that a merge of dragged artwork into a drawing applies to it;
    // set by the template merge before its drop, cleared after.
    void SetMergeOffset(double x, double y) noexcept {
        m_mergeOffsetX = x;
        m_mergeOffsetY = y;
    }
    void GetMergeOffset(double& x, double& y) const noexcept {
        x = m_mergeOffsetX;
        y = m_mergeOffsetY;
    }
    // Called after a drawing received new content; nothing here.
    virtual void DrawingReplaced(AS_DopeSheetDrawingObj& drawing);
    // Whether the path (in the level's own plane) touches the drawing shown at the frame.
    // Nothing is hit here; levels whose drawings can be hit-tested answer.
    [[nodiscard]] virtual bool HitTestDrawing(std::int32_t frame, const GR_BezierPath2d& path) const;

    // ---- AS_CellLevelInterface.
    void ClearCells(std::int32_t frame, bool insert, std::int32_t count) override;
    // With sub-mode other than 0 and auto-extend, the drawing before frame is held over the
    // emptied frames.
    void RemoveCells(std::int32_t frame, std::int32_t count, const DS_PasteOptions& options,
                     std::int32_t limit) override;
    void DeleteCells(std::int32_t frame, std::int32_t count, const DS_PasteOptions& options) override;
    [[nodiscard]] std::int32_t AdjustRemoveLength(std::int32_t frame, std::int32_t count,
                                                  const DS_PasteOptions& options, std::int32_t limit) const override;

    // ---- AS_NamedCellLevelInterface.
    void ListDrawings(std::vector<AS_NamedCell>& cells) override;
    void ExposeNamedDrawing(const AS_NamedCell& cell, std::int32_t itemIndex, std::int32_t firstFrame,
                            std::int32_t count) override;
    void GetNamedCell(std::int32_t frame, AS_NamedCell& cell) override;
    [[nodiscard]] bool CanNameDrawings() const override { return true; }
    std::int32_t CreateDrawingNamed(const UT_String& name) override;
    std::int32_t CreateDrawingAuto() override;
    [[nodiscard]] std::int32_t FindDrawingId(const UT_String& name) const override;
    void SetCells(std::int32_t drawingId, std::int32_t firstFrame, std::int32_t count) override;
    void SetCell(std::int32_t drawingId, std::int32_t frame) override { SetCells(drawingId, frame, 1); }
    void SetExposureLength(std::int32_t frame, std::int32_t count, std::int32_t length, std::int32_t& first,
                           std::int32_t& end) override;
    std::int32_t GetRunAt(std::int32_t& frame) override;
    void GetRunLengths(std::int32_t& first, std::int32_t last, std::vector<std::int32_t>& lengths) override;

    // ---- Exposures.
    // The drawing record shown at the frame; null outside the exposures, for an empty cell
    // or an id the bank lacks.
    [[nodiscard]] AS_DopeSheetDrawingObj* GetDrawingAtFrame(std::int32_t frame) const;
    [[nodiscard]] std::int32_t GetDrawingIdAtFrame(std::int32_t frame) const;  // -1 outside
    // The drawing shown at the frame, loaded on first use; null without one.
    [[nodiscard]] GR_DrawingObj* GetContentAtFrame(std::int32_t frame) const;
    // The bounding box of that drawing; an empty box without one.
    [[nodiscard]] GR_BoundingBox GetDrawingBox(std::int32_t frame) const override;
    [[nodiscard]] UT_String GetCellNote(std::int32_t frame) const;
    void SetCellNote(std::int32_t frame, const UT_String& note);  // a frame inside the exposures
    // The file stem of the drawing shown at the frame ("Walk-3"), or empty.
    [[nodiscard]] UT_String GetCellFileName(std::int32_t frame) const;
    [[nodiscard]] std::int32_t GetLastCellIndex() const noexcept;
    [[nodiscard]] std::int32_t GetExposureCount() const noexcept {
        return static_cast<std::int32_t>(m_exposures.size());
    }
    [[nodiscard]] const AS_ExposureList& GetExposures() const noexcept { return m_exposures; }
    // Removes (sub-mode 0) or empties count cells from frame when the options time
    // drawings; with alsoKeys the transformation keys of the range go too.
    std::int32_t RemoveCellRange(std::int32_t frame, std::int32_t count, const DS_PasteOptions& options, bool alsoKeys);
    // Key frame mode: how far a removal of count cells from frame extends (limit < 0: none).
    [[nodiscard]] std::int32_t GetKeyModeExtent(std::int32_t frame, std::int32_t count, std::int32_t limit) const;
    // Shows the named drawing in count cells from first (empty cells when the bank lacks it).
    void ExposeDrawingByName(const UT_String& name, std::int32_t first, std::int32_t count);
    void SetCellDrawingByName(std::int32_t frame, const UT_String& name);
    // Inserts an empty cell at frame and, with a drawing, shows it there.
    void InsertCell(std::int32_t frame, AS_DopeSheetDrawingObj* drawing);
    // Empties the cell, shows drawingId there and gives that drawing (added when absent)
    // the content and the name.
    void ReplaceCellDrawing(std::int32_t frame, std::int32_t drawingId, const UT_String& name,
                            std::unique_ptr<GR_DrawingObj> content);

    // ---- Bank access.
    [[nodiscard]] AS_CommonDrawingLevel* GetBank() const noexcept;
    [[nodiscard]] AS_DopeSheetDrawingObj* FindDrawingByName(const UT_String& name) const;
    [[nodiscard]] AS_DopeSheetDrawingObj* GetDrawingById(std::int32_t drawingId) const;
    [[nodiscard]] UT_String GetNextDrawingName() const;
    AS_DopeSheetDrawingObj* NewDrawingNamed(const UT_String& name);
    AS_DopeSheetDrawingObj* NewDrawingAuto();
    [[nodiscard]] DrawingIterator DrawingsBegin() const;
    [[nodiscard]] DrawingIterator DrawingsEnd() const;

    // ---- Undo support of the drawing and cell commands.
    void StoreDrawingOfBank(DB_Archive& archive, std::int32_t drawingId);
    void LoadDrawingIntoBank(DB_Archive& archive);
    void RemoveDrawingFromBank(std::int32_t drawingId);
    void StoreCellAt(DB_Archive& archive, std::int32_t frame) const;  // an empty record outside
    // Extends the exposures to frame + 1 when needed; a frame beyond the frame limit is
    // refused as damaged data.
    void LoadCellAt(DB_Archive& archive, std::int32_t frame);

    void SetPaletteContext(CM_PaletteList* paletteList, std::int32_t contextValue);
    [[nodiscard]] CM_PaletteList* GetPaletteList() const noexcept { return m_paletteList; }
    [[nodiscard]] std::int32_t GetContextValue() const noexcept { return m_contextValue; }
    // Note and folder into another level (duplicates and clones).
    void CopyLevelFieldsTo(AS_DrawingLevelObj& other) const;
    // The exposures into another level.
    void CopyCellsTo(AS_DrawingLevelObj& other) const;

    // ---- Drag data: the level header, the shared peg's drag form and the element's peg fields; cells travel as a sequence of
    // dragged frames, pasted back through the paste's shared banks (AS_DrawingLevelDrag).
    [[nodiscard]] std::unique_ptr<DD_DragDataStore> CreateDragData() override;
    void LoadFromDragData(DD_DragDataStore& store, bool takeNote) override;
    [[nodiscard]] std::unique_ptr<CPersistentObjBase> CopyCells(const AS_CopyCellsArgs& args) override;
    bool PasteCells(const AS_PasteCellsArgs& args) override;

protected:
    // Palette context, note, folder and peg settings into a clone or duplicate; with cells
    // also the pivots, the compositing mode and the exposures.
    void CopyTo(AS_DrawingLevelObj& other, bool withCells) const;
    // Per frame uint32 drawing id and the note, after the int32 count.
    void StoreExposures(DB_Archive& archive) const;
    void LoadExposures(DB_Archive& archive);
    void LoadCellBlock(DB_Archive& archive);

private:
    void EnsureSize(std::int64_t size);

    double m_dropX = 0.0;
    double m_dropY = 0.0;
    DT_DrawingSelection* m_mergeSelection = nullptr;  // set by the merge command for one paste
    double m_mergeOffsetX = 0.0;
    double m_mergeOffsetY = 0.0;
    GR_DrawingObj* m_mergeSource = nullptr;           // idem
    CM_PaletteList* m_paletteList = nullptr;
    std::int32_t m_contextValue = -1;
    AS_ExposureList m_exposures;
};
