/*
 * Checks packing a folder into a zip and unpacking it again through the real file system, with
 * libzip used directly as an independent view. PackFolder results are read back with ArchiveNames
 * and ArchiveMethods, while MakeZip and SetDeclaredSize build archives with escaping names, links
 * or false sizes. Many tests compare a full ListTree with an expected set, so a stray or leftover
 * file fails them as surely as a missing one. An entry refused for its name or type is counted in
 * the report and unpacking goes on; a failure ends the call with false and a message.
 */
#include "platform/UT_ZipArchive.h"
#include "platform/UT_StringUtils.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {


// Every path below root, relative, "/" separated; folders end in "/".
std::set<std::string> ListTree(const fs::path& root) {
    // The iterator does not enter links to folders by default, and is_directory follows a link, so
    // the is_symlink test is what keeps a link from being listed with a slash like a real folder.
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string name = entry.path().lexically_relative(root).generic_string();
        if (entry.is_directory() && !entry.is_symlink()) name += "/";
        names.insert(name);
    }
    return names;
}

std::set<std::string> ArchiveNames(const fs::path& zipPath) {
    // An archive that cannot be opened gives the same empty set as one without entries, so an
    // empty result needs a second check, such as unpacking the archive.
    std::set<std::string> names;
    int error = 0;
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY, &error);
    if (!archive) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.insert(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
    zip_discard(archive);
    return names;
}

// One entry of a hand-made archive; a non-zero unixType is written into the Unix attributes.
struct Entry {
    std::string name;
    std::string content;
    mode_t unixType = 0;
};

// Builds an archive with libzip itself, names taken exactly as given.
void MakeZip(const fs::path& zipPath, const std::vector<Entry>& entries) {
    // The assertions here return from this helper alone; the calling test runs on, already marked
    // as failed.
    int error = 0;
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const Entry& entry : entries) {
        // The last argument 0 leaves ownership of the bytes with the entry, and libzip reads them
        // as late as zip_close, so entries must outlive that call.
        zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
        ASSERT_NE(source, nullptr);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << entry.name;
        if (entry.unixType != 0) {
            // The Unix mode sits in the upper 16 bits of the attributes. For S_IFLNK, octal
            // 120000, with 0777 added the mode is 0xA1FF and the stored value 0xA1FF0000.
            ASSERT_EQ(zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                       (entry.unixType | 0777u) << 16),
                      0);
        }
    }
    ASSERT_EQ(zip_close(archive), 0);
}

TEST(UT_ZipArchive, PackedFolderUnpacksToTheSameFilesWithRelativeNamesAndTimes) {
    TestFolder tmp;
    tmp.WriteFile("work/project.zvp", "scene");
    tmp.WriteFile("work/Scene-001/drawing 1.kwy", "drawing");
    tmp.WriteFile("work/AddedFiles/addedFilesInfo.afi", "<addedFiles/>");
    tmp.WriteFile("work/Caf\xC3\xA9.txt", "utf-8 name");
    // An empty folder has no file to imply it, so it survives the round trip through its own
    // entry, Empty/.
    fs::create_directories(tmp.Path() / "work/Empty");
    // Over a year back, so a file that just got the time of unpacking cannot pass the two-second
    // check at the end.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(tmp.Path() / "work/project.zvp", old);

    UT_String error;
    ASSERT_TRUE(UT_ZipArchive::PackFolder(W(tmp.Path() / "work"), W(tmp.Path() / "p.zvp"), error)) << UT_CStringFromWString(error);
    EXPECT_EQ(ArchiveNames(tmp.Path() / "p.zvp"),
              (std::set<std::string>{"project.zvp", "Scene-001/", "Scene-001/drawing 1.kwy", "AddedFiles/",
                                     "AddedFiles/addedFilesInfo.afi", "Caf\xC3\xA9.txt", "Empty/"}));

    fs::create_directories(tmp.Path() / "out");
    UT_ZipArchive::UnpackReport report;
    ASSERT_TRUE(UT_ZipArchive::UnpackInto(W(tmp.Path() / "p.zvp"), W(tmp.Path() / "out"), error, &report));
    EXPECT_EQ(report.refused, 0);
    EXPECT_EQ(ListTree(tmp.Path() / "out"), ListTree(tmp.Path() / "work"));
    EXPECT_EQ(ReadText(tmp.Path() / "out/Scene-001/drawing 1.kwy"), "drawing");
    // Zip keeps times to two seconds.
    const auto restored = fs::last_write_time(tmp.Path() / "out/project.zvp");
    EXPECT_LE(std::chrono::abs(restored - old), std::chrono::seconds(2));
}

