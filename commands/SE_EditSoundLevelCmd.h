#pragma once
#include "scene/AS_CellIterator.h"

#include "platform/UT_Command.h"

#include <cstdint>
#include <functional>
#include <memory>

class CAnimationSetObj;
class UT_Progress;

// Editing the sound level at a current cell in the sound level editor, as one undoable step.
// Edit opens the editor (the sound layer installs it) with the bar colour of the sound's row
// and answers whether the user accepted an edit; Execute then makes the edit (once), returning its
// inverse. Until an editor is installed, Edit changes nothing and answers false. The project
// and the progress are not owned.
class SE_EditSoundLevelCmd : public UT_Command {
public:
    // What the installed editor does: runs the editor on the current cell's sound level of the
    // scene, reporting to the progress (may be null); returns the command that makes the accepted
    // edit (its execution returns the inverse), null when the edit was cancelled.
    using EditHandler = std::function<std::unique_ptr<UT_Command>(
        CAnimationSetObj* project, const AS_CellIterator& cell, std::int32_t sceneNumber, std::uint32_t barColour,
        UT_Progress* progress)>;

    SE_EditSoundLevelCmd(CAnimationSetObj* project, const AS_CellIterator& cell, std::int32_t sceneNumber);

    void SetProgress(UT_Progress* progress) noexcept { m_progress = progress; }
    // Runs the editor; true when the user accepted an edit.
    [[nodiscard]] bool Edit(std::uint32_t barColour);
    // Makes the accepted edit (once) and returns its inverse; null when there was none.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

    // Installs the editor (an empty one: no editor); the one it replaces.
    static EditHandler SetEditHandler(EditHandler handler);

private:
    CAnimationSetObj* m_project = nullptr;
    AS_CellIterator m_cell;
    std::int32_t m_sceneNumber = 0;
    UT_Progress* m_progress = nullptr;
    std::unique_ptr<UT_Command> m_change;  // the accepted edit until Execute makes it
};
