#pragma once
#include <cstdint>
#include <span>

// Bytes in memory served to the container readers of the media libraries through our own read
// and seek callbacks, which check every offset against the size. The bytes are not owned.
struct avioMemoryInput {
    std::span<const std::uint8_t> bytes;
    std::int64_t at = 0;
};

// The read callback: copies up to size bytes from the position on and moves past them; the
// end of input when none are left.
int avioMemoryRead(void* opaque, std::uint8_t* buffer, int size);
// The seek callback: from the start, the position or the end; the size when asked for it.
// An offset before the start or past the end is refused and leaves the position as it was.
std::int64_t avioMemorySeek(void* opaque, std::int64_t offset, int whence);
