// Arbitrary bytes as the stored settings of a sound buffer: the form of files up to version 31
// (a raw block with its link values), the current form, and an envelope alone; then the
// envelope edits on what was read. A stream that does not hold a whole record ends in the
// archive's DB_Exception with the settings as they were; anything else (a crash, another
// exception, a half-read record kept, a huge allocation) is a finding.
#include "scene/MMX_SoundBuffer.h"
#include "scene/MMX_SoundBufferSettings.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::int32_t kSettingsFuzzOldVersion = 31;

// reader 0: the old form; 1: the current form; 2: the envelope alone.
void ReadSoundSettingsWith(const std::uint8_t* data, std::size_t size, int reader) {
    DB_MemFile file;
    file.Write(data, size);
    DB_Archive archive(&file, false);
    archive.Rewind();
    archive.SetVersion(reader == 0 ? kSettingsFuzzOldVersion : MMX_SoundBuffer::kSettingsVersion);
    MMX_SoundBufferSettings settings;
    settings.envelope = {{0.0f, 1.0f, 1.0f}};
    const MMX_SoundBufferSettings before = settings;
    try {
        if (reader == 2) settings.ReadEnvelope(archive);
        else (void)MMX_SoundBuffer::ReadSettings(archive, settings);
    } catch (const DB_Exception&) {
        if (!(settings == before)) __builtin_trap();
        return;
    }
    MMX_SoundBuffer buffer(nullptr);
    (void)buffer.Assign(settings);
    buffer.SetEnvelopePoint(0, settings.startTime, settings.volume, true);
    settings = buffer.GetSettings();
    (void)settings.InsertEnvelopePoint(settings.stopTime);
    (void)settings.AppendEnvelopePoint({settings.stopTime, 0.5f, 0.5f});
    settings.SetFadesFromFrames(settings.startFrame, settings.stopFrame, settings.loopCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (int reader = 0; reader < 3; ++reader) ReadSoundSettingsWith(data, size, reader);
    return 0;
}
