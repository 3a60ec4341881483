/*
 * Neither direction touches the archive; data written by one must be read by the other.
 */
#include "drawing/GR_TextLayer.h"

void GR_TextLayer::Store(DB_Archive& /*archive*/) const {}

void GR_TextLayer::Load(DB_Archive& /*archive*/) {}
