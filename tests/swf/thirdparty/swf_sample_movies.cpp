// Writes the sample movies into the folder given: "three-fws.swf" (uncompressed) and
// "three-cws.swf" (compressed), a movie of three frames of 320 by 240 pixels at 12 frames a
// second with a red square moving and fading, and "sprite-sound.swf", a movie with a sprite,
// its jump actions, a clip depth and event sounds with envelopes, and "four-shapes.swf", one
// frame of four shapes (gradients, a clipped bitmap, a thin line) with "four-shapes-ours.png",
// our own QPainter drawing of the same paths to hold a player's picture against,
// "text-hello.swf", one frame with a red static text "Hello" in a font of square glyphs and our
// own tag 731, and "stream-sound.swf", three frames with a stream sound of ADPCM silence at
// 22050 Hz in stereo. Exit code 0 when all were written.
#include "SwfTestMovies_helpers.h"

#include "swf/flaDump.h"
#include "swf/flaFont.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"
#include "swf/flaTextGeometry.h"
#include "swf/flaSprite.h"
#include "swf/flaGeometry.h"
#include "swf/flaLosslessBits.h"
#include "platform/PL_FileSpec.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <fstream>
#include <string>

namespace {
// A DefineSound without samples: uncompressed, 44 kHz, 16-bit mono.
class SampleSilence : public flaSound {
public:
    void Write(flaDump& dump) override {
        constexpr int kDefineSoundCode = 14;
        dump.WriteTagHeader(kDefineSoundCode, 7);
        dump.WriteU16(static_cast<std::uint16_t>(GetId()));
        dump.WriteU8(0x3E);  // format 3, rate 3, 16 bits, mono
        dump.WriteU32(0);
    }
};

std::unique_ptr<flaMovie> SpriteAndSoundMovie() {
    auto movie = SwfTestThreeFrameMovie();
    flaCharacter* square = movie->GetCharacters().front().get();
    auto owned = std::make_unique<flaSprite>(movie->NextCharacterId(), *movie);
    flaSprite* sprite = owned.get();
    movie->AddCharacter(std::move(owned));
    sprite->AddFrames(2);
    const std::int32_t soundId = movie->AddSound(new SampleSilence);
    for (int i = 0; i < 2; ++i) {
        flaPlacedObject inner;
        inner.character = square;
        inner.depth = 1;
        inner.matrix = flaMatrix(0.5f, 0.25f, -0.25f, 0.5f, 0.05f * static_cast<float>(i), 0.0f);
        sprite->GetFrame(i)->AddObject(inner);
    }
    flaSoundStart start;
    start.soundId = soundId;
    start.SetInPoint(10);
    start.SetLoopCount(2);
    start.AddEnvelopePoint({0, 0, 32768});
    start.AddEnvelopePoint({4410, 32768, 0});
    sprite->GetFrame(1)->AddSoundStart(start);
    for (int i = 0; i < movie->GetFrameCount(); ++i) {
        flaPlacedObject placed;
        placed.character = sprite;
        placed.depth = 5;
        placed.clipDepth = i == 1 ? 6 : 0;
        placed.spriteFrame = i == 2 ? 0 : i;
        placed.colorTransform.Set(200, 256, 256, 256, 0, -20, 0, 0);
        movie->GetFrame(i)->AddObject(placed);
    }
    movie->GetFrame(0)->AddSoundStart(start);
    return movie;
}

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

// "Hello" at size 60: square glyphs of one em (34.7 pixels), 38.4 pixels apart, the first
// at x = 32, standing on the baseline y = 128. The check script probes inside and between them.
std::unique_ptr<flaMovie> TextHelloMovie() {
    auto movie = std::make_unique<flaMovie>();
    movie->SetSize(320, 240);
    movie->SetFrameRate(12);
    movie->SetOwnTag(true);
    flaFont& font = movie->GetExportFont({u"Blocks", 0, 0});
    constexpr float kEm = 1024.0f / 6400.0f;  // one em in drawing units of a 320-pixel movie
    static constexpr std::uint8_t kBlack[4] = {0, 0, 0, 255};
    static constexpr std::uint32_t kNoId[2] = {0, 0};
    for (const char16_t code : std::u16string(u"Helo")) {
        auto glyph = std::make_unique<flaGlyphGeometry>();
        flaShapeGroup* group = glyph->AddGroup();
        auto styles = std::make_unique<flaPathStyles>();
        styles->fill1 = group->FindOrAddSolidFill(kBlack, kNoId);
        group->AddPath(std::make_unique<flaPointList>(flaPointList{{0, 0}, {0, -kEm}, {kEm, -kEm}, {kEm, 0}, {0, 0}}),
                       std::move(styles));
        font.AddGlyph(code, std::move(glyph), 20.0f);
    }
    auto owned = std::make_unique<flaTextGeometry>(movie->NextCharacterId());
    flaTextGeometry* text = owned.get();
    text->SetText(u"Hello");
    text->SetFontId(font.GetId());
    text->SetSize(60);
    static constexpr std::uint8_t kRed[4] = {255, 0, 0, 255};
    text->SetColor(kRed);
    text->ExtendBounds(0.0, 0.0);
    text->ExtendBounds(0.75, 0.4);
    text->SetOffsets(0.1f, 0.0f, 0.0f, 0.0f);
    movie->AddCharacter(std::move(owned));
    movie->AddFrames(1);
    flaPlacedObject object;
    object.character = text;
    object.depth = 1;
    movie->GetFrame(0)->AddObject(object);
    const std::uint32_t colorId[2] = {0xCAFEu, 1u};
    movie->GetOrCreatePaletteMap()->AddEntry(1u << 17 | static_cast<std::uint32_t>(text->GetId()), colorId, u"Red", u"Basic");
    return movie;
}

// Three frames of 1837 samples (22050 Hz at 12 frames a second) of stereo ADPCM silence: a
// block holds the 2-bit code size (2 bits a code), per channel a 16-bit first sample and a
// 6-bit step index, then 2 bits per further sample and channel, all zero.
std::unique_ptr<flaMovie> StreamSoundMovie() {
    auto movie = SwfTestThreeFrameMovie();
    constexpr std::uint16_t kSamples = 22050 / 12;
    movie->SetStreamSampleCount(kSamples);
    const std::size_t bits = 2 + 2 * 22 + (kSamples - 1) * 2 * 2;
    for (int i = 0; i < movie->GetFrameCount(); ++i) {
        auto block = std::make_unique<flaSoundBuffer>();
        block->bytes.assign((bits + 7) / 8, 0);
        movie->GetFrame(i)->SetStreamBlock(std::move(block));
    }
    return movie;
}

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
    const bool sprite = WriteSample(argv[1], "sprite-sound.swf", false, SpriteAndSoundMovie);
    const bool shapes = WriteSample(argv[1], "four-shapes.swf", false, SwfTestFourShapesMovie);
    const bool render = RenderFourShapes(std::string(argv[1]) + "/four-shapes-ours.png");
    const bool text = WriteSample(argv[1], "text-hello.swf", false, TextHelloMovie);
    const bool stream = WriteSample(argv[1], "stream-sound.swf", false, StreamSoundMovie);
    return fws && cws && sprite && shapes && render && text && stream ? 0 : 1;
}
