#include "platform/UT_UnzipMgr.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_MultipleInstancesUtil.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ZipArchive.h"
#include "platform/detail/programTempFolder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>

#include <utility>

namespace {

constexpr char16_t kProjectCacheName[] = u"ProjectCache/";

UT_UnzipMgr*& instanceSlot() noexcept {
    static UT_UnzipMgr* instance = nullptr;  // lives until OnAppClosing
    return instance;
}

QString qt(const UT_String& text) { return UT_QStringFromWString(text); }

}  // namespace

UT_UnzipMgr::UT_UnzipMgr(const UT_String& tempFolder, InstanceQuery anotherInstanceAlive)
    : m_tempFolder(tempFolder), m_anotherInstanceAlive(std::move(anotherInstanceAlive)) {
    CleanUp();
}

UT_UnzipMgr::~UT_UnzipMgr() = default;

UT_UnzipMgr* UT_UnzipMgr::Instance() {
    UT_UnzipMgr*& slot = instanceSlot();
    if (slot) return slot;
    slot = new UT_UnzipMgr(programTempFolder(), [] {  // owned by the slot until OnAppClosing
        return UT_MultipleInstancesUtil::AskWhetherAnotherInstanceIsAlive();
    });
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QObject::destroyed, slot, &UT_UnzipMgr::OnAppClosing);
    return slot;
}

UT_UnzipMgr* UT_UnzipMgr::FindInstance() noexcept { return instanceSlot(); }

void UT_UnzipMgr::InstallInstance(std::unique_ptr<UT_UnzipMgr> manager) {
    UT_UnzipMgr*& slot = instanceSlot();
    std::unique_ptr<UT_UnzipMgr> old(slot);
    slot = manager.release();
}

UT_String UT_UnzipMgr::KeyOf(const UT_String& projectPath) {
    const PL_FileSpec normal(projectPath);
    return normal.IsSet() ? normal.GetString() : projectPath;
}

UT_String UT_UnzipMgr::GetProjectCacheRoot() const {
    return m_tempFolder.empty() ? UT_String() : m_tempFolder + kProjectCacheName;
}

UT_String UT_UnzipMgr::MakeFolderName() const {
    return m_tempFolder.empty() ? UT_String() : GetProjectCacheRoot() + newBracedUuid() + u'/';
}

std::int64_t UT_UnzipMgr::GetFileTime(const UT_String& path) {
    const PL_FileSpec file(path);
    if (!file.IsFile() || file.CheckAccess() != 0) return 0;
    std::int64_t created = 0;
    std::int64_t modified = 0;
    return file.GetFileTimes(created, modified) == 0 ? modified : 0;
}

UT_String UT_UnzipMgr::GetWorkingFolder(const UT_String& projectPath) {
    const UT_String key = KeyOf(projectPath);
    if (auto it = m_records.find(key); it != m_records.end()) {
        if (it->second.fileTime >= GetFileTime(key)) return it->second.folder;
        Forget(key);
    }
    const UT_String folder = MakeFolderName();
    if (folder.empty() || PL_FileSpec(folder).CreateDirectories() != 0) {
        qDebug().noquote() << "ERROR:`Cannot create the folder " + qt(folder);
        return {};
    }
    if (PL_FileSpec(key).IsFile() && !UnzipFile(key, folder)) {
        qDebug().noquote() << "ERROR: Cannot unzip the file " + qt(key) + " to the path " + qt(folder);
        return {};
    }
    m_records[key] = Record{GetFileTime(key), folder};
    return folder;
}

UT_String UT_UnzipMgr::NewWorkingFolder(const UT_String& projectPath) {
    const UT_String key = KeyOf(projectPath);
    Forget(key);
    const UT_String folder = MakeFolderName();
    if (folder.empty() || PL_FileSpec(folder).CreateDirectories() != 0) return {};
    m_records[key] = Record{GetFileTime(key), folder};
    return folder;
}

void UT_UnzipMgr::RefreshEntry(const UT_String& projectPath) {
    const UT_String key = KeyOf(projectPath);
    if (auto it = m_records.find(key); it != m_records.end()) it->second.fileTime = GetFileTime(key);
}

bool UT_UnzipMgr::ZipFolder(const UT_String& folder, const UT_String& zipPath) {
    UT_String error;
    if (UT_ZipArchive::PackFolder(folder, zipPath, error)) return true;
    qWarning().noquote() << "Cannot save file!" << qt(zipPath) << qt(error);
    return false;
}

bool UT_UnzipMgr::UnzipFile(const UT_String& zipPath, const UT_String& folder) {
    if (folder.empty() || !PL_FileSpec(folder).IsDirectory()) return false;
    UT_String error;
    UT_ZipArchive::UnpackReport report;
    const bool unpacked = UT_ZipArchive::UnpackInto(zipPath, folder, error, &report);
    if (report.refused > 0)
        qWarning().noquote() << "refused" << report.refused << "entries of" << qt(zipPath)
                             << "that would leave the working folder or are not plain files";
    if (!unpacked) qWarning().noquote() << "cannot unpack file" << qt(zipPath) << qt(error);
    return unpacked;
}

void UT_UnzipMgr::Forget(const UT_String& projectPath) {
    auto it = m_records.find(KeyOf(projectPath));
    if (it == m_records.end()) return;
    (void)PL_FileSpec(it->second.folder).Delete();
    m_records.erase(it);
}

void UT_UnzipMgr::CleanUp() {
    if (!m_tempFolder.empty()) {
        if (m_anotherInstanceAlive && m_anotherInstanceAlive()) {
            for (const auto& [path, record] : m_records) (void)PL_FileSpec(record.folder).Delete();
        } else {
            (void)PL_FileSpec(GetProjectCacheRoot()).Delete();
        }
    }
    m_records.clear();
}

void UT_UnzipMgr::OnAppClosing() {
    CleanUp();
    if (instanceSlot() == this) InstallInstance(nullptr);
}
