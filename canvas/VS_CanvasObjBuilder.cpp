/*
 * Collects vertices, colours, indices, texture coordinates and textures in member arrays and turns
 * them into records of an object being recorded, or draws them at once when none is open.
 * BeginPrimitive notes where the arrays stand, the Add calls append to them, and EndPrimitive
 * counts what was added and passes it to AppendPrimitiveRecord or DrawPrimitiveNow. The state
 * operations branch on m_object in the same way: while recording they append a record and leave
 * the canvas's own state alone. EndObject closes open groups and moves the arrays into the object,
 * so offsets stored in records hold only if the arrays are not cleared during a recording.
 */
#include "canvas/VS_CanvasObjBuilder.h"

#include "canvas/detail/packedColor.h"

#include "platform/PR_Preferences.h"

#include <bit>
#include <cstdio>
#include <iterator>
#include <utility>

namespace {
using Record = VS_CanvasRecord;

bool IsIndexed(std::int32_t type) { return type >= VS_CanvasObjBuilder::kIndexedTriangles && type <= 27; }

// A float field as the record stores it.
std::int32_t Bits(float value) { return std::bit_cast<std::int32_t>(value); }
}  // namespace

VS_CanvasObjBuilder::VS_CanvasObjBuilder() {
    // Entry 0 stays an empty texture, so index 0 in a record can stand for "no texture".
    m_textures.emplace_back();
}

VS_CanvasObjBuilder::~VS_CanvasObjBuilder() = default;

// ---- Recording

bool VS_CanvasObjBuilder::BeginObject(bool colorPerVertex) {
    // A nested call only prints the message: the recording in progress is then replaced and its
    // arrays are cleared.
    if (m_object) std::fputs("Error... nested canvas obj...\n", stdout);
    // The abandoned object goes with its last reference.
    m_object = UT_SharePtr<VS_CanvasObj>(new VS_CanvasObj(colorPerVertex));
    // The entries are offsets into the previous object's stream and mean nothing in the new one.
    m_groups.clear();
    m_openType = 0;
    ResetBuilderArrays();
    return true;
}

// Ends the recording and hands the object to the caller; the reference is empty when no recording
// was open. The groups have to be closed first, since EndGroup writes to the stream through
// m_object.
UT_SharePtr<VS_CanvasObj> VS_CanvasObjBuilder::EndObject() {
    // Groups left open close here, so that a replay can always jump past a group.
    while (m_object && !m_groups.empty()) EndGroup();
    UT_SharePtr<VS_CanvasObj> object = std::move(m_object);
    m_object = UT_SharePtr<VS_CanvasObj>();
    if (object) {
        object->m_vertices = std::move(m_vertices);
        object->m_colors = std::move(m_colors);
        object->m_blueFirst = m_blueFirst;
        object->m_texCoords = std::move(m_texCoords);
        object->m_indices = std::move(m_indices);
        object->m_textures = std::move(m_textures);
        // Entries without a texture, such as entry 0, stay unpinned.
        for (VS_TextureEntry& entry : object->m_textures) entry.pinned = static_cast<bool>(entry.texture);
        // Append clears this flag for new records, but moving the arrays in bypasses Append, so it
        // is cleared here too.
        object->m_clipBoxKnown = false;
    }
    m_groups.clear();
    m_openType = 0;
    // The vectors have been moved from and their contents are unspecified; this empties them and
    // puts entry 0 back.
    ResetBuilderArrays();
    return object;
}

// During a recording the bitmap goes into the open object. Otherwise a temporary object takes it
// and is dropped at the end, which also clears anything already waiting in the builder's arrays.
void VS_CanvasObjBuilder::PrepareBitmap(const BM_UncompressedBitmap& pixelMap) {
    const float ratio = PR_Preferences::Instance().GetTextureReductionSizeRatio();
    if (IsRecording()) {
        DrawBitmap(pixelMap, ratio);
        return;
    }
    BeginObject(false);
    DrawBitmap(pixelMap, ratio);
    static_cast<void>(EndObject());
}

// Empties the arrays and sets the start positions back to 0. The current colour survives, so a
// later primitive without colours of its own still gets the last one set.
void VS_CanvasObjBuilder::ResetBuilderArrays() {
    m_vertices.clear();
    m_colors.clear();
    m_texCoords.clear();
    m_indices.clear();
    m_textures.clear();
    m_textures.emplace_back();
    m_vertexStart = m_colorStart = m_texCoordStart = m_indexStart = 0;
    m_textureIndex = 0;
    // The base counted vertices that are now gone. The flag stays set, so indices keep counting
    // from the base until ClearIndexBase.
    if (m_indexBaseSet) m_indexBase = 0;
}

