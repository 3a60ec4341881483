// Reads arbitrary bytes as a font file through the font manager: the scan names its faces, and
// every family found hands out glyph strokes, boxes, advances, kerning and metrics for a few
// characters taken from the bytes. Whatever the bytes, nothing crashes and every stroke
// stream walks to its end with known opcodes.
#include "drawing/text/FM_Style.h"
#include "drawing/text/FontManagerWrap.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Glyph queries per input: enough to reach decomposition, kerning and the style fallback.
constexpr std::size_t kMaxCharacters = 8;

void walk(FontManagerWrap& manager, std::int32_t family, std::int32_t style, char16_t c) {
    FM_const_StrokeIterator it, end;
    (void)manager.getGlyphStrokes(family, style, c, it, end);
    for (int steps = 0; it != end; ++steps) {
        ++it;
        if (it.GetType() < FM_const_StrokeIterator::kMoveTo || it.GetType() > FM_const_StrokeIterator::kCubicTo)
            std::abort();
        if (steps > 1'000'000) std::abort();  // a stream never loops
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/fontfile_fuzz_" + std::to_string(::getpid()) + ".ttf";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    FontManagerWrap manager(std::make_unique<FM_FixedFontFileSource>(std::vector<std::string>{path}));
    manager.scanFonts();
    const auto families = static_cast<std::int32_t>(manager.getFamilyList().size());
    for (std::int32_t family = 0; family < families; ++family) {
        for (std::size_t i = 0; i < kMaxCharacters; ++i) {
            const char16_t c = i < size ? static_cast<char16_t>(u' ' + data[size - 1 - i] % 96) : u'A';
            walk(manager, family, FM_Style::kPlain, c);
            GR_BoundingBox box;
            std::int32_t advance = 0, x = 0, y = 0;
            (void)manager.getGlyphBox(family, FM_Style::kPlain, c, box);
            (void)manager.getAdvance(family, FM_Style::kPlain, c, advance);
            (void)manager.getKerning(family, FM_Style::kPlain, c, u'B', 72.0f, x, y);
        }
        std::int32_t style = 3;
        (void)manager.findAvailableStyle(family, style);
        std::int32_t unitsPerEm = 0;
        FM_SizeMetrics metrics;
        (void)manager.getFaceMetrics(family, FM_Style::kBold, unitsPerEm, metrics);
    }
    return 0;
}
