/*
 * Holds one unowned pointer, shared program-wide, that starts out null.
 */
#include "commands/DC_HandleShapes.h"

namespace {
DC_HandleShapes* g_shapes = nullptr;
}

DC_HandleShapes* DC_GetHandleShapes() noexcept { return g_shapes; }

void DC_InstallHandleShapes(DC_HandleShapes* shapes) noexcept { g_shapes = shapes; }
