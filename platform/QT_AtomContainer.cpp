#include "platform/QT_AtomContainer.h"

#include "platform/QT_Exception.h"

#include <algorithm>
#include <cstring>
#include <new>

void QT_AtomContainer::SetData(const void* bytes, std::size_t size) {
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    m_data.assign(first, first + size);
}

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
