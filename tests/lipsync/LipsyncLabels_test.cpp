/*
 * Small label files are written to temporary streams, read by the loader for each format, and the
 * resulting lists checked for names, times and levels. Names live in one table, so labels and
 * lookups can be compared by their NameCell pointer. The scanner, the label format and the
 * environment variables are shared state, which the tests set just before the call that depends on
 * them. Malformed input must end in a fatal report with its code and text.
 */
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/models/LipsyncLabels.h"
#include "lipsync/models/LipsyncNames.h"
#include "tests/lipsync/LipsyncFrontEndSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace lipsync_labels_test {

// A scratch file holding `bytes`, rewound; closed by the fixture.
class LipsyncLabelsTest : public testing::Test {
protected:
    // Runs before the members are destroyed, so the streams are closed while the memory manager
    // still exists.
    ~LipsyncLabelsTest() override {
        for (std::FILE* file : m_files) std::fclose(file);
    }
    // Writes by length, not up to a zero byte, because SPED records contain zeros. The rewind is
    // also what allows reading after writing on the same stream.
    std::FILE* FileOf(const std::string& bytes) {
        std::FILE* file = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
        m_files.push_back(file);
        return file;
    }

    LipsyncMemoryManager m_manager;
    std::vector<std::FILE*> m_files;
};

std::string Text(const LabList* level, int i) { return level->labs[i].name->name; }

// Lays out 16 bytes: the length, up to seven bytes of name, then start and end as four bytes each,
// lowest first. The length is independent of the name, so a test can make them disagree.
std::string SpedRecord(int length, const char* name, int start, int end) {
    std::string record(16, '\0');
    record[0] = static_cast<char>(length);
    std::memcpy(&record[1], name, std::strlen(name));
    for (int b = 0; b < 4; ++b) {
        record[static_cast<std::size_t>(8 + b)] = static_cast<char>((start >> (8 * b)) & 0xff);
        record[static_cast<std::size_t>(12 + b)] = static_cast<char>((end >> (8 * b)) & 0xff);
    }
    return record;
}

}  // namespace lipsync_labels_test

using lipsync_labels_test::LipsyncLabelsTest;
using lipsync_labels_test::SpedRecord;
using lipsync_labels_test::Text;

TEST_F(LipsyncLabelsTest, NamesHashToTheirBucketsAndAreMadeOnce) {
    EXPECT_EQ(HashName("A"), 65u);
    EXPECT_EQ(HashName("AB"), 679u);
    EXPECT_EQ(LookupName("unknown", false), nullptr);
    // Repeated to show that the failed lookup before it did not enter the name.
    EXPECT_EQ(LookupName("unknown", false), nullptr);
    NameCell* made = LookupName("A", true);
    EXPECT_EQ(LookupName("A", true), made);
    EXPECT_EQ(LookupName("A", false), made);
    EXPECT_STREQ(made->name, "A");
    ResetNameTable();
    EXPECT_EQ(LookupName("A", false), nullptr);
}

TEST_F(LipsyncLabelsTest, StripContextKeepsTheCentre) {
    // The right context is cut at the last plus sign, which is why "a-b+c+d" keeps "b+c". A side
    // without its separator is left alone.
    for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
             {"X", "X"}, {"sil-A+X", "A"}, {"a-b", "b"}, {"b+c", "b"}, {"a-b+c+d", "b+c"}}) {
        std::string text = in;
        StripContext(text.data());
        EXPECT_EQ(std::string(text.c_str()), out) << in;
    }
    std::string longText(150, 'q');
    testing::internal::CaptureStdout();
    StripContext(longText.data());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("WARNING"), std::string::npos);
    EXPECT_EQ(std::strlen(longText.c_str()), static_cast<std::size_t>(kMaxStripText));
}

TEST_F(LipsyncLabelsTest, TheScannerTellsNumbersFromStrings) {
    struct Case {
        const char* text;
        LabelSymbol symbol;
        double value;
    };
    // A number starts with a digit or a minus, so ".5" and "+3" are strings. "1.2.3" is taken as
    // one symbol whose value stops at the second point, and a semicolon inside a word starts no
    // comment.
    for (const Case& c : {Case{"12", LabelSymbol::Int, 12}, Case{"-3", LabelSymbol::Int, -3}, Case{"1.5", LabelSymbol::Float, 1.5},
                          Case{"1.2.3", LabelSymbol::Float, 1.2}, Case{".5", LabelSymbol::String, 0},
                          Case{"+3", LabelSymbol::String, 0}, Case{"1e5", LabelSymbol::String, 0}, Case{"a;b", LabelSymbol::String, 0}}) {
        std::FILE* file = FileOf(c.text);
        // GetTrInt, GetTrFloat and GetTrText take no file and report on the last symbol, so the
        // scanner is restarted for each new stream.
        StartLabelScanner();
        EXPECT_EQ(GetTrSym(file), c.symbol) << c.text;
        if (c.symbol == LabelSymbol::Int) {
            EXPECT_EQ(GetTrInt(), static_cast<int>(c.value)) << c.text;
        }
        if (c.symbol == LabelSymbol::Float) {
            EXPECT_FLOAT_EQ(GetTrFloat(), static_cast<float>(c.value)) << c.text;
        }
        if (c.symbol == LabelSymbol::String) {
            EXPECT_STREQ(GetTrText(), c.text);
        }
        EXPECT_EQ(GetTrSym(file), LabelSymbol::Eof) << c.text;
    }
    std::FILE* file = FileOf(std::string(256, 'w'));
    StartLabelScanner();
    ExpectLipsyncFatal([&] { (void)GetTrSym(file); }, 7, "GetTrSym: string too int");
}

