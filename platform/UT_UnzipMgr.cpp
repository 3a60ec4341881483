/*
 * Gives each project path a working folder in the temp folder, unpacks the project's archive into
 * it and packs folders back into archives. m_records maps a project path to its folder or its
 * failure text, with the file time that tells whether the record still holds; m_locks maps an
 * owned folder to the descriptor of its lock. CreateOwnedFolder adds to m_locks and
 * RemoveOwnedFolder takes away, so folders should be made and removed through them. A running save
 * keeps a locked record in PendingSaves, from which a later manager finds the partial archive of a
 * killed save.
 */
#include "platform/UT_UnzipMgr.h"

#include "platform/PL_DirectoryIterator.h"
#include "platform/PL_FileSpec.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MultipleInstancesUtil.h"
#include "platform/UT_PrivateFolder.h"
#include "platform/UT_QtString.h"
#include "platform/UT_SystemErrorText.h"
#include "platform/UT_ZipArchive.h"
#include "platform/detail/folderLock.h"
#include "platform/detail/programTempFolder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <utility>
#include <vector>

namespace {

constexpr char16_t kProjectCacheName[] = u"ProjectCache/";
constexpr char16_t kPendingSavesName[] = u"PendingSaves/";
constexpr char kPendingSaveSuffix[] = ".save";
constexpr qint64 kMaxPendingRecordBytes = 64 * 1024;  // one path; anything longer is not ours
constexpr int kMaxFolderAttempts = 8;  // new names tried when another run took a lock file away

UT_UnzipMgr*& unzipMgrSlot() noexcept {
    static UT_UnzipMgr* instance = nullptr;  // lives until OnAppClosing
    return instance;
}

QString qt(const UT_String& text) { return UT_QStringFromWString(text); }

// Damaged entry is the starting value, so a report without a failure kind gets that text too.
// CannotWrite returns early because its template takes a second argument, the system's reason.
UT_String failureText(const UT_ZipArchive::UnpackReport& report) {
    using Failure = UT_ZipArchive::UnpackFailure;
    const char* key = "IDS_PRJ_UNPACK_DAMAGED_ENTRY";
    switch (report.failure) {
    case Failure::NotAnArchive: key = "IDS_PRJ_UNPACK_NOT_AN_ARCHIVE"; break;
    case Failure::FolderClash: key = "IDS_PRJ_UNPACK_FOLDER_CLASH"; break;
    case Failure::TooLarge: key = "IDS_PRJ_UNPACK_TOO_LARGE"; break;
    case Failure::CannotWrite:
        return UT_FormatWString(UT_GetLocalizedString("IDS_PRJ_UNPACK_CANNOT_WRITE"), report.entry,
                                UT_SystemErrorText(report.systemError));
    case Failure::None:
    case Failure::DamagedEntry: break;
    }
    return UT_FormatWString(UT_GetLocalizedString(key), report.entry);
}

}  // namespace

UT_UnzipMgr::UT_UnzipMgr(const UT_String& tempFolder, InstanceQuery anotherInstanceAlive)
    : m_tempFolder(tempFolder), m_anotherInstanceAlive(std::move(anotherInstanceAlive)) {
    // An empty query counts as "no other instance". The maps are still empty here, so CleanUp only
    // deals with folders left by other runs.
    if (!m_tempFolder.empty() && !(m_anotherInstanceAlive && m_anotherInstanceAlive())) RemoveLeftoverSaves();
    CleanUp();
}

// Closing the descriptors gives up the locks but leaves the folders on disk; removing them is the
// work of CleanUp, which has to run before.
UT_UnzipMgr::~UT_UnzipMgr() {
    for (const auto& [folder, fd] : m_locks) ::close(fd);
}

UT_UnzipMgr* UT_UnzipMgr::Instance() {
    UT_UnzipMgr*& slot = unzipMgrSlot();
    if (slot) return slot;
    slot = new UT_UnzipMgr(UT_GetProgramTempFolder(), [] {  // owned by the slot until OnAppClosing
        return UT_MultipleInstancesUtil::AskWhetherAnotherInstanceIsAlive();
    });
    // The connection is made only when this call creates the manager and an application object
    // exists. Otherwise, as for a manager set by InstallInstance, OnAppClosing has to be called by
    // other means.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QObject::destroyed, slot, &UT_UnzipMgr::OnAppClosing);
    return slot;
}

UT_UnzipMgr* UT_UnzipMgr::FindInstance() noexcept { return unzipMgrSlot(); }

