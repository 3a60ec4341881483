/*
 * Holds the tree operations, a two-step lookup by type for single values, and a recursive writer
 * and reader for the byte form. The lookup functions copy or change existing atoms and create
 * none, so a caller builds both levels with AddChild first. putAtom and AtomReader::Read have to
 * agree on the order of the fields; a change to one needs the same change in the other.
 */
#include "platform/QT_AtomContainer.h"

#include "platform/QT_Exception.h"

#include <algorithm>
#include <cstring>
#include <new>

void QT_AtomContainer::SetData(const void* bytes, std::size_t size) {
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    m_data.assign(first, first + size);
}

// Types and ids may repeat. FindChild returns the first child of a type, so later ones are reached
// through GetChildren.
QT_AtomContainer& QT_AtomContainer::AddChild(std::uint32_t type, std::int32_t id) {
    return m_children.emplace_back(type, id);
}

const QT_AtomContainer* QT_AtomContainer::FindChild(std::uint32_t type) const noexcept {
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [type](const QT_AtomContainer& child) { return child.m_type == type; });
    return found != m_children.end() ? &*found : nullptr;
}

QT_AtomContainer* QT_AtomContainer::FindChild(std::uint32_t type) noexcept {
    return const_cast<QT_AtomContainer*>(std::as_const(*this).FindChild(type));
}

namespace {

const QT_AtomContainer* findAtom(const QT_AtomContainer& container, std::uint32_t outerType, std::uint32_t innerType) {
    // Only the first outer atom is searched: if it lacks the inner type, a second outer atom that
    // has it is not tried.
    const QT_AtomContainer* outer = container.FindChild(outerType);
    return outer ? outer->FindChild(innerType) : nullptr;
}

}  // namespace

bool QT_GetAtomDataHandle(const QT_AtomContainer& container, std::uint32_t outerType, std::uint32_t innerType,
                          QT_Handle& handle) {
    const QT_AtomContainer* atom = findAtom(container, outerType, innerType);
    if (atom == nullptr) return false;
    const std::vector<std::uint8_t>& data = atom->GetData();
    try {
        if (handle.IsEmpty()) {
            handle.FromBytes(data.data(), data.size());
        } else {
            handle.SetSize(data.size());
            // The data pointer of an empty vector may be null, which memcpy does not accept even
            // for zero bytes.
            if (!data.empty()) std::memcpy(handle.GetBytes(), data.data(), data.size());
        }
    } catch (const QT_Exception&) {
        return false;
    }
    return true;
}

bool QT_GetAtomData(const QT_AtomContainer& container, std::uint32_t outerType, std::uint32_t innerType,
                    std::size_t size, void* buffer) {
    const QT_AtomContainer* atom = findAtom(container, outerType, innerType);
    if (atom == nullptr || atom->GetData().size() != size) return false;
    if (size != 0) std::memcpy(buffer, atom->GetData().data(), size);
    return true;
}

void QT_SetAtomData(QT_AtomContainer& container, std::uint32_t outerType, std::uint32_t innerType, std::size_t size,
                    const void* data) {
    QT_AtomContainer* outer = container.FindChild(outerType);
    QT_AtomContainer* atom = outer ? outer->FindChild(innerType) : nullptr;
    if (atom == nullptr) throw QT_Exception(QT_Exception::kNullResult);
    try {
        atom->SetData(data, size);
    } catch (const std::bad_alloc&) {
        throw QT_Exception(QT_Exception::kMemoryFull);
    }
}

namespace {

constexpr int kMaxAtomDepth = 16;
constexpr std::size_t kAtomHeaderBytes = 16;

void putWord(std::string& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((value >> shift) & 0xffu));
}

// The sizes come before the data so that the reader knows how far to go. An atom with 3 data bytes
// and one empty child takes 16 + 3 + 16 = 35 bytes.
void putAtom(std::string& bytes, const QT_AtomContainer& atom) {
    putWord(bytes, atom.GetType());
    putWord(bytes, static_cast<std::uint32_t>(atom.GetId()));
    putWord(bytes, static_cast<std::uint32_t>(atom.GetData().size()));
    putWord(bytes, static_cast<std::uint32_t>(atom.GetChildren().size()));
    bytes.append(reinterpret_cast<const char*>(atom.GetData().data()), atom.GetData().size());
    for (const QT_AtomContainer& child : atom.GetChildren()) putAtom(bytes, child);
}

class AtomReader {
public:
    explicit AtomReader(const std::string& bytes) noexcept : m_bytes(bytes) {}

    bool Read(QT_AtomContainer& atom, int depth) {
        // The offset never passes the end, as each advance follows a check, so this unsigned
        // difference cannot wrap.
        if (depth > kMaxAtomDepth || m_bytes.size() - m_offset < kAtomHeaderBytes) return false;
        const std::uint32_t type = word();
        const auto id = static_cast<std::int32_t>(word());
        const std::uint32_t size = word();
        const std::uint32_t children = word();
        if (m_bytes.size() - m_offset < size) return false;
        atom = QT_AtomContainer(type, id);
        atom.SetData(m_bytes.data() + m_offset, size);
        m_offset += size;
        // Every child takes at least its header: a count beyond the bytes left is false at once.
        if (children > (m_bytes.size() - m_offset) / kAtomHeaderBytes) return false;
        // With 40 bytes left, the check above lets at most 40 / 16 = 2 children through, so a huge
        // count cannot start a long loop.
        for (std::uint32_t i = 0; i < children; ++i) {
            QT_AtomContainer child;
            if (!Read(child, depth + 1)) return false;
            addChild(atom, std::move(child));
        }
        return true;
    }

    [[nodiscard]] bool AtEnd() const noexcept { return m_offset == m_bytes.size(); }

private:
    std::uint32_t word() noexcept {
        std::uint32_t value = 0;
        // The cast keeps a byte such as 0x80 from being sign-extended where char is signed, which
        // would set the upper bits of the value. Read has already checked that the four bytes are
        // there.
        for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(m_bytes[m_offset++]);
        return value;
    }

    static void addChild(QT_AtomContainer& parent, QT_AtomContainer child) {
        QT_AtomContainer& added = parent.AddChild(child.GetType(), child.GetId());
        added = std::move(child);
    }

    // Held by reference, so the string has to outlive the reader.
    const std::string& m_bytes;
    // Shared by all levels of the recursion: once a child is read, it stands at the header of the
    // next sibling.
    std::size_t m_offset = 0;
};

}  // namespace

std::string QT_AtomContainerToBytes(const QT_AtomContainer& container) {
    std::string bytes;
    putAtom(bytes, container);
    return bytes;
}

bool QT_AtomContainerFromBytes(const std::string& bytes, QT_AtomContainer& container) {
    AtomReader reader(bytes);
    // Read can leave a partly filled atom when it fails, so it works on a local one, and the
    // container changes only after the whole input is accepted.
    QT_AtomContainer read;
    if (!reader.Read(read, 0) || !reader.AtEnd()) return false;
    container = std::move(read);
    return true;
}
