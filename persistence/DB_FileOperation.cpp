/*
 * Carries out the single steps of a save on disk and hands back, for what it did, the operations
 * that reverse it. Perform picks the step by kind, records the undo from the path the file ended
 * up at, and tells the observer last. Existing files are renamed aside under a free name instead
 * of being overwritten, so an undo can bring them back. The undo list must run front to back.
 */
#include "persistence/DB_FileOperation.h"

#include "persistence/DB_Exception.h"
#include "persistence/DB_FileObserver.h"
#include "persistence/detail/fileStepHook.h"
#include "persistence/detail/fileSync.h"

#include "platform/UT_FormatString.h"

#include <string>

namespace {

constexpr int kMaxUniqueNumber = 10000;

const UT_String kNewSuffix = u"new";
const UT_String kDeletedSuffix = u"deleted";

// Tests readability, so a file that is there but cannot be read counts as absent; a later rename
// onto its name then fails instead of replacing it.
bool exists(const PL_FileSpec& path) {
    return path.CheckAccess() == 0;
}

UT_String cantRenameText(const PL_FileSpec& source, const PL_FileSpec& target) {
    return UT_FormatWString(DB_GetString("IDS_DB_CANT_RENAME"), source.GetFileName(true), target.GetFileName(true));
}

// The path that a rename of source to the file name of target produces.
PL_FileSpec renamedPath(const PL_FileSpec& source, const PL_FileSpec& target) {
    // The slash stays part of the folder: source /a/x.new and target /b/x give /a/x, since only
    // the file name of target counts. Without a slash the bare name results.
    const std::size_t slash = source.GetString().rfind(u'/');
    UT_String path = slash == UT_String::npos ? UT_String() : source.GetString().substr(0, slash + 1);
    return PL_FileSpec(path + target.GetFileName(true));
}

// Renames source within its folder to the name of target; the path it now has goes to done.
bool renameTo(const PL_FileSpec& source, const PL_FileSpec& target, PL_FileSpec& done, UT_String& errorText) {
    done = renamedPath(source, target);
    runFileStepHook();
    if (source.Rename(target.GetFileName(true)) == 0) return true;
    errorText = cantRenameText(source, target);
    return false;
}

// The kind that undoes one of the renaming kinds.
std::int32_t inverseOfRename(std::int32_t kind) {
    switch (kind) {
    // An observed new file goes back to its temporary path by a move, which also tells the
    // observer. An unobserved one is moved aside instead, and the kPutBackNew recorded for that
    // step later marks it for deletion.
    case DB_FileOperation::kNewFileObserved: return DB_FileOperation::kMove;
    case DB_FileOperation::kRename: return DB_FileOperation::kRename;
    case DB_FileOperation::kPutBack: return DB_FileOperation::kSetAsideAgain;
    default: return DB_FileOperation::kMoveNewAside;  // new files, put back or not
    }
}

DB_FileOperation makeOperation(std::int32_t kind, const PL_FileSpec& source, const PL_FileSpec& target,
                               DB_FileObserver* observer = nullptr) {
    return DB_FileOperation{kind, source, target, observer};
}

}  // namespace

PL_FileSpec DB_MakeUniqueName(const PL_FileSpec& path, const UT_String& suffix) {
    PL_FileSpec candidate = path;
    candidate.AddExtension(suffix);
    PL_FileSpec folder = path;
    // The folder is looked at only when the first name is taken. For scene.dat with suffix new the
    // tries are scene.dat.new, then scene.dat.1.new, scene.dat.2.new and so on.
    if (!exists(candidate) || folder.RemoveLastComponent() != 0 || folder.CheckAccess() != 0) return candidate;
    for (int n = 1; n <= kMaxUniqueNumber; ++n) {
        const std::string number = std::to_string(n);
        candidate = path;
        candidate.AddExtension(UT_String(number.begin(), number.end()));
        candidate.AddExtension(suffix);
        if (!exists(candidate)) break;
    }
    return candidate;
}

