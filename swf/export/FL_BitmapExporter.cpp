// JPEG bitmap characters of an exported movie.
//
// A 32-bit map is copied into a map of the same pixel kind whose width is rounded up to a
// multiple of 4, premultiplied (every pixel of the padded width) and encoded; its alpha bytes,
// width × height of them row after row, go out zlib-compressed after the JPEG stream. Maps of
// other formats are encoded as they stand and carry no alpha. When the alpha plane does not
// compress the bitmap goes out without it.
#include "swf/export/FL_BitmapExporter.h"

#include "swf/export/FL_SizeReporter.h"

#include "swf/flaBitsJpeg.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"

#include "swf/flaFrame.h"
#include "swf/flaStyle.h"

#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"

#include "drawing/GR_BitmapDrawingObj.h"
#include "geometry/GR_BoundingBox.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelFormatConversion.h"
#include "bitmap/BM_PixelMap.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr std::uint8_t kFlaMarker = 0xFF;
constexpr std::uint8_t kFlaStartOfImage = 0xD8;
constexpr std::uint8_t kFlaEndOfImage = 0xD9;
constexpr int kFlaWidthAlignment = 4;  // padded width of maps with alpha
constexpr std::uint8_t kFlaClippedFill = 0;  // a bitmap fill that does not repeat

bool flaHasOwnMarkers(const std::vector<std::uint8_t>& jpeg) {
    const std::size_t n = jpeg.size();
    // The size is tested first, because n - 2 would wrap round for a stream of fewer than 2 bytes.
    return n >= 4 && jpeg[0] == kFlaMarker && jpeg[1] == kFlaStartOfImage && jpeg[n - 2] == kFlaMarker &&
           jpeg[n - 1] == kFlaEndOfImage;
}

// The stream as the payload carries it: the encoder's bytes, with markers added only when the
// encoder left them out.
void flaAppendStream(std::vector<std::uint8_t>& payload, const std::vector<std::uint8_t>& jpeg) {
    const bool own = flaHasOwnMarkers(jpeg);
    if (!own) payload.insert(payload.end(), {kFlaMarker, kFlaStartOfImage});
    payload.insert(payload.end(), jpeg.begin(), jpeg.end());
    if (!own) payload.insert(payload.end(), {kFlaMarker, kFlaEndOfImage});
}

template <class P>
const BM_PixelMap<P>* flaAs(const BM_UncompressedBitmap& map) {
    // The cast is unchecked at run time and relies on the format value alone: a map that reports
    // P's format has to be a BM_PixelMap of P.
    return map.GetFormat() == P::kFormat ? static_cast<const BM_PixelMap<P>*>(&map) : nullptr;
}

// A QImage over the map's pixels, alpha ignored; valid while the map's pixels stay put.
QImage flaImageOf(const BM_UncompressedBitmap& map, std::unique_ptr<BM_PixelMap<BM_PixelRgba32>>& converted) {
    const int width = map.GetWidth();
    const int height = map.GetHeight();
    if (const auto* rgba = flaAs<BM_PixelRgba32>(map)) {
        const std::uint8_t* bits = rgba->GetConstPixelAddress(0, 0);
        // This QImage constructor wraps the memory without copying it. Passing the map's own row
        // length lets rows with padding bytes be read correctly, and the RGBX format ignores the
        // fourth byte.
        return bits ? QImage(bits, width, height, rgba->GetBytesPerRow(), QImage::Format_RGBX8888) : QImage();
    }
    if (const auto* bgra = flaAs<BM_PixelBgra32>(map)) {
        const std::uint8_t* bits = bgra->GetConstPixelAddress(0, 0);
        // Format_RGB32 is defined as a 32-bit word, 0xffRRGGBB, whose bytes lie as B, G, R, X only
        // on a little-endian machine. Elsewhere the null image makes the encode fail instead of
        // swapping red and blue.
        if (!bits || QSysInfo::ByteOrder != QSysInfo::LittleEndian) return QImage();
        return QImage(bits, width, height, bgra->GetBytesPerRow(), QImage::Format_RGB32);
    }
    if (const auto* rgb = flaAs<BM_PixelRgb24>(map)) {
        const std::uint8_t* bits = rgb->GetConstPixelAddress(0, 0);
        return bits ? QImage(bits, width, height, rgb->GetBytesPerRow(), QImage::Format_RGB888) : QImage();
    }
    // The converted map belongs to the caller, because the image returned below points into its
    // pixels and would dangle if the map were a local here.
    converted = std::make_unique<BM_PixelMap<BM_PixelRgba32>>();
    if (!BM_ConvertInto(*converted, map)) return QImage();
    // The recursion is one level deep: the converted map is RGBA, so the first branch takes it and
    // leaves the converted pointer alone.
    return flaImageOf(*converted, converted);
}

