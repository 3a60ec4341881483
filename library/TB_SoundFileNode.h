/*
 * Binds the template node to sound files: the constructors fix the kind to kSoundFileKind, and the
 * base class does the loading, storing and content handling.
 */
#pragma once
#include "library/TB_TemplateNode.h"

#include <cstdint>
#include <memory>

// A catalogue item holding an sound file; its content is the file's bytes.
// Persistent type 104, "TB_SoundFileNode".
class TB_SoundFileNode : public TB_TemplateNode {
public:
    static constexpr std::uint16_t kTypeId = 104;

    TB_SoundFileNode() = default;  // for loading
    TB_SoundFileNode(TB_Node* parent, const UT_String& name, bool modified)
        : TB_TemplateNode(parent, name, kSoundFileKind, modified) {}
    // CloneAs builds its copy through this overload, so the parameter order must match its call; a
    // null content gives a node without content.
    TB_SoundFileNode(TB_Node* parent, const UT_String& name, bool modified, const DD_DragDataStore* content)
        : TB_TemplateNode(parent, name, kSoundFileKind, modified, content) {}
    TB_SoundFileNode(TB_Node* parent, const UT_String& name, bool modified, const PL_FileSpec& path)
        : TB_TemplateNode(parent, name, kSoundFileKind, modified, path) {}
    TB_SoundFileNode(TB_Node* parent, const UT_String& name, bool modified, const DD_DragFile& dragged)
        : TB_TemplateNode(parent, name, kSoundFileKind, modified, dragged) {}

    // Not const, because CloneAs may first read the data file into this node.
    [[nodiscard]] std::unique_ptr<TB_Node> Clone() override { return CloneAs<TB_SoundFileNode>(); }
    [[nodiscard]] std::unique_ptr<DD_DragFileDescriptor> CreateFileDescriptor() const override;
};
