// Reads arbitrary bytes as an SWF file through the input stream: the header (inflating a
// compressed file), the movie RECT, and then every tag header up to End, reading the records
// of the tags the stream's readers cover (matrices, colour transforms with and without alpha,
// RECTs, colours, strings, bit fields), decoding shapes with their styles and handing out the
// JPEG streams and lossless data of bitmap tags, and handing the display-list, font, text,
// sound, sprite and own tags to the movie's readers; at the end the fonts are resolved and the
// texts decoded. Whatever the bytes, every read either stays inside the data or throws one of
// the stream's two exceptions. The same bytes then go through the movie's own import
// (header checks, the whole tag dispatch, the finishing pass), which answers true or false.
#include "swf/flaBitsJpeg.h"
#include "swf/flaColorTransform.h"
#include "swf/flaGeometry.h"
#include "swf/flaLosslessBits.h"
#include "swf/flaMatrix.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"
#include "swf/flaSoundStart.h"
#include "swf/flaSprite.h"
#include "swf/flaTextGeometry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace swf_read_fuzz {

// Frames made for the header's count: enough to reach the frame handlers, bounded per input.
constexpr int kMaxFuzzFrames = 512;

// Every byte of a handed-out view is read, so a view past the data shows up.
std::uint32_t TouchView(const flaJpegView& view) {
    std::uint32_t sum = 0;
    for (std::int32_t i = 0; i < view.jpegLength; ++i) sum += view.jpeg[i];
    for (std::int32_t i = 0; i < view.alphaLength; ++i) sum += view.alpha[i];
    return sum;
}

volatile std::uint32_t g_swfFuzzSink = 0;

void ReadTagBody(flaRead& in, int code, flaMovie& movie, std::vector<flaTextGeometry*>& texts) {
    switch (code) {
        case 2: case 22: case 32: case 83: {  // DefineShape 1..4, decoded as the import does
            const std::int32_t id = in.ReadU16();
            auto owned = std::make_unique<flaGeometry>(id, in, code == 32 ? 1 : 0, code == 83);
            flaGeometry& shape = *owned;
            movie.AddCharacter(std::move(owned));
            shape.Decode();
            for (const auto& group : shape.GetGroups())
                for (const flaPath& path : group->GetPaths()) {
                    if (path.fill0Index != 0 && !path.styles.fill0) std::abort();
                    if (path.fill1Index != 0 && !path.styles.fill1) std::abort();
                    if (path.lineIndex != 0 && !path.styles.line) std::abort();
                    if (path.points.size() < 2) std::abort();
                }
            break;
        }
        case 8: {  // JPEGTables
            std::vector<std::uint8_t> tables(static_cast<std::size_t>(in.GetRestOfTagLength()));
            in.ReadRestOfTag(tables.data());
            movie.SetJpegTables(std::move(tables));
            break;
        }
        case 6: case 21: case 35: {  // DefineBits, DefineBitsJPEG2, DefineBitsJPEG3
            std::unique_ptr<flaBitsJpegBase> bits;
            if (code == 6) bits = std::make_unique<flaBitsJpeg>(&movie);
            else if (code == 21) bits = std::make_unique<flaBitsJpeg2>();
            else bits = std::make_unique<flaBitsJpeg3>();
            bits->Read(in);
            flaJpegView view;
            if (bits->GetJpeg(view)) g_swfFuzzSink = g_swfFuzzSink + TouchView(view);
            if (view.jpegLength < 0 || view.alphaLength < 0) std::abort();
            break;
        }
        case 20: case 36: {  // DefineBitsLossless, DefineBitsLossless2
            flaLosslessBits bits;
            bits.Read(in);
            break;
        }
        case 1: movie.ReadShowFrame(); break;
        case 4: movie.ReadPlaceObject(in); break;
        case 5: movie.ReadRemoveObject(in); break;
        case 26: movie.ReadPlaceObject2(in); break;
        case 28: movie.ReadRemoveObject2(in); break;
        case 9: {  // SetBackgroundColor
            std::uint8_t rgba[4];
            in.ReadColor(rgba, false);
            break;
        }
        case 10: movie.ReadDefineFont(in); break;
        case 13: movie.ReadDefineFontInfo(in); break;
        case 48: movie.ReadDefineFont2(in); break;
        case 62: movie.ReadDefineFontInfo2(in); break;
        case 11: {  // DefineText, decoded once the fonts are resolved
            const std::int32_t id = in.ReadU16();
            auto text = std::make_unique<flaTextGeometry>(id, in);
            texts.push_back(text.get());
            movie.AddCharacter(std::move(text));
            break;
        }
        case 14: movie.ReadDefineSound(in); break;
        case 15: movie.ReadStartSound(in); break;
        case 18: case 45: movie.ReadSoundStreamHead(in); break;
        case 19: movie.ReadSoundStreamBlock(in); break;
        case 39: {  // DefineSprite: id, then its own tags
            const std::int32_t id = in.ReadU16();
            movie.AddCharacter(std::make_unique<flaSprite>(id, movie, in));
            break;
        }
        case 731: movie.ReadOwnTag(in); break;
        default: {  // the rest of the tag as bytes, or as bits when short
            std::vector<std::uint8_t> rest(static_cast<std::size_t>(in.GetRestOfTagLength()));
            if (rest.size() <= 8) {
                for (std::size_t i = 0; i < rest.size(); ++i) (void)in.ReadSignedBits(7);
            } else {
                in.ReadRestOfTag(rest.data());
            }
            break;
        }
    }
}

