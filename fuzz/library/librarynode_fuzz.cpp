// Arbitrary bytes as a library node in copy mode, as undo snapshots, copies and drag data
// carry it: an int16 type id and the node's fields (a catalogue with its children, an item
// with its content). A damaged stream raises DB_Exception and gives nothing. A node that loads
// is walked (paths, sizes, drag objects) and must write and read back to the same bytes. A
// crash, a leak, a huge allocation or undefined behaviour is a finding.
#include "library/TB_CatalogNode.h"
#include "library/TB_NodeFunctions.h"
#include "library/TB_TemplateNode.h"

#include "commands/DD_DragObject.h"
#include "scene/AS_RegisterSceneTypes.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "platform/UT_Config.h"

#include "tests/support/TestConfig.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

bool setUp() {
    UT_Config::SetInstance(new TestProductConfig());
    DB_RegisterPersistenceTypes();
    AS_RegisterSceneTypes();
    DD_RegisterDragTypes();
    TB_RegisterLibraryTypes();
    return true;
}

void walk(TB_Node& node) {
    (void)node.GetPath();
    (void)node.GetDataSize();
    (void)TB_CreateDragObject(node);
    if (auto* catalog = dynamic_cast<TB_CatalogNode*>(&node))
        for (const auto& child : catalog->GetChildren()) walk(*child);
}

std::unique_ptr<TB_Node> read(const std::uint8_t* data, std::size_t size) {
    DB_MemFile file;
    if (size > 0) file.Append(data, size);
    file.Rewind();
    DB_Archive in(&file, true);
    return in.ReadNewObjectOf<TB_Node>();
}

std::vector<std::uint8_t> store(TB_Node& node) {
    DB_MemFile memory;
    DB_Archive out(&memory, true);
    if (!out.WriteObject(node)) __builtin_trap();
    const std::uint8_t* bytes = memory.GetData();
    return bytes == nullptr ? std::vector<std::uint8_t>() : std::vector<std::uint8_t>(bytes, bytes + memory.GetSize());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    std::unique_ptr<TB_Node> node;
    try {
        node = read(data, size);
    } catch (const DB_Exception&) {
        return 0;
    }
    node->SetParent(nullptr);
    walk(*node);
    const std::vector<std::uint8_t> first = store(*node);
    std::unique_ptr<TB_Node> again;
    try {
        again = read(first.data(), first.size());
    } catch (const DB_Exception&) {
        __builtin_trap();  // what was written must read back
    }
    again->SetParent(nullptr);
    if (store(*again) != first) __builtin_trap();
    return 0;
}
