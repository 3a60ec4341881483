#include "functions/CUIControlPoint.h"

#include "persistence/DB_Archive.h"

void CUIControlPoint::Load(DB_Archive& archive) {
    C2DPoint::Load(archive);
    m_tag = archive.ReadInt16();
}

void CUIControlPoint::Store(DB_Archive& archive) const {
    C2DPoint::Store(archive);
    archive.WriteInt16(m_tag);
}
