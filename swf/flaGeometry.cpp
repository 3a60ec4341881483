// SWF shapes: building, writing (DefineShape3) and decoding (DefineShape 1..3).
//
// Writing turns each group's paths into shape records. Points become twips by the stream's
// factor (20 × coordinate scale), rounded half away from zero; the pen is tracked in twips so
// every edge's delta is exact against what was written before. An edge record holds deltas of
// at most 17 bits (a 4-bit NumBits − 2 field): a longer straight edge is written as several
// equal ones, a longer curve is halved (de Casteljau) until each half fits. A path that draws
// nothing (the same fill on both sides and no line) is skipped; a style-change record is only
// written when the styles or the pen position change.
//
// Decoding reads the stored tag body record by record. The body is bounded: running out of
// bytes before the end record, or meeting a fill kind the format does not have, ends the shape
// with the paths read so far. Style indices beyond the group's lists give no style.
#include "swf/flaGeometry.h"

#include "swf/flaDump.h"
#include "swf/flaRead.h"
#include "swf/flaTagCode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::int64_t kFlaMaxEdgeDelta = 65535;      // a 17-bit signed field
constexpr double kFlaMaxTwips = 1073741823.0;          // 2^30 − 1: fits the 31-bit fields
// Limits the recursion depth of the curve halving, not the number of pieces. Each halving at least
// halves the deltas, apart from rounding, so twips inside the clamped range fit after about 16
// levels and the limit is only a backstop.
constexpr int kFlaMaxCurveSplits = 24;
constexpr std::uint8_t kFlaLinearCode = 0x10;
constexpr std::uint8_t kFlaRadialCode = 0x12;
constexpr std::uint8_t kFlaFocalRadialCode = 0x13;  // DefineShape4 only
constexpr std::uint8_t kFlaRepeatingBitmapCode = 0x40;
constexpr std::uint8_t kFlaClippedBitmapCode = 0x41;
constexpr std::uint8_t kFlaLastBitmapCode = 0x43;
constexpr std::uint8_t kFlaExtendedCount = 0xFF;

// The shape ends at a fill kind the format does not have.
struct flaShapeRefused {};

// Half a unit is added in the direction of the sign and the fraction cut off, so 2.5 gives 3 and
// -2.5 gives -3. The NaN test must come before the cast, which is undefined for NaN; infinities
// end at the clamp.
std::int64_t flaRoundTwips(double scaled, bool negative) {
    const double rounded = std::trunc(scaled + (negative ? -0.5 : 0.5));
    if (std::isnan(rounded)) return 0;
    return static_cast<std::int64_t>(std::clamp(rounded, -kFlaMaxTwips, kFlaMaxTwips));
}

struct flaTwips {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const flaTwips&) const = default;
};

// Every path point becomes twips here, from its absolute position alone, so two paths that share a
// point also share its twips and no gap opens between them.
flaTwips flaToTwips(const flaDump& dump, std::pair<float, float> point) {
    const float factor = static_cast<float>(dump.GetTwipsFactor());
    return {flaRoundTwips(static_cast<double>(point.first * factor), point.first < 0.0f),
            flaRoundTwips(static_cast<double>(point.second * factor), point.second < 0.0f)};
}

std::int64_t flaMagnitude(std::int64_t v) { return v < 0 ? -v : v; }

void flaWriteStraightEdge(flaDump& dump, std::int64_t dx, std::int64_t dy) {
    const std::int64_t largest = std::max(flaMagnitude(dx), flaMagnitude(dy));
    if (largest == 0) return;
    // The number of pieces is rounded up, so that each piece fits the field: 131071 gives 3
    // pieces, 65535 gives 1.
    const std::int64_t pieces = (largest + kFlaMaxEdgeDelta - 1) / kFlaMaxEdgeDelta;
    for (std::int64_t i = 1; i <= pieces; ++i) {
        // Each piece is the difference of two truncated running positions, so the pieces add up to
        // the exact delta. For dx = 131071 in 3 pieces the positions are 43690, 87380 and 131071,
        // and the pieces 43690, 43690 and 43691.
        const auto px = static_cast<std::int32_t>(dx * i / pieces - dx * (i - 1) / pieces);
        const auto py = static_cast<std::int32_t>(dy * i / pieces - dy * (i - 1) / pieces);
        const int bits = flaDump::SignedWidth(std::max(flaMagnitude(px), flaMagnitude(py)));
        dump.WriteBit(1);
        dump.WriteBit(1);
        dump.WriteUnsignedBits(static_cast<std::uint32_t>(bits - 2), 4);
        // A set bit announces a general line with both deltas. Otherwise a second bit tells
        // vertical (1) from horizontal (0) and only the delta that is not zero follows.
        if (px != 0 && py != 0) {
            dump.WriteBit(1);
            dump.WriteSignedBits(px, bits);
            dump.WriteSignedBits(py, bits);
        } else if (px == 0) {
            dump.WriteBit(0);
            dump.WriteBit(1);
            dump.WriteSignedBits(py, bits);
        } else {
            dump.WriteBit(0);
            dump.WriteBit(0);
            dump.WriteSignedBits(px, bits);
        }
    }
}

std::int64_t flaRoundHalfAway(double v) { return flaRoundTwips(v, v < 0.0); }

