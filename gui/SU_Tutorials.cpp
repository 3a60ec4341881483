#include "gui/SU_Tutorials.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_ShellOpen.h"
#include "platform/UT_XmlReader.h"

#include <QtCore/QFileInfo>
#include <QtXml/QDomDocument>

namespace {

int& serialCounter() {
    static int next = 0;
    return next;
}

UT_String firstDescendantText(const QDomElement& element, const char* tag) {
    const QDomNodeList found = element.elementsByTagName(QString::fromLatin1(tag));
    return found.isEmpty() ? UT_String() : UT_WStringFromQString(found.at(0).toElement().text());
}

void replaceAll(UT_String& text, const UT_String& what, const UT_String& with) {
    for (std::size_t at = text.find(what); at != UT_String::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

SU_Tutorial::SU_Tutorial() : m_id(serialCounter()++) {}

SU_Tutorial::SU_Tutorial(const QDomElement& element) : SU_Tutorial() {
    m_caption = firstDescendantText(element, "caption");
    m_target = ResolvePath(firstDescendantText(element, "target"));
}

bool SU_Tutorial::IsWebTarget() const { return UT_IsWebAddress(m_target); }

bool SU_Tutorial::IsProjectFile() const {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr && config->IsProjectFileName(m_target);
}

bool SU_Tutorial::IsValid() const {
    return IsWebTarget() || (!m_target.empty() && QFileInfo::exists(UT_QStringFromWString(m_target)));
}

UT_String SU_Tutorial::ResolvePath(const UT_String& text) {
    UT_String path = text;
    if (path.find(u"$TUTO") != UT_String::npos) replaceAll(path, u"$TUTO", UT_GetTutorialsFolder());
    if (path.find(u"$RES") != UT_String::npos) {
        replaceAll(path, path.find(u"$RES/") != UT_String::npos ? UT_String(u"$RES/") : UT_String(u"$RES"), UT_String());
        path = UT_GetResourcePath(path);
    }
    if (path.find(u"$HELP") != UT_String::npos) path = UT_GetResourcePath(u"English.lproj/help/fullPC/wwhelp.htm");
    return path;
}

SU_Tutorials::SU_Tutorials(const UT_String& filePath) : m_language(PR_Preferences::Instance().GetLanguage()) {
    QDomDocument document;
    QString error;  // logged by the reader; an unreadable list shows no tutorials
    if (!UT_XmlReader::ReadFile(UT_QStringFromWString(filePath), document, error)) return;
    Parse(document.documentElement());
}

const SU_Tutorial* SU_Tutorials::At(int index) const {
    return index >= 0 && index < Count() ? &m_entries[static_cast<std::size_t>(index)] : nullptr;
}

void SU_Tutorials::Parse(const QDomElement& root) {
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const UT_String lang = UT_WStringFromQString(child.attribute(QStringLiteral("lang")));
        const bool applies = lang.empty() || lang == m_language;
        if (!applies) continue;
        if (child.tagName() == QLatin1String("tutorial")) {
            SU_Tutorial entry(child);
            if (entry.IsValid()) m_entries.push_back(entry);
        } else if (child.tagName() == QLatin1String("name")) {
            m_title = UT_WStringFromQString(child.text());
        }
    }
}
