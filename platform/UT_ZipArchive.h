#pragma once
#include "platform/UT_String.h"

// Packing a folder into a standard zip archive and unpacking one into a folder, in process.
// Entry names are relative, with "/" between components. Stateless.
class UT_ZipArchive {
public:
    struct UnpackReport {
        int extracted = 0;  // files and folders written
        int refused = 0;    // entries left out: absolute names, "..", links, special files
    };

    // Packs every file and folder below folder (links are left out) into a new archive beside
    // zipPath, and replaces zipPath with it only once the archive is complete and on disk.
    // On failure zipPath is untouched, the partial archive is removed and error says why.
    [[nodiscard]] static bool PackFolder(const UT_String& folder, const UT_String& zipPath, UT_String& error);
    // Extracts the archive into folder, which must exist, replacing files of the same names
    // and restoring their modification times. Entries that would land outside folder or
    // are not plain files or folders are refused, never written. False (with error) when the
    // archive cannot be read or an entry cannot be written completely.
    [[nodiscard]] static bool UnpackInto(const UT_String& zipPath, const UT_String& folder, UT_String& error,
                                         UnpackReport* report = nullptr);
};