// A quadratic from the pen through control to end, all in twips; halved until it fits.
void flaWriteCurvedEdge(flaDump& dump, flaTwips& pen, double cx, double cy, double ex, double ey, int depth) {
    // The halving keeps its points as doubles and rounds them only here, so rounding errors don't
    // pile up from level to level. The deltas are then taken from the pen, which is the rounded
    // end of the piece before.
    const flaTwips control{flaRoundHalfAway(cx), flaRoundHalfAway(cy)};
    const flaTwips end{flaRoundHalfAway(ex), flaRoundHalfAway(ey)};
    const std::int64_t cdx = control.x - pen.x;
    const std::int64_t cdy = control.y - pen.y;
    const std::int64_t adx = end.x - control.x;
    const std::int64_t ady = end.y - control.y;
    const std::int64_t largest =
        std::max({flaMagnitude(cdx), flaMagnitude(cdy), flaMagnitude(adx), flaMagnitude(ady)});
    // Control and end both lie on the pen, so there is nothing to draw and the pen is already
    // right.
    if (largest == 0) return;
    if (largest > kFlaMaxEdgeDelta) {
        if (depth >= kFlaMaxCurveSplits) {
            flaWriteStraightEdge(dump, end.x - pen.x, end.y - pen.y);
            pen = end;
            return;
        }
        // The pen is copied before the first recursive call moves it. For x values 0, 100000,
        // 200000 the control delta of 100000 is too long; the midpoints are 50000, 150000 and
        // 100000, which gives two curves whose deltas are all 50000.
        const double sx = static_cast<double>(pen.x);
        const double sy = static_cast<double>(pen.y);
        const double q0x = (sx + cx) / 2, q0y = (sy + cy) / 2;
        const double q1x = (cx + ex) / 2, q1y = (cy + ey) / 2;
        const double mx = (q0x + q1x) / 2, my = (q0y + q1y) / 2;
        // The halves must be written in this order: the first leaves the pen at the rounded
        // middle, where the second starts.
        flaWriteCurvedEdge(dump, pen, q0x, q0y, mx, my, depth + 1);
        flaWriteCurvedEdge(dump, pen, q1x, q1y, ex, ey, depth + 1);
        return;
    }
    const int bits = flaDump::SignedWidth(largest);
    dump.WriteBit(1);
    dump.WriteBit(0);
    dump.WriteUnsignedBits(static_cast<std::uint32_t>(bits - 2), 4);
    // The control point is relative to the pen and the end point relative to the control point,
    // not to the pen. All four share the width of the largest.
    for (std::int64_t v : {cdx, cdy, adx, ady}) dump.WriteSignedBits(static_cast<std::int32_t>(v), bits);
    pen = end;
}

void flaWriteColor(flaDump& dump, const std::uint8_t color[4]) {
    for (int i = 0; i < 4; ++i) dump.WriteU8(color[i]);
}

// Counts up to 254 take one byte. From 255 on, the byte 0xFF announces a 16-bit count, so 300 is
// written as 0xFF and then 300; flaReadCount does the reverse.
void flaWriteCount(flaDump& dump, std::size_t count) {
    if (count < kFlaExtendedCount) {
        dump.WriteU8(static_cast<std::uint8_t>(count));
    } else {
        dump.WriteU8(kFlaExtendedCount);
        dump.WriteU16(static_cast<std::uint16_t>(std::min<std::size_t>(count, 65535)));
    }
}

std::int32_t flaReadCount(flaRead& in) {
    const std::uint8_t count = in.ReadU8();
    return count == kFlaExtendedCount ? in.ReadU16() : count;
}

bool flaSameColorId(const std::uint32_t a[2], const std::uint32_t b[2]) { return a[0] == b[0] && a[1] == b[1]; }

// The reader state of one shape body.
class flaShapeReader {
public:
    // The reader only borrows the shape, the group and the stream, so all of them must outlive it.
    // The group is the one that receives paths and resolves style indices; a record with new
    // styles replaces it.
    flaShapeReader(flaGeometry& shape, flaShapeGroup* group, flaRead& in) : m_shape(shape), m_group(group), m_in(in) {}

    // False at the end record.
    bool ReadRecord();
    void FinishPath();

    // Widths in bits of the style indices in the records. The caller sets them from the stream
    // before the first ReadRecord; a record with new styles replaces them.
    int fillBits = 0;
    int lineBits = 0;

private:
    // The pen stays in whole twips and is scaled only when a point is taken, so a long run of
    // edges gathers no floating-point error.
    [[nodiscard]] std::pair<float, float> PenPoint() const {
        const float u = m_in.GetCoordinateScale();
        return {static_cast<float>(m_penX) * u, static_cast<float>(m_penY) * u};
    }
    void StartList() {
        if (!m_points) m_points = std::make_unique<flaPointList>();
    }
    // A path is all straight or all curved, so a change of edge kind ends the path and starts the
    // next at the pen. FinishPath must run before m_straight changes, because it stores that value
    // with the finished path.
    void Restart(int straight) {
        if (m_straight != straight) {
            FinishPath();
            StartList();
            m_points->push_back(PenPoint());
            m_straight = straight;
        }
        StartList();
    }
    // Indices count from 1, and 0 stands for no style. The lookup uses the current group, whose
    // lists restart at 1 after each record with new styles.
    [[nodiscard]] flaStyle* Style(bool line, std::int32_t index) const {
        const auto& list = line ? m_group->GetLineStyles() : m_group->GetFillStyles();
        if (index < 1 || static_cast<std::size_t>(index) > list.size()) return nullptr;
        return list[static_cast<std::size_t>(index - 1)].get();
    }

    flaGeometry& m_shape;
    flaShapeGroup* m_group;
    flaRead& m_in;
    // The path being collected. A straight path holds its corners in order, a curved one holds
    // three points per curve: start, control and end.
    std::unique_ptr<flaPointList> m_points;
    std::int64_t m_penX = 0;
    std::int64_t m_penY = 0;
    std::int32_t m_fill0 = 0;
    std::int32_t m_fill1 = 0;
    std::int32_t m_line = 0;
    int m_straight = 1;
};

// The indices are resolved to styles here, at the end of the path, so this has to run before a
// record changes the indices or the group. A lone start point draws nothing and is dropped; its
// list is kept for reuse. Otherwise the list moves into the group, which leaves m_points null.
void flaShapeReader::FinishPath() {
    if (!m_points) return;
    if (m_points->size() < 2) {
        m_points->clear();
        return;
    }
    auto styles = std::make_unique<flaPathStyles>();
    styles->straight = m_straight;
    styles->fill0 = Style(false, m_fill0);
    styles->fill1 = Style(false, m_fill1);
    styles->line = Style(true, m_line);
    m_group->AddPath(std::move(m_points), std::move(styles));
}

