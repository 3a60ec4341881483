#pragma once
#include "app/JyxCommandTarget.h"
#include "app/JyxTemporaryFile.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class AS_CellIterator;
class EX_FlashExporter;
class JyxApplication;
struct GUT_CmdUI;

// The export and printing commands of the application: the quick Flash preview, the export dialog,
// printing the current frame and the PDF export of the current drawing. Owned by the application;
// the command target "exportCommands"; the movie of the last quick export goes with it.
class JyxExportCommands : public JyxCommandTarget {
    Q_OBJECT

public:
    static constexpr const char* kObjectName = "exportCommands";

    // What the quick export renders, as AS_RenderRange::Setup takes it.
    struct QuickExportRange {
        bool singleScene = false;
        std::int32_t firstFrame = -1;
        std::int32_t lastFrame = -1;
        bool operator==(const QuickExportRange&) const = default;
    };
    // Makes the quick export's exporter; a plain Flash exporter unless one is installed.
    using FlashExporterFactory = std::function<std::unique_ptr<EX_FlashExporter>()>;

    explicit JyxExportCommands(JyxApplication& application);
    ~JyxExportCommands() override;
    JyxExportCommands(const JyxExportCommands&) = delete;
    JyxExportCommands& operator=(const JyxExportCommands&) = delete;

    // With the exposure sheet active: the whole scene when one cell or none is selected, else
    // the selection. Otherwise the playback frames start to end (from 0, -1 for none) as
    // frames from 1; none when the range is empty.
    [[nodiscard]] static std::optional<QuickExportRange> ChooseQuickExportRange(bool exposureSheetActive,
                                                                                const AS_CellIterator& cell,
                                                                                std::int32_t playbackStart,
                                                                                std::int32_t playbackEnd);
    void SetFlashExporterFactory(FlashExporterFactory factory) { m_flashExporterFactory = std::move(factory); }
    [[nodiscard]] bool IsExportBusy() const { return m_exportBusy; }
    // The movie of the last quick export, handed to the desktop to play; deleted at the next
    // quick export and with the application. Empty when there is none.
    [[nodiscard]] const UT_String& GetQuickExportFile() const { return m_quickExportFile.GetPath(); }

public slots:
    void OnQuickFlashExport();
    void OnUpdateQuickFlashExport(GUT_CmdUI* ui) const;
    void OnAppExport();
    void OnUpdateAppExport(GUT_CmdUI* ui) const;
    void OnPrintCurrentFrame();
    void OnUpdatePrintCurrentFrame(GUT_CmdUI* ui) const;
    void OnPdfDrawingExport();
    void OnUpdatePdfDrawingExport(GUT_CmdUI* ui) const;

private:
    // A document is open and the current cell has a scene.
    [[nodiscard]] bool CanExport() const;
    [[nodiscard]] bool IsExposureSheetActive() const;

    JyxApplication& m_application;
    bool m_exportBusy = false;  // while a quick export runs
    FlashExporterFactory m_flashExporterFactory;
    JyxTemporaryFile m_quickExportFile;
};
