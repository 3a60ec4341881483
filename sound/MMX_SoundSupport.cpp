/*
 * Tells the user about sound that cannot work or be read, turning the outcome into a localized
 * message. A flag shared by the whole process limits the missing-file message to one until it is
 * reset.
 */
#include "sound/MMX_SoundSupport.h"

#include "platform/QT_Initialize.h"
#include "platform/QT_MediaFramework.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

#include <utility>

namespace {

constexpr const char* kSoundErrorTable = "MMX_Strings";
constexpr std::int32_t kSoundFileNotFound = -43;

bool& missingSoundReported() {
    static bool reported = false;
    return reported;
}

}  // namespace

bool MMX_CheckSoundSupport() {
    if (QT_MediaFramework::Open() == 0) return true;
    QT_ShowInitError(UT_GetLocalizedString("IDS_MMX_SOUND_WONT_WORK", kSoundErrorTable));
    return false;
}

void MMX_ReportSoundError(const UT_String& fileName, std::int32_t code) {
    if (code == kSoundFileNotFound) {
        // The exchange sets the flag and yields its old value, so only the first missing file is
        // shown; other codes are reported each time.
        if (std::exchange(missingSoundReported(), true)) return;
        (void)UT_ShowError(UT_FormatWString(
            UT_GetLocalizedString("IDS_MMX_FILE_NOT_FOUND_NO_MORE_ERROR", kSoundErrorTable), fileName));
        return;
    }
    (void)UT_ShowError(UT_FormatWString(UT_GetLocalizedString("IDS_MMX_INVALID_FORMAT", kSoundErrorTable), fileName));
}

void MMX_ResetSoundErrorReports() { missingSoundReported() = false; }
