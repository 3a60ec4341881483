#pragma once
#include "drawing/render/GR_GraphicOpsColorTransform.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_IndexColorSource.h"

#include "geometry/GR_Matrix2d.h"

#include "platform/CM_ColorRGBA.h"
#include "platform/UT_SharePtr.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <map>
#include <vector>

class CM_BaseColorObj;

// The transform that lets a drawing go to raster and come back: every palette colour drawn
// through it becomes an opaque index colour numbering the distinct colours 1, 2, 3, ...,
// and the vectoriser turns a pixel value back into the colour reference with GetColor.
// Holds one reference to each colour handed out. Built by the caller, filled while a
// drawing is rendered through it, emptied by Clear. GUI thread only.
class CColorList : public GR_GraphicOpsColorTransform, public GR_IndexColorSource {
public:
    CColorList() = default;
    CColorList(const CColorList&) = delete;
    CColorList& operator=(const CColorList&) = delete;
    ~CColorList() override = default;

    // The index colour of the record's colour object.
    CM_ColorRGBA TransformColorRecord(const CM_FoundColor& record) override;
    [[nodiscard]] bool ChangesColors() const override { return true; }

    // The index colour of the object's id; an id not seen yet gets the next index and a new
    // colour reference (unmapped, or a texture mapped by its size; with a matrix, mapped by it).
    CM_ColorRGBA IndexColorOf(const CM_BaseColorObj* colorObject);
    CM_ColorRGBA IndexColorOf(const CM_BaseColorObj* colorObject, const GR_Matrix2d& matrix);

    // A new reference to colour index (from 1); null for 0 and beyond the list.
    [[nodiscard]] UT_SharePtr<GR_Color> GetColor(std::int32_t index) const override;
    [[nodiscard]] std::int32_t GetColorCount() const noexcept { return static_cast<std::int32_t>(m_colors.size()); }
    // Empties the list and the id map.
    void Clear();

    // Red n mod 256, green (n / 256) mod 256, blue (n / 65536) mod 256, opaque: a 24-bit
    // pixel drawn with it reads back as n (first byte times 65536 plus ...).
    [[nodiscard]] static CM_ColorRGBA IndexColor(std::int32_t index) noexcept;

private:
    CM_ColorRGBA Lookup(const UT_UniqueId& id, UT_SharePtr<GR_Color> (*make)(const CM_BaseColorObj*, const GR_Matrix2d*),
                        const CM_BaseColorObj* colorObject, const GR_Matrix2d* matrix);

    std::vector<UT_SharePtr<GR_Color>> m_colors;  // entry n - 1 has index colour n
    std::map<UT_UniqueId, std::int32_t> m_ids;
};
