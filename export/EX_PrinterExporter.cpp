/*
 * Prints a frame by way of a picture file: Setup opens the movie-export component, sizes its
 * settings and attaches a video source, and Export runs it into a work folder, then paints the
 * resulting PNG on the printer. Setup must succeed first, since Export gives up without a
 * component. The chosen printer is kept in the object, so AskForPrinter can run ahead of Export
 * and the user is asked once. The print dialog sits behind a replaceable function shared by all
 * exporters.
 */
#include "export/EX_PrinterExporter.h"

#include "export/EX_MovieExportSupport.h"

#include "export/MMX_ExportTrackSources.h"
#include "export/MMX_MovieExportSources.h"

#include "scene/CAnimationSetObj.h"

#include "platform/PR_Preferences.h"
#include "platform/QT_AtomContainer.h"
#include "platform/QT_Exception.h"
#include "platform/QT_MovieExport.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_PrivateFolder.h"
#include "platform/UT_QtString.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>

#include <array>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::uint32_t kPrintVideoKind = MMX_FourCC("vide");
constexpr std::uint32_t kPrintWidthAtom = MMX_FourCC("wdth");
constexpr std::uint32_t kPrintHeightAtom = MMX_FourCC("hegt");
constexpr int kPrintFixedShift = 16;
const char* const kPrintMovieStrings = "MMX_Strings";
constexpr char16_t kWorkFolderName[] = u"TempPrintingWorkingFolder/";
constexpr char16_t kImageBaseName[] = u"ouput";

std::filesystem::path printPath(const UT_String& text) {
    return std::filesystem::path(static_cast<const std::u16string&>(text));
}

// Puts the output size the settings hold (when they hold one) at the picture's own size, so
// that what an image-sequence export saved does not scale the printed picture.
void setPrintOutputSize(QT_AtomContainer& settings, std::int32_t width, std::int32_t height) {
    // Sizes are stored as 16.16 fixed point, high byte first. A camera 550 wide gives 1650, which
    // is 0x672, so the bytes written are 06 72 00 00.
    for (const auto& [code, value] : {std::pair{kPrintWidthAtom, width}, std::pair{kPrintHeightAtom, height}}) {
        const QT_AtomContainer* video = settings.FindChild(kPrintVideoKind);
        // An atom the component does not already hold is left out rather than added. The parent is
        // looked up again on each pass, so no pointer into the container is kept across a write.
        if (video == nullptr || video->FindChild(code) == nullptr) continue;
        const auto fixed = static_cast<std::uint32_t>(value) << kPrintFixedShift;
        const std::array<std::uint8_t, 4> bytes = {static_cast<std::uint8_t>(fixed >> 24),
                                                   static_cast<std::uint8_t>(fixed >> 16),
                                                   static_cast<std::uint8_t>(fixed >> 8), static_cast<std::uint8_t>(fixed)};
        QT_SetAtomData(settings, kPrintVideoKind, code, bytes.size(), bytes.data());
    }
}

void warnPrintingFailed(const char* key, const char* table) {
    (void)UT_ShowMessage(UT_MessageKind::Warning, UT_String(), UT_GetLocalizedString(key, table));
}

bool runToolkitPrintDialog(QPrinter& printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // One frame on one sheet: there are no pages to choose.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

EX_PrinterExporter::PrintDialogRunner& printDialogRunner() {
    // Created on first use and kept for the whole run, so a replacement stays in force until
    // SetPrintDialogRunner is called again.
    static EX_PrinterExporter::PrintDialogRunner runner = runToolkitPrintDialog;
    return runner;
}

}  // namespace

EX_PrinterExporter::EX_PrinterExporter() = default;

EX_PrinterExporter::~EX_PrinterExporter() { Close(); }

// The video source was built with a pointer to the component, so it has to go first. The chosen
// printer is kept, and a later Setup does not make the user choose again.
void EX_PrinterExporter::Close() noexcept {
    m_video.reset();
    m_component.reset();
}

