#pragma once
#include "timeline/TL_PaintContext.h"

#include <cstdint>
#include <optional>
#include <vector>

class QImage;
class TL_Bitmap;

// The primitive calls of a paint context in their order, their coordinates relative to an
// origin, as a context records them instead of painting (see TL_PaintContext::StartRecording).
// Two recordings are equal when they paint the same pixels at the same origin; a recording
// holds no pointer it dereferences after the paint that made it.
class TL_PaintCalls {
public:
    // A pixel rectangle, right and bottom excluded.
    struct Area {
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t right = 0;
        std::int32_t bottom = 0;
        [[nodiscard]] bool IsEmpty() const noexcept { return right <= left || bottom <= top; }
        bool operator==(const Area&) const = default;
    };

    void Clear() noexcept;
    // Replay cannot paint what was recorded (text, a check box, the painter asked for): the
    // caller paints directly instead.
    void MarkUnreplayable() noexcept { m_replayable = false; }
    [[nodiscard]] bool IsReplayable() const noexcept { return m_replayable; }

    void AddLine(const TL_Line& line, TL_Colour colour);
    void AddLines(const TL_Line* lines, std::int32_t count, TL_Colour colour, bool dotted);
    void AddRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, TL_Colour colour);
    void AddSpans(const TL_Line* spans, std::int32_t count, TL_Colour colour);
    void AddPattern(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void AddPolygon(const TL_Point* points, std::int32_t count, TL_Colour colour);
    // The bitmap must outlive the replay of this recording; equality compares its pixels' key.
    void AddBitmap(std::int32_t x, std::int32_t y, const TL_Bitmap& bitmap, std::int64_t pixelsKey,
                   std::int32_t width, std::int32_t height);
    void AddBatchBegin();
    void AddBatchEnd();

    // The pixels the calls may touch, relative to the origin, with a margin for the pen; none
    // for no calls.
    [[nodiscard]] std::optional<Area> GetBounds() const;
    // The calls made again on the context, each coordinate moved back by the origin, so the
    // context clamps and paints exactly the coordinates first given.
    void Replay(TL_PaintContext& context, std::int32_t originX, std::int32_t originY) const;
    // Replay onto imageContext, whose painter paints image (premultiplied ARGB, unshared)
    // with the context's coordinate (imageX, imageY) at the image's first pixel and nothing
    // else changed: the solid rectangles the context would fill (rectangles, and lines across
    // or down where it fills lines) are written straight into the image's pixels, the same
    // pixels at a fraction of the painter's cost; every other call goes to imageContext.
    void ReplayIntoImage(TL_PaintContext& imageContext, QImage& image, std::int32_t imageX, std::int32_t imageY,
                         std::int32_t originX, std::int32_t originY) const;

    bool operator==(const TL_PaintCalls& other) const;

private:
    enum class Kind : std::int32_t {
        kLine,         // a..d: the line
        kLines,        // a: first of m_lines, b: count
        kDottedLines,  // as kLines
        kRect,         // a..d: x, y, width, height
        kSpans,        // as kLines
        kPattern,      // as kRect
        kPolygon,      // a: first of m_points, b: count
        kBitmap,       // a, b: x, y; c: index into m_bitmaps
        kBatchBegin,
        kBatchEnd,
    };
    struct Call {
        Kind kind = Kind::kLine;
        TL_Colour colour = 0;
        std::int32_t a = 0;
        std::int32_t b = 0;
        std::int32_t c = 0;
        std::int32_t d = 0;
        bool operator==(const Call&) const = default;
    };
    struct Bitmap {
        const TL_Bitmap* bitmap = nullptr;  // not owned; compared only by its pixels' key
        std::int64_t pixelsKey = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    std::int32_t AddLineRange(const TL_Line* lines, std::int32_t count);
    // One call made again on the context, moved back by the origin; scratch is reused.
    void ReplayCall(TL_PaintContext& context, const Call& call, std::int32_t originX, std::int32_t originY,
                    std::vector<TL_Line>& scratch) const;

    std::vector<Call> m_calls;
    std::vector<TL_Line> m_lines;
    std::vector<TL_Point> m_points;
    std::vector<Bitmap> m_bitmaps;
    bool m_replayable = true;
};
