#pragma once
#include "scene/MMX_SoundTrack.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>

class AS_CellIterator;
class AS_SoundClip;
class AS_SoundLevel;
class FL_MovieBuilder;
class FL_SizeReporter;
struct MMX_SoundBufferSettings;
class MMX_SoundData;
class flaFrame;
class flaMovie;
class flaSound;
class flaSoundStart;

// The SWF sample rate a sound of that rate (Hz) is written at: up to 8250 gives 5500, up to
// 16537 11025, up to 33075 22050, above that 44100.
[[nodiscard]] std::int32_t FL_ChooseSwfSampleRate(std::int32_t rate) noexcept;
// The sound's file name ends in ".mp3", whatever the case.
[[nodiscard]] bool FL_IsMp3Sound(const MMX_SoundData& sound);
// A new sound character of the file's own MP3 frames, or of its samples coded as ADPCM when it
// is no MP3 file or the format cannot carry its frames (an unusable rate among them); null
// when the sound cannot be read or gives no sample.
[[nodiscard]] std::unique_ptr<flaSound> FL_MakeSoundCharacter(MMX_SoundData& sound);
[[nodiscard]] std::unique_ptr<flaSound> FL_MakeMp3SoundCharacter(MMX_SoundData& sound);
[[nodiscard]] std::unique_ptr<flaSound> FL_MakeAdpcmSoundCharacter(MMX_SoundData& sound);
// The start-sound record of a clip of that many frames (stop frame - start frame) at the frame
// rate: in and out points and envelope positions in 44.1-kHz samples; the envelope keeps its
// first points when it has more than the record holds.
[[nodiscard]] flaSoundStart FL_MakeSoundStart(std::int32_t soundId, const MMX_SoundBufferSettings& params,
                                              std::int32_t frameRate);

// Writes the sound of a Flash export: the clips of stream-flagged sound levels (and of media
// links, when they are not sprites) mixed into the movie's stream sound, one 22-kHz stereo ADPCM
// block per frame; every other clip as an event sound, one sound character per sound file
// started by a record in the clip's first frame (and stopped where a looping clip's exposure
// ends early). Lives for one export; the characters belong to the movie.
class FL_SoundExporter {
public:
    // Stream blocks are mixed at this rate, 16 bits, stereo.
    static constexpr std::int32_t kStreamRate = 22050;
    // Sample frames read from a source at a time while a sound character is made.
    static constexpr std::uint32_t kReadFrames = 8192;
    // Start-sound positions count samples at this rate, whatever the sound's own.
    static constexpr double kRecordRate = 44100.0;

    FL_SoundExporter(FL_MovieBuilder& builder, flaMovie& movie, FL_SizeReporter& reporter);
    ~FL_SoundExporter();

    // Collects the stream tracks of the range; frameOffset: the movie frame of its first frame.
    // The first range's first selected frame becomes the first frame of the stream.
    void CollectStreamTracks(const AS_CellIterator& cells, std::int32_t frameOffset, bool includeMedia);
    // Writes the stream blocks of movie frames 0 to frameCount - 1; frames without sound get
    // none. Nothing without stream tracks.
    void WriteStreamBlocks(std::int32_t frameCount);
    [[nodiscard]] bool IsStreamTrack(const AS_SoundClip& clip) const;
    // The level has clips and one of them is in the stream: it is no event sound.
    [[nodiscard]] bool IsStreamTrack(const AS_SoundLevel& level) const;
    // The event sound of the level's clip at the scene frame: its character made on first use,
    // its start record at the clip's first frame, a stop record at its last when it loops and
    // its exposure ends early.
    void ExportSoundLevelFrame(flaFrame& frame, std::int32_t frameNumber, AS_SoundLevel& level,
                               std::int32_t levelCategory);

    [[nodiscard]] const MMX_SoundTrackList& GetStreamTracks() const noexcept { return m_streamTracks; }

private:
    flaSound* FindOrMakeCharacter(MMX_SoundData& sound, std::int32_t levelCategory);

    FL_MovieBuilder& m_builder;
    flaMovie& m_movie;
    FL_SizeReporter& m_reporter;
    std::map<const MMX_SoundData*, flaSound*> m_characters;  // null: the sound gave none
    MMX_SoundTrackList m_streamTracks;
    std::set<const AS_SoundClip*> m_streamClips;
    std::int32_t m_firstFrame = -1;  // -1 until the first range is collected
};
