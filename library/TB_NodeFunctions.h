#pragma once
#include "library/TB_FileKind.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

class DD_DragObject;
class TB_CatalogNode;
class TB_Node;
struct DS_PasteOptions;

// The library's operations on files, drags and node kinds that no one node class owns.

// The kind of a file by its extension: the template extension (configuration string 6, exact
// case), then an extension the installed importer takes as a sound, then "swf", then an image
// extension; kOther for any other.
[[nodiscard]] TB_FileKind TB_GetFileKind(const PL_FileSpec& path);
// A new item node read from the file, named after it and made unique in the catalogue; not
// added. Null, without a message, for a file of no known kind.
[[nodiscard]] std::unique_ptr<TB_Node> TB_ImportFileIntoCatalog(const PL_FileSpec& path, TB_CatalogNode& catalog);
// The kind of the dragged library file by its descriptor's class; kOther when the drag holds none.
[[nodiscard]] TB_FileKind TB_GetFileDescriptorKind(const DD_DragObject& drag);
// The name (in and out) and extension of a dropped drag. A dragged file is named after the
// source node, or the dragged file without one; the name loses its extension, which is
// returned, and the user is to choose a new name unless the drop may move. Dragged scene data
// takes the level list's name and the template extension, and always asks for a name.
// Otherwise name is left alone and the result is empty.
[[nodiscard]] UT_String TB_ComputeDragName(UT_String& name, const DD_DragObject& drag, const DS_PasteOptions& actions,
                                           const TB_Node* source, bool& chooseNewName);
// What a drag of the node carries: its id and name as a dragged file and the descriptor of
// its kind. Null for a node of no library class.
[[nodiscard]] std::unique_ptr<DD_DragObject> TB_CreateDragObject(const TB_Node& node);
// The template file extension (configuration string 6; "kwy" when it is not set).
[[nodiscard]] UT_String TB_GetTemplateExtension();
// Registers the node classes with the persistent-type registry; safe to call more than once.
void TB_RegisterLibraryTypes();
