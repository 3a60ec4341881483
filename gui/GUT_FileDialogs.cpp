/*
 * Runs the open and save dialogs through one replaceable function and turns their answers into
 * checked paths. Every run passes through RunDialog, which disables the parent, raises the open
 * flag and converts the strings before calling the function. The two main functions read the
 * folder kept under their key, start in the nearest folder that exists, and write a folder back
 * only after a usable result. The naming helpers at the end keep no state: they find free numbered
 * names and give the order of several chosen files.
 */
#include "gui/GUT_FileDialogs.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>

bool GUT_FileDialogOpen = false;

namespace {

constexpr char16_t kGroup[] = u"UserFilePath";
constexpr std::int32_t kProjectExtensionString = 2;  // configuration: the project file's extension
constexpr char kStrings[] = "GUT_Strings";

QStringList RunQtDialog(GUT_FileDialogMode mode, QWidget* parent, const QString& caption, const QString& start,
                        const QString& filter) {
    QString selectedFilter;
    switch (mode) {
    case GUT_FileDialogMode::OpenMany:
        return QFileDialog::getOpenFileNames(parent, caption, start, filter, &selectedFilter);
    case GUT_FileDialogMode::OpenOne: {
        const QString path = QFileDialog::getOpenFileName(parent, caption, start, filter, &selectedFilter);
        // Qt reports a cancel as an empty path; an empty list makes it look the same in every
        // mode.
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    case GUT_FileDialogMode::Save: {
        // The toolkit's own save dialog on every desktop, not the desktop's; the overwrite
        // question is the caller's.
        const QString path = QFileDialog::getSaveFileName(parent, caption, start, filter, nullptr,
                                                          QFileDialog::DontConfirmOverwrite |
                                                              QFileDialog::DontUseNativeDialog);
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    }
    return {};
}

// Holds the Qt dialog from the start and is never left empty by GUT_SetFileDialogFunction, so
// RunDialog calls it without a test.
GUT_FileDialogFunction& DialogFunction() {
    static GUT_FileDialogFunction function = RunQtDialog;
    return function;
}

// Disables the parent and raises the flag while a native dialog is up.
class DialogBracket {
public:
    explicit DialogBracket(QWidget* parent) : m_parent(parent) {
        if (m_parent != nullptr) m_parent->setEnabled(false);
        GUT_FileDialogOpen = true;
    }
    // Runs on every way out, also when the dialog function throws. The parent must still exist at
    // this point.
    ~DialogBracket() {
        GUT_FileDialogOpen = false;
        if (m_parent != nullptr) m_parent->setEnabled(true);
    }
    DialogBracket(const DialogBracket&) = delete;
    DialogBracket& operator=(const DialogBracket&) = delete;

private:
    QWidget* m_parent;
};

QStringList RunDialog(GUT_FileDialogMode mode, QWidget* parent, const UT_String& caption, const UT_String& start,
                      const UT_String& filter) {
    const DialogBracket bracket(parent);
    return DialogFunction()(mode, parent, UT_QStringFromWString(caption), UT_QStringFromWString(start),
                            UT_QStringFromWString(filter));
}

UT_String KeyOf(const char* key) { return key ? UT_WStringFromCString(key) : UT_String(); }

// Without a configuration the extension is empty, which GUT_GetOpenFileNames takes to mean that no
// file is a project.
UT_String ProjectExtension() {
    const UT_Config* config = UT_Config::Instance();
    return config ? config->GetString(kProjectExtensionString) : UT_String();
}

// Normal form where the text is an absolute path; the text as it stands otherwise.
UT_String Normalised(const UT_String& text) {
    const PL_FileSpec path(text);
    return path.IsSet() ? path.GetString() : text;
}

// Whether anything (a file, a folder, a link) is at the path, readable or not.
bool SomethingExistsAt(const PL_FileSpec& path) {
    // The status is that of the link itself, so a link whose target is gone still counts as
    // something there.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(std::filesystem::path(path.ToNarrowString()), error));
}

// RemoveLastComponent gives 0 on success; a path with nothing to remove yields an empty text.
UT_String FolderOf(const PL_FileSpec& path) {
    PL_FileSpec folder = path;
    if (folder.RemoveLastComponent() != 0) return {};
    return folder.GetString();
}

UT_String ExistingFolder(const PL_FileSpec& folder) { return GUT_ExistingFolder(folder.GetString()); }

int NumberOf(const UT_String& numberText) { return numberText.empty() ? 0 : UT_WStringToInt(numberText); }

}  // namespace

UT_String GUT_ExistingFolder(const UT_String& folder) {
    if (folder.empty()) return {};
    std::error_code error;
    // Climbs one level at a time: for "/a/b/c" with only "/a" on the disk it tries three paths and
    // returns "/a". The error code makes an unreadable level count as no folder instead of
    // throwing.
    for (std::filesystem::path at{std::u16string(folder)}; !at.empty(); at = at.parent_path()) {
        if (std::filesystem::is_directory(at, error)) return UT_WStringFromQString(QString::fromStdU16String(at.u16string()));
        // The root is its own parent, so without this test the loop would not end.
        if (at == at.parent_path()) break;
    }
    return {};
}

GUT_FileDialogFunction GUT_SetFileDialogFunction(GUT_FileDialogFunction function) {
    GUT_FileDialogFunction previous = std::move(DialogFunction());
    // An empty function is replaced by the Qt dialog here, which keeps the slot callable.
    DialogFunction() = function ? std::move(function) : GUT_FileDialogFunction(RunQtDialog);
    return previous;
}

PL_FileSpec GUT_GetUserFilePath(const char* key, const PL_FileSpec& defaultPath) {
    return PR_Preferences::ReadPathString(kGroup, KeyOf(key), defaultPath);
}

void GUT_SetUserFilePath(const char* key, const PL_FileSpec& path) {
    // A store that cannot be written only means the dialog starts elsewhere next time.
    [[maybe_unused]] const bool written = PR_Preferences::WritePathString(kGroup, KeyOf(key), path);
}

QStringList GUT_RunFileDialog(GUT_FileDialogMode mode, QWidget* parent, const UT_String& caption,
                              const UT_String& start, const UT_String& filter) {
    return RunDialog(mode, parent, caption, start, filter);
}

void GUT_GetOpenFileNames(std::vector<PL_FileSpec>& files, bool multiple, const UT_String& defaultFolder,
                          const UT_String& filter, QWidget* parent, const char* key, const UT_String& caption) {
    files.clear();
    const PL_FileSpec start = GUT_GetUserFilePath(key, PL_FileSpec(defaultFolder));
    // The remembered folder may have been removed since, so the dialog starts in the nearest one
    // still there.
    const QStringList chosen = RunDialog(multiple ? GUT_FileDialogMode::OpenMany : GUT_FileDialogMode::OpenOne, parent,
                                         caption, ExistingFolder(start), filter);
    for (const QString& text : chosen) {
        PL_FileSpec path(UT_WStringFromQString(text));
        // A text that PL_FileSpec does not accept as a path is dropped without a message.
        if (path.IsSet()) files.push_back(std::move(path));
        // A replacement function may return several paths even in single mode; only the first is
        // looked at.
        if (!multiple) break;
    }
    if (files.empty()) return;

    // Taken before the sort, so the folder is that of the first path as the dialog gave it.
    PL_FileSpec folder = files.front();
    // The test for an empty extension keeps files without one from passing as projects when none
    // is configured.
    const bool isProject = !ProjectExtension().empty() && folder.GetExtension() == ProjectExtension();
    // The first removal drops the file name, the second a project's own folder: a project at
    // "/work/Show/Show.x" remembers "/work". If a removal fails, nothing is remembered.
    if (folder.RemoveLastComponent() == 0 && (!isProject || folder.RemoveLastComponent() == 0))
        GUT_SetUserFilePath(key, folder);

    // Sorting puts "shot9" before "shot10". Being stable, it leaves names that compare equal, such
    // as "shot2" and "SHOT02", in the dialog's order.
    if (multiple)
        std::stable_sort(files.begin(), files.end(), [](const PL_FileSpec& a, const PL_FileSpec& b) {
            return GUT_LessByTrailingNumber(a.GetString(), b.GetString());
        });
}

UT_String GUT_GetPlainSaveFileName(const UT_String& caption, const UT_String& start, const UT_String& filter) {
    const QStringList chosen = RunDialog(GUT_FileDialogMode::Save, nullptr, caption, start, filter);
    return chosen.isEmpty() ? UT_String() : UT_WStringFromQString(chosen.front());
}

void GUT_GetSaveFileName(PL_FileSpec& path, const UT_String& defaultFolder, const UT_String& defaultFileName,
                         const UT_String& filter, const UT_String& defaultExtension, QWidget* parent, const char* key,
                         const UT_String& caption) {
    path.Clear();
    const UT_String folder = ExistingFolder(GUT_GetUserFilePath(key, PL_FileSpec(defaultFolder)));
    // Without a name to propose the dialog opens the folder with its name field empty.
    UT_String proposed = folder.empty() ? defaultFileName
                         : defaultFileName.empty() ? folder
                                                   : UT_String(folder + u"/" + defaultFileName);
    // A proposal that names an existing folder would lead into that folder, so the next free name
    // is proposed instead: "Show 2" when "Show" is a folder.
    if (!defaultFileName.empty() && PL_IsExistingDirectory(proposed)) proposed = Normalised(GUT_MakeUniqueName(proposed, PL_IsExistingDirectory));

    const UT_String title = UT_GetLocalizedString("IDS_GUT_SAVE_AS", kStrings);
    // Each refused name opens the dialog again with the same proposal. Cancelling returns with
    // path still empty and the remembered folder unchanged.
    for (;;) {
        const QStringList chosen = RunDialog(GUT_FileDialogMode::Save, parent, caption, proposed, filter);
        if (chosen.isEmpty() || chosen.front().isEmpty()) return;
        PL_FileSpec result(UT_WStringFromQString(chosen.front()));
        const UT_String name = result.GetFileName(true);
        if (!result.IsSet() || name.empty() || !IsValidFileName(name)) {
            // When the answer is not a usable path there is no name to take from it, so the
            // message shows the raw text.
            const UT_String shown = result.IsSet() ? name : UT_WStringFromQString(chosen.front());
            UT_ShowMessage(UT_MessageKind::Warning, title,
                           UT_FormatWString(UT_GetLocalizedString("IDS_GUT_FILENAME_INVALID", kStrings), shown));
            continue;
        }
        // Must come before the existence test: the question has to be about the file under its
        // final extension, not under the one typed.
        result.SetExtension(defaultExtension);
        if (SomethingExistsAt(result)) {
            const UT_String question =
                UT_FormatWString(UT_GetLocalizedString("IDS_GUT_FILENAME_EXIST", kStrings), result.GetFileName(true));
            // The result 1 stands for Yes; any other goes back to the dialog.
            if (UT_ShowMessage(UT_MessageKind::Information, title, question, u"Yes", u"No") != 1) continue;
        }
        path = result;
        break;
    }
    // Reached only with an accepted name. Unlike opening, saving a project remembers the file's
    // own folder, not the one above.
    GUT_SetUserFilePath(key, PL_FileSpec(FolderOf(path)));
}

// With the name taken, "Cue 4" goes on from "Cue 5" and "Cue" from "Cue 2". A trailing 0 does not
// count as a number, so "Cue 0" goes on from "Cue 0 2".
UT_String GUT_MakeUniqueName(const UT_String& name, const GUT_NameTakenTest& taken) {
    if (!taken(name)) return name;
    const std::size_t blank = name.rfind(u' ');
    if (blank != UT_String::npos) {
        const int number = UT_WStringToInt(name.substr(blank + 1));
        // The upper limit keeps number + 1 from overflowing; a name that ends in INT_MAX gets a
        // second number appended.
        if (number != 0 && number < INT_MAX) return GUT_MakeNumberedName(name.substr(0, blank), number + 1, taken);
    }
    return GUT_MakeNumberedName(name, 2, taken);
}

UT_String GUT_MakeNumberedName(const UT_String& base, int first, const GUT_NameTakenTest& taken) {
    UT_String candidate;
    for (int n = first;; ++n) {
        candidate = UT_FormatWString(u"%S %d", base, n);
        // Stops at INT_MAX because counting further would overflow; that last candidate is
        // returned without regard to the test.
        if (!taken(candidate) || n == INT_MAX) return candidate;
    }
}

// "/d/shot012.png" gives "/d/shot" and "012", with the zeros kept. The base includes the folder,
// so files of different folders differ in their base.
void GUT_SplitTrailingNumber(const UT_String& path, UT_String& base, UT_String& numberText) {
    UT_String stem = path;
    const std::size_t dot = stem.rfind(u'.');
    const std::size_t slash = stem.rfind(u'/');
    // A dot that opens the name (".hidden") starts no extension.
    const bool nameStartsWithDot = dot != UT_String::npos && (dot == 0 || (slash != UT_String::npos && dot == slash + 1));
    // A dot before the last slash belongs to a folder: "/d/v2.1/clip" is left whole.
    if (dot != UT_String::npos && !nameStartsWithDot && (slash == UT_String::npos || dot > slash)) stem.resize(dot);
    // Ends as the index of the first trailing digit; a stem of digits alone gives an empty base.
    std::size_t digits = stem.size();
    while (digits > 0 && stem[digits - 1] >= u'0' && stem[digits - 1] <= u'9') --digits;
    base = stem.substr(0, digits);
    numberText = stem.substr(digits);
}

bool GUT_LessByTrailingNumber(const UT_String& a, const UT_String& b) {
    UT_String baseA, numberA, baseB, numberB;
    GUT_SplitTrailingNumber(a, baseA, numberA);
    GUT_SplitTrailingNumber(b, baseB, numberB);
    const int order = UT_CompareNoCaseLocale(baseA, baseB);
    if (order != 0) return order < 0;
    // Compared as numbers, so 9 comes before 10 and "02" equals "2". Equal pairs give false both
    // ways, as sorting requires.
    return NumberOf(numberA) < NumberOf(numberB);
}
