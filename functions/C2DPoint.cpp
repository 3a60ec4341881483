#include "functions/C2DPoint.h"

#include "persistence/DB_Archive.h"

void C2DPoint::Load(DB_Archive& archive) {
    const float px = archive.ReadFloat();
    const float py = archive.ReadFloat();
    Set(px, py);
}

void C2DPoint::Store(DB_Archive& archive) const {
    archive.WriteFloat(static_cast<float>(x));
    archive.WriteFloat(static_cast<float>(y));
}
