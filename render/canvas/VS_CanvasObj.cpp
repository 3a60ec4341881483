/*
 * Stores a drawing as a byte stream of variable-length records beside arrays of vertices, colours,
 * indices and textures, and replays it on a canvas. The stream is walked from offset 0 to m_used,
 * and the kind of each record determines how far to step to the next. Draw first prepares a colour
 * set, leaving the recorded one untouched, then binds the arrays and turns each record into canvas
 * calls, merging neighbouring draws where the canvas wants that. Recolor edits colours and record
 * fields in place, so offsets stay valid. The clip box and the memory size are computed on demand
 * and cached, and code that changes the contents has to reset them.
 */
#include "render/canvas/VS_CanvasObj.h"

#include "render/canvas/VS_Canvas.h"
#include "render/canvas/VS_ColorTransform.h"
#include "render/canvas/VS_RenderContext.h"
#include "render/canvas/VS_TextureRegistry.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace {

using Record = VS_CanvasRecord;

// Writes the lowest byte first whatever the byte order of the machine, and needs no alignment:
// 0x01020304 becomes 04 03 02 01.
void PutInt(std::uint8_t* at, std::uint32_t value) noexcept {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value >> 16);
    at[3] = static_cast<std::uint8_t>(value >> 24);
}

// Red is in the lowest byte and alpha in the highest, so 0x04030201 gives r 1, g 2, b 3, a 4.
// Packed is the exact inverse, and the two must change together.
CM_ColorRGBA Unpacked(std::int32_t packed) {
    const auto v = static_cast<std::uint32_t>(packed);
    return CM_ColorRGBA(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                        static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24));
}

std::int32_t Packed(CM_ColorRGBA c) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
                                     (static_cast<std::uint32_t>(c.b) << 16) | (static_cast<std::uint32_t>(c.a) << 24));
}

// The two ranges also decide how a record's fields are read. Indexed kinds hold the index count,
// first index, first colour and colour count in fields 0 to 3. Array kinds hold the vertex count
// and first vertex in 0 and 1, the texture in 3, and the first colour and colour count in 4 and 5.
bool IsIndexedKind(std::int32_t kind) { return kind >= 23 && kind <= 27; }
bool IsArrayKind(std::int32_t kind) { return kind >= 28 && kind <= 33; }

}  // namespace

// ---- The stream

void VS_CanvasObj::MakeRoom(std::size_t size) {
    // Doubles from 512 until the capacity is strictly larger than what is needed: 500 bytes used
    // plus 12 more gives 1024, not 512. Only the capacity changes, not m_used. Resizing can move
    // the bytes, so addresses into the stream do not survive this call, while offsets do.
    std::size_t capacity = m_stream.size();
    while (m_used + size >= capacity) capacity = capacity == 0 ? 512 : capacity * 2;
    if (capacity != m_stream.size()) m_stream.resize(capacity);
}

std::size_t VS_CanvasObj::Append(std::int32_t kind) { return Append(kind, nullptr, 0); }

void VS_CanvasObj::WriteInt(std::size_t offset, int field, std::int32_t value) noexcept {
    // A changed field can change the answer of FindClipBox, which reads the shader key of texture
    // fills, so the cached box is given up on each write.
    m_clipBoxKnown = false;
    // Field 0 starts four bytes after the record's offset. The record must already be in the
    // stream, as no room is made here.
    PutInt(m_stream.data() + offset + 4 + static_cast<std::size_t>(field) * 4, static_cast<std::uint32_t>(value));
}

void VS_CanvasObj::WriteFloat(std::size_t offset, int field, float value) noexcept {
    // Keeps the bit pattern instead of converting the value: 1.0f is stored as 0x3f800000, not as
    // 1.
    WriteInt(offset, field, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value)));
}

void VS_CanvasObj::WriteVec(std::size_t offset, int field, const VS_Vec3& v) noexcept {
    WriteFloat(offset, field, v.x);
    WriteFloat(offset, field + 1, v.y);
    WriteFloat(offset, field + 2, v.z);
}

