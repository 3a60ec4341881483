#pragma once
#include <cstdint>

// Header of a record attached after the pixel data of a bitmap: a key, then the record's
// total size in bytes (these 8 header bytes included), then size - 8 bytes of payload, in
// machine byte order. The keys' meanings belong to the code that writes them.
struct BM_BitmapRecord {
    static constexpr std::int32_t kHeaderSize = 8;
    static constexpr std::int32_t kMinRecordSize = 12;  // the smallest record a bitmap accepts

    std::int32_t key = 0;
    std::int32_t size = 0;
};
static_assert(sizeof(BM_BitmapRecord) == BM_BitmapRecord::kHeaderSize);