// Needs an open recording. Callers get an offset, not a pointer, because growing the stream can
// move its bytes.
std::size_t VS_CanvasObjBuilder::AppendRecord(std::int32_t kind) { return m_object->Append(kind); }

// ---- Primitives

void VS_CanvasObjBuilder::BeginPrimitive(std::int32_t type) {
    // A type other than 0 marks a primitive as open: AddColor then stores colours, and
    // EndPrimitive has something to finish.
    m_openType = type;
    // With an index base set, the base is already a position in the whole vertex array, so the
    // start has to be 0 or AddIndex would shift twice. Types outside both ranges leave the vertex
    // start as it was.
    if (type >= kIndexedTriangles && type <= kIndexedLines)
        m_vertexStart = m_indexBaseSet ? 0 : m_vertices.size();
    else if ((type >= kTriangles && type <= kScreenPoints) || type == kPolygon || type == kPolygonContour)
        m_vertexStart = m_vertices.size();
    m_colorStart = m_colors.size();
    m_texCoordStart = m_texCoords.size();
    m_indexStart = m_indices.size();
    // The place the next SetTexture will fill. With one entry present this is 1; if no texture
    // follows, the size is still 1, not above the index, and the primitive counts as untextured.
    m_textureIndex = m_textures.size();
}

void VS_CanvasObjBuilder::AddVertex(const VS_Vec3& point) { m_vertices.push_back(point); }

