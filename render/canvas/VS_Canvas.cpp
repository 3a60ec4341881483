/*
 * Turns drawing calls into a flat list of tagged records while an object is being recorded;
 * outside a recording the primitive, fill, batch and clip calls return without effect. Geometry
 * goes into arrays shared by the whole object, and a record refers to its part by a start index
 * and a count, so the start is noted when a primitive begins and the count is filled in when it
 * ends. Groups are matched through a stack of record indices, which lets a nested group close
 * before its parent. The box test at the end is the one part that reads the matrices.
 */
#include "render/canvas/VS_Canvas.h"

#include <algorithm>
#include <cstdio>

namespace {
using Kind = VS_CanvasRecord::Kind;

VS_CanvasRecord MakeRecord(Kind kind) {
    VS_CanvasRecord record;
    record.kind = kind;
    return record;
}
}  // namespace

void VS_Canvas::BeginObject(std::int32_t unused) {
    static_cast<void>(unused);
    if (m_recording) std::fprintf(stderr, "Error... nested canvas obj...\n");
    m_recording = UT_SharePtr<VS_CanvasObj>(new VS_CanvasObj);
}

UT_SharePtr<VS_CanvasObj> VS_Canvas::EndObject() {
    UT_SharePtr<VS_CanvasObj> object = std::move(m_recording);
    m_recording = nullptr;
    if (object) {
        // Brackets left open close here, so that drawing can rely on their counts.
        if (object->m_openPrimitive != SIZE_MAX) object->m_openPrimitive = SIZE_MAX;
        // Innermost first, because the end record added for an inner group belongs to the span of
        // the outer one. With groups open at 0 and 2 and five records, the inner gets count 3 and
        // its end at index 5, then the outer gets count 6 and its end at index 6.
        while (!object->m_openGroups.empty()) {
            const std::size_t begin = object->m_openGroups.back();
            object->m_openGroups.pop_back();
            object->m_records[begin].count = static_cast<std::uint32_t>(object->m_records.size() - begin);
            object->m_records.push_back(MakeRecord(Kind::EndGroup));
        }
    }
    return object;
}

bool VS_Canvas::IsRecording() const noexcept { return static_cast<bool>(m_recording); }

void VS_Canvas::SetKeyColors(VS_CanvasObj& object, std::vector<VS_KeyColor> table) {
    object.SetKeyColorTable(std::move(table));
}

void VS_Canvas::AddColor(CM_ColorRGBA color) {
    // Set before the recording test, so GetCurrentColor() reports the colour in both cases.
    m_currentColor = color;
    if (!m_recording) return;
    VS_CanvasRecord record = MakeRecord(Kind::Color);
    record.color = color;
    m_recording->m_records.push_back(record);
}

namespace {
void OpenPrimitive(VS_CanvasObj& object, std::vector<VS_CanvasRecord>& records, std::size_t& open, Kind kind,
                   std::uint32_t first) {
    static_cast<void>(object);
    VS_CanvasRecord record = MakeRecord(kind);
    record.first = first;
    // The index of the record about to be pushed. An index stays valid when the vector grows,
    // where a pointer or reference would not.
    open = records.size();
    records.push_back(record);
}
}  // namespace

void VS_Canvas::BeginLineStrip() {
    if (!m_recording) return;
    VS_CanvasObj& o = *m_recording;
    OpenPrimitive(o, o.m_records, o.m_openPrimitive, Kind::LineStrip, static_cast<std::uint32_t>(o.m_vertices.size()));
}

void VS_Canvas::BeginTriangleFan() {
    if (!m_recording) return;
    VS_CanvasObj& o = *m_recording;
    OpenPrimitive(o, o.m_records, o.m_openPrimitive, Kind::TriangleFan,
                  static_cast<std::uint32_t>(o.m_vertices.size()));
}

void VS_Canvas::BeginIndexedTriangles() {
    if (!m_recording) return;
    VS_CanvasObj& o = *m_recording;
    OpenPrimitive(o, o.m_records, o.m_openPrimitive, Kind::IndexedTriangles,
                  static_cast<std::uint32_t>(o.m_indices.size()));
}

