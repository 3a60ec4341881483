/*
 * Stores the offset as 32 unsigned bits; reading them as signed restores negatives.
 */
#include "scene/DD_DragOffset.h"

#include "persistence/DB_Archive.h"

void DD_DragOffset::Load(DB_Archive& archive) { m_offset = archive.ReadInt32(); }

void DD_DragOffset::Store(DB_Archive& archive) { archive.WriteUInt32(static_cast<std::uint32_t>(m_offset)); }
