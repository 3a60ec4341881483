#pragma once
#include "drawing/GR_Color.h"
#include "drawing/GR_LineStyle.h"

#include "geometry/GR_BezierPath2d.h"

#include "platform/UT_SharePtr.h"

#include <array>
#include <cstdint>

class DB_Archive;

// A Bezier path with what a stroke draws along and beside it: one fill colour per side
// (shared, null for none), a line style and the two end flag bytes. The currency in which
// strokes are made, copied as paths, put on the clipboard and handed between tools.
// A value: copies share the colours.
class GR_ColoredBezierPath2d : public GR_BezierPath2d {
public:
    GR_ColoredBezierPath2d() = default;
    explicit GR_ColoredBezierPath2d(const GR_BezierPath2d& path) : GR_BezierPath2d(path) {}

    // Side 0 or 1.
    [[nodiscard]] GR_Color* GetSideColor(int side) const noexcept { return m_colors[SideIndex(side)].Get(); }
    [[nodiscard]] UT_SharePtr<GR_Color>& GetSideColorRef(int side) noexcept { return m_colors[SideIndex(side)]; }
    void SetSideColor(int side, GR_Color* color) noexcept { m_colors[SideIndex(side)].Reset(color); }
    [[nodiscard]] const GR_LineStyle& GetLineStyle() const noexcept { return m_lineStyle; }
    [[nodiscard]] GR_LineStyle& GetLineStyleRef() noexcept { return m_lineStyle; }
    void SetLineStyle(const GR_LineStyle& style) noexcept { m_lineStyle = style; }
    [[nodiscard]] std::uint8_t GetFlagByte1() const noexcept { return m_flagByte1; }
    [[nodiscard]] std::uint8_t GetFlagByte2() const noexcept { return m_flagByte2; }
    void SetFlagByte1(std::uint8_t value) noexcept { m_flagByte1 = value; }
    void SetFlagByte2(std::uint8_t value) noexcept { m_flagByte2 = value; }

    // The attribute record: line style, the side-0 and side-1 colours as shared objects of
    // the archive (null as the null entry), the two flag bytes as bools; then, when asked,
    // the points record.
    void Store(DB_Archive& archive, bool withPoints) const;
    // Reads what Store writes. A colour slot holding an object of another class reads as no
    // colour. Nothing changes unless the whole record was read.
    void Load(DB_Archive& archive, bool withPoints);

    // The attribute record alone, for writers that hold the fields elsewhere.
    static void StoreAttributes(DB_Archive& archive, const GR_LineStyle& style, GR_Color* side0, GR_Color* side1,
                                std::uint8_t flagByte1, std::uint8_t flagByte2);

private:
    [[nodiscard]] static std::size_t SideIndex(int side) noexcept { return side == 0 ? 0 : 1; }

    std::array<UT_SharePtr<GR_Color>, 2> m_colors;
    GR_LineStyle m_lineStyle;
    std::uint8_t m_flagByte1 = 0;
    std::uint8_t m_flagByte2 = 0;
};
