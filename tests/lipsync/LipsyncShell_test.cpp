/*
 * Drives the shell's error reports, argument reading and file-name helpers through their public
 * functions and compares exact text. The arguments live in state shared by the whole process:
 * SetShellArgs installs them, the accessors consume them in order, and ResetShell clears them, so
 * the tests that touch this state run on a fixture. Reports are checked by capturing the output
 * streams around a call.
 */
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncShell.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace lipsync_shell_test {

// Runs a report and returns what it wrote on standard output and standard error.
template <class Report>
std::pair<std::string, std::string> CaptureReport(Report report) {
    // The report must not let an exception out: both captures would stay open, and the test
    // library refuses to start a second one on the same stream.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    report();
    std::string out = testing::internal::GetCapturedStdout();
    return {out, testing::internal::GetCapturedStderr()};
}

// The shell's state for one test: registered as the recogniser does, reset afterwards.
class LipsyncShellTest : public testing::Test {
protected:
    // Runs after a failed check too, so arguments left by one test don't reach the next.
    void TearDown() override { ResetShell(); }
};

}  // namespace lipsync_shell_test

using lipsync_shell_test::CaptureReport;
using lipsync_shell_test::LipsyncShellTest;

TEST_F(LipsyncShellTest, AWarningPrintsOnStandardOutputAndReturns) {
    // A code below 1 gives a warning, as here with -1 and further down with 0. No arguments were
    // set, so the program name is printed as nul.
    const auto [out, err] = CaptureReport([] { ReportError(-1, "x=%d", 5); });
    EXPECT_EQ(out, "nul: WARNING x=5\n");
    EXPECT_EQ(err, "");
}

TEST_F(LipsyncShellTest, AnErrorPrintsTheBannerOnStandardErrorAndThrowsItsCode) {
    int code = 0;
    std::string text;
    const auto [out, err] = CaptureReport([&] {
        // The exception is caught inside the captured call, so that the banner can still be
        // collected. It carries the bare message, while the name prefix and the ABORTED line go to
        // the stream only.
        try {
            ReportError(19, "SpOpen: Cannot open data file %s", "a.wav");
        } catch (const LipsyncError& error) {
            code = error.GetCode();
            text = error.what();
        }
    });
    EXPECT_EQ(code, 19);
    EXPECT_EQ(text, "SpOpen: Cannot open data file a.wav");
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "nul: ERROR SpOpen: Cannot open data file a.wav\nABORTED [19]\n");
}

TEST_F(LipsyncShellTest, DirectivesPrintAsTheRecogniserWritesThem) {
    const auto [out, err] = CaptureReport([] {
        // %%, the unknown directive %1 and the lone % at the end print nothing: "a%%b%1c" comes
        // out as "abc".
        ReportError(0, "a%%b%1c %c %ld %e %f %s%", 'q', 12L, 1.5, 0.25, "end");
    });
    EXPECT_EQ(out, "nul: WARNING abc q 12 1.500000e+00 0.250000 end\n");
}

TEST_F(LipsyncShellTest, NextArgTellsTheKindOfEachArgument) {
    const struct {
        const char* text;
        LipsyncArgKind kind;
    } cases[] = {{"12", LipsyncArgKind::Int},    {"-1.5", LipsyncArgKind::Float}, {"-x", LipsyncArgKind::Switch},
                 {"x1", LipsyncArgKind::String}, {"+3", LipsyncArgKind::Int},     {"", LipsyncArgKind::String}};
    for (const auto& c : cases) {
        const char* args[] = {"nul", c.text};
        // Each case starts from a cleared shell, so the argument left unread by the previous case
        // has no influence.
        ResetShell();
        SetShellArgs(2, args);
        EXPECT_EQ(NextArg(), c.kind) << c.text;
    }
}

TEST_F(LipsyncShellTest, AQuotedScriptWordIsAString) {
    const std::filesystem::path script = std::filesystem::temp_directory_path() / "lipsync_shell_script.txt";
    std::ofstream(script) << "\"12\" 12 'a b'\n";
    const std::string name = script.string();
    const char* args[] = {"nul", name.c_str()};
    SetShellArgs(2, args);
    // Takes the next argument as the script's name and goes on reading from its words. The name no
    // longer counts, which leaves the three words. Quotes make "12" a string, while the bare 12
    // can be read as an integer.
    SetScriptFile();
    EXPECT_EQ(NumArgs(), 3);
    // NextArg only looks ahead: the GetStrArg after it still receives the same word.
    EXPECT_EQ(NextArg(), LipsyncArgKind::String);
    EXPECT_EQ(GetStrArg(), "12");
    EXPECT_EQ(GetIntArg(), 12);
    EXPECT_EQ(GetStrArg(), "a b");
    EXPECT_EQ(NextArg(), LipsyncArgKind::None);
    ResetShell();
    std::filesystem::remove(script);
}

TEST_F(LipsyncShellTest, AccessorsCheckKindAndRange) {
    const char* args[] = {"nul", "0x10", "-v", "2.5", "7"};
    SetShellArgs(5, args);
    // The prefix 0x selects base 16, so "0x10" is 16. The switch that follows comes back without
    // its dash, and 7 then fails the range 1 to 5.
    EXPECT_EQ(GetIntArg(), 16);
    EXPECT_EQ(GetSwtArg(), "v");
    EXPECT_FLOAT_EQ(GetChkedFlt(0.0, 3.0, "-t"), 2.5f);
    testing::internal::CaptureStderr();
    EXPECT_THROW((void)GetChkedInt(1, 5, "-n"), LipsyncError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "nul: ERROR GetChkedInt: Integer arg out of range in -n option\nABORTED [1]\n");
}

TEST_F(LipsyncShellTest, NoArgumentLeftIsReported) {
    const char* args[] = {"nul", ""};
    // The count of 1 covers the program name alone, so the empty second entry is not an argument.
    SetShellArgs(1, args);
    EXPECT_EQ(NumArgs(), 0);
    EXPECT_EQ(NextArg(), LipsyncArgKind::None);
    testing::internal::CaptureStderr();
    EXPECT_THROW((void)GetStrArg(), LipsyncError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "nul: ERROR ArgError: String arg requested but no args left\nABORTED [1]\n");
}

TEST_F(LipsyncShellTest, NewStringIsZeroedRunMemory) {
    LipsyncMemoryManager manager;
    const char* text = NewString(5);
    // One byte more than asked for, for the terminator: 5 + 1 = 6. The manager above has to exist
    // before the allocation.
    EXPECT_EQ(LipsyncSizeOf(text), 6u);
    EXPECT_EQ(std::string(text, 6), std::string(6, '\0'));
}

TEST(LipsyncShellNames, FileNamesSplitAtTheLastSlashAndDot) {
    EXPECT_EQ(NameOf("a/b/c.txt"), "c");
    EXPECT_EQ(BaseNameOf("a/b/c.txt"), "c.txt");
    EXPECT_EQ(PathOf("a/b/c.txt"), "a/b/");
    EXPECT_EQ(ExtnOf("a/b/c.txt"), "txt");
    // A dot in a folder name starts no extension, since just the part after the last slash is
    // searched. For the same reason NameOf keeps "c" whole.
    EXPECT_EQ(ExtnOf("a.b/c"), "");
    EXPECT_EQ(NameOf("a.b/c"), "c");
    EXPECT_EQ(PathOf("c"), "");
}
