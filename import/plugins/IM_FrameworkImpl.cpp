/*
 * Finds, tries and loads the importer plug-ins and answers which importer handles a file.
 * LoadPlugins takes each library's verdict from the verdict file or from a fresh probe, and
 * LoadLibrary then loads it and calls its entry with this framework, through which the plug-in
 * registers its importers. FindImporter, ComposeFilter and AddPluginExtensions ask the registered
 * importers for their extensions anew on each call. The current project has to be set before the
 * palette list or command history can be had.
 */
#include "import/plugins/IM_FrameworkImpl.h"

#include "import/plugins/IM_MessageHandlerImpl.h"
#include "import/plugins/IM_PaletteManagerImpl.h"

#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "import/plugins/IM_PluginProbe.h"

#include "platform/PL_DirectoryIterator.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_PrivateFolder.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibrary>

#include <algorithm>
#include <utility>

namespace {

// Pieces that ComposeFilter joins. Two semicolons separate entries in Qt's filter syntax, so the
// Illustrator entry brings its own and the catch-all entry, being last, has none.
constexpr char16_t kAllSupportedHead[] = u"All Supported Types (";
constexpr char16_t kIllustratorPattern[] = u"*.ai";
// Narrow text because it is compared with what importers return. The comparison is exact, so "AI"
// counts as a different extension.
constexpr char kIllustratorExtension[] = "ai";
constexpr char16_t kIllustratorEntry[] = u"Illustrator Files (*.ai);;";
constexpr char16_t kAllFilesEntry[] = u"All Files (*)";
constexpr char16_t kEntryEnd[] = u");;";

// Text a plug-in returned, copied at once; null reads as empty.
[[nodiscard]] std::string pluginText(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// Calls f(extension) for each extension the importer lists, asking the count again at every
// step; stops after kMaxExtensionsPerImporter or when f returns true. True when f did.
template <class F>
bool forEachExtension(SDK_Importer* importer, F&& f) {
    for (std::int32_t i = 0; i < importer->GetExtensionCount() && i < IM_FrameworkImpl::kMaxExtensionsPerImporter; ++i)
        if (f(pluginText(importer->GetExtension(i)))) return true;
    return false;
}

// Keeps the order of first appearance, which a set would lose; the lists are short enough for a
// linear search.
void appendOnce(std::vector<std::string>& list, const std::string& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// The palette manager, the message handler and the framework of the process, made in this
// order and destroyed in the reverse one.
struct ProcessFramework {
    std::unique_ptr<IM_PaletteManagerImpl> paletteManager = std::make_unique<IM_PaletteManagerImpl>();
    std::unique_ptr<IM_MessageHandlerImpl> messageHandler = std::make_unique<IM_MessageHandlerImpl>();
    // The initialiser uses the two members above, so the declaration order must stay. The
    // framework also goes first at exit, unloading the plug-ins while both helpers still exist.
    std::unique_ptr<IM_FrameworkImpl> framework =
        std::make_unique<IM_FrameworkImpl>(paletteManager.get(), messageHandler.get());
};

}  // namespace

IM_FrameworkImpl::IM_FrameworkImpl(SDK_PaletteManager* paletteManager, SDK_MessageHandler* messageHandler)
    : m_paletteManager(paletteManager), m_messageHandler(messageHandler), m_probeTimeout(kIM_PluginProbeTimeout) {
    // The file name is appended directly, so the folder text has to end in a separator. Without a
    // temporary folder the name stays empty.
    if (const UT_String temp = UT_GetProgramTempFolder(); !temp.empty()) m_verdictFile = temp + u"plugin-verdicts.ini";
}

IM_FrameworkImpl::~IM_FrameworkImpl() {
    // The importers live in the libraries: forget them before their code goes.
    m_importers.clear();
    m_values.clear();
    // QLibrary's destructor does not unload, hence the explicit call. A plug-in that unregisters
    // its importer while it is being unloaded finds the list already empty and gets false.
    for (const std::unique_ptr<QLibrary>& library : m_libraries) (void)library->unload();
    m_libraries.clear();
}

IM_FrameworkImpl& IM_FrameworkImpl::Instance() {
    static ProcessFramework process;
    // Called after the static object is complete, not from its construction: a plug-in's entry may
    // lead back to Instance, which would otherwise re-enter the unfinished initialisation.
    process.framework->LoadPlugins();
    return *process.framework;
}

// ---- registries

void IM_FrameworkImpl::RegisterImporter(SDK_Importer* importer) {
    if (importer == nullptr) return;
    // A repeated registration keeps the first position, and that position decides who wins a
    // shared extension.
    if (std::find(m_importers.begin(), m_importers.end(), importer) == m_importers.end())
        m_importers.push_back(importer);
}

bool IM_FrameworkImpl::UnregisterImporter(SDK_Importer* importer) {
    const auto found = std::find(m_importers.begin(), m_importers.end(), importer);
    if (found == m_importers.end()) return false;
    m_importers.erase(found);
    return true;
}

// Values are not counted: registered twice, a value is gone after one UnregisterValue.
void IM_FrameworkImpl::RegisterValue(std::uint32_t value) { m_values.insert(value); }

bool IM_FrameworkImpl::UnregisterValue(std::uint32_t value) { return m_values.erase(value) != 0; }

// ---- loading

PL_FileSpec IM_FrameworkImpl::GetPluginFolder() {
    // Qt needs the application object to tell the program's folder.
    if (QCoreApplication::instance() == nullptr) return {};
    PL_FileSpec folder(UT_WStringFromQString(QCoreApplication::applicationDirPath()));
    if (!folder.IsSet() || folder.AppendComponent(kPluginFolderName) != 0 || !folder.IsDirectory()) return {};
    return folder;
}

void IM_FrameworkImpl::LoadPlugins() {
    if (m_pluginsLoaded) return;
    // Set before any work, so a nested call made while a plug-in starts up returns at once. It
    // also means that a missing folder is not looked for again.
    m_pluginsLoaded = true;
    const PL_FileSpec folder = GetPluginFolder();
    if (!folder.IsSet()) return;
    // Name order, whatever order the file system lists them in: the importers then register
    // in the same order on every run.
    std::vector<PL_FileSpec> files;
    for (auto it = PL_DirectoryIterator::Begin(folder); it != PL_DirectoryIterator::End(); ++it)
        if (UT_CompareNoCaseLocale(it->GetExtension(), kLibraryExtension) == 0 && it->IsFile())
            files.push_back(*it);
    std::sort(files.begin(), files.end());
    const IM_PluginVerdicts verdicts(m_verdictFile);
    for (const PL_FileSpec& file : files) {
        const std::string path = file.ToNarrowString();
        IM_PluginVerdict verdict;
        // A remembered verdict saves the child process; only a library without one is probed, and
        // its result is stored straight away.
        if (!verdicts.Find(path, verdict)) {
            verdict = IM_ProbePlugin(path, *this, m_probeTimeout);
            verdicts.Remember(path, verdict);
        }
        // Holds the verdict's reason at first; LoadLibrary overwrites it only when it fails
        // itself, so the refusal names whichever step stopped the library.
        UT_String reason = verdict.Describe();
        // The order of the two tests matters: a library with a bad verdict must never be loaded
        // into this process.
        if (verdict.Loads() && LoadLibrary(file, reason)) continue;
        m_refused.push_back({file.GetString(), reason});
    }
    if (m_refused.empty()) return;
    UT_String warning = UT_GetLocalizedString("IDS_IM_PLUGINS_REFUSED", "IM_Strings");
    for (const RefusedPlugin& refused : m_refused)
        warning += u"\n- " + PL_FileSpec(refused.file).GetFileName(true) + u": " + refused.reason;
    (void)UT_ShowWarning(warning);
}

// Fills reason only when it returns false. A library that loads but lacks the entry function is
// unloaded again, since nothing would keep track of it.
bool IM_FrameworkImpl::LoadLibrary(const PL_FileSpec& file, UT_String& reason) {
    auto library = std::make_unique<QLibrary>(UT_QStringFromWString(file.GetString()));
    if (!library->load()) {
        reason = UT_GetLocalizedString("IDS_IM_PLUGIN_NOT_A_LIBRARY", "IM_Strings") +
                 UT_WStringFromQString(library->errorString());
        return false;
    }
    const auto init = reinterpret_cast<SDK_ImporterInitFunction>(library->resolve(kSDKImporterInitName));
    if (init == nullptr) {
        (void)library->unload();
        reason = UT_GetLocalizedString("IDS_IM_PLUGIN_NO_ENTRY", "IM_Strings");
        return false;
    }
    // Stored before the entry runs, because importers registered there live in the library's code.
    // It therefore stays loaded even when the entry throws, and the plug-in counts as loaded.
    m_libraries.push_back(std::move(library));
    try {
        init(this);
    } catch (...) {
        // A plug-in's exception stops at its entry; what it registered before stays.
    }
    return true;
}

// ---- lookups

SDK_Importer* IM_FrameworkImpl::FindImporter(const PL_FileSpec& file) const {
    const UT_String extension = file.GetExtension();
    if (extension.empty()) return nullptr;
    // Registration order decides: the first importer that lists the extension is taken and later
    // ones are not asked.
    for (SDK_Importer* importer : m_importers) {
        const bool listed = forEachExtension(importer, [&extension](const std::string& candidate) {
            return UT_CompareNoCaseLocale(UT_WStringFromCString(candidate), extension) == 0;
        });
        if (listed) return importer;
    }
    return nullptr;
}

void IM_FrameworkImpl::ComposeFilter(UT_String& filter) const {
    std::vector<std::string> allPatterns;
    // A vector, not a map, so that the entries appear in the order in which their descriptions
    // were first met.
    std::vector<std::pair<std::string, std::vector<std::string>>> formats;  // description, extensions
    for (SDK_Importer* importer : m_importers) {
        const std::string description = pluginText(importer->GetDescription());
        auto format = std::find_if(formats.begin(), formats.end(),
                                   [&description](const auto& entry) { return entry.first == description; });
        // insert returns a fresh iterator, which stays valid below since formats does not grow
        // again until the next importer.
        if (format == formats.end()) format = formats.insert(formats.end(), {description, {}});
        (void)forEachExtension(importer, [&](const std::string& extension) {
            if (extension.empty()) return false;
            // The Illustrator pattern is appended to the first entry by hand, so it is left out
            // here; the importer's own entry still shows it.
            if (extension != kIllustratorExtension) appendOnce(allPatterns, extension);
            appendOnce(format->second, extension);
            return false;
        });
    }
    // Assignment drops whatever the caller's string held. With one importer "Foo " listing foo and
    // bar the result is "All Supported Types (*.foo *.bar *.ai);;Illustrator Files (*.ai);;Foo
    // (*.foo *.bar);;All Files (*)".
    filter = kAllSupportedHead;
    for (const std::string& extension : allPatterns) filter += u"*." + UT_WStringFromCString(extension) + u" ";
    filter += kIllustratorPattern;
    filter += kEntryEnd;
    filter += kIllustratorEntry;
    for (const auto& [description, extensions] : formats) {
        // A description without any usable extension would give an entry with empty brackets.
        if (extensions.empty()) continue;
        filter += UT_WStringFromCString(description) + u"(";
        for (std::size_t i = 0; i < extensions.size(); ++i)
            filter += (i == 0 ? u"*." : u" *.") + UT_WStringFromCString(extensions[i]);
        filter += kEntryEnd;
    }
    filter += kAllFilesEntry;
}

void IM_FrameworkImpl::AddPluginExtensions(IM_FormatTable& table) const {
    table.clear();
    for (SDK_Importer* importer : m_importers)
        (void)forEachExtension(importer, [&](const std::string& extension) {
            // The row is created only for a non-empty extension, so an importer that lists none
            // leaves no empty row. Importers with the same description share one.
            if (!extension.empty()) table[pluginText(importer->GetDescription())].insert(extension);
            return false;
        });
}

// ---- project

UT_CommandHistory* IM_FrameworkImpl::GetCommandHistory() const {
    return m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
}

CM_PaletteList* IM_FrameworkImpl::GetPaletteList() const {
    // A project may have no current scene, so both steps are checked. A null answer makes the
    // drawing factory treat every palette colour as unknown.
    const CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    return scene != nullptr ? scene->GetPaletteList() : nullptr;
}

// True also when no plug-in is present; the table is then empty.
bool IM_AddPluginExtensions(IM_FormatTable& table) {
    IM_FrameworkImpl::Instance().AddPluginExtensions(table);
    return true;
}
