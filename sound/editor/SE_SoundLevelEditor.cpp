#include "sound/editor/SE_SoundLevelEditor.h"

#include "sound/MMX_SoundPlayerRegistry.h"
#include "sound/editor/SE_ReplaceSoundClipsCmd.h"
#include "sound/editor/SE_SoundLevelEditorDlg.h"

#include "commands/SE_EditSoundLevelCmd.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/MMX_SoundBuffer.h"

#include "gui/GUT_MainWindow.h"
#include "gui/GUT_ProgressWnd.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_Progress.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

SE_SoundLevelEditorDialogFactory& dialogFactory() {
    static SE_SoundLevelEditorDialogFactory factory;
    return factory;
}

std::unique_ptr<SE_SoundLevelEditorDlgIntr> makeDialog(QWidget* parent) {
    if (const SE_SoundLevelEditorDialogFactory& factory = dialogFactory()) return factory(parent);
    return std::make_unique<SE_SoundLevelEditorDlg>(parent);
}

bool hasWaveForm(MMX_SoundBuffer* buffer) {
    if (buffer == nullptr) return true;  // nothing to build for a clip without its sound
    (void)buffer->EnsureFormatInfo();
    return buffer->HasWaveForm();
}

// Builds the wave forms that are missing, under the progress window when there is one.
void prepareWaveForms(const std::vector<AS_SoundClip>& clips, UT_Progress* progress) {
    bool ready = true;
    for (const AS_SoundClip& clip : clips) {
        if (!hasWaveForm(clip.GetSound())) {
            ready = false;
            break;
        }
    }
    if (ready) return;
    if (progress != nullptr) {
        progress->SetTitle(UT_GetLocalizedString("IDS_SE_PROGRESS", "SE_Strings"));
        progress->SetRange(0, static_cast<int>(clips.size()) - 1, 1);
        progress->Start();
    }
    for (const AS_SoundClip& clip : clips)
        if (!hasWaveForm(clip.GetSound())) (void)clip.GetSound()->BuildWaveForm(progress);
    if (auto* window = dynamic_cast<GUT_ProgressWnd*>(progress)) window->Finish();  // out of the editor's way
}

// The clip as the editor leaves it when the user changed nothing of it: the same sound with the
// same window, frames, loops, volume and envelope, and the same lip-sync track.
bool sameClip(const AS_SoundClip& a, const AS_SoundClip& b) {
    const MMX_SoundBufferSettings pa = a.GetParams();
    const MMX_SoundBufferSettings pb = b.GetParams();
    return a.GetSoundName() == b.GetSoundName() && pa == pb && pa.volume == pb.volume &&
           a.GetCodes() == b.GetCodes() && a.GetNames() == b.GetNames() &&
           a.GetCompleteFlag() == b.GetCompleteFlag() && a.IsLipSyncShown() == b.IsLipSyncShown();
}

bool sameClips(const std::vector<AS_SoundClip>& edited, const AS_SoundLevel& level) {
    const std::vector<AS_SoundClip>& before = level.GetClips();
    return edited.size() == before.size() && std::equal(edited.begin(), edited.end(), before.begin(), sameClip);
}

}  // namespace

std::unique_ptr<UT_Command> SE_RunSoundLevelEditor(CAnimationSetObj* project, const AS_CellIterator& cell,
                                                   std::int32_t sceneNumber, std::uint32_t elementColour,
                                                   UT_Progress* progress) {
    MMX_StopAllSoundBuffers();
    const AS_SoundLevel* level = cell.GetCurrentSoundLevel();
    if (level == nullptr) return nullptr;
    std::vector<AS_SoundClip> clips;
    level->CopyClipsTo(clips);
    bool streamed = level->IsSoundSelected();
    prepareWaveForms(clips, progress);

    std::unique_ptr<SE_SoundLevelEditorDlgIntr> dialog = makeDialog(GUT_GetMainWindow());
    if (dialog == nullptr) return nullptr;
    dialog->SetSoundLevelData(&clips, &streamed, AS_GetFrameRate(), static_cast<std::int32_t>(elementColour));
    const bool accepted = dialog->DoModal() == UI_DialogController::kResultAccepted;
    dialog.reset();  // the dialog's players and views go before the clips they read
    // OK without a change records nothing, as Cancel.
    if (!accepted || (streamed == level->IsSoundSelected() && sameClips(clips, *level))) return nullptr;
    return std::make_unique<SE_ReplaceSoundClipsCmd>(project, cell, std::move(clips), streamed, sceneNumber);
}

SE_SoundLevelEditorDialogFactory SE_SetSoundLevelEditorDialogFactory(SE_SoundLevelEditorDialogFactory factory) {
    return std::exchange(dialogFactory(), std::move(factory));
}

void SE_InstallSoundLevelEditor() { (void)SE_EditSoundLevelCmd::SetEditHandler(&SE_RunSoundLevelEditor); }

void SE_UninstallSoundLevelEditor() { (void)SE_EditSoundLevelCmd::SetEditHandler({}); }
