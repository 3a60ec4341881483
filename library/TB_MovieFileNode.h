/*
 * Binds the general template node to the movie kind: the constructors that take a parent pass
 * kMovieFileKind on to TB_TemplateNode, together with the content, path or dragged file that the
 * item is made from.
 */
#pragma once
#include "library/TB_TemplateNode.h"

#include <cstdint>
#include <memory>

// A catalogue item holding an movie file (a Flash movie); its content is the file's bytes.
// Persistent type 103, "TB_MovieFileNode".
class TB_MovieFileNode : public TB_TemplateNode {
public:
    // TB_RegisterLibraryTypes pairs this id with the name "TB_MovieFileNode"; the other library
    // types must not share it.
    static constexpr std::uint16_t kTypeId = 103;

    // Passes no kind to the base, unlike the constructors below.
    TB_MovieFileNode() = default;  // for loading
    TB_MovieFileNode(TB_Node* parent, const UT_String& name, bool modified)
        : TB_TemplateNode(parent, name, kMovieFileKind, modified) {}
    TB_MovieFileNode(TB_Node* parent, const UT_String& name, bool modified, const DD_DragDataStore* content)
        : TB_TemplateNode(parent, name, kMovieFileKind, modified, content) {}
    TB_MovieFileNode(TB_Node* parent, const UT_String& name, bool modified, const PL_FileSpec& path)
        : TB_TemplateNode(parent, name, kMovieFileKind, modified, path) {}
    TB_MovieFileNode(TB_Node* parent, const UT_String& name, bool modified, const DD_DragFile& dragged)
        : TB_TemplateNode(parent, name, kMovieFileKind, modified, dragged) {}

    [[nodiscard]] std::unique_ptr<TB_Node> Clone() override { return CloneAs<TB_MovieFileNode>(); }
    [[nodiscard]] std::unique_ptr<DD_DragFileDescriptor> CreateFileDescriptor() const override;
};