void ReadTags(flaRead& in, flaMovie& movie, std::vector<flaTextGeometry*>& texts);

void CheckFonts(const flaMovie& movie) {
    for (const auto& font : movie.GetFonts()) {
        for (int i = 0; i < font->GetGlyphCount(); ++i)
            for (const auto& group : font->GetGlyph(i)->GetGroups())
                for (const flaPath& path : group->GetPaths())
                    if (path.points.size() < 2) std::abort();
    }
}

void ReadMovie(flaRead& in) {
    flaMovie movie;
    std::vector<flaTextGeometry*> texts;
    try {
        ReadTags(in, movie, texts);
    } catch (const flaRead::readError&) {
    }
    // What was read before the end or the fault is finished as the import does.
    movie.ResolveFonts();
    CheckFonts(movie);
    for (flaTextGeometry* text : texts) text->Decode(movie);
    if (const flaPaletteMap* map = movie.GetPaletteMap())
        for (const auto& [key, color] : map->GetEntries())
            if (!color || !color->paletteName) std::abort();
}

void ReadTags(flaRead& in, flaMovie& movie, std::vector<flaTextGeometry*>& texts) {
    std::uint8_t header[flaRead::kHeaderBytes];
    in.ReadHeader(header);
    if (header[0] != 'F' || header[1] != 'W' || header[2] != 'S') return;
    const flaRead::Rect frame = in.ReadRect();
    const std::int64_t width = static_cast<std::int64_t>(frame.xMax) - frame.xMin;
    if (width > 0 && width < std::numeric_limits<std::int32_t>::max()) in.SetCoordinateScale(1.0f / static_cast<float>(width));
    (void)in.ReadU16();  // rate
    movie.AddFrames(std::min<int>(in.ReadUI16(), kMaxFuzzFrames));
    for (;;) {
        const int code = in.ReadTagHeader();  // running out of data before End throws
        if (code == 0) return;
        const std::int32_t end = in.GetTagEnd();
        ReadTagBody(in, code, movie, texts);
        in.SetPosition(end);
    }
}

// The same bytes read from a file stream give the same data as from memory.
void CompareWithStream(const std::uint8_t* data, std::size_t size, const flaRead* fromMemory) {
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    try {
        flaRead fromStream(stream);
        if (!fromMemory || fromStream.GetDataLength() != fromMemory->GetDataLength() ||
            (fromStream.GetDataLength() > 0 && std::memcmp(fromStream.GetData(), fromMemory->GetData(), static_cast<std::size_t>(fromStream.GetDataLength())) != 0))
            std::abort();
    } catch (const flaRead::dekompressError&) {
        if (fromMemory) std::abort();
    }
}

// The import as the program runs it, with a progress that sees every tag; the shapes and
// texts are then decoded as the import converter does.
void ImportMovie(const std::uint8_t* data, std::size_t size) {
    struct CountingProgress : flaMovie::Progress {
        float last = 0.0f;
        bool progress(float fraction) override {
            if (fraction < 0.0f || fraction > 1.0f || fraction < last) std::abort();
            last = fraction;
            return true;
        }
    } progress;
    flaMovie movie;
    const bool read = movie.ImportMemory(data, static_cast<std::int32_t>(size), &progress);
    if (!read) return;
    if (movie.GetFrameCount() > flaMovie::kMaxFrameCount) std::abort();
    const std::vector<std::int32_t>& features = movie.GetFeatureSet();
    for (std::size_t i = 0; i < features.size(); ++i)
        for (std::size_t j = i + 1; j < features.size(); ++j)
            if (features[i] == features[j]) std::abort();
    try {
        movie.ResolveFonts();
        for (const auto& character : movie.GetCharacters()) {
            if (auto* shape = dynamic_cast<flaGeometry*>(character.get())) shape->Decode();
            else if (auto* text = dynamic_cast<flaTextGeometry*>(character.get())) text->Decode(movie);
        }
    } catch (const flaRead::readError&) {
    }
}

}  // namespace swf_read_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return 0;
    swf_read_fuzz::ImportMovie(data, size);
    std::unique_ptr<flaRead> in;
    try {
        in = std::make_unique<flaRead>(static_cast<std::int32_t>(size), data);
    } catch (const flaRead::dekompressError&) {
    }
    swf_read_fuzz::CompareWithStream(data, size, in.get());
    if (!in) return 0;
    try {
        swf_read_fuzz::ReadMovie(*in);
    } catch (const flaRead::readError&) {
    }
    return 0;
}
