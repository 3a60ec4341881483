/*
 * Keeps a sound's file bytes, its format and its wave-form table, and fetches each when it is
 * first asked for. A linked sound knows just its folder and name until LockData or LoadWaveForm
 * reads the files. A failed load is remembered in m_loadFailed, which stops further attempts until
 * SetBytes supplies new bytes. Saving and removing leave the files in place and queue renames and
 * deletions, which take effect when the current transaction commits.
 */
#include "scene/MMX_SoundData.h"

#include "scene/MMX_SoundFormatReader.h"
#include "scene/detail/readWaveHeader.h"

#include "persistence/DB_FileWrappers.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<char, 4> kBinaryWaveFormTag = {'B', 'I', 'N', 'W'};
constexpr std::array<char, 4> kTextWaveFormTag = {'T', 'X', 'T', 'W'};

[[nodiscard]] bool writeSoundFile(const PL_FileSpec& path, std::span<const std::uint8_t> bytes) {
    std::FILE* file = path.OpenFile("wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and the result of closing counts because
    // buffered bytes may not reach the disk until then.
    return std::fclose(file) == 0 && written;
}

// Whether the file holds exactly these bytes; false when it cannot be read.
[[nodiscard]] bool soundFileHolds(const PL_FileSpec& path, std::span<const std::uint8_t> bytes) {
    // Comparing sizes first spares reading a file that cannot match.
    if (path.GetFileSize() != bytes.size()) return false;
    std::FILE* file = path.OpenFile("rb");
    if (file == nullptr) return false;
    std::vector<std::uint8_t> held(bytes.size());
    const bool read = std::fread(held.data(), 1, held.size(), file) == held.size();
    std::fclose(file);
    return read && std::ranges::equal(held, bytes);
}

// The "BINW" file of the wave form, as bytes.
[[nodiscard]] std::vector<std::uint8_t> binaryWaveFormBytes(const MMX_SoundData::WaveForm& waveForm) {
    // The tag is followed by one left and one right byte per entry, so 1500 entries make 4 + 3000
    // = 3004 bytes. A gain of -1 is stored as 255.
    std::vector<std::uint8_t> bytes(kBinaryWaveFormTag.begin(), kBinaryWaveFormTag.end());
    bytes.reserve(bytes.size() + 2 * waveForm.size());
    for (const MMX_WaveFormEntry& entry : waveForm) {
        bytes.push_back(static_cast<std::uint8_t>(entry.left));
        bytes.push_back(static_cast<std::uint8_t>(entry.right));
    }
    return bytes;
}

// Writes the bytes beside path under "<path>.new", which the current transaction puts in
// place of path at commit.
void replaceAtCommit(const PL_FileSpec& path, std::span<const std::uint8_t> bytes) {
    PL_FileSpec newPath = path;
    newPath.AddExtension(u"new");
    // After a failed write no rename is queued, so path keeps its present content.
    if (writeSoundFile(newPath, bytes)) DB_RenameAtCommit(newPath, path);
}

}  // namespace

MMX_SoundData::~MMX_SoundData() {
    // The sound owns its scratch file. A failed deletion is ignored, as a destructor has no way to
    // report it.
    if (m_scratchPath.IsSet()) (void)m_scratchPath.Delete();
}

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

// True does not mean that the bytes are there: a file that cannot be opened or is read short also
// gives true, with m_loadFailed set. ImportFile therefore tests the flag as well, and LockData
// goes by m_hasBytes. An empty file counts as a failure.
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

// Reads the file at the first request if the sound is stored in a folder. The span points into
// m_bytes, so it must not be used after the bytes are replaced or appended to.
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
    // The name changes only once the bytes have been loaded.
    m_name = name;
    return true;
}

// Nothing is read here, so a missing file shows first when LockData returns an empty span.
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
    // The table was made from the previous bytes and would no longer match the sound.
    m_waveForm.reset();
    return true;
}

void MMX_SoundData::AppendBytes(std::span<const std::uint8_t> bytes) {
    // Bytes can be added only to bytes already held, so a sound built in pieces starts with
    // SetBytes. The span must not point into this sound's own bytes, because inserting may move
    // them.
    if (!m_hasBytes) return;
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    m_loadFailed = false;
}

bool MMX_SoundData::HasSameBytes(std::span<const std::uint8_t> bytes) {
    const std::span<const std::uint8_t> own = LockData();
    // A sound without bytes equals nothing, not even an empty span.
    return !own.empty() && std::ranges::equal(own, bytes);
}

bool MMX_SoundData::EnsureFormatInfo() {
    if (m_formatKnown) return true;
    std::optional<MMX_SoundFormatInfo> format;
    // An installed reader is asked first; the wave header is tried if there is none or it gives no
    // format. The result is kept, so later calls return at once.
    if (const MMX_SoundFormatReader& reader = MMX_GetSoundFormatReader()) format = reader(*this);
    if (!format) format = readWaveHeader(LockData());
    if (!format) return false;
    SetFormatInfo(*format);
    return true;
}

