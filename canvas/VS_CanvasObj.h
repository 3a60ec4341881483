#pragma once
#include "canvas/VS_CanvasRecord.h"
#include "canvas/VS_CanvasTextureObj.h"
#include "canvas/VS_Matrix4.h"
#include "canvas/VS_Shader.h"
#include "canvas/VS_Vec3.h"

#include "platform/CM_ColorRGBA.h"

#include <cstddef>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class VS_Canvas;
class VS_ColorTransform;

// One entry of a recolouring list: the colour (and texture key) that replaces the recorded
// colours of every group carrying the group id.
struct VS_KeyColor {
    std::int32_t key = 0;
    CM_ColorRGBA color;
    std::int32_t shaderKey = 0;
};

// A texture coordinate pair, parallel to the vertices.
struct VS_TexCoord {
    float s = 0.0f;
    float t = 0.0f;
    bool operator==(const VS_TexCoord&) const = default;
};

// An entry of the texture array: a counted reference to a canvas texture, pinned while held.
struct VS_TextureEntry {
    VS_CanvasTextureRef texture;
    bool pinned = false;
};

// A display object: canvas operations recorded once by the primitive builder of a canvas
// (BeginObject .. EndObject) and replayed any number of times. It holds the vertices, colours,
// indices, texture coordinates and textures the records draw from and the record stream, a
// byte array of fixed-size records (sizes by kind, see VS_CanvasRecord::SizeOf) that grows by
// doubling from 512 bytes. Primitives sit in groups carrying a box, an id and flags: a replay
// shows a group only when its flags share a bit with the replay's mask and its box is not
// wholly outside the view. Shared through the texture registry.
class VS_CanvasObj : public VS_Shader {
public:
    explicit VS_CanvasObj(bool colorPerVertex = false) : m_colorPerVertex(colorPerVertex) {}

    // Replays the records on the context's canvas (nothing without one); colours go through
    // the transform when one is given. Only groups whose flags share a bit with the low byte
    // of the mask are shown. With cull set, array primitives whose x-y bounds miss the
    // rectangle cullMin..cullMax (touching counts as meeting) are left out.
    void Draw(VS_RenderContext& context, VS_ColorTransform* transform, bool cull, const VS_Vec3& cullMin,
              const VS_Vec3& cullMax, std::int32_t mask) override;
    // 4 bytes a colour, 12 a vertex, 8 a texture coordinate pair, 2 an index, 4 more, and the
    // textures' own sizes; kept until the object is emptied.
    [[nodiscard]] std::int32_t ComputeSize() const override;
    // Marks the object and empties it for good: arrays, textures and records.
    void SetUnloaded(bool unloaded) override;

    // Whether the colours are stored blue first (as the canvas that recorded it keeps them);
    // a canvas of the other order exchanges red and blue when it draws the object.
    [[nodiscard]] bool IsBlueFirst() const noexcept { return m_blueFirst; }
    // Replaces the colours of the groups whose id is in the list (sorted here by id): every
    // primitive of such a group, nested groups included, takes the entry's colour (red and
    // blue exchanged when swap is set), and its texture fills the entry's texture key.
    bool Recolor(std::vector<VS_KeyColor> list, bool swap);

    // Set by a picking pass when the recorded colours no longer show the palette's colours.
    void SetKeyColorsChanged(bool changed) noexcept { m_keyColorsChanged = changed; }
    [[nodiscard]] bool GetKeyColorsChanged() const noexcept { return m_keyColorsChanged; }
    // Set by the cache manager when it released the object's data.
    [[nodiscard]] bool IsMemoryReleased() const noexcept { return IsUnloaded(); }
    // The object's number, unique in the process, and the count of changes to its records and
    // colours (recording, recolouring, unloading): a picture kept of the object shows it while
    // both are what they were when it was made.
    [[nodiscard]] std::uint64_t GetSerial() const noexcept { return m_serial; }
    [[nodiscard]] std::uint32_t GetRevision() const noexcept { return m_revision; }

    [[nodiscard]] bool IsColorPerVertex() const noexcept { return m_colorPerVertex; }
    [[nodiscard]] const std::vector<VS_Vec3>& GetVertices() const noexcept { return m_vertices; }
    [[nodiscard]] const std::vector<CM_ColorRGBA>& GetColors() const noexcept { return m_colors; }
    [[nodiscard]] const std::vector<std::int32_t>& GetIndices() const noexcept { return m_indices; }
    [[nodiscard]] const std::vector<VS_TexCoord>& GetTexCoords() const noexcept { return m_texCoords; }
    [[nodiscard]] const std::vector<VS_TextureEntry>& GetTextures() const noexcept { return m_textures; }

