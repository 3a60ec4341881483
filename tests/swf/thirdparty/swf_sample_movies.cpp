// Writes the sample movies into the folder given: "three-fws.swf" (uncompressed) and
// "three-cws.swf" (compressed), a movie of three frames of 320 by 240 pixels at 12 frames a
// second with a red square moving and fading, and "sprite-sound.swf", a movie with a sprite,
// its jump actions, a clip depth and event sounds with envelopes, and "four-shapes.swf", one
// frame of four shapes (gradients, a clipped bitmap, a thin line) with "four-shapes-ours.png",
// our own QPainter drawing of the same paths to hold a player's picture against,
// "text-hello.swf", one frame with a red static text "Hello" in a font of square glyphs and our
// own tag 731, and "stream-sound.swf", three frames with a stream sound of ADPCM silence at
// 22050 Hz in stereo, and "jpeg-bitmaps.swf", one frame showing two bitmap drawings as the export
// writes them (an opaque picture as a JPEG bitmap, a half-transparent one as a JPEG bitmap with
// its alpha plane). Exit code 0 when all were written.
#include "SwfTestMovies_helpers.h"

#include "swf/export/FL_BitmapExporter.h"
#include "swf/import/FL_FlashImport.h"
#include "swf/flaDump.h"
#include "swf/flaFont.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"
#include "swf/flaTextGeometry.h"
#include "swf/flaSprite.h"
#include "swf/flaGeometry.h"
#include "swf/flaLosslessBits.h"
#include "platform/PL_FileSpec.h"

#include "drawing/GR_BitmapDrawingObj.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <fstream>
#include <string>

namespace {


// The movie's shapes drawn with QPainter from the model: fills on fill 1, lines stroked.
bool RenderFourShapes(const std::string& path) {
    auto movie = SwfTestFourShapesMovie();
    std::int32_t width = 0;
    std::int32_t height = 0;
    movie->GetSize(width, height);
    const double pixels = width;  // fractions of the width to pixels
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Movies of this version show bitmap fills unsmoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    QImage bitmap(4, 4, QImage::Format_ARGB32_Premultiplied);
    const auto source = SwfTestFourShapesPixels();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) bitmap.setPixel(x, y, source[static_cast<std::size_t>(y * 4 + x)]);
    for (const auto& character : movie->GetCharacters()) {
        const auto* shape = dynamic_cast<const flaGeometry*>(character.get());
        if (!shape) continue;
        for (const auto& group : shape->GetGroups())
            for (const flaPath& p : group->GetPaths()) {
                QPainterPath outline;
                const auto at = [&](std::size_t i) { return QPointF(p.points[i].first * pixels, p.points[i].second * pixels); };
                outline.moveTo(at(0));
                if (p.styles.straight) {
                    for (std::size_t i = 1; i < p.points.size(); ++i) outline.lineTo(at(i));
                } else {
                    for (std::size_t i = 0; i + 2 < p.points.size(); i += 3) outline.quadTo(at(i + 1), at(i + 2));
                }
                if (const flaStyle* fill = p.styles.fill1) {
                    const flaMatrix& m = fill->matrix;
                    // Gradient and bitmap space (twips) to pixels.
                    const QTransform toPixels(m.a / 20.0, m.b / 20.0, m.c / 20.0, m.d / 20.0, m.tx * pixels, m.ty * pixels);
                    QBrush brush;
                    if (fill->kind == flaStyle::kLinear || fill->kind == flaStyle::kRadial) {
                        QGradientStops stops;
                        for (int i = 0; i < fill->gradient.count; ++i) {
                            const std::uint8_t* c = fill->gradient.colors[i];
                            stops.append({fill->gradient.ratios[i] / 255.0, QColor(c[0], c[1], c[2], c[3])});
                        }
                        constexpr double kHalfSquare = 16384.0;
                        if (fill->kind == flaStyle::kLinear) {
                            QLinearGradient gradient(-kHalfSquare, 0, kHalfSquare, 0);
                            gradient.setStops(stops);
                            brush = QBrush(gradient);
                        } else {
                            QRadialGradient gradient(0, 0, kHalfSquare);
                            gradient.setStops(stops);
                            brush = QBrush(gradient);
                        }
                    } else if (fill->kind == flaStyle::kBitmap) {
                        brush = QBrush(bitmap);
                    } else {
                        brush = QBrush(QColor(fill->color[0], fill->color[1], fill->color[2], fill->color[3]));
                    }
                    brush.setTransform(toPixels);
                    painter.fillPath(outline, brush);
                }
                if (const flaStyle* line = p.styles.line) {
                    QPen pen(QColor(line->color[0], line->color[1], line->color[2], line->color[3]));
                    pen.setWidthF(std::max(1.0, static_cast<double>(line->width) * pixels));
                    painter.strokePath(outline, pen);
                }
            }
    }
    painter.end();
    if (!image.save(QString::fromStdString(path), "PNG")) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return false;
    }
    return true;
}

