/*
 * Collects the file operations of a save and runs them together at commit. Commit takes the list,
 * checks the sources and flushes the new files before Execute performs the steps and gathers their
 * undo. That undo list drives both endings: after success its put-back entries name the old files
 * to delete, after a failure it is run to restore them. Registration order matters, since a
 * set-aside must precede the file that takes over its name.
 */
#include "persistence/DB_FileTransaction.h"

#include "persistence/DB_Exception.h"
#include "persistence/detail/fileStepHook.h"
#include "persistence/detail/fileSync.h"

#include "platform/UT_FormatString.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace {

using Operations = std::vector<DB_FileOperation>;

// Flushes the folders that the operations changed, so that their renames are on disk.
void syncFolders(const Operations& list, const Operations& undo) {
    std::set<std::string> paths;
    for (const Operations* operations : {&list, &undo}) {
        for (const DB_FileOperation& operation : *operations) {
            if (operation.source.IsSet()) paths.insert(operation.source.ToNarrowString());
            if (operation.target.IsSet()) paths.insert(operation.target.ToNarrowString());
        }
    }
    std::set<std::string> folders;
    for (const std::string& path : paths) {
        const std::size_t slash = path.rfind('/');
        // /a/b/c.dat gives /a/b, while /c.dat gives / because the text before its slash would be
        // empty.
        folders.insert(slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash));
    }
    for (const std::string& folder : folders) (void)syncPath(folder);
}

void deleteSource(const DB_FileOperation& operation) {
    runFileStepHook();
    (void)operation.source.Delete();  // a leftover costs disk space, never data
}

}  // namespace

DB_FileTransaction::~DB_FileTransaction() {
    if (m_operations.empty()) return;
    try {
        // A transaction marked as failed reports an empty text, since Commit refuses it before any
        // message is set.
        if (!Commit() && m_reporter) m_reporter(m_errorText);
    } catch (...) {
        // A destructor has nobody to throw to; the old files are in place or put back.
    }
}

PL_FileSpec DB_FileTransaction::AddNewFile(const PL_FileSpec& finalPath) {
    // Listed before the new file, because steps run in registration order and the rename does not
    // replace a file that still holds the name.
    if (finalPath.CheckAccess() == 0) AddSetAside(finalPath);
    const PL_FileSpec temporary = DB_MakeUniqueName(finalPath, u"new");
    m_operations.push_back({DB_FileOperation::kNewFile, temporary, finalPath, nullptr});
    return temporary;
}

PL_FileSpec DB_FileTransaction::AddNewFileObserved(const PL_FileSpec& finalPath, DB_FileObserver* observer) {
    if (finalPath.CheckAccess() == 0) AddSetAside(finalPath);
    const PL_FileSpec temporary = DB_MakeUniqueName(finalPath, u"new");
    m_operations.push_back({DB_FileOperation::kNewFileObserved, temporary, finalPath, observer});
    return temporary;
}

void DB_FileTransaction::AddRename(const PL_FileSpec& source, const PL_FileSpec& target) {
    if (target.CheckAccess() == 0) AddSetAside(target);
    m_operations.push_back({DB_FileOperation::kRename, source, target, nullptr});
}

void DB_FileTransaction::AddCopy(const PL_FileSpec& source, const PL_FileSpec& target, DB_FileObserver* observer) {
    m_operations.push_back({DB_FileOperation::kCopy, source, target, observer});
}

void DB_FileTransaction::AddMove(const PL_FileSpec& source, const PL_FileSpec& target) {
    m_operations.push_back({DB_FileOperation::kMove, source, target, nullptr});
}

void DB_FileTransaction::AddSetAside(const PL_FileSpec& path) {
    // An optional set-aside of the path listed already becomes this one: a second would find
    // the file gone, or set aside the new file put there in the meantime.
    if (DB_FileOperation* listed = FindSetAside(path)) {
        listed->kind = DB_FileOperation::kSetAside;
        return;
    }
    AppendUnique({DB_FileOperation::kSetAside, path, PL_FileSpec(), nullptr});
}

void DB_FileTransaction::AddSetAsideOptional(const PL_FileSpec& path) {
    // A listed set-aside keeps its kind, so an optional request never weakens a mandatory one.
    if (FindSetAside(path) != nullptr) return;
    AppendUnique({DB_FileOperation::kSetAsideOptional, path, PL_FileSpec(), nullptr});
}

