#pragma once
#include <cstddef>
#include <string>

// The bytes of an uncompressed TGA file as a writer lays them out: the header of the image type
// (2 true colour, 3 grey, 10 run-length coded true colour) for width x height at `bits` per
// pixel, top row first (with 8 alpha bits at 32), then `pixelBytes` bytes of `fill` and the
// version 2 footer, without which Qt's reader takes no file. The pixel bytes need not be as
// many as the header declares.
inline std::string TgaFileBytes(int type, int width, int height, int bits, std::size_t pixelBytes, char fill) {
    std::string bytes(18, '\0');
    bytes[2] = static_cast<char>(type);
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = static_cast<char>(bits);
    bytes[17] = bits == 32 ? 0x28 : 0x20;
    const std::string footer = std::string(8, '\0') + "TRUEVISION-XFILE." + '\0';
    return bytes + std::string(pixelBytes, fill) + footer;
}
