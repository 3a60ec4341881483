/*
 * Writes and reads a byte block behind its length; both functions must keep that order.
 */
#include "scene/detail/opaqueDrawingData.h"

#include "persistence/DB_Archive.h"

void storeOpaqueDrawingData(DB_Archive& archive, const std::vector<std::uint8_t>& data) {
    archive.WriteInt32(static_cast<std::int32_t>(data.size()));
    // For an empty vector data() may be null, passed with a length of 0.
    archive.WriteBytes(data.data(), data.size());
}

std::vector<std::uint8_t> loadOpaqueDrawingData(DB_Archive& archive) {
    const std::size_t count = archive.ReadCount(1);
    std::vector<std::uint8_t> data(count);
    archive.ReadBytes(data.data(), count);
    return data;
}
