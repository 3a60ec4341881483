#pragma once
#include "scene/AS_RenderEntry.h"

#include "canvas/C3DBoundingBox.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class CM_PaletteList;

// One scene frame composed for drawing: its render entries in drawing order, the child
// frames of its effect groups and embedded media scenes (owned), the palette list and
// palette context of an embedded scene (children inherit them), the 3-D box of everything
// composed and the frame number. Entries refer to levels and child frames without owning
// them, so a composed frame must not outlive the scene it was composed from. Re-usable:
// every composition clears it first.
class AS_ComposedFrame {
public:
    using Drawables = std::multiset<AS_RenderEntry, AS_RenderEntryOrder>;

    AS_ComposedFrame() = default;
    AS_ComposedFrame(const AS_ComposedFrame&) = delete;
    AS_ComposedFrame& operator=(const AS_ComposedFrame&) = delete;
    ~AS_ComposedFrame();

    // Deletes the children, empties the drawables and the box; palette list, palette context
    // and frame stay.
    void Clear();
    // A new child with this frame's palette list, palette context and frame.
    AS_ComposedFrame& NewChild();
    // Inserts a copy in drawing order (after the entries it compares equal to).
    void InsertEntry(const AS_RenderEntry& entry);
    // Grows the box by the corners of another box; an empty box adds nothing.
    void ExtendBounds(const C3DBoundingBox& box);
    void ExtendBoundsByPoints(const VS_Vec3& a, const VS_Vec3& b);
    [[nodiscard]] const C3DBoundingBox& GetBounds() const noexcept { return m_bounds; }
    void GetBoundsCorners(VS_Vec3& min, VS_Vec3& max) const;
    // Copies the other frame's entries in with the offset added to their composition index,
    // takes over its children and clears it.
    void Merge(AS_ComposedFrame& other, std::int32_t indexOffset);

    [[nodiscard]] const Drawables& GetDrawables() const noexcept { return m_drawables; }
    // Swaps the drawables for others (re-ordering after entries were changed).
    void ReplaceDrawables(Drawables drawables) { m_drawables = std::move(drawables); }
    [[nodiscard]] const std::vector<std::unique_ptr<AS_ComposedFrame>>& GetChildren() const noexcept {
        return m_children;
    }
    [[nodiscard]] CM_PaletteList* GetPaletteList() const noexcept { return m_paletteList; }
    void SetPaletteList(CM_PaletteList* list) noexcept { m_paletteList = list; }
    [[nodiscard]] std::int32_t GetPaletteContext() const noexcept { return m_paletteContext; }
    void SetPaletteContext(std::int32_t context) noexcept { m_paletteContext = context; }
    [[nodiscard]] std::int32_t GetFrame() const noexcept { return m_frame; }
    void SetFrame(std::int32_t frame) noexcept { m_frame = frame; }

private:
    std::vector<std::unique_ptr<AS_ComposedFrame>> m_children;
    Drawables m_drawables;
    CM_PaletteList* m_paletteList = nullptr;  // not owned
    std::int32_t m_paletteContext = -1;
    C3DBoundingBox m_bounds;
    std::int32_t m_frame = 0;
};
