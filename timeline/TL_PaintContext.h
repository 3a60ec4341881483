#pragma once
#include "platform/UT_String.h"

#include <cstdint>
#include <utility>
#include <vector>

class QPainter;
class QWidget;
class TL_Bitmap;
class TL_PaintCalls;
class ZUL_Style;

// Timeline colours: red | green << 8 | blue << 16.
using TL_Colour = std::uint32_t;

[[nodiscard]] constexpr TL_Colour TL_MakeColour(std::uint32_t red, std::uint32_t green, std::uint32_t blue) noexcept {
    return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16);
}
[[nodiscard]] constexpr std::uint32_t TL_Red(TL_Colour colour) noexcept { return colour & 0xFFu; }
[[nodiscard]] constexpr std::uint32_t TL_Green(TL_Colour colour) noexcept { return (colour >> 8) & 0xFFu; }
[[nodiscard]] constexpr std::uint32_t TL_Blue(TL_Colour colour) noexcept { return (colour >> 16) & 0xFFu; }

// Each channel 64 lighter, at most 255; or 64 darker, at least 0.
[[nodiscard]] TL_Colour Lighten(TL_Colour colour) noexcept;
[[nodiscard]] TL_Colour Darken(TL_Colour colour) noexcept;

// A coordinate as the toolkit may take it: -32768 .. 32766.
[[nodiscard]] constexpr std::int32_t TL_ClampCoordinate(std::int64_t value) noexcept {
    return value > 32766 ? 32766 : value <= -32768 ? -32768 : static_cast<std::int32_t>(value);
}

struct TL_Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A line from (x1, y1) to (x2, y2), both ends drawn.
struct TL_Line {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
};

// One of a row of bars that share their top, height and colours: its left, its width and
// which of its sides get an edge.
struct TL_BarSpan {
    std::int32_t x = 0;
    std::int32_t width = 0;
    bool leftEdge = true;
    bool rightEdge = true;
};

// What the timeline's controls paint with during one repaint: the painter (not owned, never
// ended here), the widget painted and its skin, the drawing primitives and the skin colours.
// Coordinates are window pixels, clamped before they reach the painter.
class TL_PaintContext {
public:
    // Style flags of texts.
    static constexpr std::int32_t kBold = 0x1;
    static constexpr std::int32_t kItalic = 0x2;

    // The skin is the widget's style when that is one.
    TL_PaintContext(QPainter* painter, QWidget* widget);
    // A skin the widget keeps beside its style (null for the default colours).
    TL_PaintContext(QPainter* painter, QWidget* widget, const ZUL_Style* skin);
    TL_PaintContext(const TL_PaintContext&) = delete;
    TL_PaintContext& operator=(const TL_PaintContext&) = delete;

    ~TL_PaintContext();

    // The painter, with every line the context still holds drawn.
    [[nodiscard]] QPainter* GetPainter();
    [[nodiscard]] QWidget* GetWidget() const noexcept { return m_widget; }
    [[nodiscard]] const ZUL_Style* GetStyle() const noexcept { return m_style; }