// The first bit separates edges (1) from style changes and the end record (0). Running out of
// bytes throws from the stream, an unknown fill kind throws flaShapeRefused; the decode methods
// catch both.
bool flaShapeReader::ReadRecord() {
    if (m_in.ReadBits(1) == 0) {
        FinishPath();
        const std::uint32_t flags = m_in.ReadBits(5);
        if (flags == 0) return false;
        // A move gives the new pen position from the shape's origin, not a delta from the old one.
        if (flags & 1u) {
            const int moveBits = static_cast<int>(m_in.ReadBits(5));
            m_penX = m_in.ReadSignedBits(moveBits);
            m_penY = m_in.ReadSignedBits(moveBits);
        }
        // FinishPath left either no list or an empty one, so the new path begins with exactly this
        // point.
        StartList();
        m_points->push_back(PenPoint());
        if (flags & 2u) m_fill0 = static_cast<std::int32_t>(m_in.ReadBits(fillBits));
        if (flags & 4u) m_fill1 = static_cast<std::int32_t>(m_in.ReadBits(fillBits));
        if (flags & 8u) m_line = static_cast<std::int32_t>(m_in.ReadBits(lineBits));
        // The indices above were stored with the old widths and had to be read before the new
        // lists and widths replace them. The point just collected is dropped and taken again for
        // the new group.
        if (flags & 16u) {
            m_points.reset();
            m_group = m_shape.AddGroup();
            const bool accepted =
                m_group->ReadStyles(m_in, m_shape.GetHasAlpha(), m_shape.GetId(), m_shape.IsDefineShape4());
            // The length of an unknown fill record can't be told, so nothing after it could be
            // read correctly. The last path was already stored by FinishPath at the start of this
            // record.
            if (!accepted) throw flaShapeRefused();
            m_in.StartBits();
            fillBits = static_cast<int>(m_in.ReadBits(4));
            lineBits = static_cast<int>(m_in.ReadBits(4));
            // The indices of this record select among the new styles; the others reset.
            if (!(flags & 2u)) m_fill0 = 0;
            if (!(flags & 4u)) m_fill1 = 0;
            if (!(flags & 8u)) m_line = 0;
            StartList();
            m_points->push_back(PenPoint());
        }
        return true;
    }
    const bool straightEdge = m_in.ReadBits(1) != 0;
    // The field stores the width less 2, so 0 means 2 bits and 15 means 17.
    const int bits = static_cast<int>(m_in.ReadBits(4)) + 2;
    if (straightEdge) {
        Restart(1);
        std::int64_t dx = 0;
        std::int64_t dy = 0;
        if (m_in.ReadBits(1)) {
            dx = m_in.ReadSignedBits(bits);
            dy = m_in.ReadSignedBits(bits);
        } else if (m_in.ReadBits(1)) {
            dy = m_in.ReadSignedBits(bits);
        } else {
            dx = m_in.ReadSignedBits(bits);
        }
        m_penX += dx;
        m_penY += dy;
        m_points->push_back(PenPoint());
        return true;
    }
    Restart(0);
    const std::int64_t cdx = m_in.ReadSignedBits(bits);
    const std::int64_t cdy = m_in.ReadSignedBits(bits);
    const std::int64_t adx = m_in.ReadSignedBits(bits);
    const std::int64_t ady = m_in.ReadSignedBits(bits);
    // Each curve repeats its start, so that WriteRecords can step through the list in threes. Only
    // the first curve finds its start already there: two curves give start, control, end, end,
    // control, end.
    if (m_points->size() != 1) m_points->push_back(PenPoint());
    m_penX += cdx;
    m_penY += cdy;
    m_points->push_back(PenPoint());
    m_penX += adx;
    m_penY += ady;
    m_points->push_back(PenPoint());
    return true;
}

}  // namespace

// ---- flaStyle

bool flaGradient::operator==(const flaGradient& other) const noexcept {
    // Only the stops in use are compared; whatever lies in the arrays beyond count makes no
    // difference.
    if (count != other.count) return false;
    for (int i = 0; i < std::clamp(count, 0, kMaxStops); ++i)
        if (ratios[i] != other.ratios[i] || std::memcmp(colors[i], other.colors[i], 4) != 0) return false;
    return true;
}

// Packs the index, the line flag and the low 16 bits of the owner's id into one number. The sum is
// unsigned, so a large index wraps instead of being undefined. Owner ids that differ by 65536 give
// the same key: 65537 counts as 1.
std::int32_t flaStyle::MakeKey(std::int32_t index, bool line, std::int32_t ownerId) noexcept {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(index) << kKeyIndexShift) +
                                     (line ? static_cast<std::uint32_t>(kLineKeyFlag) : 0u) +
                                     (static_cast<std::uint32_t>(ownerId) & 0xFFFFu));
}

void flaStyle::Write(flaDump& dump) const {
    switch (kind) {
        case kLine: {
            // Width 0 is a hairline and is written as 1 twip, which ReadStyles turns back into 0.
            // Other widths are cut to whole twips, not rounded: 2.5 at a coordinate scale of 1
            // gives 50.
            std::uint16_t twips = 1;
            if (width != 0.0f) {
                const double scaled = std::trunc(static_cast<double>(dump.GetCoordinateScale()) *
                                                 static_cast<double>(width * 20.0f));
                twips = static_cast<std::uint16_t>(static_cast<std::int64_t>(std::clamp(scaled, -kFlaMaxTwips, kFlaMaxTwips)));
            }
            dump.WriteU16(twips);
            flaWriteColor(dump, color);
            break;
        }
        case kLinear:
        case kRadial: {
            dump.WriteU8(kind == kLinear ? kFlaLinearCode : kFlaRadialCode);
            matrix.Write(dump);
            // The clamped value is both the count byte and the loop limit, so the count always
            // matches the stops that follow and the loop stays inside the arrays.
            const int stops = std::clamp(gradient.count, 0, flaGradient::kMaxStops);
            dump.WriteU8(static_cast<std::uint8_t>(stops));
            for (int i = 0; i < stops; ++i) {
                dump.WriteU8(gradient.ratios[i]);
                flaWriteColor(dump, gradient.colors[i]);
            }
            break;
        }
        case kBitmap:
            dump.WriteU8(repeat == 1 ? kFlaRepeatingBitmapCode : kFlaClippedBitmapCode);
            dump.WriteU16(static_cast<std::uint16_t>(bitmapId));
            matrix.Write(dump);
            break;
        default:
            dump.WriteU8(0x00);
            flaWriteColor(dump, color);
            break;
    }
}

