#pragma once
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_PathPointsRecord.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Archive bodies of GR_BezierPath2d::WritePoints / ReadPoints. Included by the libraries that
// store paths (they link persistence); Archive is DB_Archive there.

template <class Archive>
void GR_BezierPath2d::WritePoints(Archive& ar) const {
    std::vector<std::uint8_t> bytes;
    if (!GR_PathPointsRecord::Encode(*this, bytes)) Archive::ThrowError("IDS_DB_PATH_TOO_LONG");
    ar.WriteBytes(bytes.data(), bytes.size());
}

template <class Archive>
void GR_BezierPath2d::ReadPoints(Archive& ar) {
    const std::uint16_t count = ar.ReadUInt16();
    const std::size_t bodySize = GR_PathPointsRecord::GetBodySize(count);
    ar.CheckAvailable(bodySize);
    // most strokes have a few dozen points: their record is read on the stack
    constexpr std::size_t kStackBytes = 1024;
    std::array<std::uint8_t, kStackBytes> onStack;
    std::vector<std::uint8_t> onHeap;
    std::uint8_t* body = onStack.data();
    if (bodySize > kStackBytes) {
        onHeap.resize(bodySize);
        body = onHeap.data();
    }
    ar.ReadBytes(body, bodySize);
    const GR_PathPointsRecord::Status status =
        GR_PathPointsRecord::DecodeBody(count, std::span<const std::uint8_t>(body, bodySize), *this);
    if (status == GR_PathPointsRecord::Status::OutOfRange) Archive::ThrowError("IDS_DB_COORDINATE_OUT_OF_RANGE");
    if (status != GR_PathPointsRecord::Status::Ok) ar.ThrowUnexpectedData();
}
