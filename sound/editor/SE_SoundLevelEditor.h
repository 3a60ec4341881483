#pragma once
#include "platform/UT_Command.h"

#include <cstdint>
#include <functional>
#include <memory>

class AS_CellIterator;
class CAnimationSetObj;
class QWidget;
class SE_SoundLevelEditorDlgIntr;
class UT_Progress;

// The sound level editor as the sound-level edit command runs it: stops every sound player,
// copies the clips and the streamed flag of the sound element at the cell position's current
// column, builds the missing wave forms under the progress window, and runs the editor dialog
// on the copies. Accepted, it answers the command that puts the edited clips into the element
// (its execution answers the inverse); rejected or without a sound element, null, and the
// element is untouched.
[[nodiscard]] std::unique_ptr<UT_Command> SE_RunSoundLevelEditor(CAnimationSetObj* project, const AS_CellIterator& cell,
                                                                 std::int32_t sceneNumber, std::uint32_t elementColour,
                                                                 UT_Progress* progress);

// Makes the editor dialog (SE_SoundLevelEditorDlg on the parent unless a test gives its own).
using SE_SoundLevelEditorDialogFactory = std::function<std::unique_ptr<SE_SoundLevelEditorDlgIntr>(QWidget* parent)>;
// Installs the factory (empty: the real dialog); the one it replaces.
SE_SoundLevelEditorDialogFactory SE_SetSoundLevelEditorDialogFactory(SE_SoundLevelEditorDialogFactory factory);

// Makes SE_RunSoundLevelEditor the edit command's editor, and takes it away again.
void SE_InstallSoundLevelEditor();
void SE_UninstallSoundLevelEditor();