// A line width grows by the square root of the area factor: scales of 2 and 8 make it 4 times as
// wide, and a rotation leaves it alone. Gradients and bitmaps take the transform into their matrix
// so that they move with the outline; a solid fill has nothing to change.
void flaStyle::Transform(const flaMatrix& transform) {
    if (kind == kLine) {
        width *= std::sqrt(std::fabs(transform.a * transform.d - transform.b * transform.c));
    } else if (kind != kSolid) {
        matrix = flaMatrix::Multiply(matrix, transform);
    }
}

// ---- flaShapeGroup

flaShapeGroup::flaShapeGroup(flaGeometry* owner, std::int32_t fillKeyBase, std::int32_t lineKeyBase)
    : m_owner(owner), m_fillKeyBase(fillKeyBase), m_lineKeyBase(lineKeyBase) {}

// Appends without looking for an equal style. The key index goes on from the group's base, and it
// must be taken before the push changes the size. The returned pointer stays good while the list
// grows, since the list holds pointers to the styles and not the styles themselves.
flaStyle* flaShapeGroup::AddFill(std::unique_ptr<flaStyle> style) {
    style->key = flaStyle::MakeKey(m_fillKeyBase + static_cast<std::int32_t>(m_fills.size()), false,
                                   m_owner ? m_owner->GetId() : 0);
    m_fills.push_back(std::move(style));
    return m_fills.back().get();
}

// Styles are shared within a group: the same colour and colour id give back the existing style, so
// paths can compare styles by address.
flaStyle* flaShapeGroup::FindOrAddSolidFill(const std::uint8_t color[4], const std::uint32_t colorId[2]) {
    for (const auto& style : m_fills)
        if (style->kind == flaStyle::kSolid && std::memcmp(style->color, color, 4) == 0 &&
            flaSameColorId(style->colorId, colorId))
            return style.get();
    auto style = std::make_unique<flaStyle>();
    style->kind = flaStyle::kSolid;
    std::memcpy(style->color, color, 4);
    style->colorId[0] = colorId[0];
    style->colorId[1] = colorId[1];
    return AddFill(std::move(style));
}

flaStyle* flaShapeGroup::FindOrAddGradientFill(std::int32_t kind, const flaMatrix& matrix, const flaGradient& stops,
                                               const std::uint32_t colorId[2]) {
    // The count is clamped on a copy before the search, so that an oversized count still finds the
    // style stored for it earlier.
    flaGradient gradient = stops;
    gradient.count = std::clamp(gradient.count, 0, flaGradient::kMaxStops);
    for (const auto& style : m_fills)
        if (style->kind == kind && flaSameColorId(style->colorId, colorId) && style->gradient == gradient &&
            style->matrix == matrix)
            return style.get();
    auto style = std::make_unique<flaStyle>();
    style->kind = kind;
    style->matrix = matrix;
    style->gradient = gradient;
    style->colorId[0] = colorId[0];
    style->colorId[1] = colorId[1];
    return AddFill(std::move(style));
}

flaStyle* flaShapeGroup::FindOrAddBitmapFill(std::uint8_t repeat, std::int32_t bitmapId, const flaMatrix& matrix,
                                             const std::uint32_t colorId[2]) {
    for (const auto& style : m_fills)
        if (style->kind == flaStyle::kBitmap && flaSameColorId(style->colorId, colorId) &&
            style->bitmapId == bitmapId && style->matrix == matrix)
            return style.get();
    auto style = std::make_unique<flaStyle>();
    style->kind = flaStyle::kBitmap;
    style->repeat = repeat;
    style->bitmapId = bitmapId;
    style->matrix = matrix;
    style->colorId[0] = colorId[0];
    style->colorId[1] = colorId[1];
    return AddFill(std::move(style));
}

flaStyle* flaShapeGroup::FindOrAddLineStyle(float width, const std::uint8_t color[4], const std::uint32_t colorId[2]) {
    for (const auto& style : m_lines)
        if (std::memcmp(style->color, color, 4) == 0 && style->width == width && flaSameColorId(style->colorId, colorId))
            return style.get();
    auto style = std::make_unique<flaStyle>();
    style->kind = flaStyle::kLine;
    style->width = width;
    std::memcpy(style->color, color, 4);
    style->colorId[0] = colorId[0];
    style->colorId[1] = colorId[1];
    // Lines are numbered from a base of their own, and the line flag keeps their keys apart from
    // those of fills with the same index.
    style->key = flaStyle::MakeKey(m_lineKeyBase + static_cast<std::int32_t>(m_lines.size()), true,
                                   m_owner ? m_owner->GetId() : 0);
    m_lines.push_back(std::move(style));
    return m_lines.back().get();
}

// Looks for the very same object, not an equal one. The result is the index the records use,
// counting from 1; 0 means no style or one that belongs to another group.
std::int32_t flaShapeGroup::IndexOf(const flaStyle* style, bool line) const noexcept {
    if (!style) return 0;
    const auto& list = line ? m_lines : m_fills;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == style) return static_cast<std::int32_t>(i + 1);
    return 0;
}

// The indices are fixed here, so the styles must already be in the group when the path is added.
// Without points or styles the call does nothing.
void flaShapeGroup::AddPath(std::unique_ptr<flaPointList> points, std::unique_ptr<flaPathStyles> styles) {
    if (!points || !styles) return;
    flaPath path;
    path.points = *points;
    path.styles = *styles;
    path.fill0Index = IndexOf(styles->fill0, false);
    path.fill1Index = IndexOf(styles->fill1, false);
    path.lineIndex = IndexOf(styles->line, true);
    // A style of another group is not written; the path then has none there.
    if (path.fill0Index == 0) path.styles.fill0 = nullptr;
    if (path.fill1Index == 0) path.styles.fill1 = nullptr;
    if (path.lineIndex == 0) path.styles.line = nullptr;
    // Control points count too. A curve never leaves the triangle of its three points, so the box
    // can be larger than the drawing but not smaller.
    if (m_owner)
        for (const auto& [x, y] : path.points) m_owner->GrowBounds(x, y);
    m_paths.push_back(std::move(path));
}

