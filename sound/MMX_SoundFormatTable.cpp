/*
 * Decides by file extension alone what counts as a sound file, and builds the import dialog's
 * filter. One constant table of formats feeds the extension test, the filter and the copies; the
 * movie extensions and the MIME types are lists of their own, so a new format has to be entered in
 * the table and in the MIME list. Extensions are lower-cased before each lookup, because the lists
 * hold lower case only.
 */
#include "sound/MMX_SoundFormatTable.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_StringUtils.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

constexpr const char* kSoundStringTable = "MMX_Strings";

// Extensions of movies whose sound track is read, though no sound kind lists them.
constexpr std::array<std::string_view, 2> kMovieExtensions = {"mov", "moov"};

// The MIME types the media libraries' readers declare for the kinds the program reads.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kMimeTypes = {{
    {"aif", "audio/x-aiff"},
    {"aifc", "audio/x-aiff"},
    {"aiff", "audio/x-aiff"},
    {"au", "audio/basic"},
    {"m4a", "audio/x-m4a"},
    {"mov", "video/quicktime"},
    {"moov", "video/quicktime"},
    {"mp3", "audio/mpeg"},
    {"wav", "audio/x-wav"},
    {"wave", "audio/x-wav"},
}};

// Folds only A to Z, so the result does not depend on the locale.
[[nodiscard]] std::string lowerAnsi(const UT_String& text) {
    std::string narrow = UT_AnsiFromWString(text);
    for (char& c : narrow)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return narrow;
}

// Joins the patterns with blanks in the set's order: "wav" and "wave" give "*.wav *.wave".
[[nodiscard]] UT_String patternsOf(const std::set<std::string>& extensions) {
    UT_String patterns;
    for (const std::string& extension : extensions) {
        if (!patterns.empty()) patterns += u' ';
        patterns += u"*." + UT_WStringFromAnsi(extension);
    }
    return patterns;
}

}  // namespace

// Initialising a local static is thread-safe, and callers may keep the reference.
const MMX_SoundFormatTable& MMX_GetSoundFormatTable() {
    static const MMX_SoundFormatTable table = {
        {"AIFF", {"aif", "aifc", "aiff"}},
        {"MP3 - mpeg1 layer3", {"mp3"}},
        {"SUN uLaw", {"au"}},
        {"Wave", {"wav", "wave"}},
        {"m4a", {"m4a"}},
    };
    return table;
}

bool MMX_CopySoundFormatTable(MMX_SoundFormatTable& target) {
    const MMX_SoundFormatTable& table = MMX_GetSoundFormatTable();
    if (&target != &table) target = table;
    return true;
}

// The comparison is exact after folding: "WAV" matches, ".wav" with its dot does not.
bool MMX_IsSoundExtension(const UT_String& extension) {
    const std::string lower = lowerAnsi(extension);
    for (const auto& [name, extensions] : MMX_GetSoundFormatTable())
        if (extensions.contains(lower)) return true;
    for (const std::string_view movie : kMovieExtensions)
        if (lower == movie) return true;
    return false;
}

// Both outputs are overwritten, even when the result is false.
bool MMX_BuildSoundOpenFilter(UT_String& defaultExtension, UT_String& filter) {
    defaultExtension = u"wav";
    filter.clear();
    const MMX_SoundFormatTable& table = MMX_GetSoundFormatTable();
    if (table.empty()) return false;
    UT_String all;
    UT_String each;
    for (const auto& [name, extensions] : table) {
        const UT_String patterns = patternsOf(extensions);
        if (!all.empty()) all += u' ';
        all += patterns;
        // Each entry closes with the ";;" separator, as in "Wave (*.wav *.wave);;", so the entry
        // for all files can follow directly.
        each += UT_WStringFromAnsi(name) + u" (" + patterns + u");;";
    }
    filter = UT_GetLocalizedString("IDS_MMX_SUPPORTED_FORMATS", kSoundStringTable) + u" (" + all + u");;" + each +
             UT_GetLocalizedString("IDS_MMX_ALL_FILES", kSoundStringTable) + u" (*)";
    return true;
}

// "a.b.WAV" is looked up as "wav". A dot in a folder name leaves a piece such as "x/file", which
// matches nothing. On false, mimeType keeps its old value.
bool MMX_FindMovieImportMIMEType(const UT_String& path, std::string& mimeType) {
    const std::size_t dot = path.rfind(u'.');
    if (dot == UT_String::npos || dot == 0) return false;
    const std::string extension = lowerAnsi(path.substr(dot + 1));
    for (const auto& [known, type] : kMimeTypes) {
        if (extension == known) {
            mimeType = type;
            return true;
        }
    }
    return false;
}
