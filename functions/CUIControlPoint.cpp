/*
 * Saves handle points in single precision, so a position held in double may come back slightly
 * rounded.
 */
#include "functions/CUIControlPoint.h"

#include "persistence/DB_Archive.h"

void CUIControlPoint::Load(DB_Archive& archive) {
    float px = 0;
    float py = 0;
    archive.ReadValues(px, py, m_tag);
    Set(px, py);
}

void CUIControlPoint::Store(DB_Archive& archive) const {
    archive.WriteValues(static_cast<float>(x), static_cast<float>(y), m_tag);
}
