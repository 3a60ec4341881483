#pragma once
#include "scene/TB_Node.h"

#include "persistence/CPersistentObjBase.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <vector>

// The root node of a library catalogue and the root object of a catalogue file (file kind 3),
// persistent type 100, "TB_CatalogRootNode". Until the template library reads catalogues,
// the root keeps its name and the rest of its stored form as opaque bytes. Owned by whoever
// made or loaded it.
class TB_CatalogRootNode : public TB_Node, public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 100;

    TB_CatalogRootNode() : TB_CatalogRootNode(UT_String()) {}
    explicit TB_CatalogRootNode(const UT_String& name);

    [[nodiscard]] UT_String GetName() const override { return m_rootName; }
    [[nodiscard]] const std::vector<std::uint8_t>& GetData() const noexcept { return m_data; }
    void SetData(std::vector<std::uint8_t> data) { m_data = std::move(data); }

    // Wide-string name, int32 byte count and the bytes.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

private:
    UT_String m_rootName;
    std::vector<std::uint8_t> m_data;
};
