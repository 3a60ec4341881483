// SWF static texts: DefineText written in an export font of the movie and read back into
// filled glyph outlines.
//
// Writing puts at most 255 glyphs in a text record: a longer text continues in further records
// that change neither font, colour nor position, so a player places their glyphs on from where
// the previous record ended. Reading places a record without an x or y offset likewise at the
// pen where the previous record left it. A glyph index beyond the font's glyphs adds nothing.
#include "swf/flaTextGeometry.h"

#include "swf/flaDump.h"
#include "swf/flaFont.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"
#include "swf/flaTagCode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The flag byte of a text record, shared by Write and ReadTextRecord. The reader takes the low
// four bits as one number, so the same masks serve both directions.
constexpr std::uint8_t kFlaTextRecordType = 0x80;
constexpr std::uint8_t kFlaTextHasFont = 0x08;
constexpr std::uint8_t kFlaTextHasColor = 0x04;
constexpr std::uint8_t kFlaTextHasYOffset = 0x02;
constexpr std::uint8_t kFlaTextHasXOffset = 0x01;
constexpr double kFlaGlyphUnits = 1024.0;  // the em square of a font's glyphs

// Truncated toward zero and held inside [low, high].
std::int64_t flaTextTrunc(double value, std::int64_t low, std::int64_t high) {
    // NaN passes through clamp unchanged, and converting it to an integer is undefined, so it
    // becomes 0 here. The clamp also comes before the cast, since a double outside the integer's
    // range is undefined too.
    if (std::isnan(value)) return 0;
    return static_cast<std::int64_t>(std::clamp(std::trunc(value), static_cast<double>(low), static_cast<double>(high)));
}

// A RECT stores the width of its fields in five bits, so 31 bits is the widest field there is.
constexpr std::int64_t kFlaTextFieldLimit = 1073741823;  // 2^30 − 1: fits a 31-bit signed field
}  // namespace

flaTextGeometry::flaTextGeometry(std::int32_t id) : flaCharacterBase(id) {}

// Takes the length first, so that the private stream has exactly the size of what is left of the
// tag. The coordinate scale has to be carried over as well, because Decode multiplies the pen
// position by it.
flaTextGeometry::flaTextGeometry(std::int32_t id, flaRead& in) : flaCharacterBase(id) {
    const std::int32_t length = in.GetRestOfTagLength();
    m_body = std::make_unique<flaRead>(length, nullptr);
    in.ReadRestOfTag(m_body->GetData());
    m_body->SetCoordinateScale(in.GetCoordinateScale());
}

flaTextGeometry::~flaTextGeometry() = default;

// Replaces an earlier matrix rather than combining with it. It takes effect at the next Decode;
// outlines already decoded stay as they are.
void flaTextGeometry::SetMatrix(const flaMatrix& matrix) {
    m_matrix = matrix;
    m_matrixSet = true;
}

void flaTextGeometry::SetColor(const std::uint8_t rgba[4]) noexcept { std::copy(rgba, rgba + 4, m_color); }

// The bounds start with min above max, so the first point becomes both corners: after (3, 5) alone
// they are 3, 3, 5, 5.
void flaTextGeometry::ExtendBounds(double x, double y) noexcept {
    m_bounds[0] = std::min(m_bounds[0], x);
    m_bounds[1] = std::max(m_bounds[1], x);
    m_bounds[2] = std::min(m_bounds[2], y);
    m_bounds[3] = std::max(m_bounds[3], y);
}

void flaTextGeometry::SetOffsets(float x, float y, float x2, float y2) noexcept {
    m_xOffset = x;
    m_yOffset = y;
    m_secondX = x2;
    m_secondY = y2;
}

// An index beyond the end fills the gap with 0: setting index 3 of an empty list gives 0, 0, 0,
// value. Indices below 0 or above 65535 are ignored, which also bounds the growth of the list.
void flaTextGeometry::SetSpacing(int index, std::int32_t value) {
    if (index < 0 || index > static_cast<int>(std::numeric_limits<std::uint16_t>::max())) return;
    if (static_cast<std::size_t>(index) >= m_spacing.size()) m_spacing.resize(static_cast<std::size_t>(index) + 1, 0);
    m_spacing[static_cast<std::size_t>(index)] = value;
}