void VS_CanvasObj::WriteMatrix(std::size_t offset, int field, const VS_Matrix4& m) noexcept {
    for (int i = 0; i < 16; ++i) WriteFloat(offset, field + i, m.Data()[i]);
}

std::vector<VS_CanvasRecord> VS_CanvasObj::GetRecords() const {
    std::vector<VS_CanvasRecord> records;
    for (std::size_t at = 0; at < m_used;) {
        records.emplace_back(m_stream.data() + at, at);
        // The kind alone gives the length. A size that disagrees with what was appended would make
        // every later record be read from the wrong place.
        at += VS_CanvasRecord::SizeOf(records.back().GetKind());
    }
    return records;
}

std::size_t VS_CanvasObj::Count(std::int32_t kind) const {
    std::size_t n = 0;
    for (const VS_CanvasRecord& r : GetRecords()) n += r.GetKind() == kind ? 1 : 0;
    return n;
}

// ---- Replay

void VS_CanvasObj::Draw(VS_RenderContext& context, VS_ColorTransform* transform, bool cull, const VS_Vec3& cullMin,
                        const VS_Vec3& cullMax, std::int32_t mask) {
    // The object itself is not changed by a replay. A context without a canvas draws nothing.
    VS_Canvas* target = context.GetCanvas();
    if (target == nullptr) return;
    VS_Canvas& canvas = *target;
    // Whether the x-y bounds of vertices start .. start + count meet the cull rectangle.
    const auto meetsCull = [&](std::int32_t count, std::int32_t start) {
        // An empty range has no bounds and no first vertex to read, so it counts as not visible.
        if (count <= 0) return false;
        const VS_Vec3* first = m_vertices.data() + start;
        float minX = first->x, maxX = first->x, minY = first->y, maxY = first->y;
        for (const VS_Vec3* p = first + 1; p != first + count; ++p) {
            minX = std::min(minX, p->x);
            maxX = std::max(maxX, p->x);
            minY = std::min(minY, p->y);
            maxY = std::max(maxY, p->y);
        }
        // Bounds that merely touch the rectangle still meet it. The recorded coordinates are
        // compared as they stand, without the matrices of the stream, so the rectangle has to be
        // in the same coordinates.
        return minX <= cullMax.x && maxX >= cullMin.x && minY <= cullMax.y && maxY >= cullMin.y;
    };

    // The colour set: the recorded colours, or a transformed copy.
    std::vector<CM_ColorRGBA> copy;
    // From here on the replay reads colours through this pointer, which moves to the copy as soon
    // as anything alters them.
    const CM_ColorRGBA* colors = m_colors.data();
    if (transform != nullptr && !m_colors.empty()) {
        copy = m_colors;
        // A per-group transform depends on the current group key, so the records are walked in
        // order and the key is set before the primitives of a group are reached.
        if (transform->IsPerGroup()) {
            for (const VS_CanvasRecord& r : GetRecords()) {
                const std::int32_t kind = r.GetKind();
                if (kind == Record::kGroup) {
                    transform->SetGroupKey(r.Int(6));
                } else if (kind == Record::kEndGroup) {
                    transform->SetGroupKey(0);
                } else if (IsIndexedKind(kind) || IsArrayKind(kind)) {
                    const std::int32_t start = IsIndexedKind(kind) ? r.Int(2) : r.Int(4);
                    const std::int32_t count = IsIndexedKind(kind) ? r.Int(3) : r.Int(5);
                    // An empty primitive may have no valid colour index, so this test comes before
                    // m_colors is read.
                    if (count <= 0) continue;
                    CM_ColorRGBA shade;
                    transform->TransformColor(shade, m_colors[static_cast<std::size_t>(start)]);
                    // The primitive's first recorded colour is transformed once and spread over
                    // its whole range, so it ends up in a single colour.
                    std::fill_n(copy.begin() + start, count, shade);
                }
            }
        } else if (!m_blueFirst) {
            transform->TransformColors(m_colors.data(), m_colors.data() + m_colors.size(), copy.data());
        } else {
            // The transform is given red-first colours: the copy is exchanged, transformed into a
            // second buffer and exchanged back to the object's own order.
            for (CM_ColorRGBA& c : copy) std::swap(c.r, c.b);
            std::vector<CM_ColorRGBA> shaded(copy.size());
            transform->TransformColors(copy.data(), copy.data() + copy.size(), shaded.data());
            copy = std::move(shaded);
            for (CM_ColorRGBA& c : copy) std::swap(c.r, c.b);
        }
        colors = copy.data();
    }
    // An object recorded on a canvas of the other colour order (a drawing's cached picture
    // shown after the renderer changed) has its red and blue exchanged for this one. A
    // per-group transform (picking) gives its own colours, as before.
    const bool perGroup = transform != nullptr && transform->IsPerGroup();
    if (!perGroup && m_blueFirst != canvas.IsBlueFirst() && !m_colors.empty()) {
        // A copy that is already filled holds transformed colours, and refilling it from m_colors
        // would lose them.
        if (copy.empty()) copy = m_colors;
        for (CM_ColorRGBA& c : copy) std::swap(c.r, c.b);
        colors = copy.data();
    }

    canvas.SetSmoothShading(false);
    // Runs again after shader draws, texture fills and screen points, so that the following
    // records do not depend on the arrays such a call left bound.
    const auto bind = [&] {
        if (m_vertices.empty()) return;
        if (m_colorPerVertex)
            canvas.SetVertexColorArrays(m_vertices.data(), colors);
        else
            canvas.SetVertexArrayColor(m_vertices.data(), static_cast<std::int32_t>(m_vertices.size()),
                                       colors != nullptr && !m_colors.empty() ? colors[0] : CM_ColorRGBA());
    };
    bind();

    // For a canvas that joins draws: the pending run of untextured array draws of one type
    // and colour, or of indexed triangles whose indices follow each other. A drawing's many
    // small primitives then cost the canvas a few calls instead of one each.
    const bool join = canvas.JoinsDraws();
    std::int32_t joinedKind = 0;  // 0: nothing pending
    CM_ColorRGBA joinedColor;
    std::vector<std::int32_t> joinedCounts;
    std::vector<std::int32_t> joinedFirsts;
    std::int32_t joinedIndexStart = 0;
    std::int32_t joinedIndexCount = 0;
    const auto flush = [&] {
        // Also the normal case when two state records follow each other.
        if (joinedKind == 0) return;
        if (!m_colorPerVertex) canvas.SetColor(joinedColor);
        // An indexed run is one contiguous stretch of m_indices and needs a single start and
        // count; an array run keeps a list of ranges, because its vertices need not be adjacent.
        if (IsIndexedKind(joinedKind))
            canvas.DrawElements(joinedKind, joinedIndexCount, m_indices.data() + joinedIndexStart);
        else if (joinedCounts.size() == 1)
            canvas.DrawArrays(joinedKind, joinedCounts[0], joinedFirsts[0], nullptr, nullptr);
        else
            canvas.DrawArraysMulti(joinedKind, joinedCounts.data(), joinedFirsts.data(),
                                   static_cast<std::int32_t>(joinedCounts.size()));
        // joinedIndexStart may keep its old value: with kind 0 no draw continues the run, so the
        // next one goes through start and the index start is set anew.
        joinedKind = 0;
        joinedCounts.clear();
        joinedFirsts.clear();
        joinedIndexCount = 0;
    };
    // Whether a draw of the kind in the colour at that index continues the pending run.
    const auto continues = [&](std::int32_t kind, std::int32_t colorIndex) {
        // With a colour for each vertex the bound arrays supply the colours, so a colour change
        // does not end a run.
        return joinedKind == kind && (m_colorPerVertex || colors[colorIndex] == joinedColor);
    };
    const auto start = [&](std::int32_t kind, std::int32_t colorIndex) {
        // Must come first, since flush still needs the kind and colour of the old run.
        flush();
        joinedKind = kind;
        joinedColor = m_colorPerVertex ? CM_ColorRGBA() : colors[colorIndex];
    };

    for (std::size_t at = 0; at < m_used;) {
        const VS_CanvasRecord r(m_stream.data() + at, at);
        const std::int32_t kind = r.GetKind();
        // The default step; a hidden group replaces it below to jump over its contents.
        std::size_t next = at + VS_CanvasRecord::SizeOf(kind);
        if (join) {
            if (kind == VS_CanvasObjBuilder::kIndexedTriangles) {
                if (r.Int(0) > 0) {
                    // Indices must also be adjacent. A run from 0 with 6 indices takes in a record
                    // starting at 6 with 3, giving one draw of 9; a record starting at 12 begins a
                    // new run.
                    if (!continues(kind, r.Int(2)) || joinedIndexStart + joinedIndexCount != r.Int(1)) {
                        start(kind, r.Int(2));
                        joinedIndexStart = r.Int(1);
                    }
                    joinedIndexCount += r.Int(0);
                }
                at = next;
                continue;
            }
            if (IsArrayKind(kind) && kind != VS_CanvasObjBuilder::kPoints && r.Int(3) == 0) {
                // A culled or empty primitive is passed over without ending the run, so the
                // visible ones around it can still be joined.
                if (r.Int(0) > 0 && r.Int(1) >= 0 && !(cull && !meetsCull(r.Int(0), r.Int(1)))) {
                    if (!continues(kind, r.Int(4))) start(kind, r.Int(4));
                    joinedCounts.push_back(r.Int(0));
                    joinedFirsts.push_back(r.Int(1));
                }
                at = next;
                continue;
            }
            // Groups only test visibility on such a canvas: a run goes on across them. So do the
            // brackets of a plain fill (no fill shader, or none asked for), which only note the
            // fill colour: a drawing's regions of one colour then go as one draw.
            const bool plainFill = (kind == Record::kTextureFill && (r.Int(6) == 0 || (mask & 0x10) == 0)) ||
                (kind == Record::kDrawTextureFill && canvas.GetTextureFillKey() == 0);
            // Other records may change state or draw by themselves. The pending run has to go out
            // before them, or it would be drawn late and under the wrong matrices, blending or
            // clip.
            if (kind != Record::kGroup && kind != Record::kEndGroup && !plainFill) flush();
        }
        switch (kind) {
        case Record::kGroup: {
            // The low eight bits of the group's flags are matched against the mask first, and the
            // canvas is asked only if they share a bit: flags 0x05 with mask 0x02 hide the group
            // without a BeginGroup call.
            const bool shown = (r.Int(7) & mask & 0xff) != 0 && canvas.BeginGroup(r.Vec(0), r.Vec(3), r.Int(6), r.Int(7));
            if (transform != nullptr) transform->SetGroupKey(r.Int(6));
            if (!shown) {
                const auto end = static_cast<std::size_t>(r.Int(8));
                // Field 8 is the offset of the group's end record, and the replay resumes behind
                // that record. An offset that does not lie after the group cannot be an end, and
                // the rest of the stream is then skipped, which also rules out jumping backwards
                // for ever.
                next = end > at ? end + VS_CanvasRecord::SizeOf(Record::kEndGroup) : m_used;
            }
            break;
        }
        case Record::kEndGroup:
            if (transform != nullptr) transform->SetGroupKey(0);
            break;
        case Record::kPushMatrices:
            canvas.PushMatrices();
            break;
        case Record::kPopMatrices:
            canvas.PopMatrices();
            break;
        case Record::kMultiplyModelView:
            canvas.MultiplyModelView(r.Matrix(0));
            break;
        case Record::kModelView:
            canvas.SetModelViewMatrix(r.Matrix(0));
            break;
        case Record::kMultiplyProjection:
            canvas.MultiplyProjection(r.Matrix(0));
            break;
        case Record::kProjection:
            canvas.SetProjectionMatrix(r.Matrix(0));
            break;
        case Record::kPushState:
            canvas.PushState();
            break;
        case Record::kPopState:
            canvas.PopState();
            break;
        case Record::kDepthFunc:
            canvas.SetDepthFuncRecordable(r.Int(0));
            break;
        case Record::kBlending:
            canvas.SetBlending(r.Byte(0) != 0);
            break;
        case Record::kExtraFlag:
            canvas.SetExtraFlagRecordable(r.Byte(0) != 0);
            break;
        case Record::kLineWidth:
            canvas.SetLineWidth(r.Float(0));
            break;
        case Record::kPointSize:
            canvas.SetPointSizeRecordable(r.Float(0));
            break;
        case Record::kAntialiasing:
            canvas.SetAntialiasingRecordable(r.Byte(0) != 0);
            break;
        case Record::kBlendMode:
            canvas.SetBlendModeRecordable(r.Int(0));
            break;
        case Record::kBeginClip:
            // With known bounds the canvas can confine the clip to them; otherwise it gets the
            // plain call.
            if (const std::optional<std::pair<VS_Vec3, VS_Vec3>> box = ClipBox())
                canvas.BeginClipWithin(r.Byte(0) != 0, box->first, box->second);
            else
                canvas.BeginClip(r.Byte(0) != 0);
            break;
        case Record::kEndClip:
            canvas.EndClip();
            break;
        case Record::kEndClipDefinition:
            canvas.EndClipDefinition();
            break;
        case Record::kShaderDraw: {
            const VS_ShaderRef shader = VS_TextureRegistry::Instance().FindMatch(r.Int(0), 0.0f, 2.0f);
            if (shader) {
                shader->Draw(context, transform, true, r.Vec(1), r.Vec(4), 9);
                bind();
            }
            break;
        }
        case Record::kTextureFill: {
            const std::size_t index = static_cast<std::size_t>(r.Int(7));
            // A negative index becomes a huge unsigned one and fails the test as well, so the fill
            // then gets no colour instead of a stray one.
            const CM_ColorRGBA* color = index < m_colors.size() ? colors + index : nullptr;
            canvas.BeginTextureFill(transform, mask & 0xff, r.Int(6), color, r.Vec(0), r.Vec(3), r.Matrix(8));
            bind();
            break;
        }
        case Record::kDrawTextureFill:
            canvas.DrawTextureFill(transform, mask & 0xff, &context);
            break;
        case VS_CanvasObjBuilder::kScreenPoints:
            canvas.DrawScreenPoints(r.Int(0), m_vertices.data() + r.Int(1), colors + r.Int(2));
            bind();
            break;
        case VS_CanvasObjBuilder::kPolygon:
        case VS_CanvasObjBuilder::kPolygonContour:
            if (!cull || meetsCull(r.Int(0), r.Int(1))) canvas.DrawArrays(kind, r.Int(0), r.Int(1), nullptr, nullptr);
            break;
        case Record::kHook8:
            if (!cull) canvas.ExtraHook8(r.Vec(0), r.Vec(3));
            break;
        case Record::kHook1:
            canvas.ExtraHook1();
            break;
        case Record::kHook2:
            canvas.ExtraHook2();
            break;
        case Record::kHook5:
            canvas.ExtraHook5();
            break;
        case Record::kHook3:
            canvas.ExtraHook3();
            break;
        case Record::kHook4:
            canvas.ExtraHook4();
            break;
        case Record::kHook6:
        case Record::kHook7: {
            // This colour is packed in the record and not part of the colour set, so the transform
            // has to be applied here.
            CM_ColorRGBA color = Unpacked(r.Int(0));
            if (transform != nullptr) {
                CM_ColorRGBA out;
                transform->TransformColor(out, color);
                color = out;
            }
            if (kind == Record::kHook6)
                canvas.ExtraHook6(color);
            else
                canvas.ExtraHook7(color);
            break;
        }
        default:
            if (IsIndexedKind(kind)) {
                if (!m_colorPerVertex) canvas.SetColor(colors[r.Int(2)]);
                // Indexed draws are not tested against the cull rectangle: meetsCull looks at
                // consecutive vertices, while indices may refer to scattered ones.
                canvas.DrawElements(kind, r.Int(0), m_indices.data() + r.Int(1));
            } else if (IsArrayKind(kind) && kind != VS_CanvasObjBuilder::kPoints) {
                if (cull && !meetsCull(r.Int(0), r.Int(1))) break;
                const std::int32_t texture = r.Int(3);
                VS_CanvasTextureObj* object = nullptr;
                const VS_TexCoord* coords = nullptr;
                // Texture 0 means none, so slot 0 of m_textures is never used by a draw. An index
                // past the end draws the primitive untextured.
                if (texture != 0 && static_cast<std::size_t>(texture) < m_textures.size()) {
                    object = m_textures[static_cast<std::size_t>(texture)].texture.Get();
                    coords = m_texCoords.empty() ? nullptr : m_texCoords.data();
                }
                if (!m_colorPerVertex) canvas.SetColor(colors[r.Int(4)]);
                canvas.DrawArrays(kind, r.Int(0), r.Int(1), coords, object);
            }
            break;
        }
        at = next;
    }
    // The last run has no later record to push it out.
    flush();
    // The arrays may point into copy, which ends with this function, so the canvas has to let go
    // of them before the return.
    canvas.ResetArrays();
}

