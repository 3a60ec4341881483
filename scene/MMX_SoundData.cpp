#include "scene/MMX_SoundData.h"

#include "scene/detail/readWaveHeader.h"

#include "persistence/DB_FileWrappers.h"

#include <algorithm>
#include <cstdio>

namespace {

[[nodiscard]] bool writeFile(const PL_FileSpec& path, std::span<const std::uint8_t> bytes) {
    std::FILE* file = path.OpenFile("wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

MMX_SoundData::~MMX_SoundData() = default;

UT_String MMX_SoundData::GetExtension() const {
    const std::size_t dot = m_name.rfind(u'.');
    return dot == UT_String::npos ? UT_String() : m_name.substr(dot + 1);
}

bool MMX_SoundData::GetFullPath(PL_FileSpec& path) const {
    if (!m_storedInFolder) return false;
    path = m_folder;
    return path.AppendComponent(m_name) == 0;
}

bool MMX_SoundData::GetFormatInfo(MMX_SoundFormatInfo& info) const {
    info = m_format;
    return m_formatKnown;
}

void MMX_SoundData::SetFormatInfo(const MMX_SoundFormatInfo& info) {
    m_format = info;
    m_formatKnown = true;
}

bool MMX_SoundData::LoadBytes(const PL_FileSpec& path) {
    if (m_loadFailed) return false;
    const std::uint64_t size = path.GetFileSize();
    if (size == 0) {
        m_loadFailed = true;
        return false;
    }
    std::FILE* file = path.OpenFile("rb");
    if (file == nullptr) {
        m_loadFailed = true;
        return true;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    if (read < bytes.size()) {
        m_bytes.clear();
        m_hasBytes = false;
        m_loadFailed = true;
        return true;
    }
    m_bytes = std::move(bytes);
    m_hasBytes = true;
    m_loadFailed = false;
    return true;
}

std::span<const std::uint8_t> MMX_SoundData::LockData() {
    if (!m_hasBytes && m_storedInFolder && !m_loadFailed) {
        PL_FileSpec path;
        if (GetFullPath(path)) (void)LoadBytes(path);
    }
    return m_hasBytes ? std::span<const std::uint8_t>(m_bytes) : std::span<const std::uint8_t>();
}

bool MMX_SoundData::ImportFile(const PL_FileSpec& path, const UT_String& name) {
    m_storedInFolder = false;
    if (!LoadBytes(path) || m_loadFailed) return false;
    m_name = name;
    return true;
}

bool MMX_SoundData::Link(const UT_String& name, const PL_FileSpec& folder) {
    m_storedInFolder = true;
    m_name = name;
    m_folder = folder;
    return true;
}

bool MMX_SoundData::SetBytes(std::span<const std::uint8_t> bytes, const UT_String& name) {
    m_storedInFolder = false;
    m_bytes.assign(bytes.begin(), bytes.end());
    m_hasBytes = true;
    m_loadFailed = false;
    m_name = name;
    m_waveForm.reset();
    return true;
}

bool MMX_SoundData::HasSameBytes(std::span<const std::uint8_t> bytes) {
    const std::span<const std::uint8_t> own = LockData();
    return !own.empty() && std::ranges::equal(own, bytes);
}

bool MMX_SoundData::EnsureFormatInfo() {
    if (m_formatKnown) return true;
    const std::optional<MMX_SoundFormatInfo> format = readWaveHeader(LockData());
    if (!format) return false;
    SetFormatInfo(*format);
    return true;
}

UT_String MMX_SoundData::GetWaveFormFileName() const {
    const std::size_t dot = m_name.rfind(u'.');
    return (dot == UT_String::npos ? m_name : m_name.substr(0, dot)) + u".wff";
}

bool MMX_SoundData::SaveToFolder(const PL_FileSpec& folder) {
    PL_FileSpec soundPath = folder;
    if (soundPath.AppendComponent(m_name) != 0) return false;
    m_folder = folder;
    m_storedInFolder = true;
    if (soundPath.CheckAccess() != 0 && m_hasBytes) {
        PL_FileSpec newPath = soundPath;
        newPath.AddExtension(u"new");
        if (writeFile(newPath, m_bytes)) DB_RenameAtCommit(newPath, soundPath);
    }
    return true;
}

bool MMX_SoundData::RemoveFromFolder(const PL_FileSpec& folder) {
    if (!m_storedInFolder) return true;
    PL_FileSpec soundPath = folder;
    if (soundPath.AppendComponent(m_name) != 0 || soundPath.CheckAccess() != 0) return false;
    DB_DeleteAtCommit(soundPath);
    PL_FileSpec wavePath = folder;
    if (wavePath.AppendComponent(GetWaveFormFileName()) == 0 && wavePath.CheckAccess() == 0)
        DB_DeleteAtCommit(wavePath);
    return true;
}
