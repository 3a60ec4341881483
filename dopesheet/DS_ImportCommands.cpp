// Content entering the exposure sheet from outside: image files and the files of importer
// plug-ins through the general importer, pages from the scanner, and images and pages vectorised
// into new drawings through the image vectoriser; the commands and their enablers.
#include "dopesheet/DS_ImportCommands.h"

#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "dopesheet/DS_ImageVectorizer.h"
#include "dopesheet/DS_ImportDialogs.h"

#include "bitmap/UT_TWAINListener.h"
#include "bitmap/scanner/UT_TWAIN.h"
#include "commands/DC_FileImporter.h"
#include "commands/DC_TWAINAcquireImageCommandCreator.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "gui/GUT_ProgressWnd.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CAnimationSetObj.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QImageReader>

#include <algorithm>

namespace {

// Two string tables are in use: this one for the file dialog's filter, the next for undo step
// names and failure reports.
constexpr char kImportStrings[] = "DS_Strings";
constexpr char kImportCommandStrings[] = "DC_Strings";

AS_CellIteratorObservable& dsImportCells() { return AS_CellIteratorObservable::GetGlobal(); }

// Accepts a null command, so the enabler slots can be called without a user interface item behind
// them.
void icEnable(GUT_CmdUI* command, bool enabled) {
    if (command != nullptr) command->Enable(enabled);
}

// False when there is no current level, so the commands that depend on it are disabled until a
// cell is current.
bool icSingleCellOfKind(std::int32_t kind) {
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
    return level != nullptr && level->GetKind() == kind && cells.IsSingleCell();
}

// Tests the kind of the current level only; the single-cell condition belongs to the enablers.
bool dsImportTargetIsBitmap() {
    const AS_DopeSheetLevelObj* level = dsImportCells().GetCurrentLevel();
    return level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kBitmapDrawing;
}

}  // namespace

DS_ImportCommands::DS_ImportCommands(DS_DopeSheetViewImpl& sheet, QWidget* dialogParent)
    : m_sheet(sheet), m_dialogParent(dialogParent) {
    // The name is set before registration, so the target list receives an object that already
    // answers to it.
    setObjectName(QString::fromLatin1(kObjectName));
    GUT_ActionTargetList::Instance()->AddTarget(this);
}

// The target list was given a bare pointer to this object, so it has to be taken out before the
// object goes.
DS_ImportCommands::~DS_ImportCommands() { GUT_ActionTargetList::Instance()->RemoveTarget(this); }

// Builds a Qt filter string whose entries are separated by ";;". With the formats "PNG", "png" and
// "jpg" the first entry lists "*.jpg *.png", and the second one matches all files.
UT_String DS_ImportCommands::ImageFileFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format).toLower();
    // Works on the lower-cased patterns, so formats that differ only in case collapse into one.
    patterns.removeDuplicates();
    std::sort(patterns.begin(), patterns.end());
    UT_String filter;
    // With no readable format the image entry is left out, since an empty pattern list would match
    // nothing useful; only the all-files entry remains.
    if (!patterns.isEmpty())
        filter = UT_GetLocalizedString("IDS_DS_IMAGE_FILES", kImportStrings) + u" (" +
                 UT_WStringFromQString(patterns.join(QLatin1Char(' '))) + u");;";
    return filter + UT_GetLocalizedString("IDS_DS_ALL_FILES", kImportStrings) + u" (*)";
}

