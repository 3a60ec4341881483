// Reads arbitrary bytes as an SWF file through the input stream: the header (inflating a
// compressed file), the movie RECT, and then every tag header up to End, reading the records
// of the tags the stream's readers cover (matrices, colour transforms with and without alpha,
// RECTs, colours, strings, bit fields, StartSound records), decoding shapes with their styles
// and handing out the JPEG streams and lossless data of bitmap tags. Whatever the bytes, every
// read either stays inside the data or throws one of the stream's two exceptions.
#include "swf/flaBitsJpeg.h"
#include "swf/flaColorTransform.h"
#include "swf/flaGeometry.h"
#include "swf/flaLosslessBits.h"
#include "swf/flaMatrix.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"
#include "swf/flaSoundStart.h"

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

constexpr std::uint8_t kPlaceHasClipDepth = 0x40;
constexpr std::uint8_t kPlaceHasName = 0x20;
constexpr std::uint8_t kPlaceHasRatio = 0x10;
constexpr std::uint8_t kPlaceHasColorTransform = 0x08;
constexpr std::uint8_t kPlaceHasMatrix = 0x04;
constexpr std::uint8_t kPlaceHasCharacter = 0x02;

// Every byte of a handed-out view is read, so a view past the data shows up.
std::uint32_t TouchView(const flaJpegView& view) {
    std::uint32_t sum = 0;
    for (std::int32_t i = 0; i < view.jpegLength; ++i) sum += view.jpeg[i];
    for (std::int32_t i = 0; i < view.alphaLength; ++i) sum += view.alpha[i];
    return sum;
}

volatile std::uint32_t g_swfFuzzSink = 0;

void ReadTagBody(flaRead& in, int code, flaMovie& movie) {
    switch (code) {
        case 2: case 22: case 32: {  // DefineShape 1..3, decoded as the import does
            const std::int32_t id = in.ReadU16();
            flaGeometry shape(id, in, code == 32 ? 1 : 0);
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
        case 4: {  // PlaceObject: id, depth, matrix, optional CXFORM
            (void)in.ReadU16();
            (void)in.ReadU16();
            flaMatrix matrix;
            matrix.Read(in);
            if (in.GetPosition() < in.GetTagEnd()) {
                flaColorTransform transform;
                transform.Read(in, false);
            }
            break;
        }
        case 9: {  // SetBackgroundColor
            std::uint8_t rgba[4];
            in.ReadColor(rgba, false);
            break;
        }
        case 15: {  // StartSound
            flaSoundStart start;
            start.Read(in);
            break;
        }
        case 26: {  // PlaceObject2
            const std::uint8_t flags = in.ReadU8();
            (void)in.ReadU16();
            if (flags & kPlaceHasCharacter) (void)in.ReadU16();
            if (flags & kPlaceHasMatrix) {
                flaMatrix matrix;
                matrix.Read(in);
            }
            if (flags & kPlaceHasColorTransform) {
                flaColorTransform transform;
                transform.Read(in, true);
            }
            if (flags & kPlaceHasRatio) (void)in.ReadU16();
            if (flags & kPlaceHasName) (void)in.ReadString();
            if (flags & kPlaceHasClipDepth) (void)in.ReadU16();
            break;
        }
        case 28: (void)in.ReadU16(); break;  // RemoveObject2
        case 39: {  // DefineSprite: id, frame count, then its own tags
            (void)in.ReadU16();
            (void)in.ReadU16();
            const std::int32_t end = in.GetTagEnd();
            while (in.GetPosition() < end) {
                const int inner = in.ReadTagHeader();
                if (inner == 0) break;
                const std::int32_t innerEnd = in.GetTagEnd();
                if (inner != 39) ReadTagBody(in, inner, movie);
                in.SetPosition(innerEnd);
            }
            break;
        }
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

void ReadMovie(flaRead& in) {
    flaMovie movie;
    std::uint8_t header[flaRead::kHeaderBytes];
    in.ReadHeader(header);
    if (header[0] != 'F' || header[1] != 'W' || header[2] != 'S') return;
    const flaRead::Rect frame = in.ReadRect();
    const std::int64_t width = static_cast<std::int64_t>(frame.xMax) - frame.xMin;
    if (width > 0 && width < std::numeric_limits<std::int32_t>::max()) in.SetCoordinateScale(1.0f / static_cast<float>(width));
    (void)in.ReadU16();  // rate
    (void)in.ReadUI16();  // frame count
    for (;;) {
        const int code = in.ReadTagHeader();  // running out of data before End throws
        if (code == 0) return;
        const std::int32_t end = in.GetTagEnd();
        ReadTagBody(in, code, movie);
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

}  // namespace swf_read_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return 0;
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
