/*
 * Lists the "*.skin" folders under Resources/Styles and finds a skin's files through a chain of
 * fallbacks. The constructor scans once, reading each folder's info.xml, and takes the first skin
 * as the current one; ApplySkin then sets the language and the skin by name. Image, style sheet
 * and background lookups all go through GetSkinResourcePath, which depends on that current skin
 * and language. One shared instance is made on first use and lives until ResetInstance.
 */
#include "platform/UT_SkinManager.h"

#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_StringUtils.h"
#include "platform/UT_XmlReader.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtXml/QDomDocument>

namespace {

// The slot owns the manager, so a reference obtained from Instance dangles after ResetInstance;
// the next Instance call scans the disk again.
std::unique_ptr<UT_SkinManager>& skinManagerSlot() {
    static std::unique_ptr<UT_SkinManager> manager;
    return manager;
}

UT_String stylesFolder() { return UT_GetResourcesFolder() + u"/Styles"; }

// The parts joined with "/"; an empty part (no skin, no language folder) adds nothing, so
// the path names the same file without a doubled separator.
UT_String join(std::initializer_list<UT_String> parts) {
    UT_String path;
    for (const UT_String& part : parts) {
        if (part.empty()) continue;
        if (!path.empty()) path += u'/';
        path += part;
    }
    return path;
}

bool exists(const UT_String& path) { return QFileInfo::exists(UT_QStringFromWString(path)); }

UT_String valueOf(const QDomElement& local, const char* element) {
    // A repeated element overwrites the earlier one: the last one counts.
    UT_String value;
    for (QDomElement child = local.firstChildElement(QString::fromLatin1(element)); !child.isNull();
         child = child.nextSiblingElement(QString::fromLatin1(element)))
        value = UT_WStringFromQString(child.attribute(QStringLiteral("value")));
    return value;
}

}  // namespace

UT_SkinManager::UT_SkinManager() {
    Scan();
    if (!m_skins.empty()) m_current = m_skins.front();
}

UT_SkinManager& UT_SkinManager::Instance() {
    std::unique_ptr<UT_SkinManager>& slot = skinManagerSlot();
    if (!slot) slot.reset(new UT_SkinManager());
    return *slot;
}

void UT_SkinManager::ResetInstance() { skinManagerSlot().reset(); }

// The two lists hold their pairs in opposite order: localizedNames has the name first and the code
// second, folders has the code first and the folder second.
bool UT_SkinManager::ReadSkinInfo(const UT_String& filePath, UT_SkinInfo& skin) {
    QDomDocument document;
    QString error;  // logged by the reader; a skin without a readable description is skipped
    if (!UT_XmlReader::ReadFile(UT_QStringFromWString(filePath), document, error)) return false;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QStringLiteral("def-skin")) return false;
    for (QDomElement local = root.firstChildElement(QStringLiteral("local")); !local.isNull();
         local = local.nextSiblingElement(QStringLiteral("local"))) {
        const UT_String code = valueOf(local, "lang");
        skin.localizedNames.emplace_back(valueOf(local, "localized"), code);
        skin.folders.emplace_back(code, valueOf(local, "folder"));
    }
    return true;
}

void UT_SkinManager::Scan() {
    m_skins.clear();
    QDir styles(UT_QStringFromWString(stylesFolder()), QStringLiteral("*.skin"), QDir::Name | QDir::IgnoreCase,
                QDir::Dirs | QDir::NoDotAndDotDot);
    int counter = 1;
    for (const QFileInfo& folder : styles.entryInfoList()) {
        if (!folder.isExecutable()) continue;  // a folder that cannot be entered
        UT_SkinInfo skin;
        if (!ReadSkinInfo(UT_WStringFromQString(folder.absoluteFilePath() + QStringLiteral("/info.xml")), skin))
            continue;
        skin.name = UT_WStringFromQString(folder.fileName());
        // Counts accepted skins only, so the numbers run from 1 without gaps: of three folders
        // whose second has no readable info.xml, the third gets index 2.
        skin.index = counter++;
        m_skins.push_back(std::move(skin));
    }
}

