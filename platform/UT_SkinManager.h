#pragma once
#include "platform/UT_String.h"

#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <memory>
#include <utility>
#include <vector>

// One installed skin: a folder "<name>.skin" under "Resources/Styles" with its "info.xml".
struct UT_SkinInfo {
    UT_String name;     // the folder's own name, ".skin" included
    int index = 0;      // position among the installed skins, from 1
    std::vector<std::pair<UT_String, UT_String>> localizedNames;  // (name shown, language code)
    std::vector<std::pair<UT_String, UT_String>> folders;         // (language code, sub-folder)
};

// The interchangeable sets of interface pictures. The installed skins are listed once, when
// the manager is first used; a picture's name resolves to a file of the current skin, in the
// sub-folder of the skin language first, then the skin folder, then the other languages'
// sub-folders, then the default skin "Ormidge.skin". Every path it gives uses "/".
// One per process, made on first use; GUI thread only.
class UT_SkinManager {
public:
    static constexpr char16_t kDefaultSkin[] = u"Ormidge.skin";

    [[nodiscard]] static UT_SkinManager& Instance();
    // Forgets the manager, so the next Instance lists the skins again (tests).
    static void ResetInstance();

    // Fills the two lists of skin from an "info.xml" file; false when the file cannot be
    // opened or parsed or its root element is not "def-skin".
    static bool ReadSkinInfo(const UT_String& filePath, UT_SkinInfo& skin);

    // The skin language becomes GetLanguageCode(language), then the skin of that name is made current.
    void ApplySkin(const UT_String& skinName, const UT_String& language);
    // The first installed skin of that name, ignoring case, becomes current; false (and no
    // change) when none matches.
    bool SetCurrentSkin(const UT_String& skinName);
    // The language code of the last entry, in the first skin that has one, whose code or
    // sub-folder equals the text exactly; empty when no skin has one.
    [[nodiscard]] UT_String GetLanguageCode(const UT_String& text) const;
    // The sub-folder of the current skin for a language code, ignoring case; empty when none.
    [[nodiscard]] UT_String GetFolderForLanguage(const UT_String& code) const;
    // The name of the installed skin with that index; empty when none has it.
    [[nodiscard]] UT_String GetSkinName(int index) const;

    // The file of that name in the current skin; the "Styles" folder when the name is empty
    // or the file is found nowhere.
    [[nodiscard]] UT_String GetSkinResourcePath(const UT_String& fileName) const;
    // The picture of GetSkinResourcePath; null when the file is missing or unreadable.
    [[nodiscard]] QImage LoadSkinImage(const UT_String& fileName) const;
    [[nodiscard]] QPixmap LoadSkinPixmap(const UT_String& fileName) const;
    // A found file as a path from "Resources" on, for style sheets; otherwise GetSkinResourcePath.
    [[nodiscard]] UT_String GetSkinStyleSheetPath(const UT_String& fileName) const;

    [[nodiscard]] const std::vector<UT_SkinInfo>& GetSkins() const noexcept { return m_skins; }
    [[nodiscard]] const UT_SkinInfo& GetCurrentSkin() const noexcept { return m_current; }
    [[nodiscard]] const UT_String& GetSkinLanguage() const noexcept { return m_language; }

private:
    UT_SkinManager();
    friend std::default_delete<UT_SkinManager>;
    ~UT_SkinManager() = default;

    void Scan();

    UT_String m_language = u"en";
    std::vector<UT_SkinInfo> m_skins;
    UT_SkinInfo m_current;
};

// The folder of the background pictures of the current skin.
[[nodiscard]] UT_String UT_GetBackgroundsFolder();
