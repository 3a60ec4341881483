#pragma once
#include "platform/UT_String.h"

#include <cstdint>

// Packing a folder into a standard zip archive and unpacking one into a folder, in process.
// Entry names are relative, with "/" between components. Stateless.
class UT_ZipArchive {
public:
    // Why an unpack stopped; the entry concerned is in UnpackReport::entry.
    enum class UnpackFailure {
        None,
        NotAnArchive,   // no zip archive, or its directory is damaged
        DamagedEntry,   // an entry's data cannot be read or is not what its header says
        FolderClash,    // an entry needs a folder where a file (or another non-folder) is
        TooLarge,       // the entries exceed what a project may unpack to (see the limits)
        CannotWrite,    // the target folder refused a file (no space, no permission)
    };
    struct UnpackReport {
        int extracted = 0;  // files and folders written
        int refused = 0;    // entries left out: absolute names, "..", names not in UTF-8, links, special files
        std::uint64_t bytesWritten = 0;
        UnpackFailure failure = UnpackFailure::None;
        UT_String entry;    // the entry the failure concerns, as its name stands
        int systemError = 0;  // CannotWrite: the errno the folder answered (ENOSPC, EACCES...); 0 when unknown
    };

    // An archive is unpacked to at most this many bytes in all: twice what a long film's
    // drawings take, and more than a working folder should hold in the temporary folder.
    static constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t{2} << 30;
    // Below this many bytes in all, any compression ratio is accepted: blank bitmaps and
    // repeated frames compress far beyond what drawings do, and so few bytes harm nothing.
    static constexpr std::uint64_t kRatioFreeBytes = std::uint64_t{256} << 20;
    // Above kRatioFreeBytes an archive may unpack to at most this many times its own size.
    // Drawings, scenes and pictures pack at 2:1 to 20:1; only a crafted entry (long runs of
    // one byte) nears deflate's own limit of about 1000:1.
    static constexpr std::uint64_t kMaxCompressionRatio = 200;

    // The deflate level a save packs with (0 stores, 9 packs smallest). Files that are
    // compressed already (pictures, sound, movies) are stored whatever the level. Level 1
    // packs a project's drawings about as small as level 9 at a fraction of the time; the
    // archive benchmarks measure the levels side by side.
    static constexpr int kDefaultCompressionLevel = 1;

    // The most bytes an archive of archiveSize bytes may unpack to.
    [[nodiscard]] static std::uint64_t UnpackLimit(std::uint64_t archiveSize) noexcept;

    // The name of a new partial archive beside zipPath: zipPath + "." + a new identifier + ".part".
    [[nodiscard]] static UT_String MakePartialPath(const UT_String& zipPath);
    // Removes the partial archive and the zip library's temporary files made from its name
    // (partialPath + "." + six letters or digits); a path that is not of the form that
    // MakePartialPath gives is left alone. True when nothing of them is left.
    static bool RemovePartialFiles(const UT_String& partialPath);

    // Packs every file and folder below folder (links are left out) into a new archive beside
    // zipPath, and replaces zipPath with it only once the archive is complete and on disk.
    // On failure zipPath is untouched, the partial archive is removed and error says why.
    // partialPath: where the new archive is written (MakePartialPath); empty picks a new one.
    // systemError (may be null) receives the errno of a failed write, open or rename (ENOSPC,
    // EACCES, EROFS...), 0 when the failure had no such cause. compressionLevel: the deflate
    // level, 0 to 9.
    [[nodiscard]] static bool PackFolder(const UT_String& folder, const UT_String& zipPath, UT_String& error,
                                         const UT_String& partialPath = UT_String(), int* systemError = nullptr,
                                         int compressionLevel = kDefaultCompressionLevel);
    // Extracts the archive into folder, which must exist, replacing files of the same names
    // and restoring their modification times. Entries that would land outside folder or
    // are not plain files or folders are refused, never written. Bytes are counted as they
    // are written: an entry that yields more than its header declares is damaged, and the
    // whole unpack stops at UnpackLimit whatever the headers claim. False (with error and
    // the report's failure) when the archive cannot be read, an entry is damaged or cannot
    // be written completely, or the limit is reached; what was written stays for the caller
    // to remove. limit: the bytes the whole unpack may write; 0 takes UnpackLimit of the
    // archive's size.
    [[nodiscard]] static bool UnpackInto(const UT_String& zipPath, const UT_String& folder, UT_String& error,
                                         UnpackReport* report = nullptr, std::uint64_t limit = 0);
};