std::int32_t flaTextGeometry::MaxSpacing() const noexcept {
    if (m_spacing.empty()) return 0;
    const auto [low, high] = std::minmax_element(m_spacing.begin(), m_spacing.end());
    // The largest magnitude, whichever sign it has: spacings from -30 to 10 give 30. Write sizes
    // the advance field with it, so a strongly negative spacing must count too.
    return static_cast<std::int32_t>(std::max(-static_cast<std::int64_t>(*low), static_cast<std::int64_t>(*high)));
}

void flaTextGeometry::Write(flaDump& dump) {
    // Factor from drawing units to stored twips, 20 to a unit, times the scale of the output.
    const double s = static_cast<double>(dump.GetCoordinateScale()) * 20.0;
    // Empty bounds count as all zeros; otherwise their start values would reach the rectangle and
    // the y offset.
    const bool hasBounds = m_bounds[0] <= m_bounds[1] && m_bounds[2] <= m_bounds[3];
    const double minX = hasBounds ? m_bounds[0] : 0.0;
    const double maxX = hasBounds ? m_bounds[1] : 0.0;
    const double minY = hasBounds ? m_bounds[2] : 0.0;
    const double maxY = hasBounds ? m_bounds[3] : 0.0;

    const std::int32_t start = dump.GetPosition();
    // The length is not known yet, so 0 holds its place until the end of the method patches it.
    // The long header form is needed because its length field has a fixed place and size.
    dump.WriteLongTagHeader(flaTagCode::kDefineText, 0);
    dump.WriteU16(static_cast<std::uint16_t>(GetId()));
    dump.WriteRect(static_cast<std::int32_t>(flaTextTrunc(minX * s, -kFlaTextFieldLimit, kFlaTextFieldLimit)),
                   static_cast<std::int32_t>(flaTextTrunc(maxX * s, -kFlaTextFieldLimit, kFlaTextFieldLimit)), 0,
                   static_cast<std::int32_t>(flaTextTrunc((maxY - minY) * s, -kFlaTextFieldLimit, kFlaTextFieldLimit)));
    dump.Align();
    // The tag carries a default matrix; the one given to SetMatrix is used in Decode alone.
    flaMatrix().Write(dump);

    const flaMovie* movie = flaMovie::GetCurrentMovie();
    // Without a current movie or a matching export font the tag is still written in full, with no
    // glyph entries.
    const flaFont* font = movie ? movie->FindExportFont(m_fontId) : nullptr;
    const int glyphCount = font ? font->GetGlyphCount() : 0;
    // Glyph indices are unsigned, so the sign bit of the signed width is dropped.
    const int glyphBits = flaDump::SignedWidth(glyphCount) - 1;
    dump.WriteU8(static_cast<std::uint8_t>(glyphBits));
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (movie) movie->GetSize(width, height);
    // Spacings and advances grow with the movie's width: 1000 gives a factor of 2, 250 gives 0.5.
    const float k = static_cast<float>(width) / 500.0f;
    const float size = static_cast<float>(m_size);
    // Adds the largest spacing and the largest advance, whether or not one character has both.
    // This settles one field width that has to serve each glyph entry of the tag.
    const double widest = std::trunc(static_cast<double>(MaxSpacing()) + (font ? font->MaxAdvance(size) : 0.0f));
    const std::int64_t scaledWidest = flaTextTrunc(static_cast<double>(k) * widest, -kFlaTextFieldLimit, kFlaTextFieldLimit);
    const int advanceBits = flaDump::SignedWidth(scaledWidest < 0 ? -scaledWidest : scaledWidest);
    dump.WriteU8(static_cast<std::uint8_t>(advanceBits));

    // The glyph entries of the characters that have a glyph and an advance in the font.
    const std::int64_t advanceLimit = (std::int64_t{1} << (advanceBits - 1)) - 1;
    // Collected before any record is written, because a record states its glyph count ahead of its
    // glyphs and skipped characters must not be counted.
    std::vector<GlyphEntry> entries;
    for (std::size_t i = 0; font && i < m_text.size(); ++i) {
        const int j = font->IndexOfCode(static_cast<std::uint16_t>(m_text[i]));
        if (j < 0 || j >= static_cast<int>(font->GetAdvances().size())) continue;
        // Spacing is looked up by the character's place in the text, not by the entry's, so a
        // skipped character does not shift the spacings after it. Characters past the end of the
        // list get 0.
        const double spacing = i < m_spacing.size() ? m_spacing[i] : 0;
        // With spacing 10, advance 0.5, size 32 and factor 2 this gives (10 + 16) × 2 = 52. The
        // result is then held inside the signed field; for 8 bits that is -128 to 127.
        const double advance = (spacing + static_cast<double>(font->GetAdvances()[static_cast<std::size_t>(j)]) * size) * k;
        entries.push_back({static_cast<std::uint32_t>(j),
                           static_cast<std::int32_t>(flaTextTrunc(advance, -advanceLimit - 1, advanceLimit))});
    }

    // Offsets are signed 16-bit fields. They are clamped, since a plain cast would wrap a large
    // offset to the opposite side.
    const auto x = flaTextTrunc(static_cast<double>(m_xOffset) * s, std::numeric_limits<std::int16_t>::min(),
                                std::numeric_limits<std::int16_t>::max());
    const auto y = flaTextTrunc((static_cast<double>(m_yOffset) + maxY) * s, std::numeric_limits<std::int16_t>::min(),
                                std::numeric_limits<std::int16_t>::max());
    std::size_t next = 0;
    // The body runs at least once, so a text without glyphs still gets a record with font, colour
    // and height. 600 entries become records of 255, 255 and 90.
    do {
        const std::size_t count = std::min(entries.size() - next, kMaxGlyphsPerRecord);
        if (next == 0) {
            std::uint8_t flags = kFlaTextRecordType | kFlaTextHasFont | kFlaTextHasColor;
            // The flags must match the conditional writes below exactly; a field without its flag,
            // or a flag without its field, would shift whatever is read after it.
            if (y != 0) flags |= kFlaTextHasYOffset;
            if (x != 0) flags |= kFlaTextHasXOffset;
            dump.WriteU8(flags);
            dump.WriteU16(static_cast<std::uint16_t>(m_fontId));
            // DefineText colours have no alpha, so the fourth component is left out.
            dump.WriteU8(m_color[0]);
            dump.WriteU8(m_color[1]);
            dump.WriteU8(m_color[2]);
            if (x != 0) dump.WriteU16(static_cast<std::uint16_t>(x));
            if (y != 0) dump.WriteU16(static_cast<std::uint16_t>(y));
            // Size 32 gives 32 × 0.5785 × 20 = 370.24, stored as 370. The height belongs to the
            // font flag but comes after the offsets in the record.
            const double textHeight = static_cast<double>(m_size) * static_cast<double>(kHeightFactor) * 20.0;
            dump.WriteU16(static_cast<std::uint16_t>(flaTextTrunc(textHeight, 0, std::numeric_limits<std::uint16_t>::max())));
        } else {
            dump.WriteU8(kFlaTextRecordType);  // goes on in the same font and colour at the pen
        }
        dump.WriteU8(static_cast<std::uint8_t>(count));
        for (std::size_t i = next; i < next + count; ++i) {
            dump.WriteUnsignedBits(entries[i].index, glyphBits);
            dump.WriteSignedBits(entries[i].advance, advanceBits);
        }
        // Glyph entries are packed bits, while the next record starts on a whole byte.
        dump.Align();
        next += count;
    } while (next < entries.size());
    dump.WriteU8(0);  // EndOfRecordsFlag
    // The stored length excludes the header's own 6 bytes: 2 for code and short length, then the 4
    // patched here at start + 2.
    const auto length = static_cast<std::uint32_t>(dump.GetPosition() - start - 6);
    dump.WriteAt(start + 2, &length, 32, 32, false);
}

