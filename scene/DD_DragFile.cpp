/*
 * Writes a dragged node's id and then its name; Load sets both members only once both are read.
 */
#include "scene/DD_DragFile.h"

#include "persistence/DB_Archive.h"

DD_DragFile::DD_DragFile() : m_id(UT_UniqueId::New()) {}

void DD_DragFile::Store(DB_Archive& archive) { archive.WriteUniqueId(m_id).WriteString(m_name); }

void DD_DragFile::Load(DB_Archive& archive) {
    const UT_UniqueId id = archive.ReadUniqueId();
    UT_String name = archive.ReadString();
    m_id = id;
    m_name = std::move(name);
}