std::optional<std::pair<VS_Vec3, VS_Vec3>> VS_CanvasObj::ClipBox() const {
    // A separate flag is needed because "no box" is a valid answer that is worth caching too.
    if (!m_clipBoxKnown) {
        m_clipBox = FindClipBox();
        m_clipBoxKnown = true;
    }
    return m_clipBox;
}

std::optional<std::pair<VS_Vec3, VS_Vec3>> VS_CanvasObj::FindClipBox() const {
    if (m_vertices.empty()) return std::nullopt;
    // Only where everything is drawn from the vertices under the matrices of the replay.
    for (std::size_t at = 0; at < m_used;) {
        const VS_CanvasRecord r(m_stream.data() + at, at);
        const std::int32_t kind = r.GetKind();
        switch (kind) {
        case Record::kPushMatrices:
        case Record::kPopMatrices:
        case Record::kMultiplyModelView:
        case Record::kModelView:
        case Record::kMultiplyProjection:
        case Record::kProjection:
        case Record::kShaderDraw:
        case VS_CanvasObjBuilder::kScreenPoints:
            return std::nullopt;
        case Record::kTextureFill:
            if (r.Int(6) != 0) return std::nullopt;  // a texture's shader draws its own box
            break;
        default:
            // Relies on the numeric order of the hook kinds, with kHook8 lowest and kHook7
            // highest. A new kind that draws geometry of its own outside that range needs its own
            // case above.
            if (kind >= Record::kHook8 && kind <= Record::kHook7) return std::nullopt;
            break;
        }
        at += VS_CanvasRecord::SizeOf(kind);
    }
    // Starting from a real vertex keeps the origin out of the box: (2, 5, 0) and (4, 3, 0) give
    // low (2, 3, 0) and high (4, 5, 0).
    VS_Vec3 low = m_vertices.front();
    VS_Vec3 high = low;
    for (const VS_Vec3& p : m_vertices) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    return std::make_pair(low, high);
}

