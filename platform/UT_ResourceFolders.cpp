/*
 * Finds the program's resource files below the application folder, preferring the current
 * language's version. UT_ResolveResourcePath does the search: it takes the application folder and
 * the language folder name, then asks UT_FolderHasEntry about each candidate place. Folder
 * listings and the language name are read once and kept in the state shared by these functions, so
 * changes on disk or of language show only after UT_ResetResourceFolderCaches. The catalog and
 * add-on lists find their top folder this way but read its contents from disk at each call.
 */
#include "platform/UT_ResourceFolders.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_LanguageManager.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace {

constexpr char16_t kFolderSeparator = u'/';
const UT_String kResourcesBase = u"/Resources";
const UT_String kOverwrittenBase = u"/Resources/OverwrittenResources";
const UT_String kEnglishFolder = u"English.lproj";

// Process-wide state of this module: created on first use, kept to the end of the run.
struct ResourceFolderState {
    std::optional<UT_String> applicationFolder;               // set by UT_SetApplicationFolder
    std::map<UT_String, std::set<UT_String>> listings;        // folder path -> names in it
    std::optional<std::string> languageFolderName;            // fixed by the first resolution
};

ResourceFolderState& state() {
    static ResourceFolderState s;
    return s;
}

UT_String programFolder() {
    QString file;
    // Qt knows the program's path only once an application object exists. Before that, the link
    // /proc/self/exe, which Linux points at the running program, gives it.
    if (QCoreApplication::instance()) file = QCoreApplication::applicationFilePath();
    if (file.isEmpty()) file = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (file.isEmpty()) return {};
    return UT_WStringFromQString(QFileInfo(file).absolutePath());
}

// A folder that is missing or cannot be read gives an empty set, which is kept like any other, so
// a folder created later stays unseen until the caches are reset. The returned reference survives
// further insertions into the map but not that reset.
const std::set<UT_String>& listing(const UT_String& folder) {
    auto& listings = state().listings;
    const auto found = listings.find(folder);
    if (found != listings.end()) return found->second;
    std::set<UT_String> names;
    const QDir dir(UT_QStringFromWString(folder));
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : entries) {
        // Names that start with a dot are left out, so no lookup finds a hidden entry, nor "."
        // itself.
        if (!name.startsWith(QLatin1Char('.'))) names.insert(UT_WStringFromQString(name));
    }
    return listings.emplace(folder, std::move(names)).first->second;
}

UT_String withSlashes(UT_String text) {
    std::replace(text.begin(), text.end(), u'\\', kFolderSeparator);
    return text;
}