// Reads 2 * count doubles as x, y pairs and narrows them to float with z 0. A null pointer or a
// count of 0 or less adds nothing.
void VS_CanvasObjBuilder::AddPoints2D(const double* xy, std::int32_t count) {
    if (xy == nullptr || count <= 0) return;
    m_vertices.reserve(m_vertices.size() + static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        m_vertices.push_back(VS_Vec3{static_cast<float>(xy[2 * i]), static_cast<float>(xy[2 * i + 1]), 0.0f});
}

// The points must not lie in m_vertices itself, since a vector cannot insert a range of its own
// elements.
void VS_CanvasObjBuilder::AddVertices(const VS_Vec3* points, std::size_t count) {
    if (count != 0) m_vertices.insert(m_vertices.end(), points, points + count);
}

// The amounts come on top of what the arrays and the stream already hold. Without an open
// recording nothing is reserved.
void VS_CanvasObjBuilder::ReserveRecording(std::size_t vertices, std::size_t colors, std::size_t indices,
                                           std::size_t recordBytes) {
    if (!m_object) return;
    m_vertices.reserve(m_vertices.size() + vertices);
    m_colors.reserve(m_colors.size() + colors);
    m_indices.reserve(m_indices.size() + indices);
    // The stream's size is its capacity; a record needs room beyond its last byte.
    auto& stream = m_object->m_stream;
    // Append grows the stream when used plus size reaches the stream's size. With 100 bytes used
    // and 28 to come, 128 would still trigger growth, 129 does not.
    const std::size_t needed = m_object->m_used + recordBytes + 1;
    if (stream.size() < needed) stream.resize(needed);
}

void VS_CanvasObjBuilder::AddTexCoord(float u, float v) { m_texCoords.push_back(VS_TexCoord{u, v}); }

// The exchange comes first, so m_currentColor is already in storage order and EndPrimitive can
// append it unchanged. Outside a primitive only the current colour changes.
void VS_CanvasObjBuilder::AddColor(CM_ColorRGBA color) {
    if (m_blueFirst) std::swap(color.r, color.b);
    m_currentColor = color;
    if (m_openType != 0) m_colors.push_back(color);
}

// Stores a position in the whole vertex array. Without a base, index 2 of a primitive begun at 100
// vertices becomes 102; with a base of 40 the start is 0 and it becomes 42.
void VS_CanvasObjBuilder::AddIndex(std::int32_t index) {
    m_indices.push_back(index + m_indexBase + static_cast<std::int32_t>(m_vertexStart));
}

void VS_CanvasObjBuilder::AddIndices(const std::int32_t* indices, std::size_t count) {
    const std::int32_t offset = m_indexBase + static_cast<std::int32_t>(m_vertexStart);
    const std::size_t first = m_indices.size();
    m_indices.resize(first + count);
    std::int32_t* out = m_indices.data() + first;
    for (std::size_t i = 0; i < count; ++i) out[i] = indices[i] + offset;
}

// Lets several indexed primitives share one block of vertices, counted from here. A second call
// keeps the first base until ClearIndexBase. It has to come before BeginPrimitive, which picks the
// vertex start by this flag.
void VS_CanvasObjBuilder::SetIndexBase() {
    if (m_indexBaseSet) return;
    m_indexBaseSet = true;
    m_indexBase = static_cast<std::int32_t>(m_vertices.size());
}

void VS_CanvasObjBuilder::ClearIndexBase() noexcept {
    m_indexBaseSet = false;
    m_indexBase = 0;
}

// A primitive uses the first texture added after its BeginPrimitive; later ones take entries but
// no record of that primitive refers to them. An empty reference takes an entry too.
void VS_CanvasObjBuilder::SetTexture(const VS_CanvasTextureRef& texture) {
    m_textures.push_back(VS_TextureEntry{texture, static_cast<bool>(texture)});
}

// Without an open primitive this does nothing.
void VS_CanvasObjBuilder::EndPrimitive() {
    const std::int32_t type = m_openType;
    if (type == 0) return;
    const auto vertices = static_cast<std::int32_t>(m_vertices.size() - m_vertexStart);
    auto colors = static_cast<std::int32_t>(m_colors.size() - m_colorStart);
    const auto indices = static_cast<std::int32_t>(m_indices.size() - m_indexStart);
    if (m_object && m_object->IsColorPerVertex()) {
        // Fills up to one colour a vertex: 4 vertices with 1 colour given get the current colour 3
        // times.
        for (; colors < vertices; ++colors) m_colors.push_back(m_currentColor);
        colors = vertices;
    } else if (colors == 0) {
        // At least one colour has to be there, as DrawPrimitiveNow reads the first one without a
        // test.
        m_colors.push_back(m_currentColor);
        colors = 1;
    }
    if (m_object)
        AppendPrimitiveRecord(vertices, colors, indices);
    else
        DrawPrimitiveNow(vertices, colors, indices);
    // Cleared last, because both calls above read the type from this member.
    m_openType = 0;
}

// Writes counts and array positions, not the data itself; the field order differs by kind. A type
// matching no branch leaves no record.
void VS_CanvasObjBuilder::AppendPrimitiveRecord(std::int32_t vertices, std::int32_t colors, std::int32_t indices) {
    const std::int32_t type = m_openType;
    // Indexed line strips are never recorded; the texture fills record themselves.
    if (type == kIndexedLineStrip || type == Record::kTextureFill || type == Record::kDrawTextureFill) return;
    const auto vertexStart = static_cast<std::int32_t>(m_vertexStart);
    const auto colorStart = static_cast<std::int32_t>(m_colorStart);
    VS_CanvasObj& o = *m_object;
    if (IsIndexed(type)) {
        // No vertex start is stored, since AddIndex and AddIndices have already made the indices
        // absolute.
        const std::int32_t fields[] = {indices, static_cast<std::int32_t>(m_indexStart), colorStart, colors};
        o.Append(type, fields, std::size(fields));
    } else if (type >= kTriangles && type <= kPoints) {
        const std::int32_t fields[] = {
            vertices,
            vertexStart,
            static_cast<std::int32_t>(m_texCoordStart),
            m_textures.size() > m_textureIndex ? static_cast<std::int32_t>(m_textureIndex) : 0,
            colorStart,
            colors};
        o.Append(type, fields, std::size(fields));
    } else if (type == kScreenPoints) {
        const std::int32_t fields[] = {vertices, vertexStart, colorStart};
        o.Append(type, fields, std::size(fields));
    } else if (type == kPolygon || type == kPolygonContour) {
        const std::int32_t fields[] = {vertices, vertexStart};
        o.Append(type, fields, std::size(fields));
    }
}

// The canvas gets pointers to the start of the vertex array, so indices and m_vertexStart, both
// counted from there, fit without conversion.
void VS_CanvasObjBuilder::DrawPrimitiveNow(std::int32_t vertices, std::int32_t colors, std::int32_t indices) {
    const std::int32_t type = m_openType;
    VS_CanvasTextureObj* texture =
        m_textures.size() > m_textureIndex ? m_textures[m_textureIndex].texture.Get() : nullptr;
    const VS_Vec3* points = m_vertices.empty() ? nullptr : m_vertices.data();
    const CM_ColorRGBA* palette = m_colors.data() + m_colorStart;
    // One colour serves for the whole vertex array; more are passed as an array parallel to it.
    if (colors <= 1)
        SetVertexArrayColor(points, static_cast<std::int32_t>(m_vertices.size()), *palette);
    else
        SetVertexColorArrays(points, m_colors.data());
    if (type >= kIndexedTriangles && type <= kIndexedLines) {
        DrawElements(type, indices, m_indices.data() + m_indexStart);
    } else if ((type >= kTriangles && type <= kLineStrip) || type == kPolygon || type == kPolygonContour) {
        const VS_TexCoord* coords = m_texCoords.size() > m_texCoordStart ? m_texCoords.data() : nullptr;
        DrawArrays(type, vertices, static_cast<std::int32_t>(m_vertexStart), coords, texture);
    } else if (type == kPoints) {
        DrawPoints(vertices, colors, points + m_vertexStart, palette);
    } else if (type == kScreenPoints) {
        DrawScreenPoints(vertices, points + m_vertexStart, palette);
    }
    ResetArrays();
    // The canvas was handed pointers into these vectors, so they are emptied only after the draw.
    // Vertices therefore do not carry over: outside a recording, the next primitive has to add its
    // own.
    ResetBuilderArrays();
}

// ---- Set-or-record operations

void VS_CanvasObjBuilder::PushState() {
    if (m_object) {
        AppendRecord(Record::kPushState);
        return;
    }
    VS_RenderState state;
    state.depthFunc = GetDepthFunc();
    state.depthTest = IsDepthTestEnabled();
    state.depthFuncEnabled = IsDepthFuncEnabled();
    state.blending = IsBlendingEnabled();
    state.antialiasing = IsAntialiasingEnabled();
    GetModelViewMatrix(state.modelView);
    GetProjectionMatrix(state.projection);
    m_states.push_back(state);
}

void VS_CanvasObjBuilder::PushMatrices() {
    if (m_object) {
        AppendRecord(Record::kPushMatrices);
        return;
    }
    VS_RenderState state;
    // Makes RestoreState stop after the matrices. Both kinds of entry share one stack, and the
    // entry decides what comes back, not whether PopState or PopMatrices was called.
    state.matricesOnly = true;
    GetModelViewMatrix(state.modelView);
    GetProjectionMatrix(state.projection);
    m_states.push_back(state);
}

void VS_CanvasObjBuilder::PopState() {
    if (m_object)
        AppendRecord(Record::kPopState);
    else
        RestoreState();
}

void VS_CanvasObjBuilder::PopMatrices() {
    if (m_object)
        AppendRecord(Record::kPopMatrices);
    else
        RestoreState();
}

void VS_CanvasObjBuilder::RestoreState() {
    // A pop without a matching push changes nothing.
    if (m_states.empty()) return;
    // Copied, because pop_back destroys the entry.
    const VS_RenderState state = m_states.back();
    m_states.pop_back();
    LoadModelViewMatrix(state.modelView);
    LoadProjectionMatrix(state.projection);
    InvalidateCombinedMatrix();
    if (state.matricesOnly) return;
    SetDepthTest(state.depthTest, state.depthFuncEnabled);
    SetBlendingEnabled(state.blending);
    SetDepthFunc(state.depthFunc);
    SetAntialiasing(state.antialiasing);
}

// The new matrix is the first factor here and the second in MultiplyProjection. GetCombinedMatrix
// puts the model-view before the projection, so by the same order the new matrix acts on points
// before the current model-view, while a new projection factor acts after the current one.
void VS_CanvasObjBuilder::MultiplyModelView(const VS_Matrix4& matrix) {
    if (m_object) {
        m_object->WriteMatrix(AppendRecord(Record::kMultiplyModelView), 0, matrix);
        return;
    }
    VS_Matrix4 current;
    GetModelViewMatrix(current);
    VS_Matrix4 product;
    product.SetProduct(matrix, current);
    LoadModelViewMatrix(product);
    // Without this GetCombinedMatrix would go on returning the product of the old matrices.
    InvalidateCombinedMatrix();
}

void VS_CanvasObjBuilder::MultiplyProjection(const VS_Matrix4& matrix) {
    if (m_object) {
        m_object->WriteMatrix(AppendRecord(Record::kMultiplyProjection), 0, matrix);
        return;
    }
    VS_Matrix4 current;
    GetProjectionMatrix(current);
    VS_Matrix4 product;
    product.SetProduct(current, matrix);
    LoadProjectionMatrix(product);
    InvalidateCombinedMatrix();
}

void VS_CanvasObjBuilder::SetModelViewMatrix(const VS_Matrix4& matrix) {
    if (m_object) {
        m_object->WriteMatrix(AppendRecord(Record::kModelView), 0, matrix);
        return;
    }
    LoadModelViewMatrix(matrix);
    InvalidateCombinedMatrix();
}

void VS_CanvasObjBuilder::SetProjectionMatrix(const VS_Matrix4& matrix) {
    if (m_object) {
        m_object->WriteMatrix(AppendRecord(Record::kProjection), 0, matrix);
        return;
    }
    LoadProjectionMatrix(matrix);
    InvalidateCombinedMatrix();
}

void VS_CanvasObjBuilder::SetDepthFuncRecordable(std::int32_t code) {
    if (m_object)
        m_object->WriteInt(AppendRecord(Record::kDepthFunc), 0, code);
    else
        SetDepthFunc(code);
}

void VS_CanvasObjBuilder::SetBlending(bool on) {
    if (m_object)
        m_object->WriteInt(AppendRecord(Record::kBlending), 0, on ? 1 : 0);
    else
        SetBlendingEnabled(on);
}

void VS_CanvasObjBuilder::SetExtraFlagRecordable(bool flag) {
    if (m_object)
        m_object->WriteInt(AppendRecord(Record::kExtraFlag), 0, flag ? 1 : 0);
    else
        SetExtraFlag(flag);
}

void VS_CanvasObjBuilder::SetLineWidth(float width) {
    if (m_object)
        m_object->WriteFloat(AppendRecord(Record::kLineWidth), 0, width);
    else
        SetLineWidthRaw(width);
}

void VS_CanvasObjBuilder::SetPointSizeRecordable(float size) {
    if (m_object)
        m_object->WriteFloat(AppendRecord(Record::kPointSize), 0, size);
    else
        SetPointSize(size);
}

void VS_CanvasObjBuilder::SetBlendModeRecordable(std::int32_t code) {
    if (m_object)
        m_object->WriteInt(AppendRecord(Record::kBlendMode), 0, code);
    else
        SetBlendMode(code);
}

void VS_CanvasObjBuilder::BeginClipRecordable(bool maskOnly) {
    if (m_object)
        m_object->WriteInt(AppendRecord(Record::kBeginClip), 0, maskOnly ? 1 : 0);
    else
        BeginClip(maskOnly);
}

void VS_CanvasObjBuilder::EndClipDefinitionRecordable() {
    if (m_object)
        AppendRecord(Record::kEndClipDefinition);
    else
        EndClipDefinition();
}

void VS_CanvasObjBuilder::EndClipRecordable() {
    if (m_object)
        AppendRecord(Record::kEndClip);
    else
        EndClip();
}

void VS_CanvasObjBuilder::ExtraHook1Recordable() {
    if (m_object)
        AppendRecord(Record::kHook1);
    else
        ExtraHook1();
}

void VS_CanvasObjBuilder::ExtraHook2Recordable() {
    if (m_object)
        AppendRecord(Record::kHook2);
    else
        ExtraHook2();
}

void VS_CanvasObjBuilder::ExtraHook3Recordable() {
    if (m_object)
        AppendRecord(Record::kHook3);
    else
        ExtraHook3();
}

void VS_CanvasObjBuilder::ExtraHook4Recordable() {
    if (m_object)
        AppendRecord(Record::kHook4);
    else
        ExtraHook4();
}

void VS_CanvasObjBuilder::ExtraHook5Recordable() {
    if (m_object)
        AppendRecord(Record::kHook5);
    else
        ExtraHook5();
}

// The colour is packed into one integer to fit a single record field.
void VS_CanvasObjBuilder::ExtraHook6Recordable(CM_ColorRGBA color) {
    if (m_object)
        m_object->WriteInt(AppendRecord(Record::kHook6), 0, canvas_detail::Packed(color));
    else
        ExtraHook6(color);
}

void VS_CanvasObjBuilder::ExtraHook7Recordable(CM_ColorRGBA color) {
    if (m_object)
        m_object->WriteInt(AppendRecord(Record::kHook7), 0, canvas_detail::Packed(color));
    else
        ExtraHook7(color);
}

void VS_CanvasObjBuilder::ExtraHook8Recordable(const VS_Vec3& a, const VS_Vec3& b) {
    if (!m_object) {
        ExtraHook8(a, b);
        return;
    }
    // One record holds both points, so both writes use the same offset.
    const std::size_t at = AppendRecord(Record::kHook8);
    m_object->WriteVec(at, Record::Hook8Field::kFirst, a);
    m_object->WriteVec(at, Record::Hook8Field::kSecond, b);
}

// Appends nothing unless an object is being recorded. AppendPrimitiveRecord skips this kind, so
// the fill is not recorded twice.
void VS_CanvasObjBuilder::RecordBeginTextureFill(const VS_Vec3& min, const VS_Vec3& max, std::int32_t key,
                                                 std::int32_t unused, const VS_Matrix4& matrix) {
    static_cast<void>(unused);
    if (!m_object) return;
    // Fields 0 to 5 are the box, 6 the key, 7 the position the next added colour will take, and 8
    // to 23 the matrix: 24 in all.
    std::int32_t fields[24] = {Bits(min.x), Bits(min.y), Bits(min.z), Bits(max.x), Bits(max.y), Bits(max.z),
                               key,         static_cast<std::int32_t>(m_colors.size())};
    for (int i = 0; i < 16; ++i) fields[8 + i] = Bits(matrix.Data()[i]);
    m_object->Append(Record::kTextureFill, fields, std::size(fields));
}

void VS_CanvasObjBuilder::RecordDrawTextureFill() {
    if (m_object) AppendRecord(Record::kDrawTextureFill);
}

// ---- Groups

bool VS_CanvasObjBuilder::BeginGroup(const VS_Vec3& min, const VS_Vec3& max, std::int32_t id, std::int32_t flags) {
    // Without a recording the answer is whether the box shows under the current matrices, and id
    // and flags play no part. While recording it is true, since the view is known only at replay.
    if (!m_object) return IsBoxVisible(GetCombinedMatrix(), min, max);
    const std::int32_t fields[] = {Bits(min.x), Bits(min.y), Bits(min.z), Bits(max.x), Bits(max.y), Bits(max.z),
                                   id,          flags};
    // The end field is not among the values given, so Append leaves it 0; the offset kept here
    // lets EndGroup fill it in.
    m_groups.push_back(m_object->Append(Record::kGroup, fields, std::size(fields)));
    return true;
}

// Closes the innermost open group. Its end field gets the offset of the end record itself: for a
// group at 200 whose end record lands at 500, it is 500.
void VS_CanvasObjBuilder::EndGroup() {
    if (!m_object || m_groups.empty()) return;
    const std::size_t end = AppendRecord(Record::kEndGroup);
    m_object->WriteInt(m_groups.back(), Record::GroupField::kEnd, static_cast<std::int32_t>(end));
    m_groups.pop_back();
}

// Recomputed only after InvalidateCombinedMatrix, so code that loads a matrix has to call that.
// The reference is to a member that the next recomputation overwrites.
const VS_Matrix4& VS_CanvasObjBuilder::GetCombinedMatrix() {
    if (!m_combinedValid) {
        VS_Matrix4 modelView;
        VS_Matrix4 projection;
        GetModelViewMatrix(modelView);
        GetProjectionMatrix(projection);
        m_combined.SetProduct(modelView, projection);
        m_combinedValid = true;
    }
    return m_combined;
}

// Tests the four x-y corners, taken at z 0, against the range -1 to 1, edges included. The box is
// hidden only when all corners lie beyond one same side. Corners at x -3 and -2 all carry 0x1, so
// it is hidden; a box from -2 to 2 both ways has no corner inside, yet its codes 0x9, 0x5, 0xA and
// 0x6 share no bit, so it shows. A box passing diagonally outside a view corner can also count as
// visible.
bool VS_CanvasObjBuilder::IsBoxVisible(const VS_Matrix4& combined, const VS_Vec3& min, const VS_Vec3& max) {
    // Starts with all four side bits set, so that the first corner's code passes through the AND
    // unchanged.
    unsigned common = 0x0f;
    const float xs[2] = {min.x, max.x};
    const float ys[2] = {min.y, max.y};
    for (float x : xs)
        for (float y : ys) {
            const VS_Vec3 p = combined.TransformPoint(VS_Vec3{x, y, 0.0f});
            unsigned code = 0;
            code |= p.x < -1.0f ? 0x1u : 0u;
            code |= p.x > 1.0f ? 0x2u : 0u;
            code |= p.y > 1.0f ? 0x4u : 0u;
            code |= p.y < -1.0f ? 0x8u : 0u;
            if (code == 0) return true;
            common &= code;
        }
    return common == 0;
}