DB_FileOperation::Outcome DB_FileOperation::Perform(UT_String& errorText) const {
    Outcome outcome;
    PL_FileSpec done;
    switch (kind) {
    case kNewFile:
    case kNewFileObserved:
    case kRename:
    case kPutBack:
    case kPutBackNew: {
        if (!renameTo(source, target, done, errorText)) return outcome;
        outcome.undo.push_back(makeOperation(inverseOfRename(kind), done, source, observer));
        break;
    }
    case kSetAsideAgain:
    case kSetAside:
    case kSetAsideOptional:
    case kMoveNewAside: {
        const PL_FileSpec aside = DB_MakeUniqueName(source, kind == kMoveNewAside ? kNewSuffix : kDeletedSuffix);
        if (!renameTo(source, aside, done, errorText)) {
            if (kind != kSetAsideOptional) return outcome;
            errorText.clear();  // tolerated: the file stays, and there is nothing to undo
            outcome.success = true;
            return outcome;
        }
        outcome.undo.push_back(makeOperation(kind == kMoveNewAside ? kPutBackNew : kPutBack, done, source, observer));
        break;
    }
    case kCopy: {
        done = target;
        if (exists(target)) {
            // When source is not newer, the step succeeds with no undo, yet the observer still
            // learns the target path.
            if (!isNewerThan(source.ToNarrowString(), target.ToNarrowString())) break;  // up to date already
            // An older copy is replaced: set it aside first, so that a rollback can restore it.
            const PL_FileSpec aside = DB_MakeUniqueName(target, kDeletedSuffix);
            PL_FileSpec asideDone;
            if (!renameTo(target, aside, asideDone, errorText)) return outcome;
            outcome.undo.push_back(makeOperation(kPutBack, asideDone, target));
        }
        runFileStepHook();
        if (copyWithoutReplacing(source.ToNarrowString(), target.ToNarrowString()) != 0) {
            errorText = cantRenameText(source, target);
            return outcome;
        }
        // Goes in front of the put-back: the new copy must leave the target name before the older
        // file can be renamed to it. If the copy itself failed, the put-back alone was returned
        // above.
        outcome.undo.insert(outcome.undo.begin(), makeOperation(kWithdrawCopy, target, source, observer));
        break;
    }
    case kMove:
        done = target;
        runFileStepHook();
        if (source.MoveFile(target) != 0) {
            errorText = cantRenameText(source, target);
            return outcome;
        }
        outcome.undo.push_back(makeOperation(kCopy, target, source, observer));
        break;
    case kWithdrawCopy: {
        const PL_FileSpec aside = DB_MakeUniqueName(source, kNewSuffix);
        PL_FileSpec asideDone;
        if (!renameTo(source, aside, asideDone, errorText)) return outcome;
        outcome.undo.push_back(makeOperation(kPutBackNew, asideDone, source));
        done = target;  // the observer's file is the original again
        break;
    }
    default:
        errorText = cantRenameText(source, target);
        return outcome;
    }
    // Reached only when the step was done or not needed; failures, tolerated ones included, return
    // above. moved is true for kMove alone, so a new file put in place reports false.
    if (observer != nullptr) observer->FileRelocated(done, kind == kMove);
    outcome.success = true;
    return outcome;
}

bool DB_FileOperation::CheckSource(UT_String& errorText) const {
    if (kind == kSetAsideOptional) return true;
    // A copy leaves its source as it is, so reading is enough; the other kinds rename or move it
    // away.
    const bool accessible = kind == kCopy ? source.CheckAccess() == 0 : PL_FileSpec::CanAccess(source, true);
    if (accessible) return true;
    errorText = UT_FormatWString(DB_GetString("IDS_DB_CANT_ACCESS_FILE"), source.GetFileName(true));
    return false;
}
