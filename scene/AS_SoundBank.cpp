#include "scene/AS_SoundBank.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>

namespace {

// A sound's name is the name of its file in the sound folder: a name read from a project or
// from drag data must name no folder and leave none.
bool isPlainSoundName(const UT_String& name) {
    return !name.empty() && name != u"." && name != u".." && IsValidFileName(name);
}

// A name given with sound bytes (an imported file carries one) made one file name of the
// sound folder: characters no file name may hold (the separators among them) are removed,
// and a name left empty or of dots only becomes "Sound".
UT_String toSoundFileName(const UT_String& name) {
    static const UT_String refused = u"\\/:*?\"<>|";
    UT_String plain;
    for (const char16_t c : name)
        if (c != 0 && refused.find(c) == UT_String::npos) plain.push_back(c);
    constexpr std::size_t kMaxLength = 255;
    if (plain.size() > kMaxLength) plain.erase(0, plain.size() - kMaxLength);  // keeps the extension
    if (plain.find_first_not_of(u'.') == UT_String::npos) plain = u"Sound";
    return plain;
}

}  // namespace

MMX_SoundData* AS_SoundBank::FindByName(const UT_String& name) const {
    const auto found = std::ranges::find_if(m_sounds, [&](const auto& sound) { return sound->GetName() == name; });
    return found != m_sounds.end() ? found->Get() : nullptr;
}

MMX_SoundData* AS_SoundBank::FindByNameOrContent(const UT_String& name,
                                                      std::span<const std::uint8_t> bytes) const {
    if (MMX_SoundData* named = FindByName(name); named != nullptr && named->HasSameBytes(bytes)) return named;
    const auto found = std::ranges::find_if(m_sounds, [&](const auto& sound) { return sound->HasSameBytes(bytes); });
    return found != m_sounds.end() ? found->Get() : nullptr;
}

MMX_SoundData* AS_SoundBank::AddFromFile(const PL_FileSpec& path) {
    if (path.CheckAccess() != 0) return nullptr;
    UT_String name = path.GetFileName(true);
    MakeUniqueName(name);
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    if (!sound->ImportFile(path, name)) return nullptr;
    if (MMX_SoundData* existing = FindByNameOrContent(name, sound->LockData())) return existing;
    Add(sound.Get());
    return sound.Get();
}

MMX_SoundData* AS_SoundBank::AddFromMemory(const UT_String& name, std::span<const std::uint8_t> bytes) {
    if (MMX_SoundData* existing = FindByNameOrContent(name, bytes)) return existing;
    UT_String unique = toSoundFileName(name);
    MakeUniqueName(unique);
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    if (!sound->SetBytes(bytes, unique) || !sound->EnsureFormatInfo()) return nullptr;
    Add(sound.Get());
    return sound.Get();
}

MMX_SoundData* AS_SoundBank::GetOrCreate(const UT_String& name) {
    if (MMX_SoundData* existing = FindByName(name)) return existing;
    if (!isPlainSoundName(name)) return nullptr;
    const PL_FileSpec folder = GetSoundFolder();
    PL_FileSpec path = folder;
    if (!folder.IsSet() || path.AppendComponent(name) != 0 || path.CheckAccess() != 0 || path.GetFileSize() == 0)
        return nullptr;
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    sound->Link(name, folder);
    Add(sound.Get());
    return sound.Get();
}

void AS_SoundBank::MakeUniqueName(UT_String& name) const {
    const std::size_t dot = name.rfind(u'.');
    const bool hasExtension = dot != UT_String::npos && dot != 0;
    const UT_String base = hasExtension ? name.substr(0, dot) : name;
    const UT_String extension = hasExtension ? name.substr(dot) : UT_String();
    // Every candidate is tried against every name: a numbered name may itself be taken by a
    // sound met anywhere in the list.
    const UT_String format = UT_GetLocalizedString("IDS_AS_SOUND_COMPOSITOR", "AS_Strings");
    for (int number = 1; Contains(name); ++number) name = UT_FormatWString(format, base, number, extension);
}

void AS_SoundBank::Add(MMX_SoundData* sound) {
    if (sound != nullptr) m_sounds.emplace_back(sound);
}

void AS_SoundBank::Remove(MMX_SoundData* sound) {
    std::erase_if(m_sounds, [&](const auto& held) { return held.Get() == sound; });
}

bool AS_SoundBank::SaveSounds(bool createFolder) {
    if (!createFolder && m_sounds.empty()) return true;
    const PL_FileSpec folder = GetSoundFolder();
    if (!folder.IsSet() || folder.CreateDirectories() != 0) return false;
    for (const auto& sound : m_sounds) {
        if (sound->GetReferenceCount() == 1) (void)sound->RemoveFromFolder(folder);
        else (void)sound->SaveToFolder(folder);
    }
    return true;
}

void AS_SoundBank::PurgeUnused() {
    std::erase_if(m_sounds, [](const auto& sound) { return sound->GetReferenceCount() == 1; });
}

PL_FileSpec AS_SoundBank::GetSoundFolder() const {
    if (!m_folder.IsSet()) return {};
    PL_FileSpec folder = m_folder;
    if (folder.AppendComponent(kSoundFolderName) != 0) return {};
    return folder;
}
