#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class UT_Progress;

// Inserts image, sound, movie and Flash files into a scene at one cell, through the installed file
// importer (DC_FileImporter): every image and sound file becomes a new element named after
// the file whose exposures start at the insertion frame; Flash files go to the Flash import.
// The inverse is one group holding one inverse per inserted file. Files that fail, and files
// of no supported kind, are listed together in one failed-file report.
class DC_InsertFileCommand : public DC_Command {
public:
    // Element names are cut to this many characters before they are made unique.
    static constexpr std::size_t kMaxNameLength = 16;
    // The value handed to the element creation.
    static constexpr std::int32_t kCreateValue = 10;

    DC_InsertFileCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell, std::int32_t sceneNumber,
                         std::vector<UT_String> files, UT_Progress* progress);
    ~DC_InsertFileCommand() override;

    void RestoreContext() override;
    // A UT_ComplexCommand of the inverses, or null when no file could be inserted (or no
    // importer is installed). When notifying, broadcasts kind 1, code 14 with the new
    // elements' ids and shared-content ids. Shows the failed-file report under
    // "IDS_DC_FOLLOWING_ERR_DURING_INSERTION" when files failed.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void OnExecuted() override {}
    // Removal of the levels with these ids, always notifying; null without a project.
    [[nodiscard]] virtual std::unique_ptr<UT_Command> BuildRemoveLevelsCommand(const std::vector<std::int32_t>& ids);

private:
    std::vector<UT_String> m_files;
    AS_CellIterator m_cell;
    UT_Progress* m_progress = nullptr;  // not owned; may be null
};