// Clearing the lists destroys the styles the paths point to, so every path has to be pointed at
// the new fill in the same call. Pointers to the old styles held elsewhere become invalid. A null
// colour means opaque black.
void flaShapeGroup::SetSingleFill(const std::uint8_t* color) {
    m_fills.clear();
    m_lines.clear();
    static constexpr std::uint8_t kBlack[4] = {0, 0, 0, 255};
    static constexpr std::uint32_t kNoColorId[2] = {0, 0};
    flaStyle* fill = FindOrAddSolidFill(color ? color : kBlack, kNoColorId);
    for (flaPath& path : m_paths) {
        path.fill0Index = 0;
        path.fill1Index = 1;
        path.lineIndex = 0;
        path.styles.fill0 = nullptr;
        path.styles.fill1 = fill;
        path.styles.line = nullptr;
    }
}

void flaShapeGroup::Transform(const flaMatrix& t) {
    for (flaPath& path : m_paths)
        for (auto& [x, y] : path.points) {
            // Both results are computed before either is stored, because y still needs the old x.
            const float nx = t.a * x + t.c * y + t.tx;
            const float ny = t.b * x + t.d * y + t.ty;
            x = nx;
            y = ny;
            if (m_owner) m_owner->GrowBounds(x, y);
        }
    for (const auto& style : m_fills) style->Transform(t);
    for (const auto& style : m_lines) style->Transform(t);
}

// Hands the two index widths back to the caller, because the records of this group and the
// new-styles record of the next one must be written with them.
void flaShapeGroup::WriteStyles(flaDump& dump, int& fillBits, int& lineBits) const {
    flaWriteCount(dump, m_fills.size());
    for (const auto& style : m_fills) style->Write(dump);
    flaWriteCount(dump, m_lines.size());
    for (const auto& style : m_lines) style->Write(dump);
    // The width has to hold the highest index, which equals the count, and indices are unsigned,
    // so the sign bit is taken off: 5 fills need 3 bits.
    fillBits = flaDump::SignedWidth(static_cast<std::int64_t>(m_fills.size())) - 1;
    lineBits = flaDump::SignedWidth(static_cast<std::int64_t>(m_lines.size())) - 1;
    dump.WriteUnsignedBits(static_cast<std::uint32_t>(fillBits), 4);
    dump.WriteUnsignedBits(static_cast<std::uint32_t>(lineBits), 4);
}

// Assumes the reader of the stream has its pen at the origin and no styles selected. That holds at
// the start of a shape, and WriteNewStyles restores it before every later group.
void flaShapeGroup::WriteRecords(flaDump& dump, int fillBits, int lineBits) const {
    flaTwips pen;
    const flaStyle* fill0 = nullptr;
    const flaStyle* fill1 = nullptr;
    const flaStyle* line = nullptr;
    for (const flaPath& path : m_paths) {
        if (path.styles.fill0 == path.styles.fill1 && !path.styles.line) continue;
        if (path.points.empty()) continue;
        const flaTwips first = flaToTwips(dump, path.points.front());
        const bool newFill0 = path.styles.fill0 != fill0;
        const bool newFill1 = path.styles.fill1 != fill1;
        const bool newLine = path.styles.line != line;
        const bool move = !(first == pen);
        if (newFill0 || newFill1 || newLine || move) {
            // The first 0 marks a record that is not an edge, the second says that no new style
            // lists follow. The four flags then come in the order line, fill 1, fill 0, move,
            // while their values follow in the opposite order.
            dump.WriteBit(0);
            dump.WriteBit(0);
            dump.WriteBit(newLine ? 1 : 0);
            dump.WriteBit(newFill1 ? 1 : 0);
            dump.WriteBit(newFill0 ? 1 : 0);
            dump.WriteBit(move ? 1 : 0);
            if (move) {
                const int moveBits = flaDump::SignedWidth(std::max(flaMagnitude(first.x), flaMagnitude(first.y)));
                dump.WriteUnsignedBits(static_cast<std::uint32_t>(moveBits), 5);
                dump.WriteSignedBits(static_cast<std::int32_t>(first.x), moveBits);
                dump.WriteSignedBits(static_cast<std::int32_t>(first.y), moveBits);
                pen = first;
            }
            // The index 0 is written as well when a style is switched off; without it the style of
            // the path before would stay selected.
            if (newFill0) dump.WriteUnsignedBits(static_cast<std::uint32_t>(path.fill0Index), fillBits);
            if (newFill1) dump.WriteUnsignedBits(static_cast<std::uint32_t>(path.fill1Index), fillBits);
            if (newLine) dump.WriteUnsignedBits(static_cast<std::uint32_t>(path.lineIndex), lineBits);
        }
        fill0 = path.styles.fill0;
        fill1 = path.styles.fill1;
        line = path.styles.line;
        if (path.styles.straight) {
            for (std::size_t i = 1; i < path.points.size(); ++i) {
                // The delta is taken between rounded positions, so errors cancel out. At a factor
                // of 20, the x values 0, 0.33, 0.66, 0.99 become 0, 7, 13, 20 with steps 7, 6, 7;
                // rounding each step of 6.6 by itself would end at 21.
                const flaTwips next = flaToTwips(dump, path.points[i]);
                flaWriteStraightEdge(dump, next.x - pen.x, next.y - pen.y);
                pen = next;
            }
            continue;
        }
        // One curve per three points; one or two points left over at the end are ignored.
        for (std::size_t i = 0; i + 2 < path.points.size(); i += 3) {
            const auto& start = path.points[i];
            const auto& control = path.points[i + 1];
            const flaTwips end = flaToTwips(dump, path.points[i + 2]);
            // With the control point on the start the curve is a straight line, and a straight
            // edge is the shorter record.
            if (control == start) {
                flaWriteStraightEdge(dump, end.x - pen.x, end.y - pen.y);
                pen = end;
                continue;
            }
            const flaTwips c = flaToTwips(dump, control);
            flaWriteCurvedEdge(dump, pen, static_cast<double>(c.x), static_cast<double>(c.y),
                               static_cast<double>(end.x), static_cast<double>(end.y), 0);
        }
    }
}

