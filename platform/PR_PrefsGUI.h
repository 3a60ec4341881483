#pragma once
#include "platform/CM_ColorRGBA.h"
#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

// The look of the application (theme, icon size, background picture or colour, advanced
// options, three window-layout numbers) and the user's favourite projects, kept in the
// preferences store beside PR_Preferences. One object per run, made on first use; the theme
// list is taken from the styles folder then and not again. GUI thread only.
class PR_PrefsGUI {
public:
    static constexpr std::int32_t kDefaultIconSize = 48;
    static constexpr std::int32_t kSmallIconSize = 24;  // the icon loader's small pictures

    virtual ~PR_PrefsGUI() = default;
    PR_PrefsGUI(const PR_PrefsGUI&) = delete;
    PR_PrefsGUI& operator=(const PR_PrefsGUI&) = delete;

    [[nodiscard]] static PR_PrefsGUI& Instance();
    // Forgets the object: the next Instance lists the styles folder again, as a new run would.
    static void ResetInstance();

    void Load();
    void Save() const;

    // "qstyle" (the built-in look), then the sub-folders of the styles folder whose names do
    // not start with ".", in name order.
    [[nodiscard]] const std::vector<UT_String>& GetThemes() const { return m_themes; }
    [[nodiscard]] const std::vector<UT_String>& GetIconSizes() const { return m_iconSizes; }
    // <styles folder><theme>.qss, whether or not the file is there.
    [[nodiscard]] UT_String GetStyleSheetPath() const;
    // "/Themes/<theme>/" below the resources; empty for "qstyle" and for a theme whose
    // folder cannot be read.
    [[nodiscard]] UT_String GetIconFolder() const;

    [[nodiscard]] const UT_String& GetTheme() const { return m_theme; }
    void SetTheme(const UT_String& theme) { m_theme = theme; }
    [[nodiscard]] std::int32_t GetIconSize() const { return m_iconSize; }
    void SetIconSize(std::int32_t size) { m_iconSize = size; }
    [[nodiscard]] static constexpr std::int32_t GetSmallIconSize() noexcept { return kSmallIconSize; }
    [[nodiscard]] std::vector<UT_String> GetFavoriteProjects() const { return m_favorites; }
    void SetFavoriteProjects(const std::vector<UT_String>& projects);
    [[nodiscard]] const PL_FileSpec& GetBackgroundImage() const { return m_backgroundImage; }
    void SetBackgroundImage(const PL_FileSpec& path) { m_backgroundImage = path; }
    [[nodiscard]] CM_ColorRGBA GetBackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(CM_ColorRGBA color) { m_backgroundColor = color; }
    [[nodiscard]] bool GetUseBackgroundImage() const { return m_useBackgroundImage; }
    void SetUseBackgroundImage(bool use) { m_useBackgroundImage = use; }
    [[nodiscard]] bool GetAdvancedOptionsEnabled() const { return m_advancedOptionsEnabled; }
    void SetAdvancedOptionsEnabled(bool enabled) { m_advancedOptionsEnabled = enabled; }
    [[nodiscard]] std::int32_t GetLayoutMode() const { return m_layoutMode; }
    void SetLayoutMode(std::int32_t mode) { m_layoutMode = mode; }
    [[nodiscard]] std::int32_t GetStartingLayout() const { return m_startingLayout; }
    void SetStartingLayout(std::int32_t layout) { m_startingLayout = layout; }
    [[nodiscard]] std::int32_t GetToolBarMode() const { return m_toolBarMode; }
    void SetToolBarMode(std::int32_t mode) { m_toolBarMode = mode; }

    // The first "*.png" of the resource folder "backgrounds/" by name, or the name "invalid"
    // in that folder when it holds none.
    [[nodiscard]] static PL_FileSpec DefaultBackgroundImage();

private:
    PR_PrefsGUI();

    std::vector<UT_String> m_themes;
    std::vector<UT_String> m_iconSizes;
    UT_String m_theme = u"qstyle";
    std::int32_t m_iconSize = kDefaultIconSize;
    std::vector<UT_String> m_favorites;
    PL_FileSpec m_backgroundImage;
    CM_ColorRGBA m_backgroundColor{255, 255, 255, 255};
    bool m_useBackgroundImage = false;
    bool m_advancedOptionsEnabled = true;
    std::int32_t m_layoutMode = 0;
    std::int32_t m_startingLayout = 0;
    std::int32_t m_toolBarMode = 0;
};
