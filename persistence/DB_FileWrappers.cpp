/*
 * Lets code inside a save share one transaction, and offers immediate file calls beside it.
 * DB_GetCurrentTransaction hands out owning handles while a static slot keeps a non-owning one, so
 * the transaction ends with its last holder. The AtCommit functions register work with it;
 * DB_RenameFile and DB_DeleteFile change the disk at once and are not rolled back.
 */
#include "persistence/DB_FileWrappers.h"

#include "persistence/DB_ErrorCollector.h"
#include "persistence/DB_FileHeader.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "platform/PL_FileSpec.h"
#include "platform/UT_FormatString.h"

namespace {

// Does not keep the transaction alive: it only finds the one that the holders share.
SharedHandle<DB_FileTransaction>& currentTransaction() {
    static SharedHandle<DB_FileTransaction> current;
    return current;
}

}  // namespace

SharedHandle<DB_FileTransaction> DB_GetCurrentTransaction() {
    SharedHandle<DB_FileTransaction>& current = currentTransaction();
    if (current.Get() != nullptr) return current.MakeOwning();
    SharedHandle<DB_FileTransaction> created(new DB_FileTransaction());
    current = created.MakeNonOwning();
    return created;
}

void DB_SaveObjectFile(const PL_FileSpec& path, CPersistentObjBase& object, CM_PaletteList* paletteList,
                       std::int32_t contextValue) {
    DB_CollectingErrors([&] {
        // Held until the file is written, so that the registration and the write fall within the
        // same transaction.
        const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        const PL_FileSpec temporary = transaction->AddNewFile(path);
        DB_SaveObject(temporary, object, kDB_ObjectFileKind, contextValue, paletteList, DB_Archive::kCurrentVersion);
    });
}

void DB_LoadObjectFile(const PL_FileSpec& path, CPersistentObjBase& object, CM_PaletteList* paletteList) {
    // Reads path itself: a version saved but not yet committed lies under its temporary name and
    // is not seen.
    DB_CollectingErrors([&] { DB_LoadObjectInto(path, object, kDB_ObjectFileKind, paletteList); });
}

// When no other owning handle is alive, the one made here is the last and the transaction commits
// at the end of the statement; a caller that wants the rename deferred must hold a handle. The
// registrations below work the same way.
void DB_RenameAtCommit(const PL_FileSpec& source, const PL_FileSpec& target) {
    DB_GetCurrentTransaction()->AddRename(source, target);
}

void DB_CopyAtCommit(const PL_FileSpec& source, const PL_FileSpec& target, DB_FileObserver* observer) {
    DB_GetCurrentTransaction()->AddCopy(source, target, observer);
}

void DB_MoveAtCommit(const PL_FileSpec& source, const PL_FileSpec& target) {
    DB_GetCurrentTransaction()->AddMove(source, target);
}

void DB_DeleteAtCommit(const PL_FileSpec& path) { DB_GetCurrentTransaction()->AddSetAside(path); }

void DB_DeleteAtCommitIfPossible(const PL_FileSpec& path) { DB_GetCurrentTransaction()->AddSetAsideOptional(path); }

bool DB_RenameFile(const PL_FileSpec& source, const PL_FileSpec& target) {
    if (source.Rename(target.GetFileName(true)) == 0) return true;
    DB_GetCurrentErrorCollector()->AddError(
        UT_FormatWString(DB_GetString("IDS_DB_CANT_RENAME"), source.GetFileName(true), target.GetFileName(true)));
    return false;
}

bool DB_FileExists(const PL_FileSpec& path) { return path.IsSet() && path.CheckAccess() == 0; }

// An unset path gives false without an attempt to delete.
bool DB_DeleteFile(const PL_FileSpec& path) { return path.IsSet() && path.Delete() == 0; }
