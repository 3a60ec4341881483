#pragma once
#include "persistence/CPersistentObjBase.h"

#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>

// A library node dragged as a file: the node's id, by which the drop finds its media, and
// its name. Persistent type 71, "DragFile".
class DD_DragFile : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 71;

    DD_DragFile();  // a new unique id, no name
    DD_DragFile(const UT_UniqueId& id, const UT_String& name) : m_id(id), m_name(name) {}

    // The 8-byte id, then the name.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] const UT_UniqueId& GetId() const noexcept { return m_id; }
    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }

private:
    UT_UniqueId m_id;
    UT_String m_name;
};
