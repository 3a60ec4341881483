/*
 * Builds strokes, ties them to the drawing's path store, and writes and reads their records. A
 * constructor takes the attributes, has the store attach a path through SetPathEntry, then derives
 * the tangents, which need that path. Several strokes may share one immutable path, while colours,
 * line style and flag bytes belong to each stroke. Store and Load carry that sharing through the
 * archive's object table, so both must add paths to it in the same order.
 */
#include "drawing/GR_VectorStroke.h"

#include "drawing/GR_Layer.h"
#include "drawing/GR_StrokePathEntry.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "geometry/GR_BezierPath2dArchive.h"
#include "geometry/GR_BezierPathIntersection.h"
#include "geometry/GR_PathPointsRecord.h"

#include "persistence/DB_Archive.h"

#include "platform/UT_Assert.h"

#include <climits>
#include <stdexcept>

namespace {

// Creation serials: the identity of strokes in the tie order of rings. GUI thread only.
std::uint64_t s_strokeSerial = 0;

// Finds the drawing whose path store a stroke will use; a null layer, or a layer without a
// drawing, throws instead of giving null.
GR_VectorDrawingObj& drawingOfLayer(GR_Layer* layer) {
    GR_VectorDrawingObj* drawing = layer != nullptr ? layer->GetDrawing() : nullptr;
    if (drawing == nullptr) throw std::logic_error("a stroke needs a layer of a drawing");
    return *drawing;
}

}  // namespace

bool GR_VectorStroke::CanBuildFrom(const GR_BezierPath2d& path) { return GR_PathPointsRecord::CanStore(path); }

// The comma expression runs the check before the path is copied and handed to the checked
// constructor.
GR_VectorStroke::GR_VectorStroke(const GR_ColoredBezierPath2d& path, GR_Layer* layer)
    : GR_VectorStroke(
          GR_ColoredBezierPath2d((UT_ASSERT_MSG(CanBuildFrom(path), "a stroke path must fit its stored record"), path)),
          layer, CheckedPath{}) {}

GR_VectorStroke::GR_VectorStroke(GR_ColoredBezierPath2d&& path, GR_Layer* layer)
    : GR_VectorStroke((UT_ASSERT_MSG(CanBuildFrom(path), "a stroke path must fit its stored record"), std::move(path)),
                      layer, CheckedPath{}) {}

GR_VectorStroke::GR_VectorStroke(GR_ColoredBezierPath2d&& path, GR_Layer* layer, CheckedPath)
    : m_layer(layer), m_destinationLayer(layer), m_serial(++s_strokeSerial) {
    // Attributes are read first because the next call gives the path away as an rvalue and may
    // leave it empty.
    TakeAttributes(path);
    drawingOfLayer(layer).SetStrokePath(*this, std::move(path));
    UpdateTangents();
}

GR_VectorStroke::GR_VectorStroke(const GR_ColoredBezierPath2d& attributes,
                                 std::shared_ptr<const GR_BezierPath2d> storedPath, GR_Layer* layer)
    : m_layer(layer), m_destinationLayer(layer), m_serial(++s_strokeSerial) {
    // Only colours, line style and flag bytes are taken from `attributes`; its geometry is ignored
    // in favour of the stored path.
    TakeAttributes(attributes);
    drawingOfLayer(layer).JoinStoredPath(*this, std::move(storedPath));
    UpdateTangents();
}

GR_VectorStroke::GR_VectorStroke(const GR_VectorStroke& other)
    : m_layer(other.m_layer), m_destinationLayer(other.m_destinationLayer), m_flags(other.m_flags),
      m_flagByte1(other.m_flagByte1), m_flagByte2(other.m_flagByte2), m_colors(other.m_colors),
      m_lineStyle(other.m_lineStyle), m_serial(++s_strokeSerial) {
    // The store is that of the destination layer's drawing, which may differ from the drawing of
    // m_layer.
    drawingOfLayer(m_destinationLayer).ShareStrokePath(*this, other);
    UpdateTangents();
}

GR_VectorStroke::~GR_VectorStroke() {
    // An entry whose drawing pointer is null has no store to go back to, so nothing is released.
    if (m_pathEntry != nullptr && m_pathEntry->drawing != nullptr) m_pathEntry->drawing->ReleaseStrokePath(*this);
}

void GR_VectorStroke::TakeAttributes(const GR_ColoredBezierPath2d& path) {
    m_flagByte1 = path.GetFlagByte1();
    m_flagByte2 = path.GetFlagByte2();
    m_colors[0].Reset(path.GetSideColor(0));
    m_colors[1].Reset(path.GetSideColor(1));
    m_lineStyle = path.GetLineStyle();
}

void GR_VectorStroke::SetPathEntry(GR_StrokePathEntry* entry) noexcept {
    m_pathEntry = entry;
    // A null entry clears only the entry pointer: m_path and its box stay, so the geometry can
    // still be read.
    if (entry == nullptr) return;
    m_path = entry->path;
    const GR_BoundingBox box = m_path != nullptr ? m_path->GetBoundingBox() : GR_BoundingBox();
    m_pathBoxFilled = !box.IsEmpty();
    m_pathBox = {static_cast<float>(box.GetXMin()), static_cast<float>(box.GetYMin()),
                 static_cast<float>(box.GetXMax()), static_cast<float>(box.GetYMax())};
}

