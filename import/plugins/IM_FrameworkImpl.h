#pragma once
#include "import/plugins/sdk/SDK_ImporterPlugin.h"

#include "import/IM_FormatTable.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class CAnimationSetObj;
class CM_PaletteList;
class QLibrary;
class UT_CommandHistory;

// The program's side of the importer plug-ins: the registry of importers (consulted in the
// order they registered, so that which importer takes an extension two of them list is the
// same from run to run), the loader of the plug-in libraries in the folder "Plugins" beside
// the program, and the project the importers work on. The process has one (Instance), which
// keeps its libraries loaded until exit; other instances serve tests. It never owns the
// importers, the palette manager or the message handler. GUI thread only.
class IM_FrameworkImpl : public SDK_Framework {
public:
    // Plug-in libraries end in this extension, compared ignoring case.
    static constexpr char16_t kLibraryExtension[] = u"so";
    static constexpr char16_t kPluginFolderName[] = u"Plugins";
    // Extensions asked of one importer at most: a plug-in that claims more is read no further.
    static constexpr std::int32_t kMaxExtensionsPerImporter = 256;

    IM_FrameworkImpl(SDK_PaletteManager* paletteManager, SDK_MessageHandler* messageHandler);
    // Forgets the importers and unloads every library, in load order; no call reaches a
    // plug-in after this.
    ~IM_FrameworkImpl() override;
    IM_FrameworkImpl(const IM_FrameworkImpl&) = delete;
    IM_FrameworkImpl& operator=(const IM_FrameworkImpl&) = delete;

    // The process's framework: made on the first call after its palette manager and message
    // handler (destroyed at exit in the reverse order), with the plug-ins loaded once.
    [[nodiscard]] static IM_FrameworkImpl& Instance();

    void RegisterImporter(SDK_Importer* importer) override;
    bool UnregisterImporter(SDK_Importer* importer) override;
    void RegisterValue(std::uint32_t value) override;
    bool UnregisterValue(std::uint32_t value) override;
    SDK_MessageHandler* GetMessageHandler() override { return m_messageHandler; }
    SDK_PaletteManager* GetPaletteManager() override { return m_paletteManager; }

    // The folder "Plugins" in the program's folder as Qt reports it; empty without an
    // application object or without such a folder.
    [[nodiscard]] static PL_FileSpec GetPluginFolder();
    // Loads the plug-ins of GetPluginFolder on the first call, nothing afterwards: each file
    // whose extension is kLibraryExtension, in name order, that loads as a library and
    // exports "SDKImporterInit", which is called with this framework. Each library is first
    // tried in a child process (IM_ProbePlugin; the verdict is remembered in the verdict
    // file until the library changes): one that is no plug-in, or whose start-up function
    // crashes, ends the process or hangs there, is refused. Files of other extensions are
    // left alone; the refused libraries are listed with their reasons in one warning. A
    // missing folder means no plug-ins.
    void LoadPlugins();
    struct RefusedPlugin {
        UT_String file;
        UT_String reason;
    };
    [[nodiscard]] const std::vector<RefusedPlugin>& GetRefusedPlugins() const noexcept { return m_refused; }
    // Where the verdicts of the tries are remembered; by default "plugin-verdicts.ini" in the
    // program's temporary folder. Empty: nothing is remembered.
    void SetVerdictFile(UT_String file) { m_verdictFile = std::move(file); }
    void SetProbeTimeout(std::chrono::milliseconds timeout) noexcept { m_probeTimeout = timeout; }
    [[nodiscard]] bool HasLoadedPlugins() const noexcept { return !m_libraries.empty(); }
    [[nodiscard]] std::size_t GetLoadedLibraryCount() const noexcept { return m_libraries.size(); }

    [[nodiscard]] const std::vector<SDK_Importer*>& GetImporters() const noexcept { return m_importers; }
    [[nodiscard]] const std::set<std::uint32_t>& GetValues() const noexcept { return m_values; }
    // The first importer listing the file's extension (ignoring case); null for a name
    // without extension or with only a leading dot.
    [[nodiscard]] SDK_Importer* FindImporter(const PL_FileSpec& file) const;
    // The open-file filter of the plug-ins' formats in the syntax of Qt's file dialogs: the
    // all-supported entry, the Illustrator entry, one entry per format description (formats
    // of one description share it) and the catch-all entry. Each pattern appears once in an
    // entry.
    void ComposeFilter(UT_String& filter) const;
    // Empties the table, then lists each importer's extensions under its description.
    void AddPluginExtensions(IM_FormatTable& table) const;

    // The project importers work on; set by the caller before each import. Not owned.
    [[nodiscard]] CAnimationSetObj* GetCurrentProject() const noexcept { return m_project; }
    void SetCurrentProject(CAnimationSetObj* project) noexcept { m_project = project; }
    // The project's command history, and the palette list of its current scene; null without.
    [[nodiscard]] UT_CommandHistory* GetCommandHistory() const;
    [[nodiscard]] CM_PaletteList* GetPaletteList() const;

private:
    // False with the reason when the library does not load in this process after all.
    bool LoadLibrary(const PL_FileSpec& file, UT_String& reason);

    CAnimationSetObj* m_project = nullptr;
    std::vector<SDK_Importer*> m_importers;  // in registration order, each once
    std::set<std::uint32_t> m_values;
    SDK_PaletteManager* m_paletteManager = nullptr;
    SDK_MessageHandler* m_messageHandler = nullptr;
    bool m_pluginsLoaded = false;
    std::vector<std::unique_ptr<QLibrary>> m_libraries;  // every library that stays loaded, in load order
    std::vector<RefusedPlugin> m_refused;
    UT_String m_verdictFile;
    std::chrono::milliseconds m_probeTimeout;
};

// The vector category's formats for the general importer: the formats of the process's
// importer plug-ins (loaded on the first call). Empties the table first; true.
bool IM_AddPluginExtensions(IM_FormatTable& table);
