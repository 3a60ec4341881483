// Writes the sample movies into the folder given: "three-fws.swf" (uncompressed) and
// "three-cws.swf" (compressed), a movie of three frames of 320 by 240 pixels at 12 frames a
// second with a red square moving and fading, and "sprite-sound.swf", a movie with a sprite,
// its jump actions, a clip depth and event sounds with envelopes, and "four-shapes.swf", one
// frame of four shapes (gradients, a clipped bitmap, a thin line) with "four-shapes-ours.png",
// our own QPainter drawing of the same paths to hold a player's picture against. Exit code 0
// when all were written.
#include "SwfTestMovies_helpers.h"

#include "swf/flaDump.h"
#include "swf/flaMovie.h"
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

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: swf_sample_movies <folder>\n");
        return 2;
    }
    const bool fws = WriteSample(argv[1], "three-fws.swf", false);
    const bool cws = WriteSample(argv[1], "three-cws.swf", true);
    const bool sprite = WriteSample(argv[1], "sprite-sound.swf", false, SpriteAndSoundMovie);
    const bool shapes = WriteSample(argv[1], "four-shapes.swf", false, SwfTestFourShapesMovie);
    const bool render = RenderFourShapes(std::string(argv[1]) + "/four-shapes-ours.png");
    return fws && cws && sprite && shapes && render ? 0 : 1;
}
