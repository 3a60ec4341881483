/*
 * Adds a width and a height to the common level fields, in that order in the stream.
 */
#include "scene/AS_CommonCameraLevel.h"

#include "persistence/DB_Archive.h"

void AS_CommonCameraLevel::Load(DB_Archive& archive) {
    AS_CommonLevel::Load(archive);
    // Read into locals because C++ does not fix the order in which function arguments are
    // evaluated.
    const double width = archive.ReadDouble();
    const double height = archive.ReadDouble();
    SetSize(width, height);
}

void AS_CommonCameraLevel::Store(DB_Archive& archive) {
    AS_CommonLevel::Store(archive);
    archive.WriteDouble(m_width).WriteDouble(m_height);
}
