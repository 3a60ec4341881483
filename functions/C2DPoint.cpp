/*
 * Converts a point between its doubles in memory and archive floats, so storing can lose
 * precision.
 */
#include "functions/C2DPoint.h"

#include "persistence/DB_Archive.h"

void C2DPoint::Load(DB_Archive& archive) {
    float px = 0;
    float py = 0;
    archive.ReadValues(px, py);
    Set(px, py);
}

void C2DPoint::Store(DB_Archive& archive) const {
    archive.WriteValues(static_cast<float>(x), static_cast<float>(y));
}