void EX_PrinterExporter::GetFormats(std::vector<EX_FormatInfo>& formats) const {
    // The id listed here is kFormatId, which is not the component subtype that Setup expects as
    // its format id.
    formats.push_back(EX_FormatInfo{kFormatId, UT_GetLocalizedString("Printer"), UT_String(), false, false});
}

UT_String EX_PrinterExporter::GetWorkFolder() {
    UT_String folder = UT_GetProgramTempFolder();
    if (folder.empty()) return {};
    // cleanPath drops the trailing slash, so it is put back; Export appends the file name directly
    // to this text. Because the folder's own name is always part of the result, the removal at the
    // end of Export does not reach the temporary folder itself.
    return UT_WStringFromQString(QDir::cleanPath(UT_QStringFromWString(folder + kWorkFolderName))) + u"/";
}

bool EX_PrinterExporter::Setup(std::int32_t formatId, const UT_String& /*outputPath*/, const AS_RenderRange& range,
                               VL_View* view) {
    try {
        Close();
        m_subtype = formatId;
        m_range = range;
        m_view = view;
        const auto subtype = static_cast<std::uint32_t>(formatId);
        // The saved settings are loaded before the container is read, so the depth and size
        // changes below are made on top of them.
        m_component = EX_OpenMovieExportComponent(subtype);
        QT_MovieExportComponent& component = m_component->Get();
        (void)EX_LoadSavedSettings(component, subtype);

        QT_AtomContainer settings;
        if (const std::int32_t error = component.GetSettingsAsAtomContainer(settings); error != 0)
            throw QT_Exception(error);
        m_depth = EX_GetSettingsDepth(settings, kDefaultDepth);
        qDebug().noquote().nospace() << "Selected Depth: " << m_depth;
        // A depth of 0 names no pixel depth to render at, so 32 is used and written back, keeping
        // the settings and the video source in agreement.
        if (m_depth == 0) {
            m_depth = kDefaultDepth;
            EX_SetSettingsDepth(settings, m_depth);
        }
        const CAnimationSetObj* project = m_range.GetAnimationSet();
        if (project == nullptr) throw QT_Exception(QT_Exception::kNullResult);
        m_renderWidth = kRenderScale * project->GetCameraWidth();
        m_renderHeight = kRenderScale * project->GetCameraHeight();
        setPrintOutputSize(settings, m_renderWidth, m_renderHeight);
        if (const std::int32_t error = component.SetSettingsFromAtomContainer(settings); error != 0)
            throw QT_Exception(error);

        // The settings are already in the component at this point, and the source gets the same
        // width, height and depth that were put there.
        m_video = std::make_unique<MMX_VideoTrackSource>(m_component.get(), m_renderWidth, m_renderHeight, m_depth,
                                                         m_range, m_view);
        // The second argument is the number of time units in a second: with one frame lasting
        // kSampleDuration units, the frame rate times that duration makes one second.
        component.AddDataSource(kPrintVideoKind, MMX_MakeVideoMovieSource(
                                                     *m_video, project->GetFrameRate() * MMX_VideoTrackSource::kSampleDuration));
        EX_SaveSettings(component, subtype);
        return true;
    } catch (...) {
        // Drops whatever was half built, so that a later Export finds no component and returns
        // false.
        Close();
        warnPrintingFailed("IDS_QUICKTIME_PLAYBACK_ERROR", kPrintMovieStrings);
        return false;
    }
}

