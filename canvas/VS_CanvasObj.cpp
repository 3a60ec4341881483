/*
 * Plays a recorded stream of drawing records back on a canvas, and also patches, recolours,
 * measures and empties that recording. Records lie end to end, the kind of each giving its size,
 * and they point by index into the object's shared arrays of vertices, colours, indices and
 * textures. Draw lets the canvas show a kept picture first; otherwise a Replay settles the
 * colours, binds the vertices and walks the records, either playing them one by one or gathering
 * neighbouring draws into a run. That run must be flushed before a record that could change how it
 * looks. The clip box and the size are worked out on first request and kept under one lock, and
 * changes to the recording must drop them.
 */
#include "canvas/VS_CanvasObj.h"

#include "canvas/VS_Canvas.h"
#include "canvas/VS_ColorTransform.h"
#include "canvas/VS_RenderContext.h"
#include "canvas/VS_TextureRegistry.h"
#include "canvas/detail/packedColor.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <mutex>
#include <utility>

namespace {

using Record = VS_CanvasRecord;

// The replay mask: its low byte meets the groups' flags; the bit that asks for the fills'
// shaders is among them.
constexpr std::int32_t kGroupFlagBits = 0xff;
constexpr std::int32_t kFillShaderBit = 0x10;

// Lowest byte first whatever the host's own order, so the stream has one layout: 0x11223344 is
// stored as 44 33 22 11.
void PutInt(std::uint8_t* at, std::uint32_t value) noexcept {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value >> 16);
    at[3] = static_cast<std::uint8_t>(value >> 24);
}

// The lowest byte is red and the highest alpha: 0x80102030 gives red 0x30, green 0x20, blue 0x10
// and alpha 0x80.
CM_ColorRGBA Unpacked(std::int32_t packed) {
    const auto v = static_cast<std::uint32_t>(packed);
    return CM_ColorRGBA(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                        static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24));
}


}  // namespace

// ---- The stream

void VS_CanvasObj::MakeRoom(std::size_t size) {
    // The stream's size serves as its capacity, and m_used tells how much of it holds records.
    // Doubling from 512 keeps the number of resizes small. The test also grows on an exact fit, so
    // at least one byte stays spare: 500 used plus 12 wanted reaches 512 and goes to 1024. A
    // resize can move the bytes, so keep offsets across it, not addresses.
    std::size_t capacity = m_stream.size();
    while (m_used + size >= capacity) capacity = capacity == 0 ? 512 : capacity * 2;
    if (capacity != m_stream.size()) m_stream.resize(capacity);
}

std::size_t VS_CanvasObj::Append(std::int32_t kind) { return Append(kind, nullptr, 0); }

// Fields are four bytes wide and start four bytes into the record: field 2 of the record at offset
// 100 is written at byte 112. There is no bounds check, so the offset must be that of a record
// already in the stream.
void VS_CanvasObj::WriteInt(std::size_t offset, int field, std::int32_t value) noexcept {
    // A patched field can decide whether a clip box exists at all, as the key of a texture fill
    // does, so the kept answer is dropped on every write.
    m_clipBoxKnown = false;
    PutInt(m_stream.data() + offset + 4 + static_cast<std::size_t>(field) * 4, static_cast<std::uint32_t>(value));
}

// Stores the bit pattern and not a converted number, so the value reads back exactly: 1.0f goes in
// as 0x3F800000.
void VS_CanvasObj::WriteFloat(std::size_t offset, int field, float value) noexcept {
    WriteInt(offset, field, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value)));
}

// Takes three fields in a row, so the next free field is field + 3.
void VS_CanvasObj::WriteVec(std::size_t offset, int field, const VS_Vec3& v) noexcept {
    WriteFloat(offset, field, v.x);
    WriteFloat(offset, field + 1, v.y);
    WriteFloat(offset, field + 2, v.z);
}

// Takes sixteen fields in a row, 64 bytes, in the order in which Data() holds the elements.
void VS_CanvasObj::WriteMatrix(std::size_t offset, int field, const VS_Matrix4& m) noexcept {
    for (int i = 0; i < 16; ++i) WriteFloat(offset, field + i, m.Data()[i]);
}

