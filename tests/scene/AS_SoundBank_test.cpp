/*
 * Checks how the sound bank names, shares, loads, saves and purges sounds. Sounds enter it from
 * bytes, from a file, or by name from the "Sound" folder below the folder given to SetFolder. The
 * fixture starts each test with two sounds in the bank, voice and drums. Whether a sound is saved
 * or survives a purge depends on a UT_SharePtr held outside the bank, so the tests take such
 * holders before saving. Written files are looked for after the current transaction has been
 * committed.
 */
#include "tests/scene/SoundTestSupport.h"

#include <fstream>

namespace {

class AS_SoundBankTest : public SoundTest {
protected:
    // The folders are made first because an ofstream does not create them. Binary mode keeps the
    // bytes unaltered on every platform, and the stream closes on return, so the file is complete
    // for the caller.
    void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) const {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(AS_SoundBankTest, EqualBytesGiveTheSameSoundAndTakenNamesAreNumbered) {
    // These bytes equal the voice's, so the existing sound comes back and the new name is dropped.
    EXPECT_EQ(cache().AddFromMemory(u"other.wav", MakeWave(2.0, 8000, 1)), voice);
    // The last argument changes the bytes, which makes this a new sound. Its name is taken, so a
    // number goes in before the extension.
    MMX_SoundData* second = cache().AddFromMemory(u"voice.wav", MakeWave(2.0, 8000, 9));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, voice);
    EXPECT_EQ(second->GetName(), u"voice_1.wav");
    // Ten zero bytes are not a sound; nothing is added, and the count stays at the fixture's two
    // plus the second voice.
    EXPECT_EQ(cache().AddFromMemory(u"x.wav", std::vector<std::uint8_t>(10, 0)), nullptr);
    EXPECT_EQ(cache().GetSoundCount(), 3u);

    UT_String name = u".hidden";
    cache().MakeUniqueName(name);  // not taken: unchanged
    EXPECT_EQ(name, u".hidden");
}

TEST_F(AS_SoundBankTest, AddingAFileTwiceGivesTheFirstSound) {
    const std::filesystem::path path = PathOf("in/Drum.wav");
    WriteFile(path, MakeWave(0.5, 8000, 4));
    const PL_FileSpec spec(UT_WStringFromCString(path.string()));
    MMX_SoundData* first = cache().AddFromFile(spec);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), u"Drum.wav");
    // The same pointer comes back, not a second sound named Drum_1.wav.
    EXPECT_EQ(cache().AddFromFile(spec), first);
    EXPECT_EQ(cache().AddFromFile(PL_FileSpec(UT_WStringFromCString(PathOf("in/none.wav").string()))), nullptr);
}

TEST_F(AS_SoundBankTest, LinkedSoundsComeOnlyFromTheSoundFolder) {
    cache().SetFolder(PL_FileSpec(UT_WStringFromCString(folder.Path().string())));
    WriteFile(PathOf("Sound/Saved.wav"), MakeWave(0.5));
    // This file exists one level above "Sound", so the null for "../secret.wav" below cannot come
    // from a missing file.
    WriteFile(PathOf("secret.wav"), MakeWave(0.5));
    MMX_SoundData* saved = cache().GetOrCreate(u"Saved.wav");
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->IsStoredInFolder());
    EXPECT_TRUE(saved->EnsureFormatInfo());  // the bytes are read on first use
    EXPECT_EQ(cache().GetOrCreate(u"Missing.wav"), nullptr);
    EXPECT_EQ(cache().GetOrCreate(u"../secret.wav"), nullptr);
}

TEST_F(AS_SoundBankTest, NamesReadFromProjectsMustBePlainFileNames) {
    cache().SetFolder(PL_FileSpec(UT_WStringFromCString(folder.Path().string())));
    WriteFile(PathOf("Sound/Saved.wav"), MakeWave(0.5));
    // "Sound/.." and "Sound/." are folders that exist and have a size.
    for (const UT_String& name : {UT_String(u".."), UT_String(u"."), UT_String(u"a/b.wav"), UT_String(u"a\\b.wav")}) {
        SCOPED_TRACE(UT_CStringFromWString(name));
        EXPECT_EQ(cache().GetOrCreate(name), nullptr);
    }
    // A refused name leaves no entry behind.
    EXPECT_EQ(cache().GetSoundCount(), 2u);  // the fixture's two
}