bool EX_PrinterExporter::Export(UT_Progress* progress, UT_String* /*messages*/, std::int32_t* /*flags*/) {
    if (!m_component) return false;
    // The printer is asked for first: a cancelled dialog renders nothing.
    if (!AskForPrinter()) return false;
    QPrinter& printer = *m_printer;
    const UT_String folder = GetWorkFolder();
    if (folder.empty()) return false;
    std::error_code ignored;
    // An error here is not reported on the spot; without the folder, the image cannot be written
    // or loaded further down.
    std::filesystem::create_directories(printPath(folder), ignored);
    const UT_String base = folder + kImageBaseName;
    const std::filesystem::path image = printPath(base + u".png");
    try {
        QT_MovieExportComponent& component = m_component->Get();
        component.SetProgressProc(EX_MovieExportProgress(progress));
        // The image sequence numbers its pictures; the one picture of the range is "ouput.png".
        component.ExportToFile(image);
        // The component adds a number to the file name, while PrintImage looks for the plain one.
        // The picture of an earlier print is removed first to free the name; if the rename then
        // fails, no image is found and the print counts as failed.
        const std::filesystem::path numbered = QT_ImageSequenceFileName(image, 0);
        std::filesystem::remove(image, ignored);
        std::filesystem::rename(numbered, image, ignored);
    } catch (const QT_Exception& error) {
        // The work folder stays; the next print uses it again.
        if (error.GetCode() != QT_MovieExportComponent::kUserCanceled)
            warnPrintingFailed("IDS_QUICKTIME_PLAYBACK_ERROR", kPrintMovieStrings);
        return false;
    } catch (...) {
        warnPrintingFailed("IDS_QUICKTIME_PLAYBACK_ERROR", kPrintMovieStrings);
        return false;
    }
    const bool printed = PrintImage(base, printer);
    // Runs whether or not the page was printed, once PrintImage has finished with the file.
    std::filesystem::remove_all(printPath(folder), ignored);
    if (!printed) warnPrintingFailed("IDS_PRINT_FAILED", nullptr);
    return printed;
}

bool EX_PrinterExporter::AskForPrinter() {
    if (m_printer) return true;
    auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    if (!ChoosePrinter(*printer)) return false;
    // Stored only after the user accepted, so a cancelled dialog leaves it null and the next call
    // asks again.
    m_printer = std::move(printer);
    return true;
}

void EX_PrinterExporter::SetPrintDialogRunner(PrintDialogRunner runner) {
    printDialogRunner() = runner ? std::move(runner) : PrintDialogRunner(runToolkitPrintDialog);
}

void EX_PrinterExporter::SetPage(QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);
    // With the full page on, the page rectangle is the whole sheet without margins, and PrintImage
    // relies on that to cover the paper.
    printer.setFullPage(true);
    printer.setCopyCount(1);
}

bool EX_PrinterExporter::ChoosePrinter(QPrinter& printer) {
    const UT_String toFile = PR_Preferences::ReadString(u"Export", u"PrintToFile", UT_String());
    if (!toFile.empty()) {
        // Setting the format explicitly gives a PDF even when the path does not end in ".pdf".
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(UT_QStringFromWString(toFile));
        SetPage(printer);
        return true;
    }
    if (const QPrinterInfo device = QPrinterInfo::defaultPrinter(); !device.isNull())
        printer.setPrinterName(device.printerName());
    // Done before the dialog so that it opens with this layout; the second call afterwards
    // overrides what was changed there, the number of copies included.
    SetPage(printer);
    if (!printDialogRunner()(printer)) return false;
    // The frame fills one landscape Letter sheet whatever paper the dialog offered.
    SetPage(printer);
    return true;
}

bool EX_PrinterExporter::PrintImage(const UT_String& basePath) {
    // The image is loaded here only to test it, so that no dialog appears when there is nothing to
    // print. The other overload loads it again for painting.
    if (!QImage(UT_QStringFromWString(basePath + u".png"), "PNG").isNull()) {
        QPrinter printer(QPrinter::ScreenResolution);
        return ChoosePrinter(printer) && PrintImage(basePath, printer);
    }
    return false;
}

bool EX_PrinterExporter::PrintImage(const UT_String& basePath, QPrinter& printer) {
    QImage image;
    if (!image.load(UT_QStringFromWString(basePath + u".png"), "PNG")) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Both sides are scaled separately to the sheet, so the picture fills it whatever its own
    // proportions. The size is asked in device pixels because the painter draws in them.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    painter.drawImage(QRectF(0.0, 0.0, page.width(), page.height()), image);
    // Ending the painter by hand, rather than leaving it to the destructor, lets its result decide
    // what the caller is told.
    return painter.end();
}
