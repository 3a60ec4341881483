#include "render/software/SR_TextureBitMap.h"

#include "bitmap/BM_Bitmap.h"

namespace {

// Formats of more bits than this per pixel carry colour and may carry alpha.
constexpr int kGreyBitsPerPixel = 15;

}  // namespace

bool SR_TextureBitMap::MayBeTranslucent() const {
    return m_bitmap && m_bitmap->GetBitsPerPixel() > kGreyBitsPerPixel;
}