// Starts a further group inside the same shape. The record sets all five flags, moves the pen to
// the origin and selects no styles, which is the state WriteRecords starts from.
void flaShapeGroup::WriteNewStyles(flaDump& dump, int& fillBits, int& lineBits) const {
    dump.WriteBit(0);
    for (int i = 0; i < 5; ++i) dump.WriteBit(1);
    constexpr int kMoveBits = 2;
    dump.WriteUnsignedBits(kMoveBits, 5);
    dump.WriteSignedBits(0, kMoveBits);
    dump.WriteSignedBits(0, kMoveBits);
    // These three indices still have the widths of the group before, which the caller passes in;
    // WriteStyles then replaces both widths with those of this group.
    dump.WriteUnsignedBits(0, fillBits);
    dump.WriteUnsignedBits(0, fillBits);
    dump.WriteUnsignedBits(0, lineBits);
    WriteStyles(dump, fillBits, lineBits);
    WriteRecords(dump, fillBits, lineBits);
}

namespace {
// One FILLSTYLE record after its kind code; false for a kind the format does not have. The
// focal radial gradient of DefineShape4 reads as a radial one; the spread and interpolation
// modes of its gradients are passed over.
bool flaReadFill(flaRead& in, std::uint8_t code, bool withAlpha, bool defineShape4, flaStyle& style) {
    const bool focal = defineShape4 && code == kFlaFocalRadialCode;
    if (code == kFlaLinearCode || code == kFlaRadialCode || focal) {
        style.kind = code == kFlaLinearCode ? flaStyle::kLinear : flaStyle::kRadial;
        style.matrix.Read(in);
        const std::uint8_t head = in.ReadU8();
        // In DefineShape4 only the low four bits are the count, so a head of 0x43 means 3 stops.
        const int stops = defineShape4 ? head & 0x0F : head;
        int kept = 0;
        // Stops beyond the capacity are still read, though not kept; skipping them would leave the
        // stream in the middle of the gradient.
        for (int s = 0; s < stops; ++s) {
            const std::uint8_t ratio = in.ReadU8();
            std::uint8_t color[4];
            in.ReadColor(color, withAlpha);
            if (kept < flaGradient::kMaxStops) {
                style.gradient.ratios[kept] = ratio;
                std::memcpy(style.gradient.colors[kept], color, 4);
                ++kept;
            }
        }
        style.gradient.count = kept;
        if (focal) (void)in.ReadU16();  // the focal point
    } else if (code >= kFlaRepeatingBitmapCode && code <= kFlaLastBitmapCode) {
        style.kind = flaStyle::kBitmap;
        style.bitmapId = in.ReadU16();
        style.matrix.Read(in);
        style.repeat = (code & 1u) == 0 ? 1 : 0;  // 0x41 and 0x43 are clipped
    } else if (code == 0x00) {
        style.kind = flaStyle::kSolid;
        in.ReadColor(style.color, withAlpha);
    } else {
        // The caller must stop reading here, because the size of the record is unknown.
        return false;
    }
    return true;
}

// The rest of a LINESTYLE2 record after its width: caps, join, flags, then a colour or a fill
// style. False for a fill kind the format does not have.
bool flaReadLineStyle2(flaRead& in, flaStyle& style) {
    // The first byte holds, from the top, two bits of start cap, two of join, the fill flag and
    // three more flags. 0x68 thus means start cap 1, join 2 and a fill instead of a colour.
    const std::uint8_t first = in.ReadU8();
    const std::uint8_t second = in.ReadU8();
    // A cap or join value the format does not name (3) is taken as round.
    const auto known = [](std::uint8_t value) { return static_cast<std::uint8_t>(value > 2 ? 0 : value); };
    style.startCap = known(static_cast<std::uint8_t>(first >> 6));
    style.join = known(static_cast<std::uint8_t>((first >> 4) & 3u));
    const bool hasFill = (first & 0x08u) != 0;
    // Gathers flags from both bytes into one: bits 2, 1 and 0 of the first become 1, 2 and 4, and
    // bit 2 of the second becomes 8. Setting bit 2 in both gives 9.
    style.lineFlags = static_cast<std::uint8_t>(((first & 0x04u) ? 1u : 0u) | ((first & 0x02u) ? 2u : 0u) |
                                                ((first & 0x01u) ? 4u : 0u) | ((second & 0x04u) ? 8u : 0u));
    style.endCap = known(static_cast<std::uint8_t>(second & 3u));
    // The limit is in the stream only for this join, so reading it for another would shift all
    // that follows. It is a fixed-point number with 8 fraction bits: 0x0300 gives 3.0.
    if (style.join == flaStyle::kMiterJoin) style.miterLimit = static_cast<float>(in.ReadU16()) / 256.0f;
    if (!hasFill) {
        in.ReadColor(style.color, true);
        return true;
    }
    auto fill = std::make_shared<flaStyle>();
    if (!flaReadFill(in, in.ReadU8(), true, true, *fill)) return false;
    // The line also gets a plain colour, for code such as Write that uses only colour and width:
    // the solid colour, else the first gradient stop, else opaque black. The full fill is kept in
    // lineFill.
    if (fill->kind == flaStyle::kSolid) {
        std::memcpy(style.color, fill->color, 4);
    } else if (fill->kind != flaStyle::kBitmap && fill->gradient.count > 0) {
        std::memcpy(style.color, fill->gradient.colors[0], 4);
    } else {
        static constexpr std::uint8_t kBlack[4] = {0, 0, 0, 255};
        std::memcpy(style.color, kBlack, 4);
    }
    style.lineFill = std::move(fill);
    return true;
}
}  // namespace

