/*
 * Keeps the global current-cell object and a plain pointer to it, so that FindGlobal can report
 * the object without creating it.
 */
#include "scene/AS_CellIteratorObservable.h"

namespace {
AS_CellIteratorObservable* g_globalCurrentCell = nullptr;
}  // namespace

AS_CellIteratorObservable::~AS_CellIteratorObservable() {
    // Copies are destroyed too; only the global object's own end may clear the pointer.
    if (g_globalCurrentCell == this) g_globalCurrentCell = nullptr;
}

AS_CellIteratorObservable& AS_CellIteratorObservable::operator=(const AS_CellIteratorObservable& other) {
    AS_CommonCellIteratorOb::operator=(other);
    return *this;
}

AS_CellIteratorObservable& AS_CellIteratorObservable::GetGlobal() {
    static AS_CellIteratorObservable global;
    g_globalCurrentCell = &global;
    return global;
}

AS_CellIteratorObservable* AS_CellIteratorObservable::FindGlobal() noexcept {
    return g_globalCurrentCell;
}