    // The skin colours, from the widget's skin or, without one, the defaults.
    [[nodiscard]] TL_Colour FillColor() const;
    [[nodiscard]] TL_Colour FillColorAlt() const;
    [[nodiscard]] TL_Colour ExposureColor() const;
    [[nodiscard]] TL_Colour ExposureColorAlt() const;
    [[nodiscard]] TL_Colour KeyframeColor() const;
    [[nodiscard]] TL_Colour MarkerColor() const;
    [[nodiscard]] TL_Colour LineColor() const;
    [[nodiscard]] TL_Colour SelectedColor() const;
    [[nodiscard]] TL_Colour SelectedColorAlt() const;
    [[nodiscard]] TL_Colour TextColorOnSelection() const;
    [[nodiscard]] TL_Colour TextColor() const;

    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TL_Colour colour);
    // The lines in one call, in their order; dotted lines each start their dot pattern afresh.
    void DrawLines(const TL_Line* lines, std::int32_t count, TL_Colour colour, bool dotted = false);
    void FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, TL_Colour colour);
    // Whether solid lines across or down reach the painter as the rectangles of their pixels
    // (see SetLinesAsRectangles).
    [[nodiscard]] bool FillsLines();
    // Only while FillsLines: the pixels of each span across or down, both ends included, a
    // span of one pixel too, in one call.
    void FillSpans(const TL_Line* spans, std::int32_t count, TL_Colour colour);
    // The 50 % dot pattern in black.
    void FillPattern(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void FillPolygon(const TL_Point* points, std::int32_t count, TL_Colour colour);
    // A three-dimensional bar; nothing when it is 2 pixels wide or high or less.
    void DrawBar(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, TL_Colour light,
                 TL_Colour fill, TL_Colour dark, bool leftEdge, bool rightEdge, bool topSolid, bool bottomSolid,
                 std::int32_t tickStep);
    // DrawBar for each span, the spans side by side without overlapping: each kind of stroke
    // of every bar goes to the painter in one call, which draws the same picture as the bars
    // drawn one by one.
    void DrawBars(const TL_BarSpan* bars, std::int32_t count, std::int32_t y, std::int32_t height, TL_Colour light,
                  TL_Colour fill, TL_Colour dark, bool topSolid, bool bottomSolid, std::int32_t tickStep);
    void DrawBitmap(std::int32_t x, std::int32_t y, const TL_Bitmap& picture);
    void DrawCheckBox(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, bool enabled, bool on);
    // The size of the text's bounding rectangle in the painter's font at that pixel size; an
    // italic text is measured with a space appended, so that the slant fits.
    void MeasureText(std::int32_t pixelSize, const UT_String& text, std::int32_t& width, std::int32_t& height,
                     std::int32_t styleFlags);
    [[nodiscard]] std::int32_t MeasureTextWidth(std::int32_t pointSize, const UT_String& text);
    void DrawText(std::int32_t x, std::int32_t y, std::int32_t pixelSize, const UT_String& text, TL_Colour colour,
                  std::int32_t styleFlags);

    // While a batch is open, DrawLine keeps a run of lines of one colour and draws it in one
    // call when the colour changes, anything else is painted, the painter is asked for or
    // the last batch closes. Batches nest; the picture is the same as without them.
    void BeginLineBatch();
    void EndLineBatch();

    // Solid lines across or down are filled as rectangles of the same pixels, where the
    // painter maps pixels to pixels; off, every line goes to the painter as a line.
    void SetLinesAsRectangles(bool on) noexcept { m_linesAsRectangles = on; }
    [[nodiscard]] bool GetLinesAsRectangles() const noexcept { return m_linesAsRectangles; }

    // Until StopRecording, the primitives above paint nothing: they append their calls to
    // calls (not owned, not cleared), coordinates less the origin. Text, check boxes and the
    // painter asked for mark the recording unreplayable. Lines held by a batch are painted
    // first.
    void StartRecording(TL_PaintCalls* calls, std::int32_t originX, std::int32_t originY);
    void StopRecording() noexcept { m_recording = nullptr; }
    // Whether rows may keep their pictures (on unless switched off) and this painter lets a
    // kept picture paint the same pixels as the calls that made it: the raster painter
    // mapping pixels to pixels, fully opaque, drawing over, and no recording going on.
    void SetKeepsRowPictures(bool on) noexcept { m_keepsRowPictures = on; }
    [[nodiscard]] bool CanKeepPictures();

private:
    void FlushLines();
    [[nodiscard]] TL_Colour SkinColour(const char* key, TL_Colour fallback) const;
    void SetTextFont(std::int32_t pixelSize, std::int32_t styleFlags);

    QPainter* m_painter;
    QWidget* m_widget;
    const ZUL_Style* m_style;
    std::int32_t m_batchDepth = 0;
    bool m_linesAsRectangles = true;
    bool m_keepsRowPictures = true;
    TL_PaintCalls* m_recording = nullptr;  // not owned
    std::int32_t m_recordingX = 0;          // the recording's origin
    std::int32_t m_recordingY = 0;
    std::vector<TL_Line> m_heldLines;  // of m_heldColour, solid
    TL_Colour m_heldColour = 0;
    std::vector<TL_Line> m_scratchLines;  // DrawBars' strokes of one kind
    // The skin colours read during this repaint, by key (a repaint asks for them cell by cell).
    mutable std::vector<std::pair<const char*, TL_Colour>> m_skinColours;
};

// Opens a line batch of the context for its lifetime.
class TL_LineBatch {
public:
    explicit TL_LineBatch(TL_PaintContext& context) : m_context(context) { m_context.BeginLineBatch(); }
    ~TL_LineBatch() { m_context.EndLineBatch(); }
    TL_LineBatch(const TL_LineBatch&) = delete;
    TL_LineBatch& operator=(const TL_LineBatch&) = delete;

private:
    TL_PaintContext& m_context;
};
