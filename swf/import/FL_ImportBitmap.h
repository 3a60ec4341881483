#pragma once
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>

class BM_UncompressedBitmap;
class CM_Texture;
class flaMovie;

// The pixels of a bitmap character of a read movie. A JPEG bitmap: the stream decoded as "jpg"
// (32 bits when the character carries an alpha plane), the inflated alpha plane, when there is
// one, put in and its premultiplication undone; an alpha plane that does not inflate is
// ignored. A lossless bitmap (either kind): its inflated pixels as 32-bit RGBA, the alpha
// kind's premultiplication undone. Null for an unknown id, a character that is not a bitmap or
// pixels that do not decode.
[[nodiscard]] std::unique_ptr<BM_UncompressedBitmap> FL_ImportBitmapPixelMap(const flaMovie& movie,
                                                                            std::int32_t characterId);

// A texture colour of the character's pixels as the first value under version, keeping the
// colour id and name of a colour saved with the movie, not tiled. Null without pixels.
[[nodiscard]] std::unique_ptr<CM_Texture> FL_ImportTextureFromFill(const flaMovie& movie, std::int32_t characterId,
                                                                   const UT_String& name, const UT_UniqueId& colourId,
                                                                   const UT_UniqueId& version);
// A new texture colour (new id) of the character's pixels under the name, tiled. Null without
// pixels.
[[nodiscard]] std::unique_ptr<CM_Texture> FL_ImportTextureNamed(const flaMovie& movie, std::int32_t characterId,
                                                                const UT_String& name, const UT_UniqueId& version);