// Appends the styles in stream order and doesn't merge equal ones, because the records select them
// by position. On false, the styles read before the unknown one stay in the group and the stream
// stands inside the record.
bool flaShapeGroup::ReadStyles(flaRead& in, int hasAlpha, std::int32_t ownerId, bool lineStyle2) {
    const bool withAlpha = hasAlpha == 1;
    const std::int32_t fillCount = flaReadCount(in);
    for (std::int32_t i = 0; i < fillCount; ++i) {
        auto style = std::make_unique<flaStyle>();
        if (!flaReadFill(in, in.ReadU8(), withAlpha, lineStyle2, *style)) return false;
        style->key = flaStyle::MakeKey(m_fillKeyBase + static_cast<std::int32_t>(m_fills.size()), false, ownerId);
        m_fills.push_back(std::move(style));
    }
    const std::int32_t lineCount = flaReadCount(in);
    for (std::int32_t i = 0; i < lineCount; ++i) {
        auto style = std::make_unique<flaStyle>();
        style->kind = flaStyle::kLine;
        const std::uint16_t width = in.ReadU16();
        if (lineStyle2) {
            if (!flaReadLineStyle2(in, *style)) return false;
        } else {
            in.ReadColor(style->color, withAlpha);
        }
        // A stored width of 0 or 1 becomes 0, the hairline that Write stores as 1.
        style->width = width > 1 ? static_cast<float>(width) * in.GetCoordinateScale() : 0.0f;
        style->key = flaStyle::MakeKey(m_lineKeyBase + static_cast<std::int32_t>(m_lines.size()), true, ownerId);
        m_lines.push_back(std::move(style));
    }
    return true;
}

// ---- flaGeometry

flaGeometry::flaGeometry(std::int32_t id) : flaCharacterBase(id) {}

// Only copies the tag's body, which leaves the given stream at the end of the tag; Decode does the
// parsing later. DefineShape4 colours have alpha whatever the caller passes.
flaGeometry::flaGeometry(std::int32_t id, flaRead& in, int hasAlpha, bool defineShape4)
    : flaCharacterBase(id), m_hasAlpha(defineShape4 ? 1 : hasAlpha), m_defineShape4(defineShape4) {
    const std::int32_t length = in.GetRestOfTagLength();
    // An empty stream of the length, filled afterwards: the copy is never taken for a
    // compressed file however its first bytes look.
    m_body = std::make_unique<flaRead>(length, nullptr);
    in.ReadRestOfTag(m_body->GetData());
    // The copy needs the scale of its source, since Decode turns twips into coordinates with it.
    m_body->SetCoordinateScale(in.GetCoordinateScale());
}

flaGeometry::~flaGeometry() = default;

// Only stored here. Decode applies it once after reading the body, so it has to be set before
// that.
void flaGeometry::SetMatrix(const flaMatrix& matrix) {
    m_matrix = matrix;
    m_matrixSet = true;
}

flaShapeGroup* flaGeometry::AddGroup() {
    std::int32_t fillBase = 0;
    std::int32_t lineBase = 0;
    if (!m_groups.empty()) {
        const flaShapeGroup& last = *m_groups.back();
        // The new group goes on numbering where the last one stopped: base 3 with 2 fills gives 5.
        // A group must therefore have all its styles before the next is added, or their keys would
        // overlap.
        fillBase = last.GetFillKeyBase() + static_cast<std::int32_t>(last.GetFillStyles().size());
        lineBase = last.GetLineKeyBase() + static_cast<std::int32_t>(last.GetLineStyles().size());
    }
    m_groups.push_back(std::make_unique<flaShapeGroup>(this, fillBase, lineBase));
    return m_groups.back().get();
}

// Pointers to groups and styles handed out before this call become invalid.
void flaGeometry::ClearGroups() { m_groups.clear(); }

// The order is smallest x, largest x, smallest y, largest y; Write reads the box by these
// positions.
void flaGeometry::GrowBounds(double x, double y) noexcept {
    m_bounds[0] = std::min(m_bounds[0], x);
    m_bounds[1] = std::max(m_bounds[1], x);
    m_bounds[2] = std::min(m_bounds[2], y);
    m_bounds[3] = std::max(m_bounds[3], y);
}

float flaGeometry::MaxLineWidth() const {
    float widest = 0.0f;
    for (const auto& group : m_groups)
        for (const auto& style : group->GetLineStyles()) widest = std::max(widest, style->width);
    return widest;
}

void flaGeometry::Transform(const flaMatrix& transform) {
    for (const auto& group : m_groups) group->Transform(transform);
}

void flaGeometry::Write(flaDump& dump) {
    if (m_groups.empty()) return;
    const std::int32_t start = dump.GetPosition();
    // The low six bits set to 63 announce a 32-bit length after the tag code. It is written as 0
    // first and filled in at the end, when the size is known.
    dump.WriteU16(static_cast<std::uint16_t>(ToInt(flaTagCode::kDefineShape3) * 64 + 63));
    dump.WriteU32(0);
    dump.WriteU16(static_cast<std::uint16_t>(GetId()));
    std::int32_t box[4] = {0, 0, 0, 0};
    // Without any point the smallest value lies above the largest and the box stays at zero.
    // Otherwise half the widest line is added on every side: x from 10 to 20 with width 2 at scale
    // 1 gives 180 to 420 twips.
    if (m_bounds[0] <= m_bounds[1] && m_bounds[2] <= m_bounds[3]) {
        const double s = static_cast<double>(dump.GetCoordinateScale()) * 20.0;
        const double margin = static_cast<double>(MaxLineWidth()) * 0.5 * s;
        const double grown[4] = {m_bounds[0] * s - margin, m_bounds[1] * s + margin, m_bounds[2] * s - margin,
                                 m_bounds[3] * s + margin};
        for (int i = 0; i < 4; ++i) box[i] = static_cast<std::int32_t>(flaRoundTwips(grown[i], m_bounds[i] < 0.0));
    }
    dump.WriteRect(box[0], box[1], box[2], box[3]);
    WriteGroups(dump);
    // The length leaves out the six bytes of the header itself: from position 100 to 150 it is 44.
    const auto length = static_cast<std::uint32_t>(dump.GetPosition() - start - 6);
    dump.WriteAt(start + 2, &length, 32, 32, false);
}

