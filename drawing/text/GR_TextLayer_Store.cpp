// Stored form, project fonts and layout settings of a text layer.
//
// Stored form, in order: uint32 stream length and the stream's bytes; int32 cursor record
// offset; uint32 total, position and offset in run; bool cursor valid; bools bold, italic,
// kerning, variant A, variant B; int32 spacing, uint64 colour id (low word first), int32 font,
// int32 size; uint32 selection anchor and extent; bool fixed width; double width; uint32
// alignment, reserved A, reserved B, indent, line spacing; six doubles of the placement.
// The stream length is checked against the bytes left before anything is allocated, the layer
// is built aside and taken only when complete, and a cursor that does not describe a place of
// the stream is marked invalid so that the next edit places it again.
#include "drawing/text/GR_TextLayer.h"

#include "drawing/text/FM_Style.h"
#include "drawing/text/FontManagerWrap.h"
#include "persistence/DB_Archive.h"

#include <cmath>
#include <cstdio>

void GR_TextLayer::Store(DB_Archive& archive) const {
    archive.WriteUInt32(static_cast<std::uint32_t>(m_stream.GetSize()));
    if (m_stream.GetSize() > 0) archive.WriteBytes(m_stream.GetBytes().data(), m_stream.GetSize());
    archive.WriteInt32(static_cast<std::int32_t>(m_cursor.m_record));
    archive.WriteUInt32(static_cast<std::uint32_t>(m_cursor.m_total));
    archive.WriteUInt32(static_cast<std::uint32_t>(m_cursor.m_position));
    archive.WriteUInt32(static_cast<std::uint32_t>(m_cursor.m_offset));
    archive.WriteBool(m_cursor.m_valid);
    const GR_TextFormat& f = m_cursor.m_format;
    archive.WriteBool(f.bold).WriteBool(f.italic).WriteBool(f.kerning).WriteBool(f.variantA).WriteBool(f.variantB);
    archive.WriteInt32(f.spacing);
    archive.WriteInt64(static_cast<std::int64_t>(f.colorId));
    archive.WriteInt32(f.font);
    archive.WriteInt32(f.size);
    archive.WriteUInt32(static_cast<std::uint32_t>(m_anchor));
    archive.WriteUInt32(static_cast<std::uint32_t>(m_extent));
    archive.WriteBool(m_fixedWidth);
    archive.WriteDouble(m_width);
    for (const std::int32_t v : {m_alignment, m_reservedA, m_reservedB, m_indent, m_lineSpacing})
        archive.WriteUInt32(static_cast<std::uint32_t>(v));
    for (const double v : {m_placement.GetA(), m_placement.GetB(), m_placement.GetC(), m_placement.GetD(),
                           m_placement.GetTx(), m_placement.GetTy()})
        archive.WriteDouble(v);
}

void GR_TextLayer::Load(DB_Archive& archive) {
    GR_TextLayer read;
    const std::uint32_t length = archive.ReadUInt32();
    archive.CheckAvailable(length);
    std::vector<std::uint8_t> bytes(length);
    if (length > 0) archive.ReadBytes(bytes.data(), length);
    read.m_stream = GR_TextStream(std::move(bytes));
    GR_TextCursor& c = read.m_cursor;
    const std::int32_t record = archive.ReadInt32();
    c.m_total = archive.ReadInt32();
    c.m_position = archive.ReadInt32();
    c.m_offset = archive.ReadInt32();
    c.m_valid = archive.ReadBool();
    GR_TextFormat& f = c.m_format;
    f.bold = archive.ReadBool();
    f.italic = archive.ReadBool();
    f.kerning = archive.ReadBool();
    f.variantA = archive.ReadBool();
    f.variantB = archive.ReadBool();
    f.spacing = archive.ReadInt32();
    f.colorId = static_cast<std::uint64_t>(archive.ReadInt64());
    f.font = archive.ReadInt32();
    f.size = archive.ReadInt32();
    read.m_anchor = archive.ReadInt32();
    read.m_extent = archive.ReadInt32();
    read.m_fixedWidth = archive.ReadBool();
    read.m_width = archive.ReadDouble();
    for (std::int32_t* v : {&read.m_alignment, &read.m_reservedA, &read.m_reservedB, &read.m_indent, &read.m_lineSpacing})
        *v = archive.ReadInt32();
    double m[6];
    for (double& v : m) v = archive.ReadDouble();
    read.m_placement = GR_Matrix2d(m[0], m[1], m[2], m[3], m[4], m[5]);
    c.m_record = record < 0 ? read.m_stream.GetSize() + 1 : static_cast<std::size_t>(record);
    if (!c.IsConsistent()) c.m_valid = false;
    *this = read;  // the holding node stays
}

