/*
 * Makes a handle by wrapping a new PL_Bitmap of the given size.
 */
#include "platform/PL_PixmapRef.h"

PL_PixmapRef PL_PixmapRef::Create(int width, int height) {
    PL_PixmapRef ref;
    ref.m_bitmap = PL_Bitmap(width, height);
    return ref;
}
