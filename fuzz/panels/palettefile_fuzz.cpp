// Reads arbitrary bytes as a palette file: the header text, the version, the two texts and
// the palettes with their styles, colours and textures. Whatever the bytes, the reader either
// gives palettes or gives nothing (no exception leaves it), and a refusal leaves the caller's
// list as it was. Palettes read are written again as a palette file and read back: that
// must succeed with as many palettes. The seeds (tests/panels/data/make_palette_files.py)
// are files of versions 54, 57 and 58, with and without textures. No project is current,
// so no texture file is read or written.

#include "panels/palette/CUI_PaletteFileFormat.h"
#include "panels/palette/CUI_PaletteFileReader.h"
#include "panels/palette/CUI_PaletteFileWriter.h"

#include "color/CM_Palette.h"
#include "color/CM_RegisterColorTypes.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "tests/support/BitmapBudget.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr std::int64_t kBitmapBudgetBytes = 64 * 1024 * 1024;

bool setUp() {
    DB_RegisterPersistenceTypes();
    CM_RegisterColorTypes();
    InstallBitmapBudgetOnce(kBitmapBudgetBytes);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    DB_MemFile file;
    file.Write(data, size);
    file.Rewind();

    std::vector<std::unique_ptr<CM_Palette>> palettes;
    palettes.push_back(std::make_unique<CM_Palette>(u"Caller's", u"Style"));
    CUI_PaletteFileReader reader{PL_FileSpec()};
    if (!reader.ReadStream(file, palettes)) {
        if (palettes.size() != 1) std::abort();
        return 0;
    }
    palettes.erase(palettes.begin());

    std::vector<CM_Palette*> read;
    for (const auto& palette : palettes) read.push_back(palette.get());
    DB_MemFile again;
    {
        DB_Archive archive(&again, true);
        archive.SetVersion(CUI_PaletteFileFormat::kPaletteFileVersion);
        CUI_PaletteFileWriter::WriteContent(archive, read, reader.GetCopyright(), reader.GetAuthorName());
    }
    again.Rewind();
    std::vector<std::unique_ptr<CM_Palette>> reread;
    CUI_PaletteFileReader second{PL_FileSpec()};
    if (!second.ReadStream(again, reread) || reread.size() != palettes.size()) std::abort();
    return 0;
}
