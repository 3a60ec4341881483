#pragma once
#include "platform/UT_SharePtr.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <map>
#include <vector>

class CDopeSheetObj;
class MMX_SoundData;
class flaFrame;
class flaMovie;
class flaSound;
class flaSoundStart;

// Turns the sounds of one imported movie into sound elements of the scene: the stream sound
// (one sound file per unbroken run of stream blocks) and the event sounds (one file per sound
// definition, however often it starts), each placed on the first sound element free at the
// frame, made when none is. MP3 data becomes an ".mp3" file as it stands; uncompressed and
// ADPCM data are decoded into an ".aiff" file. One per conversion; the elements stay in the
// scene, the cache holds a reference to each event sound's file until the importer goes.
class FL_SoundImporter {
public:
    FL_SoundImporter(CDopeSheetObj& scene, const UT_String& name, const flaMovie& movie);
    FL_SoundImporter(const FL_SoundImporter&) = delete;
    FL_SoundImporter& operator=(const FL_SoundImporter&) = delete;
    ~FL_SoundImporter();

    // Called for every movie frame in increasing order, frame numbers from 0.
    void ConvertFrame(const flaFrame& frame, int index);
    // Appends the ids of the sound elements made.
    void CollectLevelIds(std::vector<std::int32_t>& ids) const;
    // The sounds left out because their format cannot be read, each kind once ("Nellymoser"...).
    [[nodiscard]] const std::vector<UT_String>& GetSkippedFormats() const noexcept { return m_skipped; }

private:
    [[nodiscard]] std::int32_t FreeSoundLevel(int index);
    // The sound's file placed at the frame on the first free element; that element's id, or
    // -1 when nothing was placed.
    std::int32_t PlaceSound(const flaSound& sound, int index);
    [[nodiscard]] MMX_SoundData* SoundDataOf(const flaSound& sound, int index);
    [[nodiscard]] UT_SharePtr<MMX_SoundData> MakeSoundData(const flaSound& sound,
                                                           const std::vector<const std::vector<std::uint8_t>*>& blocks);
    void ApplyStartSettings(std::int32_t levelId, const flaSoundStart& start, int index);
    void NoteSkipped(std::int32_t format);

    CDopeSheetObj& m_scene;
    UT_String m_name;
    const flaMovie& m_movie;
    std::int32_t m_counter = 1;
    std::vector<std::int32_t> m_soundLevels;
    std::map<const flaSound*, UT_SharePtr<MMX_SoundData>> m_cache;
    std::vector<UT_String> m_skipped;
};