// The caller may pass the same record again: the flags and glyphs are replaced, but a field
// without its flag keeps its old value. So a field may be used only when its flag is set.
bool flaTextGeometry::ReadTextRecord(flaRead& in, int glyphBits, int advanceBits, TextRecord& record) {
    in.StartBits();
    if (in.ReadBits(1) == 0) {
        (void)in.ReadBits(7);
        // The record is left untouched here, so its contents are still those of the record before.
        return false;
    }
    (void)in.ReadBits(3);
    const std::uint32_t flags = in.ReadBits(4);
    record.hasFont = (flags & kFlaTextHasFont) != 0;
    record.hasColor = (flags & kFlaTextHasColor) != 0;
    record.hasYOffset = (flags & kFlaTextHasYOffset) != 0;
    record.hasXOffset = (flags & kFlaTextHasXOffset) != 0;
    // The fields follow the file's order, not that of the flag bits: font, colour, x, y, then the
    // height, which depends on the font flag.
    if (record.hasFont) record.fontId = in.ReadU16();
    if (record.hasColor) in.ReadColor(record.color, false);
    if (record.hasXOffset) record.xOffset = static_cast<std::int16_t>(in.ReadU16());
    if (record.hasYOffset) record.yOffset = static_cast<std::int16_t>(in.ReadU16());
    if (record.hasFont) record.height = in.ReadU16();
    const int count = in.ReadU8();
    record.glyphs.resize(static_cast<std::size_t>(count));
    for (GlyphEntry& entry : record.glyphs) {
        entry.index = in.ReadBits(glyphBits);
        entry.advance = in.ReadSignedBits(advanceBits);
    }
    return true;
}

