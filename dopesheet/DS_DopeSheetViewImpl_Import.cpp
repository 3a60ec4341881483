// Content entering the dope sheet from outside: image files and the files of importer plug-ins
// through the general importer, pages from the scanner, and images and pages vectorised into
// new drawings through the image vectoriser.
#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "dopesheet/DS_ImageVectorizer.h"
#include "dopesheet/DS_ImportDialogs.h"

#include "bitmap/UT_TWAINListener.h"
#include "bitmap/scanner/UT_TWAIN.h"
#include "commands/DC_FileImporter.h"
#include "commands/DC_TWAINAcquireImageCommandCreator.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/GUT_ProgressWnd.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CAnimationSetObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtCore/QStandardPaths>
#include <QtGui/QImageReader>

#include <algorithm>

namespace {

constexpr char kImportStrings[] = "DS_Strings";
constexpr char kImportCommandStrings[] = "DC_Strings";

// The commands here act on one global cell cursor, so the target is whatever cell is current when
// the command runs.
AS_CellIteratorObservable& dsImportCells() { return AS_CellIteratorObservable::GetGlobal(); }

// With no level under the cursor the answer is false, so callers need no null test of their own.
bool dsImportTargetIsBitmap() {
    const AS_DopeSheetLevelObj* level = dsImportCells().GetCurrentLevel();
    return level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kBitmapDrawing;
}

}  // namespace

// Builds the pattern text for the file dialogs from the formats Qt can read at run time. With
// "png", "jpg" and "JPG" reported, the first entry ends in "(*.jpg *.png)" and is followed by ";;"
// and the all-files entry.
UT_String DS_DopeSheetViewImpl::ImageFileFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format).toLower();
    // Duplicates can go only after the names are in lower case: "JPG" and "jpg" are by then the
    // same pattern. Sorting gives the list an order that does not depend on how the Qt plug-ins
    // were found.
    patterns.removeDuplicates();
    std::sort(patterns.begin(), patterns.end());
    UT_String filter;
    // Without a readable format the image entry is left out, as it would have no pattern between
    // its brackets; the all-files entry is then the whole filter.
    if (!patterns.isEmpty())
        filter = UT_GetLocalizedString("IDS_DS_IMAGE_FILES", kImportStrings) + u" (" +
                 UT_WStringFromQString(patterns.join(QLatin1Char(' '))) + u");;";
    return filter + UT_GetLocalizedString("IDS_DS_ALL_FILES", kImportStrings) + u" (*)";
}

// Imports the chosen files at the cursor of a bitmap level. The importer fills a command group
// with the undo of its work, and that group enters the history as a single step.
void DS_DopeSheetViewImpl::ImportImages() {
    AS_CellIteratorObservable& cells = dsImportCells();
    DC_FileImporter* importer = DC_GetFileImporter();
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    // Level, importer and history are tested before the dialog opens, so the user is not asked for
    // files that could not be imported or undone.
    if (!dsImportTargetIsBitmap() || importer == nullptr || history == nullptr) return;
    if (QImageReader::supportedImageFormats().isEmpty()) return;
    std::vector<PL_FileSpec> files;
    const UT_String documents =
        UT_WStringFromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QWidget* parent = m_view != nullptr ? m_view->window() : nullptr;
    GUT_GetOpenFileNames(files, true, documents, ImageFileFilter(), parent, "ImageImport", UT_String());
    if (files.empty()) return;
    // The group stays owned here while the importer adds to it by reference, and passes to the
    // history only after a successful import.
    auto group = std::make_unique<UT_ComplexCommand>();
    bool imported = false;
    {
        // The inner block destroys the progress window before the history is changed and before
        // failures are reported.
        GUT_ProgressWnd progress(m_view);
        imported = importer->ImportImages(files, cells, *group, true, &progress);
        progress.Finish();
    }
    // When nothing was imported the group is dropped with its pointer, and the history gets no
    // empty step.
    if (imported)
        history->Record(std::move(group), UT_GetLocalizedString("IDS_DC_INSERT_FILE", kImportCommandStrings));
    // Called on success as well as failure, because some files of a selection can fail while
    // others go in.
    importer->ReportFailedFiles(UT_GetLocalizedString("IDS_DC_FOLLOWING_ERR_DURING_INSERTION", kImportCommandStrings));
}

// Needs a vector drawing level, a single cell and an importer that can supply a plug-in filter.
// The filter text itself is thrown away here; ImportFromPlugins asks for it again.
bool DS_DopeSheetViewImpl::CanImportFromPlugins() {
    const AS_CellIteratorObservable& cells = dsImportCells();
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
    if (level == nullptr || level->GetKind() != AS_DopeSheetLevelObj::kVectorDrawing || !cells.IsSingleCell())
        return false;
    DC_FileImporter* importer = DC_GetFileImporter();
    UT_String filter;
    return importer != nullptr && importer->GetPluginFileFilter(filter);
}

