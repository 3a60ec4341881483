/*
 * Checks the wave form files kept beside sounds and the way a sound is saved into, linked to and
 * removed from a folder. Wave forms are written and read directly through C streams, while the
 * folder tests save inside a file transaction and then reopen the result through a linked sound.
 * The last tests cover bytes held in memory and the scratch file that a sound deletes.
 */
#include "scene/MMX_SoundData.h"

#include "tests/sound/SoundFileFixtures.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPaths.h"

#include "persistence/DB_FileTransaction.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/PL_FileSpec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using WaveForm = MMX_SoundData::WaveForm;

// Replaces the previous case's w.wff and reads it in binary mode, so that no byte of a BINW file
// is translated. Closing the stream is left to the caller of ReadWaveForm. The result is null when
// the content is no wave form.
std::unique_ptr<WaveForm> readWaveFormText(const TestFolder& folder, const std::string& content) {
    const std::filesystem::path path = folder.WriteFile("w.wff", content);
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    std::unique_ptr<WaveForm> read = MMX_SoundData::ReadWaveForm(file);
    std::fclose(file);
    return read;
}

TEST(MMX_WaveFormFileTest, LayoutsAreToldApartByTheirFirstFourBytes) {
    const TestFolder folder;
    struct Case {
        std::string content;
        bool present;
        WaveForm entries;
    };
    // A tag with nothing after it is a present but empty wave form, unlike an unknown or short
    // tag, which gives null. Text is read pair by pair up to the first word that is no number.
    // Values keep their low byte: 0x101 is 257 and becomes 1, and -129 becomes 127. In the binary
    // case 0xff is -1 and 0x80 is -128, and the odd byte 5 at the end has no partner and is
    // dropped.
    const Case cases[] = {
        {"BINW", true, {}},
        {"TXTW 12 -3 4 5", true, {{12, -3}, {4, 5}}},
        {"TXTW 1 2 x 3 4", true, {{1, 2}}},
        {"TXTW 0x101 -129", true, {{1, 127}}},
        {std::string("BINW\x01\xff\x80\x7f\x05", 9), true, {{1, -1}, {-128, 127}}},
        {"RIFF1234", false, {}},
        {"BIN", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const std::unique_ptr<WaveForm> read = readWaveFormText(folder, c.content);
        // Compared as a boolean first, since an empty wave form and an absent one must stay
        // distinct.
        ASSERT_EQ(read != nullptr, c.present);
        if (read) {
            EXPECT_EQ(*read, c.entries);
        }
    }
}

TEST(MMX_WaveFormFileTest, WrittenWaveFormsReadBackEqual) {
    const TestFolder folder;
    WaveForm written;
    // The casts wrap, so both members run through every signed byte value: i = 200 gives -56 and
    // -66.
    for (int i = 0; i < 3000; ++i) written.push_back({static_cast<std::int8_t>(i), static_cast<std::int8_t>(-i / 3)});
    const std::filesystem::path path = folder.Path() / "w.wff";
    std::FILE* out = std::fopen(path.string().c_str(), "wb");
    ASSERT_TRUE(MMX_SoundData::WriteWaveForm(out, written));
    std::fclose(out);
    // Four bytes of tag and one byte for each of the two values of an entry: 4 + 2 x 3000 = 6004.
    EXPECT_EQ(std::filesystem::file_size(path), 4 + 2 * written.size());
    std::FILE* in = std::fopen(path.string().c_str(), "rb");
    const std::unique_ptr<WaveForm> read = MMX_SoundData::ReadWaveForm(in);
    std::fclose(in);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, written);
}

TEST(MMX_WaveFormFileTest, TheFileNameReplacesTheLastExtension) {
    struct Case {
        const char16_t* name;
        const char16_t* waveFormName;
        const char16_t* extension;
    };
    // Only the part after the last dot is replaced, so a.b.mp3 keeps its first dot. A name without
    // a dot gets the extension added and reports an empty one of its own.
    const Case cases[] = {{u"voice.wav", u"voice.wff", u"wav"}, {u"a.b.mp3", u"a.b.wff", u"mp3"}, {u"voice", u"voice.wff", u""}};
    for (const Case& c : cases) {
        MMX_SoundData sound;
        (void)sound.SetBytes(std::vector<std::uint8_t>(4, 0), c.name);
        EXPECT_EQ(sound.GetWaveFormFileName(), c.waveFormName);
        EXPECT_EQ(sound.GetExtension(), c.extension);
    }
}

