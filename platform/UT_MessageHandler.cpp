/*
 * Passes messages to whichever handler is registered and remembers which ones the user has
 * silenced. The free functions that show something ask GetCurrent at each call, and return 0 or do
 * nothing when no handler is set. Silenced keys go to the registry and so outlast the run, while
 * the keys of shown notices live in a set in memory. UT_ShowSilenceableNotice puts the
 * once-per-run check in front of UT_ShowSilenceableMessage, which does the registry check.
 */
#include "platform/UT_MessageHandler.h"

#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Registry.h"
#include "platform/UT_StringUtils.h"

#include <array>
#include <set>

namespace {

// Not owned: SetCurrent only swaps the pointer, so whoever registers a handler must unregister it
// before destroying it.
UT_MessageHandler* g_current = nullptr;  // GUI thread only
std::set<UT_String> g_noticesShown;      // the notice keys shown in this run; GUI thread only

constexpr int kDiscardChanges = 2;
// Configuration string that holds the preferences' registry key.
constexpr std::int32_t kPreferencesKeyString = 8;
constexpr char16_t kSilencedGroup[] = u"AnnoyingMessage";
constexpr std::int32_t kSilenced = 1;

UT_String PreferencesKey() {
    const UT_Config* config = UT_Config::Instance();
    return config ? config->GetString(kPreferencesKeyString) : UT_String();
}

// Only the standard labels are looked up; other labels pass through as they are, so an empty one
// stays empty.
UT_String Localized(const UT_String& label) {
    return UT_IsStandardButtonLabel(label) ? UT_GetLocalizedString(label) : label;
}

}  // namespace

// A handler that does not override this discards changes without asking. That differs from the 0
// UT_AskSaveChanges gives when there is no handler.
int UT_MessageHandler::AskSaveChanges(QWidget* /*parent*/, const UT_String& /*documentName*/,
                                      const UT_String& /*furtherText*/) {
    return kDiscardChanges;
}

// Fallback without a check box: it reports unchecked, so the caller never silences a message the
// user had no way to silence.
int UT_MessageHandler::ShowMessageWithCheckBox(UT_MessageKind kind, const UT_String& text, bool& checked) {
    checked = false;
    return ShowMessage(kind, UT_String(), text, UT_String(), UT_String(), UT_String());
}

UT_MessageHandler* UT_MessageHandler::GetCurrent() noexcept { return g_current; }

void UT_MessageHandler::SetCurrent(UT_MessageHandler* handler) noexcept { g_current = handler; }

// The comparison is exact, so "Ok" is not a standard label and would not be translated.
bool UT_IsStandardButtonLabel(const UT_String& label) {
    static const std::array<UT_String, 6> kStandard = {u"Yes", u"No", u"OK", u"Cancel", u"Abort", u"Retry"};
    for (const UT_String& standard : kStandard)
        if (label == standard) return true;
    return false;
}

int UT_ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text, const UT_String& firstButton,
                   const UT_String& secondButton, const UT_String& thirdButton) {
    UT_MessageHandler* handler = UT_MessageHandler::GetCurrent();
    if (handler == nullptr) return 0;
    return handler->ShowMessage(kind, title, text, Localized(firstButton), Localized(secondButton),
                                Localized(thirdButton));
}

int UT_ShowWarning(const UT_String& text) { return UT_ShowMessage(UT_MessageKind::Warning, UT_String(), text); }

int UT_ShowError(const UT_String& text) { return UT_ShowMessage(UT_MessageKind::Critical, UT_String(), text); }

int UT_AskSaveChanges(QWidget* parent, const UT_String& documentName, const UT_String& furtherText) {
    UT_MessageHandler* handler = UT_MessageHandler::GetCurrent();
    return handler ? handler->AskSaveChanges(parent, documentName, furtherText) : 0;
}

bool UT_IsMessageEnabled(const UT_String& messageKey) {
    // A key that was never written reads as the default 0 and counts as enabled.
    return UT_RegReadInt(UT_RegRoot::CurrentUser, PreferencesKey(), kSilencedGroup, messageKey, 0) == 0;
}

void UT_DisableMessage(const UT_String& messageKey) {
    // A store that cannot be written only means the message shows again next time.
    [[maybe_unused]] const bool written =
        UT_RegWriteInt(UT_RegRoot::CurrentUser, PreferencesKey(), kSilencedGroup, messageKey, kSilenced);
}

void UT_ResetDisabledMessages() {
    // Forgetting the shown notices as well lets them appear again within this run.
    g_noticesShown.clear();
    UT_RegDelete(UT_RegRoot::CurrentUser, PreferencesKey(), kSilencedGroup, UT_String());
}

void UT_ShowSilenceableMessage(const char* packedKey) {
    if (packedKey == nullptr) return;
    // Conversion stops at the first NUL, so the setting is stored under the text key without its
    // table name; equal keys from two tables share one setting.
    const UT_String messageKey = UT_WStringFromCString(packedKey);
    if (!UT_IsMessageEnabled(messageKey)) return;
    UT_MessageHandler* handler = UT_MessageHandler::GetCurrent();
    if (handler == nullptr) return;
    bool checked = false;
    handler->ShowMessageWithCheckBox(UT_MessageKind::Information, UT_GetLocalizedStringPacked(packedKey), checked);
    if (checked) UT_DisableMessage(messageKey);
}

void UT_ShowSilenceableNotice(const char* packedKey) {
    // The handler is checked before the key is recorded, so a notice raised while none is set can
    // still appear later.
    if (packedKey == nullptr || UT_MessageHandler::GetCurrent() == nullptr) return;
    // insert gives false for a key already present. A silenced notice is recorded too, although
    // nothing is shown for it.
    if (!g_noticesShown.insert(UT_WStringFromCString(packedKey)).second) return;
    UT_ShowSilenceableMessage(packedKey);
}
