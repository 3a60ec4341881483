#include "platform/UT_ZipArchive.h"
#include "platform/UT_StringUtils.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {


// Every path below root, relative, "/" separated; folders end in "/".
std::set<std::string> ListTree(const fs::path& root) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string name = entry.path().lexically_relative(root).generic_string();
        if (entry.is_directory() && !entry.is_symlink()) name += "/";
        names.insert(name);
    }
    return names;
}

std::set<std::string> ArchiveNames(const fs::path& zipPath) {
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
    int error = 0;
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const Entry& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
        ASSERT_NE(source, nullptr);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << entry.name;
        if (entry.unixType != 0) {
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
    fs::create_directories(tmp.Path() / "work/Empty");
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

TEST(UT_ZipArchive, RepackingDropsEntriesOfRemovedFilesAndLeavesNoPartialFile) {
    TestFolder tmp;
    tmp.WriteFile("work/keep.txt", "1");
    tmp.WriteFile("work/gone.txt", "2");
    UT_String error;
    ASSERT_TRUE(UT_ZipArchive::PackFolder(W(tmp.Path() / "work"), W(tmp.Path() / "p.zvp"), error));
    fs::remove(tmp.Path() / "work/gone.txt");
    tmp.WriteFile("work/keep.txt", "changed");
    ASSERT_TRUE(UT_ZipArchive::PackFolder(W(tmp.Path() / "work"), W(tmp.Path() / "p.zvp"), error));

    EXPECT_EQ(ArchiveNames(tmp.Path() / "p.zvp"), std::set<std::string>{"keep.txt"});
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
    fs::create_directories(tmp.Path() / "deep/work");
    UT_String error;
    UT_ZipArchive::UnpackReport report;
    ASSERT_TRUE(UT_ZipArchive::UnpackInto(W(zipPath), W(tmp.Path() / "deep/work"), error, &report))
        << UT_CStringFromWString(error);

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
    fs::create_symlink(tmp.Path() / "outside/target.txt", tmp.Path() / "work/file.txt");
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
    tmp.WriteFile("truncated.zvp", good.substr(0, good.size() / 2));
    std::string corrupt = good;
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
