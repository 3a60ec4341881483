#include "render/canvas/VS_CanvasObj.h"

#include "render/canvas/VS_Canvas.h"
#include "render/canvas/VS_ColorTransform.h"

#include <algorithm>

void VS_CanvasObj::Draw(VS_Canvas& canvas, VS_ColorTransform* transform, std::int32_t options) {
    using Kind = VS_CanvasRecord::Kind;
    const VS_Vec3* batch = nullptr;
    std::size_t batchSize = 0;
    const VS_KeyColor* groupColor = nullptr;
    auto emitColor = [&](CM_ColorRGBA color) {
        if (groupColor != nullptr) color = groupColor->color;
        if (transform != nullptr) {
            CM_ColorRGBA out = color;
            transform->TransformColor(out, color);
            color = out;
        }
        canvas.AddColor(color);
    };
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const VS_CanvasRecord& r = m_records[i];
        switch (r.kind) {
        case Kind::BlendMode:
            canvas.SetBlendMode(r.key);
            break;
        case Kind::BeginGroup:
            if ((r.flags & options) == 0 || !canvas.BeginGroup(r.lo, r.hi, r.key, r.flags)) {
                // Skip to the matching end of the group.
                i += r.count;
                break;
            }
            groupColor = m_keyColors.empty() ? nullptr : FindKeyColor(r.key);
            if (transform != nullptr && transform->IsPerGroup()) transform->SetGroupKey(r.key);
            break;
        case Kind::EndGroup:
            canvas.EndGroup();
            groupColor = nullptr;
            if (transform != nullptr && transform->IsPerGroup()) transform->SetGroupKey(0);
            break;
        case Kind::BeginFill:
            canvas.BeginFill(r.lo, r.hi, groupColor != nullptr ? groupColor->shaderKey : r.key,
                             m_fillMatrices[r.first]);
            break;
        case Kind::EndFill:
            canvas.EndFill();
            break;
        case Kind::BeginTriangleBatch: {
            // The batch's vertices are recorded after the primitives that use them.
            std::size_t end = m_batchVertices.size();
            for (std::size_t j = i + 1; j < m_records.size(); ++j)
                if (m_records[j].kind == Kind::EndTriangleBatch || m_records[j].kind == Kind::BeginTriangleBatch) {
                    end = 0;
                    for (std::size_t k = i + 1; k < j; ++k)
                        if (m_records[k].kind == Kind::AddVertices)
                            end = std::max<std::size_t>(end, m_records[k].first + m_records[k].count);
                    break;
                }
            batch = m_batchVertices.data() + r.first;
            batchSize = end > r.first ? end - r.first : 0;
            break;
        }
        case Kind::AddVertices:
            break;
        case Kind::EndTriangleBatch:
            batch = nullptr;
            batchSize = 0;
            break;
        case Kind::Color:
            emitColor(r.color);
            break;
        case Kind::LineStrip:
        case Kind::TriangleFan:
            if (r.kind == Kind::LineStrip)
                canvas.BeginLineStrip();
            else
                canvas.BeginTriangleFan();
            for (std::uint32_t v = 0; v < r.count; ++v) canvas.AddVertex(m_vertices[r.first + v]);
            canvas.EndPrimitive();
            break;
        case Kind::IndexedTriangles:
            canvas.BeginIndexedTriangles();
            for (std::uint32_t v = 0; v < r.count; ++v) {
                const std::int32_t index = m_indices[r.first + v];
                if (batch != nullptr && index >= 0 && static_cast<std::size_t>(index) < batchSize)
                    canvas.AddVertex(batch[index]);
            }
            canvas.EndPrimitive();
            break;
        case Kind::BeginClip:
            canvas.BeginClip(r.key != 0);
            break;
        case Kind::EndClipDefinition:
            canvas.EndClipDefinition();
            break;
        case Kind::EndClip:
            canvas.EndClip(r.lo, r.hi);
            break;
        }
    }
}

void VS_CanvasObj::SetKeyColorTable(std::vector<VS_KeyColor> table) {
    std::stable_sort(table.begin(), table.end(),
                     [](const VS_KeyColor& a, const VS_KeyColor& b) { return a.key < b.key; });
    m_keyColors = std::move(table);
}

const VS_KeyColor* VS_CanvasObj::FindKeyColor(std::int32_t key) const {
    const auto found = std::lower_bound(m_keyColors.begin(), m_keyColors.end(), key,
                                        [](const VS_KeyColor& entry, std::int32_t k) { return entry.key < k; });
    return found != m_keyColors.end() && found->key == key ? &*found : nullptr;
}

std::size_t VS_CanvasObj::Count(VS_CanvasRecord::Kind kind) const {
    return static_cast<std::size_t>(
        std::count_if(m_records.begin(), m_records.end(), [kind](const VS_CanvasRecord& r) { return r.kind == kind; }));
}
