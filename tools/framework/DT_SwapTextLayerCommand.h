#pragma once
#include "tools/framework/DT_DrawingKey.h"

#include "persistence/DB_MemFile.h"
#include "persistence/UT_StreamCommand.h"
#include "scene/AS_CellRef.h"
#include "scene/AS_CellSelection.h"

#include "platform/UT_NodePath.h"
#include "platform/UT_SharePtr.h"

#include <cstdint>
#include <memory>

class GR_TextNode;
class GR_VectorDrawingObj;
class UT_Node;

// What a text-layer undo step does to the node at its path when executed.
enum class DT_TextSwapKind : std::int32_t {
    kRemove = 0,       // removes the node (undo of a new text object)
    kInsert = 1,       // inserts the stored node (undo of a deletion)
    kReplaceText = 2,  // puts the stored node in place of the one there (typing, properties, width)
    kReplaceMove = 3,  // the same after a move
    kMove = 4,         // moves the node from the second path to the path (arrange commands)
};

// The undo step of a change to the text objects of a vector drawing. It keeps a copy of one
// whole text node in the drawing stream's node form, the node path where it belongs, the
// drawing's key in the current scene (never a pointer: the drawing may be unloaded by the
// time it runs), the current cell of the moment and the drawing tool manager's tool state.
// Executing it applies its kind and answers the command that undoes that; the stored node is
// shared with no one else and read back as often as the command runs.
class DT_SwapTextLayerCommand : public UT_StreamCommand {
public:
    // The node is copied now except for kRemove, which keeps none; the tool state (may be
    // null) becomes the command's. The drawing is only looked up for its key.
    DT_SwapTextLayerCommand(const UT_Node* node, UT_NodePath path, const GR_VectorDrawingObj* drawing,
                            DT_TextSwapKind kind, std::unique_ptr<DB_MemFile> toolState,
                            UT_NodePath secondPath = {});
    ~DT_SwapTextLayerCommand() override;

    // The inverse; null when the node is not at the path or the drawing cannot be found (the
    // history then takes the step as failed, and nothing changed).
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    // The stored node's bytes and the base's overhead.
    [[nodiscard]] std::uint32_t GetSize() const override;

    [[nodiscard]] const UT_NodePath& GetPath() const noexcept { return m_path; }
    [[nodiscard]] const UT_NodePath& GetSecondPath() const noexcept { return m_secondPath; }
    [[nodiscard]] DT_TextSwapKind GetKind() const noexcept { return m_kind; }
    [[nodiscard]] const DT_DrawingKey& GetDrawingKey() const noexcept { return m_key; }
    [[nodiscard]] bool HasStoredNode() const noexcept { return static_cast<bool>(m_node); }
    [[nodiscard]] bool HasToolState() const noexcept { return m_toolState != nullptr; }
    [[nodiscard]] bool DidMoveCell() const noexcept { return m_cellMoved; }

private:
    // The stored node read back as a detached node; a plain node when none is stored or the
    // record is unreadable.
    [[nodiscard]] std::unique_ptr<UT_Node> LoadNode(GR_VectorDrawingObj& drawing) const;
    // The kind's change on the drawing, with its inverse; null when nothing could be done.
    [[nodiscard]] std::unique_ptr<DT_SwapTextLayerCommand> Apply(GR_VectorDrawingObj& drawing,
                                                                 std::unique_ptr<DB_MemFile> toolState);
    [[nodiscard]] std::unique_ptr<DT_SwapTextLayerCommand> ApplyReplace(GR_VectorDrawingObj& drawing,
                                                                        std::unique_ptr<DB_MemFile> toolState);
    [[nodiscard]] std::unique_ptr<DT_SwapTextLayerCommand> ApplyMove(GR_VectorDrawingObj& drawing,
                                                                     std::unique_ptr<DB_MemFile> toolState);
    void RestoreCell();

    UT_NodePath m_path;
    UT_NodePath m_secondPath;
    DT_DrawingKey m_key;
    UT_SharePtr<DB_MemFile> m_node;  // null for kRemove
    DT_TextSwapKind m_kind = DT_TextSwapKind::kRemove;
    AS_CellSelection m_selection;
    AS_CellRef m_currentCell;
    bool m_cellMoved = false;
    std::unique_ptr<DB_MemFile> m_toolState;
};
