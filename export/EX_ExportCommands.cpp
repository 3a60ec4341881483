/*
 * Carries out three commands: exporting a movie, printing the current frame and writing the
 * current drawing to a PDF. Each settles its questions first (what to export, where to, whether to
 * replace a file) and returns early on a refusal or cancel, so the exporter starts only once they
 * are answered. The movie and print commands describe their frames with an AS_RenderRange, call
 * Setup on the exporter before exporting and show a progress window; the PDF command works on a
 * single drawing and needs neither. The dialog factory and the last PDF folder are kept for the
 * whole run.
 */
#include "export/EX_ExportCommands.h"

#include "export/EX_FlashExporter.h"
#include "export/EX_QuickTimeExporter.h"
#include "export/EX_SimpleExportDialog.h"

#include "export/EX_PdfDrawingExporter.h"
#include "export/EX_PdfLibrary.h"
#include "export/EX_PrinterExporter.h"

#include "gui/GUT_FileDialogs.h"
#include "gui/GUT_ProgressWnd.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_RenderRange.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/GR_VectorDrawingObj.h"
#include "platform/PL_FileSpec.h"
#include "platform/QT_MovieExport.h"
#include "platform/ShowWarningMessage.h"
#include "platform/UT_Beep.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ShellOpen.h"

#include <QtCore/QStandardPaths>

namespace {

// Width of the PDF page in inches; the drawing field fills it.
constexpr double kPdfPageInches = 12.0;
constexpr char kExGutStrings[] = "GUT_Strings";
constexpr std::int32_t kPrintSubtype = static_cast<std::int32_t>(QT_FourCC("grex"));

// The folder of the last PDF written in this run; empty at start.
UT_String& LastPdfFolder() {
    // A static local is built on first use and lives until the process ends, so the folder is
    // shared by later PDF exports but not saved by this code.
    static UT_String folder;
    return folder;
}

void RefusePdfExport(const char* key) {
    UT_Beep();
    ShowWarningMessage(UT_GetLocalizedString(key));
}

// Whether the range renders the frame (from 0). A frame past the end of every element is
// not rendered: the range then falls back on the scene's first frame, which is not the one
// asked for.
bool HoldsFrame(const AS_RenderRange& range, std::int32_t frame) {
    if (range.CountFrames() <= 0) return false;
    // NextPart moves through the range, so the search uses a copy and the caller's range can still
    // be exported from its start.
    AS_RenderRange copy(range);
    AS_CellIterator piece;
    while (copy.NextPart(piece)) {
        // Both ends belong to the part: a selection of frames 4 to 9 holds 4 and 9 but not 10.
        if (!piece.IsSelectionEmpty() && piece.GetSelectionFirstFrame() <= frame && frame <= piece.GetSelectionLastFrame())
            return true;
    }
    return false;
}

EX_ExportDialogFactory& ExportDialogFactory() {
    static EX_ExportDialogFactory factory;
    return factory;
}

std::unique_ptr<EX_ExportDialogInterface> MakeExportDialog(const std::vector<EX_ExporterBase*>& exporters,
                                                           CAnimationSetObj* project, const SPO_SettingsMgr* settings) {
    // An empty factory is the normal start state and gives the simple dialog.
    if (ExportDialogFactory()) return ExportDialogFactory()(exporters, project, settings);
    return std::make_unique<EX_SimpleExportDialog>(exporters, project, settings);
}

// Whether an existing file may be replaced: it is writable and so is its folder, where the
// finished export is put in its place.
bool CanReplaceFile(const PL_FileSpec& path) {
    if (path.CheckAccess(true) != 0) return false;
    PL_FileSpec folder = path;
    // RemoveLastComponent changes the spec, hence the copy. A negative result means there is no
    // folder to check, and the file then counts as not replaceable.
    return folder.RemoveLastComponent() >= 0 && folder.CheckAccess(true) == 0;
}

}  // namespace

