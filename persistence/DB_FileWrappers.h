#pragma once
#include "persistence/DB_FileTransaction.h"

#include "persistence/DB_ErrorCollector.h"
#include "persistence/DB_Exception.h"

#include "platform/SharedHandle.h"

#include <cstdint>

class CM_PaletteList;
class CPersistentObjBase;
class DB_FileObserver;
class PL_FileSpec;

// The file operations that the content banks, caches and the template library use inside a
// larger save, all through one process-wide current transaction and error collector
// (DB_ErrorCollector.h). The object-file wrappers add the message of a DB_Exception to the
// current collector and throw the same exception on.

// An owning handle on the current transaction, made (and made current) when none is
// alive. Whoever holds a handle shares the transaction; it commits when the last owning
// handle goes, so a save that wants the outcome takes a handle first and commits itself.
[[nodiscard]] SharedHandle<DB_FileTransaction> DB_GetCurrentTransaction();

// Runs the step; a DB_Exception it throws is added to the current collector and thrown on.
template <class Step>
void DB_CollectingErrors(Step step) {
    try {
        step();
    } catch (const DB_Exception& exception) {
        DB_GetCurrentErrorCollector()->AddException(exception);
        throw;
    }
}

// Writes the object as a single-object file under a temporary name that the current
// transaction puts in place of path at commit. Throws DB_Exception when it cannot write.
void DB_SaveObjectFile(const PL_FileSpec& path, CPersistentObjBase& object, CM_PaletteList* paletteList,
                       std::int32_t contextValue);
// Reads a single-object file into the object; throws DB_Exception on a bad file.
void DB_LoadObjectFile(const PL_FileSpec& path, CPersistentObjBase& object, CM_PaletteList* paletteList);

// Registrations with the current transaction.
void DB_RenameAtCommit(const PL_FileSpec& source, const PL_FileSpec& target);
void DB_CopyAtCommit(const PL_FileSpec& source, const PL_FileSpec& target, DB_FileObserver* observer);
void DB_MoveAtCommit(const PL_FileSpec& source, const PL_FileSpec& target);
// Removes the file when the current transaction commits.
void DB_DeleteAtCommit(const PL_FileSpec& path);
// The same, where a file that cannot be removed does not fail the commit.
void DB_DeleteAtCommitIfPossible(const PL_FileSpec& path);

// Renames source at once to the file name of target (in source's folder); on failure adds
// "IDS_DB_CANT_RENAME" with both file names to the current collector and returns false.
[[nodiscard]] bool DB_RenameFile(const PL_FileSpec& source, const PL_FileSpec& target);
// Whether the file can be read.
[[nodiscard]] bool DB_FileExists(const PL_FileSpec& path);
// Deletes the file (or folder tree) at once; true when it succeeded.
[[nodiscard]] bool DB_DeleteFile(const PL_FileSpec& path);
