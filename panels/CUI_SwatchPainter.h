#pragma once
#include "platform/CM_ColorRGBA.h"
#include "platform/UT_UniqueId.h"

#include <QtCore/QRect>
#include <QtGui/QImage>

class CM_BaseColorObj;
class CM_Color;
class QPainter;
struct CM_FoundColor;

// Painting of one palette entry into a rectangle, shared by the colour lists and the colour
// picker's widgets. Translucent colours are shown over a checkerboard of 4 by 4 pixel cells
// (light grey where (column / 4 + row / 4) is odd, white elsewhere), counted from the
// rectangle's top-left corner; every pixel drawn is opaque.

// Paints the entry's version into the rectangle: a texture scaled into it, a solid colour
// plain in its upper half and over the checkerboard below, a linear gradient left to right,
// a radial one from the centre outward. forceLinear draws every gradient as a linear one.
// Nothing is painted for a null entry or an empty rectangle.
void CUI_SwatchPainter(const QRect& rect, QPainter& painter, const CM_FoundColor& found, bool forceLinear);

// The swatch of a colour's version as an image of the size (RGB32); empty for an empty size.
[[nodiscard]] QImage CUI_MakeSwatchImage(QSize size, const CM_Color& color, const UT_UniqueId& version,
                                         bool forceLinear);

// A solid colour's swatch: rows 0 to H / 2 the colour made opaque, the rest over the checkerboard.
[[nodiscard]] QImage CUI_PaintSolidSwatch(QSize size, CM_ColorRGBA color);

// The checkerboard colour (RGB, red in the low byte) of a pixel of the swatch.
[[nodiscard]] std::uint32_t CUI_CheckerColor(int column, int row) noexcept;