// A "Sound" folder saved into through the file transaction, as the project's save does.
class SoundFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.Path() / "Sound");
        soundFolder = PL_FileSpec(W(folder.Path() / "Sound"));
    }

    // One save: SaveToFolder inside a transaction; the ".new" files written before the commit.
    std::vector<std::string> Save(MMX_SoundData& sound) {
        std::vector<std::string> written;
        // SaveToFolder is not handed a transaction, so the current one is fetched first and held
        // until the commit below.
        const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        EXPECT_TRUE(sound.SaveToFolder(soundFolder));
        // The folder has to be listed before the commit, after which the files stand under their
        // final names.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "Sound"))
            if (entry.path().extension() == ".new") written.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted for comparison.
        std::ranges::sort(written);
        EXPECT_TRUE(transaction->Commit());
        return written;
    }

    // Entry i is (i x step, i), so Ramp(10, 3) ends with (27, 9). Different steps tell the wave
    // forms of different tests apart.
    static std::unique_ptr<WaveForm> Ramp(int entries, int step) {
        auto waveForm = std::make_unique<WaveForm>();
        for (int i = 0; i < entries; ++i) waveForm->push_back({static_cast<std::int8_t>(i * step), static_cast<std::int8_t>(i)});
        return waveForm;
    }

    TestFolder folder;
    PL_FileSpec soundFolder;
};

TEST_F(SoundFolderTest, SavingTwiceWritesTheSoundAndItsWaveFormOnce) {
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    const std::vector<std::uint8_t> bytes = MakeWaveFile(800, 8000, 1, 16);
    ASSERT_TRUE(sound->SetBytes(bytes, u"voice.wav"));
    sound->SetWaveForm(Ramp(10, 3));
    EXPECT_EQ(Save(*sound), (std::vector<std::string>{"voice.wav.new", "voice.wff.new"}));
    EXPECT_EQ(ReadFileBytes(folder.Path() / "Sound" / "voice.wav"), bytes);
    EXPECT_TRUE(sound->IsStoredInFolder());
    // After the commit the sound knows that it is stored, so a second save with nothing changed
    // writes no file.
    EXPECT_TRUE(Save(*sound).empty());

    // A linked sound reads its wave form from the file beside it.
    UT_SharePtr<MMX_SoundData> linked(new MMX_SoundData());
    linked->Link(u"voice.wav", soundFolder);
    ASSERT_NE(linked->LoadWaveForm(), nullptr);
    EXPECT_EQ(*linked->LoadWaveForm(), *Ramp(10, 3));
}

TEST_F(SoundFolderTest, AnOrphanFileOfTheSameNameIsReplaced) {
    const std::filesystem::path orphan = folder.Path() / "Sound" / "voice.wav";
    const std::vector<std::uint8_t> orphanBytes = MakeWaveFile(400, 8000, 1, 16, 9);
    // Only the first 10 bytes are written, so the orphan differs from the new sound in length and
    // content. The temporary stream closes at the end of the statement, which puts the bytes on
    // disk before the save.
    std::ofstream(orphan, std::ios::binary).write(reinterpret_cast<const char*>(orphanBytes.data()), 10);
    folder.WriteFile("Sound/voice.wff", "BINW\x01\x02");

    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    const std::vector<std::uint8_t> bytes = MakeWaveFile(800, 8000, 1, 16);
    ASSERT_TRUE(sound->SetBytes(bytes, u"voice.wav"));
    sound->SetWaveForm(Ramp(4, 5));
    EXPECT_EQ(Save(*sound), (std::vector<std::string>{"voice.wav.new", "voice.wff.new"}));
    EXPECT_EQ(ReadFileBytes(orphan), bytes);

    UT_SharePtr<MMX_SoundData> reopened(new MMX_SoundData());
    reopened->Link(u"voice.wav", soundFolder);
    // The reopened sound was given no bytes, so the comparison has to go to the file in the
    // folder.
    EXPECT_TRUE(reopened->HasSameBytes(bytes));
    ASSERT_NE(reopened->LoadWaveForm(), nullptr);
    EXPECT_EQ(*reopened->LoadWaveForm(), *Ramp(4, 5));
}