void MMX_SoundData::SetScratchPath(const PL_FileSpec& path) {
    // The sound takes over the new file and deletes the one it held, so path must not name the
    // file already held.
    if (m_scratchPath.IsSet()) (void)m_scratchPath.Delete();
    m_scratchPath = path;
}

UT_String MMX_SoundData::GetWaveFormFileName() const {
    const std::size_t dot = m_name.rfind(u'.');
    // "door.wav" gives "door.wff"; a name without a dot gets the extension added.
    return (dot == UT_String::npos ? m_name : m_name.substr(0, dot)) + u".wff";
}

bool MMX_SoundData::SaveToFolder(const PL_FileSpec& folder) {
    PL_FileSpec soundPath = folder;
    if (soundPath.AppendComponent(m_name) != 0) return false;
    m_folder = folder;
    m_storedInFolder = true;
    // A file of this name that holds other bytes is an orphan of an earlier sound: left in
    // place, it would come back as this sound's bytes when the project is opened again.
    bool soundReplaced = false;
    // A file that already holds the same bytes is not rewritten. A linked sound whose bytes were
    // never loaded skips this step, and its file stays as it is.
    if (m_hasBytes && (soundPath.CheckAccess() != 0 || !soundFileHolds(soundPath, m_bytes))) {
        replaceAtCommit(soundPath, m_bytes);
        soundReplaced = true;
    }
    SaveWaveForm(folder, soundReplaced);
    return true;
}

void MMX_SoundData::SaveWaveForm(const PL_FileSpec& folder, bool soundReplaced) {
    PL_FileSpec wavePath = folder;
    if (wavePath.AppendComponent(GetWaveFormFileName()) != 0) return;
    const bool present = wavePath.CheckAccess() == 0;
    if (m_waveForm == nullptr) {
        // With no table in memory, a table on disk beside replaced bytes describes the earlier
        // sound and has to go. If the sound file was kept, its table stays for LoadWaveForm to
        // find.
        if (present && soundReplaced) DB_DeleteAtCommit(wavePath);
        return;
    }
    const std::vector<std::uint8_t> bytes = binaryWaveFormBytes(*m_waveForm);
    if (!present || !soundFileHolds(wavePath, bytes)) replaceAtCommit(wavePath, bytes);
}

const MMX_SoundData::WaveForm* MMX_SoundData::LoadWaveForm() {
    if (m_waveForm != nullptr) return m_waveForm.get();
    if (!m_storedInFolder || m_loadFailed) return nullptr;
    PL_FileSpec wavePath = m_folder;
    if (wavePath.AppendComponent(GetWaveFormFileName()) != 0) return nullptr;
    if (wavePath.CheckAccess() != 0 || wavePath.GetFileSize() == 0) return nullptr;
    std::FILE* file = wavePath.OpenFile("rb");
    if (file == nullptr) return nullptr;
    // An unreadable table leaves m_waveForm null, so the next call tries the file again.
    m_waveForm = ReadWaveForm(file);
    std::fclose(file);
    return m_waveForm.get();
}

std::unique_ptr<MMX_SoundData::WaveForm> MMX_SoundData::ReadWaveForm(std::FILE* file) {
    std::array<char, 4> tag{};
    if (file == nullptr || std::fread(tag.data(), 1, tag.size(), file) != tag.size()) return nullptr;
    auto waveForm = std::make_unique<WaveForm>();
    if (tag == kTextWaveFormTag) {
        int left = 0;
        int right = 0;
        // Reading stops at the first text that is not a pair of numbers and keeps the pairs before
        // it. The mask keeps the low byte, so both 255 and -1 become -1.
        while (std::fscanf(file, "%i%i", &left, &right) == 2)
            waveForm->push_back({static_cast<std::int8_t>(left & 0xFF), static_cast<std::int8_t>(right & 0xFF)});
        return waveForm;
    }
    if (tag != kBinaryWaveFormTag) return nullptr;
    std::array<std::uint8_t, 2> pair{};
    // A single byte left over at the end is dropped.
    while (std::fread(pair.data(), 1, pair.size(), file) == pair.size())
        waveForm->push_back({static_cast<std::int8_t>(pair[0]), static_cast<std::int8_t>(pair[1])});
    return waveForm;
}

bool MMX_SoundData::WriteWaveForm(std::FILE* file, const WaveForm& waveForm) {
    if (file == nullptr) return false;
    const std::vector<std::uint8_t> bytes = binaryWaveFormBytes(waveForm);
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool MMX_SoundData::RemoveFromFolder(const PL_FileSpec& folder) {
    if (!m_storedInFolder) return true;
    PL_FileSpec soundPath = folder;
    // If the sound file is missing, the result is false and the wave-form file is left alone. A
    // sound that is not stored in a folder has nothing to remove and counts as success.
    if (soundPath.AppendComponent(m_name) != 0 || soundPath.CheckAccess() != 0) return false;
    DB_DeleteAtCommit(soundPath);
    PL_FileSpec wavePath = folder;
    if (wavePath.AppendComponent(GetWaveFormFileName()) == 0 && wavePath.CheckAccess() == 0)
        DB_DeleteAtCommit(wavePath);
    return true;
}
