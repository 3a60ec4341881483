#pragma once
#include "drawing/GR_VersionId.h"

#include "geometry/GR_BoundingBox.h"

#include "persistence/CPersistentObjBase.h"

#include <cstdint>

class GR_BezierPath2d;
class GR_GraphicOps;

// Persistent base of a drawing's content (vector or bitmap). Carries the version id of the
// content, which renderers and caches compare to know whether a drawing changed, and a
// modified mark: every renewal of the id sets it, so the drawing's record can tell that its
// file must be written again. Owned by its record in a drawing bank (AS_DopeSheetDrawingObj)
// or by whoever made it.
class GR_DrawingObj : public CPersistentObjBase {
public:
    // Takes two values of the version counter in a row and keeps the second; not modified.
    GR_DrawingObj();
    GR_DrawingObj(const GR_DrawingObj&) = delete;
    GR_DrawingObj& operator=(const GR_DrawingObj&) = delete;
    ~GR_DrawingObj() override = default;

    // Increments the process-wide version counter and returns its new value.
    [[nodiscard]] static GR_VersionId NextVersionId() noexcept { return GR_VersionId::New(); }

    [[nodiscard]] GR_VersionId GetVersionId() const noexcept { return m_versionId; }
    // Sets the modified mark and takes a new version id.
    void RenewVersionId() noexcept {
        m_modified = true;
        m_versionId = NextVersionId();
    }
    // Takes the id of a content this one is an exact copy of; the modified mark stays.
    void SetVersionId(GR_VersionId id) noexcept { m_versionId = id; }
    [[nodiscard]] bool IsModified() const noexcept { return m_modified; }
    void SetModified(bool modified) noexcept { m_modified = modified; }

    // Box of the content in model space; empty for an empty drawing.
    [[nodiscard]] virtual GR_BoundingBox GetBoundingBox() const = 0;
    // Box of the content in screen space under the rendering context.
    [[nodiscard]] virtual GR_BoundingBox GetScreenBoundingBox(const GR_GraphicOps& context) const = 0;
    // Whether the content touches the region of a closed path (lasso selection).
    [[nodiscard]] virtual bool IntersectsPath(const GR_BezierPath2d& path) const = 0;
    // Draws the content through the rendering context's renderer adaptor.
    virtual void Render(GR_GraphicOps& context) const = 0;
    // Draws the content's lines in one colour (packed as GR_PackRgba does), uncached.
    virtual void RenderDirect(GR_GraphicOps& context, std::uint32_t rgba) const = 0;

private:
    GR_VersionId m_versionId;
    bool m_modified = false;
};
