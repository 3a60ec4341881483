#include "export/EX_ExportCommands.h"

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

namespace {

// Width of the PDF page in inches; the drawing field fills it.
constexpr double kPdfPageInches = 12.0;
constexpr char kExGutStrings[] = "GUT_Strings";
constexpr std::int32_t kPrintSubtype = static_cast<std::int32_t>(QT_FourCC("grex"));

// The folder of the last PDF written in this run; empty at start.
UT_String& LastPdfFolder() {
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
    AS_RenderRange copy(range);
    AS_CellIterator piece;
    while (copy.NextPart(piece)) {
        if (!piece.IsSelectionEmpty() && piece.GetSelectionFirstFrame() <= frame && frame <= piece.GetSelectionLastFrame())
            return true;
    }
    return false;
}

}  // namespace

void EX_RunExportDialog(CAnimationSetObj* /*project*/, VL_View* /*view*/, UT_String& /*outputPath*/, bool& flag,
                        UT_String& /*text*/, QWidget* /*mainWindow*/) {
    flag = false;
}

void EX_PrintCurrentFrame(CAnimationSetObj* project, VL_View* view, const UT_String& text, QWidget* mainWindow) {
    EX_PrinterExporter exporter;
    if (UT_ShowMessage(UT_MessageKind::Information, UT_GetLocalizedString("IDS_PRINT_CURRENT_FRAME"),
                       UT_GetLocalizedString("IDS_DO_YOU_WANT_PRINT_CURRENT_FRAME"), u"Yes", u"No") != 1)
        return;

    // The current cell's frame of its own scene, whatever range playback is limited to.
    AS_CellIterator cell(AS_CellIteratorObservable::GetGlobal());
    if (CDopeSheetObj* scene = cell.GetScene(); scene != nullptr && cell.GetCompositionOrder() != scene->GetCompositionOrder())
        cell.Reset(scene, scene->GetCompositionOrder());
    AS_RenderRange range;
    range.Setup(project, true, cell.GetCurrentFrame() + 1, cell.GetCurrentFrame() + 1);
    if (!HoldsFrame(range, cell.GetCurrentFrame())) {
        ShowWarningMessage(UT_GetLocalizedString("IDS_MMX_NOTHING_TO_EXPORT", "MMX_Strings"));
        return;
    }
    if (!exporter.Setup(kPrintSubtype, UT_String(), range, view)) return;

    GUT_ProgressWnd progress(mainWindow);
    progress.SetTitle(UT_GetLocalizedString("Printing"));
    progress.SetValue(0);
    progress.Start();
    std::int32_t flags = 0;
    UT_String messages = text;
    // The exporter has told the user why a page was not printed.
    (void)exporter.Export(&progress, &messages, &flags);
    progress.Finish();
}

void EX_ExportDrawingToPdf(CAnimationSetObj* /*project*/, VL_View* /*view*/, QWidget* /*mainWindow*/) {
    const AS_CellIterator cell(AS_CellIteratorObservable::GetGlobal());
    AS_DopeSheetLevelObj* level = cell.GetCurrentLevel();
    if (level == nullptr) return RefusePdfExport("IDS_NO_DRAWING_COLUMN_SELECTED");
    auto* vectorLevel = dynamic_cast<AS_VectorGraphicLevelObj*>(level);
    if (vectorLevel == nullptr) return RefusePdfExport("IDS_NOT_A_QRN_COLUMN");
    AS_DopeSheetDrawingObj* record = vectorLevel->GetDrawingAtFrame(cell.GetCurrentFrame());
    if (record == nullptr) return RefusePdfExport("IDS_EX_EMPTY_CELL");
    const auto* drawing = dynamic_cast<const GR_VectorDrawingObj*>(record->GetDrawing());

    const UT_String chosen = GUT_GetPlainSaveFileName(UT_GetLocalizedString("IDS_KWY_SAVE_AS"), LastPdfFolder(),
                                                      UT_GetLocalizedString("IDS_PDF_FILE_FILTER"));
    if (chosen.empty()) return;
    PL_FileSpec path;
    path.Assign(chosen);
    if (path.GetExtension() != u"pdf") path.SetExtension(u"pdf");

    if (path.CheckAccess() == 0) {
        const UT_String question = UT_FormatWString(UT_GetLocalizedString("IDS_GUT_FILENAME_EXIST", kExGutStrings),
                                                    path.GetFileName(true));
        if (UT_ShowMessage(UT_MessageKind::Warning, UT_GetLocalizedString("IDS_GUT_SAVE_AS", kExGutStrings), question,
                           u"Yes", u"No") != 1)
            return;
    }
    PL_FileSpec folder = path;
    if (folder.RemoveLastComponent() >= 0) LastPdfFolder() = folder.GetString();

    if (!EX_InitPdfLibrary()) return;
    EX_PdfDrawingExporter exporter;
    exporter.SetPaletteList(vectorLevel->GetPaletteList());
    exporter.SetPaletteKey(cell.GetScene() != nullptr ? cell.GetScene()->GetNumber() : vectorLevel->GetContextValue());
    if (exporter.Export(drawing, UT_QStringFromWString(path.GetString()), kPdfPageInches)) {
        ShowWarningMessage(UT_GetLocalizedString("IDS_EXPORTED_TO_MESS") + path.GetString());
    } else {
        // a file that could not be opened or written is named, and nothing claims success
        UT_ShowMessage(UT_MessageKind::Warning, {},
                       UT_FormatWString(UT_GetLocalizedString("IDS_EX_PDF_NOT_WRITTEN"), path.GetString()));
    }
}