// Walks by the size belonging to each kind, so a kind whose SizeOf disagrees with what was
// appended would throw off all records after it. The records are made on addresses inside the
// stream and are good only until it is resized or emptied. An unloaded object gives an empty list.
std::vector<VS_CanvasRecord> VS_CanvasObj::GetRecords() const {
    std::vector<VS_CanvasRecord> records;
    for (std::size_t at = 0; at < m_used;) {
        records.emplace_back(m_stream.data() + at, at);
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

// One replay of the records on a canvas: the colour set it draws with and, for a canvas that
// joins draws, the pending run of untextured array draws of one type and colour, or of
// indexed triangles whose indices follow each other. A drawing's many small primitives then
// cost the canvas a few calls instead of one each. Each record kind has its own step.
class VS_CanvasObj::Replay {
public:
    Replay(VS_CanvasObj& object, VS_RenderContext& context, VS_Canvas& canvas, VS_ColorTransform* transform,
           bool cull, const VS_Vec3& cullMin, const VS_Vec3& cullMax, std::int32_t mask)
        : m_object(object), m_context(context), m_canvas(canvas), m_transform(transform), m_cull(cull),
          m_cullMin(cullMin), m_cullMax(cullMax), m_mask(mask), m_join(canvas.JoinsDraws()) {}

    void Run();

private:
    using GroupField = Record::GroupField;
    using TextureFillField = Record::TextureFillField;
    using ShaderDrawField = Record::ShaderDrawField;
    using Hook8Field = Record::Hook8Field;
    using IndexedField = Record::IndexedField;
    using ArrayField = Record::ArrayField;
    using ScreenPointsField = Record::ScreenPointsField;

    void PrepareColors();
    void ShadePerGroup();
    // On a canvas that joins draws: whether successive draws differ only in colour often
    // enough that binding the colours per vertex pays.
    [[nodiscard]] bool ColoursBreakRuns() const;
    // The colours spread over the vertices, so draws of many colours (a picking pass gives
    // every stroke its own) still go as one joined draw. False where a vertex would take two
    // colours or is drawn by a record that reads no colour index.
    [[nodiscard]] bool SpreadColoursOverVertices();
    void Bind();
    // Whether the x-y bounds of vertices start .. start + count meet the cull rectangle.
    [[nodiscard]] bool MeetsCull(std::int32_t count, std::int32_t start) const;
    // With culling off the vertices are not looked at. With it on, a draw of no vertices counts as
    // culled, since MeetsCull refuses it.
    [[nodiscard]] bool Culled(std::int32_t count, std::int32_t start) const {
        return m_cull && !MeetsCull(count, start);
    }

    // On a canvas that joins draws: whether the record went into the pending run.
    [[nodiscard]] bool Join(const VS_CanvasRecord& r);
    void Flush();
    // Whether a draw of the kind in the colour at that index continues the pending run.
    [[nodiscard]] bool Continues(std::int32_t kind, std::int32_t colorIndex) const;
    void StartRun(std::int32_t kind, std::int32_t colorIndex);

    void Play(const VS_CanvasRecord& r);
    void Group(const VS_CanvasRecord& r);
    void EndGroup();
    void BeginClip(const VS_CanvasRecord& r);
    void ShaderDraw(const VS_CanvasRecord& r);
    void TextureFill(const VS_CanvasRecord& r);
    void ScreenPoints(const VS_CanvasRecord& r);
    void Polygon(const VS_CanvasRecord& r);
    void ColorHook(const VS_CanvasRecord& r);
    void IndexedPrimitive(const VS_CanvasRecord& r);
    void ArrayPrimitive(const VS_CanvasRecord& r);

    VS_CanvasObj& m_object;
    VS_RenderContext& m_context;
    VS_Canvas& m_canvas;
    VS_ColorTransform* m_transform;
    bool m_cull;
    // Both corners are references to the caller's vectors, so a Replay must not outlive the Draw
    // call that builds it.
    const VS_Vec3& m_cullMin;
    const VS_Vec3& m_cullMax;
    std::int32_t m_mask;
    // The colour set: the recorded colours, or a transformed copy.
    std::vector<CM_ColorRGBA> m_copy;
    // Points into the object's own colours or into m_copy, so m_copy must not change size once
    // PrepareColors is done.
    const CM_ColorRGBA* m_colors = nullptr;
    std::size_t m_next = 0;  // offset of the record after the one playing
    bool m_join;
    bool m_perVertex = false;  // the colours are bound per vertex
    std::vector<CM_ColorRGBA> m_vertexShades;  // the colours spread over the vertices
    std::int32_t m_joinedKind = 0;  // 0: nothing pending
    CM_ColorRGBA m_joinedColor;
    // Used by runs of array draws: entry i of the counts belongs to entry i of the firsts, so both
    // grow and are cleared together.
    std::vector<std::int32_t> m_joinedCounts;
    std::vector<std::int32_t> m_joinedFirsts;
    // Used by runs of indexed triangles, which need only one span of the index array because a
    // record joins only where the span ends.
    std::int32_t m_joinedIndexStart = 0;
    std::int32_t m_joinedIndexCount = 0;
};

namespace {

// Guards the answers an object keeps once asked (its clip box, its size): objects are drawn
// by canvases on several threads at once, and asking fills them in.
std::mutex& lazyAnswersLock() {
    // One lock serves all objects and is not recursive. Whatever runs while it is held, including
    // a texture's GetMemorySize in ComputeSize, must not come back to ClipBox or ComputeSize.
    static std::mutex lock;
    return lock;
}

}  // namespace

// Counting starts at 1, so 0 is free to mean no object. Only uniqueness matters and no other data
// is published with the number, which is why relaxed ordering is enough.
std::uint64_t VS_CanvasObj::NextSerial() noexcept {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void VS_CanvasObj::Draw(VS_RenderContext& context, VS_ColorTransform* transform, bool cull, const VS_Vec3& cullMin,
                        const VS_Vec3& cullMax, std::int32_t mask) {
    VS_Canvas* canvas = context.GetCanvas();
    if (canvas == nullptr) return;
    // A picture the canvas keeps of the whole object is made without culling.
    const auto whole = [&] { Replay(*this, context, *canvas, transform, false, cullMin, cullMax, mask).Run(); };
    // The callback captures this call's arguments by reference, so the canvas may run it only
    // before DrawObjectImage returns. On false nothing counts as shown, and the object is replayed
    // below with the caller's culling.
    if (canvas->DrawObjectImage(*this, transform, mask, whole)) return;
    Replay(*this, context, *canvas, transform, cull, cullMin, cullMax, mask).Run();
}

void VS_CanvasObj::Replay::Run() {
    // Has to come before Bind, which hands over the colours chosen here and needs to know whether
    // they go per vertex.
    PrepareColors();
    m_canvas.SetSmoothShading(false);
    Bind();
    for (std::size_t at = 0; at < m_object.m_used; at = m_next) {
        const VS_CanvasRecord r(m_object.m_stream.data() + at, at);
        // Set before the record is played, so that Group can replace it to jump over a hidden
        // group.
        m_next = at + VS_CanvasRecord::SizeOf(r.GetKind());
        // True means the record is dealt with: gathered into the run, or dropped as empty or
        // culled. On false Join has already flushed the run if the record required that, and the
        // record is played now.
        if (m_join && Join(r)) continue;
        Play(r);
    }
    // The last run has no later record to push it out; without this call the final draws would be
    // lost.
    Flush();
    // The canvas was given addresses inside the object's vectors and inside this Replay, whose
    // colour copies end with it, so the arrays are released before returning.
    m_canvas.ResetArrays();
}

// Chooses the colours in up to three steps: transform them, match the canvas's colour order, then
// decide whether to spread them over the vertices. The recorded colours are never written, so the
// same object can be replayed with another transform or on another canvas.
void VS_CanvasObj::Replay::PrepareColors() {
    const std::vector<CM_ColorRGBA>& recorded = m_object.m_colors;
    m_colors = recorded.data();
    if (m_transform != nullptr && !recorded.empty()) {
        m_copy = recorded;
        if (m_transform->IsPerGroup()) {
            ShadePerGroup();
        } else if (!m_object.m_blueFirst) {
            m_transform->TransformColors(recorded.data(), recorded.data() + recorded.size(), m_copy.data());
        } else {
            // The transform is fed colours in red-first order. A blue-first recording is therefore
            // exchanged before it and exchanged back after it, so m_copy ends up in the recorded
            // order again, which the comparison with the canvas's order below relies on.
            for (CM_ColorRGBA& c : m_copy) std::swap(c.r, c.b);
            std::vector<CM_ColorRGBA> shaded(m_copy.size());
            m_transform->TransformColors(m_copy.data(), m_copy.data() + m_copy.size(), shaded.data());
            m_copy = std::move(shaded);
            for (CM_ColorRGBA& c : m_copy) std::swap(c.r, c.b);
        }
        m_colors = m_copy.data();
    }
    // An object recorded on a canvas of the other colour order (a drawing's cached picture
    // shown after the renderer changed) has its red and blue exchanged for this one. A
    // per-group transform (picking) gives its own colours, as before.
    const bool perGroup = m_transform != nullptr && m_transform->IsPerGroup();
    if (!perGroup && m_object.m_blueFirst != m_canvas.IsBlueFirst() && !recorded.empty()) {
        // Empty here means that no transform ran, so the recorded colours are copied first and
        // only the copy is exchanged.
        if (m_copy.empty()) m_copy = recorded;
        for (CM_ColorRGBA& c : m_copy) std::swap(c.r, c.b);
        m_colors = m_copy.data();
    }
    // Comes last because the spread copies the final colours. The cheap count of colour changes
    // runs first, so an object with few changes never pays for the spread. If spreading is
    // refused, each draw sets its own colour.
    m_perVertex = m_object.m_colorPerVertex || (m_join && ColoursBreakRuns() && SpreadColoursOverVertices());
}

// Every primitive takes the transformed colour of its first colour, with the key of the
// group it sits in.
void VS_CanvasObj::Replay::ShadePerGroup() {
    for (const VS_CanvasRecord& r : m_object.GetRecords()) {
        const std::int32_t kind = r.GetKind();
        if (kind == Record::kGroup) {
            m_transform->SetGroupKey(r.Int(GroupField::kId));
        } else if (kind == Record::kEndGroup) {
            m_transform->SetGroupKey(0);
        } else if (Record::IsIndexedPrimitive(kind) || Record::IsArrayPrimitive(kind)) {
            const bool indexed = Record::IsIndexedPrimitive(kind);
            const std::int32_t start = indexed ? r.Int(IndexedField::kFirstColor) : r.Int(ArrayField::kFirstColor);
            const std::int32_t count = indexed ? r.Int(IndexedField::kColorCount) : r.Int(ArrayField::kColorCount);
            // A primitive without colours of its own would otherwise have its start index read
            // below.
            if (count <= 0) continue;
            CM_ColorRGBA shade;
            // Reads the recorded colour and not m_copy, so a range filled earlier cannot be shaded
            // twice. With start 4 and count 3, recorded colour 4 is shaded once and written to
            // entries 4, 5 and 6.
            m_transform->TransformColor(shade, m_object.m_colors[static_cast<std::size_t>(start)]);
            std::fill_n(m_copy.begin() + start, count, shade);
        }
    }
}

bool VS_CanvasObj::Replay::ColoursBreakRuns() const {
    // Reached at the ninth draw when nine successive draws of one kind all differ in colour from
    // the one before, since the first has nothing to differ from.
    constexpr int kBreaksWorthSpreading = 8;
    if (m_colors == nullptr || m_object.m_colors.empty()) return false;
    int breaks = 0;
    std::int32_t lastKind = 0;
    std::size_t lastColor = 0;
    for (std::size_t at = 0; at < m_object.m_used;) {
        const VS_CanvasRecord r(m_object.m_stream.data() + at, at);
        const std::int32_t kind = r.GetKind();
        at += VS_CanvasRecord::SizeOf(kind);
        std::size_t color = 0;
        if (kind == Record::kIndexedTriangles)
            color = static_cast<std::size_t>(r.Int(IndexedField::kFirstColor));
        else if (Record::IsArrayPrimitive(kind) && kind != Record::kPoints && r.Int(ArrayField::kTexture) == 0)
            color = static_cast<std::size_t>(r.Int(ArrayField::kFirstColor));
        else
            continue;
        // A negative index turns into a huge unsigned number and is caught here too. The answer is
        // then to keep setting colours per draw.
        if (color >= m_object.m_colors.size()) return false;
        // Compares the colours themselves, so two indices holding equal colours do not count as a
        // break. A change of kind is not counted either, because it ends a run whatever the
        // colours are.
        if (kind == lastKind && !(m_colors[color] == m_colors[lastColor]) && ++breaks >= kBreaksWorthSpreading)
            return true;
        lastKind = kind;
        lastColor = color;
    }
    return false;
}

// Walks all records without regard to the mask or the culling, so a conflict inside a group that
// will not be shown also refuses the spread. Vertices that no draw uses keep the default colour.
bool VS_CanvasObj::Replay::SpreadColoursOverVertices() {
    const std::size_t vertexCount = m_object.m_vertices.size();
    const std::size_t colorCount = m_object.m_colors.size();
    if (vertexCount == 0) return false;
    std::vector<CM_ColorRGBA> spread(vertexCount);
    std::vector<bool> given(vertexCount, false);
    // The first draw to use a vertex fixes its colour and later ones must agree. If a red and a
    // blue triangle share vertex 7, the second one fails here and the whole spread is given up.
    const auto give = [&](std::size_t vertex, const CM_ColorRGBA& color) {
        if (vertex >= vertexCount) return false;
        if (given[vertex]) return spread[vertex] == color;
        spread[vertex] = color;
        given[vertex] = true;
        return true;
    };
    for (std::size_t at = 0; at < m_object.m_used;) {
        const VS_CanvasRecord r(m_object.m_stream.data() + at, at);
        const std::int32_t kind = r.GetKind();
        at += VS_CanvasRecord::SizeOf(kind);
        // Polygons are replayed without reading a colour index, so there is no colour that could
        // be given to their vertices.
        if (kind == Record::kPolygon || kind == Record::kPolygonContour) return false;
        if (Record::IsIndexedPrimitive(kind)) {
            const auto color = static_cast<std::size_t>(r.Int(IndexedField::kFirstColor));
            const std::int32_t first = r.Int(IndexedField::kFirstIndex);
            const std::int32_t count = r.Int(IndexedField::kIndexCount);
            if (count <= 0) continue;
            // The end of the range is added up in size_t, so a large first and count cannot
            // overflow a 32-bit sum and slip past the check.
            if (color >= colorCount || first < 0 ||
                static_cast<std::size_t>(first) + static_cast<std::size_t>(count) > m_object.m_indices.size())
                return false;
            for (std::int32_t i = first; i < first + count; ++i)
                if (!give(static_cast<std::size_t>(m_object.m_indices[static_cast<std::size_t>(i)]), m_colors[color]))
                    return false;
        } else if (Record::IsArrayPrimitive(kind) && kind != Record::kPoints) {
            if (r.Int(ArrayField::kTexture) != 0) return false;
            const auto color = static_cast<std::size_t>(r.Int(ArrayField::kFirstColor));
            const std::int32_t first = r.Int(ArrayField::kFirstVertex);
            const std::int32_t count = r.Int(ArrayField::kVertexCount);
            if (count <= 0) continue;
            if (color >= colorCount || first < 0) return false;
            for (std::int32_t v = first; v < first + count; ++v)
                if (!give(static_cast<std::size_t>(v), m_colors[color])) return false;
        }
    }
    // Handed over only once every record has passed, so a refused spread leaves m_vertexShades
    // empty.
    m_vertexShades = std::move(spread);
    return true;
}

// Runs at the start and again after shader draws, texture fills and screen points, since those can
// leave other arrays or another colour set on the canvas. An object without vertices binds
// nothing.
void VS_CanvasObj::Replay::Bind() {
    const std::vector<VS_Vec3>& vertices = m_object.m_vertices;
    if (vertices.empty()) return;
    // Per vertex, the colours come from the recording if it was made that way, otherwise from the
    // spread. In the other case the first colour only serves as a starting value, which the
    // primitives replace through SetColor.
    if (m_perVertex)
        m_canvas.SetVertexColorArrays(vertices.data(), m_object.m_colorPerVertex ? m_colors : m_vertexShades.data());
    else
        m_canvas.SetVertexArrayColor(vertices.data(), static_cast<std::int32_t>(vertices.size()),
                                     m_colors != nullptr && !m_object.m_colors.empty() ? m_colors[0] : CM_ColorRGBA());
}

bool VS_CanvasObj::Replay::MeetsCull(std::int32_t count, std::int32_t start) const {
    // Also protects the read of the first vertex below, which needs at least one.
    if (count <= 0) return false;
    // The vertices are compared as recorded, before any matrix in the stream, so the cull
    // rectangle has to be given in those same coordinates.
    const VS_Vec3* first = m_object.m_vertices.data() + start;
    float minX = first->x, maxX = first->x, minY = first->y, maxY = first->y;
    for (const VS_Vec3* p = first + 1; p != first + count; ++p) {
        minX = std::min(minX, p->x);
        maxX = std::max(maxX, p->x);
        minY = std::min(minY, p->y);
        maxY = std::max(maxY, p->y);
    }
    // Touching counts as meeting: with a rectangle from 0 to 10 in x, a primitive from 10 to 12 is
    // still drawn. The z values play no part.
    return minX <= m_cullMax.x && maxX >= m_cullMin.x && minY <= m_cullMax.y && maxY >= m_cullMin.y;
}

// ---- Joined draws

bool VS_CanvasObj::Replay::Join(const VS_CanvasRecord& r) {
    const std::int32_t kind = r.GetKind();
    if (kind == Record::kIndexedTriangles) {
        const std::int32_t count = r.Int(IndexedField::kIndexCount);
        const std::int32_t first = r.Int(IndexedField::kFirstIndex);
        const std::int32_t color = r.Int(IndexedField::kFirstColor);
        // An empty record is swallowed without ending the run.
        if (count > 0) {
            // A run starting at index 0 with 6 indices takes a record whose first index is 6 and
            // then covers 12. A record starting at 20 leaves a gap, so it begins a new run even in
            // the same colour.
            if (!Continues(kind, color) || m_joinedIndexStart + m_joinedIndexCount != first) {
                StartRun(kind, color);
                m_joinedIndexStart = first;
            }
            // Starts from zero in a new run, because Flush clears the count.
            m_joinedIndexCount += count;
        }
        return true;
    }
    if (Record::IsArrayPrimitive(kind) && kind != Record::kPoints && r.Int(ArrayField::kTexture) == 0) {
        const std::int32_t count = r.Int(ArrayField::kVertexCount);
        const std::int32_t first = r.Int(ArrayField::kFirstVertex);
        // A culled draw is left out but does not break the run, so visible draws on either side of
        // it still go together.
        if (count > 0 && first >= 0 && !Culled(count, first)) {
            if (!Continues(kind, r.Int(ArrayField::kFirstColor))) StartRun(kind, r.Int(ArrayField::kFirstColor));
            m_joinedCounts.push_back(count);
            m_joinedFirsts.push_back(first);
        }
        return true;
    }
    // Groups only test visibility on such a canvas: a run goes on across them. So do the
    // brackets of a plain fill (no fill shader, or none asked for), which only note the
    // fill colour: a drawing's regions of one colour then go as one draw.
    const bool plainFill =
        (kind == Record::kTextureFill && (r.Int(TextureFillField::kKey) == 0 || (m_mask & kFillShaderBit) == 0)) ||
        (kind == Record::kDrawTextureFill && m_canvas.GetTextureFillKey() == 0);
    // Any other record may change matrices, state or the mask, or draw something itself, so the
    // pending draws have to reach the canvas before it is played.
    if (kind != Record::kGroup && kind != Record::kEndGroup && !plainFill) Flush();
    return false;
}

void VS_CanvasObj::Replay::Flush() {
    if (m_joinedKind == 0) return;
    // Set only now and not when the run starts: a plain texture fill inside the run calls Bind,
    // which puts the first recorded colour back on the canvas.
    if (!m_perVertex) m_canvas.SetColor(m_joinedColor);
    if (Record::IsIndexedPrimitive(m_joinedKind))
        m_canvas.DrawElements(m_joinedKind, m_joinedIndexCount, m_object.m_indices.data() + m_joinedIndexStart);
    else if (m_joinedCounts.size() == 1)
        m_canvas.DrawArrays(m_joinedKind, m_joinedCounts[0], m_joinedFirsts[0], nullptr, nullptr);
    else
        m_canvas.DrawArraysMulti(m_joinedKind, m_joinedCounts.data(), m_joinedFirsts.data(),
                                 static_cast<std::int32_t>(m_joinedCounts.size()));
    // Kind 0 marks the run as empty. The colour and the index start may stay as they are, because
    // they are set again before the next run is drawn.
    m_joinedKind = 0;
    m_joinedCounts.clear();
    m_joinedFirsts.clear();
    m_joinedIndexCount = 0;
}

// With nothing pending the stored kind is 0, which equals no drawing kind, so the first draw
// always starts a run. With colours bound per vertex a change of colour does not matter.
bool VS_CanvasObj::Replay::Continues(std::int32_t kind, std::int32_t colorIndex) const {
    return m_joinedKind == kind && (m_perVertex || m_colors[colorIndex] == m_joinedColor);
}

void VS_CanvasObj::Replay::StartRun(std::int32_t kind, std::int32_t colorIndex) {
    // The old run must go out before its kind and colour are overwritten.
    Flush();
    m_joinedKind = kind;
    // With per-vertex colours Flush never reads this one, so the index is not used either.
    m_joinedColor = m_perVertex ? CM_ColorRGBA() : m_colors[colorIndex];
}

// ---- The records

void VS_CanvasObj::Replay::Play(const VS_CanvasRecord& r) {
    const std::int32_t kind = r.GetKind();
    switch (kind) {
    case Record::kGroup: Group(r); break;
    case Record::kEndGroup: EndGroup(); break;
    case Record::kPushMatrices: m_canvas.PushMatrices(); break;
    case Record::kPopMatrices: m_canvas.PopMatrices(); break;
    case Record::kMultiplyModelView: m_canvas.MultiplyModelView(r.Matrix(0)); break;
    case Record::kModelView: m_canvas.SetModelViewMatrix(r.Matrix(0)); break;
    case Record::kMultiplyProjection: m_canvas.MultiplyProjection(r.Matrix(0)); break;
    case Record::kProjection: m_canvas.SetProjectionMatrix(r.Matrix(0)); break;
    case Record::kPushState: m_canvas.PushState(); break;
    case Record::kPopState: m_canvas.PopState(); break;
    case Record::kDepthFunc: m_canvas.SetDepthFuncRecordable(r.Int(0)); break;
    case Record::kBlending: m_canvas.SetBlending(r.Byte(0) != 0); break;
    case Record::kExtraFlag: m_canvas.SetExtraFlagRecordable(r.Byte(0) != 0); break;
    case Record::kLineWidth: m_canvas.SetLineWidth(r.Float(0)); break;
    case Record::kPointSize: m_canvas.SetPointSizeRecordable(r.Float(0)); break;
    case Record::kAntialiasing: m_canvas.SetAntialiasingRecordable(r.Byte(0) != 0); break;
    case Record::kBlendMode: m_canvas.SetBlendModeRecordable(r.Int(0)); break;
    case Record::kBeginClip: BeginClip(r); break;
    case Record::kEndClip: m_canvas.EndClip(); break;
    case Record::kEndClipDefinition: m_canvas.EndClipDefinition(); break;
    case Record::kShaderDraw: ShaderDraw(r); break;
    case Record::kTextureFill: TextureFill(r); break;
    case Record::kDrawTextureFill: m_canvas.DrawTextureFill(m_transform, m_mask & kGroupFlagBits, &m_context); break;
    case Record::kScreenPoints: ScreenPoints(r); break;
    case Record::kPolygon:
    case Record::kPolygonContour: Polygon(r); break;
    case Record::kHook8:
        // Left out whenever the replay culls.
        if (!m_cull) m_canvas.ExtraHook8(r.Vec(Hook8Field::kFirst), r.Vec(Hook8Field::kSecond));
        break;
    case Record::kHook1: m_canvas.ExtraHook1(); break;
    case Record::kHook2: m_canvas.ExtraHook2(); break;
    case Record::kHook5: m_canvas.ExtraHook5(); break;
    case Record::kHook3: m_canvas.ExtraHook3(); break;
    case Record::kHook4: m_canvas.ExtraHook4(); break;
    case Record::kHook6:
    case Record::kHook7: ColorHook(r); break;
    // Covers the remaining drawing kinds. kPoints and kinds that neither test recognises draw
    // nothing.
    default:
        if (Record::IsIndexedPrimitive(kind))
            IndexedPrimitive(r);
        else if (Record::IsArrayPrimitive(kind) && kind != Record::kPoints)
            ArrayPrimitive(r);
        break;
    }
}

// A group the mask or the canvas does not show is skipped to the record after its end.
void VS_CanvasObj::Replay::Group(const VS_CanvasRecord& r) {
    const std::int32_t id = r.Int(GroupField::kId);
    const std::int32_t flags = r.Int(GroupField::kFlags);
    // The mask is tested first, so the canvas is not asked about a group the mask rules out. Flags
    // 0x01 with mask 0x12 share no bit and the group is skipped; flags 0x11 share 0x10 and the
    // canvas decides. Bits above the low byte do not count.
    const bool shown = (flags & m_mask & kGroupFlagBits) != 0 &&
                       m_canvas.BeginGroup(r.Vec(GroupField::kMin), r.Vec(GroupField::kMax), id, flags);
    if (m_transform != nullptr) m_transform->SetGroupKey(id);
    if (!shown) {
        const auto end = static_cast<std::size_t>(r.Int(GroupField::kEnd));
        // The end field holds the offset of the group's end record. A group at 100 whose end is at
        // 340 continues right after the record at 340. An end that does not lie behind the group
        // itself marks no usable end, and the rest of the stream is skipped.
        m_next = end > r.GetOffset() ? end + VS_CanvasRecord::SizeOf(Record::kEndGroup) : m_object.m_used;
    }
}

// Only the transform is told that the group is over; the canvas gets no matching call here.
void VS_CanvasObj::Replay::EndGroup() {
    if (m_transform != nullptr) m_transform->SetGroupKey(0);
}

void VS_CanvasObj::Replay::BeginClip(const VS_CanvasRecord& r) {
    const bool maskOnly = r.Byte(0) != 0;
    // The box spans all vertices of the object, not just those of the clip's shape, so it may be
    // larger than needed. Where no box can be given, the clip is opened without bounds.
    if (const std::optional<std::pair<VS_Vec3, VS_Vec3>> box = m_object.ClipBox())
        m_canvas.BeginClipWithin(maskOnly, box->first, box->second);
    else
        m_canvas.BeginClip(maskOnly);
}

void VS_CanvasObj::Replay::ShaderDraw(const VS_CanvasRecord& r) {
    const VS_ShaderRef shader = VS_TextureRegistry::Instance().FindMatch(r.Int(ShaderDrawField::kKey), 0.0f, 2.0f);
    if (!shader) return;
    shader->Draw(m_context, m_transform, true, r.Vec(ShaderDrawField::kMin), r.Vec(ShaderDrawField::kMax), 9);
    // The shader may have drawn with arrays of its own, so this object's are bound again for the
    // records that follow.
    Bind();
}

void VS_CanvasObj::Replay::TextureFill(const VS_CanvasRecord& r) {
    const auto index = static_cast<std::size_t>(r.Int(TextureFillField::kColorIndex));
    // A null pointer tells the canvas that the fill has no colour. An index of -1 becomes a huge
    // unsigned number and ends up here as well.
    const CM_ColorRGBA* color = index < m_object.m_colors.size() ? m_colors + index : nullptr;
    m_canvas.BeginTextureFill(m_transform, m_mask & kGroupFlagBits, r.Int(TextureFillField::kKey), color,
                              r.Vec(TextureFillField::kMin), r.Vec(TextureFillField::kMax),
                              r.Matrix(TextureFillField::kMatrix));
    Bind();
}

void VS_CanvasObj::Replay::ScreenPoints(const VS_CanvasRecord& r) {
    // Hands over only the starts of the vertices and of the colours; the canvas itself steps
    // through the colours while it draws the points.
    m_canvas.DrawScreenPoints(r.Int(ScreenPointsField::kVertexCount),
                              m_object.m_vertices.data() + r.Int(ScreenPointsField::kFirstVertex),
                              m_colors + r.Int(ScreenPointsField::kFirstColor));
    Bind();
}

void VS_CanvasObj::Replay::Polygon(const VS_CanvasRecord& r) {
    // Polygon records are read with the field layout of the array primitives. No colour is set, so
    // the polygon is drawn with whatever colour or colour array the canvas has at that moment.
    const std::int32_t count = r.Int(ArrayField::kVertexCount);
    const std::int32_t first = r.Int(ArrayField::kFirstVertex);
    if (!Culled(count, first)) m_canvas.DrawArrays(r.GetKind(), count, first, nullptr, nullptr);
}

void VS_CanvasObj::Replay::ColorHook(const VS_CanvasRecord& r) {
    CM_ColorRGBA color = Unpacked(r.Int(0));
    // This colour sits in the record and not in the colour set, so PrepareColors has not touched
    // it and the transform must be applied here.
    if (m_transform != nullptr) {
        CM_ColorRGBA out;
        m_transform->TransformColor(out, color);
        color = out;
    }
    if (r.GetKind() == Record::kHook6)
        m_canvas.ExtraHook6(color);
    else
        m_canvas.ExtraHook7(color);
}

void VS_CanvasObj::Replay::IndexedPrimitive(const VS_CanvasRecord& r) {
    // Indexed primitives are drawn without a cull test. The colour is set per draw only when none
    // are bound per vertex, since the two would compete.
    if (!m_perVertex) m_canvas.SetColor(m_colors[r.Int(IndexedField::kFirstColor)]);
    m_canvas.DrawElements(r.GetKind(), r.Int(IndexedField::kIndexCount),
                          m_object.m_indices.data() + r.Int(IndexedField::kFirstIndex));
}

void VS_CanvasObj::Replay::ArrayPrimitive(const VS_CanvasRecord& r) {
    const std::int32_t count = r.Int(ArrayField::kVertexCount);
    const std::int32_t first = r.Int(ArrayField::kFirstVertex);
    if (Culled(count, first)) return;
    const std::int32_t texture = r.Int(ArrayField::kTexture);
    VS_CanvasTextureObj* object = nullptr;
    const VS_TexCoord* coords = nullptr;
    // Number 0 means no texture, so entry 0 of the list is never used: with three entries, only 1
    // and 2 can be drawn. A number beyond the list draws the primitive without texture or
    // coordinates.
    if (texture != 0 && static_cast<std::size_t>(texture) < m_object.m_textures.size()) {
        object = m_object.m_textures[static_cast<std::size_t>(texture)].texture.Get();
        coords = m_object.m_texCoords.empty() ? nullptr : m_object.m_texCoords.data();
    }
    if (!m_perVertex) m_canvas.SetColor(m_colors[r.Int(ArrayField::kFirstColor)]);
    m_canvas.DrawArrays(r.GetKind(), count, first, coords, object);
}

// The separate flag lets the answer "no box" be kept too; without it, objects that cannot have one
// would be searched on every clip. The box is returned as a copy, so it can be used after the lock
// is released.
std::optional<std::pair<VS_Vec3, VS_Vec3>> VS_CanvasObj::ClipBox() const {
    const std::lock_guard lock(lazyAnswersLock());
    if (!m_clipBoxKnown) {
        m_clipBox = FindClipBox();
        m_clipBoxKnown = true;
    }
    return m_clipBox;
}

// Returns nothing as soon as one record could draw somewhere the recorded vertices do not tell,
// because too small a box would cut the clip mask short.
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
        case Record::kScreenPoints:
            return std::nullopt;
        case Record::kTextureFill:
            // A texture's shader draws its own box.
            if (r.Int(Record::TextureFillField::kKey) != 0) return std::nullopt;
            break;
        default:
            // Relies on the hook kinds being numbered in one block from kHook8 to kHook7. What a
            // canvas draws for a hook need not come from the vertices.
            if (kind >= Record::kHook8 && kind <= Record::kHook7) return std::nullopt;
            break;
        }
        at += VS_CanvasRecord::SizeOf(kind);
    }
    // Starting from the first vertex needs no artificial limits. Vertices (1, 5, 0) and (4, 2, 0)
    // give the corners (1, 2, 0) and (4, 5, 0).
    VS_Vec3 low = m_vertices.front();
    VS_Vec3 high = low;
    for (const VS_Vec3& p : m_vertices) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    return std::make_pair(low, high);
}

