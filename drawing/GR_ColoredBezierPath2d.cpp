/*
 * Writes and reads the record of a coloured path: style, two side colours, two flags and, on
 * request, the points. Colours go through the archive's object table, so paths that share a colour
 * can share it again after loading, and the table holds on to colours that are new to it.
 */
#include "drawing/GR_ColoredBezierPath2d.h"

#include "drawing/detail/archiveKeepAlive.h"

#include "geometry/GR_BezierPath2dArchive.h"

#include "persistence/DB_Archive.h"

#include <utility>

namespace {

void writeColor(DB_Archive& archive, GR_Color* color) {
    DB_ObjectTable& table = archive.GetObjectTable();
    // Asked before the write, because writing may itself enter the colour in the table.
    const bool known = table.FindIndex(color).has_value();
    if (!archive.WriteSharedRef(color)) archive.ThrowUnexpectedData();
    if (!known) keepAliveInTable(table, color);
}

UT_SharePtr<GR_Color> readColor(DB_Archive& archive) {
    GR_Color* color = archive.ReadSharedRefOf<GR_Color>(DB_Archive::ForeignRef::kDrop).Release();
    if (color == nullptr) return nullptr;
    // A colour met for the first time has no holder yet: the table keeps it for later references.
    if (color->GetReferenceCount() == 0) keepAliveInTable(archive.GetObjectTable(), color);
    return UT_SharePtr<GR_Color>(color);
}

}  // namespace

void GR_ColoredBezierPath2d::StoreAttributes(DB_Archive& archive, const GR_LineStyle& style, GR_Color* side0,
                                             GR_Color* side1, std::uint8_t flagByte1, std::uint8_t flagByte2) {
    style.Store(archive);
    writeColor(archive, side0);
    writeColor(archive, side1);
    // Only zero or not zero survives: a flag byte of 5 comes back as 1.
    archive.WriteBool(flagByte1 != 0);
    archive.WriteBool(flagByte2 != 0);
}

void GR_ColoredBezierPath2d::Store(DB_Archive& archive, bool withPoints) const {
    StoreAttributes(archive, m_lineStyle, m_colors[0].Get(), m_colors[1].Get(), m_flagByte1, m_flagByte2);
    if (withPoints) WritePoints(archive);
}

// The record does not say whether points follow, so withPoints must have the value used when
// storing.
void GR_ColoredBezierPath2d::Load(DB_Archive& archive, bool withPoints) {
    GR_LineStyle style;
    style.Load(archive);
    UT_SharePtr<GR_Color> side0 = readColor(archive);
    UT_SharePtr<GR_Color> side1 = readColor(archive);
    const bool flag1 = archive.ReadBool();
    const bool flag2 = archive.ReadBool();
    if (withPoints) ReadPoints(archive);  // leaves the path unchanged when it throws
    // Members change only after the last read, so a failure cannot leave new colours beside an old
    // style.
    m_lineStyle = style;
    m_colors[0] = std::move(side0);
    m_colors[1] = std::move(side1);
    m_flagByte1 = flag1 ? 1 : 0;
    m_flagByte2 = flag2 ? 1 : 0;
}