TEST_F(AS_SoundBankTest, NamesGivenWithBytesBecomeFileNamesOfTheSoundFolder) {
    cache().SetFolder(PL_FileSpec(UT_WStringFromCString(folder.Path().string())));
    struct Case {
        UT_String given;
        UT_String expected;
    };
    // Separators and the colon are removed, so "../../x.wav" keeps its four dots. A name with
    // nothing usable left becomes "Sound"; the empty name comes after ".." has taken that, so it
    // gets "Sound_1". The order of the cases therefore matters.
    const Case cases[] = {{u"../../x.wav", u"....x.wav"}, {u"..", u"Sound"}, {u"a\\b:c.wav", u"abc.wav"}, {u"", u"Sound_1"}};
    std::uint8_t fill = 20;
    std::vector<MMX_SoundData*> added;
    for (const Case& c : cases) {
        SCOPED_TRACE(UT_CStringFromWString(c.given));
        // Each case needs different bytes, since equal bytes would return the earlier sound under
        // its earlier name.
        MMX_SoundData* sound = cache().AddFromMemory(c.given, MakeWave(0.25, 8000, fill++));
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->GetName(), c.expected);
        added.push_back(sound);
    }
    // SaveSounds(false) writes only sounds that have a holder besides the bank. The fixture's two
    // have none here, so the number of files equals the number of cases.
    std::vector<UT_SharePtr<MMX_SoundData>> held(added.begin(), added.end());  // used by more than the bank
    {
        const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        ASSERT_TRUE(cache().SaveSounds(false));
        ASSERT_TRUE(transaction->Commit());
    }
    // Every file written lies in the "Sound" folder.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(entry.path().parent_path(), PathOf("Sound")) << entry.path();
        ++files;
    }
    EXPECT_EQ(files, std::size(cases));
    // These are the places "../../x.wav" would reach from the "Sound" folder and from the folder
    // above it.
    EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "x.wav"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path().parent_path() / "x.wav"));

    // Each sound reloads from its saved file.
    AS_SoundBank reloaded;
    // The new bank knows nothing but the folder, so each name has to be found on disk.
    reloaded.SetFolder(cache().GetFolder());
    for (const Case& c : cases) {
        SCOPED_TRACE(UT_CStringFromWString(c.expected));
        MMX_SoundData* sound = reloaded.GetOrCreate(c.expected);
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(sound->EnsureFormatInfo());
    }
}

TEST_F(AS_SoundBankTest, NumberedNamesAreCheckedAgainstEveryName) {
    cache().SetFolder(PL_FileSpec(UT_WStringFromCString(folder.Path().string())));
    MMX_SoundData* numbered = cache().AddFromMemory(u"a_1.wav", MakeWave(0.25, 8000, 30));
    MMX_SoundData* plain = cache().AddFromMemory(u"a.wav", MakeWave(0.25, 8000, 31));
    // "a.wav" is taken and so is "a_1.wav", which was given as a plain name, so counting goes on
    // to 2.
    MMX_SoundData* third = cache().AddFromMemory(u"a.wav", MakeWave(0.25, 8000, 32));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(numbered->GetName(), u"a_1.wav");
    EXPECT_EQ(plain->GetName(), u"a.wav");
    EXPECT_EQ(third->GetName(), u"a_2.wav");

    std::vector<UT_SharePtr<MMX_SoundData>> held;
    // Holding every sound, the fixture's included, makes all of them get saved.
    for (std::size_t i = 0; i < cache().GetSoundCount(); ++i) held.emplace_back(cache().GetSoundAt(i));
    {
        const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        ASSERT_TRUE(cache().SaveSounds(false));
        ASSERT_TRUE(transaction->Commit());
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(PathOf("Sound"))) ++files;
    // Two sounds with one name would share a file and make this count fall short.
    EXPECT_EQ(files, cache().GetSoundCount());
}

TEST_F(AS_SoundBankTest, SavingWritesUsedSoundsAndPurgingDropsUnusedOnes) {
    cache().SetFolder(PL_FileSpec(UT_WStringFromCString(folder.Path().string())));
    // Only the voice gets a holder, so it alone is written and it alone survives the purge.
    UT_SharePtr<MMX_SoundData> held(voice);  // a holder besides the cache
    {
        const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        ASSERT_TRUE(cache().SaveSounds(false));
        ASSERT_TRUE(transaction->Commit());
    }
    EXPECT_TRUE(std::filesystem::exists(PathOf("Sound/voice.wav")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("Sound/drums.wav")));
    cache().PurgeUnused();
    EXPECT_EQ(cache().GetSoundCount(), 1u);
    EXPECT_EQ(cache().FindByName(u"drums.wav"), nullptr);
}

}  // namespace
