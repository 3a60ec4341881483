#pragma once
#include "scene/MMX_SoundData.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_SharePtr.h"
#include "platform/UT_String.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The project's sound bank: every sound of the project once, as a counted
// MMX_SoundData, found by name or by content, with a unique name each; the "Sound" folder of
// the project folder holds their files. A sound whose reference count is 1 is used by
// nothing but the bank. Owned by the project.
class AS_SoundBank {
public:
    static constexpr const char16_t* kSoundFolderName = u"Sound";

    AS_SoundBank() = default;
    AS_SoundBank(const AS_SoundBank&) = delete;
    AS_SoundBank& operator=(const AS_SoundBank&) = delete;
    virtual ~AS_SoundBank() = default;

    [[nodiscard]] const PL_FileSpec& GetFolder() const noexcept { return m_folder; }
    void SetFolder(const PL_FileSpec& folder) { m_folder = folder; }
    [[nodiscard]] std::size_t GetSoundCount() const noexcept { return m_sounds.size(); }
    [[nodiscard]] MMX_SoundData* GetSoundAt(std::size_t index) const { return m_sounds.at(index).Get(); }

    // The first sound of that name; null when none.
    [[nodiscard]] MMX_SoundData* FindByName(const UT_String& name) const;
    [[nodiscard]] bool Contains(const UT_String& name) const { return FindByName(name) != nullptr; }
    // The sound of that name when its bytes equal the given ones, else the first sound whose
    // bytes do; null when none.
    [[nodiscard]] MMX_SoundData* FindByNameOrContent(const UT_String& name, std::span<const std::uint8_t> bytes) const;
    // A sound read from the file under the file's name made unique, or the sound that already
    // has its bytes; null when the file cannot be read.
    MMX_SoundData* AddFromFile(const PL_FileSpec& path);
    // The sound with these bytes, else a new one under the name made one file name of the
    // "Sound" folder (characters no file name may hold removed; empty or dots only gives
    // "Sound") and unique; null when the bytes are not a sound this program can read.
    MMX_SoundData* AddFromMemory(const UT_String& name, std::span<const std::uint8_t> bytes);
    // The sound of that name, else one linked to the file of that name in the "Sound" folder
    // (nothing read yet); null when no such file can be read or the name is no plain file
    // name ("..", a path).
    MMX_SoundData* GetOrCreate(const UT_String& name);
    // Numbers the name ("IDS_AS_SOUND_COMPOSITOR" with base, number and extension, the
    // number counting up from 1) until no sound of the bank has it.
    void MakeUniqueName(UT_String& name) const;
    // Takes the sound in (one reference).
    void Add(MMX_SoundData* sound);
    // Drops every reference the bank holds on the sound.
    void Remove(MMX_SoundData* sound);

    // Makes sure the folder "Sound" exists inside the folder when createFolder is set or the
    // bank holds sounds, and writes the used sounds there (and removes the files of the
    // others) through the current file transaction. False when the folder cannot be made.
    bool SaveSounds(bool createFolder);
    // Drops every sound that only the bank still holds.
    void PurgeUnused();

private:
    [[nodiscard]] PL_FileSpec GetSoundFolder() const;

    PL_FileSpec m_folder;
    std::vector<UT_SharePtr<MMX_SoundData>> m_sounds;  // in insertion order
};
