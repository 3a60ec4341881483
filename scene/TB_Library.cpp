/*
 * Forwards the scene model's library calls to two process-wide callbacks, which start empty and
 * are replaced through the setters.
 */
#include "scene/TB_Library.h"

#include <utility>

namespace {
// Built on first use, so a setter may run even during another source file's static initialisation.
TB_Library::PathFinder& Finder() {
    static TB_Library::PathFinder finder;
    return finder;
}
TB_Library::AddedFilesExtractor& templateFilesExtractor() {
    static TB_Library::AddedFilesExtractor extractor;
    return extractor;
}
}  // namespace

TB_Node* TB_Library::FindByPath(const UT_String& path, bool localBank) {
    const PathFinder& finder = Finder();
    return finder ? finder(path, localBank) : nullptr;
}

void TB_Library::SetPathFinder(PathFinder finder) {
    Finder() = std::move(finder);
}

void TB_Library::SetAddedFilesExtractor(AddedFilesExtractor extractor) {
    templateFilesExtractor() = std::move(extractor);
}

const TB_Library::AddedFilesExtractor& TB_Library::GetAddedFilesExtractor() { return templateFilesExtractor(); }

void TB_ExtractTemplateAddedFiles(const UT_String& path) {
    const TB_Library::AddedFilesExtractor& extractor = templateFilesExtractor();
    // Calling an empty std::function throws std::bad_function_call, hence the test; an empty path
    // is ignored as well.
    if (extractor && !path.empty()) extractor(path);
}