// A copy of a 32-bit map widened to the alignment, premultiplied; null for other formats.
template <class P>
std::unique_ptr<BM_PixelMap<P>> flaPremultipliedCopy(const BM_PixelMap<P>& source) {
    // Adding 3 and clearing the two low bits rounds up: width 5 becomes 8, and 8 stays 8. This
    // works only while the alignment is a power of two.
    const std::int32_t width = (source.GetWidth() + kFlaWidthAlignment - 1) & ~(kFlaWidthAlignment - 1);
    const std::int32_t height = source.GetHeight();
    auto copy = std::make_unique<BM_PixelMap<P>>(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* from = source.GetConstPixelAddress(0, y);
        std::uint8_t* to = copy->GetPixelAddress(0, y);
        if (from == nullptr || to == nullptr) return nullptr;
        // Only the source's own width is copied, since reading the wider row would run past the
        // source. The columns added on the right keep what the new map was created with.
        std::memcpy(to, from, static_cast<std::size_t>(source.GetWidth()) * 4);
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = to + 4 * x;
            // The first three bytes are the colours in both RGBA and BGRA order, so one loop
            // serves both. Colour 200 at alpha 128 becomes (200 × 129 + 128) >> 8 = 101, and alpha
            // 255 leaves a colour unchanged. The alpha byte itself is not touched, as
            // flaCompressAlpha later reads it from this copy.
            for (int c = 0; c < 3; ++c) pixel[c] = FL_PremultiplyByte(pixel[c], pixel[3]);
        }
    }
    return copy;
}

// The alpha bytes of a 32-bit map, compressed; false when they cannot be had or compressed.
bool flaCompressAlpha(const BM_UncompressedBitmap& map, std::vector<std::uint8_t>& compressed) {
    // The map must be RGBA or BGRA: for other formats both casts below give null and the row
    // access would go through a null pointer. The size is that of the map passed in, so a widened
    // copy gives an alpha plane of the widened width, matching the JPEG made from it.
    const auto width = static_cast<std::size_t>(map.GetWidth());
    const auto height = static_cast<std::size_t>(map.GetHeight());
    std::vector<std::uint8_t> alpha(width * height);
    const auto* rgba = flaAs<BM_PixelRgba32>(map);
    const auto* bgra = flaAs<BM_PixelBgra32>(map);
    for (std::size_t y = 0; y < height; ++y) {
        const auto row = static_cast<std::int32_t>(y);
        const std::uint8_t* pixels = rgba ? rgba->GetConstPixelAddress(0, row) : bgra->GetConstPixelAddress(0, row);
        if (pixels == nullptr) return false;
        for (std::size_t x = 0; x < width; ++x) alpha[y * width + x] = pixels[4 * x + 3];
    }
    // compressBound gives the largest size the output can take. compress then replaces length with
    // the size really used, and the second resize cuts the buffer to it.
    uLongf length = compressBound(static_cast<uLong>(alpha.size()));
    compressed.resize(length);
    if (compress(compressed.data(), &length, alpha.data(), static_cast<uLong>(alpha.size())) != Z_OK) return false;
    compressed.resize(length);
    return true;
}

}  // namespace

bool FL_EncodeJpeg(const BM_UncompressedBitmap& map, int quality, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (map.GetWidth() <= 0 || map.GetHeight() <= 0) return false;
    // Declared ahead of the image and kept until the write is done, since the image may point into
    // this map's pixels.
    std::unique_ptr<BM_PixelMap<BM_PixelRgba32>> converted;
    const QImage image = flaImageOf(map, converted);
    if (image.isNull()) return false;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(std::clamp(quality, 0, 100));
    if (!writer.write(image)) return false;
    const QByteArray& data = buffer.data();
    bytes.assign(data.begin(), data.end());
    return !bytes.empty();
}

std::vector<std::uint8_t> FL_MakeJpeg2Payload(const std::vector<std::uint8_t>& jpeg) {
    std::vector<std::uint8_t> payload{kFlaMarker, kFlaEndOfImage, kFlaMarker, kFlaStartOfImage};
    flaAppendStream(payload, jpeg);
    return payload;
}

