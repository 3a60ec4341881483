#include "scene/PR_UserColorSettings.h"

#include "scene/detail/opaqueDrawingData.h"

#include "persistence/DB_Archive.h"

void PR_UserColorSettings::SetData(std::vector<std::uint8_t> data) {
    m_data = std::move(data);
    m_changed = true;
}

void PR_UserColorSettings::Load(DB_Archive& archive) {
    m_data = loadOpaqueDrawingData(archive);
    m_changed = false;
}

void PR_UserColorSettings::Store(DB_Archive& archive) {
    storeOpaqueDrawingData(archive, m_data);
    if (!archive.IsCopyMode()) m_changed = false;
}
