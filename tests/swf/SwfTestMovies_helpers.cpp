/*
 * Builds small movies in memory through the library's model and reads written movies back, so that
 * tests can compare bytes, tags and positions. The builders share one order: set size and rate,
 * add the frames, give characters to the movie while keeping a raw pointer, then place that
 * pointer in frames. The sprite and stream sound movies start from the three-frame one and extend
 * it. On the reading side, tags are walked from header to header through the tag end the stream
 * reports.
 */
#include "SwfTestMovies_helpers.h"

#include "swf/flaDump.h"
#include "swf/flaFont.h"
#include "swf/flaGeometry.h"
#include "swf/flaLosslessBits.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"
#include "swf/flaSound.h"
#include "swf/flaSoundStart.h"
#include "swf/flaSprite.h"
#include "swf/flaTextGeometry.h"

#include <zlib.h>

#include <cstring>
#include <string>

namespace {
constexpr int kDefineShapeCode = 2;
// Bounds 0..2000 twips square, one solid red fill, no line style, a move to the origin with
// fill style 0 = 1 and four straight edges of 2000 twips, end of shape.
constexpr std::uint8_t kSquareShape[] = {0x60, 0x00, 0x3E, 0x80, 0x00, 0x3E, 0x80, 0x01, 0x00, 0xFF,
                                         0x00, 0x00, 0x00, 0x10, 0x0C, 0x41, 0xEC, 0x3E, 0x87, 0x69,
                                         0xF4, 0x3B, 0x30, 0x61, 0xDB, 0x83, 0x00, 0x00};
// A DefineSound without samples: uncompressed, 44 kHz, 16-bit mono.
class SwfTestSilence : public flaSound {
public:
    void Write(flaDump& dump) override {
        constexpr int kDefineSoundCode = 14;
        // The length goes out before the body, so 7 must equal what follows: 2 bytes of id, 1 of
        // format and 4 of sample count.
        dump.WriteTagHeader(kDefineSoundCode, 7);
        dump.WriteU16(static_cast<std::uint16_t>(GetId()));
        dump.WriteU8(0x3E);  // format 3, rate 3, 16 bits, mono
        dump.WriteU32(0);
    }
};
}  // namespace

void SwfTestSquare::Write(flaDump& dump) {
    // The 2 stands for the id written next. With the 28 shape bytes the body is 30 bytes long.
    dump.WriteTagHeader(kDefineShapeCode, 2 + static_cast<std::int32_t>(sizeof(kSquareShape)));
    dump.WriteU16(static_cast<std::uint16_t>(GetId()));
    dump.WriteBytes(kSquareShape, sizeof(kSquareShape));
}

// Expects a complete movie with its closing tag: code 0 is the loop's exit. That tag is recorded
// too, so it is the last entry of the list.
SwfTestParsed SwfTestParse(const std::vector<std::uint8_t>& bytes) {
    flaRead in(static_cast<std::int32_t>(bytes.size()), bytes.data());
    SwfTestParsed parsed;
    std::uint8_t header[flaRead::kHeaderBytes];
    in.ReadHeader(header);
    parsed.version = header[3];
    // The length is stored with its low byte first, in header bytes 4 to 7.
    parsed.fileLength = static_cast<std::uint32_t>(header[4] | header[5] << 8 | header[6] << 16 | header[7] << 24);
    const flaRead::Rect frame = in.ReadRect();
    // The frame rectangle is in twips, 20 to a pixel, so a movie 320 pixels wide gives 6400 here.
    parsed.width = frame.xMax - frame.xMin;
    parsed.height = frame.yMax - frame.yMin;
    parsed.rate = in.ReadU16();
    parsed.frameCount = in.ReadU16();
    for (;;) {
        SwfTestTag tag;
        tag.code = in.ReadTagHeader();
        tag.length = in.GetTagLength();
        // Taken after the header has been read, so the position is right for both the short header
        // of 2 bytes and the long one of 6.
        tag.body = in.GetPosition();
        parsed.tags.push_back(tag);
        if (tag.code == 0) break;
        // Jumps over the body without reading it, which keeps the walk independent of what a tag
        // contains.
        in.SetPosition(in.GetTagEnd());
    }
    return parsed;
}