std::vector<std::uint8_t> FL_MakeJpeg3Payload(const std::vector<std::uint8_t>& jpeg,
                                              const std::vector<std::uint8_t>& compressedAlpha) {
    // Four bytes are held open for the length, which is known only after the stream is appended,
    // as that may add markers. A stream of 1000 bytes with its own markers gives 1000, stored as
    // E8 03 00 00; without them it gives 1004.
    std::vector<std::uint8_t> payload(4);
    flaAppendStream(payload, jpeg);
    const auto length = static_cast<std::uint32_t>(payload.size() - 4);
    for (int i = 0; i < 4; ++i) payload[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    payload.insert(payload.end(), compressedAlpha.begin(), compressedAlpha.end());
    return payload;
}

FL_BitmapRectangle FL_MakeBitmapRectangle(const GR_BoundingBox& box, const VS_Matrix4& drawingToMovie,
                                          std::int32_t bitmapWidth, std::int32_t movieWidth) {
    FL_BitmapRectangle rectangle;
    const GR_Point2d low = box.GetMin();
    const GR_Point2d high = box.GetMax();
    // Five points for four corners: the first is repeated to close the outline. The fill matrix
    // takes its translation from index 3, so the order must not change without it.
    const double corners[5][2] = {{high.x, high.y}, {high.x, low.y}, {low.x, low.y}, {low.x, high.y}, {high.x, high.y}};
    for (const auto& corner : corners) {
        double x = 0;
        double y = 0;
        drawingToMovie.TransformPoint2D(corner[0], corner[1], x, y);
        rectangle.points.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    // A box 1000 wide with a bitmap of 400 pixels in a movie 550 wide gives 1000 / 400 × 550 /
    // 5000 × 20 = 5.5. The scale comes from these widths alone; the drawing-to-movie matrix enters
    // only through the points. It stays 0 when there is no bitmap width, which avoids dividing by
    // zero.
    double scale = 0;
    if (!box.IsEmpty() && bitmapWidth > 0)
        scale = (high.x - low.x) / bitmapWidth * movieWidth / FL_BitmapRectangle::kDrawingUnitsPerMovie *
                FL_BitmapRectangle::kTwipsPerPixel;
    const auto d = static_cast<float>(scale);
    rectangle.fill = flaMatrix(d, 0.0f, 0.0f, d, rectangle.points[3].first, rectangle.points[3].second);
    return rectangle;
}

FL_BitmapExporter::FL_BitmapExporter(flaMovie& movie, int jpegQuality, const VS_Matrix4& drawingToMovie)
    : m_movie(movie), m_jpegQuality(jpegQuality), m_drawingToMovie(drawingToMovie) {}

void FL_BitmapExporter::ExportBitmapLevel(flaFrame& frame, std::int32_t frameNumber, const flaMatrix& placement,
                                          const AS_DrawingLevelObj& level, std::int32_t levelCategory,
                                          std::int32_t depth, const flaColorTransform& colorTransform,
                                          std::int32_t clipCount) {
    AS_DopeSheetDrawingObj* exposed = level.GetDrawingAtFrame(frameNumber);
    // The cast gives null for a drawing of another kind, so one test covers both that and a level
    // with nothing exposed.
    const auto* drawing = exposed != nullptr ? dynamic_cast<const GR_BitmapDrawingObj*>(exposed->GetDrawing()) : nullptr;
    if (drawing == nullptr) return;
    std::int32_t category = levelCategory;
    // A category is added only while the drawing has no shape yet, because a shape takes its
    // category when it is made. Otherwise a drawing held over many frames would be registered
    // again for each of them.
    if (m_reporter != nullptr && m_shapes.count(drawing) == 0)
        category = m_reporter->AddCategory(exposed->GetName(), levelCategory);
    ExportBitmapDrawing(frame, depth, placement, *drawing, colorTransform, clipCount, category);
}

void FL_BitmapExporter::ExportBitmapDrawing(flaFrame& frame, std::int32_t depth, const flaMatrix& placement,
                                            const GR_BitmapDrawingObj& drawing, const flaColorTransform& colorTransform,
                                            std::int32_t clipCount, std::int32_t sizeCategory) {
    flaGeometry* shape = nullptr;
    if (const auto found = m_shapes.find(&drawing); found != m_shapes.end()) {
        shape = found->second;
    } else {
        // The fill is built before the shape is handed over, so the bitmap character joins the
        // movie ahead of the shape that refers to it.
        auto made = std::make_unique<flaGeometry>(m_movie.NextCharacterId());
        made->SetSizeCategory(sizeCategory);
        BuildBitmapFill(*made, drawing, sizeCategory);
        // The plain pointer is taken before the move, which leaves made empty; the movie owns the
        // shape from then on.
        shape = made.get();
        m_movie.AddCharacter(std::move(made));
        // Remembered even when the bitmap could not be encoded, so later frames place the same
        // empty shape and do not try the encode again.
        m_shapes.emplace(&drawing, shape);
    }
    flaPlacedObject object;
    object.character = shape;
    object.depth = depth;
    object.matrix = placement;
    object.colorTransform = colorTransform;
    // The last clipped depth counts the placement's own depth as the first: depth 10 with a count
    // of 3 gives 12. A count of 0 leaves the clip depth at its default.
    if (clipCount != 0) object.clipDepth = depth + clipCount - 1;
    frame.AddObject(object);
}

void FL_BitmapExporter::BuildBitmapFill(flaGeometry& shape, const GR_BitmapDrawingObj& drawing,
                                        std::int32_t sizeCategory) {
    const BM_KwyBitmap* bitmap = drawing.GetBitmap();
    const BM_UncompressedBitmap* pixelMap = bitmap != nullptr ? bitmap->GetPixelMap() : nullptr;
    // This is the width of the source map, not of the widened copy that is encoded, so the
    // source's own columns span the box and the added ones fall beyond its right edge.
    const std::int32_t bitmapWidth = pixelMap != nullptr ? pixelMap->GetWidth() : 0;
    FL_BitmapRectangle rectangle =
        FL_MakeBitmapRectangle(drawing.GetBoundingBox(), m_drawingToMovie, bitmapWidth, m_movie.GetWidth());
    flaStyle* fill = nullptr;
    if (const auto found = m_fills.find(&drawing); found != m_fills.end()) {
        fill = found->second;
    } else {
        // A drawing without a pixel map and one whose map fails to encode both end as -1, and no
        // fill is remembered for either.
        const std::int32_t id = pixelMap != nullptr ? AddBitmapCharacter(*pixelMap, sizeCategory) : -1;
        if (id == -1) return;  // the shape stays empty
        const std::uint32_t noColourId[2] = {0, 0};
        flaShapeGroup* group = shape.GetGroups().empty() ? shape.AddGroup() : shape.GetGroups().front().get();
        fill = group->FindOrAddBitmapFill(kFlaClippedFill, id, rectangle.fill, noColourId);
        m_fills.emplace(&drawing, fill);
    }
    // Fill and path go into the shape's first group; the one made for a new fill above is found
    // again here.
    flaShapeGroup* group = shape.GetGroups().empty() ? shape.AddGroup() : shape.GetGroups().front().get();
    auto styles = std::make_unique<flaPathStyles>();
    styles->fill1 = fill;
    // The points are moved out here, so the rectangle's outline must not be read after this. Its
    // fill matrix was already used when the style was made.
    group->AddPath(std::make_unique<flaPointList>(std::move(rectangle.points)), std::move(styles));
}

std::int32_t FL_BitmapExporter::AddBitmapCharacter(const BM_UncompressedBitmap& pixelMap,
                                                   std::int32_t reportCategory) {
    // Maps are told apart by address, not by content. A map must therefore stay alive and
    // unchanged while the exporter is in use, or a later map at the same address would get the old
    // id. Failures are not stored, so a map that failed is tried again on the next call.
    if (const auto found = m_bitmapIds.find(&pixelMap); found != m_bitmapIds.end()) return found->second;
    if (pixelMap.GetWidth() <= 0 || pixelMap.GetHeight() <= 0) return -1;
    std::unique_ptr<BM_UncompressedBitmap> premultiplied;
    try {
        if (const auto* rgba = flaAs<BM_PixelRgba32>(pixelMap))
            premultiplied = flaPremultipliedCopy(*rgba);
        else if (const auto* bgra = flaAs<BM_PixelBgra32>(pixelMap))
            premultiplied = flaPremultipliedCopy(*bgra);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    const bool withAlpha = flaAs<BM_PixelRgba32>(pixelMap) != nullptr || flaAs<BM_PixelBgra32>(pixelMap) != nullptr;
    // For other formats a null copy is normal and the map is encoded as it stands. For a 32-bit
    // map it means that its pixels could not be reached.
    if (withAlpha && premultiplied == nullptr) return -1;
    const BM_UncompressedBitmap& encoded = premultiplied ? *premultiplied : pixelMap;
    std::vector<std::uint8_t> jpeg;
    if (!FL_EncodeJpeg(encoded, m_jpegQuality, jpeg)) return -1;
    std::vector<std::uint8_t> alpha;
    std::unique_ptr<flaBitsJpegBase> character;
    // The alpha is read from the same map that was encoded, so plane and picture agree in width
    // and height.
    if (withAlpha && flaCompressAlpha(encoded, alpha))
        character = std::make_unique<flaBitsJpeg3>(reportCategory, FL_MakeJpeg3Payload(jpeg, alpha));
    else
        character = std::make_unique<flaBitsJpeg2>(reportCategory, FL_MakeJpeg2Payload(jpeg));
    const std::int32_t id = m_movie.AddJpeg(std::move(character));
    m_bitmapIds.emplace(&pixelMap, id);
    return id;
}
