#pragma once
#include "persistence/DB_Archive.h"
#include "persistence/DB_File.h"
#include "persistence/DB_FileTransaction.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <memory>
#include <vector>

class CM_Palette;
class CM_PaletteList;

// Writes palettes of a project into a palette file (format in CUI_PaletteFileFormat.h). The
// file is written under a temporary name beside the destination and takes the destination's
// name only once every byte is on disk, so a failed export leaves an earlier file of that name
// as it was. Lives on the caller's stack for one export; the list outlives it. GUI thread only.
class CUI_PaletteFileWriter {
public:
    // The path takes the palette file extension (replacing another one). The template
    // author's copyright and name come from the preferences.
    CUI_PaletteFileWriter(CM_PaletteList* paletteList, std::vector<UT_UniqueId> ids, const PL_FileSpec& path);
    CUI_PaletteFileWriter(const CUI_PaletteFileWriter&) = delete;
    CUI_PaletteFileWriter& operator=(const CUI_PaletteFileWriter&) = delete;
    ~CUI_PaletteFileWriter();

    // The palettes of the ids that the list holds, in the order of the ids (ids it lacks are passed
    // over). True when the file is in place, and when there is no id (then no file is
    // touched); false when the file could not be written, with the earlier file kept.
    [[nodiscard]] bool Write();

    // The header, version, the two texts, the count and the palettes, through any archive at
    // the archive's version (which the file's version field names).
    static void WriteContent(DB_Archive& archive, const std::vector<CM_Palette*>& palettes,
                             const UT_String& copyright, const UT_String& name);

    [[nodiscard]] const PL_FileSpec& GetPath() const noexcept { return m_path; }
    // Why the last Write failed; empty after a success.
    [[nodiscard]] const UT_String& GetErrorText() const noexcept { return m_errorText; }

private:
    [[nodiscard]] std::vector<CM_Palette*> CollectPalettes() const;
    void Discard();

    DB_File m_file;
    DB_Archive m_archive;
    CM_PaletteList* m_paletteList = nullptr;  // not owned
    std::vector<UT_UniqueId> m_ids;
    UT_String m_copyright;
    UT_String m_authorName;
    PL_FileSpec m_path;
    std::unique_ptr<DB_FileTransaction> m_transaction;  // while a temporary file waits for its commit
    PL_FileSpec m_temporary;
    UT_String m_errorText;
};
