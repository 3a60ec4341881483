// Arbitrary bytes as a library catalogue file: the file header of the catalogue kind and the
// node tree of the catalogue, over a folder holding one data file. The same bytes are the
// folder's extra-info file "addinf.cti", whose cover id is read when the folder is set; an
// unreadable one leaves the cover unset. A damaged file gives no
// root (DB_Exception, the errors go to the error collector). A root that loads is walked: every
// item's size is asked, so every data file name is used to read; a name that is not a plain
// file name must leave its item without content. The root is then copied through a copy-mode
// archive and must read back with the same paths. The root's lock is taken and let go, and its lock
// file must lie in the folder. A crash, a leak, a huge allocation or undefined behaviour is a
// finding.
#include "library/TB_CatalogExtraInfo.h"
#include "library/TB_CatalogRootNode.h"
#include "library/TB_NodeFunctions.h"
#include "library/TB_TemplateNode.h"

#include "commands/DD_DragObject.h"
#include "scene/AS_RegisterSceneTypes.h"
#include "scene/DB_ProjectSaveLoad.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_Config.h"

#include "tests/support/FuzzTempFile.h"
#include "tests/support/TestConfig.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

namespace {

const FuzzTempFile& catalogFile() {
    static const FuzzTempFile file = [] {
        UT_Config::SetInstance(new TestProductConfig());
        DB_RegisterPersistenceTypes();
        AS_RegisterSceneTypes();
        DD_RegisterDragTypes();
        TB_RegisterLibraryTypes();
        FuzzTempFile made(QStringLiteral("Props.kxc"));
        return made;
    }();
    return file;
}

PL_FileSpec folderOf(const FuzzTempFile& file) {
    PL_FileSpec folder(file.GetPath());
    (void)folder.RemoveLastComponent();
    return folder;
}

// Every node's path, depth first; each item's size asked on the way.
void walk(TB_Node& node, std::vector<UT_String>& paths) {
    paths.push_back(node.GetPath());
    if (auto* item = dynamic_cast<TB_TemplateNode*>(&node)) {
        (void)item->GetDataSize();
        if (!TB_Node::IsPlainFileName(item->GetDataFileName()) && item->HasData() && !item->IsModified())
            __builtin_trap();  // content from outside the folder
    }
    if (auto* catalog = dynamic_cast<TB_CatalogNode*>(&node))
        for (const auto& child : catalog->GetChildren()) walk(*child, paths);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzTempFile& file = catalogFile();
    file.Write(data, size);
    {
        // One data file for the items that name it.
        PL_FileSpec dataFile = folderOf(file);
        dataFile.Append(u"/Oak.png");
        std::ofstream out;
        dataFile.OpenStream(out, std::ios::binary | std::ios::trunc);
        out << "oak";
    }
    {
        PL_FileSpec extraInfo = folderOf(file);
        extraInfo.Append(u"/addinf.cti");
        std::ofstream out;
        extraInfo.OpenStream(out, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        out.close();
        if (const std::optional<UT_String> id = TB_ReadCatalogExtraInfo(extraInfo); id && id->size() > size)
            __builtin_trap();
    }
    std::unique_ptr<TB_Node> read;
    try {
        read = DB_LoadCatalogFile(PL_FileSpec(file.GetPath()));
    } catch (const DB_Exception&) {
        return 0;
    }
    auto* root = dynamic_cast<TB_CatalogRootNode*>(read.get());
    if (root == nullptr) return 0;
    root->SetFolder(folderOf(file));
    root->SetReadOnlyFlag(true);
    if (root->SetReadOnly(false)) {
        PL_FileSpec lockFolder = root->GetLockPath();
        if (lockFolder.RemoveLastComponent() != 0 || !(lockFolder == folderOf(file))) __builtin_trap();
    }
    (void)root->SetReadOnly(true);
    std::vector<UT_String> paths;
    walk(*root, paths);

    DB_MemFile memory;
    DB_Archive out(&memory, true);
    std::unique_ptr<TB_CatalogRootNode> copy;
    try {
        if (!out.WriteObject(*root)) __builtin_trap();
        memory.Rewind();
        DB_Archive in(&memory, true);
        copy = in.ReadNewObjectOf<TB_CatalogRootNode>();
    } catch (const DB_Exception&) {
        __builtin_trap();  // what loaded must copy and read again
    }
    std::vector<UT_String> copied;
    walk(*copy, copied);
    if (copied != paths) __builtin_trap();
    return 0;
}
