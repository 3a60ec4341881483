// A text layer of 10,000 characters in mixed formats (two families, bold and italic, three
// sizes, kerning, letter spacing, four colours, wrapped at a fixed width) timed beside
// FreeType loading and decomposing the same 10,000 glyphs again, which is what every layout
// and draw would pay without the font manager's caches.
//
// BM_TextLayoutAndDrawVsFreeType: after the first draw (glyphs cached, outlines converted,
// display object built), one iteration lays the text out (its box: the line table and the
// box walk over every glyph) and draws it again through the text renderer. The counter
// freetype/ours is the ratio of the total times (above 1: we are faster).
// BM_TextConvertVsFreeType: what a change of the text costs before tessellation: the line
// table and the outline conversion of every glyph into a new drawing, from the caches.
// Both are timed on the thread's CPU clock, so that a loaded machine does not charge one side
// for time it spent descheduled.

// GCC 12 takes the release of a colour reference, inlined here, for a delete of a non-heap
// object (the shared base sits at an offset in GR_Color): a false positive of optimised builds.
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_RendererAdaptorObj.h"
#include "drawing/render/GR_TextLayerRenderer.h"

#include "drawing/GR_Layer.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/text/FM_Style.h"
#include "drawing/text/FontManagerWrap.h"
#include "drawing/text/GR_TextLayer.h"
#include "platform/UT_StringUtils.h"
#include "canvas/VS_Canvas.h"

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kFolder = "/usr/share/fonts/truetype/dejavu/";
const std::vector<std::string> kFiles = {
    kFolder + "DejaVuSans.ttf",       kFolder + "DejaVuSans-Bold.ttf",       kFolder + "DejaVuSans-Oblique.ttf",
    kFolder + "DejaVuSans-BoldOblique.ttf", kFolder + "DejaVuSerif.ttf", kFolder + "DejaVuSerif-Bold.ttf",
    kFolder + "DejaVuSerif-Italic.ttf", kFolder + "DejaVuSerif-BoldItalic.ttf"};
constexpr int kCharacters = 10000;
const std::u16string kWords =
    u"The quick brown fox jumps over the lazy dog; PACK MY BOX WITH FIVE DOZEN LIQUOR JUGS 0123456789 "
    u"Sphinx of black quartz, judge my vow! AV Wa To ";

// A canvas that keeps its matrices and draws nothing.
class NullCanvas : public VS_Canvas {
public:
    void LoadProjectionMatrix(const VS_Matrix4& m) override { m_projection = m; }
    void LoadModelViewMatrix(const VS_Matrix4& m) override { m_modelView = m; }
    void GetProjectionMatrix(VS_Matrix4& out) const override { out = m_projection; }
    void GetModelViewMatrix(VS_Matrix4& out) const override { out = m_modelView; }
    [[nodiscard]] double GetOriginDepth() const override { return 0.0; }

private:
    VS_Matrix4 m_projection = VS_Matrix4::MakeIdentity();
    VS_Matrix4 m_modelView = VS_Matrix4::MakeIdentity();
};

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// One character as FreeType sees it: the face of its family and style, and its code.
struct Glyph {
    FT_Face face = nullptr;
    char16_t code = 0;
};

// The text layer with its context, and the same glyphs opened directly with FreeType.
struct TextSetup {
    NullCanvas canvas;
    GR_GraphicOps ops{GR_GetDefaultRendererAdaptor()};
    GR_TextLayer text;
    FT_Library library = nullptr;
    std::map<std::pair<std::string, std::int32_t>, FT_Face> faces;  // (family, style)
    std::vector<Glyph> glyphs;
    bool ok = true;

    TextSetup() {
        static const bool registered = (GR_RegisterDrawingTypes(), true);
        static_cast<void>(registered);
        FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>(kFiles));
        ops.SetCanvas(&canvas);
        VS_Matrix4 projection;
        projection.SetScale(0.001f, 0.001f, 1.0f);
        ops.SetProjectionMatrix(projection);

        // Chunks of three to nine characters, each in the next of a cycle of formats.
        text.SetFixedWidth(true);
        text.SetWidth(20000.0);
        int written = 0;
        for (int chunk = 0; written < kCharacters; ++chunk) {
            const int length = std::min(3 + chunk % 7, kCharacters - written);
            std::u16string piece;
            for (int i = 0; i < length; ++i)
                piece.push_back(kWords[static_cast<std::size_t>(written + i) % kWords.size()]);
            ok = ok && text.SetFont(chunk % 5 == 4 ? 1 : 0) && text.SetBold(chunk % 3 == 1) &&
                 text.SetItalic(chunk % 4 == 2) && text.SetSize(chunk % 3 == 0 ? 24 : chunk % 3 == 1 ? 36 : 48) &&
                 text.SetKerning(chunk % 2 == 0) && text.SetSpacing(chunk % 6 == 5 ? 2 : 0) &&
                 text.SetColorId(static_cast<std::uint64_t>(1 + chunk % 4)) && text.InsertText(piece);
            written += length;
            if (chunk % 40 == 39 && written < kCharacters) {
                ok = ok && text.InsertChar(GR_TextLayer::kLineBreak);
                ++written;
            }
        }