std::int32_t VS_CanvasObj::ComputeSize() const {
    const std::lock_guard lock(lazyAnswersLock());
    // Zero stands for not worked out yet. The constant 4 in the sum keeps a real answer above
    // zero.
    if (m_cachedSize == 0) {
        // Added up in 64 bits, since 200 million vertices alone come to 2.4 billion, beyond the
        // 32-bit range. As an example, 10 colours, 100 vertices and 300 indices without textures
        // give 40 + 1200 + 600 + 4 = 1844.
        std::int64_t size = 4 * static_cast<std::int64_t>(m_colors.size()) +
                            12 * static_cast<std::int64_t>(m_vertices.size()) +
                            8 * static_cast<std::int64_t>(m_texCoords.size()) +
                            2 * static_cast<std::int64_t>(m_indices.size()) + 4;
        // Goes by entry, so a texture entered twice is counted twice.
        for (const VS_TextureEntry& entry : m_textures)
            if (entry.texture) size += entry.texture->GetMemorySize();
        // A larger total is held at INT32_MAX instead of wrapping to a negative size.
        m_cachedSize = static_cast<std::int32_t>(std::min<std::int64_t>(size, INT32_MAX));
    }
    return m_cachedSize;
}

// Drops the whole recording whichever value is passed, so the object draws nothing until it is
// recorded again.
void VS_CanvasObj::SetUnloaded(bool unloaded) {
    VS_Shader::SetUnloaded(unloaded);
    ++m_revision;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<VS_Vec3>().swap(m_vertices);
    std::vector<CM_ColorRGBA>().swap(m_colors);
    std::vector<std::int32_t>().swap(m_indices);
    std::vector<VS_TexCoord>().swap(m_texCoords);
    std::vector<VS_TextureEntry>().swap(m_textures);
    Stream().swap(m_stream);
    // Has to follow the emptied stream, because every walk over the records reads up to m_used.
    m_used = 0;
    m_cachedSize = 0;
    m_clipBoxKnown = false;
}

