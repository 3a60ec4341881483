#include "SwfTestMovies_helpers.h"

#include "swf/flaDump.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"

namespace {
constexpr int kDefineShapeCode = 2;
// Bounds 0..2000 twips square, one solid red fill, no line style, a move to the origin with
// fill style 0 = 1 and four straight edges of 2000 twips, end of shape.
constexpr std::uint8_t kSquareShape[] = {0x60, 0x00, 0x3E, 0x80, 0x00, 0x3E, 0x80, 0x01, 0x00, 0xFF,
                                         0x00, 0x00, 0x00, 0x10, 0x0C, 0x41, 0xEC, 0x3E, 0x87, 0x69,
                                         0xF4, 0x3B, 0x30, 0x61, 0xDB, 0x83, 0x00, 0x00};
}  // namespace

void SwfTestSquare::Write(flaDump& dump) {
    dump.WriteTagHeader(kDefineShapeCode, 2 + static_cast<std::int32_t>(sizeof(kSquareShape)));
    dump.WriteU16(static_cast<std::uint16_t>(GetId()));
    dump.WriteBytes(kSquareShape, sizeof(kSquareShape));
}

SwfTestParsed SwfTestParse(const std::vector<std::uint8_t>& bytes) {
    flaRead in(static_cast<std::int32_t>(bytes.size()), bytes.data());
    SwfTestParsed parsed;
    std::uint8_t header[flaRead::kHeaderBytes];
    in.ReadHeader(header);
    parsed.version = header[3];
    parsed.fileLength = static_cast<std::uint32_t>(header[4] | header[5] << 8 | header[6] << 16 | header[7] << 24);
    const flaRead::Rect frame = in.ReadRect();
    parsed.width = frame.xMax - frame.xMin;
    parsed.height = frame.yMax - frame.yMin;
    parsed.rate = in.ReadU16();
    parsed.frameCount = in.ReadU16();
    for (;;) {
        SwfTestTag tag;
        tag.code = in.ReadTagHeader();
        tag.length = in.GetTagLength();
        tag.body = in.GetPosition();
        parsed.tags.push_back(tag);
        if (tag.code == 0) break;
        in.SetPosition(in.GetTagEnd());
    }
    return parsed;
}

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
    flaCharacter* shape = square.get();
    movie->AddCharacter(std::move(square));
    movie->AddFrames(3);
    for (int i = 0; i < 3; ++i) {
        flaPlacedObject object;
        object.character = shape;
        object.depth = 1;
        object.matrix.tx = 0.1f * static_cast<float>(i);  // fractions of the movie width
        object.matrix.ty = 0.25f;
        if (i == 2) object.colorTransform.Set(256, 256, 256, 128, 0, 0, 0, 0);
        movie->GetFrame(i)->AddObject(object);
        movie->GetFrame(i)->SetBackground(0x20, 0x40, 0x80, 0xFF);
    }
    return movie;
}
