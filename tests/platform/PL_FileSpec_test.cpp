/*
 * Checks the path class from pure text handling to changes on disk. The first part runs tables of
 * paths through normalising, splitting, extensions and relative paths, plus the byte form in which
 * a path is stored. The second asks about real files and folders, and the third creates, moves,
 * copies and deletes them inside a folder made for the test. Results are 0 for success, -1 for a
 * refused request, or an errno value where the system's reason matters.
 */
#include "platform/PL_FileSpec.h"

#include "platform/PL_CString.h"
#include "platform/UT_StringUtils.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

UT_String wide(const fs::path& path) {
    return UT_WStringFromCString(path.string());
}

PL_FileSpec specOf(const fs::path& path) {
    // Goes through the normalising constructor, so the text ends up with forward slashes and no
    // trailing one.
    return PL_FileSpec(wide(path));
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// ---- Normal form and path arithmetic ----

TEST(PL_FileSpec, SetPathNormalisesAbsolutePathsAndRefusesTheRest) {
    struct Case {
        UT_String text;
        int result;
        UT_String stored;
    };
    const Case cases[] = {
        {u"/Work/Scene", 0, u"/Work/Scene"},
        {u"/Work/Scene/", 0, u"/Work/Scene"},
        {u"\\Work\\Scene\\\\", 0, u"/Work/Scene"},
        {u"/a\\b/c", 0, u"/a/b/c"},
        {u"/", 0, u"/"},
        {u"///", 0, u"/"},
        {u"\\", 0, u"/"},
        {u"Work/Scene", -1, u""},
        {u"./a", -1, u""},
        {u"C:\\Work", -1, u""},
        {u"", -1, u""},
        {UT_String(u"/a\0b", 4), -1, u""},  // a NUL would cut the path short at the system
    };
    for (const Case& c : cases) {
        // Starts with a path to show that a refused text clears it instead of leaving the old one
        // in place.
        PL_FileSpec path(UT_String(u"/previous"));
        EXPECT_EQ(path.SetPath(c.text), c.result) << UT_CStringFromWString(c.text);
        EXPECT_EQ(path.GetString(), c.stored) << UT_CStringFromWString(c.text);
        // The constructor has no result to return; a refused text shows as an empty path.
        EXPECT_EQ(PL_FileSpec(c.text).GetString(), c.stored);
    }
}

TEST(PL_FileSpec, RawTextConstructorAndPlainOperationsDoNotNormalise) {
    const UT_String text = u"rel\\dir/";
    // The constructor taking a pointer and a length stores the text untouched. Other tests use it
    // to build paths that SetPath would refuse.
    PL_FileSpec path(text.data(), text.size());
    EXPECT_EQ(path.GetString(), text);
    path.Append(u"x");
    EXPECT_EQ(path.CopyTo(), u"rel\\dir/x");
    path.Assign(u"a/");
    EXPECT_EQ(path.GetString(), u"a/");
    path.Clear();
    EXPECT_FALSE(path.IsSet());
}

TEST(PL_FileSpec, ComparisonsAreExactCaseIncluded) {
    EXPECT_FALSE(PL_FileSpec(UT_String(u"/a/B")) == PL_FileSpec(UT_String(u"/a/b")));
    // Equal because both were normalised when constructed.
    EXPECT_TRUE(PL_FileSpec(UT_String(u"/a/b/")) == PL_FileSpec(UT_String(u"\\a\\b")));
    // Ordered by code unit: 'B' (0x42) comes before 'b' (0x62).
    EXPECT_TRUE(PL_FileSpec(UT_String(u"/a/B")) < PL_FileSpec(UT_String(u"/a/b")));
}

TEST(PL_FileSpec, RemoveLastComponentStopsAtTheRoot) {
    struct Case {
        UT_String path;
        int result;
        UT_String after;
    };
    // The separators in front of the removed name go too, so "/a//b" leaves "/a" and not "/a/".
    // The root's own slash stays, and there is nothing to remove above it.
    const Case cases[] = {
        {u"/a/b/c", 0, u"/a/b"},
        {u"/a", 0, u"/"},
        {u"/a//b", 0, u"/a"},
        {u"//a", 0, u"/"},
        {u"/", -1, u"/"},
    };
    for (const Case& c : cases) {
        PL_FileSpec path(c.path);
        EXPECT_EQ(path.RemoveLastComponent(), c.result) << UT_CStringFromWString(c.path);
        EXPECT_EQ(path.GetString(), c.after);
    }
    PL_FileSpec empty;
    EXPECT_EQ(empty.RemoveLastComponent(), -1);
}

TEST(PL_FileSpec, AppendComponentRefusesBadNamesAndMissingFolders) {
    const TestFolder folder;
    const PL_FileSpec base = specOf(folder.Path());
    // 256 characters is one more than the longest accepted name below. The last entry gives its
    // length explicitly, since the literal would otherwise end at the NUL.
    const UT_String refused[] = {u"", UT_String(256, u'n'), u"a?b", u"a*b", u"a:b", u"a/b", u"a\\b",
                                 UT_String(u"a\0b", 3)};
    for (const UT_String& name : refused) {
        PL_FileSpec path = base;
        EXPECT_EQ(path.AppendComponent(name), -1) << UT_CStringFromWString(name);
        // A refused name leaves the path as it was, in contrast to SetPath, which clears it.
        EXPECT_EQ(path, base);
    }

    PL_FileSpec longest = base;
    // The new component itself need not exist; what must exist is the folder it is added to.
    EXPECT_EQ(longest.AppendComponent(UT_String(255, u'n')), 0);
    EXPECT_EQ(longest.GetString(), base.GetString() + u"/" + UT_String(255, u'n'));

    PL_FileSpec missing = specOf(folder.Path() / "missing");
    EXPECT_EQ(missing.AppendComponent(u"x"), -1);
    PL_FileSpec file = specOf(folder.WriteFile("file.txt"));
    // The base exists but is a file, so nothing can be appended to it.
    EXPECT_EQ(file.AppendComponent(u"x"), -1);

    PL_FileSpec root(UT_String(u"/"));
    EXPECT_EQ(root.AppendComponent(u"tmp"), 0);
    // The root already ends in a separator, so no second one is added.
    EXPECT_EQ(root.GetString(), u"/tmp");
}

TEST(PL_FileSpec, FileNameAndExtensionComeFromTheTextAlone) {
    struct Case {
        UT_String path;
        UT_String name;
        UT_String nameWithExtension;
        UT_String extension;
    };
    // The extension begins after the last dot of the last component. A dot that starts the name
    // does not count, so ".hidden" has none, and neither do dots in folder names, as in
    // "/dir.d/file". A trailing dot gives an empty extension and is still left out of the short
    // name.
    const Case cases[] = {
        {u"/dir/file.tar.gz", u"file.tar", u"file.tar.gz", u"gz"},
        {u"/dir.d/file", u"file", u"file", u""},
        {u"/dir/.hidden", u".hidden", u".hidden", u""},
        {u"/dir/.hidden.txt", u".hidden", u".hidden.txt", u"txt"},
        {u"/dir/name.", u"name", u"name.", u""},
        {u"/file.png", u"file", u"file.png", u"png"},
        {u"/", u"", u"", u""},
        {u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        const PL_FileSpec path(c.path);
        EXPECT_EQ(path.GetFileName(false), c.name) << UT_CStringFromWString(c.path);
        EXPECT_EQ(path.GetFileName(true), c.nameWithExtension) << UT_CStringFromWString(c.path);
        EXPECT_EQ(path.GetExtension(), c.extension) << UT_CStringFromWString(c.path);
    }
    const UT_String trailing = u"/dir/name.d/";  // only reachable through the raw constructor
    // The trailing slash marks a folder: it is skipped, and ".d" stays because a folder name is
    // not cut at its dot.
    EXPECT_EQ(PL_FileSpec(trailing.data(), trailing.size()).GetFileName(false), u"name.d");

    EXPECT_TRUE(PL_FileSpec(UT_String(u"/a/b.png")).HasExtension(u"png"));
    EXPECT_FALSE(PL_FileSpec(UT_String(u"/a/b.PNG")).HasExtension(u"png"));
}

TEST(PL_FileSpec, SetExtensionReplacesAddsOrRemoves) {
    struct Case {
        UT_String path;
        UT_String extension;
        UT_String result;
    };
    // The last extension alone is exchanged: "/b.tar.gz" with "zip" gives "/b.tar.zip". An empty
    // extension takes the dot away as well, and an empty path stays empty rather than becoming
    // ".png".
    const Case cases[] = {
        {u"/a/b.jpg", u"png", u"/a/b.png"},
        {u"/a/b", u"png", u"/a/b.png"},
        {u"/a.d/b", u"png", u"/a.d/b.png"},
        {u"/a/b.jpg", u"", u"/a/b"},
        {u"/a/b", u"", u"/a/b"},
        {u"/a/.hidden", u"png", u"/a/.hidden.png"},
        {u"/a/.hidden", u"", u"/a/.hidden"},
        {u"/b.tar.gz", u"zip", u"/b.tar.zip"},
        {u"", u"png", u""},
    };
    for (const Case& c : cases) {
        PL_FileSpec path(c.path);
        path.SetExtension(c.extension);
        EXPECT_EQ(path.GetString(), c.result) << UT_CStringFromWString(c.path);
    }
    PL_FileSpec added(UT_String(u"/a/b.jpg"));
    added.AddExtension(u"png");
    // AddExtension appends behind the existing extension instead of replacing it.
    EXPECT_EQ(added.GetString(), u"/a/b.jpg.png");
    PL_FileSpec empty;
    empty.AddExtension(u"png");
    EXPECT_FALSE(empty.IsSet());
}

TEST(PL_FileSpec, MakeRelativeLeadsFromTheBaseFolder) {
    struct Case {
        UT_String path;
        UT_String base;
        int result;
        UT_String relative;
    };
    // Shared components are compared whole: "/a/bc" and "/a/b/d" have "/a" in common, not "/a/b",
    // so the way leads up two levels and gives "../../bc". A target inside the base starts with
    // "./". When the target is a parent of the base, the result ends in a slash, as "../" does.
    const Case cases[] = {
        {u"/a/c/d.png", u"/a/b", 0, u"../c/d.png"},
        {u"/a/b/c.png", u"/a/b", 0, u"./c.png"},
        {u"/a/bc", u"/a/b/d", 0, u"../../bc"},
        {u"/a/b", u"/a/bc", 0, u"../b"},
        {u"/a", u"/a/b", 0, u"../"},
        {u"/a/b", u"/a/b", 0, u"./"},
        {u"/x/y", u"/", 0, u"./x/y"},
        {u"/x", u"/y", 0, u"../x"},
        {u"", u"/a", -1, u""},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that a failed call empties the output.
        UT_String out = u"stale";
        EXPECT_EQ(PL_FileSpec(c.path).MakeRelative(out, PL_FileSpec(c.base)), c.result)
            << UT_CStringFromWString(c.path) << " from " << UT_CStringFromWString(c.base);
        EXPECT_EQ(out, c.relative) << UT_CStringFromWString(c.path) << " from " << UT_CStringFromWString(c.base);
    }
    // The raw constructor lets this text in; the normalising one would have stored an empty path.
    const UT_String otherDrive = u"D:/x";
    UT_String out;
    EXPECT_EQ(PL_FileSpec(otherDrive.data(), otherDrive.size()).MakeRelative(out, PL_FileSpec(UT_String(u"/a"))), -1);
}

TEST(PL_FileSpec, ResolveRelativeWalksExistingFolders) {
    const TestFolder folder;
    fs::create_directories(folder.Path() / "a" / "b");
    fs::create_directories(folder.Path() / "c");
    const PL_FileSpec base = specOf(folder.Path() / "a");
    struct Case {
        UT_String relative;
        int result;
        fs::path expected;  // empty when refused
    };
    // Folders along the way must exist, but the last component need not: "b/new.png" is accepted,
    // "missing/x.png" is not. From a, "b\..\..\c\" goes into b, back to a, up to the test folder
    // and down into c. An empty text gives the base itself, and an absolute one is refused.
    const Case cases[] = {
        {u"../c", 0, folder.Path() / "c"},
        {u"./b", 0, folder.Path() / "a" / "b"},
        {u"b\\..\\..\\c\\", 0, folder.Path() / "c"},
        {u"", 0, folder.Path() / "a"},
        {u"b/new.png", 0, folder.Path() / "a" / "b" / "new.png"},
        {u"missing/x.png", -1, {}},
        {u"/b", -1, {}},
    };
    for (const Case& c : cases) {
        PL_FileSpec path;
        EXPECT_EQ(path.ResolveRelative(c.relative, base), c.result) << UT_CStringFromWString(c.relative);
        EXPECT_EQ(path.GetString(), c.expected.empty() ? UT_String() : wide(c.expected))
            << UT_CStringFromWString(c.relative);
    }
    PL_FileSpec top;
    // There is nothing above the root to climb to.
    EXPECT_EQ(top.ResolveRelative(u"..", PL_FileSpec(UT_String(u"/"))), -1);
    EXPECT_FALSE(top.IsSet());

    // A round trip: from base a the text is "../c/d.png", and resolving it against the same base
    // gives the target back. The file does not exist, which neither direction requires.
    const PL_FileSpec target = specOf(folder.Path() / "c" / "d.png");
    UT_String relative;
    ASSERT_EQ(target.MakeRelative(relative, base), 0);
    PL_FileSpec back;
    EXPECT_EQ(back.ResolveRelative(relative, base), 0);
    EXPECT_EQ(back, target);
}

TEST(PL_FileSpec, StoreToWritesUtf16BytesAndLoadFromReadsThemBack) {
    const TestFolder folder;
    // The bytes C3 A8 are the UTF-8 form of è, a single unit once converted to UTF-16.
    const PL_FileSpec file = specOf(folder.WriteFile("sc\xC3\xA8ne.tvg"));
    PL_CString stored;
    ASSERT_EQ(file.StoreTo(stored), 0);
    const UT_String& text = file.GetString();
    // Two bytes per unit, with no terminator counted.
    ASSERT_EQ(stored.GetLength(), 2 * text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(stored.GetBuffer());
    // "ène.tvg" is the last 7 units, so è begins 2 * 7 bytes before the end. As U+00E8 it is
    // stored as E8 00.
    EXPECT_EQ(bytes[2 * (text.size() - 7)], 0xE8);  // the è, low byte first
    EXPECT_EQ(bytes[2 * (text.size() - 7) + 1], 0x00);

    PL_FileSpec loaded;
    EXPECT_EQ(loaded.LoadFrom(stored), 0);
    EXPECT_EQ(loaded, file);

    PL_CString relative;
    // Stored relative to a base, the text can be turned back into the path when the same base is
    // given to LoadFrom.
    ASSERT_EQ(file.StoreTo(relative, specOf(folder.Path())), 0);
    PL_FileSpec resolved;
    EXPECT_EQ(resolved.LoadFrom(relative, specOf(folder.Path())), 0);
    EXPECT_EQ(resolved, file);

    PL_CString untouched(relative);
    // A path that does not exist on disk is not stored, and the output keeps its earlier bytes.
    EXPECT_EQ(specOf(folder.Path() / "missing").StoreTo(untouched), -1);
    EXPECT_EQ(untouched, relative);
    PL_CString garbage("rel", 3);  // an odd byte count: the last byte is not a unit
    EXPECT_EQ(loaded.LoadFrom(garbage), -1);
    // The failed load clears the path that the earlier load had set.
    EXPECT_FALSE(loaded.IsSet());
}

TEST(PL_CString, HoldsItsBytesAndASpareZero) {
    PL_CString fresh;
    EXPECT_EQ(fresh.GetLength(), 0u);
    // Even an empty string has a readable zero behind it, so the buffer can be handed to C
    // functions.
    EXPECT_EQ(fresh.GetBuffer()[0], '\0');
    PL_CString text("abc", 3);
    // Shortening moves the zero up behind the second byte; reading the buffer as a C string then
    // stops at "ab".
    text.Resize(2);
    EXPECT_EQ(std::string(text.GetBuffer()), "ab");
    PL_CString copy = text;
    // The copy has bytes of its own, so resizing the source leaves it at length 2.
    text.Resize(5);
    EXPECT_EQ(copy.GetLength(), 2u);
    EXPECT_EQ(std::string(copy.GetBuffer()), "ab");
    PL_CString moved = std::move(copy);
    EXPECT_EQ(moved.GetLength(), 2u);
    PL_CString fromMoved = copy;  // NOLINT: a moved-from string copies as the empty one
    EXPECT_EQ(fromMoved.GetLength(), 0u);
}

TEST(PL_FileSpec, IsValidFileNameAllowsTwoHundredSixtyCharacters) {
    // More lenient than AppendComponent, which stops at 255 characters and refuses an empty name.
    // Passing this check therefore does not mean that a name can be appended.
    EXPECT_TRUE(IsValidFileName(UT_String(260, u'n')));
    EXPECT_FALSE(IsValidFileName(UT_String(261, u'n')));
    EXPECT_TRUE(IsValidFileName(u""));
    EXPECT_TRUE(IsValidFileName(u"Scene 1.final"));
    for (const char16_t refused : UT_String(u"\\/:*?\"<>|"))
        EXPECT_FALSE(IsValidFileName(UT_String(u"a") + refused + u"b")) << static_cast<char>(refused);
}

// ---- Queries on disk ----

TEST(PL_FileSpec, QueriesTellFilesFromFoldersAndMissingPaths) {
    const TestFolder folder;
    const PL_FileSpec file = specOf(folder.WriteFile("f.bin", "12345"));
    const PL_FileSpec dir = specOf(folder.Path());
    const PL_FileSpec missing = specOf(folder.Path() / "missing");

    EXPECT_TRUE(file.IsFile());
    EXPECT_FALSE(file.IsDirectory());
    EXPECT_TRUE(dir.IsDirectory());
    EXPECT_FALSE(dir.IsFile());
    EXPECT_FALSE(missing.IsFile());
    EXPECT_FALSE(missing.IsDirectory());
    // A trailing slash is accepted here, while a relative path is not looked up against the
    // current folder.
    EXPECT_TRUE(PL_IsExistingDirectory(wide(folder.Path()) + u"/"));
    EXPECT_FALSE(PL_IsExistingDirectory(u"relative"));

    EXPECT_EQ(file.CheckAccess(), 0);
    EXPECT_EQ(file.CheckAccess(true), 0);
    // The result is the errno value itself, not -1.
    EXPECT_EQ(missing.CheckAccess(), ENOENT);
    EXPECT_EQ(file.GetFileSize(), 5u);
    EXPECT_EQ(missing.GetFileSize(), 0u);

    // Preset to -1 so that a failed query can be seen to leave the output alone.
    std::int64_t created = -1;
    std::int64_t modified = -1;
    EXPECT_EQ(missing.GetFileTimes(created, modified), ENOENT);
    EXPECT_EQ(created, -1);
    ASSERT_EQ(file.GetFileTimes(created, modified), 0);
    struct stat status {};
    ASSERT_EQ(::stat(file.ToNarrowString().c_str(), &status), 0);
    EXPECT_EQ(modified, status.st_mtime);
    // Checked for being set at all, since POSIX stat offers no creation time to compare it with.
    EXPECT_GT(created, 0);
}

TEST(PL_FileSpec, CanAccessRefusesReadOnlyFilesAndListsThem) {
    const TestFolder folder;
    const fs::path sub = folder.Path() / "sub";
    const PL_FileSpec writable = specOf(folder.WriteFile("sub/writable.txt"));
    const PL_FileSpec readOnly = specOf(folder.WriteFile("sub/read-only.txt"));
    // Permission bits, not the access() test, decide here, so this holds for root as well.
    fs::permissions(readOnly.ToNarrowString(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    std::set<UT_String> failed;
    EXPECT_TRUE(PL_FileSpec::CanAccess(writable, false, &failed));
    EXPECT_FALSE(PL_FileSpec::CanAccess(readOnly, false, &failed));
    EXPECT_EQ(failed, std::set<UT_String>{readOnly.GetString()});

    failed.clear();
    // Without recursion the folder alone is judged, so the read-only file inside goes unnoticed.
    // The next call passes true, descends and reports it.
    EXPECT_TRUE(PL_FileSpec::CanAccess(specOf(sub), false, &failed));
    EXPECT_FALSE(PL_FileSpec::CanAccess(specOf(sub), true, &failed));
    EXPECT_EQ(failed, std::set<UT_String>{readOnly.GetString()});  // the folder itself is fine

    failed.clear();
    const PL_FileSpec missing = specOf(folder.Path() / "missing");
    EXPECT_FALSE(PL_FileSpec::CanAccess(missing, true, &failed));
    EXPECT_EQ(failed.count(missing.GetString()), 1u);
    // A caller that does not want the list of failures may pass null.
    EXPECT_FALSE(PL_FileSpec::CanAccess(missing, true, nullptr));
}

TEST(PL_FileSpec, CanAccessDoesNotFollowLinksIntoFolders) {
    const TestFolder folder;
    fs::create_directories(folder.Path() / "tree");
    // The link leads back to a folder above it. Following it would descend without end, so the
    // call returning at all is part of the test.
    fs::create_directory_symlink(folder.Path(), folder.Path() / "tree" / "loop");
    std::set<UT_String> failed;
    EXPECT_TRUE(PL_FileSpec::CanAccess(specOf(folder.Path()), true, &failed));
    EXPECT_TRUE(failed.empty());
}

// ---- Changes on disk ----

TEST(PL_FileSpec, CreateDirectoriesMakesParentsAndAcceptsExistingFolders) {
    const TestFolder folder;
    const PL_FileSpec deep = specOf(folder.Path() / "a" / "b" / "c");
    EXPECT_EQ(deep.CreateDirectories(), 0);
    EXPECT_TRUE(fs::is_directory(folder.Path() / "a" / "b" / "c"));
    // A folder that is already there counts as success.
    EXPECT_EQ(deep.CreateDirectories(), 0);

    const PL_FileSpec underFile = specOf(folder.WriteFile("file") / "sub");
    EXPECT_EQ(underFile.CreateDirectories(), EEXIST);  // a file holds the parent's name
}

TEST(PL_FileSpec, DeleteRemovesWholeTreesButNotWhatLinksPointTo) {
    const TestFolder folder;
    folder.WriteFile("tree/a.txt", "a");
    folder.WriteFile("tree/.hidden", "h");
    folder.WriteFile("tree/sub/deeper/b.txt", "b");
    const fs::path outside = folder.WriteFile("outside/keep.txt", "keep");
    // Deleting the tree must remove this link as an entry and not empty the folder behind it.
    fs::create_directory_symlink(outside.parent_path(), folder.Path() / "tree" / "sub" / "link");

    EXPECT_EQ(specOf(folder.Path() / "tree").Delete(), 0);
    EXPECT_FALSE(fs::exists(folder.Path() / "tree"));
    EXPECT_EQ(readAll(outside), "keep");

    // Having nothing to delete is a success, both for a missing path and for an unset one.
    EXPECT_EQ(specOf(folder.Path() / "missing").Delete(), 0);
    EXPECT_EQ(PL_FileSpec().Delete(), 0);
    const PL_FileSpec file = specOf(outside);
    EXPECT_EQ(file.Delete(), 0);
    EXPECT_FALSE(fs::exists(outside));
}

TEST(PL_FileSpec, MoveAndRenameNeverReplaceAnExistingFile) {
    const TestFolder folder;
    const PL_FileSpec source = specOf(folder.WriteFile("source.txt", "source"));
    const PL_FileSpec target = specOf(folder.WriteFile("target.txt", "target"));

    // A plain rename() would silently replace the target, so both calls have to refuse an existing
    // name and leave the two files as they were.
    EXPECT_EQ(source.MoveFile(target), EEXIST);
    EXPECT_EQ(source.Rename(u"target.txt"), EEXIST);
    EXPECT_EQ(readAll(folder.Path() / "source.txt"), "source");
    EXPECT_EQ(readAll(folder.Path() / "target.txt"), "target");

    const PL_FileSpec moved = specOf(folder.Path() / "moved.txt");
    EXPECT_EQ(source.MoveFile(moved), 0);
    EXPECT_EQ(readAll(folder.Path() / "moved.txt"), "source");
    EXPECT_FALSE(fs::exists(folder.Path() / "source.txt"));

    EXPECT_EQ(moved.Rename(u"renamed.txt"), 0);
    EXPECT_EQ(readAll(folder.Path() / "renamed.txt"), "source");
    // Rename changes the name on disk but not the object, so moved still refers to moved.txt,
    // which the previous call renamed.
    EXPECT_EQ(moved.Rename(u"again.txt"), ENOENT);  // moved.txt is gone
    // Here and below, -1 means that the new name or the folder was unusable; ENOENT above is the
    // system's answer for a missing file.
    EXPECT_EQ(target.Rename(u"bad/name"), -1);
    EXPECT_EQ(target.Rename(u""), -1);
    EXPECT_EQ(PL_FileSpec(UT_String(u"/")).Rename(u"x"), -1);
    EXPECT_EQ(specOf(folder.Path() / "missing" / "f").Rename(u"x"), -1);  // no such folder
}

TEST(PL_FileSpec, MoveBetweenFileSystemsCopiesButStillNeverReplaces) {
    const TestFolder folder;
    // An array rather than a literal, because mkdtemp writes the generated name over the X's.
    char pattern[] = "/dev/shm/pv-move-XXXXXX";
    struct stat here {};
    struct stat there {};
    if (::stat(folder.Path().c_str(), &here) != 0 || !::mkdtemp(pattern)) GTEST_SKIP() << "no /dev/shm";
    const fs::path other = pattern;
    // The test needs two devices: rename() cannot cross from one file system to another, which
    // forces a copy followed by a delete. On a single device it would take the ordinary way and
    // prove nothing.
    if (::stat(pattern, &there) != 0 || there.st_dev == here.st_dev) {
        fs::remove_all(other);
        GTEST_SKIP() << "/dev/shm is on the same file system";
    }
    const PL_FileSpec source = specOf(folder.WriteFile("source.txt", "source"));
    std::ofstream(other / "taken.txt") << "taken";
    // A copy that simply opened its target for writing would overwrite taken.txt.
    EXPECT_EQ(source.MoveFile(specOf(other / "taken.txt")), EEXIST);
    EXPECT_EQ(readAll(other / "taken.txt"), "taken");
    EXPECT_EQ(source.MoveFile(specOf(other / "moved.txt")), 0);
    EXPECT_EQ(readAll(other / "moved.txt"), "source");
    // The source is gone after the copy, so the call is a move here as well.
    EXPECT_FALSE(fs::exists(folder.Path() / "source.txt"));
    fs::remove_all(other);
}

TEST(PL_FileSpec, CopyFileReplacesTheTarget) {
    const TestFolder folder;
    const PL_FileSpec source = specOf(folder.WriteFile("source.txt", "new"));
    // Longer than the new content, so a target that was not truncated would show leftover
    // characters.
    const PL_FileSpec target = specOf(folder.WriteFile("target.txt", "old and longer"));
    EXPECT_EQ(source.CopyFile(target), 0);
    EXPECT_EQ(readAll(folder.Path() / "target.txt"), "new");
    EXPECT_EQ(readAll(folder.Path() / "source.txt"), "new");
    EXPECT_EQ(specOf(folder.Path() / "missing").CopyFile(target), ENOENT);
    // The missing source must be noticed before the target is emptied.
    EXPECT_EQ(readAll(folder.Path() / "target.txt"), "new");
}

TEST(PL_FileSpec, ExchangeFilesSwapsContents) {
    const TestFolder folder;
    const PL_FileSpec first = specOf(folder.WriteFile("first", "one"));
    const PL_FileSpec second = specOf(folder.WriteFile("second", "two"));
    // The names stay where they are and the contents change places.
    EXPECT_EQ(first.ExchangeFiles(second), 0);
    EXPECT_EQ(readAll(folder.Path() / "first"), "two");
    EXPECT_EQ(readAll(folder.Path() / "second"), "one");

    EXPECT_EQ(first.ExchangeFiles(specOf(folder.Path() / "missing")), ENOENT);
    // With the other file missing, the first keeps its content and its name.
    EXPECT_EQ(readAll(folder.Path() / "first"), "two");
}

TEST(PL_FileSpec, CopyFolderContentsCopiesEveryEntryRecursively) {
    const TestFolder folder;
    folder.WriteFile("from/a.txt", "a");
    folder.WriteFile("from/.dot", "dot");
    folder.WriteFile("from/sub/b.txt", "b");
    folder.WriteFile("to/a.txt", "stale");
    folder.WriteFile("to/kept.txt", "kept");

    // Merges into the existing folder: a.txt is replaced, kept.txt stays because the source has
    // nothing by that name, and dot files are copied like the rest.
    EXPECT_TRUE(PL_FileSpec::CopyFolderContents(specOf(folder.Path() / "from"), specOf(folder.Path() / "to")));
    EXPECT_EQ(readAll(folder.Path() / "to" / "a.txt"), "a");
    EXPECT_EQ(readAll(folder.Path() / "to" / ".dot"), "dot");
    EXPECT_EQ(readAll(folder.Path() / "to" / "sub" / "b.txt"), "b");
    EXPECT_EQ(readAll(folder.Path() / "to" / "kept.txt"), "kept");

    // Neither new nor new/x exists yet, so the copy has to create both.
    EXPECT_TRUE(PL_FileSpec::CopyFolderContents(specOf(folder.Path() / "from"), specOf(folder.Path() / "new" / "x")));
    EXPECT_EQ(readAll(folder.Path() / "new" / "x" / "sub" / "b.txt"), "b");

    // Refused because the target lies inside the source: the copy would come across its own output
    // while walking the tree.
    EXPECT_FALSE(PL_FileSpec::CopyFolderContents(specOf(folder.Path() / "from"), specOf(folder.Path() / "from" / "sub")));
    EXPECT_FALSE(PL_FileSpec::CopyFolderContents(specOf(folder.Path() / "missing"), specOf(folder.Path() / "to")));
}

TEST(PL_FileSpec, OpenFileAndOpenStreamUseThePath) {
    const TestFolder folder;
    // The UTF-8 name is converted to UTF-16 for the path object and must reach the disk as the
    // same bytes, which readAll checks by opening the original name.
    const PL_FileSpec file = specOf(folder.Path() / "\xC3\xA9t\xC3\xA9.bin");
    std::FILE* out = file.OpenFile("w+b");
    ASSERT_NE(out, nullptr);
    std::fputs("data", out);
    // Closing flushes the buffered text, without which the read below could find an empty file.
    std::fclose(out);
    EXPECT_EQ(readAll(folder.Path() / "\xC3\xA9t\xC3\xA9.bin"), "data");

    std::ifstream in;
    file.OpenStream(in, std::ios::binary);
    std::string read;
    in >> read;
    EXPECT_EQ(read, "data");

    EXPECT_EQ(PL_FileSpec().OpenFile("rb"), nullptr);
    std::ifstream none;
    PL_FileSpec().OpenStream(none, std::ios::binary);
    // An unset path leaves the stream in a failed state, so callers can test the stream itself.
    EXPECT_FALSE(none.good());
}
