#pragma once
#include "persistence/CPersistentObjBase.h"

#include <cstdint>
#include <vector>

// The pen styles of a project, kept as opaque bytes until the drawing model reads them.
// Persistent type 201, "CPenStyleList". Owned by the project.
class CPenStyleList : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 201;

    CPenStyleList() = default;

    // Marks the list as holding the default pen styles of a new project.
    void CreateDefaults() { m_hasDefaults = true; }
    [[nodiscard]] bool HasDefaults() const noexcept { return m_hasDefaults; }
    [[nodiscard]] const std::vector<std::uint8_t>& GetData() const noexcept { return m_data; }
    void SetData(std::vector<std::uint8_t> data) { m_data = std::move(data); }

    // bool defaults, int32 byte count and the bytes.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

private:
    bool m_hasDefaults = false;
    std::vector<std::uint8_t> m_data;
};
