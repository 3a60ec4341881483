#include "export/EX_ExportCommands.h"

#include "export/EX_PdfDrawingExporter.h"
#include "export/EX_PdfLibrary.h"

#include "gui/GUT_FileDialogs.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/GR_VectorDrawingObj.h"
#include "platform/PL_FileSpec.h"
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

// The folder of the last PDF written in this run; empty at start.
UT_String& LastPdfFolder() {
    static UT_String folder;
    return folder;
}

void RefusePdfExport(const char* key) {
    UT_Beep();
    ShowWarningMessage(UT_GetLocalizedString(key));
}

}  // namespace

void EX_RunExportDialog(CAnimationSetObj* /*project*/, VL_View* /*view*/, UT_String& /*outputPath*/, bool& flag,
                        UT_String& /*text*/, QWidget* /*mainWindow*/) {
    flag = false;
}

void EX_PrintCurrentFrame(CAnimationSetObj* /*project*/, VL_View* /*view*/, const UT_String& /*text*/,
                          QWidget* /*mainWindow*/) {}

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
