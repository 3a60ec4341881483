#pragma once
#include "persistence/DB_Archive.h"
#include "persistence/DB_File.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CM_Palette;
class DB_Stream;

// Reads the palettes of a palette file (format in CUI_PaletteFileFormat.h). Every palette
// read becomes a new palette with a new id whose entries have new ids, so what it gives never
// clashes with a project's own palettes. A file is accepted when its header text matches and
// its version is one the archive reads; a damaged body gives nothing at all. Lives on the
// caller's stack for one import. GUI thread only.
class CUI_PaletteFileReader {
public:
    explicit CUI_PaletteFileReader(const PL_FileSpec& path);
    CUI_PaletteFileReader(const CUI_PaletteFileReader&) = delete;
    CUI_PaletteFileReader& operator=(const CUI_PaletteFileReader&) = delete;
    ~CUI_PaletteFileReader();

    // Appends the file's palettes in file order. False, with `palettes` as passed, when the
    // file cannot be opened, is refused or is damaged (GetErrorText then says why).
    [[nodiscard]] bool Read(std::vector<std::unique_ptr<CM_Palette>>& palettes);
    // The same over a stream positioned at the file's first byte.
    [[nodiscard]] bool ReadStream(DB_Stream& stream, std::vector<std::unique_ptr<CM_Palette>>& palettes);

    [[nodiscard]] bool IsAccepted() const noexcept { return m_accepted; }
    [[nodiscard]] std::int32_t GetVersion() const noexcept { return m_version; }
    // The template author's copyright and name that the file carries.
    [[nodiscard]] const UT_String& GetCopyright() const noexcept { return m_copyright; }
    [[nodiscard]] const UT_String& GetAuthorName() const noexcept { return m_authorName; }
    [[nodiscard]] const UT_String& GetErrorText() const noexcept { return m_errorText; }

private:
    // Header text and version; false when the header text does not match.
    [[nodiscard]] bool ReadHeader();
    void ReadBody();

    PL_FileSpec m_path;
    DB_File m_file;
    DB_Archive m_archive;
    std::string m_headerText;
    std::int32_t m_version = 0;
    UT_String m_copyright;
    UT_String m_authorName;
    std::vector<std::unique_ptr<CM_Palette>> m_palettes;
    bool m_accepted = false;
    UT_String m_errorText;
};
