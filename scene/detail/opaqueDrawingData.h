#pragma once
#include <cstdint>
#include <vector>

class DB_Archive;

// The stored form of a drawing whose content this library does not interpret: an int32
// byte count and the bytes. The count is checked against the stream before allocation.
void storeOpaqueDrawingData(DB_Archive& archive, const std::vector<std::uint8_t>& data);
[[nodiscard]] std::vector<std::uint8_t> loadOpaqueDrawingData(DB_Archive& archive);
