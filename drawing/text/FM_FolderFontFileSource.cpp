/*
 * Lists the font files below the system folders and then the user's own. Because the folders keep
 * this order and a later face wins, a user's font replaces a system font of the same family and
 * style.
 */
#include "drawing/text/FM_FontFileSource.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {
// Folders deeper than this are not followed: font folders are shallow, and a link cycle ends.
constexpr int kMaxFolderDepth = 8;
}  // namespace

std::vector<std::string> FM_FolderFontFileSource::GetFontFolders() {
    std::vector<std::string> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
    // Without an absolute HOME the user folders are left out.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        folders.push_back(std::string(home) + "/.local/share/fonts");
        folders.push_back(std::string(home) + "/.fonts");
    }
    return folders;
}

std::vector<std::string> FM_FolderFontFileSource::GetFontFiles() const {
    namespace fs = std::filesystem;
    std::vector<std::string> result;
    for (const std::string& folder : GetFontFolders()) {
        std::error_code error;
        std::vector<std::string> found;
        // A folder that is missing sets the error and yields no files; an error during the walk
        // ends it but keeps the files found so far.
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            // Entries directly in the folder have depth 0, so a directory met at depth 8 is not
            // entered.
            if (it.depth() >= kMaxFolderDepth) it.disable_recursion_pending();
            std::error_code typeError;
            if (it->is_regular_file(typeError)) found.push_back(it->path().string());
        }
        std::sort(found.begin(), found.end());
        result.insert(result.end(), found.begin(), found.end());
    }
    return result;
}
