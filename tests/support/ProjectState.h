#pragma once
// A project's whole state as bytes, for checking that an edit, an undo or a refused input left it
// as it was: the stored project, then each scene's removed-level flags, which storing leaves out.
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <cstdint>
#include <vector>

namespace test_support {

inline std::vector<std::uint8_t> ProjectStateBytes(CAnimationSetObj& project) {
    DB_MemFile file;
    DB_Archive archive(&file, true);
    project.Store(archive);
    std::vector<std::uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
    for (const CDopeSheetObj* scene : project.GetSceneOrder())
        for (std::int32_t i = 0; i < scene->GetLevelCount(); ++i) bytes.push_back(scene->GetEntry(i).removed ? 1 : 0);
    return bytes;
}

}  // namespace test_support