        if (FT_Init_FreeType(&library) != 0) {
            ok = false;
            return;
        }
        for (const std::string& file : kFiles) {
            FT_Face face = nullptr;
            if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
                ok = false;
                continue;
            }
            FT_Set_Char_Size(face, 0, 72 * 64, 0, 0);
            const std::int32_t style = FM_Style::FromFlags((face->style_flags & FT_STYLE_FLAG_BOLD) != 0,
                                                           (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0);
            // The manager keeps family names in lower case.
            std::string name = face->family_name;
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            faces[{name, style}] = face;
        }
        // The glyphs of the layer's characters, each in the face its format chooses.
        const GR_TextStream& stream = text.GetStream();
        GR_TextFormat format;
        for (std::size_t pos = 0; pos < stream.GetSize();) {
            const std::optional<std::size_t> size = stream.RecordSize(pos);
            if (!size) break;
            if (!stream.IsRun(pos)) {
                stream.ApplyRecord(pos, format);
            } else {
                std::int32_t style = FM_Style::FromFlags(format.bold, format.italic);
                (void)GR_TextLayer::ChooseStyle(format.font, format.bold, format.italic, style);
                UT_String family;
                (void)FontManagerWrap::instance().getFamilyName(format.font, family);
                const auto found = faces.find({UT_CStringFromWString(family), style});
                if (found == faces.end()) ok = false;
                for (std::uint32_t k = 0; k < stream.RunLength(pos); ++k)
                    glyphs.push_back({found != faces.end() ? found->second : nullptr, stream.RunChar(pos, k)});
            }
            pos += *size;
        }
        if (glyphs.size() < static_cast<std::size_t>(kCharacters)) ok = false;
    }
    ~TextSetup() {
        if (library != nullptr) FT_Done_FreeType(library);
        FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>());
    }
    TextSetup(const TextSetup&) = delete;
    TextSetup& operator=(const TextSetup&) = delete;

    // Loads and decomposes every glyph again; the sum keeps the work from being dropped.
    [[nodiscard]] std::int64_t DecomposeWithFreeType() const {
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector* p, void* u) {
            *static_cast<std::int64_t*>(u) += p->x;
            return 0;
        };
        funcs.line_to = funcs.move_to;
        funcs.conic_to = [](const FT_Vector*, const FT_Vector* p, void* u) {
            *static_cast<std::int64_t*>(u) += p->x;
            return 0;
        };
        funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector* p, void* u) {
            *static_cast<std::int64_t*>(u) += p->x;
            return 0;
        };
        std::int64_t sum = 0;
        for (const Glyph& glyph : glyphs) {
            if (glyph.face == nullptr || glyph.code == GR_TextLayer::kLineBreak) continue;
            if (FT_Load_Glyph(glyph.face, FT_Get_Char_Index(glyph.face, glyph.code), FT_LOAD_NO_BITMAP) != 0) continue;
            sum += glyph.face->glyph->advance.x;
            FT_Outline_Decompose(&glyph.face->glyph->outline, &funcs, &sum);
        }
        return sum;
    }
};

void Report(benchmark::State& state, double ours, double peer) {
    state.counters["ours_ms"] = benchmark::Counter(1000.0 * ours / static_cast<double>(state.iterations()));
    state.counters["freetype_ms"] = benchmark::Counter(1000.0 * peer / static_cast<double>(state.iterations()));
    state.counters["freetype/ours"] = benchmark::Counter(ours > 0.0 ? peer / ours : 0.0);
}

void BM_TextLayoutAndDrawVsFreeType(benchmark::State& state) {
    TextSetup setup;
    if (!setup.ok) {
        state.SkipWithError("fonts or text");
        return;
    }
    GR_TextLayerRenderer::RenderText(setup.ops, setup.text);
    double ours = 0.0;
    double peer = 0.0;
    double layout = 0.0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        const GR_BoundingBox box = setup.text.GetBoundingBox();
        const double tBox = ThreadSeconds();
        GR_TextLayerRenderer::RenderText(setup.ops, setup.text);
        const double t1 = ThreadSeconds();
        layout += tBox - t0;
        benchmark::DoNotOptimize(box);
        benchmark::DoNotOptimize(setup.DecomposeWithFreeType());
        const double t2 = ThreadSeconds();
        ours += t1 - t0;
        peer += t2 - t1;
    }
    if (setup.text.GetDisplayCache().size() != 1) state.SkipWithError("the display object was built again");
    Report(state, ours, peer);
    state.counters["layout_ms"] = benchmark::Counter(1000.0 * layout / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TextLayoutAndDrawVsFreeType)->Unit(benchmark::kMillisecond);

void BM_TextConvertVsFreeType(benchmark::State& state) {
    TextSetup setup;
    if (!setup.ok) {
        state.SkipWithError("fonts or text");
        return;
    }
    (void)setup.text.ConvertToDrawing();
    double ours = 0.0;
    double peer = 0.0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        const std::unique_ptr<GR_VectorDrawingObj> drawing = setup.text.ConvertToDrawing();
        const double t1 = ThreadSeconds();
        benchmark::DoNotOptimize(drawing->GetLayerAt(0)->GetStrokeCount());
        benchmark::DoNotOptimize(setup.DecomposeWithFreeType());
        const double t2 = ThreadSeconds();
        ours += t1 - t0;
        peer += t2 - t1;
    }
    Report(state, ours, peer);
}
BENCHMARK(BM_TextConvertVsFreeType)->Unit(benchmark::kMillisecond);

}  // namespace
