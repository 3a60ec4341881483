/*
 * Plays the next movie of a playlist for each button click. The first click fills the playlist
 * from the `.mov` files of one folder and shuffles it; later clicks reuse it and only move the
 * position on. A player given through SetMoviePlayer takes the place of the default playback
 * window.
 */
#include "app/JyxInspirationMovies.h"

#include "app/JyxMainWindow.h"
#include "app/JyxWindowHost.h"
#include "sound/dialogs/MMX_QuickTimePlaybackDlg.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QDir>

#include <algorithm>
#include <exception>
#include <random>

namespace {

constexpr const char* kMovieStrings = "MMX_Strings";
// The playlist's order is the same in every run.
constexpr std::uint32_t kPlaylistSeed = 0x5eed;

}  // namespace

void JyxInspirationMovies::OnZuvezavIdButtonClicked() {
    if (m_inspirationMovies.empty()) {
        const UT_String folder = UT_GetZuvezavIdFolder();
        const QDir directory(UT_QStringFromWString(folder));
        // An empty path would make QDir mean the current directory, so it is ruled out before
        // anything is listed.
        const QStringList movies = folder.empty() || !directory.exists()
                                       ? QStringList()
                                       : directory.entryList({QStringLiteral("*.mov")}, QDir::Files, QDir::Name);
        if (movies.isEmpty()) {
            (void)UT_ShowMessage(UT_MessageKind::Information, UT_String(),
                                 UT_GetLocalizedString("IDS_ZUVEZAVID_NO_MOVIE"));
            // The playlist stays empty here, so the next click looks in the folder again.
            return;
        }
        const QString base = directory.canonicalPath();
        for (const QString& movie : movies) m_inspirationMovies.push_back(UT_WStringFromQString(base + u'/' + movie));
        // The list arrives sorted by name, so the fixed seed gives the same order as long as the
        // files are the same.
        std::mt19937 random(kPlaylistSeed);
        std::shuffle(m_inspirationMovies.begin(), m_inspirationMovies.end(), random);
        m_inspirationPosition = 0;
    }
    try {
        if (m_moviePlayer) {
            m_moviePlayer(m_inspirationMovies, m_inspirationPosition, m_host.GetMainWindow());
        } else {
            std::size_t position = m_inspirationPosition;
            MMX_QuickTimePlaybackDlg::SetActionTable(&m_host.GetActionTable());
            MMX_PlayMovieList(m_inspirationMovies, position, true, UT_String(), m_host.GetMainWindow());
        }
    } catch (const std::exception&) {
        (void)UT_ShowMessage(UT_MessageKind::Warning, UT_String(),
                             UT_GetLocalizedString("IDS_QUICKTIME_PLAYBACK_ERROR", kMovieStrings));
    } catch (...) {  // NOLINT(bugprone-empty-catch): a player's own failure ends its playback only
    }
    // The position moves on after a failure too, so a movie that cannot be played does not block
    // the ones behind it. With three movies, position 2 becomes 3 and wraps to 0.
    if (++m_inspirationPosition >= m_inspirationMovies.size()) m_inspirationPosition -= m_inspirationMovies.size();
}
