/*
 * Lets libavformat read a container straight from memory. The read and seek callbacks share the
 * position kept in the input, and the library calls them through a custom AVIOContext that holds a
 * pointer to that input. The input and its bytes must therefore stay in place from opening to
 * closing.
 */
#include "sound/detail/avioMemoryInput.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The bytes the container reader asks for at a time.
constexpr int kReadBlock = 32768;

}  // namespace

int avioMemoryRead(void* opaque, std::uint8_t* buffer, int size) {
    auto* input = static_cast<avioMemoryInput*>(opaque);
    const std::int64_t left = static_cast<std::int64_t>(input->bytes.size()) - input->at;
    if (left <= 0 || size <= 0) return AVERROR_EOF;
    const auto count = static_cast<int>(std::min<std::int64_t>(left, size));
    std::memcpy(buffer, input->bytes.data() + input->at, static_cast<std::size_t>(count));
    input->at += count;
    return count;
}

std::int64_t avioMemorySeek(void* opaque, std::int64_t offset, int whence) {
    auto* input = static_cast<avioMemoryInput*>(opaque);
    const auto size = static_cast<std::int64_t>(input->bytes.size());
    // The force flag may be combined with the origin and would spoil the comparisons below.
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return size;
    std::int64_t base = 0;
    if (whence == SEEK_CUR) base = input->at;
    else if (whence == SEEK_END) base = size;
    else if (whence != SEEK_SET) return AVERROR(EINVAL);
    // The offset is checked before it is added, so the sum cannot overflow. With 100 bytes and the
    // position at 40, SEEK_CUR takes -40 to 60; 60 lands on the end, where the next read reports
    // the end of input.
    if (offset < -base || offset > size - base) return AVERROR(EINVAL);
    input->at = base + offset;
    return input->at;
}

bool avioOpenMemoryContainer(avioMemoryInput& input, const char* url, const AVInputFormat* reader,
                             AVFormatContext*& format) {
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kReadBlock));
    if (buffer == nullptr) return false;
    input.io = avio_alloc_context(buffer, kReadBlock, 0, &input, &avioMemoryRead, nullptr, &avioMemorySeek);
    if (input.io == nullptr) {
        av_free(buffer);
        return false;
    }
    format = avformat_alloc_context();
    if (format == nullptr) return false;
    format->pb = input.io;
    // Marks the context as the caller's, so libavformat does not close it along with the
    // container.
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure the library frees the format context and sets the pointer to null, which closing
    // accepts.
    return avformat_open_input(&format, url, reader, nullptr) >= 0;
}

void avioCloseMemoryContainer(avioMemoryInput& input, AVFormatContext*& format) {
    avformat_close_input(&format);
    if (input.io != nullptr) {
        // The library may have replaced the buffer allocated at opening, so the context's current
        // one is freed. avio_context_free does not free it, hence the order.
        av_freep(&input.io->buffer);
        avio_context_free(&input.io);
    }
}
