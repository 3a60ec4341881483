#pragma once
#include "scene/AS_CellIteratorObservable.h"

namespace views_detail {

// The frame the global cell iterator stands on; the first frame while there is none.
inline double CurrentFrame() {
    const AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal();
    return cell != nullptr ? cell->GetCurrentFrame() : 0.0;
}

}  // namespace views_detail
