#pragma once
#include "scene/MMX_SoundFormatInfo.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_ShareBase.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

// One entry of a wave form: the high bytes of the left and right 16-bit samples.
struct MMX_WaveFormEntry {
    std::int8_t left = 0;
    std::int8_t right = 0;

    bool operator==(const MMX_WaveFormEntry&) const = default;
};

// One sound file of the project: its name (the key of the project's sound-data cache), the
// folder of the project that stores it, the file's bytes once they are in memory, what the
// file holds (format) and its wave form, 1500 entries per second. Counted: sound buffers,
// commands and the cache hold it through UT_SharePtr.
//
// The bytes of a linked sound are read from the folder on first use; a failed read is
// remembered and not tried again while the object lives.
class MMX_SoundData : public UT_ShareBase {
public:
    using WaveForm = std::vector<MMX_WaveFormEntry>;
    static constexpr int kWaveFormRate = 1500;  // wave-form entries per second of sound

    MMX_SoundData() = default;
    MMX_SoundData(const MMX_SoundData&) = delete;
    MMX_SoundData& operator=(const MMX_SoundData&) = delete;
    ~MMX_SoundData() override;

    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }
    // The text of the name after its last ".", or empty.
    [[nodiscard]] UT_String GetExtension() const;
    // Folder joined with the name; false unless the sound is stored in a folder.
    [[nodiscard]] bool GetFullPath(PL_FileSpec& path) const;

    [[nodiscard]] bool GetFormatInfo(MMX_SoundFormatInfo& info) const;
    void SetFormatInfo(const MMX_SoundFormatInfo& info);
    [[nodiscard]] bool IsFormatKnown() const noexcept { return m_formatKnown; }

    // Reads the file into memory. False at once after an earlier failure, or when the file is
    // missing or empty; true otherwise, IsLoadFailed telling whether the bytes arrived.
    bool LoadBytes(const PL_FileSpec& path);
    [[nodiscard]] bool IsLoadFailed() const noexcept { return m_loadFailed; }
    // The file's bytes, read from the folder on first use; empty when there are none.
    [[nodiscard]] std::span<const std::uint8_t> LockData();
    // The bytes of the file become this sound's, under the name; held in memory only.
    [[nodiscard]] bool ImportFile(const PL_FileSpec& path, const UT_String& name);
    // The sound of that name in the folder; nothing is read until first use.
    bool Link(const UT_String& name, const PL_FileSpec& folder);
    // A copy of the bytes under the name, held in memory only; the wave form goes.
    bool SetBytes(std::span<const std::uint8_t> bytes, const UT_String& name);
    // Appends to bytes in memory (a sound assembled from pieces); nothing without bytes.
    void AppendBytes(std::span<const std::uint8_t> bytes);
    // No four-character file type is kept: callers go by the extension.
    [[nodiscard]] static std::uint32_t GetFileType() noexcept { return 0; }
    // The sound has bytes and they equal the given ones.
    [[nodiscard]] bool HasSameBytes(std::span<const std::uint8_t> bytes);

    // Learns the format from the bytes when it is not known yet, through the installed
    // format reader (MMX_SoundFormatReader.h) and then the header of a wave file; false when
    // the bytes are not a sound this program can read.
    [[nodiscard]] bool EnsureFormatInfo();

    // A file of raw samples (22050 Hz, 16-bit stereo) that this sound owns: setting another
    // path and the sound's end delete the file named before.
    void SetScratchPath(const PL_FileSpec& path);
    [[nodiscard]] PL_FileSpec GetScratchPath() const { return m_scratchPath; }

    // The name with everything from its last "." replaced by ".wff" (appended without one).
    [[nodiscard]] UT_String GetWaveFormFileName() const;
    [[nodiscard]] const WaveForm* GetWaveForm() const noexcept { return m_waveForm.get(); }
    void SetWaveForm(std::unique_ptr<WaveForm> waveForm) { m_waveForm = std::move(waveForm); }
    // The wave form, read from the ".wff" file beside the stored sound on first use; null
    // when there is none and no usable file.
    const WaveForm* LoadWaveForm();

    // The ".wff" layouts: "BINW" and then two bytes (left, right) per entry to the end; or
    // "TXTW" and then pairs of integers as text, the low byte of each taken, up to the end or
    // the first pair that does not read. Any other start gives null.
    [[nodiscard]] static std::unique_ptr<WaveForm> ReadWaveForm(std::FILE* file);
    // Writes the "BINW" layout; false when a write failed.
    [[nodiscard]] static bool WriteWaveForm(std::FILE* file, const WaveForm& waveForm);

    // At a save: the sound is stored in the folder from now on. Bytes in memory that the
    // folder lacks, or that differ from the file of the sound's name there, are written under
    // a temporary name that the current transaction puts in place; so is the wave form when
    // its ".wff" file is missing or holds something else, or when the sound file was
    // replaced (a stale ".wff" with no wave form to replace it leaves at commit).
    bool SaveToFolder(const PL_FileSpec& folder);
    // At a save, for a sound nothing uses: its file leaves the folder at commit. False when
    // the sound is stored in the folder but its file cannot be read.
    bool RemoveFromFolder(const PL_FileSpec& folder);

    [[nodiscard]] bool IsStoredInFolder() const noexcept { return m_storedInFolder; }

private:
    [[nodiscard]] bool HasBytes() const noexcept { return m_hasBytes; }
    // Writes the wave form beside the sound when the file there differs; a stale file goes
    // when there is no wave form and the sound file was replaced.
    void SaveWaveForm(const PL_FileSpec& folder, bool soundReplaced);

    std::vector<std::uint8_t> m_bytes;
    bool m_hasBytes = false;
    std::unique_ptr<WaveForm> m_waveForm;
    PL_FileSpec m_scratchPath;
    bool m_formatKnown = false;
    MMX_SoundFormatInfo m_format;
    UT_String m_name;
    bool m_storedInFolder = false;
    bool m_loadFailed = false;
    PL_FileSpec m_folder;
};
