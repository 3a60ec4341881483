#pragma once
#include <cstdint>
#include <span>

struct AVFormatContext;
struct AVIOContext;
struct AVInputFormat;

// Bytes in memory served to the container readers of the media libraries through our own read
// and seek callbacks, which check every offset against the size. The bytes are not owned; the
// custom-input context over them is, from avioOpenMemoryContainer to avioCloseMemoryContainer.
struct avioMemoryInput {
    std::span<const std::uint8_t> bytes;
    std::int64_t at = 0;
    AVIOContext* io = nullptr;
};

// The read callback: copies up to size bytes from the position on and moves past them; the
// end of input when none are left.
int avioMemoryRead(void* opaque, std::uint8_t* buffer, int size);
// The seek callback: from the start, the position or the end; the size when asked for it.
// An offset before the start or past the end is refused and leaves the position as it was.
std::int64_t avioMemorySeek(void* opaque, std::int64_t offset, int whence);

// Opens the container of the input's bytes, read from where the input stands, as the file
// named url (its extension a hint to the probe) by reader, or by probing when reader is null:
// the input gets a custom-input context with a buffer of its own, format the open container.
// False when either cannot be made or no reader takes the bytes; whatever was made stays for
// avioCloseMemoryContainer, which the caller calls in every case.
[[nodiscard]] bool avioOpenMemoryContainer(avioMemoryInput& input, const char* url, const AVInputFormat* reader,
                                           AVFormatContext*& format);
// Closes the container and frees the input's custom-input context with its buffer; the
// container and the context are null after.
void avioCloseMemoryContainer(avioMemoryInput& input, AVFormatContext*& format);