TEST_F(SoundFolderTest, AStaleWaveFormGoesWhenItsSoundIsReplacedWithoutOne) {
    folder.WriteFile("Sound/voice.wav", "orphan");
    folder.WriteFile("Sound/voice.wff", "BINW\x01\x02");
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    ASSERT_TRUE(sound->SetBytes(MakeWaveFile(80, 8000, 1, 16), u"voice.wav"));
    EXPECT_EQ(Save(*sound), std::vector<std::string>{"voice.wav.new"});
    // Left in place, the old file would be taken for the new sound's wave form, since a linked
    // sound finds it by name alone.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Sound" / "voice.wff"));
}

TEST_F(SoundFolderTest, RemovingAStoredSoundWhoseFileCannotBeReadFails) {
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    // Linking succeeds although no such file exists; the failure comes only on removal. The
    // unsaved sound below has nothing in the folder, so removing it succeeds.
    sound->Link(u"gone.wav", soundFolder);
    EXPECT_FALSE(sound->RemoveFromFolder(soundFolder));
    UT_SharePtr<MMX_SoundData> unsaved(new MMX_SoundData());
    ASSERT_TRUE(unsaved->SetBytes(MakeWaveFile(80, 8000, 1, 16), u"new.wav"));
    EXPECT_TRUE(unsaved->RemoveFromFolder(soundFolder));
}

TEST_F(SoundFolderTest, UnusableWaveFormFilesCountAsAbsent) {
    folder.WriteFile("Sound/voice.wav", "bytes");
    folder.WriteFile("Sound/empty.wav", "bytes");
    folder.WriteFile("Sound/voice.wff", "RIFFxxxx");
    folder.WriteFile("Sound/empty.wff", "");
    // A wrong tag, an empty file and no file at all give the same null result, so a caller cannot
    // tell them apart.
    for (const char16_t* name : {u"voice.wav", u"empty.wav", u"none.wav"}) {
        UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
        sound->Link(name, soundFolder);
        EXPECT_EQ(sound->LoadWaveForm(), nullptr) << UT_CStringFromWString(name);
    }
}

TEST(MMX_SoundDataTest, PiecesAppendOnlyToBytesInMemory) {
    MMX_SoundData linked;
    linked.Link(u"gone.wav", PL_FileSpec());
    // A linked sound holds no bytes in memory, so the piece is dropped and does not become the
    // start of new content.
    linked.AppendBytes(std::vector<std::uint8_t>{1, 2});
    EXPECT_TRUE(linked.LockData().empty());
    MMX_SoundData sound;
    ASSERT_TRUE(sound.SetBytes(std::vector<std::uint8_t>{1}, u"a.wav"));
    sound.AppendBytes(std::vector<std::uint8_t>{2, 3});
    EXPECT_TRUE(sound.HasSameBytes(std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(MMX_SoundDataTest, TheScratchFileGoesWithItsSound) {
    const TestFolder folder;
    const std::filesystem::path first = folder.WriteFile("first.raw", "1234");
    const std::filesystem::path second = folder.WriteFile("second.raw", "5678");
    {
        MMX_SoundData sound;
        sound.SetScratchPath(PL_FileSpec(W(first)));
        // Taking a second path deletes the file of the first, because the sound owns its scratch
        // file.
        sound.SetScratchPath(PL_FileSpec(W(second)));
        EXPECT_FALSE(std::filesystem::exists(first));
        EXPECT_EQ(sound.GetScratchPath(), PL_FileSpec(W(second)));
        EXPECT_TRUE(std::filesystem::exists(second));
    }
    // The end of the block destroyed the sound, and its scratch file went with it.
    EXPECT_FALSE(std::filesystem::exists(second));
}

}  // namespace
