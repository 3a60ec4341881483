#pragma once
#include "platform/UT_String.h"

class JyxApplication;
struct GUT_CmdUI;

// The play commands of the application: the interactive playback's play-and-stop switch, the
// scene's play commands (which play nothing: the interactive playback does), and the playing
// of a finished movie. Owned by the application, whose playback control it drives.
class JyxPlaybackCommands {
public:
    explicit JyxPlaybackCommands(JyxApplication& application) : m_application(application) {}
    JyxPlaybackCommands(const JyxPlaybackCommands&) = delete;
    JyxPlaybackCommands& operator=(const JyxPlaybackCommands&) = delete;

    // Plays a finished movie file in the modal playback dialog, offering the report when it is
    // not empty; a movie that cannot be played gives one warning. Lets no exception out.
    void PlayMovieFile(const UT_String& path, const UT_String& report);

    void OnFlipLoopPlayStop();
    void OnUpdateFlipLoopPlayStop(GUT_CmdUI* ui) const;
    // Enabled with a project; they play nothing, the interactive playback does.
    void OnPlayMovie();
    void OnUpdatePlayMovie(GUT_CmdUI* ui) const;
    void OnSPPlayScene();
    void OnUpdateSPPlayScene(GUT_CmdUI* ui) const;
    void OnDMPlaySceneAll();
    void OnUpdateDMPlaySceneAll(GUT_CmdUI* ui) const;
    void OnDMPlaySceneSelection();
    void OnUpdateDMPlaySceneSelection(GUT_CmdUI* ui) const;

private:
    JyxApplication& m_application;
};
