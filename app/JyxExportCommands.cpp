// The export and printing commands: the quick Flash preview, the export dialog, printing the
// current frame and the PDF export of the current drawing.
#include "app/JyxExportCommands.h"

#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/JyxPanelBuilder.h"
#include "dopesheet/CDopeSheetView.h"
#include "commands/SPO_SettingsMgr.h"
#include "export/EX_ExportCommands.h"
#include "export/EX_FlashExporter.h"
#include "gui/GUT_ProgressWnd.h"
#include "render/views/VL_Views.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_RenderRange.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PL_FileSpec.h"
#include "platform/ShowWarningMessage.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ShellOpen.h"

#include <QtCore/QCoreApplication>

#include <memory>

namespace {

// AS_RenderRange::Setup's values for the whole scene and for the user's selection.
constexpr std::int32_t kWholeScene = AS_RenderRange::kWholeScene;
// Stands in the first frame's place, paired with -1 as the last frame.
constexpr std::int32_t kSelection = 0;

// A copy of the drawing view's projection for one command; a plain drawing view without one.
std::unique_ptr<VL_DrawingView> CopyDrawingProjection(const JyxApplication& application) {
    // The command works on its own copy, so nothing it does to the projection reaches the view on
    // screen. A missing holder, an empty projection and a projection of another type all lead to
    // the default view, so callers never get null.
    const CViewHolder* holder = application.GetViewHolder(JyxApplication::kDrawingView);
    const auto* projection = holder != nullptr ? dynamic_cast<const VL_DrawingView*>(holder->projection) : nullptr;
    return projection != nullptr ? std::make_unique<VL_DrawingView>(*projection) : std::make_unique<VL_DrawingView>();
}

}  // namespace

// Decides from its arguments alone, so the caller has to work out the sheet's state and the
// playback frames first. The playback frames are ignored when the sheet is active, and the cell is
// ignored when it is not.
std::optional<JyxExportCommands::QuickExportRange> JyxExportCommands::ChooseQuickExportRange(
    bool exposureSheetActive, const AS_CellIterator& cell, std::int32_t playbackStart, std::int32_t playbackEnd) {
    if (exposureSheetActive) {
        // One cell is where the user stands, not what the user chose: the whole scene then.
        if (cell.IsSingleCell() || cell.IsSelectionEmpty()) return QuickExportRange{false, kWholeScene, kWholeScene};
        return QuickExportRange{false, kSelection, -1};
    }
    // Rejects both an unset range (-1, -1) and a reversed one such as 8 to 3. Equal ends pass: 4
    // to 4 is a single frame and comes out as 5 to 5.
    if ((playbackStart == -1 && playbackEnd == -1) || playbackStart > playbackEnd) return std::nullopt;
    // Playback counts from 0 and the render range from 1, so 0 to 11 becomes 1 to 12.
    return QuickExportRange{true, playbackStart + 1, playbackEnd + 1};
}

JyxExportCommands::JyxExportCommands(JyxApplication& application)
    : JyxCommandTarget(kObjectName), m_application(application) {}

JyxExportCommands::~JyxExportCommands() = default;

bool JyxExportCommands::CanExport() const {
    if (m_application.GetDocument() == nullptr) return false;
    // FindGlobal's result is tested for null before the scene is asked for, so the enablers can
    // run before there is a current cell.
    const AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal();
    return cell != nullptr && cell->GetScene() != nullptr;
}

bool JyxExportCommands::IsExposureSheetActive() const {
    const CDopeSheetView* sheet = m_application.GetPanelBuilder().GetExposureSheet();
    // Qt calls a widget active when the window holding it is, so keyboard focus need not be in the
    // sheet itself.
    return sheet != nullptr && sheet->isActiveWindow();
}

