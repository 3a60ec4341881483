#pragma once
#include "scene/GR_VersionId.h"

#include "persistence/CPersistentObjBase.h"

// Persistent base of a drawing's content (vector or bitmap). Carries the version id of the
// content and a modified mark: whoever changes the content calls RenewVersionId, so the
// drawing's record can tell that its file must be written again. Owned by its record in a
// drawing bank (AS_DopeSheetDrawingObj) or by whoever made it.
class GR_DrawingObj : public CPersistentObjBase {
public:
    GR_DrawingObj() : m_versionId(GR_VersionId::New()) {}
    GR_DrawingObj(const GR_DrawingObj&) = delete;
    GR_DrawingObj& operator=(const GR_DrawingObj&) = delete;
    ~GR_DrawingObj() override = default;

    [[nodiscard]] GR_VersionId GetVersionId() const noexcept { return m_versionId; }
    // Sets the modified mark and takes a new version id.
    void RenewVersionId() noexcept {
        m_modified = true;
        m_versionId = GR_VersionId::New();
    }
    [[nodiscard]] bool IsModified() const noexcept { return m_modified; }
    void SetModified(bool modified) noexcept { m_modified = modified; }

private:
    GR_VersionId m_versionId;
    bool m_modified = false;
};