// Index 0 is the first tag after the movie header, the same numbering as the tag list of
// SwfTestParse. The index must name a tag that exists, as reaching it is what ends the loop.
std::unique_ptr<flaRead> SwfTestOpenTag(const std::vector<std::uint8_t>& bytes, int index, std::int32_t widthPixels) {
    auto in = std::make_unique<flaRead>(static_cast<std::int32_t>(bytes.size()), bytes.data());
    std::uint8_t header[flaRead::kHeaderBytes];
    // The header, frame rectangle, rate and frame count lie in front of the first tag and must be
    // read in this order to arrive there.
    in->ReadHeader(header);
    (void)in->ReadRect();
    (void)in->ReadU16();
    (void)in->ReadU16();
    // Turns twips into fractions of the movie width: for 320 pixels the factor is 1/6400, so 640
    // twips become 0.1. The width must not be 0.
    in->SetCoordinateScale(1.0f / static_cast<float>(widthPixels * 20));
    for (int i = 0;; ++i) {
        (void)in->ReadTagHeader();
        if (i == index) return in;
        in->SetPosition(in->GetTagEnd());
    }
}

std::unique_ptr<flaRead> SwfTestRawTag(int code, const std::vector<std::uint8_t>& body) {
    // A leading 0 keeps the first byte from reading as a compressed signature.
    std::vector<std::uint8_t> bytes{0};
    // The code sits above the low six bits, and 63 in those bits announces a separate 32-bit
    // length. Code 2 gives 0x00BF, stored as BF 00. Only ten bits are left for the code, so it
    // must stay below 1024.
    const auto header = static_cast<std::uint16_t>(code << 6 | 63);
    bytes.push_back(static_cast<std::uint8_t>(header & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(header >> 8));
    const auto length = static_cast<std::uint32_t>(body.size());
    // Low byte first: a body of 300 bytes gives 2C 01 00 00.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    bytes.insert(bytes.end(), body.begin(), body.end());
    auto in = std::make_unique<flaRead>(static_cast<std::int32_t>(bytes.size()), bytes.data());
    // Steps over the leading 0. Reading the 6 header bytes from here leaves the stream at offset
    // 7, where the body begins.
    in->SetPosition(1);
    (void)in->ReadTagHeader();
    return in;
}

// The closing 0 is part of the result for a list from SwfTestParse, so expected lists must end
// with it.
std::vector<int> SwfTestCodes(const SwfTestParsed& parsed) {
    std::vector<int> codes;
    for (const SwfTestTag& tag : parsed.tags) codes.push_back(tag.code);
    return codes;
}

std::unique_ptr<flaMovie> SwfTestThreeFrameMovie() {
    auto movie = std::make_unique<flaMovie>();
    movie->SetSize(320, 240);
    movie->SetFrameRate(12);
    auto square = std::make_unique<SwfTestSquare>(movie->NextCharacterId());
    // The pointer is taken before the move, since the movie owns the square afterwards and the
    // frames below still refer to it.
    flaCharacter* shape = square.get();
    movie->AddCharacter(std::move(square));
    // The frames must exist before GetFrame hands them out in the loop.
    movie->AddFrames(3);
    for (int i = 0; i < 3; ++i) {
        flaPlacedObject object;
        object.character = shape;
        object.depth = 1;
        // The steps are 0, 32 and 64 pixels. The vertical offset is a fraction of the width too:
        // 0.25 of 320 is 80 pixels, not a quarter of the height.
        object.matrix.tx = 0.1f * static_cast<float>(i);  // fractions of the movie width
        object.matrix.ty = 0.25f;
        // The first four values are multipliers with 256 as one, the last four are offsets. 128
        // halves the alpha and leaves the colour as it is.
        if (i == 2) object.colorTransform.Set(256, 256, 256, 128, 0, 0, 0, 0);
        movie->GetFrame(i)->AddObject(object);
        movie->GetFrame(i)->SetBackground(0x20, 0x40, 0x80, 0xFF);
    }
    return movie;
}

// Row by row from the top: the left half has one colour, the right half changes colour after the
// second row, so swapped axes or flipped rows show up. Alpha is 0xFF throughout, which makes
// premultiplied and plain values the same.
std::vector<std::uint32_t> SwfTestFourShapesPixels() {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pixels.push_back(x < 2 ? 0xFF2080E0u : (y < 2 ? 0xFFE0C020u : 0xFF30A040u));
    return pixels;
}

namespace {
// Must equal the width given to SetSize in SwfTestFourShapesMovie, because the fractions are taken
// from it.
constexpr float kFourWidth = 320.0f;
constexpr std::uint32_t kFourNoId[2] = {0, 0};

// Pixels to fractions of the movie width.
std::pair<float, float> FourAt(float x, float y) { return {x / kFourWidth, y / kFourWidth}; }

// The gradient square (±16384 twips) onto a w by h pixel box centred at (cx, cy).
flaMatrix FourGradientMatrix(float cx, float cy, float w, float h) {
    constexpr float kHalfSquare = 16384.0f;
    // The scale maps gradient units to twips while the offset is a fraction of the movie width. A
    // box 120 pixels wide gives 2400 / 32768, about 0.073, and a centre at x = 80 gives 0.25.
    return flaMatrix(w * 20.0f / (2 * kHalfSquare), 0.0f, 0.0f, h * 20.0f / (2 * kHalfSquare), cx / kFourWidth,
                     cy / kFourWidth);
}

// Adds an empty shape and places it in the first frame, which must exist already. The caller fills
// in groups and paths afterwards through the returned pointer; the movie owns the shape.
flaGeometry* FourShape(flaMovie& movie, int depth) {
    auto owned = std::make_unique<flaGeometry>(movie.NextCharacterId());
    flaGeometry* shape = owned.get();
    movie.AddCharacter(std::move(owned));
    flaPlacedObject object;
    object.character = shape;
    object.depth = depth;
    movie.GetFrame(0)->AddObject(object);
    return shape;
}

// With straight set to 1, neighbouring points are joined by lines, so five points give four edges.
// With 0, the points come in threes: start, control and end of a curve. The styles are borrowed
// pointers, and each caller takes them from the group it passes.
void FourPath(flaShapeGroup* group, flaPointList points, int straight, flaStyle* fill, flaStyle* line) {
    auto styles = std::make_unique<flaPathStyles>();
    styles->straight = straight;
    styles->fill1 = fill;
    styles->line = line;
    group->AddPath(std::make_unique<flaPointList>(std::move(points)), std::move(styles));
}
}  // namespace

std::unique_ptr<flaMovie> SwfTestFourShapesMovie() {
    auto movie = std::make_unique<flaMovie>();
    movie->SetSize(320, 240);
    movie->SetFrameRate(12);
    movie->AddFrames(1);

    // One ramp of red, yellow and blue serves both gradients, so the two shapes differ only in
    // gradient kind, matrix and outline.
    flaGradient ramp;
    ramp.count = 3;
    const std::uint8_t stops[3][4] = {{230, 30, 30, 255}, {250, 220, 40, 255}, {30, 60, 200, 255}};
    const std::uint8_t ratios[3] = {0, 128, 255};
    for (int i = 0; i < 3; ++i) {
        std::memcpy(ramp.colors[i], stops[i], 4);
        ramp.ratios[i] = ratios[i];
    }

    // The gradient box of 120 by 80 pixels around (80, 60) spans 20 to 140 and 20 to 100, exactly
    // the rectangle below, so the ramp ends at its edges.
    flaShapeGroup* linear = FourShape(*movie, 1)->AddGroup();
    flaStyle* linearFill =
        linear->FindOrAddGradientFill(flaStyle::kLinear, FourGradientMatrix(80, 60, 120, 80), ramp, kFourNoId);
    FourPath(linear, {FourAt(20, 20), FourAt(140, 20), FourAt(140, 100), FourAt(20, 100), FourAt(20, 20)}, 1,
             linearFill, nullptr);

    flaShapeGroup* radial = FourShape(*movie, 2)->AddGroup();
    flaStyle* radialFill =
        radial->FindOrAddGradientFill(flaStyle::kRadial, FourGradientMatrix(240, 60, 100, 100), ramp, kFourNoId);
    // Four curves approximate a circle of radius 50 around (240, 60), with the corners of its
    // bounding square as control points. Each end point is repeated as the start of the next
    // curve, hence 12 points.
    FourPath(radial,
             {FourAt(240, 10), FourAt(290, 10), FourAt(290, 60), FourAt(290, 60), FourAt(290, 110), FourAt(240, 110),
              FourAt(240, 110), FourAt(190, 110), FourAt(190, 60), FourAt(190, 60), FourAt(190, 10), FourAt(240, 10)},
             0, radialFill, nullptr);

    auto bits = std::make_unique<flaLosslessBits>();
    bits->format = flaLosslessBits::kRgb32;
    bits->width = 4;
    bits->height = 4;
    std::vector<std::uint8_t> argb;
    // Splits each pixel from the high byte down, so 0xFF2080E0 becomes FF 20 80 E0. The 16 pixels
    // make 64 bytes.
    for (std::uint32_t pixel : SwfTestFourShapesPixels())
        for (int shift : {24, 16, 8, 0}) argb.push_back(static_cast<std::uint8_t>(pixel >> shift));
    // The buffer first gets the worst-case size. compress then replaces packed with the length
    // really used, and the second resize cuts the buffer to it; without that cut the data would
    // carry unused bytes at its end.
    uLongf packed = compressBound(static_cast<uLong>(argb.size()));
    bits->data.resize(packed);
    compress(bits->data.data(), &packed, argb.data(), static_cast<uLong>(argb.size()));
    bits->data.resize(packed);
    const std::int32_t bitmapId = movie->AddLossless2(std::move(bits));
    flaShapeGroup* bitmap = FourShape(*movie, 3)->AddGroup();
    // One bitmap pixel is 20 screen pixels: 400 twips.
    const flaMatrix place(400.0f, 0.0f, 0.0f, 400.0f, 40.0f / kFourWidth, 130.0f / kFourWidth);
    flaStyle* bitmapFill = bitmap->FindOrAddBitmapFill(0, bitmapId, place, kFourNoId);
    // The outline covers the enlarged bitmap exactly: 4 pixels of 20 screen pixels each reach from
    // 40 to 120 and from 130 to 210.
    FourPath(bitmap, {FourAt(40, 130), FourAt(120, 130), FourAt(120, 210), FourAt(40, 210), FourAt(40, 130)}, 1,
             bitmapFill, nullptr);

    flaShapeGroup* line = FourShape(*movie, 4)->AddGroup();
    constexpr std::uint8_t kInk[4] = {20, 20, 20, 255};
    // 3.2 twips truncates to 3 in the line style.
    flaStyle* pen = line->FindOrAddLineStyle(3.2f / (20.0f * kFourWidth), kInk, kFourNoId);
    // The first point is not repeated, so the path stays open with two edges, and it has a line
    // style but no fill.
    FourPath(line, {FourAt(160, 140), FourAt(300, 140), FourAt(300, 220)}, 1, nullptr, pen);
    return movie;
}

std::unique_ptr<flaMovie> SwfTestSpriteAndSoundMovie() {
    auto movie = SwfTestThreeFrameMovie();
    // The square is the first character the three-frame movie adds, so front() finds it. The
    // sprite's frames then place the same object as the movie's own frames.
    flaCharacter* square = movie->GetCharacters().front().get();
    auto owned = std::make_unique<flaSprite>(movie->NextCharacterId(), *movie);
    flaSprite* sprite = owned.get();
    movie->AddCharacter(std::move(owned));
    sprite->AddFrames(2);
    const std::int32_t soundId = movie->AddSound(new SwfTestSilence);
    for (int i = 0; i < 2; ++i) {
        flaPlacedObject inner;
        inner.character = square;
        inner.depth = 1;
        // Equal diagonal terms with opposite skew terms turn the square as well as shrinking it,
        // by a factor of about 0.56. The second frame moves it by 0.05 of the width, 16 pixels.
        inner.matrix = flaMatrix(0.5f, 0.25f, -0.25f, 0.5f, 0.05f * static_cast<float>(i), 0.0f);
        sprite->GetFrame(i)->AddObject(inner);
    }
    flaSoundStart start;
    start.soundId = soundId;
    start.SetInPoint(10);
    start.SetLoopCount(2);
    // The two levels cross over: between position 0 and 4410 one rises from 0 to 32768 while the
    // other falls from 32768 to 0.
    start.AddEnvelopePoint({0, 0, 32768});
    start.AddEnvelopePoint({4410, 32768, 0});
    // Index 1 is the sprite's second frame. The same start record is added to the movie's first
    // frame further down.
    sprite->GetFrame(1)->AddSoundStart(start);
    for (int i = 0; i < movie->GetFrameCount(); ++i) {
        flaPlacedObject placed;
        placed.character = sprite;
        placed.depth = 5;
        // Only the middle frame clips, and from depth 5 a clip depth of 6 reaches just the next
        // depth.
        placed.clipDepth = i == 1 ? 6 : 0;
        // The sprite frames run 0, 1, 0, so the last movie frame goes back instead of advancing.
        placed.spriteFrame = i == 2 ? 0 : i;
        placed.colorTransform.Set(200, 256, 256, 256, 0, -20, 0, 0);
        movie->GetFrame(i)->AddObject(placed);
    }
    movie->GetFrame(0)->AddSoundStart(start);
    return movie;
}

// "Hello" at size 60: square glyphs of one em (34.7 pixels), 38.4 pixels apart, the first
// at x = 32, standing on the baseline y = 128. The check script probes inside and between them.
std::unique_ptr<flaMovie> SwfTestTextHelloMovie() {
    auto movie = std::make_unique<flaMovie>();
    movie->SetSize(320, 240);
    movie->SetFrameRate(12);
    movie->SetOwnTag(true);
    flaFont& font = movie->GetExportFont({u"Blocks", 0, 0});
    constexpr float kEm = 1024.0f / 6400.0f;  // one em in drawing units of a 320-pixel movie
    static constexpr std::uint8_t kBlack[4] = {0, 0, 0, 255};
    static constexpr std::uint32_t kNoId[2] = {0, 0};
    // Four glyphs are enough for five letters, since both l's use the same one.
    for (const char16_t code : std::u16string(u"Helo")) {
        auto glyph = std::make_unique<flaGlyphGeometry>();
        flaShapeGroup* group = glyph->AddGroup();
        auto styles = std::make_unique<flaPathStyles>();
        styles->fill1 = group->FindOrAddSolidFill(kBlack, kNoId);
        // y grows downwards, so the square rises from the baseline at 0 to -0.16, and the last
        // point closes it.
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
    // Together the two points span the bounds: 0.75 and 0.4 of the width are 240 by 128 pixels.
    text->ExtendBounds(0.75, 0.4);
    // 0.1 of the width is the 32 pixels at which the first glyph starts.
    text->SetOffsets(0.1f, 0.0f, 0.0f, 0.0f);
    movie->AddCharacter(std::move(owned));
    movie->AddFrames(1);
    flaPlacedObject object;
    object.character = text;
    object.depth = 1;
    movie->GetFrame(0)->AddObject(object);
    const std::uint32_t colorId[2] = {0xCAFEu, 1u};
    // Bit 17 lies above the 16 bits an id takes in a tag, so it cannot mix with the id: id 2 would
    // give the key 0x20002.
    movie->GetOrCreatePaletteMap()->AddEntry(1u << 17 | static_cast<std::uint32_t>(text->GetId()), colorId, u"Red", u"Basic");
    return movie;
}

// Three frames of 1837 samples (22050 Hz at 12 frames a second) of stereo ADPCM silence: a
// block holds the 2-bit code size (2 bits a code), per channel a 16-bit first sample and a
// 6-bit step index, then 2 bits per further sample and channel, all zero.
std::unique_ptr<flaMovie> SwfTestStreamSoundMovie() {
    auto movie = SwfTestThreeFrameMovie();
    // The integer division drops the half sample: 1837.5 becomes 1837.
    constexpr std::uint16_t kSamples = 22050 / 12;
    movie->SetStreamSampleCount(kSamples);
    // 2 + 44 + 1836 * 4 = 7390 bits. The first sample of each channel is part of the 22 bits,
    // hence the minus one.
    const std::size_t bits = 2 + 2 * 22 + (kSamples - 1) * 2 * 2;
    for (int i = 0; i < movie->GetFrameCount(); ++i) {
        auto block = std::make_unique<flaSoundBuffer>();
        // Rounds up to whole bytes: 7390 bits need 924 bytes, with two bits left over.
        block->bytes.assign((bits + 7) / 8, 0);
        movie->GetFrame(i)->SetStreamBlock(std::move(block));
    }
    return movie;
}
