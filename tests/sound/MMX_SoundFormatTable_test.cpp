/*
 * Checks the sound format table and what is looked up through it: the open dialog's filter, the
 * extension test, the table's copy, the MIME type of a path and the iterator made for a sound. The
 * tests read one shared table, so none may leave it changed for the next.
 */
#include "sound/MMX_CreateSoundDataIterator.h"
#include "sound/MMX_SoundFormatTable.h"

#include "scene/MMX_SoundData.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_SharePtr.h"
#include "platform/UT_StringUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(MMX_SoundFormatTableTest, FilterListsEveryPatternThenEachFormatThenAllFiles) {
    UT_String defaultExtension;
    UT_String filter;
    ASSERT_TRUE(MMX_BuildSoundOpenFilter(defaultExtension, filter));
    EXPECT_EQ(defaultExtension, u"wav");
    // Both labels are looked up rather than spelled out, so the comparison holds for whatever text
    // the string table gives.
    const UT_String supported = UT_GetLocalizedString("IDS_MMX_SUPPORTED_FORMATS", "MMX_Strings");
    const UT_String all = UT_GetLocalizedString("IDS_MMX_ALL_FILES", "MMX_Strings");
    EXPECT_EQ(filter, supported + u" (*.aif *.aifc *.aiff *.mp3 *.au *.wav *.wave *.m4a);;" +
                          u"AIFF (*.aif *.aifc *.aiff);;MP3 - mpeg1 layer3 (*.mp3);;SUN uLaw (*.au);;" +
                          u"Wave (*.wav *.wave);;m4a (*.m4a);;" + all + u" (*)");
}

TEST(MMX_SoundFormatTableTest, SoundExtensionsIgnoreCaseAndTakeMovies) {
    struct Case {
        const char16_t* extension;
        bool sound;
    };
    const Case cases[] = {{u"WAV", true}, {u"Wav", true},  {u"wav", true},  {u"mov", true}, {u"moov", true},
                          {u"MP3", true}, {u"aifc", true}, {u"txt", false}, {u"", false},   {u"ogg", false}};
    for (const Case& c : cases) EXPECT_EQ(MMX_IsSoundExtension(c.extension), c.sound) << UT_CStringFromWString(c.extension);
}

TEST(MMX_SoundFormatTableTest, CopyFillsATargetAndLeavesTheTableItself) {
    MMX_SoundFormatTable target = {{"stale", {"x"}}};
    EXPECT_TRUE(MMX_CopySoundFormatTable(target));
    EXPECT_EQ(target, MMX_GetSoundFormatTable());
    // The cast hands the table to the copy as its own target. A copy that cleared its target
    // before reading would leave nothing, hence the check for five entries.
    auto& table = const_cast<MMX_SoundFormatTable&>(MMX_GetSoundFormatTable());
    EXPECT_TRUE(MMX_CopySoundFormatTable(table));
    EXPECT_EQ(table.size(), 5u);
}

TEST(MMX_SoundFormatTableTest, MimeTypesComeByTheLastExtension) {
    std::string mime;
    EXPECT_TRUE(MMX_FindMovieImportMIMEType(u"/music/song.MP3", mime));
    EXPECT_EQ(mime, "audio/mpeg");
    EXPECT_TRUE(MMX_FindMovieImportMIMEType(u"clip.tar.mov", mime));
    EXPECT_EQ(mime, "video/quicktime");
    for (const char16_t* path : {u"song", u".mp3", u"notes.txt"}) {
        // Set anew for each path, so that a failed lookup that wrote to its output would show. The
        // paths have no dot, nothing before the dot, and an extension that is not listed.
        mime = "unchanged";
        EXPECT_FALSE(MMX_FindMovieImportMIMEType(path, mime)) << UT_CStringFromWString(path);
        EXPECT_EQ(mime, "unchanged");
    }
}

TEST(MMX_SoundFormatTableTest, FactoryRefusesNamesOfNoSoundKind) {
    // The last name holds a known extension, but not at its end, so it is refused like the others.
    for (const char16_t* name : {u"x", u".wav", u"a.ogg", u"a.wav.txt"}) {
        UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
        (void)sound->SetBytes(std::vector<std::uint8_t>(64, 1), name);
        EXPECT_EQ(MMX_CreateSoundDataIterator(sound.Get()), nullptr) << UT_CStringFromWString(name);
    }
    EXPECT_EQ(MMX_CreateSoundDataIterator(nullptr), nullptr);
}

}  // namespace
