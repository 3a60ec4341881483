// Arbitrary bytes as a template file: the head with its lists read from memory, the file read
// as a template's content (head and data of version 58, the whole of older versions), the
// drag made from it, and its attached files extracted into a folder of the fuzzer's own. A
// damaged file is refused (an invalid head, no content, no drag). Every file extracted must
// lie directly in that folder. A crash, a leak, a huge allocation, undefined behaviour or a
// file anywhere else is a finding.
#include "library/TB_NodeFunctions.h"
#include "library/TB_PlumvaleTemplate.h"
#include "library/TB_TemplateFile.h"

#include "commands/DD_DragObject.h"
#include "scene/AS_RegisterSceneTypes.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_Config.h"

#include "tests/support/FuzzTempFile.h"
#include "tests/support/TestConfig.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <system_error>

namespace {

const FuzzTempFile& templateFile() {
    static const FuzzTempFile file = [] {
        UT_Config::SetInstance(new TestProductConfig());
        DB_RegisterPersistenceTypes();
        AS_RegisterSceneTypes();
        DD_RegisterDragTypes();
        TB_RegisterLibraryTypes();
        FuzzTempFile made(QStringLiteral("Oak.kwy"));
        return made;
    }();
    return file;
}

std::filesystem::path extractFolder(const FuzzTempFile& file) {
    return std::filesystem::path(std::u16string(file.GetPath())).parent_path() / "extracted";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzTempFile& file = templateFile();
    file.Write(data, size);

    {
        DB_MemFile memory;
        memory.Append(data, size);
        DB_Archive archive(&memory, false);
        TB_TemplateHead head(archive, true);
        if (!head.IsValid() && (head.TakeLevels() != nullptr || head.TakeLevelDescriptors() != nullptr))
            __builtin_trap();  // an invalid head reads no lists
    }

    TB_PlumvaleTemplate node(nullptr, u"Oak.kwy", false);
    if (node.ReadDataFile(PL_FileSpec(file.GetPath()))) {
        if (!node.HasData() || node.GetDataBytes().size() > size) __builtin_trap();
        DD_DragLevelList* levels = nullptr;
        DD_DragLevelDescriptorList* descriptors = nullptr;
        std::int32_t version = 0;
        std::unique_ptr<DD_DragObject> drag = node.CreateDragParts(levels, descriptors, version);
        if (drag != nullptr && (levels == nullptr || descriptors == nullptr)) __builtin_trap();
    } else if (node.HasData()) {
        __builtin_trap();  // a refused file leaves no content
    }

    const std::filesystem::path folder = extractFolder(file);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    (void)TB_ExtractTemplateAttachmentsTo(std::span<const std::uint8_t>(data, size),
                                          PL_FileSpec(UT_String(folder.u16string())));
    const std::filesystem::path parent = folder.parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(parent, error))
        if (entry.path() != folder && entry.path().filename() != "Oak.kwy") __builtin_trap();  // written outside
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (!entry.is_regular_file()) __builtin_trap();
    return 0;
}