// A width × height picture of colour bands; alpha as given on every pixel.
template <class P>
std::unique_ptr<GR_BitmapDrawingObj> BandDrawing(std::int32_t width, std::int32_t height, std::uint8_t alpha) {
    auto map = std::make_unique<BM_PixelMap<P>>(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* row = map->GetPixelAddress(0, y);
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = row + static_cast<std::ptrdiff_t>(x) * (BM_PixelMap<P>::kBitsPerPixel / 8);
            pixel[0] = static_cast<std::uint8_t>(x * 255 / width);
            pixel[1] = static_cast<std::uint8_t>(y * 255 / height);
            pixel[2] = 128;
            if constexpr (BM_PixelMap<P>::kBitsPerPixel == 32) pixel[3] = alpha;
        }
    }
    return GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(std::make_unique<BM_KwyBitmap>(std::move(map)));
}

std::unique_ptr<flaMovie> JpegBitmapsMovie() {
    auto movie = std::make_unique<flaMovie>();
    movie->SetSize(320, 240);
    movie->SetFrameRate(12);
    movie->AddFrames(1);
    static const auto opaque = BandDrawing<BM_PixelRgb24>(30, 20, 255);
    static const auto clear = BandDrawing<BM_PixelRgba32>(21, 20, 128);
    FL_BitmapExporter exporter(*movie, 80, FL_FlashImport::MakeExportMatrix(movie->GetAspect()));
    exporter.ExportBitmapDrawing(*movie->GetFrame(0), 1, flaMatrix(1.0f, 0.0f, 0.0f, 1.0f, -0.2f, 0.0f), *opaque,
                                 flaColorTransform(), 0, 0);
    exporter.ExportBitmapDrawing(*movie->GetFrame(0), 2, flaMatrix(1.0f, 0.0f, 0.0f, 1.0f, 0.2f, 0.0f), *clear,
                                 flaColorTransform(), 0, 0);
    return movie;
}

bool WriteSample(const std::string& folder, const char* name, bool compressed,
                 std::unique_ptr<flaMovie> (*make)() = SwfTestThreeFrameMovie) {
    const std::string path = folder + "/" + name;
    auto movie = make();
    std::int32_t width = 0;
    std::int32_t height = 0;
    movie->GetSize(width, height);
    flaDump dump(width, nullptr);
    bool compress = compressed;
    const PL_FileSpec spec(UT_String(std::u16string(path.begin(), path.end())));
    if (!movie->Save(spec, dump, &compress) || compress != compressed) {
        std::fprintf(stderr, "could not write %s as asked\n", path.c_str());
        return false;
    }
    return true;
}
}  // namespace



// Reads the file's stream head and blocks through the movie's readers and prints the stream's
// format and the number of frames holding a block: "mp3 42".
int CountStreamBlocks(const char* path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return 1;
    try {
        flaRead in(stream);
        std::uint8_t header[flaRead::kHeaderBytes];
        in.ReadHeader(header);
        const flaRead::Rect frame = in.ReadRect();
        if (frame.xMax > frame.xMin) in.SetCoordinateScale(1.0f / static_cast<float>(frame.xMax - frame.xMin));
        (void)in.ReadU16();
        flaMovie movie;
        movie.AddFrames(in.ReadU16());
        for (int code = in.ReadTagHeader(); code != 0; code = in.ReadTagHeader()) {
            const std::int32_t end = in.GetTagEnd();
            if (code == 1) movie.ReadShowFrame();
            if (code == 18 || code == 45) movie.ReadSoundStreamHead(in);
            if (code == 19) movie.ReadSoundStreamBlock(in);
            in.SetPosition(end);
        }
        int blocks = 0;
        for (int i = 0; i < movie.GetFrameCount(); ++i) blocks += movie.GetFrame(i)->GetStreamBlock() ? 1 : 0;
        static constexpr const char* kFormats[3] = {"pcm", "adpcm", "mp3"};
        const int format = movie.GetStreamSound() ? movie.GetStreamSound()->GetFormat() : -1;
        std::printf("%s %d\n", format >= 0 && format <= 2 ? kFormats[format] : "none", blocks);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", path, error.what());
        return 1;
    }
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--stream-blocks") return CountStreamBlocks(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: swf_sample_movies <folder> | --stream-blocks <file>\n");
        return 2;
    }
    const bool fws = WriteSample(argv[1], "three-fws.swf", false);
    const bool cws = WriteSample(argv[1], "three-cws.swf", true);
    const bool sprite = WriteSample(argv[1], "sprite-sound.swf", false, SwfTestSpriteAndSoundMovie);
    const bool shapes = WriteSample(argv[1], "four-shapes.swf", false, SwfTestFourShapesMovie);
    const bool render = RenderFourShapes(std::string(argv[1]) + "/four-shapes-ours.png");
    const bool text = WriteSample(argv[1], "text-hello.swf", false, SwfTestTextHelloMovie);
    const bool stream = WriteSample(argv[1], "stream-sound.swf", false, SwfTestStreamSoundMovie);
    const bool jpegs = WriteSample(argv[1], "jpeg-bitmaps.swf", false, JpegBitmapsMovie);
    return fws && cws && sprite && shapes && render && text && stream && jpegs ? 0 : 1;
}