TEST_F(LipsyncLabelsTest, NativeFilesGiveLevelsOfTimedScoredLabels) {
    LabList* two = LoadHMMLabels(FileOf("0 100000 A\n100000 200000 B 2.5 ; note\nC\n"));
    ASSERT_EQ(CountLevels(two), 1);
    ASSERT_EQ(two->nLabs, 3);
    EXPECT_EQ(Text(two, 1), "B");
    EXPECT_EQ(two->labs[1].start, 100000);
    EXPECT_EQ(two->labs[1].end, 200000);
    EXPECT_FLOAT_EQ(two->labs[1].score, 2.5f);
    // A line without times gets -1 for both, which keeps it distinct from a label starting at 0.
    EXPECT_EQ(two->labs[2].start, -1);
    EXPECT_EQ(two->labs[2].end, -1);

    LabList* levels = LoadHMMLabels(FileOf("A\n/\nB\n"));
    ASSERT_EQ(CountLevels(levels), 2);
    // Levels count from 0, so index 1 is the part after the slash and index 2 does not exist.
    EXPECT_EQ(Text(GetLevel(levels, 1), 0), "B");
    EXPECT_EQ(CountCase(levels, 0, LookupName("A", false)), 1);
    ExpectLipsyncFatal([&] { (void)GetLevel(levels, 2); }, 999, "GetLevel: Cant get transcription level 2");

    LabList* empty = LoadHMMLabels(FileOf(""));
    EXPECT_EQ(CountLevels(empty), 1);
    EXPECT_EQ(empty->nLabs, 0);

    // A line may begin with an integer or a name. A decimal number is neither, a lone integer
    // lacks its name, and a second word stands where only a score could.
    ExpectLipsyncFatal([&] { (void)LoadHMMLabels(FileOf("A\n1.5\n")); }, 7, "LoadHMMLabels: Junk at end of HMM transcription");
    ExpectLipsyncFatal([&] { (void)LoadHMMLabels(FileOf("A\n5\n")); }, 7, "LoadHMMLabels: Label Name Expected");
    ExpectLipsyncFatal([&] { (void)LoadHMMLabels(FileOf("A B\n")); }, 7, "LoadHMMLabels: End of Line Expected");
}

TEST_F(LipsyncLabelsTest, TimitSpedAndScribeFilesScaleTheirTimes) {
    LabList* timit = LoadTIMITLabels(FileOf("0 1600 h#\n1600 3200 ax\n"));
    ASSERT_EQ(timit->nLabs, 2);
    EXPECT_EQ(timit->labs[0].start, 0);
    // Times are multiplied by 625: 1600 * 625 = 1000000.
    EXPECT_EQ(timit->labs[0].end, 1000000);
    EXPECT_EQ(Text(timit, 0), "h#");
    ExpectLipsyncFatal([&] { (void)LoadTIMITLabels(FileOf("0 x\n")); }, 7, "End Time expected");
    // 99999999 * 625 is about 62.5 thousand million, beyond a 32-bit integer.
    ExpectLipsyncFatal([&] { (void)LoadTIMITLabels(FileOf("0 99999999 h#\n")); }, 7, "Time out of range");

    // The length of 3 cuts the stored name to "abc", times are multiplied by 10, and the four
    // bytes after the record are too few for another and are ignored.
    LabList* sped = LoadSPEDLabels(FileOf(SpedRecord(3, "abcdefg", 5, 7) + "tail"));
    ASSERT_EQ(sped->nLabs, 1);
    EXPECT_EQ(Text(sped, 0), "abc");
    EXPECT_EQ(sped->labs[0].start, 50);
    EXPECT_EQ(sped->labs[0].end, 70);
    // Only seven bytes are there for the name, so a length of 8 is refused.
    ExpectLipsyncFatal([&] { (void)LoadSPEDLabels(FileOf(SpedRecord(8, "abcdefg", 0, 0))); }, 7, "LoadSPEDLabels: Bad Label in SPED file");

    ::unsetenv("SAMPPERIOD");
    ExpectLipsyncFatal([&] { (void)LoadSCRIBELabels(FileOf("no tags here\n")); }, 7, "LoadSCRIBELabels: Unexpected EOF");
    // With SAMPPERIOD unset a unit counts as 500, so 10 becomes 5000. Text before the first tag is
    // skipped, spaces in a name become underscores, and LBA has an extra comma after its start,
    // without which the next case fails.
    LabList* scribe = LoadSCRIBELabels(FileOf("header\nUTS: 10, 20, hello world\nLBA: 30,, 40, x\n"));
    ASSERT_EQ(scribe->nLabs, 2);
    EXPECT_EQ(scribe->labs[0].start, 5000);
    EXPECT_EQ(scribe->labs[0].end, 10000);
    EXPECT_EQ(Text(scribe, 0), "hello_world");
    EXPECT_EQ(scribe->labs[1].end, 20000);
    ExpectLipsyncFatal([&] { (void)LoadSCRIBELabels(FileOf("LBA: 30, 40, x\n")); }, 7, "LoadSCRIBELabels: Comma expected");
    // Form feeds and vertical tabs count as blanks, and one after the last label does not start
    // another.
    LabList* feeds = LoadSCRIBELabels(FileOf("UTS:\f1,\v2, x\fy\n\f"));
    ASSERT_EQ(feeds->nLabs, 1);
    EXPECT_EQ(Text(feeds, 0), "x_y");
}

