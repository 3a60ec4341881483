/*
 * Moves the bitmap drawing's bytes between the archive and m_data; SetData renews the version id,
 * while Load does not.
 */
#include "scene/GR_BitmapDrawingObj.h"

#include "scene/detail/opaqueDrawingData.h"

#include <utility>

void GR_BitmapDrawingObj::Load(DB_Archive& archive) { m_data = loadOpaqueDrawingData(archive); }

void GR_BitmapDrawingObj::Store(DB_Archive& archive) { storeOpaqueDrawingData(archive, m_data); }

void GR_BitmapDrawingObj::SetData(std::vector<std::uint8_t> data) {
    m_data = std::move(data);
    RenewVersionId();
}