// Needs at least one group, which Write checks first. The first group's styles stand at the head
// of the shape and each later group brings its own in a record. The widths pass from group to
// group, so the order matters.
void flaGeometry::WriteGroups(flaDump& dump) const {
    int fillBits = 0;
    int lineBits = 0;
    m_groups.front()->WriteStyles(dump, fillBits, lineBits);
    m_groups.front()->WriteRecords(dump, fillBits, lineBits);
    for (std::size_t i = 1; i < m_groups.size(); ++i) m_groups[i]->WriteNewStyles(dump, fillBits, lineBits);
    // One zero bit for a record that is not an edge and five clear flags form the end record.
    for (int i = 0; i < 6; ++i) dump.WriteBit(0);
    dump.Align();
}

// Runs once: later calls return at once, as does a shape built without a body. The stored box is
// read only to get past it, since AddPath rebuilds the bounds from the points.
void flaGeometry::Decode() {
    if (!m_body || m_decoded) return;
    flaRead& in = *m_body;
    in.SetPosition(0);
    flaShapeReader reader(*this, AddGroup(), in);
    try {
        (void)in.ReadRect();
        if (m_defineShape4) {
            const flaRead::Rect edges = in.ReadRect();
            m_edgeBounds[0] = edges.xMin;
            m_edgeBounds[1] = edges.xMax;
            m_edgeBounds[2] = edges.yMin;
            m_edgeBounds[3] = edges.yMax;
            m_shapeFlags = static_cast<std::uint8_t>(in.ReadU8() & 0x07u);
        }
        if (m_groups.back()->ReadStyles(in, m_hasAlpha, GetId(), m_defineShape4)) {
            in.StartBits();
            reader.fillBits = static_cast<int>(in.ReadBits(4));
            reader.lineBits = static_cast<int>(in.ReadBits(4));
            while (reader.ReadRecord()) {
            }
        }
    } catch (const flaRead::readError&) {
        reader.FinishPath();  // the body ended early: keep what was read
    } catch (const flaShapeRefused&) {
    }
    // Applied after the last record so that it reaches every group, also when the body ended
    // early.
    if (m_matrixSet) Transform(m_matrix);
    m_decoded = true;
}

// The copied paths still point to the glyph's styles, which AddPath clears as foreign.
// SetSingleFill must come after the loop, because it gives the fill only to paths already in the
// group. The glyph itself stays unchanged.
void flaGeometry::AddGlyph(const flaGeometry& glyph, const flaMatrix* matrix, const std::uint8_t color[4]) {
    for (const auto& source : glyph.GetGroups()) {
        flaShapeGroup* group = AddGroup();
        for (const flaPath& path : source->GetPaths())
            group->AddPath(std::make_unique<flaPointList>(path.points), std::make_unique<flaPathStyles>(path.styles));
        group->SetSingleFill(color);
        if (matrix) group->Transform(*matrix);
    }
}

// ---- flaGlyphGeometry

bool flaGlyphGeometry::DecodeGlyph(flaRead& in) {
    // A glyph carries index widths but no style lists, so one black fill is added for the records
    // to select as index 1; without it that index would give no style. The result is false if the
    // data ended early or was refused, and the paths read until then are kept.
    flaShapeGroup* group = AddGroup();
    flaShapeReader reader(*this, group, in);
    bool complete = true;
    try {
        const std::uint8_t widths = in.ReadU8();
        // Both widths share a byte, fill in the upper half: 0x10 means one bit for fills and none
        // for lines.
        reader.fillBits = widths >> 4;
        reader.lineBits = widths & 0x0F;
        static constexpr std::uint8_t kBlack[4] = {0, 0, 0, 255};
        static constexpr std::uint32_t kNoColorId[2] = {0, 0};
        (void)group->FindOrAddSolidFill(kBlack, kNoColorId);
        in.StartBits();
        while (reader.ReadRecord()) {
        }
    } catch (const flaRead::readError&) {
        reader.FinishPath();
        complete = false;
    } catch (const flaShapeRefused&) {
        complete = false;
    }
    SetDecoded();
    return complete;
}

void flaGlyphGeometry::Write(flaDump& dump) {
    const auto& groups = GetGroups();
    if (groups.empty()) {
        dump.WriteU8(0);  // no index bits, then the end record
        for (int i = 0; i < 6; ++i) dump.WriteBit(0);
        dump.Align();
        return;
    }
    const flaShapeGroup& first = *groups.front();
    // The same widths WriteStyles would compute, written without the lists, because a glyph starts
    // directly with its widths.
    int fillBits = flaDump::SignedWidth(static_cast<std::int64_t>(first.GetFillStyles().size())) - 1;
    int lineBits = flaDump::SignedWidth(static_cast<std::int64_t>(first.GetLineStyles().size())) - 1;
    dump.WriteUnsignedBits(static_cast<std::uint32_t>(fillBits), 4);
    dump.WriteUnsignedBits(static_cast<std::uint32_t>(lineBits), 4);
    first.WriteRecords(dump, fillBits, lineBits);
    for (std::size_t i = 1; i < groups.size(); ++i) groups[i]->WriteNewStyles(dump, fillBits, lineBits);
    for (int i = 0; i < 6; ++i) dump.WriteBit(0);
    dump.Align();
}

// ---- flaGeometryBackground

flaGeometryBackground::flaGeometryBackground(std::int32_t id) : flaGeometry(id) {
    flaShapeGroup* group = AddGroup();
    static constexpr std::uint8_t kTransparent[4] = {0, 0, 0, 0};
    static constexpr std::uint32_t kNoColorId[2] = {0, 0};
    auto styles = std::make_unique<flaPathStyles>();
    // The fill has to be in the group before AddPath looks up its index. It is transparent but
    // still a real style with index 1, and the four points stretch the bounds from -1 to 1 both
    // ways.
    styles->fill0 = group->FindOrAddSolidFill(kTransparent, kNoColorId);
    auto points = std::make_unique<flaPointList>(flaPointList{{-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}});
    group->AddPath(std::move(points), std::move(styles));
}
