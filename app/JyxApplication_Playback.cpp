/*
 * Passes the flip loop command to the interactive playback, plays finished movie files in a dialog
 * and tells the canvas hosts when a modal state begins or ends.
 */
#include "app/JyxApplication.h"

#include "platform/GUT_CmdUI.h"
#include "platform/QT_Exception.h"
#include "platform/QT_MoviesError.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/CScrollDrawView.h"
#include "scene/AS_CellIteratorObservable.h"
#include "sound/MMX_MoviePlayback.h"

#include <exception>

// ---- The interactive playback and the scene's play commands

void JyxApplication::OnFlipLoopPlayStop() {
    if (m_playback != nullptr) m_playback->OnPlayStop();
}

void JyxApplication::OnUpdateFlipLoopPlayStop(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    if (m_playback != nullptr)
        m_playback->OnUpdatePlayStop(ui);
    else
        ui->Enable(false);
}

// Scene playback that works is the interactive one (OnFlipLoopPlayStop); these play nothing.
void JyxApplication::OnPlayMovie() {}
void JyxApplication::OnSPPlayScene() {}
void JyxApplication::OnDMPlaySceneAll() {}
void JyxApplication::OnDMPlaySceneSelection() {}

void JyxApplication::OnUpdatePlayMovie(GUT_CmdUI* ui) {
    if (ui != nullptr) ui->Enable(m_document != nullptr);
}

void JyxApplication::OnUpdateSPPlayScene(GUT_CmdUI* ui) {
    if (ui != nullptr) ui->Enable(m_document != nullptr);
}

void JyxApplication::OnUpdateDMPlaySceneAll(GUT_CmdUI* ui) {
    if (ui != nullptr) ui->Enable(m_document != nullptr);
}

void JyxApplication::OnUpdateDMPlaySceneSelection(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    // The questions are put to a local copy, not to the shared current cell.
    const AS_CellIteratorObservable copy(AS_CellIteratorObservable::GetGlobal());
    ui->Enable(m_document != nullptr && copy.GetCompositionOrder() != nullptr && !copy.IsSelectionEmpty());
}

// ---- A finished movie

void JyxApplication::PlayMovieFile(const UT_String& path, const UT_String& report) {
    try {
        MMX_PlayMovieInDialog(path, true, true, report, m_mainWindow.get());
        // An error can be left behind without an exception. Throwing any non-zero value sends it
        // down the same path as a failure thrown by the dialog.
        if (const std::int32_t error = QT_GetMoviesStickyError(); error != 0) throw QT_Exception(error);
    } catch (const std::exception&) {
        // Cleared before the warning, so that the check after the next movie does not report this
        // failure again.
        QT_ClearMoviesStickyError();
        static_cast<void>(UT_ShowMessage(UT_MessageKind::Warning, {},
                                         UT_GetLocalizedString("IDS_QUICKTIME_PLAYBACK_ERROR", "MMX_Strings")));
    } catch (...) {
        // Nothing else may leave a command.
    }
}

// ---- The canvas hosts around a modal acquisition

void JyxApplication::NotifyCanvasHosts(bool active) {
    // GetCanvasHosts returns a separate list without the hosts already destroyed, so the loop does
    // not walk m_canvasHosts itself while the hosts react.
    for (CScrollDrawView* host : GetCanvasHosts()) host->NotifyModal(active);
}