void GR_VectorStroke::UpdateTangents() {
    const GR_Point2d start = m_path->GetStartTangent();
    // Negated so that it points back into the stroke: an end tangent of (1, 0) is kept as (-1, 0).
    const GR_Point2d end = -m_path->GetEndTangent();
    m_startTangent = {static_cast<float>(start.x), static_cast<float>(start.y)};
    m_endTangent = {static_cast<float>(end.x), static_cast<float>(end.y)};
}

bool GR_VectorStroke::IsDegenerate() const noexcept {
    return m_path->GetAnchorCount() < 2 || GetStartDirection().IsZero() || GetEndDirection().IsZero();
}

bool GR_VectorStroke::FindNearestPoint(GR_Point2d point, double& limit, double& parameter) const {
    if (m_path->GetAnchorCount() < 2) return false;
    // Cheap rejection by box before the segment search. The test is strict: with limit 4, a point
    // exactly 2 away from the box is refused.
    if (!(m_path->GetBoundingBox().GetDistanceSquared(point) < limit)) return false;
    return GR_FindNearestPoint(*m_path, point, limit, parameter);
}

bool GR_VectorStroke::LessByPath(const GR_VectorStroke& a, const GR_VectorStroke& b) {
    if (a.m_path == b.m_path) return false;
    return GR_VectorDrawingObj::ComparePaths(*a.m_path, *b.m_path);
}

void GR_VectorStroke::GetStrokesSharingPath(std::set<GR_VectorStroke*>& strokes) const {
    if (m_pathEntry == nullptr) return;
    strokes.insert(m_pathEntry->strokes.begin(), m_pathEntry->strokes.end());
}

// Flags, layers and side links are not carried over, since a coloured path has no place for them
// here.
GR_ColoredBezierPath2d GR_VectorStroke::MakeColoredPath() const {
    GR_ColoredBezierPath2d path(*m_path);
    path.SetSideColor(0, m_colors[0].Get());
    path.SetSideColor(1, m_colors[1].Get());
    path.SetLineStyle(m_lineStyle);
    path.SetFlagByte1(m_flagByte1);
    path.SetFlagByte2(m_flagByte2);
    return path;
}

void GR_VectorStroke::Store(DB_Archive& archive) const {
    GR_ColoredBezierPath2d::StoreAttributes(archive, m_lineStyle, m_colors[0].Get(), m_colors[1].Get(), m_flagByte1,
                                            m_flagByte2);
    DB_ObjectTable& table = archive.GetObjectTable();
    // The lookup goes by the path object's pointer. Of two strokes sharing a path, the first
    // writes false and the points, the second true and the index.
    if (const std::optional<std::int32_t> index = table.FindEntryIndex(m_path.get())) {
        archive.WriteBool(true);
        archive.WriteInt32(*index);
        return;
    }
    archive.WriteBool(false);
    m_path->WritePoints(archive);
    table.AddEntry(m_path);
}

std::unique_ptr<GR_VectorStroke> GR_VectorStroke::Load(DB_Archive& archive, GR_Layer& layer) {
    GR_ColoredBezierPath2d path;
    path.Load(archive, false);
    if (archive.GetVersion() < kSharedPathVersion) {
        path.ReadPoints(archive);
        // Bad stream data must throw here, because the CheckedPath constructor does not test the
        // path again.
        if (!CanBuildFrom(path)) archive.ThrowUnexpectedData();
        return std::unique_ptr<GR_VectorStroke>(new GR_VectorStroke(std::move(path), &layer, CheckedPath{}));
    }
    DB_ObjectTable& table = archive.GetObjectTable();
    if (archive.ReadBool()) {
        const std::uint32_t index = archive.ReadUInt32();
        // Read unsigned and range-checked before the cast, so 0xFFFFFFFF becomes a null path and a
        // data error rather than index -1.
        std::shared_ptr<const GR_BezierPath2d> stored =
            index <= static_cast<std::uint32_t>(INT32_MAX) ? table.GetReadEntry<GR_BezierPath2d>(static_cast<std::int32_t>(index))
                                                          : nullptr;
        if (stored == nullptr) archive.ThrowUnexpectedData();
        return std::unique_ptr<GR_VectorStroke>(new GR_VectorStroke(path, std::move(stored), &layer));
    }
    path.ReadPoints(archive);
    if (!CanBuildFrom(path)) archive.ThrowUnexpectedData();
    std::unique_ptr<GR_VectorStroke> stroke(new GR_VectorStroke(std::move(path), &layer, CheckedPath{}));
    // The table gets the path the store attached to the stroke, not the local one already moved
    // from, so later index records join that same stored object.
    table.AppendReadEntry(stroke->GetSharedPath());
    return stroke;
}