// The language is looked up across all skins, so it does not depend on which one is current. An
// unknown language leaves the code empty; an unknown skin name keeps the current skin, although
// the language has already changed.
void UT_SkinManager::ApplySkin(const UT_String& skinName, const UT_String& language) {
    m_language = GetLanguageCode(language);
    SetCurrentSkin(skinName);
}

bool UT_SkinManager::SetCurrentSkin(const UT_String& skinName) {
    for (const UT_SkinInfo& skin : m_skins) {
        if (UT_CompareNoCase(skin.name, skinName) == 0) {
            m_current = skin;
            return true;
        }
    }
    return false;
}

// Accepts either a code or a folder name, matched exactly. The first skin with a match decides,
// and within that skin the last matching entry wins.
UT_String UT_SkinManager::GetLanguageCode(const UT_String& text) const {
    for (const UT_SkinInfo& skin : m_skins) {
        const UT_String* found = nullptr;
        for (const auto& [code, folder] : skin.folders)
            if (code == text || folder == text) found = &code;
        if (found) return *found;
    }
    return {};
}

// Looks only in the current skin, ignores case and takes the first match, unlike GetLanguageCode.
UT_String UT_SkinManager::GetFolderForLanguage(const UT_String& code) const {
    for (const auto& [entryCode, folder] : m_current.folders)
        if (UT_CompareNoCase(entryCode, code) == 0) return folder;
    return {};
}

UT_String UT_SkinManager::GetSkinName(int index) const {
    for (const UT_SkinInfo& skin : m_skins)
        if (skin.index == index) return skin.name;
    return {};
}

// Tries the current skin's folder for the language, the skin's own folder, its other language
// folders, then the default skin's language folder and own folder. When nothing exists the result
// is the Styles folder, not an empty text, so a caller that needs a file must test for one.
UT_String UT_SkinManager::GetSkinResourcePath(const UT_String& fileName) const {
    const UT_String styles = stylesFolder();
    if (fileName.empty()) return styles;
    // Back slashes in a name are read as "/".
    UT_String name = fileName;
    for (char16_t& unit : name)
        if (unit == u'\\') unit = u'/';
    const UT_String& skin = m_current.name;
    // Empty when the current skin lacks the language; join then drops that part, and the first
    // lookup names the same path as the second.
    const UT_String languageFolder = GetFolderForLanguage(m_language);
    if (UT_String path = join({styles, skin, languageFolder, name}); exists(path)) return path;
    if (UT_String path = join({styles, skin, name}); exists(path)) return path;
    for (const auto& [code, folder] : m_current.folders)
        if (UT_String path = join({styles, skin, GetFolderForLanguage(code), name}); exists(path)) return path;
    // The language folder's name still comes from the current skin's list, not from the default
    // skin's own description.
    if (UT_String path = join({styles, kDefaultSkin, languageFolder, name}); exists(path)) return path;
    if (UT_String path = join({styles, kDefaultSkin, name}); exists(path)) return path;
    return styles;
}

QImage UT_SkinManager::LoadSkinImage(const UT_String& fileName) const {
    const QString path = UT_QStringFromWString(GetSkinResourcePath(fileName));
    // Catches the Styles fallback as well as a name that leads to a folder, so neither is given to
    // the image reader.
    if (!QFileInfo(path).isFile()) return {};
    return QImage(path);
}

QPixmap UT_SkinManager::LoadSkinPixmap(const UT_String& fileName) const {
    const QString path = UT_QStringFromWString(GetSkinResourcePath(fileName));
    if (!QFileInfo(path).isFile()) return {};
    return QPixmap(path);
}

// A found file's path is cut to start at "Resources": "/opt/app/Resources/Styles/a.skin/b.png"
// becomes "Resources/Styles/a.skin/b.png". A path that is not a file, such as the Styles fallback,
// comes back whole.
UT_String UT_SkinManager::GetSkinStyleSheetPath(const UT_String& fileName) const {
    UT_String path = GetSkinResourcePath(fileName);
    if (!QFileInfo(UT_QStringFromWString(path)).isFile()) return path;
    const std::size_t at = path.find(u"Resources");
    return at == UT_String::npos ? path : path.substr(at);
}

UT_String UT_GetBackgroundsFolder() { return UT_SkinManager::Instance().GetSkinResourcePath(u"backgrounds/"); }
