#pragma once
#include "persistence/DB_FileOperation.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <functional>
#include <vector>

class DB_FileObserver;

// The file operations of one save. Writers never overwrite a file in place: they ask for a
// temporary name, write there, and register what must happen to the files around it. Nothing
// on disk changes for existing files until Commit, which flushes the new files, carries the
// operations out in registration order (moves first) and either deletes the set-aside old
// files or, when a step fails, plays the recorded undo operations back.
//
// Shared by everything that runs inside one save (held through a SharedHandle); the
// destructor commits what is still pending. Whoever reports the save's result commits
// explicitly first, so that a failed commit reaches the user with its text. GUI thread only.
class DB_FileTransaction {
public:
    // Receives the error text of a failed commit that the destructor ran.
    using FailureReporter = std::function<void(const UT_String& errorText)>;

    DB_FileTransaction() = default;
    DB_FileTransaction(const DB_FileTransaction&) = delete;
    DB_FileTransaction& operator=(const DB_FileTransaction&) = delete;
    virtual ~DB_FileTransaction();

    // The temporary path to write the new version of finalPath to; at commit an existing
    // file at finalPath is set aside and the temporary file takes its name.
    [[nodiscard]] PL_FileSpec AddNewFile(const PL_FileSpec& finalPath);
    // The same; the observer learns the final path once the file is in place.
    [[nodiscard]] PL_FileSpec AddNewFileObserved(const PL_FileSpec& finalPath, DB_FileObserver* observer);
    // Renames source to the file name of target (in the source's folder); an existing file
    // of that name is set aside first.
    void AddRename(const PL_FileSpec& source, const PL_FileSpec& target);
    // Copies source to target unless target exists and is not older than source; the
    // observer (may be null) learns the target path.
    void AddCopy(const PL_FileSpec& source, const PL_FileSpec& target, DB_FileObserver* observer);
    // Moves source to target, which must not exist at commit.
    void AddMove(const PL_FileSpec& source, const PL_FileSpec& target);
    // Removes the existing file or folder at path when the commit succeeds; registering the
    // same path twice, in either form, gives one operation, which fails the commit when the
    // file cannot be removed as soon as one of the registrations asks for that.
    void AddSetAside(const PL_FileSpec& path);
    // The same, where a file that cannot be removed does not fail the commit.
    void AddSetAsideOptional(const PL_FileSpec& path);

    // Called by a writer whose save failed: the commit then only deletes the new files.
    void MarkFailed() noexcept { m_failed = true; }
    [[nodiscard]] bool IsFailed() const noexcept { return m_failed; }

    // Carries the pending operations out; afterwards none is pending. False when the
    // transaction was marked failed, a source cannot be accessed (nothing touched) or a
    // step failed (everything put back); GetErrorText then tells why.
    [[nodiscard]] bool Commit();
    // The localised message of the last failed commit; emptied when a commit starts.
    [[nodiscard]] const UT_String& GetErrorText() const noexcept { return m_errorText; }
    [[nodiscard]] const std::vector<DB_FileOperation>& GetOperations() const noexcept { return m_operations; }
    [[nodiscard]] bool HasPendingOperations() const noexcept { return !m_operations.empty(); }

    void SetFailureReporter(FailureReporter reporter) { m_reporter = std::move(reporter); }

private:
    // Runs list (moves first, then the rest in order), putting the undo of each step in
    // front of undo. performed[i] tells whether list[i] succeeded. With stopAtFailure the
    // run ends at the first failure; otherwise every operation is tried.
    static bool Execute(const std::vector<DB_FileOperation>& list, bool stopAtFailure,
                        std::vector<DB_FileOperation>& undo, std::vector<bool>& performed, UT_String& errorText);
    // Deletes the temporary files of the operations that were not performed.
    static void DeleteUnusedTemporaries(const std::vector<DB_FileOperation>& list, const std::vector<bool>& performed);
    // Flushes the new files to disk; false, with the reason in m_errorText, when one fails.
    bool SyncNewFiles(const std::vector<DB_FileOperation>& list);
    void AppendUnique(DB_FileOperation operation);
    // The set-aside of path listed so far, of either kind; null when none.
    [[nodiscard]] DB_FileOperation* FindSetAside(const PL_FileSpec& path);

    std::vector<DB_FileOperation> m_operations;  // in registration order
    UT_String m_errorText;
    bool m_failed = false;
    FailureReporter m_reporter;
};
