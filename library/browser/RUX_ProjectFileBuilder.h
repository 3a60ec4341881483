#pragma once
#include "scene/document/RUX_PreviewPrjFile.h"

#include "platform/UT_String.h"

#include <vector>

// Lists and filters the project files that the project list views show. Name filters are
// wildcard patterns ("*.zvp") matched case-sensitively against a project's whole path, where
// "*" and "?" also cross folder separators. No state.
class RUX_ProjectFileBuilder {
public:
    virtual ~RUX_ProjectFileBuilder() = default;

    // The entries of the folder that match the filters, sorted by name ignoring case, each as a
    // project file (valid or not); empty when the folder does not exist or cannot be read.
    [[nodiscard]] static std::vector<RUX_PreviewPrjFile> BuildFromFolder(const UT_String& folder,
                                                                         const std::vector<UT_String>& nameFilters);
    // Removes every project whose path matches none of the patterns; no patterns empties the list.
    static void FilterByNames(std::vector<RUX_PreviewPrjFile>& projects, const std::vector<UT_String>& nameFilters);
    [[nodiscard]] static bool MatchesAny(const UT_String& path, const std::vector<UT_String>& nameFilters);
};