void flaTextGeometry::Decode(const flaMovie& movie) {
    // Clearing first is what makes repeated calls possible; otherwise each call would add the same
    // outlines again. A text made for export has no body and ends up with no outlines.
    m_glyphs.ClearGroups();
    if (!m_body) return;
    flaRead& in = *m_body;
    const double u = in.GetCoordinateScale();
    // Font, height, colour and pen live outside the loop because a record states only what changes
    // and inherits the rest.
    std::int32_t fontId = -1;
    std::uint32_t height = std::numeric_limits<std::uint32_t>::max();
    std::uint8_t color[4] = {0, 0, 0, 255};
    std::int64_t penX = 0;
    std::int64_t penY = 0;
    try {
        in.SetPosition(0);
        (void)in.ReadRect();
        flaMatrix textMatrix;
        textMatrix.Read(in);
        const int glyphBits = in.ReadU8();
        const int advanceBits = in.ReadU8();
        TextRecord record;
        while (ReadTextRecord(in, glyphBits, advanceBits, record)) {
            if (record.hasFont) {
                fontId = record.fontId;
                height = record.height;
            }
            if (record.hasColor) std::copy(record.color, record.color + 4, color);
            // An offset sets the pen absolutely instead of moving it from where it was.
            if (record.hasXOffset) penX = record.xOffset;
            if (record.hasYOffset) penY = record.yOffset;
            const flaFont* font = movie.FindFont(fontId);
            // Glyph outlines are scaled from the em square to the text height: a height of 512
            // gives 0.5.
            const auto scale = static_cast<float>(static_cast<double>(height) / kFlaGlyphUnits);
            for (const GlyphEntry& entry : record.glyphs) {
                if (font) {
                    // The limit keeps a huge unsigned index from turning negative in the cast to
                    // int.
                    if (const flaGlyphGeometry* glyph = font->GetGlyph(static_cast<int>(std::min<std::uint32_t>(entry.index, 0x7FFFFFFF)))) {
                        const flaMatrix place(scale, 0.0f, 0.0f, scale, static_cast<float>(static_cast<double>(penX) * u),
                                              static_cast<float>(static_cast<double>(penY) * u));
                        // Joins the glyph's size and pen position with the matrix of the whole
                        // text, so the outline is transformed in one step.
                        const flaMatrix both = flaMatrix::Multiply(place, textMatrix);
                        m_glyphs.AddGlyph(*glyph, &both, color);
                    }
                }
                // The pen moves on even if the font or the glyph was not found, so the glyphs
                // after it keep their places.
                penX += entry.advance;
            }
        }
    } catch (const flaRead::readError&) {
    }
    // Done after the catch, so outlines from a body that ended early get the matrix too.
    if (m_matrixSet) m_glyphs.Transform(m_matrix);
}