void DS_ImportCommands::ImportImages() {
    AS_CellIteratorObservable& cells = dsImportCells();
    DC_FileImporter* importer = DC_GetFileImporter();
    UT_CommandHistory* history = m_sheet.GetProject() != nullptr ? m_sheet.GetProject()->GetCommandHistory() : nullptr;
    // The conditions are tested here as well as in the enabler, because the slot can be invoked
    // without it. The history is required up front, as the finished import is recorded there.
    if (!dsImportTargetIsBitmap() || importer == nullptr || history == nullptr) return;
    if (QImageReader::supportedImageFormats().isEmpty()) return;
    std::vector<PL_FileSpec> files;
    const UT_String documents =
        UT_WStringFromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QWidget* parent = m_dialogParent != nullptr ? m_dialogParent->window() : nullptr;
    GUT_GetOpenFileNames(files, true, documents, ImageFileFilter(), parent, "ImageImport", UT_String());
    // A cancelled dialog leaves the list empty, and the command ends before any undo step is made.
    if (files.empty()) return;
    // Collects the import's commands. It goes to the history only when the importer reports
    // success; otherwise it is destroyed at the end of this method, and no step appears.
    auto group = std::make_unique<UT_ComplexCommand>();
    bool imported = false;
    {
        // The inner block ends the progress window's life before the step is recorded and before
        // failed files are reported.
        GUT_ProgressWnd progress(m_dialogParent);
        imported = importer->ImportImages(files, cells, *group, true, &progress);
        progress.Finish();
    }
    if (imported)
        history->Record(std::move(group), UT_GetLocalizedString("IDS_DC_INSERT_FILE", kImportCommandStrings));
    // Runs whether or not anything was imported, so files that failed are reported even when no
    // undo step was recorded.
    importer->ReportFailedFiles(UT_GetLocalizedString("IDS_DC_FOLLOWING_ERR_DURING_INSERTION", kImportCommandStrings));
}

bool DS_ImportCommands::CanImportFromPlugins() {
    const AS_CellIteratorObservable& cells = dsImportCells();
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
    if (level == nullptr || level->GetKind() != AS_DopeSheetLevelObj::kVectorDrawing || !cells.IsSingleCell())
        return false;
    // The filter text is discarded here; only the answer counts, which tells whether the plug-ins
    // offer any file kinds.
    DC_FileImporter* importer = DC_GetFileImporter();
    UT_String filter;
    return importer != nullptr && importer->GetPluginFileFilter(filter);
}

void DS_ImportCommands::ImportFromPlugins() {
    DC_FileImporter* importer = DC_GetFileImporter();
    UT_String filter;
    // The filter query comes last, so it runs only once the target cell and the importer are known
    // to be there, and it fills the filter used by the dialog below.
    if (!CanImportFromPlugins() || importer == nullptr || !importer->GetPluginFileFilter(filter)) return;
    std::vector<PL_FileSpec> files;
    const UT_String documents =
        UT_WStringFromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QWidget* parent = m_dialogParent != nullptr ? m_dialogParent->window() : nullptr;
    GUT_GetOpenFileNames(files, true, documents, filter, parent, "PluginImport", UT_String());
    if (files.empty()) return;
    // The cells, drawings and palette colours of the whole import are one undo step.
    UT_CommandHistory* history = m_sheet.GetProject() != nullptr ? m_sheet.GetProject()->GetCommandHistory() : nullptr;
    // A group is opened only when none is open. If one already is, the import's commands join it
    // and its opener stays responsible for closing it. Without a history the import still runs,
    // ungrouped.
    const bool grouped = history != nullptr && !history->IsGroupOpen();
    if (grouped) history->BeginGroup();
    {
        GUT_ProgressWnd progress(m_dialogParent);
        (void)importer->ImportVectorFiles(files, dsImportCells(), &progress);
        progress.Finish();
    }
    // Must mirror the condition on BeginGroup. The importer's result is ignored, so the group is
    // closed even if some files failed, and it is closed before the grid is rebuilt.
    if (grouped) history->EndGroup(UT_GetLocalizedString("IDS_DC_INSERT_FILE", kImportCommandStrings));
    m_sheet.RebuildGrid();
    importer->ReportFailedFiles(UT_GetLocalizedString("IDS_DC_FOLLOWING_ERR_DURING_INSERTION", kImportCommandStrings));
}

void DS_ImportCommands::ScannerSelectSource() {
    std::unique_ptr<UT_TWAIN> scanner = UT_TWAIN::Create();
    if (scanner == nullptr) return;
    // Zero means success. The source manager is closed explicitly only on the path where it was
    // opened.
    if (scanner->OpenSourceManager() != 0) return;
    (void)scanner->SelectSource();
    (void)scanner->CloseSourceManager();
}