EX_ExportDialogFactory EX_SetExportDialogFactory(EX_ExportDialogFactory factory) {
    EX_ExportDialogFactory previous = std::move(ExportDialogFactory());
    ExportDialogFactory() = std::move(factory);
    // Handing back the former factory lets the caller put it back later.
    return previous;
}

void EX_RunExportCommand(CAnimationSetObj* project, VL_View* view, PL_FileSpec& path, bool& playAfterwards,
                         UT_String& text, QWidget* parent, const SPO_SettingsMgr* settings) {
    path.Clear();
    playAfterwards = false;
    text.clear();

    // The exporters are declared before the dialog, which is given pointers to them, and so are
    // destroyed after it.
    EX_FlashExporter flash;
    EX_QuickTimeExporter quickTime;
    const std::vector<EX_ExporterBase*> exporters{&flash, &quickTime};
    const std::unique_ptr<EX_ExportDialogInterface> dialog = MakeExportDialog(exporters, project, settings);

    AS_RenderRange range;
    for (;;) {
        // Each round starts from a fresh range, so nothing of a choice the user went back on
        // remains in it.
        range = AS_RenderRange();
        if (!dialog->Exec()) return;
        dialog->GetPath(path);
        dialog->FillRenderRange(range);
        // A playback range starting after the animation's end leaves nothing to export.
        if (range.CountFrames() <= 0 || range.GetLastFrame() < range.GetFirstFrame()) {
            ShowWarningMessage(UT_GetLocalizedString("IDS_MMX_NOTHING_TO_EXPORT", "MMX_Strings"));
            return;
        }
        EX_ExporterBase* chosen = dialog->GetExporter();
        if (chosen == nullptr) return;
        // An access result of 0 means that the file is there. The question is left out for an
        // exporter that does not replace existing files.
        if (path.CheckAccess() == 0 && chosen->ReplacesExistingFile()) {
            const UT_String question = UT_FormatWString(UT_GetLocalizedString("IDS_GUT_FILENAME_EXIST", kExGutStrings),
                                                        path.GetFileName(true));
            // 1 is the first button, Yes. Any other answer opens the dialog again rather than
            // ending the command.
            if (UT_ShowMessage(UT_MessageKind::Information, UT_GetLocalizedString("IDS_GUT_SAVE_AS", kExGutStrings),
                               question, u"Yes", u"No") != 1)
                continue;
            // The old file stays until the exporter puts a finished one in its place.
            if (!CanReplaceFile(path)) {
                (void)UT_ShowMessage(UT_MessageKind::Warning,
                                     UT_GetLocalizedString("IDS_GUT_FILE_EXIST_N_LOCK_TITLE", kExGutStrings),
                                     UT_GetLocalizedString("IDS_GUT_FILE_EXIST_N_LOCK_MSG", kExGutStrings));
                continue;
            }
        }
        break;
    }

    // The loop ends by break only with an exporter chosen, so the pointer is not tested again.
    EX_ExporterBase* exporter = dialog->GetExporter();
    if (!exporter->Setup(dialog->GetFormatId(), path.GetString(), range, view)) return;

    GUT_ProgressWnd progress(parent);
    progress.SetTitle(UT_GetLocalizedString("Exporting"));
    progress.setCancelButtonText(UT_QStringFromWString(UT_GetLocalizedString("CancelButtonText")));
    progress.SetValue(0);
    progress.Start();
    std::int32_t flags = dialog->GetFlags();
    // The call with author and title is tried first; when it reports false, the plain Export below
    // gets its turn.
    bool done = exporter->ExportWithSettings(&progress, nullptr, &flags, dialog->GetAuthor(), dialog->GetTitle());
    if (!done) {
        // The flags were passed by pointer and may have been changed by the first attempt, so they
        // are read from the dialog again.
        flags = dialog->GetFlags();
        done = exporter->Export(&progress, nullptr, &flags);
    }
    if (done) {
        // Two things must hold: the user chose the video site in the dialog, and the exporter
        // states that it can serve one.
        if ((dialog->GetFlags() & EX_ExporterBase::kForVideoSite) != 0 &&
            (exporter->GetShareCapabilities() & EX_ExporterBase::kForVideoSite) != 0) {
            // The browser starts only when the user says so; the question shows the page.
            const UT_String page = UT_GetLocalizedString("IDS_YOUTUBE_UPLOAD_WEBPAGE", "MMX_Strings");
            const UT_String question =
                UT_FormatWString(UT_GetLocalizedString("IDS_EXPORT_ASK_OPEN_VIDEO_SITE", "MMX_Strings"), page);
            // The conditions run from left to right: the page is opened only after Yes, and the
            // closing message appears only when opening it succeeded.
            if (UT_ShowMessage(UT_MessageKind::Information, UT_GetLocalizedString("IDS_APP_EXPORT_COMPLETE"), question,
                               u"Yes", u"No") == 1 &&
                UT_ShellOpen(page))
                ShowWarningMessage(UT_GetLocalizedString("IDS_EXPORT_FINISH_BROWSER_ON_YOUTUBE", "MMX_Strings"));
        }
        if (dynamic_cast<EX_FlashExporter*>(exporter) != nullptr)
            (void)UT_ShowMessage(UT_MessageKind::Information, UT_GetLocalizedString("IDS_APP_EXPORT_COMPLETE"),
                                 UT_GetLocalizedString("IDS_APP_EXPORT_PLAYER_NOT_OPENED"));
    }
    // Reached after success and failure alike, so the progress window is finished either way.
    progress.Finish();
}

