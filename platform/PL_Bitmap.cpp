/*
 * Creates the shared object behind a bitmap, leaving the reference null for unusable input.
 */
#include "platform/PL_Bitmap.h"

#include <QtGui/QPixmap>

#include <memory>

PL_Bitmap::Shared::Shared(QPixmap* pixmap, bool owns) noexcept
    : m_pixmap(pixmap, owns), m_depth(pixmap ? pixmap->depth() : 1) {}

PL_Bitmap::Shared::~Shared() = default;

PL_Bitmap::PL_Bitmap(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // The unique_ptr frees the pixmap if allocating the shared object throws.
    auto pixmap = std::make_unique<QPixmap>(width, height);
    m_shared.Reset(new Shared(pixmap.get(), true));
    pixmap.release();  // now the shared object's
}

PL_Bitmap::PL_Bitmap(QPixmap* pixmap, bool owns) {
    if (pixmap) m_shared.Reset(new Shared(pixmap, owns));
}
