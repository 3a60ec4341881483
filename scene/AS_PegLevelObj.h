#pragma once
#include "scene/AS_CellLevelInterface.h"
#include "scene/AS_ClonableLevel.h"
#include "scene/AS_CommonPegLevel.h"
#include "scene/AS_PegLevelBase.h"

#include <cstdint>
#include <memory>

class CPersistentObjBase;
class DD_DragObjectTable;
class DD_DragOffset;

// A peg: a column with no drawings of its own whose children move, turn, scale and skew with
// it. Its content is a shared peg, so clones of a peg share one animation; the level keeps
// the per-level settings (start frame, offsets, loop) of its peg side. Persistent type 8,
// "AS_PegLevelObj".
class AS_PegLevelObj : public AS_ClonableLevel, public AS_CellLevelInterface, public AS_PegLevelBase {
public:
    static constexpr std::uint16_t kTypeId = 8;
    // Files from this version hold a block of reserved values before the peg settings.
    static constexpr std::int32_t kReservedBlockVersion = 57;

    AS_PegLevelObj();
    AS_PegLevelObj(std::int32_t id, AS_CommonPegLevel* sharedPeg);
    // On the source's shared peg.
    AS_PegLevelObj(const AS_PegLevelObj& source, std::int32_t id);
    ~AS_PegLevelObj() override;

    // The clonable level's forms, then the reserved block (version 57 on, read and dropped)
    // and the peg settings.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;
    void StoreWithoutContent(DB_Archive& archive) override;
    void LoadWithoutContent(DB_Archive& archive) override;

    // ---- Level operations. The frames are those of the animation with its loop.
    void MarkSaved(int /*flag*/) override {}
    [[nodiscard]] std::int32_t GetExposedLength() const override { return GetAnimationLength(); }
    [[nodiscard]] std::int32_t GetFirstExposedFrame() const override { return GetStartFrame(); }
    [[nodiscard]] std::int32_t GetLastExposedFrame() const override { return GetSinglePassLastFrame(); }
    [[nodiscard]] std::int32_t GetLastFrame() const override { return GetSinglePassLastFrame(); }
    // A peg draws nothing itself.
    void DrawAtFrame(GR_GraphicOps& /*context*/, std::int32_t /*frame*/) override {}
    // The level header, the shared peg's drag form and the peg fields.
    [[nodiscard]] std::unique_ptr<DD_DragDataStore> CreateDragData() override;
    // The level header's note and lock, the dragged animation into the shared peg's staging
    // set, then the peg fields (the start frame put aside; the rest applied with apply).
    void LoadFromDragData(DD_DragDataStore& store, bool apply) override;
    // The drag data with the offset of GetDragOffset.
    [[nodiscard]] std::unique_ptr<CPersistentObjBase> CopyCells(const AS_CopyCellsArgs& args) override;
    // Applies the staged animation of a drag data store (ReceiveDrop).
    bool PasteCells(const AS_PasteCellsArgs& args) override;
    void GetMatrixAtFrame(VS_Matrix4& matrix, double frame) const override { GetMatrix(matrix, frame); }

    // ---- Clones and duplicates.
    [[nodiscard]] std::unique_ptr<AS_ClonableLevel> Duplicate(const UT_String& name, std::int32_t newId,
                                                              std::int32_t option) override;
    [[nodiscard]] bool CanDuplicate() const override { return true; }
    [[nodiscard]] std::unique_ptr<AS_ClonableLevel> Clone(std::int32_t newId, std::int32_t option) override;
    [[nodiscard]] bool CanClone() const override { return true; }

    // ---- Drops.
    // kNoOffset (the whole peg) when the options' first selection flag is set and the third
    // clear; else the start frame less the frame.
    [[nodiscard]] std::unique_ptr<DD_DragOffset> GetDragOffset(std::int32_t frame, const DS_PasteOptions& options) const;
    // Applies the staged animation at targetFrame. offsetObject is the dropped offset (a
    // DD_DragOffset, else the dropped start frame counts); pasted lists the shared pegs this
    // drop has already pasted into (may be null). Nothing when the options select no peg
    // component.
    bool ReceiveDrop(std::int32_t targetFrame, std::int32_t count, const CPersistentObjBase* offsetObject,
                     const DS_PasteOptions& options, DD_DragObjectTable* pasted);

    // ---- Cells. count frames were inserted at the scene frame: a peg starting later moves
    // back, one whose pass holds the frame lengthens.
    void InsertCells(std::int32_t frame, bool apply, std::int32_t count);
    void ClearCells(std::int32_t frame, bool insert, std::int32_t count) override;
    // count frames removed at the scene frame: the start frame and the animation follow.
    void DeleteCells(std::int32_t frame, std::int32_t count, const DS_PasteOptions& options) override;

    // ---- The peg side.
    using AS_ClonableLevel::GetName;
    using AS_DopeSheetLevelObj::GetMatrix;
    void GetMatrix(VS_Matrix4& out, double frame) const override;
    void GetPlacementMatrix(VS_Matrix4& out, double frame) const override;
    void GetInversePlacementMatrix(VS_Matrix4& out, double frame) const override;
    std::int32_t& GetLevelId(std::int32_t& out) const override;
    UT_String& GetName(UT_String& out) const override;
    [[nodiscard]] AS_CommonPegLevel* GetSharedPeg() const override;

private:
    void StorePegFields(DB_Archive& archive) const;
    void LoadPegFields(DB_Archive& archive, bool fromDragData, bool apply);
    // D (position plus offsets), the rotation and the two pivots at a frame.
    void GetPlacement(double frame, C3DPoint& position, double& rotation, C3DPoint& scalePivot,
                      C3DPoint& rotationPivot) const;
    void CopyLevelFieldsTo(AS_PegLevelObj& other) const;
};

// A new peg level with the id on a new shared peg of the name, id and pass length (0 for
// none).
[[nodiscard]] std::unique_ptr<AS_PegLevelObj> CreatePegLevel(const UT_String& name, std::int32_t id,
                                                             std::int32_t length);