void UT_UnzipMgr::InstallInstance(std::unique_ptr<UT_UnzipMgr> manager) {
    UT_UnzipMgr*& slot = unzipMgrSlot();
    // Holds the old manager until the end of the function, so it is destroyed after the slot
    // already points to the new one. Its folders are not cleaned up here.
    std::unique_ptr<UT_UnzipMgr> old(slot);
    slot = manager.release();
}

// Records are looked up by the text PL_FileSpec gives for the path; a path it does not accept
// serves as its own key.
UT_String UT_UnzipMgr::KeyOf(const UT_String& projectPath) {
    const PL_FileSpec normal(projectPath);
    return normal.IsSet() ? normal.GetString() : projectPath;
}

// Returns an empty string on failure. systemError stays 0 when there is no temp folder or when all
// eight names were lost to other runs, and NoFolderText then shows the text of an unknown cause.
UT_String UT_UnzipMgr::CreateOwnedFolder(int& systemError) {
    systemError = 0;
    const UT_String root = GetProjectCacheRoot();
    if (root.empty()) return {};
    if (const int result = PL_FileSpec(root).CreateDirectories(); result != 0) {
        systemError = result;
        return {};
    }
    for (int attempt = 0; attempt < kMaxFolderAttempts; ++attempt) {
        const UT_String folder = MakeFolderName();
        int fd = -1;
        switch (makeLockedFolder(folder, fd)) {
        case LockedFolderResult::Made: m_locks[folder] = fd; return folder;
        case LockedFolderResult::NameTaken: continue;
        // errno is read at once, before another call can overwrite it.
        case LockedFolderResult::Failed: systemError = errno; return {};
        }
    }
    return {};
}

UT_String UT_UnzipMgr::NoFolderText(int systemError) const {
    return UT_FormatWString(UT_GetLocalizedString("IDS_PRJ_NO_WORKING_FOLDER"), GetProjectCacheRoot(),
                            UT_SystemErrorText(systemError));
}

void UT_UnzipMgr::RemoveOwnedFolder(const UT_String& folder) {
    const auto it = m_locks.find(folder);
    if (it == m_locks.end()) {
        (void)PL_FileSpec(folder).Delete();
        return;
    }
    removeLockedFolder(folder, it->second);
    // The erase must come last: CleanUp passes a reference to the map's own key, which is gone
    // after this line.
    m_locks.erase(it);
}

void UT_UnzipMgr::RemoveUnownedFolders() {
    // The first callback spares the folders this manager holds; the second answers true when no
    // other instance is alive.
    removeUnlockedFolders(
        GetProjectCacheRoot(), [this](const UT_String& folder) { return m_locks.contains(folder); },
        [this] { return !(m_anotherInstanceAlive && m_anotherInstanceAlive()); });
}

UT_String UT_UnzipMgr::GetProjectCacheRoot() const {
    return m_tempFolder.empty() ? UT_String() : m_tempFolder + kProjectCacheName;
}

UT_String UT_UnzipMgr::MakeFolderName() const {
    return m_tempFolder.empty() ? UT_String() : GetProjectCacheRoot() + newBracedUuid() + u'/';
}

UT_String UT_UnzipMgr::GetPendingSavesFolder() const {
    return m_tempFolder.empty() ? UT_String() : m_tempFolder + kPendingSavesName;
}

// 0 stands for a missing or inaccessible file. It compares as older than a real time, so a record
// outlives the deletion of its project file.
std::int64_t UT_UnzipMgr::GetFileTime(const UT_String& path) {
    const PL_FileSpec file(path);
    if (!file.IsFile() || file.CheckAccess() != 0) return 0;
    std::int64_t created = 0;
    std::int64_t modified = 0;
    return file.GetFileTimes(created, modified) == 0 ? modified : 0;
}