void DS_DopeSheetViewImpl::ImportFromPlugins() {
    DC_FileImporter* importer = DC_GetFileImporter();
    UT_String filter;
    // The importer is tested again because its filter text is needed here, and
    // CanImportFromPlugins returns only a yes or no.
    if (!CanImportFromPlugins() || importer == nullptr || !importer->GetPluginFileFilter(filter)) return;
    std::vector<PL_FileSpec> files;
    const UT_String documents =
        UT_WStringFromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QWidget* parent = m_view != nullptr ? m_view->window() : nullptr;
    GUT_GetOpenFileNames(files, true, documents, filter, parent, "PluginImport", UT_String());
    if (files.empty()) return;
    // The cells, drawings and palette colours of the whole import are one undo step.
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    // If a group is already open, this method neither begins nor ends one: the import joins the
    // outer group, and closing that remains the job of whoever opened it.
    const bool grouped = history != nullptr && !history->IsGroupOpen();
    if (grouped) history->BeginGroup();
    {
        GUT_ProgressWnd progress(m_view);
        (void)importer->ImportVectorFiles(files, dsImportCells(), &progress);
        progress.Finish();
    }
    // The result of the import is ignored, so a group begun above is closed even if no file came
    // in. Any early return added between the two calls would leave it open.
    if (grouped) history->EndGroup(UT_GetLocalizedString("IDS_DC_INSERT_FILE", kImportCommandStrings));
    RebuildGrid();
    importer->ReportFailedFiles(UT_GetLocalizedString("IDS_DC_FOLLOWING_ERR_DURING_INSERTION", kImportCommandStrings));
}

// Opens the source manager just for the selection and closes it again. The scanner object is
// local, so ScannerAcquire creates and opens its own.
void DS_DopeSheetViewImpl::ScannerSelectSource() {
    std::unique_ptr<UT_TWAIN> scanner = UT_TWAIN::Create();
    if (scanner == nullptr) return;
    // Zero means success for these calls; any other value ends the command before a source is
    // asked for.
    if (scanner->OpenSourceManager() != 0) return;
    (void)scanner->SelectSource();
    (void)scanner->CloseSourceManager();
}

// Scans into the current bitmap level. The source manager must be open before the source, and the
// two are closed in the reverse order after the acquisition.
void DS_DopeSheetViewImpl::ScannerAcquire() {
    if (!dsImportTargetIsBitmap() || m_project == nullptr) return;
    std::unique_ptr<UT_TWAIN> scanner = UT_TWAIN::Create();
    // A scanner connection that cannot start is closed (with the object) silently.
    if (scanner == nullptr || scanner->OpenSourceManager() != 0 || scanner->OpenSource() != 0) return;
    // The creator gets the address of this local iterator instead of the global cursor. Being
    // declared first, the iterator outlives the creator.
    AS_CellIterator cell(dsImportCells());
    DS_PasteOptions options = DS_PasteOptions::InitForCellEdit();
    options.pasteMode = 1;
    DC_TWAINAcquireImageCommandCreator creator(m_project, true, &cell, options, SceneNumber());
    (void)scanner->Acquire(&creator);
    (void)scanner->CloseSource();
    (void)scanner->CloseSourceManager();
    // The result of the acquisition is ignored, so the grid is rebuilt after a failed scan too.
    RebuildGrid();
}

// Vectorising makes drawings, so this asks for a vector level, where ImportImages and
// ScannerAcquire ask for a bitmap one.
bool DS_DopeSheetViewImpl::CanVectorize() {
    const AS_CellIteratorObservable& cells = dsImportCells();
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
    return DS_GetImageVectorizer() != nullptr && level != nullptr &&
           level->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing && cells.IsSingleCell();
}

// Repeats the CanVectorize test, so a call made without asking first does nothing on an unsuitable
// cell.
void DS_DopeSheetViewImpl::ImportAndVectorize() {
    DS_ImageVectorizer* vectorizer = DS_GetImageVectorizer();
    if (!CanVectorize() || vectorizer == nullptr || m_project == nullptr) return;
    if (QImageReader::supportedImageFormats().isEmpty()) return;
    std::vector<PL_FileSpec> files;
    const UT_String documents =
        UT_WStringFromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QWidget* parent = m_view != nullptr ? m_view->window() : nullptr;
    GUT_GetOpenFileNames(files, false, documents, ImageFileFilter(), parent, "ImageImport", UT_String());
    if (files.empty()) return;
    {
        // The vectoriser makes its own cells, drawings, colours and undo step.
        GUT_ProgressWnd progress(m_view);
        // Filter and mode are fixed for files, whereas ScannerAcquireAndVectorize takes its
        // threshold and filter from a dialog.
        vectorizer->ImportFiles(m_project, dsImportCells(), files, 0, DS_ImportVectorizeDlg::kFilterNone,
                                DS_ImageVectorizer::kModeTexture, &progress);
        progress.Finish();
    }
    RebuildGrid();
}

// Joins the scanner sequence of ScannerAcquire with the vectoriser: the pages go to a listener
// made by the vectoriser, not to a command creator.
void DS_DopeSheetViewImpl::ScannerAcquireAndVectorize() {
    DS_ImageVectorizer* vectorizer = DS_GetImageVectorizer();
    if (!CanVectorize() || vectorizer == nullptr || m_project == nullptr) return;
    std::unique_ptr<UT_TWAIN> scanner = UT_TWAIN::Create();
    if (scanner == nullptr || scanner->OpenSourceManager() != 0 || scanner->OpenSource() != 0) return;
    // The dialog comes after the source is open, so the user does not choose settings for a
    // scanner that cannot be reached.
    DS_ImportVectorizeDlg dialog(m_view);
    // A cancelled dialog skips only the acquisition. Control still reaches the two close calls,
    // which an early return here would miss.
    if (dialog.Exec() == UI_DialogController::kResultAccepted) {
        // The listener goes before anything can undo its step: its import palette refers to a
        // palette the undo removes.
        std::unique_ptr<UT_TWAINListener> listener = vectorizer->CreateScanListener(
            m_project, AS_CellIterator(dsImportCells()), dialog.GetThreshold(), dialog.GetFilter());
        if (listener != nullptr) (void)scanner->Acquire(listener.get());
    }
    (void)scanner->CloseSource();
    (void)scanner->CloseSourceManager();
    RebuildGrid();
}
