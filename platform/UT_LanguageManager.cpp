/*
 * Finds the interface languages by reading one description file per language folder, and holds a
 * copy of the one in use. The constructor scans, so the first Instance call does the disk work and
 * later queries are linear searches over the list in memory. The start-up choice goes through
 * SetCurrentLanguage, which picks only from that list. The scan order decides both the index
 * values and the default language, so changing the sort changes more than the display order.
 */
#include "platform/UT_LanguageManager.h"

#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_StringUtils.h"
#include "platform/UT_XmlReader.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QtDebug>

#include <memory>

namespace {

// A function-local static exists by its first use whatever the order of static initialisation;
// Instance and ResetInstance both reach the manager through it.
std::unique_ptr<UT_LanguageManager>& languageManagerSlot() {
    static std::unique_ptr<UT_LanguageManager> manager;
    return manager;
}

bool sameNoCase(const UT_String& a, const UT_String& b) { return UT_CompareNoCase(a, b) == 0; }

}  // namespace

UT_LanguageManager& UT_LanguageManager::Instance() {
    auto& slot = languageManagerSlot();
    if (!slot) slot.reset(new UT_LanguageManager());  // the constructor is private
    return *slot;
}

// References taken from Instance earlier dangle after this. The next Instance call scans anew, and
// the current language falls back to the first one found.
void UT_LanguageManager::ResetInstance() { languageManagerSlot().reset(); }

UT_LanguageManager::UT_LanguageManager() { Scan(); }

void UT_LanguageManager::Scan() {
    m_languages.clear();
    std::int32_t counter = 0;
    const UT_String resources = UT_GetResourcesFolder();
    if (!resources.empty()) {
        QDir dir(UT_QStringFromWString(resources));
        dir.setNameFilters({QStringLiteral("*.lproj")});
        dir.setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
        dir.setSorting(QDir::Name | QDir::IgnoreCase);
        for (const QString& name : dir.entryList()) {
            const QDir folder(dir.absoluteFilePath(name));
            if (!folder.isReadable()) continue;
            UT_LanguageInfo language;
            if (!ReadLocaleInfo(UT_WStringFromQString(folder.absoluteFilePath(QStringLiteral("localeInfo.xml"))),
                                language))
                continue;
            language.folderName = UT_WStringFromQString(name);
            // The counter moves only for accepted folders, so an index equals the position in the
            // list: of three folders whose second has no valid description, the others get 0 and
            // 1.
            language.index = counter++;
            m_languages.push_back(std::move(language));
        }
    }
    // When nothing was found, m_current keeps its defaults: empty names and index 0.
    if (!m_languages.empty()) m_current = m_languages.front();
}

bool UT_LanguageManager::ReadLocaleInfo(const UT_String& path, UT_LanguageInfo& language) {
    QDomDocument document;
    QString error;  // logged by the reader; a language without a readable description is skipped
    if (!UT_XmlReader::ReadFile(UT_QStringFromWString(path), document, error)) return false;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("locale-def")) return false;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("localizedName"))
            language.localizedName = UT_WStringFromQString(child.attribute(QStringLiteral("value")));
        else if (child.tagName() == QLatin1String("shortName"))
            language.shortName = UT_WStringFromQString(child.attribute(QStringLiteral("value")));
    }
    qDebug().noquote() << "interface language:" << UT_QStringFromWString(language.localizedName);
    return true;
}

void UT_LanguageManager::SetCurrentLanguage(const UT_String& shortName) {
    for (const UT_LanguageInfo& language : m_languages) {
        if (sameNoCase(language.shortName, shortName)) {
            m_current = language;
            return;
        }
    }
}

int UT_LanguageManager::GetIndex(const UT_String& text) const {
    for (const UT_LanguageInfo& language : m_languages) {
        if (sameNoCase(language.folderName, text) || sameNoCase(language.shortName, text) ||
            sameNoCase(language.localizedName, text))
            return language.index;
    }
    // 0 is also the index of the first language, so an unknown text selects that one.
    return 0;
}

UT_String UT_LanguageManager::GetShortNameOfIndex(int index) const {
    for (const UT_LanguageInfo& language : m_languages) {
        if (language.index == index) return language.shortName;
    }
    return {};
}

UT_String UT_LanguageManager::GetLocalizedName(const UT_String& text) const {
    for (const UT_LanguageInfo& language : m_languages) {
        if (sameNoCase(language.folderName, text) || sameNoCase(language.shortName, text))
            return language.localizedName;
    }
    return {};
}

void UT_ChooseStartupLanguage(const std::optional<UT_String>& langPreference, const std::vector<UT_String>& arguments) {
    UT_LanguageManager& manager = UT_LanguageManager::Instance();
    // The preference goes first so that arguments can override it. A name that is not installed
    // leaves the earlier choice standing: with only "en" and "de" installed, "-lde" followed by
    // "-lxx" ends on "de".
    manager.SetCurrentLanguage(langPreference.value_or(UT_String(u"en")));
    for (const UT_String& argument : arguments) {
        if (argument.starts_with(u"-l")) manager.SetCurrentLanguage(argument.substr(2));
    }
}
