#pragma once
#include "swf/flaColorTransform.h"
#include "swf/flaGeometry.h"
#include "swf/flaMatrix.h"

#include "canvas/VS_Matrix4.h"

#include <cstdint>
#include <map>
#include <vector>

class AS_DrawingLevelObj;
class BM_UncompressedBitmap;
class GR_BitmapDrawingObj;
class GR_BoundingBox;
class FL_SizeReporter;
class flaFrame;
class flaMovie;
class flaStyle;

// The rectangle of a bitmap drawing in the movie: the box's corners (max x, max y), (max x,
// min y), (min x, min y), (min x, max y) and back, through the drawing-to-movie matrix, and the
// fill matrix {d, 0, 0, d, tx, ty} with the translation at the (min x, max y) corner and d the
// twips per bitmap pixel: box width / bitmap width × movie width / kDrawingUnitsPerMovie × 20
// (0 for an empty box).
struct FL_BitmapRectangle {
    static constexpr double kDrawingUnitsPerMovie = 5000.0;  // drawing units across the movie
    static constexpr double kTwipsPerPixel = 20.0;

    flaPointList points;
    flaMatrix fill;
};
[[nodiscard]] FL_BitmapRectangle FL_MakeBitmapRectangle(const GR_BoundingBox& box, const VS_Matrix4& drawingToMovie,
                                                      std::int32_t bitmapWidth, std::int32_t movieWidth);

// Encodes the map as a JPEG file in memory at quality 0..100 (clamped); the alpha of a 32-bit
// map is not written. False for an empty map, pixels that cannot be had or a failed encode.
[[nodiscard]] bool FL_EncodeJpeg(const BM_UncompressedBitmap& map, int quality, std::vector<std::uint8_t>& bytes);

// The body of a JPEG bitmap without alpha: the empty marker pair FF D9 FF D8 that readers skip,
// then the JPEG stream, given its own start and end markers when the encoded bytes lack them.
[[nodiscard]] std::vector<std::uint8_t> FL_MakeJpeg2Payload(const std::vector<std::uint8_t>& jpeg);
// The body of a JPEG bitmap with alpha: the stream's length (uint32, little-endian), the JPEG
// stream (markers as for FL_MakeJpeg2Payload) and the zlib-compressed alpha plane.
[[nodiscard]] std::vector<std::uint8_t> FL_MakeJpeg3Payload(const std::vector<std::uint8_t>& jpeg,
                                                            const std::vector<std::uint8_t>& compressedAlpha);

// Premultiplies a colour byte by its pixel's alpha as the JPEG-with-alpha bitmaps store it.
[[nodiscard]] constexpr std::uint8_t FL_PremultiplyByte(std::uint8_t colour, std::uint8_t alpha) noexcept {
    return static_cast<std::uint8_t>((colour * (alpha + 1) + 128) >> 8);
}

// Writes the pixel maps of one Flash export as JPEG bitmap characters of the movie: 32-bit maps
// widened to a multiple of 4 pixels, premultiplied and given their alpha plane; each map once.
// Lives for one export; the characters belong to the movie.
class FL_BitmapExporter {
public:
    FL_BitmapExporter(flaMovie& movie, int jpegQuality, const VS_Matrix4& drawingToMovie = VS_Matrix4::MakeIdentity());

    // The character id of the map (1 or more; its earlier id when seen before), or -1 when the
    // map could not be encoded. reportCategory: the size-report category the bytes go to.
    std::int32_t AddBitmapCharacter(const BM_UncompressedBitmap& pixelMap, std::int32_t reportCategory);

    // Registers every new bitmap drawing of ExportBitmapLevel in the size report, under its
    // level's category with the drawing's name; none (null) charges the level's category.
    void SetSizeReporter(FL_SizeReporter* reporter) noexcept { m_reporter = reporter; }

    // Exports the drawing the level exposes at the frame number when it is a bitmap drawing;
    // nothing otherwise. levelCategory: the report category of the level.
    void ExportBitmapLevel(flaFrame& frame, std::int32_t frameNumber, const flaMatrix& placement,
                           const AS_DrawingLevelObj& level, std::int32_t levelCategory, std::int32_t depth,
                           const flaColorTransform& colorTransform, std::int32_t clipCount);
    // Places the drawing's shape (made once per drawing: a rectangle filled with its bitmap) in
    // the frame at the depth with the placement matrix and colour transform; a clip count n
    // above 0 makes it clip the depths up to depth + n - 1. A drawing whose bitmap cannot be
    // encoded still gets its shape, without a path. sizeCategory: the shape's report category.
    void ExportBitmapDrawing(flaFrame& frame, std::int32_t depth, const flaMatrix& placement,
                             const GR_BitmapDrawingObj& drawing, const flaColorTransform& colorTransform,
                             std::int32_t clipCount, std::int32_t sizeCategory);
    // The shape's rectangle with the drawing's bitmap fill (found or made).
    void BuildBitmapFill(flaGeometry& shape, const GR_BitmapDrawingObj& drawing, std::int32_t sizeCategory);

private:
    flaMovie& m_movie;
    int m_jpegQuality = 75;
    VS_Matrix4 m_drawingToMovie;
    FL_SizeReporter* m_reporter = nullptr;  // not owned
    std::map<const BM_UncompressedBitmap*, std::int32_t> m_bitmapIds;
    std::map<const GR_BitmapDrawingObj*, flaGeometry*> m_shapes;  // owned by the movie
    std::map<const GR_BitmapDrawingObj*, flaStyle*> m_fills;      // owned by the shapes
};
