#include "app/JyxPlaybackCommands.h"

#include "app/JyxApplication.h"

#include "platform/GUT_CmdUI.h"
#include "platform/QT_Exception.h"
#include "platform/QT_MoviesError.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "scene/AS_CellIteratorObservable.h"
#include "sound/MMX_QuickTimePlaybackDlg.h"

#include <exception>

void JyxPlaybackCommands::OnFlipLoopPlayStop() {
    if (CInteractivePlaybackControl* playback = m_application.GetPlaybackControl()) playback->OnPlayStop();
}

void JyxPlaybackCommands::OnUpdateFlipLoopPlayStop(GUT_CmdUI* ui) const {
    if (ui == nullptr) return;
    if (CInteractivePlaybackControl* playback = m_application.GetPlaybackControl())
        playback->OnUpdatePlayStop(ui);
    else
        ui->Enable(false);
}

// Scene playback that works is the interactive one (OnFlipLoopPlayStop); these play nothing.
void JyxPlaybackCommands::OnPlayMovie() {}
void JyxPlaybackCommands::OnSPPlayScene() {}
void JyxPlaybackCommands::OnDMPlaySceneAll() {}
void JyxPlaybackCommands::OnDMPlaySceneSelection() {}

void JyxPlaybackCommands::OnUpdatePlayMovie(GUT_CmdUI* ui) const {
    if (ui != nullptr) ui->Enable(m_application.GetDocument() != nullptr);
}

void JyxPlaybackCommands::OnUpdateSPPlayScene(GUT_CmdUI* ui) const {
    if (ui != nullptr) ui->Enable(m_application.GetDocument() != nullptr);
}

void JyxPlaybackCommands::OnUpdateDMPlaySceneAll(GUT_CmdUI* ui) const {
    if (ui != nullptr) ui->Enable(m_application.GetDocument() != nullptr);
}

void JyxPlaybackCommands::OnUpdateDMPlaySceneSelection(GUT_CmdUI* ui) const {
    if (ui == nullptr) return;
    const AS_CellIteratorObservable copy(AS_CellIteratorObservable::GetGlobal());
    ui->Enable(m_application.GetDocument() != nullptr && copy.GetCompositionOrder() != nullptr &&
               !copy.IsSelectionEmpty());
}

void JyxPlaybackCommands::PlayMovieFile(const UT_String& path, const UT_String& report) {
    try {
        MMX_QuickTimePlaybackDlg::SetActionTable(&m_application.GetActionTable());
        MMX_PlayMovieFile(path, true, report, m_application.GetMainWindow());
        if (const std::int32_t error = QT_GetMoviesStickyError(); error != 0) throw QT_Exception(error);
    } catch (const std::exception&) {
        QT_ClearMoviesStickyError();
        static_cast<void>(UT_ShowMessage(UT_MessageKind::Warning, {},
                                         UT_GetLocalizedString("IDS_QUICKTIME_PLAYBACK_ERROR", "MMX_Strings")));
    } catch (...) {
        // Nothing else may leave a command.
    }
}
