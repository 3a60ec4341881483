#pragma once
#include "persistence/CPersistentObjBase.h"

#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

// A palette entry: a named persistent object with a 64-bit id, the base of colours and
// textures. Drawings hold entry ids only and resolve them through their project's palette
// list. Stored form of this part: the name, then the id.
class CM_BaseColorObj : public CPersistentObjBase {
public:
    // Empty name, the id with all bits set (no id).
    CM_BaseColorObj();
    // Takes the id when keepId is set, else a new one.
    CM_BaseColorObj(const UT_String& name, const UT_UniqueId& id, bool keepId);
    CM_BaseColorObj(const CM_BaseColorObj&) = delete;
    CM_BaseColorObj& operator=(const CM_BaseColorObj&) = delete;
    ~CM_BaseColorObj() override = default;

    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] virtual bool IsTexture() const = 0;
    [[nodiscard]] virtual bool IsOpaque(const UT_UniqueId& version) const = 0;

    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }
    void SetName(const UT_String& name) { m_name = name; }
    [[nodiscard]] const UT_UniqueId& GetId() const noexcept { return m_id; }
    // Only the colour recovery gives an entry another id after construction.
    void SetId(const UT_UniqueId& id) noexcept { m_id = id; }

private:
    UT_String m_name;
    UT_UniqueId m_id;
};
