#pragma once
#include "platform/PL_Bitmap.h"

class QPixmap;

// A counted handle of a pixmap: copies share the pixmap and the last one deletes it. Empty
// by default. Pixmaps need the GUI application and its thread.
class PL_PixmapRef {
public:
    PL_PixmapRef() = default;

    // A handle of a new width x height pixmap; the empty handle when a size is 0 or below.
    [[nodiscard]] static PL_PixmapRef Create(int width, int height);

    [[nodiscard]] bool IsSet() const noexcept { return m_bitmap.IsValid(); }
    [[nodiscard]] QPixmap* GetPixmap() const noexcept { return m_bitmap.GetPixmap(); }
    // The same pixmap as a platform bitmap (shared, not copied).
    [[nodiscard]] const PL_Bitmap& GetBitmap() const noexcept { return m_bitmap; }

    bool operator==(const PL_PixmapRef&) const = default;

private:
    PL_Bitmap m_bitmap;
};
