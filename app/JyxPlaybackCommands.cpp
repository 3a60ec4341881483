/*
 * Turns the play commands into a first and last frame and hands them to the application's playback
 * control. The slots and their update twins both go through FramesOf, so a command is enabled on
 * the conditions Start tests before it plays. Nothing is cached: control, document and settings
 * are fetched on every call, and a project may close between two calls. Playing a finished movie
 * file is a separate path that uses a modal dialog and turns failures into a warning.
 */
#include "app/JyxPlaybackCommands.h"

#include "app/JyxApplication.h"
#include "app/JyxPanelWiring.h"

#include "commands/SPO_SettingsMgr.h"

#include "platform/GUT_CmdUI.h"
#include "platform/QT_Exception.h"
#include "platform/QT_MoviesError.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "scene/AS_CellIteratorObservable.h"
#include "sound/dialogs/MMX_QuickTimePlaybackDlg.h"

#include <algorithm>
#include <exception>

void JyxPlaybackCommands::OnFlipLoopPlayStop() {
    if (CInteractivePlaybackControl* playback = m_application.GetPlaybackControl()) playback->OnPlayStop();
}

// With a playback control the control itself decides the state; without one the command is
// disabled.
void JyxPlaybackCommands::OnUpdateFlipLoopPlayStop(GUT_CmdUI* ui) const {
    if (ui == nullptr) return;
    if (CInteractivePlaybackControl* playback = m_application.GetPlaybackControl())
        playback->OnUpdatePlayStop(ui);
    else
        ui->Enable(false);
}

std::optional<JyxPlaybackCommands::Frames> JyxPlaybackCommands::FramesOf(Play play) const {
    const SPO_SettingsMgr* settings = m_application.GetSceneSettings();
    if (m_application.GetDocument() == nullptr || settings == nullptr) return std::nullopt;
    Frames frames;
    switch (play) {
        case Play::Movie:
        // Movie and All share the scene's range; they differ only in the flag Start passes on to
        // PlayFrames.
        case Play::All: {
            const auto [first, last] = settings->GetSceneRange();
            frames = Frames{first, last};
            break;
        }
        case Play::Scene: frames = Frames{settings->GetPlaybackStartFrame(), settings->GetPlaybackEndFrame()}; break;
        case Play::Selection: {
            const AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
            if (cell.GetCompositionOrder() == nullptr || cell.IsSelectionEmpty()) return std::nullopt;
            const std::int32_t a = cell.GetSelectionStartCell().frame;
            const std::int32_t b = cell.GetSelectionEndCell().frame;
            // A selection may run backwards: start cell 12 and end cell 5 give the frames 5 to 12.
            frames = Frames{std::min(a, b), std::max(a, b)};
            break;
        }
    }
    // One test drops negative starts, reversed ranges and single frames: a selection of frame 7
    // alone gives {7, 7}, and 7 >= 7 yields none.
    if (frames.first < 0 || frames.first >= frames.last) return std::nullopt;
    return frames;
}

// Does nothing without a control or frames, since a slot can be called without its update having
// run. The title stacks are turned only when PlayFrames reports success.
void JyxPlaybackCommands::Start(Play play) {
    CInteractivePlaybackControl* playback = m_application.GetPlaybackControl();
    const std::optional<Frames> frames = FramesOf(play);
    if (playback == nullptr || !frames) return;
    // The movie plays once through, as the exported movie runs; the others loop as the
    // playback's loop switch says.
    if (playback->PlayFrames(frames->first, frames->last, play == Play::Movie)) m_application.GetPanelWiring().UpdateTitleStacks();
}

void JyxPlaybackCommands::Enable(GUT_CmdUI* ui, Play play) const {
    if (ui != nullptr) ui->Enable(m_application.GetPlaybackControl() != nullptr && FramesOf(play).has_value());
}

void JyxPlaybackCommands::OnPlayMovie() { Start(Play::Movie); }
void JyxPlaybackCommands::OnSPPlayScene() { Start(Play::Scene); }
void JyxPlaybackCommands::OnDMPlaySceneAll() { Start(Play::All); }
void JyxPlaybackCommands::OnDMPlaySceneSelection() { Start(Play::Selection); }

void JyxPlaybackCommands::OnUpdatePlayMovie(GUT_CmdUI* ui) const { Enable(ui, Play::Movie); }
void JyxPlaybackCommands::OnUpdateSPPlayScene(GUT_CmdUI* ui) const { Enable(ui, Play::Scene); }
void JyxPlaybackCommands::OnUpdateDMPlaySceneAll(GUT_CmdUI* ui) const { Enable(ui, Play::All); }
void JyxPlaybackCommands::OnUpdateDMPlaySceneSelection(GUT_CmdUI* ui) const { Enable(ui, Play::Selection); }

void JyxPlaybackCommands::PlayMovieFile(const UT_String& path, const UT_String& report) {
    try {
        MMX_QuickTimePlaybackDlg::SetActionTable(&m_application.GetActionTable());
        MMX_PlayMovieFile(path, true, report, m_application.GetMainWindow());
        // An error left behind without a throw is raised here, so that both kinds of failure end
        // in the handlers below.
        if (const std::int32_t error = QT_GetMoviesStickyError(); error != 0) throw QT_Exception(error);
    } catch (const std::exception&) {
        // Cleared so that the check above does not meet this error again after the next movie.
        QT_ClearMoviesStickyError();
        static_cast<void>(UT_ShowMessage(UT_MessageKind::Warning, {},
                                         UT_GetLocalizedString("IDS_QUICKTIME_PLAYBACK_ERROR", "MMX_Strings")));
    } catch (...) {
        // Nothing else may leave a command.
    }
}
