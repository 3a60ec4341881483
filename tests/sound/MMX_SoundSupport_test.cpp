/*
 * Checks how sound errors turn into messages for the user, and that the check of the loaded sound
 * libraries passes silently. A scope directs messages to a recorder for the length of each test,
 * so the texts can be compared and no dialog is needed.
 */
#include "sound/MMX_SoundSupport.h"

#include "tests/support/MessageRecorder.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"

#include <gtest/gtest.h>

namespace {

TEST(MMX_SoundSupportTest, MissingFilesAreReportedOnceOtherFailuresEachTime) {
    // Whether a missing file has been reported is remembered across calls, so it is cleared before
    // the test and again after it.
    MMX_ResetSoundErrorReports();
    MessageRecorder recorder;
    const UT_MessageHandlerScope scope(&recorder);
    MMX_ReportSoundError(u"voice.wav", -43);
    MMX_ReportSoundError(u"drums.wav", -43);
    // Two different codes lead to the same invalid format text, and each call gives a message of
    // its own.
    MMX_ReportSoundError(u"noise.mp3", 0x6E696C70);
    MMX_ReportSoundError(u"more.mp3", -2010);
    // Still silent: the other errors in between do not bring the missing file message back.
    MMX_ReportSoundError(u"again.wav", -43);
    const UT_String missing = UT_GetLocalizedString("IDS_MMX_FILE_NOT_FOUND_NO_MORE_ERROR", "MMX_Strings");
    const UT_String invalid = UT_GetLocalizedString("IDS_MMX_INVALID_FORMAT", "MMX_Strings");
    const std::vector<UT_String> expected = {UT_FormatWString(missing, UT_String(u"voice.wav")),
                                             UT_FormatWString(invalid, UT_String(u"noise.mp3")),
                                             UT_FormatWString(invalid, UT_String(u"more.mp3"))};
    EXPECT_EQ(recorder.texts, expected);
    EXPECT_EQ(recorder.kinds, std::vector<UT_MessageKind>(3, UT_MessageKind::Critical));
    MMX_ResetSoundErrorReports();
}

TEST(MMX_SoundSupportTest, TheLibrariesBuiltAgainstAreTheOnesLoaded) {
    MessageRecorder recorder;
    const UT_MessageHandlerScope scope(&recorder);
    EXPECT_TRUE(MMX_CheckSoundSupport());
    EXPECT_TRUE(recorder.texts.empty());
}

}  // namespace
