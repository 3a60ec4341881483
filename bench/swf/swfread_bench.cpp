// Reading a long movie as the Flash import does (the user waits for it): 240 frames on a
// 1920 by 1080 stage, each frame defining and placing a shape and a lossless bitmap and
// carrying a block of the stream sound, compressed as most files are. Beside it, zlib's
// uncompress of the same bytes, the floor of any reader of a compressed file.
#include "swf/flaDump.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Builds a compressed SWF movie in memory once and hands the same bytes to two benchmarks.
// SwfBenchMovie writes each tag body into a flaDump of its own, SwfBenchTag appends it to the
// movie behind its length, and the finished stream is deflated past its first eight bytes.
// SwfBenchBytes keeps the result and is called ahead of the timed loops, so neither pays for the
// building. Both count the compressed size as bytes processed, which keeps their rates comparable.
constexpr int kSwfBenchFrames = 240;
constexpr int kSwfBenchWidth = 1920;
constexpr int kSwfBenchHeight = 1080;
constexpr int kSwfBenchBitmapSide = 64;
constexpr int kSwfBenchSoundBytes = 22050 * 2 * 2 / 24;  // 22 kHz 16-bit stereo at 24 fps

// The header carries the body's length in bytes, so a body must be complete, with its last bits
// padded, before it comes here.
void SwfBenchTag(flaDump& dump, int code, const flaDump& body) {
    const std::vector<std::uint8_t>& bytes = body.GetBuffer();
    dump.WriteLongTagHeader(code, static_cast<std::int32_t>(bytes.size()));
    dump.WriteBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

// A filled polygon of 32 edges around (x, y) in twips.
void SwfBenchShape(flaDump& dump, std::uint16_t id, std::int32_t x, std::int32_t y) {
    flaDump body(kSwfBenchWidth, nullptr);
    body.WriteU16(id);
    body.WriteRect(x - 2000, x + 2000, y - 2000, y + 2000);
    body.WriteU8(1);  // one solid fill
    body.WriteU8(0);
    body.WriteU8(0x20);
    body.WriteU8(0x80);
    body.WriteU8(static_cast<std::uint8_t>(id));
    body.WriteU8(0);  // no line styles
    // Fill indexes take one bit each and line indexes none, as there is one fill and no line
    // style.
    body.WriteUnsignedBits(1, 4);
    body.WriteUnsignedBits(0, 4);
    body.WriteBit(0);  // style change: move to and fill 1
    // Binary 00101 flags fill 1 and a move. The move's fields come first, then the fill index in
    // the single bit declared above.
    body.WriteUnsignedBits(0x05, 5);
    // 16 signed bits reach 32,767. The last frame's x is 4000 + 239 * 100 = 27,900; frame 288
    // would be the first not to fit.
    body.WriteUnsignedBits(16, 5);
    body.WriteSignedBits(x, 16);
    body.WriteSignedBits(y, 16);
    body.WriteUnsignedBits(1, 1);
    for (int i = 0; i < 32; ++i) {
        // The second 16 edges undo the first: x gains 8 * (300 - 200) = 800 and y gains 1,600,
        // then both return to the start, so the outline closes.
        const std::int32_t step = (i % 2 ? 300 : -200);
        body.WriteBit(1);  // straight edge, general line
        body.WriteBit(1);
        // The format stores the delta width less two: 10 announces the 12-bit deltas below.
        body.WriteUnsignedBits(10, 4);
        body.WriteBit(1);
        body.WriteSignedBits(i < 16 ? step : -step, 12);
        body.WriteSignedBits(i < 16 ? 100 : -100, 12);
    }
    // Six zero bits end the shape's records.
    body.WriteUnsignedBits(0, 6);
    body.Align();
    SwfBenchTag(dump, 2, body);
}

std::vector<std::uint8_t> SwfBenchMovie() {
    flaDump dump(kSwfBenchWidth, nullptr);
    for (const char c : {'C', 'W', 'S'}) dump.WriteU8(static_cast<std::uint8_t>(c));
    dump.WriteU8(8);
    // Holds the place of the file length, known only once all tags are written and filled in at
    // the end.
    dump.WriteU32(0);
    dump.WriteRect(0, kSwfBenchWidth * 20, 0, kSwfBenchHeight * 20);
    // The rate is 8.8 fixed point, so the whole frames go in the high byte.
    dump.WriteU16(24 << 8);
    dump.WriteU16(kSwfBenchFrames);
    flaDump head(kSwfBenchWidth, nullptr);
    head.WriteU8(0x0E);
    head.WriteU8(0x0E);  // uncompressed 22 kHz 16-bit stereo
    head.WriteU16(22050 / 24);
    SwfBenchTag(dump, 18, head);
    std::vector<std::uint8_t> pixels(kSwfBenchBitmapSide * kSwfBenchBitmapSide * 4);
    std::vector<std::uint8_t> sound(kSwfBenchSoundBytes);
    for (int frame = 0; frame < kSwfBenchFrames; ++frame) {
        // Each frame takes two ids, odd for the shape and the next even one for the bitmap: 1 and
        // 2 in frame 0, 479 and 480 in frame 239.
        const auto id = static_cast<std::uint16_t>(1 + 2 * frame);
        SwfBenchShape(dump, id, 4000 + frame * 100, 4000 + frame * 50);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7 + frame);
        // Goes into compress as the room available and comes out as the size used; packed keeps
        // its full size, so only packedLength bytes of it are written.
        uLongf packedLength = compressBound(static_cast<uLong>(pixels.size()));
        std::vector<std::uint8_t> packed(packedLength);
        compress(packed.data(), &packedLength, pixels.data(), static_cast<uLong>(pixels.size()));
        flaDump bitmap(kSwfBenchWidth, nullptr);
        bitmap.WriteU16(static_cast<std::uint16_t>(id + 1));
        bitmap.WriteU8(5);
        bitmap.WriteU16(kSwfBenchBitmapSide);
        bitmap.WriteU16(kSwfBenchBitmapSide);
        bitmap.WriteBytes(packed.data(), static_cast<std::int32_t>(packedLength));
        SwfBenchTag(dump, 36, bitmap);
        for (std::size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<std::uint8_t>((i * 13 + frame) & 0xFF);
        flaDump block(kSwfBenchWidth, nullptr);
        block.WriteBytes(sound.data(), static_cast<std::int32_t>(sound.size()));
        SwfBenchTag(dump, 19, block);
        flaDump place(kSwfBenchWidth, nullptr);
        // Depth 1 is empty in frame 0, so the shape is simply placed; later frames add the move
        // flag to replace the character already there.
        place.WriteU8(frame == 0 ? 0x02 : 0x03);
        place.WriteU16(1);
        place.WriteU16(id);
        SwfBenchTag(dump, 26, place);
        // The tag code sits above a 6-bit length, here zero.
        dump.WriteU16(1 << 6);  // ShowFrame
    }
    dump.WriteU16(0);
    std::vector<std::uint8_t> plain = dump.GetBuffer();
    const auto total = static_cast<std::uint32_t>(plain.size());
    uLongf packedLength = compressBound(static_cast<uLong>(plain.size() - 8));
    std::vector<std::uint8_t> movie(8 + packedLength);
    // The length counts the uncompressed file with its 8-byte header, low byte first. It must be
    // patched before the header is copied into movie.
    for (int i = 0; i < 4; ++i) plain[4 + i] = static_cast<std::uint8_t>(total >> (8 * i));
    std::copy(plain.begin(), plain.begin() + 8, movie.begin());
    compress(movie.data() + 8, &packedLength, plain.data() + 8, static_cast<uLong>(plain.size() - 8));
    movie.resize(8 + packedLength);
    return movie;
}

const std::vector<std::uint8_t>& SwfBenchBytes() {
    static const std::vector<std::uint8_t> bytes = SwfBenchMovie();
    return bytes;
}

void BM_SwfRead(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = SwfBenchBytes();
    for (auto _ : state) {
        flaMovie movie;
        const bool read = movie.ImportMemory(bytes.data(), static_cast<std::int32_t>(bytes.size()), nullptr);
        if (!read || movie.GetFrameCount() != kSwfBenchFrames) state.SkipWithError("the movie did not read");
        benchmark::DoNotOptimize(movie.GetFrame(kSwfBenchFrames - 1));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_SwfRead)->Unit(benchmark::kMillisecond);

void BM_SwfReadZlibUncompress(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = SwfBenchBytes();
    // The top byte is widened to unsigned before the shift, since a value of 128 or more would run
    // into an int's sign bit.
    const std::uint32_t total = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<std::uint32_t>(bytes[7]) << 24;
    std::vector<std::uint8_t> plain(total);
    for (auto _ : state) {
        // Set anew on each pass because uncompress overwrites it with the size it produced.
        uLongf length = total - 8;
        uncompress(plain.data(), &length, bytes.data() + 8, static_cast<uLong>(bytes.size() - 8));
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_SwfReadZlibUncompress)->Unit(benchmark::kMillisecond);

}  // namespace