// The pointer goes into m_operations and is valid only until the next operation is added.
DB_FileOperation* DB_FileTransaction::FindSetAside(const PL_FileSpec& path) {
    for (DB_FileOperation& operation : m_operations) {
        const bool setAside =
            operation.kind == DB_FileOperation::kSetAside || operation.kind == DB_FileOperation::kSetAsideOptional;
        if (setAside && operation.source == path) return &operation;
    }
    return nullptr;
}

void DB_FileTransaction::AppendUnique(DB_FileOperation operation) {
    if (std::find(m_operations.begin(), m_operations.end(), operation) == m_operations.end())
        m_operations.push_back(std::move(operation));
}

bool DB_FileTransaction::Commit() {
    m_errorText.clear();
    // Emptied before anything runs, so a refused or failed list is not tried again by the
    // destructor.
    const Operations list = std::exchange(m_operations, {});

    // m_failed is not reset, so each later commit of this transaction is refused as well.
    bool refused = m_failed;
    for (auto it = list.begin(); !refused && it != list.end(); ++it) refused = !it->CheckSource(m_errorText);
    // The new contents must be on disk before a rename gives them the final name; otherwise a
    // crash could leave that name on an incomplete file.
    if (!refused) refused = !SyncNewFiles(list);
    if (refused) {
        DeleteUnusedTemporaries(list, std::vector<bool>(list.size(), false));
        return false;
    }

    Operations undo;
    std::vector<bool> performed;
    if (Execute(list, true, undo, performed, m_errorText)) {
        syncFolders(list, undo);  // the new names are on disk before the old files go
        // The source of a put-back is the old file under its set-aside name, which is no longer
        // needed once the new files are in place.
        for (const DB_FileOperation& operation : undo)
            if (operation.kind == DB_FileOperation::kPutBack) deleteSource(operation);
        return true;
    }

    // Roll back. Every undo step is tried, so that one that fails does not keep the later
    // ones from putting their files back; set-aside files that stay are never deleted.
    Operations redo;
    std::vector<bool> rolledBack;
    UT_String rollbackText;
    if (!Execute(undo, false, redo, rolledBack, rollbackText)) m_errorText += u"\n" + rollbackText;
    // Undoing an unobserved new file or a copy moved it aside and left a kPutBackNew in redo,
    // whose source is that discarded file.
    for (const DB_FileOperation& operation : redo)
        if (operation.kind == DB_FileOperation::kPutBackNew) deleteSource(operation);
    // performed is false for the step that failed and those not reached, whose temporaries still
    // lie under their own names.
    DeleteUnusedTemporaries(list, performed);
    syncFolders(list, undo);
    return false;
}

bool DB_FileTransaction::SyncNewFiles(const Operations& list) {
    for (const DB_FileOperation& operation : list) {
        if (operation.kind != DB_FileOperation::kNewFile && operation.kind != DB_FileOperation::kNewFileObserved)
            continue;
        if (syncPath(operation.source.ToNarrowString()) != 0) {
            m_errorText = UT_FormatWString(DB_GetString("IDS_DB_CANT_ACCESS_FILE"), operation.source.GetFileName(true));
            return false;
        }
    }
    return true;
}

bool DB_FileTransaction::Execute(const Operations& list, bool stopAtFailure, Operations& undo,
                                 std::vector<bool>& performed, UT_String& errorText) {
    performed.assign(list.size(), false);
    bool success = true;
    // In a rollback the moves pass takes observed new files back to their temporary paths.
    for (const bool movesPass : {true, false}) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if ((list[i].kind == DB_FileOperation::kMove) != movesPass) continue;
            UT_String text;
            DB_FileOperation::Outcome outcome = list[i].Perform(text);
            // Prepending reverses the order: setting a.dat aside and then renaming a.dat.new to
            // a.dat gives an undo list that first moves the new a.dat away, then puts
            // a.dat.deleted back. Failed steps add theirs too, as a copy may have set its old
            // target aside before failing.
            undo.insert(undo.begin(), outcome.undo.begin(), outcome.undo.end());
            if (outcome.success) {
                performed[i] = true;
                continue;
            }
            errorText = success ? text : errorText + u"\n" + text;
            success = false;
            if (stopAtFailure) return false;
        }
    }
    return success;
}

void DB_FileTransaction::DeleteUnusedTemporaries(const Operations& list, const std::vector<bool>& performed) {
    // Observed new files do not count as disposable and stay, as do the sources of renames, copies
    // and moves.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!performed[i] && list[i].HasDisposableSource()) deleteSource(list[i]);
}
