/*
 * Stores and restores an entry's name and id, in the same order both ways.
 */
#include "color/CM_BaseColorObj.h"

#include "persistence/DB_Archive.h"

CM_BaseColorObj::CM_BaseColorObj() : m_id(-1) {}

CM_BaseColorObj::CM_BaseColorObj(const UT_String& name, const UT_UniqueId& id, bool keepId)
    : m_name(name), m_id(keepId ? id : UT_UniqueId::New()) {}

void CM_BaseColorObj::Load(DB_Archive& archive) {
    UT_String name = archive.ReadString();
    const UT_UniqueId id = archive.ReadUniqueId();
    // Both reads come first, so a throwing one leaves name and id unchanged.
    m_name = std::move(name);
    m_id = id;
}

void CM_BaseColorObj::Store(DB_Archive& archive) {
    archive.WriteString(m_name);
    archive.WriteUniqueId(m_id);
}
