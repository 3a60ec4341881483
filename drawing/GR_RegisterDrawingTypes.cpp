/*
 * Ties five drawing classes, the pen style and its list among them, to a name and the class's own
 * kTypeId, with one separate CPersistentType call for each and no state kept here.
 */
#include "drawing/GR_RegisterDrawingTypes.h"

#include "drawing/CPenStyle.h"
#include "drawing/GR_BitmapDrawingObj.h"
#include "drawing/GR_Color.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "persistence/CPersistentType.h"

void GR_RegisterDrawingTypes() {
    CPersistentType<GR_VectorDrawingObj>::Register("VectorDrawingObj", GR_VectorDrawingObj::kTypeId);
    CPersistentType<GR_Color>::Register("GR_Color", GR_Color::kTypeId);
    CPersistentType<GR_BitmapDrawingObj>::Register("BitmapDrawingObj", GR_BitmapDrawingObj::kTypeId);
    CPersistentType<CPenStyle>::Register("CPenStyle", CPenStyle::kTypeId);
    CPersistentType<CPenStyleList>::Register("CPenStyleList", CPenStyleList::kTypeId);
}
