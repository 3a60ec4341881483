// Lays out arbitrary bytes as a text layer's stream of text runs and format records, as a
// stored or pasted text brings them in. The first 16 bytes are the layout settings (wrapping
// width, alignment, first-line indent, line spacing, selection, outer matrix); the rest is the
// stream. Every mode must run without fault over whatever part of the stream is well formed,
// and the results must agree: one origin and one hit point per character, the line table
// counting every character once, at most one selection box per line, finite coordinates.
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/text/FontManagerWrap.h"
#include "drawing/text/GR_TextCursor.h"
#include "drawing/text/GR_TextLine.h"
#include "drawing/text/GR_TextStream.h"

#include "geometry/GR_Matrix2d.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kSettingsBytes = 16;

std::int32_t read16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | p[1] << 8); }

bool finite(GR_Point2d p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Characters in runs up to the first malformed record: what the walk lays out.
std::int32_t countCharacters(const GR_TextStream& stream) {
    std::int64_t count = 0;
    for (std::size_t pos = 0; pos < stream.GetSize();) {
        const std::optional<std::size_t> size = stream.RecordSize(pos);
        if (!size) break;
        if (stream.IsRun(pos)) count += stream.RunLength(pos);
        pos += *size;
    }
    return static_cast<std::int32_t>(count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>(
                                   std::vector<std::string>{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})),
                               true);
    (void)ready;
    if (size < kSettingsBytes) return 0;
    const std::uint8_t* settings = data;
    GR_TextStream stream(std::vector<std::uint8_t>(data + kSettingsBytes, data + size));
    GR_TextCursor cursor(&stream);

    const std::int32_t width = (settings[0] & 1) != 0 ? read16(settings + 1) * 4 : -1;
    const std::int32_t alignment = settings[3] % 5;  // 4: not an alignment, laid out as left
    const std::int32_t indent = read16(settings + 4);
    const std::int32_t spacing = read16(settings + 6);
    const std::int32_t first = read16(settings + 8);
    const std::int32_t last = first + read16(settings + 10);
    GR_Matrix2d outer;
    outer.Translate({static_cast<double>(static_cast<std::int8_t>(settings[12])), 7.0});
    const GR_Matrix2d* matrix = (settings[0] & 2) != 0 ? &outer : nullptr;
    cursor.m_position = read16(settings + 13);
    const std::int32_t characters = countCharacters(stream);

    const auto layout = [&](std::int32_t mode, const GR_TextLayoutOutput& output) {
        return cursor.Layout(mode, matrix, first, last, width, alignment, 0, 0, indent, spacing, output);
    };

    std::vector<GR_TextLine> lines;
    GR_TextLayoutOutput lineOutput;
    lineOutput.lines = &lines;
    if (!layout(GR_TextCursor::kLayoutLines, lineOutput)) return 0;
    std::int64_t counted = 0;
    for (const GR_TextLine& line : lines) {
        if (line.count < 0 || !std::isfinite(line.width)) std::abort();
        counted += line.count;
    }
    if (lines.empty() || counted != characters) std::abort();

    GR_BoundingBox box;
    GR_TextLayoutOutput boxOutput;
    boxOutput.box = &box;
    if (!layout(GR_TextCursor::kLayoutBox, boxOutput) || box.IsEmpty()) std::abort();
    if (!finite(box.GetMin()) || !finite(box.GetMax())) std::abort();

    for (const std::int32_t mode : {GR_TextCursor::kLayoutOrigins, GR_TextCursor::kLayoutHitPoints}) {
        std::vector<GR_Point2d> points;
        GR_TextLayoutOutput output;
        output.points = &points;
        if (!layout(mode, output) || points.size() != static_cast<std::size_t>(characters)) std::abort();
        for (const GR_Point2d& p : points)
            if (!finite(p)) std::abort();
    }

    std::vector<GR_BoundingBox> boxes;
    GR_TextLayoutOutput boxesOutput;
    boxesOutput.boxes = &boxes;
    if (!layout(GR_TextCursor::kLayoutSelectionBoxes, boxesOutput) || boxes.size() > lines.size()) std::abort();

    GR_TextCaret caret;
    GR_TextLayoutOutput caretOutput;
    caretOutput.caret = &caret;
    if (!layout(GR_TextCursor::kLayoutCaret, caretOutput) || !finite(caret.bottom) || !finite(caret.top))
        std::abort();

    // The outlines, of every character and of the selection, into a drawing's layer.
    for (const std::int32_t mode : {GR_TextCursor::kLayoutStrokes, GR_TextCursor::kLayoutSelectionStrokes}) {
        GR_VectorDrawingObj drawing;
        auto layer = std::make_unique<GR_Layer>(&drawing);
        GR_TextLayoutOutput output;
        output.layer = layer.get();
        if (!layout(mode, output)) std::abort();
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        (void)drawing.InsertLayerNode(UT_NodePath{0, 0}, node);
        (void)drawing.GetBoundingBox();
    }
    return 0;
}
