#pragma once
#include "platform/PL_FileSpec.h"

#include <cstdint>
#include <vector>

class AS_CellIterator;
class CAnimationSetObj;
class UT_Progress;

// The built-in reader of Illustrator files ("ai" and "pdf") for one run of the vector-file
// import. It is usable with a project that has a current scene. Reading the files is not
// built yet: each file is reported through the current message handler as one that cannot be
// read ("IDS_IM_ILLUSTRATOR_NOT_READ") and nothing is imported.
class IM_IllustratorAi {
public:
    IM_IllustratorAi(const AS_CellIterator& cell, std::vector<PL_FileSpec> files, CAnimationSetObj* project);
    IM_IllustratorAi(const IM_IllustratorAi&) = delete;
    IM_IllustratorAi& operator=(const IM_IllustratorAi&) = delete;
    virtual ~IM_IllustratorAi() = default;

    [[nodiscard]] bool IsUsable() const noexcept { return m_usable; }
    // The number of files imported.
    [[nodiscard]] std::int32_t Import(UT_Progress* progress);

private:
    std::vector<PL_FileSpec> m_files;
    bool m_usable = false;
};
