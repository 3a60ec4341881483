/*
 * Keeps the onion skin settings in one shared object, moves them to and from the preferences
 * store, and lets the configuration override the counts. The constructor takes the counts from the
 * configuration; Load then replaces them with the stored values, falling back to the same
 * configuration numbers. Save writes the members, not what the count getters return.
 */
#include "platform/PR_PrefsRend.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"

namespace {

constexpr char16_t kGeneralGroup[] = u"General";
// Configuration ids.
constexpr std::int32_t kFixedCountsFlag = 12;    // the counts are the configuration's own
constexpr std::int32_t kOnionSkinEnabledFlag = 13;
constexpr std::int32_t kFramesBeforeNumber = 5;
constexpr std::int32_t kFramesAfterNumber = 6;
constexpr std::int32_t kFallbackFramesBefore = 1;
constexpr std::int32_t kFallbackFramesAfter = 0;

std::unique_ptr<PR_PrefsRend>& prefsRendSlot() {
    static std::unique_ptr<PR_PrefsRend> instance;
    return instance;
}

}  // namespace

PR_PrefsRend::PR_PrefsRend()
    : m_framesBefore(UT_Config::IntOr(kFramesBeforeNumber, kFallbackFramesBefore)),
      m_framesAfter(UT_Config::IntOr(kFramesAfterNumber, kFallbackFramesAfter)) {}

PR_PrefsRend& PR_PrefsRend::Instance() {
    auto& slot = prefsRendSlot();
    if (!slot) slot.reset(new PR_PrefsRend());
    return *slot;
}

void PR_PrefsRend::ResetInstance() { prefsRendSlot().reset(); }

void PR_PrefsRend::Load() {
    // The number is kept as read and saved unchanged, so a stored 2 counts as on and stays 2 until
    // the setter runs.
    m_onionSkinEnabled = PR_Preferences::ReadInt(kGeneralGroup, u"onionSkinEnabled", UT_Config::FlagOr(kOnionSkinEnabledFlag, true) ? 1 : 0);
    m_framesBefore =
        PR_Preferences::ReadInt(kGeneralGroup, u"onionSkinPrev", UT_Config::IntOr(kFramesBeforeNumber, kFallbackFramesBefore));
    m_framesAfter = PR_Preferences::ReadInt(kGeneralGroup, u"onionSkinNext", UT_Config::IntOr(kFramesAfterNumber, kFallbackFramesAfter));
}

void PR_PrefsRend::Save() const {
    PR_Preferences::WriteInt(kGeneralGroup, u"onionSkinEnabled", m_onionSkinEnabled);
    PR_Preferences::WriteInt(kGeneralGroup, u"onionSkinPrev", m_framesBefore);
    PR_Preferences::WriteInt(kGeneralGroup, u"onionSkinNext", m_framesAfter);
}

// The flag is asked on each call. While it is set, the setters still change the member, but this
// getter hides it: with 3 kept and a configured 2, this returns 2 and Save writes 3.
std::int32_t PR_PrefsRend::GetFramesBefore() const {
    return UT_Config::FlagOr(kFixedCountsFlag, false) ? UT_Config::IntOr(kFramesBeforeNumber, kFallbackFramesBefore) : m_framesBefore;
}

std::int32_t PR_PrefsRend::GetFramesAfter() const {
    return UT_Config::FlagOr(kFixedCountsFlag, false) ? UT_Config::IntOr(kFramesAfterNumber, kFallbackFramesAfter) : m_framesAfter;
}
