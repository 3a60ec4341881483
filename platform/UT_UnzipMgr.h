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
// file. The folders go when the program ends. A file that cannot be unpacked leaves no
// folder and is not unpacked again until it changes. A save in progress is recorded in
// "<temporary folder>PendingSaves/", so that the partial archive a killed save leaves beside
// the project is removed at the next start. One global instance, made on first use; GUI
// thread only.
// Several runs may share the temporary folder. Each working folder has a lock file beside it,
// "<new id>.lock", which the manager that made the folder holds locked (flock) for as long as
// it keeps the folder, so another run removes the folder only once its owner has provably
// ended (the lock is free); folders without a lock file go only when no other run is alive.
class UT_UnzipMgr : public QObject {
    Q_OBJECT
public:
    using InstanceQuery = std::function<bool()>;

    // tempFolder ends in "/"; construction removes what clean-up allows (CleanUp) and, when
    // no other instance is alive, the leftovers of saves that never ended.
    UT_UnzipMgr(const UT_String& tempFolder, InstanceQuery anotherInstanceAlive);
    // Lets the locks go; the folders stay for a later clean-up of this or another run.
    ~UT_UnzipMgr() override;

    // The global instance, in the program's temporary folder (configuration string 1); when
    // an application object exists, its destroyed() signal runs OnAppClosing.
    [[nodiscard]] static UT_UnzipMgr* Instance();
    [[nodiscard]] static UT_UnzipMgr* FindInstance() noexcept;
    // Replaces the global instance (null removes it); the old one is deleted, not cleaned up.
    static void InstallInstance(std::unique_ptr<UT_UnzipMgr> manager);

    // The working folder of the project file (ending in "/"): the recorded one while the file
    // is not newer than when it was filled, else a new folder with the file unpacked into it
    // (an empty one for a path that names no file). Empty on failure: a file that cannot be
    // unpacked has its folder removed at once and stays refused, without another unpack,
    // while it is not newer (GetFailureText says why).
    [[nodiscard]] UT_String GetWorkingFolder(const UT_String& projectPath);
    // Why the project file could not be unpacked, in the user's words; empty when it was not
    // refused.
    [[nodiscard]] UT_String GetFailureText(const UT_String& projectPath) const;
    // Drops the refusal of the path when the working folder was at fault (no space, no
    // permission, no folder) rather than the file, so that the next try starts afresh. A file
    // refused for its content stays refused while it is not newer.
    void ForgetPassingFailure(const UT_String& projectPath);
    // Whether a refusal of the path came from the file's content (true also without one).
    [[nodiscard]] bool IsFailureLasting(const UT_String& projectPath) const;
    // A fresh, empty working folder for a project without a packed file yet; the previous
    // folder of the path is deleted. Empty on failure.
    [[nodiscard]] UT_String NewWorkingFolder(const UT_String& projectPath);
    // After packing: the folder counts as being as new as the packed file.
    void RefreshEntry(const UT_String& projectPath);
    // Packs every file below folder into zipPath; the old zipPath stays whole on failure. The
    // partial archive beside zipPath is recorded until it is renamed or removed.
    [[nodiscard]] bool ZipFolder(const UT_String& folder, const UT_String& zipPath);
    // The same; failure receives the cause of a failed pack in the user's words.
    [[nodiscard]] bool ZipFolder(const UT_String& folder, const UT_String& zipPath, UT_String& failure);
    // Extracts zipPath into folder, which must be an existing folder; entries that would land
    // outside it are refused.
    [[nodiscard]] bool UnzipFile(const UT_String& zipPath, const UT_String& folder);
    // Deletes the recorded folder of the path and drops the record.
    void Forget(const UT_String& projectPath);
    // Removes this manager's folders, the folders whose owner has ended (see above), and
    // "ProjectCache/" itself once it is empty. The rest of "ProjectCache/" goes only when no
    // other instance is alive.
    void CleanUp();
    // Removes the partial archives (and the zip library's temporary files beside them) that
    // recorded saves left, and the records. Only names of the partial-archive form are removed.
    void RemoveLeftoverSaves();
    // The file's modification time in seconds since 1970; 0 when it is no readable file.
    [[nodiscard]] static std::int64_t GetFileTime(const UT_String& path);

    [[nodiscard]] UT_String GetProjectCacheRoot() const;  // "<temporary folder>ProjectCache/"
    [[nodiscard]] UT_String MakeFolderName() const;       // root + new "{id}" + "/"
    [[nodiscard]] UT_String GetPendingSavesFolder() const;  // "<temporary folder>PendingSaves/"

public slots:
    // End of the run: CleanUp, then the global instance is deleted.
    void OnAppClosing();

private:
    struct Record {
        std::int64_t fileTime = 0;  // of the packed file when the folder was filled; 0 when absent
        UT_String folder;           // empty when the file could not be unpacked
        UT_String failure;          // why, in the user's words
        bool lasting = true;        // refused for the file's content, not for the working folder
    };

    [[nodiscard]] static UT_String KeyOf(const UT_String& projectPath);
    // A new, empty working folder below the root whose lock this manager holds; empty on
    // failure, with the errno of the step that failed in systemError (0 when unknown).
    [[nodiscard]] UT_String CreateOwnedFolder(int& systemError);
    // Why no working folder could be made, in the user's words.
    [[nodiscard]] UT_String NoFolderText(int systemError) const;
    // Deletes a folder of this manager, then its lock file, and lets the lock go.
    void RemoveOwnedFolder(const UT_String& folder);
    // Deletes the folders (and lock files) of runs that have ended; what has no lock file
    // goes only when no other instance is alive.
    void RemoveUnownedFolders();
    // UnzipFile with the reason of a failure in the user's words; lasting tells whether the
    // file was at fault (else the working folder was).
    [[nodiscard]] bool Unpack(const UT_String& zipPath, const UT_String& folder, UT_String& failure, bool& lasting);

    UT_String m_tempFolder;
    InstanceQuery m_anotherInstanceAlive;
    std::map<UT_String, Record> m_records;  // by project file path, compared exactly
    std::map<UT_String, int> m_locks;       // by working folder: the descriptor holding its lock
};
