#pragma once
#include "tools/framework/DT_DrawingKey.h"
#include "tools/framework/DT_VectorDrawingCommandInterface.h"

#include "drawing/access/GR_NodeChange.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CellSelection.h"

#include "platform/UT_SharePtr.h"

#include <cstdint>
#include <memory>
#include <vector>

class GR_DrawingObj;

// One recorded change of a layer node: inserted (0), removed (1), content changed (2) or
// moved (3), with the node as it was before for removals and changes, and the current cell
// and cell selection of the moment, which undo makes current again.
struct DT_NodeChangeRecord {
    DT_DrawingKey key;
    GR_NodeChange change;               // kind, the node's path and, for a move, where it went
    UT_SharePtr<DB_MemFile> nodeCopy;   // null for inserts and moves; shared with inverses
    AS_CellSelection selection;
    AS_CellRef currentCell;
};

// The undo step of one edit of vector drawings: every layer node that the edit inserted,
// removed, changed or moved, recorded once with what undo needs. Executing applies the
// inverse of the records to the drawings, newest first, and returns the command that
// reverses it again. It can carry the tool state of the drawing tool manager from before the
// edit, which execution puts back. Filled by the undo listeners of the tool framework.
class DT_VectorDrawingCommand : public DT_VectorDrawingCommandInterface {
public:
    // Bytes added per record to the size estimate.
    static constexpr std::uint32_t kRecordOverhead = 100;

    // The current scene, no tool state.
    DT_VectorDrawingCommand();
    explicit DT_VectorDrawingCommand(std::int32_t sceneNumber);
    DT_VectorDrawingCommand(std::unique_ptr<DB_MemFile> toolState, std::int32_t sceneNumber, bool withToolState);
    ~DT_VectorDrawingCommand() override;

    void RecordChange(GR_VectorDrawingObj* drawing, UT_Node* node, const GR_NodeChange& change) override;
    [[nodiscard]] std::size_t GetRecordCount() const override { return m_records.size(); }
    // Null without records, and when a recorded drawing can no longer be found: the history
    // then takes the step as failed, and no drawing was changed.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    // The node copies and the tool state in bytes, and kRecordOverhead per record.
    [[nodiscard]] std::uint32_t GetSize() const override;
    void RestoreContext() override;
    void Store(DB_Archive& archive) const override;
    void Load(DB_Archive& archive) override;

    [[nodiscard]] const std::vector<DT_NodeChangeRecord>& GetRecords() const noexcept { return m_records; }
    [[nodiscard]] std::int32_t GetSceneNumber() const noexcept { return m_sceneNumber; }
    [[nodiscard]] bool HasToolState() const noexcept { return m_toolState != nullptr; }

    // Where a loaded drawing object lives in the current scene; -1 each when nowhere.
    [[nodiscard]] static DT_DrawingKey FindDrawingKey(const GR_DrawingObj* drawing);
    // The vector drawing the record names, made when its slot is empty; with restoreCell the
    // record's cell selection and current cell become the application's. Throws a C string.
    [[nodiscard]] static GR_VectorDrawingObj* GetDrawingWithInfo(const DT_NodeChangeRecord& record, bool restoreCell);

private:
    // The drawing of every record, in record order; empty when one of them cannot be found.
    [[nodiscard]] std::vector<GR_VectorDrawingObj*> FindDrawings() const;
    static void RestoreCell(const DT_NodeChangeRecord& record);
    static void ApplyInverse(const DT_NodeChangeRecord& record, GR_VectorDrawingObj& drawing,
                             DT_VectorDrawingCommand& inverse);
    static void ApplyInverseMove(const DT_NodeChangeRecord& record, GR_VectorDrawingObj& drawing,
                                 DT_VectorDrawingCommand& inverse);
    // The index of the record that already holds the node now at the path; -1 when none.
    [[nodiscard]] int FindRecordForNode(const DT_DrawingKey& key, const UT_NodePath& path) const;
    void EraseRecord(int index);
    void Append(const DT_DrawingKey& key, const GR_NodeChange& change, UT_SharePtr<DB_MemFile> copy);

    bool m_withToolState = false;
    std::vector<DT_NodeChangeRecord> m_records;
    std::unique_ptr<DB_MemFile> m_toolState;
    std::int32_t m_sceneNumber = -1;
};
