#pragma once
#include "platform/PL_Bitmap.h"
#include "platform/UT_MaybeOwnedPtr.h"
#include "platform/UT_IntRect.h"
#include "platform/UT_Point.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <span>

class PL_PixmapRef;
class PL_WindowRef;
class QPainter;

// Drawing with integer coordinates over a QPainter, for the sound editor's views, the
// timeline's rulers and colour swatches. Every coordinate passed in is first moved by the
// origin; the painter's own coordinates stay within kMinCoordinate..kMaxCoordinate, as the
// drawing operations below say. Colours are 0x00BBGGRR (red in the low byte; the top byte is
// ignored, drawing is opaque). Without a painter every operation does nothing. GUI thread only.
class PL_DeviceContext {
public:
    // The painter coordinate range: 16384 values each way from zero.
    static constexpr std::int32_t kMinCoordinate = -16384;
    static constexpr std::int32_t kMaxCoordinate = 16383;

    struct ViewportSize {
        std::int32_t width = 0;
        std::int32_t height = 0;
        bool operator==(const ViewportSize&) const = default;
    };

    PL_DeviceContext();
    // Over a painter that stays the caller's.
    explicit PL_DeviceContext(QPainter* painter) noexcept;
    // Begin on the window.
    explicit PL_DeviceContext(const PL_WindowRef& window);
    virtual ~PL_DeviceContext();
    PL_DeviceContext(const PL_DeviceContext&) = delete;
    PL_DeviceContext& operator=(const PL_DeviceContext&) = delete;

    // An owned painter on the window's widget (on no device when it has none), or on the
    // bitmap's pixmap, which the context keeps alive meanwhile. An owned painter held before
    // is deleted.
    void Begin(const PL_WindowRef& window);
    void Begin(const PL_Bitmap& bitmap);
    // An owned painter on the handle's pixmap, which the context keeps alive meanwhile.
    void BeginOnPixmap(const PL_PixmapRef& pixmap);
    // An owned painter held before is deleted; the new one stays the caller's (null detaches).
    void SetPainter(QPainter* painter);
    [[nodiscard]] QPainter* GetPainter() const noexcept { return m_painter.Get(); }

    void SetOrigin(UT_Point origin) noexcept { m_origin = origin; }
    [[nodiscard]] UT_Point GetOrigin() const noexcept { return m_origin; }
    // The start of the next LineTo, kept without the origin.
    void MoveTo(UT_Point point) noexcept { m_position = point; }
    [[nodiscard]] UT_Point GetPosition() const noexcept { return m_position; }

    // A solid brush of the colour.
    void SetBrushColor(std::uint32_t color);
    // A solid line of the width, square caps and bevel joins.
    void SetPen(std::uint32_t color, int width);
    // 0 normal drawing (source over), 1 exclusive-or, any other value a QPainter composition
    // mode. True when the previous mode was exclusive-or.
    bool SetDrawMode(int mode);

    // A line from the current position to the point, cut to the coordinate range (nothing
    // when it lies wholly beyond one edge); the point becomes the current position in any case.
    void LineTo(UT_Point point);
    // One open line through the points; nothing when any of them lies outside the range.
    void Polyline(std::span<const UT_Point> points);
    // One pixel of the colour; nothing outside the range. The pen stays as it was.
    void SetPixel(UT_Point point, std::uint32_t color);
    // The same, for callers that pass the colour as an int.
    void DrawPoint(UT_Point point, std::int32_t color) { SetPixel(point, static_cast<std::uint32_t>(color)); }
    // The corners are inclusive, each moved by the origin and then clamped into the range.
    // FillRect uses the brush only; FrameRect and DrawEllipse the pen and the brush.
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void FrameRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void DrawEllipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

    // Whether the moved, clamped rectangle meets the painter's viewport.
    [[nodiscard]] bool IntersectsViewport(const UT_IntRect& rect) const;
    // The viewport's corners less the origin; false, with rect untouched, when it is empty.
    [[nodiscard]] bool GetClipRect(UT_IntRect& rect) const;
    [[nodiscard]] ViewportSize GetViewportSize() const;

    // Of the painter's font: the line height and the descent, in pixels.
    void GetTextMetrics(std::int32_t& height, std::int32_t& descent) const;
    [[nodiscard]] std::int32_t GetTextWidth(const UT_String& text) const;
    // The text with its baseline at the point; nothing when the moved point is out of range.
    void DrawText(UT_Point point, const UT_String& text);

    // Kept for the views that call them; they have no effect here.
    void SetTextMode(int mode) noexcept { static_cast<void>(mode); }
    void SetLineMode(int mode) noexcept { static_cast<void>(mode); }

private:
    void ReplacePainter(QPainter* painter, bool owns);

    UT_MaybeOwnedPtr<QPainter> m_painter;
    PL_Bitmap m_target;             // the bitmap an owned painter draws on, kept alive
    UT_Point m_origin;
    UT_Point m_position;            // without the origin
};