std::int32_t VS_CanvasObj::ComputeSize() const {
    // 0 stands for "not computed". The constant 4 in the sum keeps an empty object from giving 0
    // and being measured again on each call.
    if (m_cachedSize == 0) {
        // Summed in 64 bits and capped at INT32_MAX below, so a huge object cannot wrap to a
        // negative size. Three colours, vertices and indices without textures give 12 + 36 + 6 + 4
        // = 58.
        std::int64_t size = 4 * static_cast<std::int64_t>(m_colors.size()) +
                            12 * static_cast<std::int64_t>(m_vertices.size()) +
                            8 * static_cast<std::int64_t>(m_texCoords.size()) +
                            2 * static_cast<std::int64_t>(m_indices.size()) + 4;
        for (const VS_TextureEntry& entry : m_textures)
            if (entry.texture) size += entry.texture->GetMemorySize();
        m_cachedSize = static_cast<std::int32_t>(std::min<std::int64_t>(size, INT32_MAX));
    }
    return m_cachedSize;
}

void VS_CanvasObj::SetUnloaded(bool unloaded) {
    VS_Shader::SetUnloaded(unloaded);
    // Swapping with a temporary releases the memory, whereas clear() would keep the capacity. The
    // contents go for either value of the flag.
    std::vector<VS_Vec3>().swap(m_vertices);
    std::vector<CM_ColorRGBA>().swap(m_colors);
    std::vector<std::int32_t>().swap(m_indices);
    std::vector<VS_TexCoord>().swap(m_texCoords);
    std::vector<VS_TextureEntry>().swap(m_textures);
    Stream().swap(m_stream);
    // Has to follow the stream to zero, or the record loops would read past its end.
    m_used = 0;
    m_cachedSize = 0;
    m_clipBoxKnown = false;
}

