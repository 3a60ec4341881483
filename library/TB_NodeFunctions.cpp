/*
 * Maps files, drags and nodes onto the library's own kinds. A path is classified by its extension
 * and a drag by its descriptor's type name, both ending in a TB_FileKind; an import then passes
 * that kind to the catalogue, which makes the node. The drag helpers work out the name and
 * extension for a drop and build the drag object for a node. Type registration ties each
 * persistent library class to its name and id.
 */
#include "library/TB_NodeFunctions.h"

#include "library/TB_CatalogNode.h"
#include "library/TB_CatalogRootNode.h"
#include "library/TB_ImageFileNode.h"
#include "library/TB_MovieFileNode.h"
#include "library/TB_PlumvaleTemplate.h"
#include "library/TB_SoundFileNode.h"

#include "commands/DC_FileImporter.h"
#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_ExtractDragContents.h"
#include "scene/DD_DragFile.h"
#include "scene/DS_PasteOptions.h"

#include "bitmap/BM_ImageFiles.h"

#include "persistence/CPersistentType.h"

#include "platform/UT_Config.h"

namespace {

constexpr std::int32_t kTemplateExtensionString = 6;
constexpr char16_t kDefaultTemplateExtension[] = u"kwy";
constexpr char16_t kMovieExtension[] = u"swf";
constexpr std::size_t kMoveFlag = 1;  // the paste options' flag that lets a drop move

// Without a file importer no extension counts as sound, and the path goes on to the later tests.
bool isSoundExtension(const UT_String& extension) {
    DC_FileImporter* importer = DC_GetFileImporter();
    return importer != nullptr && importer->IsImportable(extension, DC_FileImporter::kSoundCategory);
}

// The extension after the name's last ".", which the name loses.
UT_String splitExtension(UT_String& name) {
    // "Oak.v2.kwy" gives "kwy" and leaves "Oak.v2". A name without a dot stays as it is and gives
    // an empty extension; "Oak." also gives an empty one but loses its dot.
    const std::size_t dot = name.rfind(u'.');
    if (dot == UT_String::npos) return {};
    UT_String extension = name.substr(dot + 1);
    name.erase(dot);
    return extension;
}

}  // namespace

UT_String TB_GetTemplateExtension() {
    const UT_Config* config = UT_Config::Instance();
    // A missing configuration and an empty setting both end in the default extension.
    const UT_String configured = config != nullptr ? config->GetString(kTemplateExtensionString) : UT_String();
    return configured.empty() ? UT_String(kDefaultTemplateExtension) : configured;
}

TB_FileKind TB_GetFileKind(const PL_FileSpec& path) {
    const UT_String extension = path.GetExtension();
    if (extension.empty()) return TB_FileKind::kOther;
    // The order decides when an extension fits several kinds: the configured template extension
    // wins, then sound, movie and image. If the setting were "swf", such files would count as
    // templates.
    if (extension == TB_GetTemplateExtension()) return TB_FileKind::kTemplate;
    if (isSoundExtension(extension)) return TB_FileKind::kSound;
    if (extension == kMovieExtension) return TB_FileKind::kMovie;
    if (BM_IsImportableImageExtension(extension)) return TB_FileKind::kImage;
    return TB_FileKind::kOther;
}

std::unique_ptr<TB_Node> TB_ImportFileIntoCatalog(const PL_FileSpec& path, TB_CatalogNode& catalog) {
    const TB_FileKind kind = TB_GetFileKind(path);
    // An unknown kind returns before the catalogue is touched.
    if (kind == TB_FileKind::kOther) return nullptr;
    return catalog.CreateFileNode(path, kind, UT_String());
}

TB_FileKind TB_GetFileDescriptorKind(const DD_DragObject& drag) {
    const DD_DragFileDescriptor* descriptor = DD_ExtractDragContents(drag).fileDescriptor;
    if (descriptor == nullptr) return TB_FileKind::kOther;
    // A descriptor of some other type ends as kOther, the same result as a drag without a
    // descriptor.
    const std::string_view kind = descriptor->GetTypeName();
    if (kind == DD_DragTemplateFileDescriptor::kTypeName) return TB_FileKind::kTemplate;
    if (kind == DD_DragImageFileDescriptor::kTypeName) return TB_FileKind::kImage;
    if (kind == DD_DragMovieFileDescriptor::kTypeName) return TB_FileKind::kMovie;
    if (kind == DD_DragSoundFileDescriptor::kTypeName) return TB_FileKind::kSound;
    return TB_FileKind::kOther;
}

// Both name and chooseNewName are outputs, written only when one of the two forms of drag is
// recognised. Otherwise they keep the caller's values and the result is empty, so the caller
// should set chooseNewName beforehand.
UT_String TB_ComputeDragName(UT_String& name, const DD_DragObject& drag, const DS_PasteOptions& actions,
                             const TB_Node* source, bool& chooseNewName) {
    const DD_DragContents parts = DD_ExtractDragContents(drag);
    if (parts.fileDescriptor != nullptr && parts.file != nullptr) {
        // The source node's name takes precedence over that of the dragged file.
        name = source != nullptr ? source->GetName() : parts.file->GetName();
        // A drop that may move keeps the name; one that may not asks for a new one.
        chooseNewName = !actions.selectionFlags[kMoveFlag];
        // Splits the caller's name in place: "Oak.kwy" becomes "Oak" and "kwy" is returned.
        return splitExtension(name);
    }
    if (parts.levels != nullptr && parts.levelDescriptors != nullptr) {
        // Dragged levels have no file extension to split off, so their name stays whole and the
        // template extension is returned.
        name = parts.levels->GetName();
        chooseNewName = true;
        return TB_GetTemplateExtension();
    }
    return {};
}

std::unique_ptr<DD_DragObject> TB_CreateDragObject(const TB_Node& node) {
    if (const auto* item = dynamic_cast<const TB_TemplateNode*>(&node)) return item->CreateDragObject();
    if (const auto* catalog = dynamic_cast<const TB_CatalogNode*>(&node)) return catalog->CreateDragObject();
    return nullptr;
}

void TB_RegisterLibraryTypes() {
    // The root has its own entry besides its base class TB_CatalogNode, so the two are told apart
    // by name and id.
    CPersistentType<TB_CatalogRootNode>::Register("TB_CatalogRootNode", TB_CatalogRootNode::kTypeId);
    CPersistentType<TB_CatalogNode>::Register("TB_CatalogNode", TB_CatalogNode::kTypeId);
    CPersistentType<TB_PlumvaleTemplate>::Register("TB_PlumvaleTemplate", TB_PlumvaleTemplate::kTypeId);
    CPersistentType<TB_ImageFileNode>::Register("TB_ImageFileNode", TB_ImageFileNode::kTypeId);
    CPersistentType<TB_MovieFileNode>::Register("TB_MovieFileNode", TB_MovieFileNode::kTypeId);
    CPersistentType<TB_SoundFileNode>::Register("TB_SoundFileNode", TB_SoundFileNode::kTypeId);
}
