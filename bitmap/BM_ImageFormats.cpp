// The format tables of image files, the open-file filter and the extension tests.
#include "bitmap/BM_ImageFiles.h"

#include "bitmap/detail/bitmapDiagnostic.h"
#include "bitmap/detail/imageFormatNames.h"

#include "platform/QT_GraphicsExporter.h"
#include "platform/QT_GraphicsImporter.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_StringUtils.h"

#include <exception>

using bitmap_detail::asciiLower;

namespace {

constexpr std::size_t kExporterKeyLength = 3;  // a writer's key: the first three letters of its format
constexpr char kStringTable[] = "BM_Strings";
constexpr std::string_view kNeverListed = "pnt";  // an extension that the filter never offers

// The caller owns the flag and sets it to true before the first pattern; passing the same one to
// several calls keeps single spaces between their patterns. The set yields its extensions sorted,
// so {"tif", "bmp"} appends "*.bmp *.tif".
void appendPatterns(UT_String& text, const std::set<std::string>& extensions, bool& first) {
    for (const std::string& extension : extensions) {
        // Skipped before the flag changes, so {"pnt", "tga"} gives "*.tga" without a leading
        // space.
        if (extension == kNeverListed) continue;
        if (!first) text += u' ';
        first = false;
        text += u"*.";
        text += UT_WStringFromCString(extension);
    }
}

}  // namespace

bool BM_IsQuickTimeImageSupportAvailable() { return !BM_GetGraphicsExporters().empty(); }

const BM_GraphicsExporters& BM_GetGraphicsExporters() {
    static const BM_GraphicsExporters exporters = [] {
        BM_GraphicsExporters table;
        for (const std::string& format : QT_GraphicsExporter::GetFormats())
            table.emplace(asciiLower(format.substr(0, kExporterKeyLength)), format);  // the first one found stays
        // Entered last, and emplace never replaces: a listed format with the same key keeps its
        // place. This entry also means the table is never empty.
        table.emplace(std::string(bitmap_detail::kOwnTgaWriter), std::string(bitmap_detail::kOwnTgaWriter));
        return table;
    }();
    return exporters;
}

const BM_ImporterFormats& BM_GetImporterFormats() {
    static const BM_ImporterFormats importers = [] {
        BM_ImporterFormats table;
        // A list of extensions already entered under another description is not entered again.
        std::set<std::string> seenLists;
        // Caught inside the initialiser, a failure partway leaves the formats read so far as the
        // table for the whole run; if it escaped, the static would stay unset and the next call
        // would start again.
        try {
            for (const QT_GraphicsImporter::Format& format : QT_GraphicsImporter::GetFormats()) {
                std::string list;
                std::set<std::string> extensions;
                for (const std::string& extension : format.extensions) {
                    // The comma keeps different lists apart: {"ab", "c"} gives "ab,c," but {"a",
                    // "bc"} gives "a,bc,". Order counts too, as the list is compared as text.
                    list += extension + ',';
                    // An empty extension would put a bare "*." into the filter.
                    if (!extension.empty()) extensions.insert(extension);
                }
                if (!seenLists.insert(list).second) continue;
                // A description that comes again with a different list replaces the earlier set.
                table[format.description] = std::move(extensions);
            }
        } catch (const std::exception& error) {
            bitmapDiagnostic(error.what());  // the table keeps what it has
        }
        return table;
    }();
    return importers;
}

bool BM_CopyImporterFormats(BM_ImporterFormats& destination) {
    // A full copy, so changes to it never reach the shared table.
    destination = BM_GetImporterFormats();
    return true;
}

bool BM_GetMimeTypeForExtension(const std::string& extension, std::string& mimeType) {
    const std::optional<std::string> mime = QT_GraphicsImporter::GetMimeTypeForExtension(extension);
    // The output string keeps its old value here.
    if (!mime) return false;
    mimeType = *mime;
    return true;
}

bool BM_IsImportableImageExtension(const UT_String& extension) {
    if (!BM_IsQuickTimeImageSupportAvailable() || extension.empty()) return false;
    const std::string lower = asciiLower(UT_CStringFromWString(extension));
    for (const auto& [description, extensions] : BM_GetImporterFormats())
        if (extensions.count(lower) != 0) return true;
    return false;
}

bool BM_IsImportableImageFile(const UT_String& path) {
    const std::size_t slash = path.find_last_of(u"/\\");
    const std::size_t nameStart = slash == UT_String::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind(u'.');
    // A dot in a folder name is no extension: in "/a.b/pic" the dot is at 2 and the name starts at
    // 5. A name ending in a dot passes on an empty extension, which is refused there.
    if (dot == UT_String::npos || dot < nameStart) return false;
    return BM_IsImportableImageExtension(path.substr(dot + 1));
}

bool BM_GetImageFileFilterFor(const BM_ImporterFormats& formats, UT_String& defaultExtension, UT_String& filter) {
    defaultExtension = u"bmp";
    if (formats.empty()) return false;
    UT_String text = UT_GetLocalizedString("IDS_BM_SUPPORTED_IMAGE_FORMATS", kStringTable) + u" (";
    // One flag for all formats makes a single list: formats A {"bmp"} and B {"tif"} give "(*.bmp
    // *.tif);;A (*.bmp);;B (*.tif);;" after the label.
    bool first = true;
    for (const auto& [description, extensions] : formats) appendPatterns(text, extensions, first);
    text += u");;";
    for (const auto& [description, extensions] : formats) {
        text += UT_WStringFromCString(description) + u" (";
        // Started afresh, as each group has its own parentheses.
        bool firstOfFormat = true;
        appendPatterns(text, extensions, firstOfFormat);
        text += u");;";
    }
    text += UT_GetLocalizedString("IDS_BM_ALL_FILES", kStringTable) + u" (*)";
    filter = std::move(text);
    return true;
}

bool BM_GetImageFileFilter(UT_String& defaultExtension, UT_String& filter) {
    return BM_GetImageFileFilterFor(BM_GetImporterFormats(), defaultExtension, filter);
}