bool VS_CanvasObj::Recolor(std::vector<VS_KeyColor> list, bool swap) {
    m_clipBoxKnown = false;
    // The sort is stable and lower_bound finds the first match, so among entries with the same key
    // the one given first wins: keys 5 (red), 2, 5 (blue) recolour group 5 in red.
    std::stable_sort(list.begin(), list.end(), [](const VS_KeyColor& a, const VS_KeyColor& b) { return a.key < b.key; });
    const std::vector<VS_CanvasRecord> records = GetRecords();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].GetKind() != Record::kGroup) continue;
        const std::int32_t id = records[i].Int(6);
        const auto found = std::lower_bound(list.begin(), list.end(), id,
                                            [](const VS_KeyColor& entry, std::int32_t key) { return entry.key < key; });
        // A group without an entry keeps its colours, but the scan goes on inside it, so nested
        // groups can still match.
        if (found == list.end() || found->key != id) continue;
        CM_ColorRGBA color = found->color;
        if (swap) std::swap(color.r, color.b);
        // Counts open groups, so the colour reaches everything up to the matching end, nested
        // groups included; their own keys are not looked up.
        int depth = 1;
        std::size_t j = i + 1;
        for (; j < records.size() && depth > 0; ++j) {
            const VS_CanvasRecord& r = records[j];
            const std::int32_t kind = r.GetKind();
            if (kind == Record::kGroup) {
                ++depth;
            } else if (kind == Record::kEndGroup) {
                --depth;
            } else if (IsIndexedKind(kind) || IsArrayKind(kind)) {
                const std::int32_t start = IsIndexedKind(kind) ? r.Int(2) : r.Int(4);
                const std::int32_t count = IsIndexedKind(kind) ? r.Int(3) : r.Int(5);
                if (count > 0) std::fill_n(m_colors.begin() + start, count, color);
            } else if (kind == Record::kTextureFill) {
                // Field 6 is the key that Draw hands to BeginTextureFill. The write replaces it in
                // place and leaves the record's length alone.
                WriteInt(r.GetOffset(), 6, found->shaderKey);
                const auto index = static_cast<std::size_t>(r.Int(7));
                if (index < m_colors.size()) m_colors[index] = color;
            } else if (kind == Record::kHook6 || kind == Record::kHook7) {
                WriteInt(r.GetOffset(), 0, Packed(color));
            }
        }
        // The loop's ++i then resumes behind the group: with the group at 3 and its end at 8, j is
        // 9 and i becomes 8. An unclosed group runs to the last record and ends the loop.
        i = j - 1;
    }
    // Also true when no group matched, so the result does not tell whether a colour changed.
    return true;
}
