/*
 * Checks the sound store behind cache(): equal bytes share one sound, taken names are numbered,
 * and names to be looked up must be plain file names within the "Sound" folder. The fixture
 * supplies the voice and drums sounds that the counts start from. Saving and purging both go by
 * whether a sound has a holder outside the store, and saving takes place inside the current file
 * transaction.
 */
#include "tests/scene/SoundTestSupport.h"

#include <fstream>

namespace {

class AS_SoundDataCacheTest : public SoundTest {
protected:
    // Creates missing folders first, as opening the stream would otherwise fail, and writes in
    // binary mode so the wave bytes are not translated.
    void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) const {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

}  // namespace

TEST_F(AS_SoundDataCacheTest, EqualBytesGiveTheSameSoundAndTakenNamesAreNumbered) {
    // The content decides, not the name: these are the voice's bytes, so the voice itself is
    // returned.
    EXPECT_EQ(cache().AddFromMemory(u"other.wav", MakeWave(2.0, 8000, 1)), voice);
    MMX_SoundData* second = cache().AddFromMemory(u"voice.wav", MakeWave(2.0, 8000, 9));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, voice);
    EXPECT_EQ(second->GetName(), u"voice_1.wav");
    EXPECT_EQ(cache().AddFromMemory(u"x.wav", std::vector<std::uint8_t>(10, 0)), nullptr);
    EXPECT_EQ(cache().GetSoundCount(), 3u);

    UT_String name = u".hidden";
    // The name is passed by reference and changed in place only when it is taken.
    cache().MakeUniqueName(name);  // not taken: unchanged
    EXPECT_EQ(name, u".hidden");
}

TEST_F(AS_SoundDataCacheTest, AddingAFileTwiceGivesTheFirstSound) {
    const std::filesystem::path path = PathOf("in/Drum.wav");
    WriteFile(path, MakeWave(0.5, 8000, 4));
    const PL_FileSpec spec(UT_WStringFromCString(path.string()));
    // The sound is named after the last part of the path, without its folder.
    MMX_SoundData* first = cache().AddFromFile(spec);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), u"Drum.wav");
    EXPECT_EQ(cache().AddFromFile(spec), first);
    EXPECT_EQ(cache().AddFromFile(PL_FileSpec(UT_WStringFromCString(PathOf("in/none.wav").string()))), nullptr);
}

TEST_F(AS_SoundDataCacheTest, LinkedSoundsComeOnlyFromTheSoundFolder) {
    cache().SetFolder(PL_FileSpec(UT_WStringFromCString(folder.Path().string())));
    WriteFile(PathOf("Sound/Saved.wav"), MakeWave(0.5));
    // Placed just outside "Sound", so that the refused "../secret.wav" names a file that really
    // exists.
    WriteFile(PathOf("secret.wav"), MakeWave(0.5));
    MMX_SoundData* saved = cache().GetOrCreate(u"Saved.wav");
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->IsStoredInFolder());
    EXPECT_TRUE(saved->EnsureFormatInfo());  // the bytes are read on first use
    EXPECT_EQ(cache().GetOrCreate(u"Missing.wav"), nullptr);
    EXPECT_EQ(cache().GetOrCreate(u"../secret.wav"), nullptr);
}

TEST_F(AS_SoundDataCacheTest, NamesReadFromFilesMustBePlainFileNames) {
    cache().SetFolder(PL_FileSpec(UT_WStringFromCString(folder.Path().string())));
    WriteFile(PathOf("Sound/Saved.wav"), MakeWave(0.5));
    // "Sound/.." and "Sound/." are folders that exist and have a size.
    for (const UT_String& name : {UT_String(u".."), UT_String(u"."), UT_String(u"a/b.wav"), UT_String(u"a\\b.wav")}) {
        SCOPED_TRACE(UT_CStringFromWString(name));
        EXPECT_EQ(cache().GetOrCreate(name), nullptr);
        // The bytes are a valid wave, so the null result comes from the name alone.
        EXPECT_EQ(cache().AddFromMemory(name, MakeWave(1.0, 8000, 7)), nullptr);
    }
    EXPECT_EQ(cache().GetSoundCount(), 2u);  // the fixture's two
}

TEST_F(AS_SoundDataCacheTest, SavingWritesUsedSoundsAndPurgingDropsUnusedOnes) {
    cache().SetFolder(PL_FileSpec(UT_WStringFromCString(folder.Path().string())));
    // The drums get no such holder, so they are neither written nor kept.
    UT_SharePtr<MMX_SoundData> held(voice);  // a holder besides the cache
    {
        const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        ASSERT_TRUE(cache().SaveAll(false));
        // The files are checked only after the commit, once the transaction has been released at
        // the end of the block.
        ASSERT_TRUE(transaction->Commit());
    }
    EXPECT_TRUE(std::filesystem::exists(PathOf("Sound/voice.wav")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("Sound/drums.wav")));
    cache().PurgeUnused();
    EXPECT_EQ(cache().GetSoundCount(), 1u);
    EXPECT_EQ(cache().FindByName(u"drums.wav"), nullptr);
}
