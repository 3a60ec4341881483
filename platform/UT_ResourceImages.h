#pragma once
#include "platform/UT_Point.h"
#include "platform/UT_String.h"

#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <cstdint>
#include <optional>
#include <utility>

// Resource pictures (found as UT_GetResourcePath finds them), optionally recoloured to the
// interface's colours and given the standard icon shadow. A picture that is not found or
// cannot be read gives a null image; tinting or shadowing a null image does nothing.

[[nodiscard]] QImage UT_LoadResourceImage(const UT_String& relativePath);
[[nodiscard]] QPixmap UT_LoadResourcePixmap(const UT_String& relativePath);  // needs a QGuiApplication
[[nodiscard]] QImage UT_LoadResourceImageTinted(const UT_String& relativePath, std::int32_t mode, std::uint32_t color);
[[nodiscard]] QImage UT_LoadResourceImageTintedShadowed(const UT_String& relativePath, std::int32_t mode,
                                                        std::uint32_t color);

// The shadow and highlight colours (0xFFRRGGBB) that tint mode gives for a colour 0xAARRGGBB
// (its alpha ignored); none for a mode other than 0, 1 and 2.
[[nodiscard]] std::optional<std::pair<std::uint32_t, std::uint32_t>> UT_GetTintColors(std::int32_t mode,
                                                                                     std::uint32_t color);
// Recolours the image in place with the colours of UT_GetTintColors; other modes leave it.
void UT_TintImage(QImage& image, std::int32_t mode, std::uint32_t color);
// A 24 by 24 or 32 by 32 icon gets the shadow picture "shadow24x24.png" or "shadow32x32.png"
// (read once per run); any other size is left as it is.
void UT_AddIconShadow(QImage& image);

// The pointer's position in screen coordinates (needs a QGuiApplication).
[[nodiscard]] UT_Point UT_GetCursorPosition();

// Forgets the shadow pictures, as a new run would.
void UT_ResetResourceImageCaches();
