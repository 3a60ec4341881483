/*
 * Gathers sorted render entries, owned child frames and a bounding box. Direct insertion and
 * merging both pass through InsertEntry, which readies the sort keys.
 */
#include "scene/AS_ComposedFrame.h"

AS_ComposedFrame::~AS_ComposedFrame() { Clear(); }

void AS_ComposedFrame::Clear() {
    m_drawables.clear();
    m_children.clear();  // each child clears its own children
    m_bounds.Reset();
}

AS_ComposedFrame& AS_ComposedFrame::NewChild() {
    auto child = std::make_unique<AS_ComposedFrame>();
    child->m_paletteList = m_paletteList;
    child->m_paletteContext = m_paletteContext;
    child->m_frame = m_frame;
    // Children live on the heap, so the returned reference survives later growth of the vector.
    m_children.push_back(std::move(child));
    return *m_children.back();
}

void AS_ComposedFrame::InsertEntry(const AS_RenderEntry& entry) {
    AS_RenderEntry copy = entry;
    // Keys must be ready before insertion, because set elements are const and their position is
    // fixed then.
    copy.PrepareSortKeys();
    m_drawables.insert(std::move(copy));  // after the entries it compares equal to
}

void AS_ComposedFrame::ExtendBounds(const C3DBoundingBox& box) {
    if (box.IsEmpty()) return;
    m_bounds.AddPoints(box.GetMin(), box.GetMax());
}

void AS_ComposedFrame::ExtendBoundsByPoints(const VS_Vec3& a, const VS_Vec3& b) { m_bounds.AddPoints(a, b); }

void AS_ComposedFrame::GetBoundsCorners(VS_Vec3& min, VS_Vec3& max) const {
    min = m_bounds.GetMin();
    max = m_bounds.GetMax();
}

void AS_ComposedFrame::Merge(AS_ComposedFrame& other, std::int32_t indexOffset) {
    // Merging with itself would insert into the set being walked, then clear everything.
    if (&other == this) return;
    for (const AS_RenderEntry& entry : other.m_drawables) {
        AS_RenderEntry copy = entry;
        // Index 2 with offset 10 becomes 12.
        copy.compositionIndex += indexOffset;
        InsertEntry(copy);
    }
    // Moving the pointers keeps child addresses, so copied entries still refer to live frames.
    for (auto& child : other.m_children) m_children.push_back(std::move(child));
    other.m_children.clear();
    other.Clear();
}