void VS_Canvas::AddIndex(std::int32_t index) {
    // SIZE_MAX means that no primitive is open; input outside a bracket is dropped, since no
    // record's range would cover it.
    if (!m_recording || m_recording->m_openPrimitive == SIZE_MAX) return;
    m_recording->m_indices.push_back(index);
}

void VS_Canvas::AddVertex(const VS_Vec3& point) {
    if (!m_recording || m_recording->m_openPrimitive == SIZE_MAX) return;
    m_recording->m_vertices.push_back(point);
}

void VS_Canvas::EndPrimitive() {
    if (!m_recording || m_recording->m_openPrimitive == SIZE_MAX) return;
    VS_CanvasObj& o = *m_recording;
    VS_CanvasRecord& record = o.m_records[o.m_openPrimitive];
    // The array measured here must be the one whose size the begin call stored in first. A line
    // strip begun at 12 vertices and ended at 16 gets count 4.
    const std::size_t end = record.kind == Kind::IndexedTriangles ? o.m_indices.size() : o.m_vertices.size();
    record.count = static_cast<std::uint32_t>(end - record.first);
    o.m_openPrimitive = SIZE_MAX;
}

bool VS_Canvas::BeginGroup(const VS_Vec3& lo, const VS_Vec3& hi, std::int32_t key, std::int32_t flags) {
    // Without a recording this is purely a visibility test, and key and flags play no part.
    if (!m_recording) return !IsBoxOutsideClip(lo, hi);
    VS_CanvasRecord record = MakeRecord(Kind::BeginGroup);
    record.lo = lo;
    record.hi = hi;
    record.key = key;
    record.flags = flags;
    // Pushed before the record itself, so that the size is the index the record will have.
    m_recording->m_openGroups.push_back(m_recording->m_records.size());
    m_recording->m_records.push_back(record);
    return true;
}

void VS_Canvas::EndGroup() {
    if (!m_recording || m_recording->m_openGroups.empty()) return;
    VS_CanvasObj& o = *m_recording;
    const std::size_t begin = o.m_openGroups.back();
    o.m_openGroups.pop_back();
    VS_CanvasRecord end = MakeRecord(Kind::EndGroup);
    std::uint32_t primitives = 0;
    // Runs from the group's first content record to the end, so primitives of nested groups count
    // for the outer group as well.
    for (std::size_t i = begin + 1; i < o.m_records.size(); ++i) {
        const Kind kind = o.m_records[i].kind;
        primitives += kind == Kind::LineStrip || kind == Kind::TriangleFan || kind == Kind::IndexedTriangles ? 1 : 0;
    }
    end.count = primitives;
    // Taken before the end record is appended, so that begin + count is the index of that end
    // record.
    o.m_records[begin].count = static_cast<std::uint32_t>(o.m_records.size() - begin);
    o.m_records.push_back(end);
}

void VS_Canvas::BeginFill(const VS_Vec3& lo, const VS_Vec3& hi, std::int32_t shaderKey, const VS_Matrix4& mapping) {
    if (!m_recording) return;
    VS_CanvasRecord record = MakeRecord(Kind::BeginFill);
    record.lo = lo;
    record.hi = hi;
    record.key = shaderKey;
    // The matrix lives in a side array and the record keeps its index, so the size is read before
    // the push.
    record.first = static_cast<std::uint32_t>(m_recording->m_fillMatrices.size());
    m_recording->m_fillMatrices.push_back(mapping);
    m_recording->m_records.push_back(record);
}

void VS_Canvas::EndFill() {
    if (m_recording) m_recording->m_records.push_back(MakeRecord(Kind::EndFill));
}

void VS_Canvas::BeginTriangleBatch() {
    if (!m_recording) return;
    // Batches share one vertex array; the base tells where this one's vertices begin.
    m_recording->m_batchBase = static_cast<std::uint32_t>(m_recording->m_batchVertices.size());
    VS_CanvasRecord record = MakeRecord(Kind::BeginTriangleBatch);
    record.first = m_recording->m_batchBase;
    m_recording->m_records.push_back(record);
}

