/*
 * Moves the look settings and the favourite projects between one shared object and the preferences
 * store. The constructor lists the themes but reads no preferences, so the values are the header's
 * defaults until Load runs. Setters change memory only, and Save writes the values back. Load and
 * Save spell the same keys separately, so a key has to be changed in both.
 */
#include "platform/PR_PrefsGUI.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_SkinManager.h"

#include <QtCore/QDir>

#include <algorithm>

namespace {

constexpr char16_t kGroup[] = u"General";
constexpr char16_t kFavoritesGroup[] = u"Favorite Prj List";
constexpr char16_t kFavoriteKey[] = u"File%d";
constexpr char16_t kBuiltInTheme[] = u"qstyle";
constexpr std::int32_t kUseBackgroundImageFlag = 26;  // configuration: default of "useAppBGImage"
constexpr CM_ColorRGBA kWhite{255, 255, 255, 255};

std::unique_ptr<PR_PrefsGUI>& prefsGuiSlot() {
    static std::unique_ptr<PR_PrefsGUI> instance;
    return instance;
}

std::vector<UT_String> ListThemes() {
    std::vector<UT_String> themes{kBuiltInTheme};
    const UT_String styles = UT_GetStylesFolder();
    // An empty path has to stop here, since QDir takes it for the working directory and would
    // offer that directory's folders as themes.
    if (styles.empty()) return themes;
    QStringList folders = QDir(UT_QStringFromWString(styles)).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    folders.sort();
    for (const QString& name : folders)
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('.'))) themes.push_back(UT_WStringFromQString(name));
    return themes;
}

}  // namespace

PR_PrefsGUI::PR_PrefsGUI() : m_themes(ListThemes()), m_iconSizes{u"24", u"32", u"48"} {}

PR_PrefsGUI& PR_PrefsGUI::Instance() {
    auto& slot = prefsGuiSlot();
    if (!slot) slot.reset(new PR_PrefsGUI());
    return *slot;
}

// References obtained from Instance dangle after this, and values not yet saved are lost.
void PR_PrefsGUI::ResetInstance() { prefsGuiSlot().reset(); }

PL_FileSpec PR_PrefsGUI::DefaultBackgroundImage() {
    // The current skin's pictures first; without them, those of the resources.
    UT_String folder = UT_GetBackgroundsFolder();
    if (folder == UT_SkinManager::Instance().GetSkinResourcePath(UT_String())) folder = UT_GetResourcePath(u"backgrounds");
    if (folder.empty()) folder = UT_GetResourcesFolder() + u"/backgrounds";
    const QDir dir(UT_QStringFromWString(folder));
    const QStringList pictures = dir.entryList({QStringLiteral("*.png")}, QDir::Files | QDir::Hidden, QDir::Name);
    // The name "invalid" still gives a path inside the folder. Unless a file of that name exists,
    // the access check in Load fails for it and the picture stays off.
    const QString chosen = pictures.isEmpty() ? QStringLiteral("invalid") : pictures.first();
    return PL_FileSpec(UT_WStringFromQString(dir.absoluteFilePath(chosen)));
}

void PR_PrefsGUI::Load() {
    m_theme = PR_Preferences::ReadString(kGroup, u"theme", kBuiltInTheme);
    m_iconSize = PR_Preferences::ReadInt(kGroup, u"iconSize", kDefaultIconSize);
    // The default is an argument, so the pictures folder is listed on each Load, even when a path
    // is stored.
    m_backgroundImage = PR_Preferences::ReadPathString(kGroup, u"appBGImage", DefaultBackgroundImage());
    m_backgroundColor =
        PR_Preferences::ColorFromStored(PR_Preferences::ReadInt(kGroup, u"appBGColor", PR_Preferences::ColorToStored(kWhite)));
    // A picture that has gone cannot be shown, whatever was chosen.
    m_useBackgroundImage = false;
    if (m_backgroundImage.IsSet() && m_backgroundImage.CheckAccess() == 0) {
        const std::int32_t fallback = UT_Config::FlagOr(kUseBackgroundImageFlag, true) ? 1 : 0;
        // Only the value 1 turns the picture on; the configuration flag merely supplies the
        // default for a missing entry.
        m_useBackgroundImage = PR_Preferences::ReadInt(kGroup, u"useAppBGImage", fallback) == 1;
    }
    m_favorites.clear();
    // Reads File0, File1 and so on up to the first missing or empty entry, so a gap hides what
    // follows it: with File0 and File2 stored, just File0 is loaded.
    for (int n = 0;; ++n) {
        UT_String project = PR_Preferences::ReadString(kFavoritesGroup, UT_FormatWString(kFavoriteKey, n), UT_String());
        if (project.empty()) break;
        m_favorites.push_back(std::move(project));
    }
    m_layoutMode = PR_Preferences::ReadInt(kGroup, u"LayoutMode", 0);
    m_toolBarMode = PR_Preferences::ReadInt(kGroup, u"MacToolBarMode", 0);
    m_startingLayout = PR_Preferences::ReadInt(kGroup, u"StartingLayout", 0);
    m_advancedOptionsEnabled = PR_Preferences::ReadInt(kGroup, u"advancedOptionsEnabled", 1) != 0;
}

void PR_PrefsGUI::Save() const {
    PR_Preferences::WriteString(kGroup, u"theme", m_theme);
    PR_Preferences::WriteInt(kGroup, u"iconSize", m_iconSize);
    PR_Preferences::WritePathString(kGroup, u"appBGImage", m_backgroundImage);
    PR_Preferences::WriteInt(kGroup, u"appBGColor", PR_Preferences::ColorToStored(m_backgroundColor));
    PR_Preferences::WriteInt(kGroup, u"useAppBGImage", m_useBackgroundImage ? 1 : 0);
    // The old entries go first, or a shorter list would leave some behind: after three projects,
    // saving one would rewrite File0 and Load would still find File1 and File2.
    PR_Preferences::DeleteGroup(kFavoritesGroup);
    int n = 0;
    for (const UT_String& project : m_favorites) {
        // Empty names are skipped without using up a number, which keeps the keys free of gaps for
        // Load: "a", "", "b" become File0 and File1.
        if (project.empty()) continue;
        PR_Preferences::WriteString(kFavoritesGroup, UT_FormatWString(kFavoriteKey, n++), project);
    }
    PR_Preferences::WriteInt(kGroup, u"LayoutMode", m_layoutMode);
    PR_Preferences::WriteInt(kGroup, u"MacToolBarMode", m_toolBarMode);
    PR_Preferences::WriteInt(kGroup, u"StartingLayout", m_startingLayout);
    PR_Preferences::WriteInt(kGroup, u"advancedOptionsEnabled", m_advancedOptionsEnabled ? 1 : 0);
}

UT_String PR_PrefsGUI::GetStyleSheetPath() const { return UT_GetStylesFolder() + m_theme + u".qss"; }

UT_String PR_PrefsGUI::GetIconFolder() const {
    if (m_theme == kBuiltInTheme) return {};
    const UT_String styles = UT_GetStylesFolder();
    // The theme's folder is checked under the styles folder, but the result is the path below the
    // resources: "dark" gives "/Themes/dark/".
    if (styles.empty() || PL_FileSpec(styles + m_theme).CheckAccess() != 0) return {};
    return u"/Themes/" + m_theme + u'/';
}

void PR_PrefsGUI::SetFavoriteProjects(const std::vector<UT_String>& projects) {
    if (&projects == &m_favorites) return;
    m_favorites = projects;
}
