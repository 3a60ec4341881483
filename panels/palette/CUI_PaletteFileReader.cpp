#include "panels/palette/CUI_PaletteFileReader.h"

#include "panels/palette/CUI_PaletteFileFormat.h"

#include "color/CM_Palette.h"

#include "persistence/DB_Exception.h"
#include "persistence/DB_FileHeader.h"

#include "platform/QT_Exception.h"
#include "platform/UT_QtString.h"

#include <array>
#include <utility>

// Reading builds everything aside: the palettes of the body are kept by the reader until the
// last one is read, and handed over only then. The header text is looked for byte by byte
// within a fixed bound; a file without it, of another text or of a version the archive does
// not read is refused without an error. The two texts after the version are read whenever
// the header text matched (by the version-58 rules when the version was refused). Anything the
// archive or the image reader throws while reading the body makes the whole file damaged.

namespace {

// The least a stored palette takes: its type id, an empty name, the id, the current flavour
// index, a flavour count with one flavour (ordinal and empty name) and the entry count.
constexpr std::uint64_t kMinPaletteBytes = 2 + 4 + 8 + 4 + 4 + 4 + 4 + 4;

}  // namespace

CUI_PaletteFileReader::CUI_PaletteFileReader(const PL_FileSpec& path) : m_path(path) {}

CUI_PaletteFileReader::~CUI_PaletteFileReader() {
    m_archive.Init(nullptr, true);
    m_file.Close();
}

bool CUI_PaletteFileReader::Read(std::vector<std::unique_ptr<CM_Palette>>& palettes) {
    if (!m_file.OpenForReading(m_path)) return false;
    const bool read = ReadStream(m_file, palettes);
    m_archive.Init(nullptr, true);
    m_file.Close();
    return read;
}

bool CUI_PaletteFileReader::ReadStream(DB_Stream& stream, std::vector<std::unique_ptr<CM_Palette>>& palettes) {
    m_accepted = false;
    m_errorText.clear();
    m_palettes.clear();
    m_archive.Init(&stream, true);
    m_archive.SetVersion(CUI_PaletteFileFormat::kPaletteFileVersion);
    try {
        if (!ReadHeader()) return false;
        m_archive.ReadString(m_copyright);
        m_archive.ReadString(m_authorName);
        if (!m_accepted) return false;
        ReadBody();
    } catch (const DB_Exception& exception) {
        m_errorText = exception.GetMessage();
    } catch (const QT_Exception& exception) {
        m_errorText = UT_WStringFromQString(QString::fromUtf8(exception.what()));
    }
    // A refused file reports nothing, also when its texts end early.
    if (!m_accepted) m_errorText.clear();
    if (!m_accepted || !m_errorText.empty()) {
        m_palettes.clear();
        return false;
    }
    for (auto& palette : m_palettes) palettes.push_back(std::move(palette));
    m_palettes.clear();
    return true;
}

bool CUI_PaletteFileReader::ReadHeader() {
    std::array<char, CUI_PaletteFileFormat::kHeaderLimit> text{};
    try {
        if (!m_archive.ReadCStringInto(text.data(), text.size())) return false;
        m_headerText = text.data();
        if (m_headerText != CUI_PaletteFileFormat::kHeaderText) return false;
        m_version = m_archive.ReadInt32();
    } catch (const DB_Exception&) {
        return false;  // the file ends inside the header
    }
    m_accepted = DB_IsSupportedVersion(m_version);
    if (m_accepted) m_archive.SetVersion(m_version);
    return true;
}

void CUI_PaletteFileReader::ReadBody() {
    const std::int32_t count = m_archive.ReadInt32();
    if (count <= 0) return;
    m_archive.CheckAvailable(static_cast<std::uint64_t>(count) * kMinPaletteBytes);
    for (std::int32_t i = 0; i < count; ++i) {
        CM_Palette read;
        m_archive.ReadObjectInto(read);
        auto palette = std::make_unique<CM_Palette>(read.GetName(), UT_String());
        palette->CopyFrom(read);
        m_palettes.push_back(std::move(palette));
    }
}