void EX_PrintCurrentFrame(CAnimationSetObj* project, VL_View* view, const UT_String& text, QWidget* mainWindow) {
    EX_PrinterExporter exporter;
    if (UT_ShowMessage(UT_MessageKind::Information, UT_GetLocalizedString("IDS_PRINT_CURRENT_FRAME"),
                       UT_GetLocalizedString("IDS_DO_YOU_WANT_PRINT_CURRENT_FRAME"), u"Yes", u"No") != 1)
        return;

    // The current cell's frame of its own scene, whatever range playback is limited to.
    AS_CellIterator cell(AS_CellIteratorObservable::GetGlobal());
    // When the iterator stands in another composition than the cell's scene, it is moved to the
    // scene's own, so that the frame number read below counts in that scene.
    if (CDopeSheetObj* scene = cell.GetScene(); scene != nullptr && cell.GetCompositionOrder() != scene->GetCompositionOrder())
        cell.Reset(scene, scene->GetCompositionOrder());
    AS_RenderRange range;
    // The iterator counts frames from 0 and the range from 1: current frame 4 asks for 5 to 5.
    // HoldsFrame below counts from 0 again and gets the 4.
    range.Setup(project, true, cell.GetCurrentFrame() + 1, cell.GetCurrentFrame() + 1);
    if (!HoldsFrame(range, cell.GetCurrentFrame())) {
        ShowWarningMessage(UT_GetLocalizedString("IDS_MMX_NOTHING_TO_EXPORT", "MMX_Strings"));
        return;
    }
    if (!exporter.Setup(kPrintSubtype, UT_String(), range, view)) return;
    // Where to print is asked before the progress shows; a cancel ends the command quietly.
    if (!exporter.AskForPrinter()) return;

    GUT_ProgressWnd progress(mainWindow);
    progress.SetTitle(UT_GetLocalizedString("Printing"));
    progress.SetValue(0);
    progress.Start();
    std::int32_t flags = 0;
    // Export takes a pointer to the messages, so it works on a copy and the caller's text stays as
    // it was.
    UT_String messages = text;
    // The exporter has told the user why a page was not printed.
    (void)exporter.Export(&progress, &messages, &flags);
    progress.Finish();
}