void JyxExportCommands::OnQuickFlashExport() {
    // A trigger that arrives while an export is still running is dropped, which keeps the running
    // export's file from being replaced under it.
    if (m_application.GetDocument() == nullptr || m_exportBusy) return;
    CAnimationSetObj* project = m_application.GetProject();
    // The movie the desktop played last time has had its turn.
    m_quickExportFile.Remove();

    // An installed factory takes precedence and may return null, which ends the command without a
    // message. The previous movie has already been removed by then.
    std::unique_ptr<EX_FlashExporter> exporter =
        m_flashExporterFactory ? m_flashExporterFactory() : std::make_unique<EX_FlashExporter>();
    if (exporter == nullptr) return;
    PL_FileSpec output;
    // Any result but zero counts as failure and ends the command before a range is chosen or the
    // busy flag is set.
    if (output.SetSpecialFolder(PL_FileSpec::kTemporaryFile) != 0) return;
    output.SetExtension(u"swf");

    std::int32_t start = -1;
    std::int32_t end = -1;
    // While the sheet is active the frames stay at -1, since the choice below then rests on the
    // cell alone.
    if (!IsExposureSheetActive()) {
        // Serves when the application has no scene settings. It must be a named object that lives
        // as long as the reference chosen below, which may refer to it.
        const SPO_SettingsMgr fallback(project);
        const SPO_SettingsMgr* built = m_application.GetSceneSettings();
        const SPO_SettingsMgr& settings = built != nullptr ? *built : fallback;
        start = settings.GetPlaybackStartFrame();
        end = settings.GetPlaybackEndFrame();
    }
    const std::optional<QuickExportRange> chosen =
        ChooseQuickExportRange(IsExposureSheetActive(), AS_CellIteratorObservable::GetGlobal(), start, end);
    // Only the playback branch can give no range; an active exposure sheet always yields one,
    // falling back to the whole scene.
    if (!chosen) {
        ShowWarningMessage(UT_WStringFromQString(QCoreApplication::translate("JyxApplication", "Nothing to export")));
        return;
    }
    AS_RenderRange range;
    range.Setup(project, chosen->singleScene, chosen->firstFrame, chosen->lastFrame);

    // The exporter receives a bare pointer to this copy, so it has to stay alive until Export has
    // returned.
    const std::unique_ptr<VL_DrawingView> projection = CopyDrawingProjection(m_application);
    m_exportBusy = true;
    bool done = false;
    // If Setup fails, no progress window appears and done stays false, but the steps after this
    // block still run: the path is taken over for later removal and the busy flag is cleared.
    if (exporter->Setup(EX_FlashExporter::kFormatId, output.GetString(), range, projection.get())) {
        GUT_ProgressWnd progress(m_application.GetMainWindow());
        progress.SetTitle(UT_GetLocalizedString("Exporting"));
        progress.Start();
        UT_String messages;
        std::int32_t flags = 0;
        // The file is checked only after Export reports success, and zero from CheckAccess means
        // it passed. Both are needed before the movie is opened.
        done = exporter->Export(&progress, &messages, &flags) && output.CheckAccess(false) == 0;
        progress.Finish();
    }
    // Whatever was written goes at the next quick export or with the application; a movie
    // that is whole is handed to the desktop, which plays it at its own pace.
    m_quickExportFile.Replace(output.GetString());
    // The result of opening is ignored; the file stays in place either way, because
    // m_quickExportFile already holds its path.
    if (done) (void)UT_OpenLocalFile(output.GetString());
    m_exportBusy = false;
}

void JyxExportCommands::OnUpdateQuickFlashExport(GUT_CmdUI* ui) const {
    bool enable = CanExport();
    if (enable) {
        // Keeps the export from starting in the middle of a stroke. A tool manager of another
        // type, or none, does not hold it back.
        const auto* tools = dynamic_cast<const DT_DrawingToolManager*>(m_application.GetCurrentToolManager());
        enable = tools == nullptr || !tools->IsButtonDown();
    }
    ui->Enable(enable);
}

void JyxExportCommands::OnAppExport() {
    if (m_application.GetDocument() == nullptr) return;
    const std::unique_ptr<VL_DrawingView> projection = CopyDrawingProjection(m_application);
    PL_FileSpec path;
    bool flag = false;
    UT_String text;
    // The path, flag and text start fresh on each call, so no choice is carried in them from one
    // export to the next.
    EX_RunExportCommand(m_application.GetProject(), projection.get(), path, flag, text, m_application.GetMainWindow(),
                        m_application.GetSceneSettings());
}

void JyxExportCommands::OnUpdateAppExport(GUT_CmdUI* ui) const { ui->Enable(CanExport()); }

void JyxExportCommands::OnPrintCurrentFrame() {
    if (m_application.GetDocument() == nullptr) return;
    // The projection copy belongs to this call and is freed when it returns; EX_PrintCurrentFrame
    // only borrows it.
    const std::unique_ptr<VL_DrawingView> projection = CopyDrawingProjection(m_application);
    EX_PrintCurrentFrame(m_application.GetProject(), projection.get(), UT_String(), m_application.GetMainWindow());
}

void JyxExportCommands::OnUpdatePrintCurrentFrame(GUT_CmdUI* ui) const { ui->Enable(CanExport()); }

void JyxExportCommands::OnPdfDrawingExport() {
    if (m_application.GetDocument() == nullptr) return;
    const std::unique_ptr<VL_DrawingView> projection = CopyDrawingProjection(m_application);
    // Takes no frame or range: the project, the projection copy and the parent window are all it
    // is given.
    EX_ExportDrawingToPdf(m_application.GetProject(), projection.get(), m_application.GetMainWindow());
}

void JyxExportCommands::OnUpdatePdfDrawingExport(GUT_CmdUI* ui) const { ui->Enable(CanExport()); }
