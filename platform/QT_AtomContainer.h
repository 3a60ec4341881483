#pragma once
#include "platform/QT_Handle.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Settings of the media layer (such as those of an export) as a tree of typed atoms. Each
// atom has a four-character type, an id, its own bytes and its children, in the order they
// were added. The container itself is the root atom (type 0). A plain value.
class QT_AtomContainer {
public:
    QT_AtomContainer() = default;
    QT_AtomContainer(std::uint32_t type, std::int32_t id) noexcept : m_type(type), m_id(id) {}

    [[nodiscard]] std::uint32_t GetType() const noexcept { return m_type; }
    [[nodiscard]] std::int32_t GetId() const noexcept { return m_id; }
    [[nodiscard]] const std::vector<std::uint8_t>& GetData() const noexcept { return m_data; }
    void SetData(std::vector<std::uint8_t> data) { m_data = std::move(data); }
    void SetData(const void* bytes, std::size_t size);

    [[nodiscard]] const std::vector<QT_AtomContainer>& GetChildren() const noexcept { return m_children; }
    // Appends a child and returns it; references to earlier children may no longer hold.
    QT_AtomContainer& AddChild(std::uint32_t type, std::int32_t id = 1);
    // The first child of the type; null when there is none.
    [[nodiscard]] const QT_AtomContainer* FindChild(std::uint32_t type) const noexcept;
    [[nodiscard]] QT_AtomContainer* FindChild(std::uint32_t type) noexcept;

    bool operator==(const QT_AtomContainer&) const = default;

private:
    std::uint32_t m_type = 0;
    std::int32_t m_id = 1;
    std::vector<std::uint8_t> m_data;
    std::vector<QT_AtomContainer> m_children;
};

// The atom these address is the first child of the inner type inside the first child of the
// outer type of the container.

// Copies the atom's bytes into the handle (a new block when it was empty); false when the
// atom is missing or the copy fails.
[[nodiscard]] bool QT_GetAtomDataHandle(const QT_AtomContainer& container, std::uint32_t outerType,
                                        std::uint32_t innerType, QT_Handle& handle);
// Copies the atom's bytes into the buffer; false when the atom is missing or does not hold
// exactly size bytes (the buffer is then untouched).
[[nodiscard]] bool QT_GetAtomData(const QT_AtomContainer& container, std::uint32_t outerType,
                                  std::uint32_t innerType, std::size_t size, void* buffer);
// Replaces the atom's bytes; throws QT_Exception with QT_Exception::kNullResult when the
// atom is missing, or kMemoryFull.
void QT_SetAtomData(QT_AtomContainer& container, std::uint32_t outerType, std::uint32_t innerType,
                    std::size_t size, const void* data);

// The byte form of a container, for keeping settings in the preferences. Each atom, the
// root first, is its type, id, data size and child count (four bytes each, big-endian), its
// data, then its children in order.
[[nodiscard]] std::string QT_AtomContainerToBytes(const QT_AtomContainer& container);
// Reads the byte form back; false (the container untouched) for bytes that are not exactly
// one whole atom tree of at most 16 levels.
[[nodiscard]] bool QT_AtomContainerFromBytes(const std::string& bytes, QT_AtomContainer& container);
