#pragma once
#include "persistence/UT_StreamCommand.h"

#include "platform/UT_Command.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>

class DD_DragObject;
class TB_LeftTreeCtrlIntr;
class TB_Node;
class TB_RightListCtrlIntr;

// The undoable changes of a catalogue tree: creating, deleting and renaming a node. Commands
// find their nodes by node id through the current project's media manager, so they stay valid
// while other commands delete and recreate nodes. Each tells the browser's item list and
// catalogue selector (either may be null) what changed.

// What every library command keeps: the catalogue of its node (0 when none), the browser parts
// to tell (not owned) and the scene that was current when it was built.
class TB_BaseCommand {
public:
    TB_BaseCommand(const UT_UniqueId& catalogId, TB_RightListCtrlIntr* list, TB_LeftTreeCtrlIntr* selector,
                   std::int32_t sceneNumber)
        : m_catalogId(catalogId), m_list(list), m_selector(selector), m_sceneNumber(sceneNumber) {}

    [[nodiscard]] const UT_UniqueId& GetCatalogId() const noexcept { return m_catalogId; }
    [[nodiscard]] TB_RightListCtrlIntr* GetList() const noexcept { return m_list; }
    [[nodiscard]] TB_LeftTreeCtrlIntr* GetSelector() const noexcept { return m_selector; }
    [[nodiscard]] std::int32_t GetSceneNumber() const noexcept { return m_sceneNumber; }

protected:
    UT_UniqueId m_catalogId;
    TB_RightListCtrlIntr* m_list = nullptr;
    TB_LeftTreeCtrlIntr* m_selector = nullptr;
    std::int32_t m_sceneNumber = -1;
};

// A library command without a snapshot; its size is the nominal one.
class TB_Command : public UT_Command, public TB_BaseCommand {
public:
    using TB_BaseCommand::TB_BaseCommand;
    // Makes the command's scene current.
    void RestoreContext() override;
};

// A library command that keeps a node as a copy-mode snapshot (with a template's content and
// the node id); its size is the snapshot's plus 24 bytes.
class TB_StreamCommand : public UT_StreamCommand, public TB_BaseCommand {
public:
    TB_StreamCommand(const UT_UniqueId& catalogId, TB_RightListCtrlIntr* list, TB_LeftTreeCtrlIntr* selector,
                     std::int32_t sceneNumber)
        : UT_StreamCommand(-1, nullptr), TB_BaseCommand(catalogId, list, selector, sceneNumber) {}
    void RestoreContext() override;
};

// Adds a node (read from its snapshot, with its former node id) to the catalogue; undone by
// deleting it.
class TB_NewNodeCommand : public TB_StreamCommand {
public:
    // A snapshot of the node (nothing for null); the caller keeps the node. A name that is not
    // empty renames the node when it is added.
    TB_NewNodeCommand(TB_Node* node, TB_RightListCtrlIntr* list, TB_LeftTreeCtrlIntr* selector,
                      const UT_UniqueId& catalogId, const UT_String& name, std::int32_t sceneNumber);
    // A node made from what the drag carries (TB_CatalogNode::CreateNodeFromDrag of the
    // catalogue), kept as its snapshot. Throws std::runtime_error "can't paste" when the dragged
    // node is not registered.
    TB_NewNodeCommand(const DD_DragObject& drag, TB_RightListCtrlIntr* list, TB_LeftTreeCtrlIntr* selector,
                      const UT_UniqueId& catalogId, const UT_String& name, std::int32_t sceneNumber, TB_Node* source);

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }

private:
    UT_String m_name;
};

// Removes a node (a catalogue with its subtree) and deletes its picture file at once; undone
// by adding it again from a snapshot. Any failure gives no inverse.
class TB_DeleteNodeCommand : public TB_Command {
public:
    TB_DeleteNodeCommand(TB_Node* node, TB_RightListCtrlIntr* list, TB_LeftTreeCtrlIntr* selector,
                         std::int32_t sceneNumber);

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] const UT_UniqueId& GetNodeId() const noexcept { return m_nodeId; }

private:
    UT_UniqueId m_nodeId;
};

// Renames a node (and the scene of a template opened as a scene); undone by renaming it back,
// also when the name did not change.
class TB_RenameNodeCommand : public TB_Command {
public:
    TB_RenameNodeCommand(const UT_UniqueId& nodeId, const UT_String& newName, TB_RightListCtrlIntr* list,
                         TB_LeftTreeCtrlIntr* selector, std::int32_t sceneNumber);

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] const UT_String& GetNewName() const noexcept { return m_newName; }
    [[nodiscard]] const UT_UniqueId& GetNodeId() const noexcept { return m_nodeId; }

private:
    UT_String m_newName;
    UT_UniqueId m_nodeId;
};