UT_String UT_UnzipMgr::GetWorkingFolder(const UT_String& projectPath) {
    const UT_String key = KeyOf(projectPath);
    const std::int64_t fileTime = GetFileTime(key);
    if (auto it = m_records.find(key); it != m_records.end()) {
        // A record holds until the file becomes newer. With a recorded time of 500, a file time of
        // 500 or 0 returns the stored folder, while 501 discards the folder and unpacks again.
        // Refusals are kept the same way, so a bad file is not unpacked on every call.
        if (it->second.fileTime >= fileTime) return it->second.folder;  // empty: refused before
        Forget(key);
    }
    int systemError = 0;
    const UT_String folder = CreateOwnedFolder(systemError);
    if (folder.empty()) {
        qWarning().noquote() << "cannot create a folder in" << qt(GetProjectCacheRoot());
        // Stored as not lasting, so that ForgetPassingFailure can clear it and the next call tries
        // again.
        m_records[key] = Record{fileTime, UT_String(), NoFolderText(systemError), false};
        return {};
    }
    // A path without a file, such as a project not yet saved, skips the unpacking and gets an
    // empty folder with file time 0.
    if (PL_FileSpec(key).IsFile()) {
        UT_String failure;
        bool lasting = true;
        if (!Unpack(key, folder, failure, lasting)) {
            qWarning().noquote() << "cannot unzip the file" << qt(key) << "to the path" << qt(folder);
            RemoveOwnedFolder(folder);  // nothing of a refused file stays
            m_records[key] = Record{fileTime, UT_String(), failure, lasting};
            return {};
        }
    }
    m_records[key] = Record{GetFileTime(key), folder, UT_String(), true};
    return folder;
}

UT_String UT_UnzipMgr::GetFailureText(const UT_String& projectPath) const {
    const auto it = m_records.find(KeyOf(projectPath));
    return it != m_records.end() ? it->second.failure : UT_String();
}

// True as well when there is no record; only a stored passing failure gives false.
bool UT_UnzipMgr::IsFailureLasting(const UT_String& projectPath) const {
    const auto it = m_records.find(KeyOf(projectPath));
    return it == m_records.end() || it->second.lasting;
}

// Needed for a retry after, say, a full disk: the project file's time has not changed, so
// GetWorkingFolder would otherwise keep returning the stored refusal. Records with a folder are
// left alone.
void UT_UnzipMgr::ForgetPassingFailure(const UT_String& projectPath) {
    const auto it = m_records.find(KeyOf(projectPath));
    if (it != m_records.end() && it->second.folder.empty() && !it->second.lasting) m_records.erase(it);
}

UT_String UT_UnzipMgr::NewWorkingFolder(const UT_String& projectPath) {
    const UT_String key = KeyOf(projectPath);
    // Drops the old folder with its contents first. If no new one can be made, the path is left
    // without a record, hence without a failure text.
    Forget(key);
    int systemError = 0;
    const UT_String folder = CreateOwnedFolder(systemError);
    if (folder.empty()) {
        qWarning().noquote() << "cannot create a folder in" << qt(GetProjectCacheRoot());
        return {};
    }
    m_records[key] = Record{GetFileTime(key), folder, UT_String(), true};
    return folder;
}

// To be called after the project file was rewritten from its working folder. Otherwise
// GetWorkingFolder would find the file newer than the record, delete the folder and unpack again.
void UT_UnzipMgr::RefreshEntry(const UT_String& projectPath) {
    const UT_String key = KeyOf(projectPath);
    if (auto it = m_records.find(key); it != m_records.end()) it->second.fileTime = GetFileTime(key);
}

bool UT_UnzipMgr::ZipFolder(const UT_String& folder, const UT_String& zipPath) {
    UT_String failure;
    return ZipFolder(folder, zipPath, failure);
}

bool UT_UnzipMgr::ZipFolder(const UT_String& folder, const UT_String& zipPath, UT_String& failure) {
    const PL_FileSpec target(zipPath);
    const UT_String partial = target.IsSet() ? UT_ZipArchive::MakePartialPath(target.GetString()) : UT_String();
    // The record is written before the partial archive exists and removed after it is gone;
    // it stays locked (flock) meanwhile, so that no other run takes the save for a killed one.
    QString record;
    QFile file;
    const UT_String records = GetPendingSavesFolder();
    // The record is a help for later clean-up, not a condition of the save: when it cannot be
    // made, packing goes on without it.
    if (!partial.empty() && !records.empty() && PL_FileSpec(records).CreateDirectories() == 0) {
        record = qt(records + newBracedUuid()) + QLatin1String(kPendingSaveSuffix);
        file.setFileName(record);
        // Another run's clean-up may have met the empty record before it was locked.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !takeFileLock(file.handle()) ||
            !pathNamesFile(QFile::encodeName(record).toStdString(), file.handle()) ||
            file.write(qt(partial).toUtf8()) < 0 || !file.flush()) {
            qWarning().noquote() << "cannot record the save of" << qt(zipPath) << "in" << record;
            // Unlinks only while the path still names the file opened here; by now the name may be
            // gone or belong to another file.
            if (file.isOpen() && pathNamesFile(QFile::encodeName(record).toStdString(), file.handle()))
                ::unlink(QFile::encodeName(record).constData());
            file.close();
            record.clear();
        }
    }
    UT_String error;
    int systemError = 0;
    const bool packed = UT_ZipArchive::PackFolder(folder, zipPath, error, partial, &systemError);
    if (!record.isEmpty()) {
        ::unlink(QFile::encodeName(record).constData());  // removed while locked, then the lock goes
        file.close();
    }
    if (!packed) {
        qWarning().noquote() << "Cannot save file!" << qt(zipPath) << qt(error);
        // The detailed error goes to the log, the caller gets the sentence for the errno. On
        // success failure is left untouched.
        failure = UT_SystemErrorText(systemError);
    }
    return packed;
}

