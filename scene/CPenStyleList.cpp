/*
 * Stores the default flag and then the opaque bytes, and loads them in that order, replacing both
 * members only after both reads.
 */
#include "scene/CPenStyleList.h"

#include "scene/detail/opaqueDrawingData.h"

#include "persistence/DB_Archive.h"

void CPenStyleList::Load(DB_Archive& archive) {
    const bool hasDefaults = archive.ReadBool();
    std::vector<std::uint8_t> data = loadOpaqueDrawingData(archive);
    m_hasDefaults = hasDefaults;
    m_data = std::move(data);
}

void CPenStyleList::Store(DB_Archive& archive) {
    archive.WriteBool(m_hasDefaults);
    storeOpaqueDrawingData(archive, m_data);
}
