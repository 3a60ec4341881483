/*
 * Stores a catalogue root as its name and a block of bytes, without the fields that TB_Node's own
 * Load and Store handle.
 */
#include "scene/TB_CatalogRootNode.h"

#include "scene/detail/opaqueDrawingData.h"

#include "persistence/DB_Archive.h"

TB_CatalogRootNode::TB_CatalogRootNode(const UT_String& name)
    : TB_Node(UT_UniqueId(), name, name, false), m_rootName(name) {}

void TB_CatalogRootNode::Load(DB_Archive& archive) {
    UT_String name = archive.ReadString();
    std::vector<std::uint8_t> data = loadOpaqueDrawingData(archive);
    // Assigned after both reads, so a read that throws leaves the root unchanged.
    m_rootName = std::move(name);
    m_data = std::move(data);
}

void TB_CatalogRootNode::Store(DB_Archive& archive) {
    archive.WriteString(m_rootName);
    storeOpaqueDrawingData(archive, m_data);
}
