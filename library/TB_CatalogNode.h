#pragma once
#include "library/TB_FileKind.h"

#include "scene/TB_Node.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class DD_DragFileDescriptor;
class DD_DragObject;
class TB_CatalogRootNode;

// A catalogue of the library: an inner node of a catalogue tree that owns its children in
// order. Adding a node registers it (and its subtree) with the current project's media
// manager, removing it unregisters it and releases its data file name to the root's pending
// files. Persistent type 101, "TB_CatalogNode".
class TB_CatalogNode : public TB_Node {
public:
    static constexpr std::uint16_t kTypeId = 101;
    // A child count beyond this in a file is damaged data: far above any catalogue a user
    // builds, low enough that a forged count cannot make the reader reserve much.
    static constexpr std::int32_t kMaxChildCount = 1'000'000;

    TB_CatalogNode() = default;  // for loading
    TB_CatalogNode(TB_CatalogNode* parent, const UT_String& name, bool modified);
    ~TB_CatalogNode() override;

    // int32 child count, each child as an object, then the node fields.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] std::unique_ptr<TB_Node> Clone() override;
    [[nodiscard]] virtual std::unique_ptr<DD_DragFileDescriptor> CreateFileDescriptor() const;
    // The node id and name as a dragged file, with the catalogue-file descriptor.
    [[nodiscard]] std::unique_ptr<DD_DragObject> CreateDragObject() const;
    [[nodiscard]] bool IsModified() const override;
    void ClearModified() override;
    void SetParent(TB_Node* parent) override;
    [[nodiscard]] bool IsFileNameFree(const UT_String& name) const override;
    void CollectFileNames(std::set<UT_String>& names) const override;
    [[nodiscard]] bool HasChildNamed(const UT_String& name) const override;

    // Appends the node unless a child has its id, registers it and its subtree, and marks
    // this catalogue modified.
    void AddChild(std::unique_ptr<TB_Node> node);
    // Removes the node (a catalogue child's own children first), unregisters it, puts its
    // data file name into the root's pending files and deletes it.
    void RemoveChild(TB_Node* node);
    // Clones of the children, in their order, appended to target with their source ids set;
    // nothing is registered.
    void CopyChildrenInto(TB_CatalogNode& target) const;
    // The node of a library path ("Props/Trees/Oak.kwy") in this subtree; null when none.
    [[nodiscard]] TB_Node* FindByPath(const UT_String& path);
    // name, or its next duplicate name while a child has it.
    [[nodiscard]] UT_String MakeUniqueChildName(const UT_String& name) const;
    // Oak.kwy gives Oak(2).kwy, Oak(2).kwy gives Oak(3).kwy, Trees gives Trees(2); a
    // bracketed text that is not a number stays: A(b) gives A(b)(2).
    [[nodiscard]] static UT_String NextDuplicateName(const UT_String& name);
    // An item node of the kind read from the file at path, named name (the file name when
    // empty), made unique among the children; not added. Null, with a warning for an unknown
    // kind, when none can be made.
    [[nodiscard]] std::unique_ptr<TB_Node> CreateFileNode(const PL_FileSpec& path, TB_FileKind kind,
                                                          const UT_String& name);
    // A node made from what a drag carries, named name; not added. Throws std::runtime_error
    // "can't paste" when the dragged node is not registered with the current project.
    [[nodiscard]] std::unique_ptr<TB_Node> CreateNodeFromDrag(const UT_String& name, const DD_DragObject& drag,
                                                              TB_Node* source);

    [[nodiscard]] std::int32_t GetChildCount() const noexcept { return static_cast<std::int32_t>(m_children.size()); }
    [[nodiscard]] TB_Node* GetChild(std::int32_t index) const { return m_children.at(static_cast<std::size_t>(index)).get(); }
    [[nodiscard]] const std::vector<std::unique_ptr<TB_Node>>& GetChildren() const noexcept { return m_children; }

private:
    // Registers the node and, for a catalogue, its whole subtree, marking each catalogue modified.
    static void RegisterSubtree(TB_Node& node);
    [[nodiscard]] TB_CatalogRootNode* FindRoot();

    std::vector<std::unique_ptr<TB_Node>> m_children;
};
