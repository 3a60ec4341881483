/*
 * Holds one function pointer for the whole program, null until the setter stores one.
 */
#include "scene/AS_CellCreation.h"

namespace {

AS_CreateCellsFunction createCells = nullptr;

}  // namespace

void AS_SetCreateCellsFunction(AS_CreateCellsFunction function) noexcept { createCells = function; }

AS_CreateCellsFunction AS_GetCreateCellsFunction() noexcept { return createCells; }
