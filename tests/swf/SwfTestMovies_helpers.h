#pragma once
#include "swf/flaCharacter.h"

#include <cstdint>
#include <memory>
#include <vector>

class flaMovie;
class flaRead;

// A red square of 100 by 100 pixels as a DefineShape tag: fixed bytes after the character id.
class SwfTestSquare : public flaCharacterBase {
public:
    using flaCharacterBase::flaCharacterBase;
    void SetMatrix(const flaMatrix&) override {}
    void Write(flaDump& dump) override;
};

// One tag of a written movie: its code, body length and where the body starts.
struct SwfTestTag {
    int code = 0;
    std::int32_t length = 0;
    std::int32_t body = 0;
};

// The header fields and the tags of an uncompressed movie, read with the library's stream.
struct SwfTestParsed {
    std::uint8_t version = 0;
    std::uint32_t fileLength = 0;
    std::int32_t width = 0;   // twips
    std::int32_t height = 0;  // twips
    std::uint16_t rate = 0;   // 8.8
    std::uint16_t frameCount = 0;
    std::vector<SwfTestTag> tags;
};
SwfTestParsed SwfTestParse(const std::vector<std::uint8_t>& bytes);

// The tag codes in order.
std::vector<int> SwfTestCodes(const SwfTestParsed& parsed);

// A movie of three frames (a square moving right, then turning half transparent) of the size
// 320 by 240 at 12 frames a second, with a square at depth 1 in every frame.
std::unique_ptr<flaMovie> SwfTestThreeFrameMovie();

// One frame of 320 by 240 with four shapes built through the shape model: a linear and a
// radial gradient, a clipped lossless bitmap of 4 by 4 pixels and a polyline 3 twips wide.
// The shape record counts written (style changes and edges) are 5, 5, 5 and 3.
std::unique_ptr<flaMovie> SwfTestFourShapesMovie();
// The 4 by 4 bitmap of that movie, premultiplied ARGB rows.
std::vector<std::uint32_t> SwfTestFourShapesPixels();

// The three-frame movie with a sprite of two frames placed at depth 5 in every frame (clipping
// in the second), its jump actions, and an event sound of no samples started with an envelope
// in the first frame of the movie and of the sprite.
std::unique_ptr<flaMovie> SwfTestSpriteAndSoundMovie();
// One frame of 320 by 240 with a red static text "Hello" in a font of square glyphs, and the
// program's own tag naming the text's colour.
std::unique_ptr<flaMovie> SwfTestTextHelloMovie();
// The three-frame movie with a stream sound of ADPCM silence, a block in every frame.
std::unique_ptr<flaMovie> SwfTestStreamSoundMovie();

// A stream over the written movie positioned at the body of its index-th tag (the tag's end
// set), with the import's coordinate scale for a movie of the given width in pixels.
std::unique_ptr<flaRead> SwfTestOpenTag(const std::vector<std::uint8_t>& bytes, int index, std::int32_t widthPixels);
// A stream over one tag of the code with the body (long header form), positioned at the body.
std::unique_ptr<flaRead> SwfTestRawTag(int code, const std::vector<std::uint8_t>& body);
