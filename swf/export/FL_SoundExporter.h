#pragma once
#include <cstdint>

class AS_CellIterator;
class AS_SoundLevel;
class FL_MovieBuilder;
class FL_SizeReporter;
class flaFrame;
class flaMovie;

// Writes the sound of a Flash export: the streamed levels mixed into the movie's stream sound
// and every other clip as an event sound. For now the movie gets no sound: no level is a stream
// track and a sound level's frame adds nothing.
class FL_SoundExporter {
public:
    FL_SoundExporter(FL_MovieBuilder& builder, flaMovie& movie, FL_SizeReporter& reporter);

    // Collects the stream tracks of the range; frameOffset: the movie frame of its first frame.
    void CollectStreamTracks(const AS_CellIterator& cells, std::int32_t frameOffset, bool includeMedia);
    // Writes the stream blocks of that many frames.
    void WriteStreamBlocks(std::int32_t frameCount);
    [[nodiscard]] bool IsStreamTrack(const AS_SoundLevel& level) const;
    void ExportSoundLevelFrame(flaFrame& frame, std::int32_t frameNumber, AS_SoundLevel& level,
                               std::int32_t levelCategory);

private:
    FL_MovieBuilder& m_builder;
    flaMovie& m_movie;
    FL_SizeReporter& m_reporter;
};
