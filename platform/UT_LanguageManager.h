#pragma once
#include "platform/UT_LanguageInfo.h"
#include "platform/UT_String.h"

#include <optional>
#include <vector>

// The installed interface languages and the language of this run. The language folders
// ("*.lproj" with a valid "localeInfo.xml") are found once, on first use, in name order
// ignoring case; the first becomes current until the start-up chooses another. Process-wide:
// created on first use, kept to the end of the run.
class UT_LanguageManager {
public:
    [[nodiscard]] static UT_LanguageManager& Instance();

    // Fills the localised and short names from a "localeInfo.xml" (root "locale-def", children
    // "localizedName" and "shortName" with the attribute "value"; the later of two wins). True
    // when the file was read and its root is "locale-def", even without children.
    [[nodiscard]] static bool ReadLocaleInfo(const UT_String& path, UT_LanguageInfo& language);

    [[nodiscard]] std::vector<UT_LanguageInfo> GetLanguages() const { return m_languages; }
    [[nodiscard]] UT_LanguageInfo GetCurrentLanguage() const { return m_current; }
    // Makes the first language whose short name equals the text ignoring case current;
    // an unknown name changes nothing.
    void SetCurrentLanguage(const UT_String& shortName);
    // The first language whose folder name, short name or localised name equals the text
    // ignoring case; 0 when none does.
    [[nodiscard]] int GetIndex(const UT_String& text) const;
    [[nodiscard]] UT_String GetShortNameOfIndex(int index) const;  // empty when none has it
    // The localised name of the first language whose folder or short name equals the text
    // ignoring case; empty when none does.
    [[nodiscard]] UT_String GetLocalizedName(const UT_String& text) const;

    // Scans the resources folder again, as a new run would.
    static void ResetInstance();

private:
    UT_LanguageManager();
    void Scan();

    std::vector<UT_LanguageInfo> m_languages;
    UT_LanguageInfo m_current;
};

// The start-up choice of the interface language, made before any text is looked up or any
// resource resolved: the language of the "lang" preference ("en" when it is absent), then
// each argument that begins "-l" names the next choice, so the last one wins. The caller
// reads the preference (the preferences store is above this library).
void UT_ChooseStartupLanguage(const std::optional<UT_String>& langPreference, const std::vector<UT_String>& arguments);
