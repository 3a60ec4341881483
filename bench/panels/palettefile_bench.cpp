// Palette files: writing and reading 20 palettes of 500 entries (gradients of three stops
// in two styles) with ten 256 x 256 textures through CUI_PaletteFileWriter and
// CUI_PaletteFileReader on disk, beside the archive reading the same bytes from memory as a
// plain object stream (the least a read of these objects can cost). Goal: the import read
// under 200 ms.

#include "panels/palette/CUI_PaletteFileReader.h"
#include "panels/palette/CUI_PaletteFileWriter.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_RegisterColorTypes.h"
#include "color/CM_Texture.h"

#include "bitmap/BM_PixelMap.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "platform/UT_StringUtils.h"

#include "tests/support/BitmapBudget.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times saving and loading palettes against one shared Fixture, which is built on the first call
// of fixture() and so outside the timed loops. Its constructor fills the list, writes it to a file
// in the temporary folder, loads the file's bytes back and finds where the palettes start in them.
// BM_ArchivePlainObjectStream parses that tail from memory, while BM_PaletteFile reads or rewrites
// the file itself. The file stays on disk until the fixture is destroyed at program exit.
constexpr int kPalettes = 20;
constexpr int kEntriesPerPalette = 500;
constexpr int kTextures = 10;
constexpr int kTextureSize = 256;
constexpr std::int64_t kBitmapBudgetBytes = 512 * 1024 * 1024;

std::unique_ptr<BM_UncompressedBitmap> makeTexture(int seed) {
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(kTextureSize, kTextureSize);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // The first byte wraps at 256 and shifts with the seed, so the textures differ: at x =
            // 255, seed 0 gives 255 and seed 9 gives 8.
            const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(x + seed), static_cast<std::uint8_t>(y), 60, 255};
            map->SetPixelBytes(x, y, pixel);
        }
    return map;
}

struct Fixture {
    CM_PaletteList list{true};
    std::vector<UT_UniqueId> ids;
    PL_FileSpec path;
    std::vector<std::uint8_t> bytes;  // the file written
    std::size_t bodyOffset = 0;       // where the palette count starts

    Fixture() {
        DB_RegisterPersistenceTypes();
        CM_RegisterColorTypes();
        InstallBitmapBudget(kBitmapBudgetBytes);
        for (int p = 0; p < kPalettes; ++p) {
            CM_Palette* palette = list.CreatePalette(u"Palette", u"Day");
            const UT_UniqueId day = palette->GetCurrentFlavourVersion();
            for (int c = 0; c < kEntriesPerPalette; ++c) {
                auto color = std::make_unique<CM_Color>(day, u"colour", CM_Color::kLinear, UT_UniqueId(), false);
                // The stops land at 0, 0.5 and 1. The first colour byte wraps, so entry 300 gets
                // 44, the same as entry 44.
                for (int s = 0; s < 3; ++s)
                    color->AddGradientStop(day, {s * 0.5, {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(s), 9, 255}});
                palette->AppendColor(std::move(color));
            }
            // Palettes 0 to 9 get one texture after their 500 gradients, 501 colours in all; the
            // other ten hold gradients alone.
            if (p < kTextures) palette->AppendColor(std::make_unique<CM_Texture>(day, u"texture", makeTexture(p), true));
            // Comes after the colours, so that they are there when the style is duplicated.
            palette->DuplicateFlavour(u"Night");
            ids.push_back(palette->GetId());
        }
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "bench_palettefile.qxpl";
        path = PL_FileSpec(UT_WStringFromCString(file.string()));
        CUI_PaletteFileWriter writer(&list, ids, path);
        // Without the file the benchmarks have no input, so the run ends at once.
        if (!writer.Write()) std::abort();
        // Binary mode keeps the bytes as written; text mode translates line ends on some
        // platforms.
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Header and NUL, version, two empty-or-short texts: found by reading them once.
        DB_MemFile memory;
        memory.Write(bytes.data(), bytes.size());
        memory.Rewind();
        DB_Archive archive(&memory, true);
        (void)archive.ReadCString();
        (void)archive.ReadInt32();
        (void)archive.ReadString();
        (void)archive.ReadString();
        // The offset is what the reads above consumed: with 1,000 bytes in all and 960 left, the
        // palette count starts at 40.
        bodyOffset = bytes.size() - static_cast<std::size_t>(memory.GetRemaining());
    }
    ~Fixture() { std::filesystem::remove(std::filesystem::path(path.ToNarrowString())); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// First: the writes below leave the file system and the bitmap budget busy for a while.
void BM_ArchivePlainObjectStream(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        DB_MemFile memory;
        // This copy into the memory file is timed too, as is freeing the palettes at the end of
        // the pass.
        memory.Write(f.bytes.data() + f.bodyOffset, f.bytes.size() - f.bodyOffset);
        memory.Rewind();
        DB_Archive archive(&memory, true);
        // Must be read first: bodyOffset points at the count, and the palettes follow it.
        const std::int32_t count = archive.ReadInt32();
        std::vector<std::unique_ptr<CM_Palette>> palettes;
        for (std::int32_t i = 0; i < count; ++i) palettes.push_back(archive.ReadNewObjectOf<CM_Palette>());
        benchmark::DoNotOptimize(palettes.data());
    }
    // Counts the whole file, although the pass leaves out the header, so that the rate has the
    // same base as in BM_PaletteFile.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.bytes.size()));
}
BENCHMARK(BM_ArchivePlainObjectStream)->Unit(benchmark::kMillisecond);

void BM_PaletteFile(benchmark::State& state) {
    Fixture& f = fixture();
    const bool write = state.range(0) == 1;
    for (auto _ : state) {
        if (write) {
            CUI_PaletteFileWriter writer(&f.list, f.ids, f.path);
            if (!writer.Write()) state.SkipWithError("write failed");
        } else {
            // New for each pass, so the size check below sees this pass's palettes alone.
            std::vector<std::unique_ptr<CM_Palette>> palettes;
            CUI_PaletteFileReader reader(f.path);
            // A read that reports success but brings in a number of palettes other than 20 counts
            // as failed.
            if (!reader.Read(palettes) || palettes.size() != kPalettes) state.SkipWithError("read failed");
            benchmark::DoNotOptimize(palettes.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.bytes.size()));
}
// Argument 0 reads and 1 writes. The read case is listed first and uses the file left by the
// fixture; the write case then replaces it with the same palettes.
BENCHMARK(BM_PaletteFile)->Arg(0)->Arg(1)->ArgNames({"write"})->Unit(benchmark::kMillisecond);

}  // namespace
