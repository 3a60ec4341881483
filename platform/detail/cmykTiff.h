#pragma once
#include <QtCore/QByteArray>
#include <QtGui/QImage>

namespace platform_detail {

// The picture of a CMYK TIFF file (photometric "separated", four inks or more, 8 or 16 bits a
// sample, interleaved, uncompressed, LZW or deflate coded, with or without horizontal
// differencing) as RGB, each channel (1 - ink)(1 - black) as the TIFF library's own RGBA
// reading and ImageMagick without a colour profile give it. A null image when the bytes are no
// such file, end before its strips do or hold damaged strips. Qt's TIFF reader takes 16-bit
// inks for colours.
[[nodiscard]] QImage decodeCmykTiff(const QByteArray& bytes);

}  // namespace platform_detail
