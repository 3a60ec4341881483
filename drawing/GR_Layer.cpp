#include "drawing/GR_Layer.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"

#include "persistence/DB_Archive.h"

#include <algorithm>

namespace {

// The shortest stroke record: line style (13), two null colour references (6 each), two
// flag bytes and the point count of an empty path (the oldest records have no shared byte).
constexpr std::size_t kMinStrokeRecordBytes = 13 + 6 + 6 + 2 + 2;

}  // namespace

GR_Layer::GR_Layer(GR_VectorDrawingObj* drawing, std::int16_t attribute) : m_drawing(drawing), m_attribute(attribute) {}

GR_Layer::~GR_Layer() {
    // Last first, so that each removal is cheap.
    while (!m_strokes.empty()) m_strokes.pop_back();
}

GR_VectorStroke* GR_Layer::CreateStroke(const GR_ColoredBezierPath2d& path) {
    if (m_drawing == nullptr || !GR_VectorStroke::CanBuildFrom(path)) return nullptr;
    return AddStroke(std::make_unique<GR_VectorStroke>(path, this));
}

GR_VectorStroke* GR_Layer::AddStroke(std::unique_ptr<GR_VectorStroke> stroke) {
    stroke->SetLayer(this);
    m_strokes.push_back(std::move(stroke));
    return m_strokes.back().get();
}

std::unique_ptr<GR_VectorStroke> GR_Layer::RemoveStroke(GR_VectorStroke* stroke) {
    const auto found = std::find_if(m_strokes.begin(), m_strokes.end(),
                                    [stroke](const std::unique_ptr<GR_VectorStroke>& s) { return s.get() == stroke; });
    if (found == m_strokes.end()) return nullptr;
    std::unique_ptr<GR_VectorStroke> taken = std::move(*found);
    m_strokes.erase(found);
    return taken;
}

GR_BoundingBox GR_Layer::GetBoundingBox() const {
    GR_BoundingBox box;
    for (const auto& stroke : m_strokes) box.Unite(stroke->GetPath().GetBoundingBox());
    return box;
}

void GR_Layer::Store(DB_Archive& archive) const {
    archive.WriteInt16(m_attribute);
    archive.WriteInt32(static_cast<std::int32_t>(m_strokes.size()));
    for (const auto& stroke : m_strokes) stroke->Store(archive);
}

void GR_Layer::Load(DB_Archive& archive) {
    if (archive.GetVersion() >= kAttributeVersion) {
        m_attribute = archive.ReadInt16();
    } else {
        (void)archive.ReadUInt32();
        m_attribute = 0;
    }
    const std::size_t count = archive.ReadCount(kMinStrokeRecordBytes);
    m_strokes.reserve(m_strokes.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<GR_VectorStroke> stroke = GR_VectorStroke::Load(archive, *this);
        if (stroke->IsDegenerate())
            m_drawing->SetStrokeAside(std::move(stroke));
        else
            AddStroke(std::move(stroke));
    }
}
