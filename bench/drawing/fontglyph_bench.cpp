// Glyph strokes of a line of text through the font manager (cached after the first pass)
// beside FreeType loading and decomposing the same glyphs each time, which is what layout and
// drawing would pay without the cache.
#include "drawing/text/FM_Style.h"
#include "drawing/text/FontManagerWrap.h"

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <string>

namespace {

// Both benchmarks walk the same characters of the same font and sum x coordinates, so that the
// outline data is really read and the work cannot be optimised away. One asks a font manager for
// stroke iterators, the other drives FreeType directly through outline callbacks.
const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::u16string kLine = u"The quick brown fox jumps over the lazy dog, 0123456789!";

void BM_ManagerCachedStrokes(benchmark::State& state) {
    FontManagerWrap manager(std::make_unique<FM_FixedFontFileSource>(std::vector<std::string>{kFont}));
    // The fonts are scanned before the loop, which keeps the scan out of the timing.
    manager.scanFonts();
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const char16_t c : kLine) {
            FM_const_StrokeIterator it, end;
            (void)manager.getGlyphStrokes(0, FM_Style::kPlain, c, it, end);
            while (it != end) {
                ++it;
                sum += it.GetCoord(0);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ManagerCachedStrokes);

void BM_FreeTypeDecomposeEachTime(benchmark::State& state) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFont.c_str(), 0, &face) != 0) {
        state.SkipWithError("font");
        return;
    }
    // FreeType takes the size in 64ths of a point, so 72 * 64 = 4,608 means 72 points; the zero
    // width follows the height, and zero resolutions mean 72 dpi, giving 72 pixels per em.
    FT_Set_Char_Size(face, 0, 72 * 64, 0, 0);
    FT_Outline_Funcs funcs{};
    // The user pointer is the running sum, and returning 0 lets the decomposition go on. The curve
    // callbacks skip their control points and add just the end point.
    funcs.move_to = [](const FT_Vector* p, void* u) { *static_cast<std::int64_t*>(u) += p->x; return 0; };
    funcs.line_to = funcs.move_to;
    funcs.conic_to = [](const FT_Vector*, const FT_Vector* p, void* u) { *static_cast<std::int64_t*>(u) += p->x; return 0; };
    funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector* p, void* u) {
        *static_cast<std::int64_t*>(u) += p->x;
        return 0;
    };
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const char16_t c : kLine) {
            // Without embedded bitmaps a glyph loads as an outline, which the decomposition needs;
            // a glyph that fails to load is skipped.
            if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_BITMAP | FT_LOAD_PEDANTIC) != 0) continue;
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &sum);
        }
        benchmark::DoNotOptimize(sum);
    }
    // Closing the library also releases the face opened from it.
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeDecomposeEachTime);

}  // namespace
