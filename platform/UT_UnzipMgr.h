#pragma once
#include "platform/UT_String.h"

#include <QtCore/QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

// Turns packed project files (zip archives) into working folders and back. Each project file
// is unpacked once per run into "<temporary folder>ProjectCache/<new id>/", again only when
// the packed file has become newer; packing writes the folder's files back into the project
// file. The folders go when the program ends. One global instance, made on first use; GUI
// thread only.
class UT_UnzipMgr : public QObject {
    Q_OBJECT
public:
    using InstanceQuery = std::function<bool()>;

    // tempFolder ends in "/"; construction removes what clean-up allows (CleanUp).
    UT_UnzipMgr(const UT_String& tempFolder, InstanceQuery anotherInstanceAlive);
    ~UT_UnzipMgr() override;

    // The global instance, in the program's temporary folder (configuration string 1); when
    // an application object exists, its destroyed() signal runs OnAppClosing.
    [[nodiscard]] static UT_UnzipMgr* Instance();
    [[nodiscard]] static UT_UnzipMgr* FindInstance() noexcept;
    // Replaces the global instance (null removes it); the old one is deleted, not cleaned up.
    static void InstallInstance(std::unique_ptr<UT_UnzipMgr> manager);

    // The working folder of the project file (ending in "/"): the recorded one while the file
    // is not newer than when it was filled, else a new folder with the file unpacked into it
    // (an empty one for a path that names no file). Empty on failure, nothing recorded.
    [[nodiscard]] UT_String GetWorkingFolder(const UT_String& projectPath);
    // A fresh, empty working folder for a project without a packed file yet; the previous
    // folder of the path is deleted. Empty on failure.
    [[nodiscard]] UT_String NewWorkingFolder(const UT_String& projectPath);
    // After packing: the folder counts as being as new as the packed file.
    void RefreshEntry(const UT_String& projectPath);
    // Packs every file below folder into zipPath; the old zipPath stays whole on failure.
    [[nodiscard]] bool ZipFolder(const UT_String& folder, const UT_String& zipPath);
    // Extracts zipPath into folder, which must be an existing folder; entries that would land
    // outside it are refused.
    [[nodiscard]] bool UnzipFile(const UT_String& zipPath, const UT_String& folder);
    // Deletes the recorded folder of the path and drops the record.
    void Forget(const UT_String& projectPath);
    // With another live instance only this run's folders go, else the whole "ProjectCache/".
    void CleanUp();
    // The file's modification time in seconds since 1970; 0 when it is no readable file.
    [[nodiscard]] static std::int64_t GetFileTime(const UT_String& path);

    [[nodiscard]] UT_String GetProjectCacheRoot() const;  // "<temporary folder>ProjectCache/"
    [[nodiscard]] UT_String MakeFolderName() const;       // root + new "{id}" + "/"

public slots:
    // End of the run: CleanUp, then the global instance is deleted.
    void OnAppClosing();

private:
    struct Record {
        std::int64_t fileTime = 0;  // of the packed file when the folder was filled; 0 when absent
        UT_String folder;
    };

    [[nodiscard]] static UT_String KeyOf(const UT_String& projectPath);

    UT_String m_tempFolder;
    InstanceQuery m_anotherInstanceAlive;
    std::map<UT_String, Record> m_records;  // by project file path, compared exactly
};