TEST_F(LipsyncLabelsTest, JoinedScribeNamesAreCutWithAWarning) {
    // The joined name would have 401 characters, more than a label may hold.
    const std::string words = std::string(200, 'a') + " " + std::string(200, 'b');
    testing::internal::CaptureStdout();
    LabList* scribe = LoadSCRIBELabels(FileOf("UTS: 1, 2, " + words + "\n"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("WARNING"), std::string::npos);
    EXPECT_EQ(std::strlen(scribe->labs[0].name->name), static_cast<std::size_t>(kMaxLabelText));
}

TEST_F(LipsyncLabelsTest, TheWriterLeavesOutAbsentFields) {
    LabList* first = CreateLabList();
    AddLabel(first, LookupName("A", true), -1, -1, 0.0f);
    LabList* second = CreateLabList();
    AddLabel(second, LookupName("B", true), 0, 5, 1.5f);
    AppendLevel(first, second);
    std::FILE* file = FileOf("");
    WriteHMMLabels(file, first);
    std::rewind(file);
    char text[128] = {};
    const std::size_t read = std::fread(text, 1, sizeof text - 1, file);
    // Times of -1 and a score of 0 are left out, but a start of 0 is written. The blank after a
    // name or slash stays even when nothing follows.
    EXPECT_EQ(std::string(text, read), "A \n/ \n0 5 B 1.500000\n");
}

TEST_F(LipsyncLabelsTest, AListGrowsInBlocksAndShrinksToItsCount) {
    LabList* list = CreateLabList();
    NameCell* name = LookupName("A", true);
    for (int i = 0; i < 100; ++i) AddLabel(list, name, i, i + 1, 0.0f);
    EXPECT_EQ(GetLabelCapacity(), 100);
    // The 101st label is the first that does not fit in the block of 100.
    AddLabel(list, name, 100, 101, 0.0f);
    EXPECT_EQ(GetLabelCapacity(), 200);
    ShrinkLabList(list);
    // Shrinking gives back the 99 unused places and keeps the entries.
    EXPECT_EQ(LipsyncSizeOf(list->labs), sizeof(LabelEntry) * 101);
    EXPECT_EQ(list->labs[100].start, 100);
    LabList* copy = CloneLabList(list);
    EXPECT_EQ(copy->nLabs, 101);
    EXPECT_NE(copy->labs, list->labs);
    // Occurrences count from 1, so the 101st is the label that starts at 100.
    EXPECT_EQ(GetCase(copy, 0, name, 101)->start, 100);
    ExpectLipsyncFatal([&] { (void)GetCase(copy, 0, name, 102); }, 999, "GetCase: Cannot find 102'th occurrence of A");
}

TEST_F(LipsyncLabelsTest, LOpenChoosesTheReaderByFormat) {
    const std::string path = testing::TempDir() + "lipsync_labels_test.lab";
    std::FILE* out = std::fopen(path.c_str(), "w");
    std::fputs("0 1600 h#\n", out);
    std::fclose(out);
    ::setenv("HLFORMAT", "TIMIT", 1);
    LabList* timit = LOpen(path.c_str());
    ::unsetenv("HLFORMAT");
    EXPECT_EQ(timit->labs[0].end, 1000000);
    SetLabelFormat(7);
    ExpectLipsyncFatal([&] { (void)LOpen(path.c_str()); }, 1, "LOpen: Illegal label file format [7]");
    // Puts a legal format back, so that the missing file is what gets reported.
    SetLabelFormat(2);
    ExpectLipsyncFatal([&] { (void)LOpen((path + ".missing").c_str()); }, 3, "LOpen: Unable to open label file");
    std::remove(path.c_str());
}
