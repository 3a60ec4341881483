#include "scene/TB_Library.h"

#include <utility>

namespace {
TB_Library::PathFinder& Finder() {
    static TB_Library::PathFinder finder;
    return finder;
}
}  // namespace

TB_Node* TB_Library::FindByPath(const UT_String& path, bool localBank) {
    const PathFinder& finder = Finder();
    return finder ? finder(path, localBank) : nullptr;
}

void TB_Library::SetPathFinder(PathFinder finder) {
    Finder() = std::move(finder);
}