// The compression method of each entry of the archive, by name.
std::map<std::string, zip_uint16_t> ArchiveMethods(const fs::path& zipPath) {
    std::map<std::string, zip_uint16_t> methods;
    int error = 0;
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY, &error);
    if (!archive) return methods;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0) methods[stat.name] = stat.comp_method;
    }
    zip_discard(archive);
    return methods;
}

TEST(UT_ZipArchive, DrawingsAreDeflatedAtTheLevelAskedAndPicturesAndSoundStoredAndAllUnpack) {
    TestFolder tmp;
    const std::string drawing(20000, 'd');
    tmp.WriteFile("work/Scene-001/drawing 1.kwy", drawing);
    // The upper-case ending checks that a picture is recognised without regard to case. Its 5000
    // equal bytes would deflate well, so finding it stored shows a choice by kind of file.
    tmp.WriteFile("work/AddedFiles/back.PNG", std::string(5000, 'p'));
    tmp.WriteFile("work/AddedFiles/line.mp3", std::string(5000, 's'));
    for (const int level : {0, 1, 6, 9}) {
        SCOPED_TRACE(level);
        const fs::path zipPath = tmp.Path() / ("p" + std::to_string(level) + ".zvp");
        UT_String error;
        ASSERT_TRUE(UT_ZipArchive::PackFolder(W(tmp.Path() / "work"), W(zipPath), error, UT_String(), nullptr, level));
        const std::map<std::string, zip_uint16_t> methods = ArchiveMethods(zipPath);
        // Level 0 stores the drawing too; 1, 6 and 9 all show as deflate, since the method does
        // not record the level.
        EXPECT_EQ(methods.at("Scene-001/drawing 1.kwy"), level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
        EXPECT_EQ(methods.at("AddedFiles/back.PNG"), ZIP_CM_STORE);
        EXPECT_EQ(methods.at("AddedFiles/line.mp3"), ZIP_CM_STORE);
        const fs::path out = tmp.Path() / ("out" + std::to_string(level));
        fs::create_directories(out);
        ASSERT_TRUE(UT_ZipArchive::UnpackInto(W(zipPath), W(out), error));
        EXPECT_EQ(ReadText(out / "Scene-001/drawing 1.kwy"), drawing);
        EXPECT_EQ(ReadText(out / "AddedFiles/back.PNG"), std::string(5000, 'p'));
    }
}

TEST(UT_ZipArchive, RepackingDropsEntriesOfRemovedFilesAndLeavesNoPartialFile) {
    TestFolder tmp;
    tmp.WriteFile("work/keep.txt", "1");
    tmp.WriteFile("work/gone.txt", "2");
    UT_String error;
    ASSERT_TRUE(UT_ZipArchive::PackFolder(W(tmp.Path() / "work"), W(tmp.Path() / "p.zvp"), error));
    fs::remove(tmp.Path() / "work/gone.txt");
    tmp.WriteFile("work/keep.txt", "changed");
    // Packing over an existing archive must replace it as a whole; adding to it would keep the
    // entry of gone.txt.
    ASSERT_TRUE(UT_ZipArchive::PackFolder(W(tmp.Path() / "work"), W(tmp.Path() / "p.zvp"), error));

    EXPECT_EQ(ArchiveNames(tmp.Path() / "p.zvp"), std::set<std::string>{"keep.txt"});
    // Lists the whole test folder, so a temporary archive left beside p.zvp would show up here.
    EXPECT_EQ(ListTree(tmp.Path()), (std::set<std::string>{"p.zvp", "work/", "work/keep.txt"}));
    fs::create_directories(tmp.Path() / "out");
    ASSERT_TRUE(UT_ZipArchive::UnpackInto(W(tmp.Path() / "p.zvp"), W(tmp.Path() / "out"), error));
    EXPECT_EQ(ReadText(tmp.Path() / "out/keep.txt"), "changed");
}

TEST(UT_ZipArchive, EmptyFolderGivesAnEmptyArchiveThatUnpacks) {
    TestFolder tmp;
    fs::create_directories(tmp.Path() / "work");
    fs::create_directories(tmp.Path() / "out");
    UT_String error;
    ASSERT_TRUE(UT_ZipArchive::PackFolder(W(tmp.Path() / "work"), W(tmp.Path() / "p.zvp"), error));
    EXPECT_TRUE(ArchiveNames(tmp.Path() / "p.zvp").empty());
    EXPECT_TRUE(UT_ZipArchive::UnpackInto(W(tmp.Path() / "p.zvp"), W(tmp.Path() / "out"), error));
    EXPECT_TRUE(fs::is_empty(tmp.Path() / "out"));
}

TEST(UT_ZipArchive, FailedPackLeavesTheOldFileAndReports) {
    TestFolder tmp;
    tmp.WriteFile("work/a.txt", "a");
    tmp.WriteFile("old.zvp", "the only copy");
    UT_String error;
    // No folder to pack.
    EXPECT_FALSE(UT_ZipArchive::PackFolder(W(tmp.Path() / "missing"), W(tmp.Path() / "old.zvp"), error));
    EXPECT_FALSE(error.empty());
    // The archive is written but cannot replace what is at the target.
    fs::create_directories(tmp.Path() / "dir.zvp/inside");
    // Emptied so that the text left by the first failure cannot satisfy the next check. The target
    // dir.zvp is a folder with something in it, which a file cannot be renamed over.
    error.clear();
    EXPECT_FALSE(UT_ZipArchive::PackFolder(W(tmp.Path() / "work"), W(tmp.Path() / "dir.zvp"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadText(tmp.Path() / "old.zvp"), "the only copy");
    EXPECT_EQ(ListTree(tmp.Path()),
              (std::set<std::string>{"old.zvp", "work/", "work/a.txt", "dir.zvp/", "dir.zvp/inside/"}));
}

TEST(UT_ZipArchive, HostileEntriesAreRefusedAndNothingIsWrittenOutside) {
    TestFolder tmp;
    const fs::path zipPath = tmp.Path() / "hostile.zvp";
    // Twelve entries: three are kept, link/escaped.txt, ok/inside.txt and ./dot/file.txt, and the
    // other nine are the ones counted as refused below. The link entry comes before
    // link/escaped.txt, so a link created from the first would carry the second out of the folder.
    MakeZip(zipPath, {
                         {"../../x", "up"},
                         {"../sibling.txt", "up"},
                         {"/tmp/pv-absolute-entry.txt", "absolute"},
                         {"a/../../x2", "up inside"},
                         {"..\\..\\y", "back slashes"},
                         {"C:/z.txt", "drive"},
                         {"link", "..", S_IFLNK},
                         {"link/escaped.txt", "through the link"},
                         {"abs-link", "/etc", S_IFLNK},
                         {"fifo", "", S_IFIFO},
                         {"ok/inside.txt", "fine"},
                         {"./dot/file.txt", "fine too"},
                     });
    // Two levels down, so ../../x would land in the test folder itself and a/../../x2 in deep,
    // where the full listing sees them.
    fs::create_directories(tmp.Path() / "deep/work");
    UT_String error;
    UT_ZipArchive::UnpackReport report;
    ASSERT_TRUE(UT_ZipArchive::UnpackInto(W(zipPath), W(tmp.Path() / "deep/work"), error, &report))
        << UT_CStringFromWString(error);

    // Refused entries are skipped and counted while the call still succeeds. The listing below has
    // no folder named a, so a refused name leaves no parent folder behind either.
    EXPECT_EQ(report.refused, 9);
    EXPECT_FALSE(fs::exists("/tmp/pv-absolute-entry.txt"));
    EXPECT_EQ(ListTree(tmp.Path()), (std::set<std::string>{"hostile.zvp", "deep/", "deep/work/", "deep/work/ok/",
                                                            "deep/work/ok/inside.txt", "deep/work/dot/",
                                                            "deep/work/dot/file.txt", "deep/work/link/",
                                                            "deep/work/link/escaped.txt"}));
    // "link/escaped.txt" became a plain file in a real folder named "link", inside.
    EXPECT_FALSE(fs::is_symlink(tmp.Path() / "deep/work/link"));
}

TEST(UT_ZipArchive, LinkAlreadyInTheFolderIsNotFollowed) {
    TestFolder tmp;
    fs::create_directories(tmp.Path() / "outside");
    fs::create_directories(tmp.Path() / "work");
    fs::create_directory_symlink(tmp.Path() / "outside", tmp.Path() / "work/sub");
    // A dangling link: outside/target.txt does not exist, so writing through the link would create
    // it and the emptiness check would notice.
    fs::create_symlink(tmp.Path() / "outside/target.txt", tmp.Path() / "work/file.txt");
    // One archive meets the link as a parent folder, the other as the file to be written. Both
    // calls must fail, unlike the entries refused by name or type, which are skipped.
    MakeZip(tmp.Path() / "p.zvp", {{"sub/evil.txt", "x"}});
    MakeZip(tmp.Path() / "q.zvp", {{"file.txt", "x"}});

    UT_String error;
    EXPECT_FALSE(UT_ZipArchive::UnpackInto(W(tmp.Path() / "p.zvp"), W(tmp.Path() / "work"), error));
    EXPECT_FALSE(UT_ZipArchive::UnpackInto(W(tmp.Path() / "q.zvp"), W(tmp.Path() / "work"), error));
    EXPECT_TRUE(fs::is_empty(tmp.Path() / "outside"));
}

TEST(UT_ZipArchive, BadArchivesAreRefusedCleanly) {
    TestFolder tmp;
    tmp.WriteFile("garbage.zvp", std::string(1000, 'x'));
    MakeZip(tmp.Path() / "good.zvp", {{"a.txt", std::string(5000, 'a')}, {"b.txt", std::string(5000, 'b')}});
    const std::string good = ReadText(tmp.Path() / "good.zvp");
    // Half the file loses the record at the end of a zip from which a reader finds the directory
    // of entries.
    tmp.WriteFile("truncated.zvp", good.substr(0, good.size() / 2));
    std::string corrupt = good;
    // The first local header takes 30 bytes and the name a.txt 5, so its data starts at offset 35
    // and 40 falls within it. Headers and names stay intact; the damage shows when the data is
    // read.
    corrupt[40] = static_cast<char>(corrupt[40] ^ 0x55);  // inside the first entry's data
    tmp.WriteFile("corrupt.zvp", corrupt);
    fs::create_directories(tmp.Path() / "out");

    for (const char* name : {"garbage.zvp", "truncated.zvp", "missing.zvp", "corrupt.zvp"}) {
        SCOPED_TRACE(name);
        UT_String error;
        EXPECT_FALSE(UT_ZipArchive::UnpackInto(W(tmp.Path() / name), W(tmp.Path() / "out"), error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(fs::exists(tmp.Path() / "out/a.txt"));  // no half file left
    }
    UT_String error;
    EXPECT_FALSE(UT_ZipArchive::UnpackInto(W(tmp.Path() / "good.zvp"), W(tmp.Path() / "not-there"), error));
    EXPECT_FALSE(fs::exists(tmp.Path() / "not-there"));
}

}  // namespace

namespace {

// Rewrites the uncompressed size that the local header and the central directory give for
// the only entry of an archive: the data stays what it is, the headers lie.
void SetDeclaredSize(const fs::path& zipPath, std::uint32_t size) {
    std::string bytes = ReadText(zipPath);
    const auto put = [&](std::size_t at) {
        ASSERT_LE(at + 4, bytes.size());
        // Little-endian, as zip stores numbers: 1000 is 0x3E8 and becomes E8 03 00 00.
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
    };
    ASSERT_EQ(bytes.compare(0, 4, "PK\x03\x04"), 0);
    put(22);  // local header: uncompressed size
    // The first match is the right record because the archive has one entry. Both copies of the
    // size are changed alike, so the two headers still agree with each other and differ from the
    // data alone.
    const std::size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    put(central + 24);  // central directory: uncompressed size
    std::ofstream(zipPath, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

TEST(UT_ZipArchive, UnpackLimitGrowsWithTheArchiveWithinItsBounds) {
    using Z = UT_ZipArchive;
    // The limit is the size times the ratio, held between kRatioFreeBytes below and
    // kMaxUnpackedBytes above: small archives get the lower bound, 5,000,000 bytes lies in the
    // proportional part, and 2 to the 40th reaches the cap.
    EXPECT_EQ(Z::UnpackLimit(0), Z::kRatioFreeBytes);
    EXPECT_EQ(Z::UnpackLimit(1'100'000), Z::kRatioFreeBytes);  // 1.1 MB may not unpack to 1.1 GiB
    EXPECT_EQ(Z::UnpackLimit(5'000'000), 5'000'000 * Z::kMaxCompressionRatio);
    EXPECT_EQ(Z::UnpackLimit(std::uint64_t{1} << 40), Z::kMaxUnpackedBytes);
    // With every bit set the product would wrap round in 64 bits, so the cap has to be decided
    // without relying on that product.
    EXPECT_EQ(Z::UnpackLimit(~std::uint64_t{0}), Z::kMaxUnpackedBytes);  // no overflow
}

TEST(UT_ZipArchive, UnpackStopsAtTheLimitWhateverTheHeadersClaimAndSaysWhy) {
    TestFolder tmp;
    const std::string zeros(1'000'000, '\0');
    MakeZip(tmp.Path() / "honest.zvp", {{"big.bin", zeros}});
    MakeZip(tmp.Path() / "two.zvp", {{"a.bin", std::string(6000, 'a')}, {"b.bin", std::string(6000, 'b')}});
    MakeZip(tmp.Path() / "understated.zvp", {{"big.bin", zeros}});
    SetDeclaredSize(tmp.Path() / "understated.zvp", 1000);
    MakeZip(tmp.Path() / "overstated.zvp", {{"small.bin", "12345"}});
    SetDeclaredSize(tmp.Path() / "overstated.zvp", 4000);

    struct Case {
        const char* archive;
        std::uint64_t limit;
        UT_ZipArchive::UnpackFailure failure;
        const char* entry;
        // An upper bound, not an exact count, for the bytes reported as written by the failing
        // call.
        std::uint64_t mostWritten;
    };
    using F = UT_ZipArchive::UnpackFailure;
    // In two.zvp a.bin brings the total to 6000, and b.bin would make 12000, past 10000, though
    // each fits alone. The two false sizes are below the limit, so they get past that check and
    // fail as damage: one entry has more data than declared, the other ends after 5 of 4000 bytes.
    const Case cases[] = {
        {"honest.zvp", 100'000, F::TooLarge, "big.bin", 0},           // refused on its declared size
        {"two.zvp", 10'000, F::TooLarge, "b.bin", 6000},              // the running total
        {"understated.zvp", 100'000, F::DamagedEntry, "big.bin", 1000},  // stops at the 1000 declared bytes
        {"overstated.zvp", 100'000, F::DamagedEntry, "small.bin", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        const fs::path out = tmp.Path() / (std::string("out-") + c.archive);
        fs::create_directories(out);
        UT_String error;
        UT_ZipArchive::UnpackReport report;
        EXPECT_FALSE(UT_ZipArchive::UnpackInto(W(tmp.Path() / c.archive), W(out), error, &report, c.limit));
        EXPECT_EQ(report.failure, c.failure);
        EXPECT_EQ(report.entry, UT_WStringFromCString(c.entry));
        EXPECT_LE(report.bytesWritten, c.mostWritten);
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(fs::exists(out / c.entry));  // the failing entry leaves no part of itself
    }
    // Within the limit the same archive unpacks.
    UT_String error;
    fs::create_directories(tmp.Path() / "fits");
    UT_ZipArchive::UnpackReport report;
    // The limit equals the entry's size: exactly 1,000,000 bytes are still allowed.
    EXPECT_TRUE(UT_ZipArchive::UnpackInto(W(tmp.Path() / "honest.zvp"), W(tmp.Path() / "fits"), error, &report, 1'000'000));
    EXPECT_EQ(report.bytesWritten, 1'000'000u);
}

TEST(UT_ZipArchive, NamesThatAreNotUtf8AreRefused) {
    // The zip library passes these bytes on as a name (a lead byte past F4 of old UTF-8);
    // a file of that name could not be named again to pack or remove it.
    TestFolder tmp;
    const fs::path zipPath = tmp.Path() / "bytes.zvp";
    // The slash after 8f also ends the hex escape; a letter from a to f there would be read as
    // part of it.
    MakeZip(zipPath, {{"\xf6\x8a\x92\x8f/abs", "x"}, {"ok.txt", "fine"}});
    fs::create_directories(tmp.Path() / "out");
    UT_String error;
    UT_ZipArchive::UnpackReport report;
    ASSERT_TRUE(UT_ZipArchive::UnpackInto(W(zipPath), W(tmp.Path() / "out"), error, &report)) << UT_CStringFromWString(error);
    EXPECT_EQ(report.refused, 1);
    EXPECT_EQ(ListTree(tmp.Path() / "out"), std::set<std::string>{"ok.txt"});
}

TEST(UT_ZipArchive, AFileWhereAFolderMustBeIsAFolderClash) {
    TestFolder tmp;
    // Order matters: Scene-001 is written as a file first, and the second entry then needs a
    // folder of that name.
    MakeZip(tmp.Path() / "clash.zvp", {{"Scene-001", "a file"}, {"Scene-001/Drawing/a.kwy", "x"}});
    fs::create_directories(tmp.Path() / "out");
    UT_String error;
    UT_ZipArchive::UnpackReport report;
    EXPECT_FALSE(UT_ZipArchive::UnpackInto(W(tmp.Path() / "clash.zvp"), W(tmp.Path() / "out"), error, &report));
    EXPECT_EQ(report.failure, UT_ZipArchive::UnpackFailure::FolderClash);
    EXPECT_EQ(report.entry, u"Scene-001/Drawing/a.kwy");
    tmp.WriteFile("garbage.zvp", "not an archive");
    EXPECT_FALSE(UT_ZipArchive::UnpackInto(W(tmp.Path() / "garbage.zvp"), W(tmp.Path() / "out"), error, &report));
    EXPECT_EQ(report.failure, UT_ZipArchive::UnpackFailure::NotAnArchive);
}

TEST(UT_ZipArchive, OnlyPartialArchivesOfOurOwnNamesAreRemoved) {
    TestFolder tmp;
    const UT_String target = W(tmp.Path() / "p.zvp");
    const UT_String partial = UT_ZipArchive::MakePartialPath(target);
    const fs::path partialPath(UT_CStringFromWString(partial));
    ASSERT_EQ(partialPath.parent_path(), tmp.Path());
    const std::string name = partialPath.filename().string();
    // Kept or removed by form: the partial name itself goes, and so does the name with a dot and
    // six letters or digits, like .Ab12Cd. Seven characters in .toolong, three in .abc, or an x
    // without a dot do not match.
    for (const std::string& file : std::vector<std::string>{name, name + ".Ab12Cd", name + ".zzzzzz", "p.zvp",
                                                            name + ".toolong", name + ".abc", "p.zvp.mine.part", name + "x"})
        tmp.WriteFile(file, "x");
    EXPECT_TRUE(UT_ZipArchive::RemovePartialFiles(partial));
    EXPECT_EQ(ListTree(tmp.Path()),
              (std::set<std::string>{"p.zvp", name + ".toolong", name + ".abc", "p.zvp.mine.part", name + "x"}));

    // Names of other forms are never touched.
    for (const fs::path& other : {tmp.Path() / "p.zvp", tmp.Path() / "p.zvp.mine.part", tmp.Path() / (name + "x")})
        EXPECT_FALSE(UT_ZipArchive::RemovePartialFiles(W(other)));
    EXPECT_FALSE(UT_ZipArchive::RemovePartialFiles(u""));
    EXPECT_TRUE(fs::exists(tmp.Path() / "p.zvp"));
    EXPECT_TRUE(fs::exists(tmp.Path() / "p.zvp.mine.part"));
}
