#pragma once
#include "persistence/CPersistentObjBase.h"

#include <cstdint>
#include <vector>

class CAnimationSetObj;

// The per-element colours of a project, kept as opaque bytes until the application shell
// reads them. Persistent type 400, "TL_UISettings". Owned by the project.
class PR_UserColorSettings : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 400;

    PR_UserColorSettings() = default;

    void SetProject(CAnimationSetObj* project) noexcept { m_project = project; }
    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }
    // Whether the colours changed since they were last read or written.
    [[nodiscard]] bool IsChanged() const noexcept { return m_changed; }
    [[nodiscard]] const std::vector<std::uint8_t>& GetData() const noexcept { return m_data; }
    // Replaces the colours and marks them changed.
    void SetData(std::vector<std::uint8_t> data);

    // int32 byte count and the bytes; both clear the changed mark.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

private:
    CAnimationSetObj* m_project = nullptr;  // back-link; the project sets it
    std::vector<std::uint8_t> m_data;
    bool m_changed = false;
};
