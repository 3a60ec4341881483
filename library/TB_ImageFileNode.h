#pragma once
#include "library/TB_TemplateNode.h"

#include <cstdint>
#include <memory>

// A catalogue item holding an image file (a picture the scene imports as a bitmap element); its content is the file's bytes.
// Persistent type 106, "TB_ImageFileNode".
class TB_ImageFileNode : public TB_TemplateNode {
public:
    static constexpr std::uint16_t kTypeId = 106;

    TB_ImageFileNode() = default;  // for loading
    TB_ImageFileNode(TB_Node* parent, const UT_String& name, bool modified)
        : TB_TemplateNode(parent, name, kImageFileKind, modified) {}
    TB_ImageFileNode(TB_Node* parent, const UT_String& name, bool modified, const DD_DragDataStore* content)
        : TB_TemplateNode(parent, name, kImageFileKind, modified, content) {}
    TB_ImageFileNode(TB_Node* parent, const UT_String& name, bool modified, const PL_FileSpec& path)
        : TB_TemplateNode(parent, name, kImageFileKind, modified, path) {}
    TB_ImageFileNode(TB_Node* parent, const UT_String& name, bool modified, const DD_DragFile& dragged)
        : TB_TemplateNode(parent, name, kImageFileKind, modified, dragged) {}

    [[nodiscard]] std::unique_ptr<TB_Node> Clone() override { return CloneAs<TB_ImageFileNode>(); }
    [[nodiscard]] std::unique_ptr<DD_DragFileDescriptor> CreateFileDescriptor() const override;
};
