#pragma once
#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <vector>

class DB_FileObserver;

// A name next to path that no readable file holds: path + "." + suffix, else the first free
// path + "." + n + "." + suffix for n = 1 to 10000 (the last one when all are taken). A path
// whose folder cannot be read gets path + "." + suffix.
[[nodiscard]] PL_FileSpec DB_MakeUniqueName(const PL_FileSpec& path, const UT_String& suffix);

// One file operation of a save transaction, and the operation that undoes it once done.
// "Rename" renames the source within its own folder to the file name of the target and
// never replaces an existing file. The observer is not owned.
struct DB_FileOperation {
    enum Kind : std::int32_t {
        kNewFile = 1,           // put a newly written temporary file in place
        kNewFileObserved = 2,   // the same, with an observer
        kRename = 3,
        kPutBack = 4,           // (undo only) put a set-aside file back
        kSetAsideAgain = 5,     // (undo only) set aside under a unique "deleted" name
        kPutBackNew = 6,        // (undo only) put a moved-aside new file back
        kMoveNewAside = 7,      // (undo only) move a new file aside under a unique "new" name
        kSetAside = 8,          // remove an existing file at commit (set aside as "deleted")
        kSetAsideOptional = 9,  // the same, where a failure counts as success
        kCopy = 10,             // copy unless an up-to-date target exists
        kMove = 11,             // move; fails when the target exists
        kWithdrawCopy = 12,     // (undo only) move a copy aside as "new"; the original stays
    };

    // What Perform did: the operations that undo it, in the order they must run.
    struct Outcome {
        bool success = false;
        std::vector<DB_FileOperation> undo;
    };

    std::int32_t kind = kNewFile;
    PL_FileSpec source;
    PL_FileSpec target;  // empty for the kinds that choose their own
    DB_FileObserver* observer = nullptr;

    bool operator==(const DB_FileOperation&) const = default;

    // Carries the operation out. A failure leaves the localised reason in errorText and
    // still returns the undo of any step that was done before it.
    [[nodiscard]] Outcome Perform(UT_String& errorText) const;
    // Whether the source can be changed (read, for a copy); the localised reason otherwise.
    // Optional set-asides always pass.
    [[nodiscard]] bool CheckSource(UT_String& errorText) const;
    // Kinds whose source is a temporary file that nobody keeps once the operation is dropped.
    [[nodiscard]] bool HasDisposableSource() const noexcept {
        return kind == kNewFile || kind == kPutBack || kind == kPutBackNew;
    }
};
