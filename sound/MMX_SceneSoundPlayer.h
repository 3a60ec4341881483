#pragma once
#include <cstdint>
#include <functional>
#include <memory>

class AS_CellIterator;

// The scene's sound as the timeline plays it: the frame sound that follows interactive
// playback, and single frames sounded while the user drags the current-frame selector
// (scrubbing). Both play the scene's sound tracks at 22050 Hz, 16 bits, stereo, paced by the
// frame rate the player was made with. Deleting a player stops it. GUI thread only.
class MMX_SceneSoundPlayer {
public:
    MMX_SceneSoundPlayer() = default;
    MMX_SceneSoundPlayer(const MMX_SceneSoundPlayer&) = delete;
    MMX_SceneSoundPlayer& operator=(const MMX_SceneSoundPlayer&) = delete;
    virtual ~MMX_SceneSoundPlayer() = default;

    // Frame sound: starts playing from the frame (counted from the scene's first frame).
    virtual void Start(std::int32_t frame) = 0;
    // Frame sound: the playing sound moves to the frame and keeps playing from there.
    virtual void MoveToFrame(std::int32_t frame) = 0;
    // Frame sound: the time of the scene being heard, in seconds from the scene's first frame;
    // -1 while nothing plays. Playback shows the frame this time falls in.
    [[nodiscard]] virtual float GetPlayPosition() { return -1.0F; }

    // Scrubbing: StartScrub begins a drag, ScrubFrame sounds one frame's stretch of sound
    // (one frame long; it seeks only when the frame does not follow the last one sounded),
    // StopScrub ends the drag. The player stays usable for the next drag.
    virtual void StartScrub() = 0;
    virtual void ScrubFrame(std::int32_t frame) = 0;
    virtual void StopScrub() = 0;
};

enum class MMX_SceneSoundMode : std::int32_t {
    kFrameSound = 0,  // follows interactive playback
    kScrub = 1,       // sounds single frames while scrubbing
};

// Makes a player of the sound tracks under the cells (the timeline hands a copy of the current
// cell with everything selected) at the project frame rate. Null when the cells hold no sound
// track, when no player can be made (no sound device) or when nothing is installed: the
// timeline then plays silently. The sound layer installs the factory at start-up.
using MMX_SceneSoundPlayerFactory = std::function<std::unique_ptr<MMX_SceneSoundPlayer>(
    const AS_CellIterator& cells, std::int32_t frameRate, MMX_SceneSoundMode mode)>;

[[nodiscard]] std::unique_ptr<MMX_SceneSoundPlayer> MMX_CreateSceneSoundPlayer(const AS_CellIterator& cells,
                                                                               std::int32_t frameRate,
                                                                               MMX_SceneSoundMode mode);
// Installs the factory (an empty one: no player is ever made); the factory it replaces.
MMX_SceneSoundPlayerFactory MMX_SetSceneSoundPlayerFactory(MMX_SceneSoundPlayerFactory factory);