void VS_Canvas::AddVertices2d(const double* xy, std::int32_t count) {
    // count is in points, so xy must hold 2 * count doubles: three points read xy[0] to xy[5].
    if (!m_recording || xy == nullptr || count <= 0) return;
    VS_CanvasObj& o = *m_recording;
    VS_CanvasRecord record = MakeRecord(Kind::AddVertices);
    record.first = static_cast<std::uint32_t>(o.m_batchVertices.size());
    record.count = static_cast<std::uint32_t>(count);
    o.m_batchVertices.reserve(o.m_batchVertices.size() + static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        o.m_batchVertices.push_back(VS_Vec3{static_cast<float>(xy[2 * i]), static_cast<float>(xy[2 * i + 1]), 0.0f});
    o.m_records.push_back(record);
}

void VS_Canvas::EndTriangleBatch() {
    if (m_recording) m_recording->m_records.push_back(MakeRecord(Kind::EndTriangleBatch));
}

void VS_Canvas::SetBlendMode(std::int32_t mode) {
    if (!m_recording) return;
    VS_CanvasRecord record = MakeRecord(Kind::BlendMode);
    record.key = mode;
    m_recording->m_records.push_back(record);
}

void VS_Canvas::BeginClip(bool invert) {
    if (!m_recording) return;
    VS_CanvasRecord record = MakeRecord(Kind::BeginClip);
    record.key = invert ? 1 : 0;
    m_recording->m_records.push_back(record);
}

void VS_Canvas::EndClipDefinition() {
    if (m_recording) m_recording->m_records.push_back(MakeRecord(Kind::EndClipDefinition));
}

void VS_Canvas::EndClip(const VS_Vec3& lo, const VS_Vec3& hi) {
    if (!m_recording) return;
    VS_CanvasRecord record = MakeRecord(Kind::EndClip);
    record.lo = lo;
    record.hi = hi;
    m_recording->m_records.push_back(record);
}

bool VS_Canvas::IsBoxOutsideClip(const VS_Vec3& lo, const VS_Vec3& hi) const {
    VS_Matrix4 modelView;
    VS_Matrix4 projection;
    GetModelViewMatrix(modelView);
    GetProjectionMatrix(projection);
    VS_Matrix4 all;
    // With row vectors the left factor applies first, which is also why the translation is read
    // from elements 12 to 14 below.
    all.SetProduct(modelView, projection);
    // Outcodes of the four corners in homogeneous clip space (before the divide, so corners
    // behind the eye still count on the right side).
    unsigned common = 0x3f;
    const float xs[2] = {lo.x, hi.x};
    const float ys[2] = {lo.y, hi.y};
    const float* m = all.Data();
    for (float x : xs)
        for (float y : ys) {
            const float z = lo.z;
            const float cx = x * m[0] + y * m[4] + z * m[8] + m[12];
            const float cy = x * m[1] + y * m[5] + z * m[9] + m[13];
            const float cz = x * m[2] + y * m[6] + z * m[10] + m[14];
            const float cw = x * m[3] + y * m[7] + z * m[11] + m[15];
            unsigned code = 0;
            code |= cx < -cw ? 0x01u : 0u;
            code |= cx > cw ? 0x02u : 0u;
            code |= cy < -cw ? 0x04u : 0u;
            code |= cy > cw ? 0x08u : 0u;
            code |= cz < -cw ? 0x10u : 0u;
            code |= cz > cw ? 0x20u : 0u;
            // A side's bit survives only if all four corners set it. With cw 1 and cx of 2 or 3 at
            // the corners, 0x02 remains and the box is outside; with cx of -2 and 2 nothing is
            // common, so a box spanning the view is kept.
            common &= code;
        }
    // A box that misses the volume without lying beyond a single side gives 0, so false means only
    // that it may be visible.
    return common != 0;
}