void EX_ExportDrawingToPdf(CAnimationSetObj* project, VL_View* /*view*/, QWidget* /*mainWindow*/) {
    const AS_CellIterator cell(AS_CellIteratorObservable::GetGlobal());
    AS_DopeSheetLevelObj* level = cell.GetCurrentLevel();
    // The three refusals go from the general to the particular: no column, a column that is not a
    // vector drawing, no drawing at this frame. Each later step needs the result of the one
    // before.
    if (level == nullptr) return RefusePdfExport("IDS_NO_DRAWING_COLUMN_SELECTED");
    auto* vectorLevel = dynamic_cast<AS_VectorGraphicLevelObj*>(level);
    if (vectorLevel == nullptr) return RefusePdfExport("IDS_NOT_A_QRN_COLUMN");
    AS_DopeSheetDrawingObj* record = vectorLevel->GetDrawingAtFrame(cell.GetCurrentFrame());
    if (record == nullptr) return RefusePdfExport("IDS_EX_EMPTY_CELL");
    const auto* drawing = dynamic_cast<const GR_VectorDrawingObj*>(record->GetDrawing());

    // The dialog proposes the project's name in the folder of the last PDF (the documents
    // folder at first).
    const UT_String lastFolder = !LastPdfFolder().empty()
                                 ? LastPdfFolder()
                                 : UT_WStringFromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // Without a project name the proposal is the folder alone, and the user has to type a file
    // name.
    const UT_String name = project != nullptr && !project->GetName().empty() ? project->GetName() + u".pdf" : UT_String();
    const UT_String chosen = GUT_GetPlainSaveFileName(UT_GetLocalizedString("IDS_PDF_EXPORT_TITLE"),
                                                      name.empty() ? GUT_ExistingFolder(lastFolder)
                                                                   : GUT_ExistingFolder(lastFolder) + u"/" + name,
                                                      UT_GetLocalizedString("IDS_PDF_FILE_FILTER"));
    if (chosen.empty()) return;
    PL_FileSpec path;
    path.Assign(chosen);
    // The extension is settled before the check for an existing file, so the question concerns the
    // file that will really be written.
    if (path.GetExtension() != u"pdf") path.SetExtension(u"pdf");

    if (path.CheckAccess() == 0) {
        const UT_String question = UT_FormatWString(UT_GetLocalizedString("IDS_GUT_FILENAME_EXIST", kExGutStrings),
                                                    path.GetFileName(true));
        if (UT_ShowMessage(UT_MessageKind::Warning, UT_GetLocalizedString("IDS_GUT_SAVE_AS", kExGutStrings), question,
                           u"Yes", u"No") != 1)
            return;
    }
    PL_FileSpec folder = path;
    // The folder is remembered once the user has settled on a file, even if writing it fails
    // afterwards. Answering No above leaves the former folder in place.
    if (folder.RemoveLastComponent() >= 0) LastPdfFolder() = folder.GetString();

    if (!EX_InitPdfLibrary()) return;
    EX_PdfDrawingExporter exporter;
    exporter.SetPaletteList(vectorLevel->GetPaletteList());
    // The palette key is the number of the cell's scene; without a scene, the level's own context
    // value takes its place.
    exporter.SetPaletteKey(cell.GetScene() != nullptr ? cell.GetScene()->GetNumber() : vectorLevel->GetContextValue());
    if (exporter.Export(drawing, UT_QStringFromWString(path.GetString()), kPdfPageInches)) {
        ShowWarningMessage(UT_GetLocalizedString("IDS_EXPORTED_TO_MESS") + path.GetString());
    } else {
        // a file that could not be opened or written is named, and nothing claims success
        UT_ShowMessage(UT_MessageKind::Warning, {},
                       UT_FormatWString(UT_GetLocalizedString("IDS_EX_PDF_NOT_WRITTEN"), path.GetString()));
    }
}
