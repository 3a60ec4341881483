#pragma once
#include "library/TB_TemplateNode.h"

#include <cstdint>
#include <memory>

// A template of the library: a piece of a scene kept as the bytes of a template file, read,
// written, copied and dragged like the file items, with the template kind.
// Persistent type 105, "TB_PlumvaleTemplate".
class TB_PlumvaleTemplate : public TB_TemplateNode {
public:
    static constexpr std::uint16_t kTypeId = 105;

    TB_PlumvaleTemplate() = default;  // for loading
    TB_PlumvaleTemplate(TB_Node* parent, const UT_String& name, bool modified)
        : TB_TemplateNode(parent, name, kTemplateKind, modified) {}
    TB_PlumvaleTemplate(TB_Node* parent, const UT_String& name, bool modified, const DD_DragDataStore* content)
        : TB_TemplateNode(parent, name, kTemplateKind, modified, content) {}
    TB_PlumvaleTemplate(TB_Node* parent, const UT_String& name, bool modified, const PL_FileSpec& path)
        : TB_TemplateNode(parent, name, kTemplateKind, modified, path) {}
    TB_PlumvaleTemplate(TB_Node* parent, const UT_String& name, bool modified, const DD_DragFile& dragged)
        : TB_TemplateNode(parent, name, kTemplateKind, modified, dragged) {}

    [[nodiscard]] std::unique_ptr<TB_Node> Clone() override { return CloneAs<TB_PlumvaleTemplate>(); }
    [[nodiscard]] std::unique_ptr<DD_DragFileDescriptor> CreateFileDescriptor() const override;
};
