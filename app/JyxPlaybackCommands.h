#pragma once
#include "app/JyxCommandTarget.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <optional>

class JyxApplication;
struct GUT_CmdUI;

// The play commands of the application: the interactive playback's play-and-stop switch, the
// scene's play commands, which play their frames in the views through the interactive playback (the
// movie: the whole scene once; the scene: its playback range; all: every frame of the scene; the
// selection: the selected frames), and the playing of a finished movie. Owned by the application,
// whose playback control it drives; the command target "playbackCommands".
class JyxPlaybackCommands : public JyxCommandTarget {
    Q_OBJECT

public:
    static constexpr const char* kObjectName = "playbackCommands";

    explicit JyxPlaybackCommands(JyxApplication& application) : JyxCommandTarget(kObjectName), m_application(application) {}
    JyxPlaybackCommands(const JyxPlaybackCommands&) = delete;
    JyxPlaybackCommands& operator=(const JyxPlaybackCommands&) = delete;

    // Plays a finished movie file in the modal playback dialog, offering the report when it is
    // not empty; a movie that cannot be played gives one warning. Lets no exception out.
    void PlayMovieFile(const UT_String& path, const UT_String& report);

public slots:
    void OnFlipLoopPlayStop();
    void OnUpdateFlipLoopPlayStop(GUT_CmdUI* ui) const;
    // Each plays its frames from the first; enabled with a project when they are more than one.
    void OnPlayMovie();
    void OnUpdatePlayMovie(GUT_CmdUI* ui) const;
    void OnSPPlayScene();
    void OnUpdateSPPlayScene(GUT_CmdUI* ui) const;
    void OnDMPlaySceneAll();
    void OnUpdateDMPlaySceneAll(GUT_CmdUI* ui) const;
    void OnDMPlaySceneSelection();
    void OnUpdateDMPlaySceneSelection(GUT_CmdUI* ui) const;

private:
    enum class Play { Movie, Scene, All, Selection };
    struct Frames {
        std::int32_t first = 0;  // from 0
        std::int32_t last = 0;   // shown too
    };
    // The frames the command plays; none without a project or with fewer than two frames.
    [[nodiscard]] std::optional<Frames> FramesOf(Play play) const;
    void Start(Play play);
    void Enable(GUT_CmdUI* ui, Play play) const;

    JyxApplication& m_application;
};
