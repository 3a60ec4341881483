/*
 * Registers BM_KwyBitmap with the persistence layer under its class name and type id.
 */
#include "bitmap/BM_RegisterBitmapTypes.h"

#include "bitmap/BM_KwyBitmap.h"

#include "persistence/CPersistentType.h"

void BM_RegisterBitmapTypes() {
    CPersistentType<BM_KwyBitmap>::Register("BM_KwyBitmap", BM_KwyBitmap::kTypeId);
}