void GR_TextLayer::CollectFonts(std::set<std::int32_t>& fonts) const {
    GR_TextFormat format;
    for (std::size_t pos = 0; pos < m_stream.GetSize();) {
        const std::optional<std::size_t> size = m_stream.RecordSize(pos);
        if (!size) return;
        if (m_stream.IsRun(pos)) fonts.insert(format.font);
        else m_stream.ApplyRecord(pos, format);
        pos += *size;
    }
}

void GR_TextLayer::ConvertFonts(const std::map<std::int32_t, std::int32_t>& map, std::set<std::int32_t>* reported) {
    m_stream.Insert(0, GR_TextStream::Value32(GR_TextStream::kFont, 0));
    for (std::size_t pos = 0; pos < m_stream.GetSize();) {
        const std::optional<std::size_t> size = m_stream.RecordSize(pos);
        if (!size) break;
        if (m_stream.GetBytes()[pos] == GR_TextStream::kFont) {
            const auto stored = static_cast<std::int32_t>(m_stream.ReadUInt32(pos + 1));
            std::int32_t converted = 0;
            if (const auto found = map.find(stored); found != map.end()) {
                converted = found->second;
            } else if (reported == nullptr || reported->insert(stored).second) {
                std::fprintf(stderr, "Font %d in textLayer not found in font conversion map\n", stored);
            }
            m_stream.WriteUInt32(pos + 1, static_cast<std::uint32_t>(converted));
        }
        pos += *size;
    }
    const std::int32_t position = m_cursor.m_position;
    m_cursor.Reset();
    m_cursor.m_total = m_cursor.CountCharacters();
    (void)m_cursor.SetPosition(std::clamp(position, 0, m_cursor.m_total));
}

// ---- Settings.

void GR_TextLayer::SetWidth(double length) {
    // Below this the placement has squeezed x away and a width cannot be told.
    constexpr double kMinScale = 0.001;
    const GR_Point2d one = m_placement.TransformPoint({1, 0});
    const GR_Point2d origin = m_placement.TransformPoint({0, 0});
    const double scale = std::hypot(one.x - origin.x, one.y - origin.y);
    if (scale > kMinScale) m_width = length / scale;
}

double GR_TextLayer::GetWidestLineWidth() const {
    // Glyph advances come in 26.6 units at 72 points: 4608 per em.
    constexpr double kUnitsPer72Points = 72.0 * 64.0;
    FontManagerWrap& fonts = FontManagerWrap::instance();
    double widest = 0.0;
    double line = 0.0;
    GR_TextFormat format;
    for (std::size_t pos = 0; pos < m_stream.GetSize();) {
        const std::optional<std::size_t> size = m_stream.RecordSize(pos);
        if (!size) break;
        if (!m_stream.IsRun(pos)) {
            m_stream.ApplyRecord(pos, format);
        } else {
            const std::int32_t style = FM_Style::FromFlags(format.bold, format.italic);
            const double scale = format.size * kTextUnitsPerPoint / kUnitsPer72Points;
            for (std::uint32_t i = 0; i < m_stream.RunLength(pos); ++i) {
                const char16_t c = m_stream.RunChar(pos, i);
                if (c == kLineBreak) {
                    widest = std::max(widest, line);
                    line = 0.0;
                    continue;
                }
                std::int32_t advance = 0;
                if (fonts.getAdvance(format.font, style, c, advance) != FontManagerWrap::kOk) continue;
                line += advance * scale + format.spacing * kTextUnitsPerPoint;
            }
        }
        pos += *size;
    }
    return std::max(widest, line);
}

void GR_TextLayer::MoveForFixedWidth(double distance) {
    const GR_Point2d a = m_placement.TransformPoint({0, 0});
    const GR_Point2d b = m_placement.TransformPoint({distance, 0});
    m_placement.Translate({b.x - a.x, b.y - a.y});
}

void GR_TextLayer::SetFixedWidth(bool on) {
    if (on == m_fixedWidth) return;
    const double widest = GetWidestLineWidth();
    if (m_alignment == kCentre) MoveForFixedWidth(m_fixedWidth ? widest / 2 : widest / -2);
    else if (m_alignment == kRight) MoveForFixedWidth(m_fixedWidth ? widest : -widest);
    m_fixedWidth = on;
}

void GR_TextLayer::SetAlignment(std::int32_t alignment) {
    const auto column = [](std::int32_t a) { return a == kCentre ? 1 : a == kRight ? 2 : 0; };
    if (!m_fixedWidth) {
        // Moves of the text's left edge so that its anchor keeps its place: in half widths.
        constexpr int kHalves[3][3] = {{0, 1, 2}, {-1, 0, 1}, {-2, -1, 0}};
        const int halves = kHalves[column(m_alignment)][column(alignment)];
        if (halves != 0) MoveForFixedWidth(GetWidestLineWidth() * halves / 2.0);
    }
    m_alignment = alignment;
}
