#pragma once
#include "export/EX_ExporterBase.h"
#include "scene/AS_RenderRange.h"

#include <cstdint>
#include <functional>
#include <memory>

class EX_MovieExportComponent;
class MMX_VideoTrackSource;
class QPrinter;

// Prints one frame of the animation on a landscape Letter page: the frame is rendered at three
// times the camera size through the image-sequence movie-export component ('grex') into the
// work folder "TempPrintingWorkingFolder/" of the program's temporary folder, loaded back as
// "ouput.png" and painted over the whole sheet. The user picks the printer in the toolkit's
// print dialog (the system's default printer preselected), which also offers printing into a
// PDF file, so a machine without a printer prints too; the preference "Export"/"PrintToFile",
// when it holds a path, prints into that PDF file without asking.
class EX_PrinterExporter : public EX_ExporterBase {
public:
    static constexpr std::int32_t kFormatId = 123456;
    static constexpr std::int32_t kRenderScale = 3;  // the camera size is rendered three times over
    static constexpr std::int32_t kDefaultDepth = 32;

    EX_PrinterExporter();
    ~EX_PrinterExporter() override;

    void GetFormats(std::vector<EX_FormatInfo>& formats) const override;
    [[nodiscard]] std::int32_t GetShareCapabilities() const override { return 0; }
    // The format id is the subtype of the component that writes the image ('grex'); the path is
    // ignored. False, after the "IDS_QUICKTIME_PLAYBACK_ERROR" warning, when the component
    // cannot be opened or fed.
    [[nodiscard]] bool Setup(std::int32_t formatId, const UT_String& outputPath, const AS_RenderRange& range,
                             VL_View* view) override;
    // Asks for the printer (ChoosePrinter) unless AskForPrinter did already; false when the
    // user cancelled. The command asks before it shows its progress window.
    [[nodiscard]] bool AskForPrinter();
    // Asks for the printer unless it was chosen, then renders and prints the frame; true when
    // the page was printed. A cancel (of the print dialog or of the progress) is silent; a rendering failure
    // shows the media warning and leaves the work folder for the next print; a page that could
    // not be printed shows "IDS_PRINT_FAILED". Only the progress is used.
    [[nodiscard]] bool Export(UT_Progress* progress, UT_String* messages, std::int32_t* flags) override;
    // Asks for the printer and prints the PNG image at the base path with the extension "png";
    // false when the dialog was cancelled, there is no such image, or the page could not be
    // painted.
    [[nodiscard]] static bool PrintImage(const UT_String& basePath);
    // Prints the PNG image at the base path on the printer as chosen; false when there is no
    // such image or the page could not be painted.
    [[nodiscard]] static bool PrintImage(const UT_String& basePath, QPrinter& printer);

    // Sets the printer up for the page: one landscape Letter sheet, the whole sheet painted,
    // one copy. With the preference "PrintToFile" the output is that PDF file; otherwise the
    // print dialog is shown over the default printer. False when the user cancelled it.
    [[nodiscard]] static bool ChoosePrinter(QPrinter& printer);
    // What shows the print dialog: true when the user chose to print. The toolkit's dialog
    // over the active window unless replaced (tests answer it); an empty function restores it.
    using PrintDialogRunner = std::function<bool(QPrinter& printer)>;
    static void SetPrintDialogRunner(PrintDialogRunner runner);

    // The work folder in the program's temporary folder, ending in a slash; empty without one.
    [[nodiscard]] static UT_String GetWorkFolder();
    // The size of the pictures the video source renders; 0 by 0 before Setup.
    [[nodiscard]] std::int32_t GetRenderWidth() const noexcept { return m_renderWidth; }
    [[nodiscard]] std::int32_t GetRenderHeight() const noexcept { return m_renderHeight; }
    [[nodiscard]] std::int32_t GetDepth() const noexcept { return m_depth; }

private:
    void Close() noexcept;
    // The page layout every print has, set again after the dialog.
    static void SetPage(QPrinter& printer);

    std::unique_ptr<EX_MovieExportComponent> m_component;
    AS_RenderRange m_range;
    VL_View* m_view = nullptr;  // the caller's; outlives the export
    std::unique_ptr<MMX_VideoTrackSource> m_video;
    std::int32_t m_subtype = kFormatId;
    std::int32_t m_renderWidth = 0;
    std::int32_t m_renderHeight = 0;
    std::int32_t m_depth = kDefaultDepth;
    std::unique_ptr<QPrinter> m_printer;  // set once the user chose where to print
};
