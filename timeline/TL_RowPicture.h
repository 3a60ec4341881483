#pragma once
#include "timeline/TL_PaintCalls.h"

#include <QtCore/QPoint>
#include <QtGui/QImage>

#include <cstddef>
#include <cstdint>
#include <functional>

class TL_PaintContext;

// The kept picture of one timeline row: the calls that painted it, relative to the row's
// origin, and those calls painted once into a transparent image. A paint records the row's
// calls afresh; when they equal the kept ones over the same part of the device, the image is
// drawn in their place, else the new calls are painted into the image first. Whatever changes the row's pixels (its
// timing, the selection, the zoom, the columns scrolled into view, the skin's colours)
// changes its calls, so the picture is never stale. The images of all pictures share one
// memory budget: past it, those painted longest ago give theirs up and make it anew when next
// painted. Owned by its row; GUI thread only.
class TL_RowPicture {
public:
    // The bytes the images of all pictures may keep together.
    static constexpr std::size_t kImageBudgetBytes = std::size_t{48} << 20;

    TL_RowPicture() = default;
    TL_RowPicture(const TL_RowPicture&) = delete;
    TL_RowPicture& operator=(const TL_RowPicture&) = delete;
    ~TL_RowPicture();

    // Paints what draw paints with the context at the row's origin (window pixels), from the
    // kept image where the calls match. Where the context cannot keep pictures (see
    // TL_PaintContext::CanKeepPictures) or draw paints what cannot be replayed, draw paints
    // directly and nothing is kept.
    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY,
               const std::function<void(TL_PaintContext&)>& draw);
    // Forgets the picture (its memory too).
    void Clear();
    // Whether an image is kept from the last paint.
    [[nodiscard]] bool IsKept() const noexcept { return m_imageValid; }
    // The bytes the images of all pictures keep now.
    [[nodiscard]] static std::size_t GetKeptImageBytes() noexcept;

private:
    void DropImage() noexcept;
    // Marks the image as the one painted last, giving up older ones beyond the budget.
    void NoteImagePainted() noexcept;

    TL_PaintCalls m_calls;       // of the kept image
    TL_PaintCalls m_recorded;    // of this paint; kept between paints to keep its memory
    TL_PaintCalls::Area m_area;  // of the image, relative to the origin
    QPoint m_brushOrigin;        // the device painter's, which the pattern's phase follows
    bool m_linesAsRectangles = true;  // the context's, as the image was painted
    QImage m_image;                   // its memory kept while not valid
    bool m_imageValid = false;
    std::size_t m_imageBytes = 0;  // counted in the budget
    // The pictures holding images, painted last first.
    TL_RowPicture* m_newer = nullptr;
    TL_RowPicture* m_older = nullptr;
};