void DS_ImportCommands::ScannerAcquire() {
    // This runs a turn of the event loop after the command was chosen, so the current cell may
    // have changed since the enabler looked at it.
    if (!dsImportTargetIsBitmap() || m_sheet.GetProject() == nullptr) return;
    std::unique_ptr<UT_TWAIN> scanner = UT_TWAIN::Create();
    // A scanner connection that cannot start is closed (with the object) silently.
    if (scanner == nullptr || scanner->OpenSourceManager() != 0 || scanner->OpenSource() != 0) return;
    // A separate iterator made from the global current cell. The creator keeps to it by pointer,
    // so it is declared first and therefore outlives the creator.
    AS_CellIterator cell(dsImportCells());
    DS_PasteOptions options = DS_PasteOptions::InitForCellEdit();
    options.pasteMode = 1;
    // Lives on the stack and is handed to Acquire by address, so it must stay in scope for the
    // whole acquisition. The source and its manager are then closed in the reverse order of
    // opening.
    DC_TWAINAcquireImageCommandCreator creator(m_sheet.GetProject(), true, &cell, options, m_sheet.SceneNumber());
    (void)scanner->Acquire(&creator);
    (void)scanner->CloseSource();
    (void)scanner->CloseSourceManager();
    // Done whatever Acquire answered, since its result is discarded.
    m_sheet.RebuildGrid();
}

// Serves both as the enabler's condition and as the guard of the two vectorising commands, so the
// menu and the action follow the same rule.
bool DS_ImportCommands::CanVectorize() {
    const AS_CellIteratorObservable& cells = dsImportCells();
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
    return DS_GetImageVectorizer() != nullptr && level != nullptr &&
           level->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing && cells.IsSingleCell();
}

void DS_ImportCommands::ImportAndVectorize() {
    DS_ImageVectorizer* vectorizer = DS_GetImageVectorizer();
    if (!CanVectorize() || vectorizer == nullptr || m_sheet.GetProject() == nullptr) return;
    if (QImageReader::supportedImageFormats().isEmpty()) return;
    std::vector<PL_FileSpec> files;
    const UT_String documents =
        UT_WStringFromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QWidget* parent = m_dialogParent != nullptr ? m_dialogParent->window() : nullptr;
    // Passes false where the other imports pass true, as this command takes a single image.
    GUT_GetOpenFileNames(files, false, documents, ImageFileFilter(), parent, "ImageImport", UT_String());
    if (files.empty()) return;
    {
        // The vectoriser makes its own cells, drawings, colours and undo step.
        GUT_ProgressWnd progress(m_dialogParent);
        // The threshold and filter shape the black-shape mode; this call asks for the texture mode
        // and passes 0 and no filter.
        vectorizer->ImportFiles(m_sheet.GetProject(), dsImportCells(), files, 0, DS_ImportVectorizeDlg::kFilterNone,
                                DS_ImageVectorizer::kModeTexture, &progress);
        progress.Finish();
    }
    m_sheet.RebuildGrid();
}

void DS_ImportCommands::ScannerAcquireAndVectorize() {
    DS_ImageVectorizer* vectorizer = DS_GetImageVectorizer();
    if (!CanVectorize() || vectorizer == nullptr || m_sheet.GetProject() == nullptr) return;
    std::unique_ptr<UT_TWAIN> scanner = UT_TWAIN::Create();
    // The scanner is opened before the dialog is shown, so nobody is asked for settings when no
    // source can be reached.
    if (scanner == nullptr || scanner->OpenSourceManager() != 0 || scanner->OpenSource() != 0) return;
    DS_ImportVectorizeDlg dialog(m_dialogParent);
    // Rejecting the dialog skips only the acquisition; the source and its manager are still closed
    // below.
    if (dialog.Exec() == UI_DialogController::kResultAccepted) {
        // The listener goes before anything can undo its step: its import palette refers to a
        // palette the undo removes.
        std::unique_ptr<UT_TWAINListener> listener = vectorizer->CreateScanListener(
            m_sheet.GetProject(), AS_CellIterator(dsImportCells()), dialog.GetThreshold(), dialog.GetFilter());
        // A null listener means no acquisition. The listener is destroyed at the end of this
        // block, before the source is closed.
        if (listener != nullptr) (void)scanner->Acquire(listener.get());
    }
    (void)scanner->CloseSource();
    (void)scanner->CloseSourceManager();
    m_sheet.RebuildGrid();
}

