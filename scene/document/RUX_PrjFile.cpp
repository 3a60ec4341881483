/*
 * Ties a packed project file to its working folder and keeps the index of the files added beside
 * the scene. The constructor reads the index of an existing file; AddFile changes it in memory
 * only, and Save writes it into the working folder before packing that folder. Folder paths are
 * asked from the packing service on each call instead of being stored, so an empty answer is a
 * normal case that callers have to handle.
 */
#include "scene/document/RUX_PrjFile.h"

#include "platform/UT_Config.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_UnzipMgr.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

constexpr char16_t kMissingThumbnailResource[] = u"icons/TemplateBrowserLib/large_error.png";

QString qt(const UT_String& text) { return UT_QStringFromWString(text); }
UT_String ours(const QString& text) { return UT_WStringFromQString(text); }

// "<folder>/<identifier>.<complete suffix>" for the file; the suffix is all after the first "."
// of its name, and a name without one gets none.
QString nameForIdentifier(const QFileInfo& file, const UT_String& identifier) {
    // For the identifier "thumbnailFile", "scene.v2.png" becomes "thumbnailFile.v2.png", because
    // the complete suffix is "v2.png".
    const QString suffix = file.completeSuffix();
    QString name = file.absolutePath() + u'/' + qt(identifier);
    if (!suffix.isEmpty()) name += u'.' + suffix;
    return name;
}

}  // namespace

RUX_PrjFile::RUX_PrjFile(const UT_String& path, bool create) : m_path(path) {
    const PL_FileSpec spec(path);
    if (spec.IsSet() && spec.IsFile() && spec.CheckAccess() == 0) {
        ReadAddedFilesIndex();  // unpacks the file (or reuses its folder) on the way
    } else if (!path.empty() && create) {
        (void)UT_UnzipMgr::Instance()->NewWorkingFolder(path);
    }
}

RUX_PrjFile::~RUX_PrjFile() = default;

UT_String RUX_PrjFile::GetWorkingFolder() const {
    if (m_path.empty()) return {};
    return UT_UnzipMgr::Instance()->GetWorkingFolder(m_path);
}

UT_String RUX_PrjFile::GetAddedFilesFolder() const {
    const UT_String working = GetWorkingFolder();
    if (working.empty()) return {};
    const PL_FileSpec folder(working + kAddedFilesFolderName);
    if (!folder.IsSet()) return {};
    // The folder is looked at again after its creation, so a success code alone is not enough to
    // return a path.
    if (!folder.IsDirectory() && (folder.CreateDirectories() != 0 || !folder.IsDirectory())) return {};
    return folder.GetString() + u'/';
}

bool RUX_PrjFile::IsValid() const {
    const UT_Config* config = UT_Config::Instance();
    if (config == nullptr || m_path.empty() || !config->IsProjectFileName(m_path)) return false;
    const PL_FileSpec spec(m_path);
    return spec.IsFile() && spec.CheckAccess() == 0;
}

bool RUX_PrjFile::GetAddedFilePath(const UT_String& identifier, UT_String& out) const {
    // On a miss, out keeps what the caller had in it.
    const auto found = m_addedFiles.find(identifier);
    if (found == m_addedFiles.end()) return false;
    out = GetAddedFilesFolder() + found->second;
    return true;
}

UT_String RUX_PrjFile::GetThumbnailPath() const {
    UT_String path;
    if (GetAddedFilePath(kThumbnailId, path)) return path;
    return UT_GetResourcePath(kMissingThumbnailResource);
}

UT_String RUX_PrjFile::GetTemplatePath() const {
    UT_String path;
    return GetAddedFilePath(kTemplateId, path) ? path : UT_String();
}

bool RUX_PrjFile::IsPlainIdentifier(const UT_String& identifier) {
    // "." and ".." name folders, so they are ruled out by themselves beside the general file name
    // test.
    return !identifier.empty() && identifier != u"." && identifier != u".." && IsValidFileName(identifier);
}

bool RUX_PrjFile::AddFile(const UT_String& identifier, const UT_String& filePath) {
    if (!IsPlainIdentifier(identifier)) return false;
    QFileInfo file(qt(filePath));
    if (!file.isFile() || !file.isReadable()) return false;
    if (file.isWritable()) {
        const QString renamed = nameForIdentifier(file, identifier);
        // A file that already carries its identifier's name must skip this block, or the removal
        // would delete the very file being added. For others the removal comes first because
        // QFile::rename does not overwrite. If the renaming fails, the file is recorded under its
        // old name.
        if (QDir::cleanPath(renamed) != QDir::cleanPath(file.absoluteFilePath())) {
            QFile::remove(renamed);
            if (QFile::rename(file.absoluteFilePath(), renamed)) file = QFileInfo(renamed);
        }
    }

    const UT_String added = GetAddedFilesFolder();
    if (added.empty()) return false;
    const QString addedFolder = QDir::cleanPath(qt(added));
    // Walk up from the file's folder until the added-files folder or the root.
    for (QString folder = QDir::cleanPath(file.absolutePath());;) {
        if (folder == addedFolder) {
            // With the added-files folder "/w/AddedFiles" and the file "/w/AddedFiles/a/b.png",
            // the loop tests "/w/AddedFiles/a", then "/w/AddedFiles", and stores "a/b.png".
            const QString relative = QDir(addedFolder).relativeFilePath(file.absoluteFilePath());
            if (relative.isEmpty()) return false;
            m_addedFiles[identifier] = ours(relative);
            return true;
        }
        const QString parent = QFileInfo(folder).path();
        // The root is its own parent, which ends the walk for a file outside the folder.
        if (parent == folder) return false;
        folder = parent;
    }
}

bool RUX_PrjFile::Save() const {
    // The index has to be on disk before the folder is packed, otherwise the archive would carry
    // the previous one.
    WriteAddedFilesIndex();
    const UT_String working = GetWorkingFolder();
    UT_UnzipMgr* packer = UT_UnzipMgr::Instance();
    UT_String failure;
    if (HasFilePath() && !working.empty() && packer->ZipFolder(working, GetPathSpec().GetString(), failure)) {
        packer->RefreshEntry(m_path);
        return true;
    }
    // Without a working folder ZipFolder never ran, so the reason comes from the packing service.
    // A relative path with a working folder leaves the reason empty, and the user gets the general
    // message.
    if (working.empty()) failure = packer->GetFailureText(m_path);
    const UT_String message =
        failure.empty() ? UT_GetLocalizedString("IDS_GENERAL_ERROR_WHILE_SAVING_MSG")
                        : UT_FormatWString(UT_GetLocalizedString("IDS_GENERAL_ERROR_WHILE_SAVING_CAUSE"), m_path, failure);
    UT_ShowMessage(UT_MessageKind::Critical, UT_GetLocalizedString("IDS_GENERAL_ERROR_WHILE_SAVING_TITLE"), message);
    return false;
}