    // ---- The record stream.
    [[nodiscard]] std::size_t GetStreamSize() const noexcept { return m_used; }
    [[nodiscard]] std::size_t GetStreamCapacity() const noexcept { return m_stream.size(); }
    [[nodiscard]] const std::uint8_t* GetStreamData() const noexcept { return m_stream.data(); }
    // The records in order.
    [[nodiscard]] std::vector<VS_CanvasRecord> GetRecords() const;
    // Records of the kind.
    [[nodiscard]] std::size_t Count(std::int32_t kind) const;

    // Appends a record of the kind with its fields zeroed and returns its offset; the builder
    // fills the fields in.
    std::size_t Append(std::int32_t kind);
    // Appends a record of the kind whose first fields take the values given (count of them,
    // at most the kind's fields), the rest zeroed, and returns its offset: one call for a
    // whole record.
    std::size_t Append(std::int32_t kind, const std::int32_t* fields, std::size_t count);
    void WriteInt(std::size_t offset, int field, std::int32_t value) noexcept;
    void WriteFloat(std::size_t offset, int field, float value) noexcept;
    void WriteVec(std::size_t offset, int field, const VS_Vec3& v) noexcept;
    void WriteMatrix(std::size_t offset, int field, const VS_Matrix4& m) noexcept;
    // The same by a field's name (VS_CanvasRecord's field enums).
    template <typename Field>
        requires std::is_enum_v<Field>
    void WriteInt(std::size_t offset, Field field, std::int32_t value) noexcept {
        WriteInt(offset, static_cast<int>(field), value);
    }
    template <typename Field>
        requires std::is_enum_v<Field>
    void WriteVec(std::size_t offset, Field field, const VS_Vec3& v) noexcept {
        WriteVec(offset, static_cast<int>(field), v);
    }

private:
    // The box of the vertices, when a replay draws nothing but them under its own matrices
    // (then a clip's drawing stays inside it).
    [[nodiscard]] std::optional<std::pair<VS_Vec3, VS_Vec3>> ClipBox() const;
    [[nodiscard]] std::optional<std::pair<VS_Vec3, VS_Vec3>> FindClipBox() const;

    friend class VS_CanvasObjBuilder;
    class Replay;

    // Bytes of the stream beyond the records are never read: growing it leaves them as the
    // allocator gives them instead of writing zeros over memory about to be written.
    template <class T>
    struct UninitialisedAllocator : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = UninitialisedAllocator<U>;
        };
        UninitialisedAllocator() noexcept = default;
        template <class U>
        UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
        template <class U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    using Stream = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

    // Grows the stream (doubling from 512 bytes) until a record of the size fits.
    void MakeRoom(std::size_t size);
    // A 4-byte little-endian value.
    static void PutWord(std::uint8_t* at, std::uint32_t value) noexcept {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(at, &value, 4);
        } else {
            for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }

    std::vector<VS_Vec3> m_vertices;
    std::vector<CM_ColorRGBA> m_colors;
    std::vector<std::int32_t> m_indices;
    std::vector<VS_TexCoord> m_texCoords;
    std::vector<VS_TextureEntry> m_textures;
    bool m_colorPerVertex = false;
    Stream m_stream;  // its size is the capacity
    std::size_t m_used = 0;
    mutable std::int32_t m_cachedSize = 0;  // 0: compute again
    bool m_keyColorsChanged = false;
    bool m_blueFirst = false;  // the colours are stored blue first (the builder's order)
    // ClipBox's answer, kept until the records or the arrays change.
    mutable std::optional<std::pair<VS_Vec3, VS_Vec3>> m_clipBox;
    mutable bool m_clipBoxKnown = false;
    std::uint64_t m_serial = NextSerial();
    std::uint32_t m_revision = 0;

    static std::uint64_t NextSerial() noexcept;
};

using VS_CanvasObjRef = UT_SharePtr<VS_CanvasObj>;

// Inline: the recording appends a record for every primitive and group.
inline std::size_t VS_CanvasObj::Append(std::int32_t kind, const std::int32_t* fields, std::size_t count) {
    const std::size_t size = VS_CanvasRecord::SizeOf(kind);
    if (m_used + size >= m_stream.size()) MakeRoom(size);
    m_clipBoxKnown = false;
    ++m_revision;
    std::uint8_t* at = m_stream.data() + m_used;
    PutWord(at, static_cast<std::uint32_t>(kind));
    const std::size_t room = (size - 4) / 4;
    if (count > room) count = room;
    // Word by word: records are a few words long, too short for a call to a block copy.
    std::size_t i = 0;
    for (; i < count; ++i) PutWord(at + 4 + 4 * i, static_cast<std::uint32_t>(fields[i]));
    for (; i < room; ++i) PutWord(at + 4 + 4 * i, 0);
    const std::size_t offset = m_used;
    m_used += size;
    return offset;
}
