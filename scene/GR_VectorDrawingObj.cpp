/*
 * Moves the vector drawing's bytes between the archive and m_data; SetData renews the version id,
 * while Load does not.
 */
#include "scene/GR_VectorDrawingObj.h"

#include "scene/detail/opaqueDrawingData.h"

#include <utility>

void GR_VectorDrawingObj::Load(DB_Archive& archive) { m_data = loadOpaqueDrawingData(archive); }

void GR_VectorDrawingObj::Store(DB_Archive& archive) { storeOpaqueDrawingData(archive, m_data); }

void GR_VectorDrawingObj::SetData(std::vector<std::uint8_t> data) {
    m_data = std::move(data);
    RenewVersionId();
}
