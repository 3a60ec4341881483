/*
 * Stores a path's points in an archive as one encoded record and reads them back, where a leading
 * 16-bit count determines the size of the body to decode.
 */
#include "geometry/GR_BezierPath2d.h"

#include "geometry/GR_PathPointsRecord.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"

#include <vector>

void GR_BezierPath2d::WritePoints(DB_Archive& ar) const {
    std::vector<std::uint8_t> bytes;
    // Encoding completes before the archive is touched, so a refused path throws with nothing
    // written.
    if (!GR_PathPointsRecord::Encode(*this, bytes)) throw DB_Exception::FromKey("IDS_DB_PATH_TOO_LONG");
    ar.WriteBytes(bytes.data(), bytes.size());
}

void GR_BezierPath2d::ReadPoints(DB_Archive& ar) {
    const std::uint16_t count = ar.ReadUInt16();
    const std::size_t bodySize = GR_PathPointsRecord::GetBodySize(count);
    ar.CheckAvailable(bodySize);
    std::vector<std::uint8_t> body(bodySize);
    ar.ReadBytes(body.data(), body.size());
    if (GR_PathPointsRecord::DecodeBody(count, body, *this) != GR_PathPointsRecord::Status::Ok) ar.ThrowUnexpectedData();
}