// Gives the contents of listed groups a new colour, in the shared colour array and in the records
// that carry a colour themselves. It takes no lock, so the caller must keep it apart from draws of
// the same object. The kept size stays, as no array changes length.
bool VS_CanvasObj::Recolor(std::vector<VS_KeyColor> list, bool swap) {
    m_clipBoxKnown = false;
    ++m_revision;
    // The search below needs sorted keys. Because the sort is stable, the earlier of two entries
    // with the same key wins: for 5 red, 2 green, 5 blue, group 5 turns red. The list is a copy,
    // so the caller's order is left alone.
    std::stable_sort(list.begin(), list.end(), [](const VS_KeyColor& a, const VS_KeyColor& b) { return a.key < b.key; });
    // The list stays usable through the loop because WriteInt overwrites bytes in place and never
    // resizes the stream.
    const std::vector<VS_CanvasRecord> records = GetRecords();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].GetKind() != Record::kGroup) continue;
        const std::int32_t id = records[i].Int(Record::GroupField::kId);
        const auto found = std::lower_bound(list.begin(), list.end(), id,
                                            [](const VS_KeyColor& entry, std::int32_t key) { return entry.key < key; });
        if (found == list.end() || found->key != id) continue;
        CM_ColorRGBA color = found->color;
        if (swap) std::swap(color.r, color.b);
        // Counts open groups so that the end record of a nested group does not stop the walk
        // early. A group without an end runs to the last record.
        int depth = 1;
        std::size_t j = i + 1;
        for (; j < records.size() && depth > 0; ++j) {
            const VS_CanvasRecord& r = records[j];
            const std::int32_t kind = r.GetKind();
            if (kind == Record::kGroup) {
                ++depth;
            } else if (kind == Record::kEndGroup) {
                --depth;
            } else if (Record::IsIndexedPrimitive(kind) || Record::IsArrayPrimitive(kind)) {
                const bool indexed = Record::IsIndexedPrimitive(kind);
                const std::int32_t start =
                    indexed ? r.Int(Record::IndexedField::kFirstColor) : r.Int(Record::ArrayField::kFirstColor);
                const std::int32_t count =
                    indexed ? r.Int(Record::IndexedField::kColorCount) : r.Int(Record::ArrayField::kColorCount);
                // Draws outside the group that share these colour entries change with it. The
                // range must lie inside the colour array, as it is not checked here.
                if (count > 0) std::fill_n(m_colors.begin() + start, count, color);
            } else if (kind == Record::kTextureFill) {
                // The fill takes the entry's shader key along with its colour; a key of 0 makes it
                // a plain fill on replay.
                WriteInt(r.GetOffset(), Record::TextureFillField::kKey, found->shaderKey);
                const auto index = static_cast<std::size_t>(r.Int(Record::TextureFillField::kColorIndex));
                if (index < m_colors.size()) m_colors[index] = color;
            } else if (kind == Record::kHook6 || kind == Record::kHook7) {
                // Field 0 is the one ColorHook reads back through Unpacked, so both must agree on
                // the packing.
                WriteInt(r.GetOffset(), 0, canvas_detail::Packed(color));
            }
        }
        // Goes on behind the group just done: with the group at 3 and its end at 9, j is 10 and
        // the loop's own step brings i to 10. Nested groups are thereby passed over, so the outer
        // entry's colour holds for them even if their own key is listed.
        i = j - 1;
    }
    // True also when no group matched, so it does not tell whether anything changed.
    return true;
}