bool UT_UnzipMgr::UnzipFile(const UT_String& zipPath, const UT_String& folder) {
    UT_String failure;
    bool lasting = true;
    return Unpack(zipPath, folder, failure, lasting);
}

bool UT_UnzipMgr::Unpack(const UT_String& zipPath, const UT_String& folder, UT_String& failure, bool& lasting) {
    // The folder must exist already. This early return leaves failure and lasting as the caller
    // set them.
    if (folder.empty() || !PL_FileSpec(folder).IsDirectory()) return false;
    UT_String error;
    UT_ZipArchive::UnpackReport report;
    const bool unpacked = UT_ZipArchive::UnpackInto(zipPath, folder, error, &report);
    // Refused entries are only logged here; whether the unpacking succeeded is decided by
    // UnpackInto alone.
    if (report.refused > 0)
        qWarning().noquote() << "refused" << report.refused << "entries of" << qt(zipPath)
                             << "that would leave the working folder or are not plain files";
    if (!unpacked) {
        qWarning().noquote() << "cannot unpack file" << qt(zipPath) << qt(error);
        failure = failureText(report);
        // The working folder's fault (no space, no permission) passes; the file's stays.
        lasting = report.failure != UT_ZipArchive::UnpackFailure::CannotWrite;
    }
    return unpacked;
}

void UT_UnzipMgr::RemoveLeftoverSaves() {
    const UT_String records = GetPendingSavesFolder();
    if (records.empty()) return;
    const QDir folder(qt(records));
    const QStringList names =
        folder.entryList({QStringLiteral("*") + QLatin1String(kPendingSaveSuffix)}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        QFile record(folder.filePath(name));
        if (!record.open(QIODevice::ReadOnly)) continue;
        // A record that is locked belongs to a save still in progress in another run; one
        // removed meanwhile to a save that has ended.
        if (!takeFileLock(record.handle()) ||
            !pathNamesFile(QFile::encodeName(record.fileName()).toStdString(), record.handle()))
            continue;
        // A record over 65536 bytes is not read, so no path is taken from it, but it is unlinked
        // below like the others.
        if (record.size() <= kMaxPendingRecordBytes) {
            const UT_String partial = UT_WStringFromQString(QString::fromUtf8(record.read(kMaxPendingRecordBytes)));
            // An empty record: the save was killed before it named its partial archive.
            if (!partial.empty() && !UT_ZipArchive::RemovePartialFiles(partial))
                qWarning().noquote() << "cannot remove the partial archive" << qt(partial);
        }
        ::unlink(QFile::encodeName(record.fileName()).constData());  // removed while locked, then the lock goes
    }
}

// Does nothing for an unknown path. The folder goes before the record, since its name is read from
// that record.
void UT_UnzipMgr::Forget(const UT_String& projectPath) {
    auto it = m_records.find(KeyOf(projectPath));
    if (it == m_records.end()) return;
    if (!it->second.folder.empty()) RemoveOwnedFolder(it->second.folder);
    m_records.erase(it);
}

void UT_UnzipMgr::CleanUp() {
    // RemoveOwnedFolder changes m_locks but not m_records, so this loop's iterators stay valid.
    // The loop after it takes the locked folders that no record names and ends because each pass
    // erases one lock.
    for (const auto& [path, record] : m_records)
        if (!record.folder.empty()) RemoveOwnedFolder(record.folder);
    m_records.clear();
    while (!m_locks.empty()) RemoveOwnedFolder(m_locks.begin()->first);
    if (m_tempFolder.empty()) return;
    RemoveUnownedFolders();
    (void)::rmdir(PL_FileSpec(GetProjectCacheRoot()).ToNarrowString().c_str());  // only when empty
}

void UT_UnzipMgr::OnAppClosing() {
    CleanUp();
    // Deletes this object when it is the installed one, so nothing may touch a member afterwards.
    // A manager outside the slot is cleaned up but stays with its owner.
    if (unzipMgrSlot() == this) InstallInstance(nullptr);
}