// ---- Images and the scanner.

void DS_ImportCommands::OnUpdateDopeSheetImportImages(GUT_CmdUI* command) {
    icEnable(command, icSingleCellOfKind(AS_DopeSheetLevelObj::kBitmapDrawing));
}
void DS_ImportCommands::OnDopeSheetImportImages() { ImportImages(); }

// Leaves the command's state untouched: choosing a source depends on neither the current cell nor
// its level.
void DS_ImportCommands::OnUpdateTWAINSelectSource(GUT_CmdUI* /*command*/) {}
void DS_ImportCommands::OnTWAINSelectSource() { ScannerSelectSource(); }

void DS_ImportCommands::OnUpdateTWAINAcquire(GUT_CmdUI* command) {
    icEnable(command, icSingleCellOfKind(AS_DopeSheetLevelObj::kBitmapDrawing));
}
// The acquisition runs its own modal loop: it starts on the next turn of the event loop, once
// the menu that asked for it has closed.
void DS_ImportCommands::OnTWAINAcquire() { QTimer::singleShot(0, this, &DS_ImportCommands::DoTWAINAcquire); }
void DS_ImportCommands::DoTWAINAcquire() { ScannerAcquire(); }

void DS_ImportCommands::OnUpdateTWAINAcquireAndVectorize(GUT_CmdUI* command) {
    icEnable(command, CanVectorize());
}
void DS_ImportCommands::OnTWAINAcquireAndVectorize() {
    // Deferred for the same reason as the plain acquisition. With this object as the timer's
    // context, Qt drops the call if the object is destroyed first.
    QTimer::singleShot(0, this, &DS_ImportCommands::DoTWAINAcquireAndVectorize);
}
void DS_ImportCommands::DoTWAINAcquireAndVectorize() { ScannerAcquireAndVectorize(); }
void DS_ImportCommands::OnUpdateImportAndVectorize(GUT_CmdUI* command) {
    icEnable(command, CanVectorize());
}
// Called directly, without the timer the scanner commands use.
void DS_ImportCommands::OnImportAndVectorize() { ImportAndVectorize(); }

// ---- Video grabbers have no driver here; import plug-ins come through the file importer.

void DS_ImportCommands::OnUpdateGrabberSelectDevice(GUT_CmdUI* command) { icEnable(command, false); }
// The grabber and mode slots do nothing, so reaching one by a route that ignores its enabler has
// no effect.
void DS_ImportCommands::OnGrabberSelectDevice() {}
void DS_ImportCommands::OnUpdateGrabberWithoutUI(GUT_CmdUI* command) { icEnable(command, false); }
void DS_ImportCommands::OnGrabberWithoutUI() {}
void DS_ImportCommands::OnUpdateGrabberWithUI(GUT_CmdUI* command) { icEnable(command, false); }
void DS_ImportCommands::OnGrabberWithUI() {}
void DS_ImportCommands::OnUpdateTwainMode(GUT_CmdUI* command) { icEnable(command, false); }
void DS_ImportCommands::OnTwainMode() {}
void DS_ImportCommands::OnUpdateVfwMode(GUT_CmdUI* command) { icEnable(command, false); }
void DS_ImportCommands::OnVfwMode() {}
void DS_ImportCommands::OnUpdateImportFromPlugin(GUT_CmdUI* command) {
    // Asks the importer for its plug-in filter whenever the command's state is refreshed, so the
    // answer follows the current cell and the importer's present state.
    icEnable(command, CanImportFromPlugins());
}
void DS_ImportCommands::OnImportFromPlugin() { ImportFromPlugins(); }