// Entries of folder matching the pattern, in name order ignoring case.
QStringList sortedEntries(const QString& folder, const QString& pattern, QDir::Filters filters) {
    QDir dir(folder);
    // An empty list of name filters lets every name through, which is how the catalog search asks
    // for all sub-folders.
    dir.setNameFilters(pattern.isEmpty() ? QStringList() : QStringList{pattern});
    dir.setFilter(filters | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

}  // namespace

UT_String UT_GetApplicationFolder() {
    const auto& folder = state().applicationFolder;
    return folder ? *folder : programFolder();
}

// Empty text goes back to the program's own folder. The kept listings stay, being stored by full
// path, and so does a language folder name that was already chosen.
void UT_SetApplicationFolder(const UT_String& folder) {
    if (folder.empty()) state().applicationFolder.reset();
    else state().applicationFolder = folder;
}

static UT_String underApplication(const UT_String& tail) {
    const UT_String app = UT_GetApplicationFolder();
    // Without an application folder the result must be empty, or the tail alone would name a
    // folder at the root of the file system, such as "/Resources".
    return app.empty() ? UT_String() : app + tail;
}

UT_String UT_GetResourcesFolder() { return underApplication(kResourcesBase); }
UT_String UT_GetOverwrittenResourcesFolder() { return underApplication(kOverwrittenBase); }
UT_String UT_GetStylesFolder() { return underApplication(u"/Resources/Styles/"); }
UT_String UT_GetTutorialsFolder() { return underApplication(u"/Tutorials/"); }

// The first call settles the name for every later one, whatever baseFolder that call passes, until
// the caches are reset.
std::string UT_GetLanguageFolderName(const UT_String& baseFolder) {
    auto& stored = state().languageFolderName;
    if (!stored) {
        const UT_String name = UT_LanguageManager::Instance().GetCurrentLanguage().folderName;
        stored = PL_FileSpec(baseFolder + kFolderSeparator + name).IsSet() ? UT_CStringFromWString(name)
                                                                      : UT_CStringFromWString(kEnglishFolder);
    }
    return *stored;
}

bool UT_FolderHasEntry(const UT_String& folder, const UT_String& subFolder, const UT_String& name) {
    // Both "." and an empty sub-folder mean the folder itself, and using its plain path lets them
    // share one kept listing.
    const UT_String path = subFolder == u"." || subFolder.empty() ? folder : UT_String(folder + kFolderSeparator + subFolder);
    return listing(path).contains(name);
}

// Looks in the language folder, then in the base itself, then in the English folder, and returns
// the first place that lists the file. For "Icons\Save.png" with the language folder
// "German.lproj", it asks for "Save.png" in "German.lproj/Icons", "Icons" and
// "English.lproj/Icons" below the base, and appends "Icons/Save.png" to the place that has it.
// Empty when no place does.
UT_String UT_ResolveResourcePath(const UT_String& relativePath, const UT_String& base) {
    const UT_String app = UT_GetApplicationFolder();
    if (app.empty()) return {};
    const UT_String b = app + base;
    const UT_String relative = withSlashes(relativePath);
    const std::size_t cut = relative.rfind(kFolderSeparator);
    const UT_String folderPart = cut == UT_String::npos ? UT_String(u".") : relative.substr(0, cut);
    const UT_String filePart = cut == UT_String::npos ? relative : relative.substr(cut + 1);

    const UT_String language = UT_WStringFromCString(UT_GetLanguageFolderName(b));
    // With no language name these starting values make the first lookup the same as the second, so
    // the search needs no separate case.
    UT_String languageSub = folderPart;
    UT_String languagePlace = b;
    if (!language.empty()) {
        languageSub = folderPart == u"." ? language : UT_String(language + kFolderSeparator + folderPart);
        languagePlace = b + kFolderSeparator + language;
    }
    if (UT_FolderHasEntry(b, languageSub, filePart)) return languagePlace + kFolderSeparator + relative;
    if (UT_FolderHasEntry(b, folderPart, filePart)) return b + kFolderSeparator + relative;
    const UT_String english = b + kFolderSeparator + kEnglishFolder;
    if (UT_FolderHasEntry(english, folderPart, filePart)) return english + kFolderSeparator + relative;
    // Listings never hold ".", so a request for "." falls through to here and gets the base
    // folder.
    if (filePart == u".") return b;
    return {};
}

UT_String UT_GetResourcePath(const UT_String& relativePath) {
    return UT_ResolveResourcePath(relativePath, kResourcesBase);
}

UT_String UT_GetOverwrittenResourcePath(const UT_String& relativePath) {
    return UT_ResolveResourcePath(relativePath, kOverwrittenBase);
}

UT_String UT_GetZuvezavIdFolder() { return UT_GetResourcePath(u"ZuvezavId"); }

// Collects the "*.kxc" entries that lie exactly one folder below each of the two template folders;
// entries directly in those folders or deeper down are not found. A template folder that does not
// resolve is passed over.
std::vector<UT_String> UT_GetTemplateCatalogFiles() {
    std::vector<UT_String> found;
    for (const char16_t* relative : {u"Templates", u"LocalizedTemplates"}) {
        const UT_String folder = UT_GetResourcePath(relative);
        if (folder.empty()) continue;
        const QString base = UT_QStringFromWString(folder);
        for (const QString& sub : sortedEntries(base, {}, QDir::Dirs)) {
            const QString subPath = QDir(base).absoluteFilePath(sub);
            for (const QString& entry : sortedEntries(subPath, QStringLiteral("*.kxc"), QDir::AllEntries))
                found.push_back(UT_WStringFromQString(subPath + QDir::separator() + entry));
        }
    }
    // The sort key is the name of the folder that holds the file, or empty text when the path has
    // no component to remove.
    const auto holderName = [](const UT_String& path) {
        PL_FileSpec holder(path);
        if (holder.RemoveLastComponent() != 0) return UT_String();
        return holder.GetFileName(true);
    };
    // The sort must be stable: files whose folders have the same name keep the order in which they
    // were found, "Templates" before "LocalizedTemplates" and by name within a folder.
    std::stable_sort(found.begin(), found.end(),
                     [&](const UT_String& a, const UT_String& b) { return holderName(a) < holderName(b); });
    return found;
}

std::vector<UT_String> UT_GetAddOnFiles() {
    std::vector<UT_String> found;
    const UT_String folder = UT_GetResourcePath(u"add-ons");
    if (folder.empty()) return found;
    const QString base = UT_QStringFromWString(folder);
    for (const QString& entry : sortedEntries(base, QStringLiteral("*.xml"), QDir::AllEntries | QDir::System)) {
        const QFileInfo info(QDir(base).absoluteFilePath(entry));
        // The filter above also lets through folders and broken links whose names end in ".xml";
        // this test drops them, along with files that the user cannot read.
        if (info.isFile() && info.isReadable()) found.push_back(UT_WStringFromQString(info.absoluteFilePath()));
    }
    return found;
}

int UT_GetDirectionCursorId(double angleDegrees) {
    static constexpr int kCursorIds[12] = {51, 52, 53, 54, 55, 56, 57, 62, 61, 60, 59, 58};
    constexpr double kStep = 7.5;  // half of the 15 degrees that each cursor covers
    // NaN and infinities must leave here, because converting them to int below would be undefined.
    if (!std::isfinite(angleDegrees)) return kCursorIds[0];
    // Whole turns change nothing; fmod keeps the sign, so the truncation below still
    // rounds towards zero as for the unreduced angle.
    const double a = std::fmod(angleDegrees, 360.0);
    // Rounds to the nearest multiple of 7.5 degrees: 20 / 7.5 + 0.5 is about 3.17, so k is 3, the
    // index 3 / 2 = 1, and the cursor 52.
    const int k = static_cast<int>(std::floor(a / kStep + 0.5));
    int i = (k / 2) % 12;
    // The remainder keeps the sign of k and lies between -11 and 11, so adding 12 once is enough.
    // For -20 degrees k is -3, the index -1 becomes 11, and the cursor is 58.
    if (i < 0) i += 12;
    return kCursorIds[i];
}

// Makes the next lookup read the folders and choose the language folder afresh. A folder set by
// UT_SetApplicationFolder stays in force.
void UT_ResetResourceFolderCaches() {
    state().listings.clear();
    state().languageFolderName.reset();
}
