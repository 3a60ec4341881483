/*
 * Sorts vector files by extension between a built-in reader and the registered plug-ins, and puts
 * what the plug-ins draw into the scene through the project's command history. The reader's batch
 * runs first, then the plug-in files one at a time, with a working cell that moves one frame on
 * after each placed drawing. Both paths share the message handler of the process-wide framework,
 * so its report is read and reset after the reader and again after each plug-in run; otherwise one
 * file's features would appear under another. Text is gathered locally and reaches the caller's
 * report only at the end.
 */
#include "import/IM_ImportVectorFiles.h"

#include "import/Import_MessageHandler.h"
#include "import/illustrator/IM_IllustratorAi.h"
#include "import/plugins/IM_DrawingFactoryImpl.h"
#include "import/plugins/IM_FrameworkImpl.h"
#include "import/plugins/IM_MessageHandlerImpl.h"
#include "import/plugins/IM_PaletteManagerImpl.h"

#include "commands/DC_CreateCellsCommand.h"
#include "commands/DC_RemoveDrawingCommand.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_PasteOptions.h"

#include "drawing/GR_VectorDrawingObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_Progress.h"
#include "platform/UT_StringUtils.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr char kDispatchStrings[] = "IM_Strings";
constexpr char16_t kImportDrawingLabel[] = u"Import Drawing";
// The path buffer handed to a plug-in holds 1024 UTF-16 units with the terminating NUL.
constexpr std::size_t kPathBufferUnits = 1024;

// The comparison ignores case and expects the extension without its dot. A file with any other
// extension, or none, is left to the plug-in lookup.
[[nodiscard]] bool isReaderFile(const PL_FileSpec& file) {
    const UT_String extension = file.GetExtension();
    return UT_CompareNoCaseLocale(extension, u"ai") == 0 || UT_CompareNoCaseLocale(extension, u"pdf") == 0;
}

// Returns the line without a line feed; the caller adds it.
[[nodiscard]] UT_String cannotImportLine(const PL_FileSpec& file) {
    return UT_FormatWString(UT_GetLocalizedString("IDS_IM_CANNOT_IMPORT_FILE", kDispatchStrings), file.GetFileName(true));
}

// The framework's message handler and palette manager are the program's own classes.
[[nodiscard]] IM_MessageHandlerImpl& messagesOf(IM_FrameworkImpl& framework) {
    // The downcast is unchecked, so the framework must keep handing out exactly this class;
    // another handler type here would be undefined behaviour.
    return static_cast<IM_MessageHandlerImpl&>(*framework.GetMessageHandler());
}
[[nodiscard]] IM_PaletteManagerImpl& palettesOf(IM_FrameworkImpl& framework) {
    return static_cast<IM_PaletteManagerImpl&>(*framework.GetPaletteManager());
}

// The cell one frame on, in the same view kind and column, current and selected.
void moveOneFrameOn(AS_CellIterator& cell) {
    const std::int32_t frame = cell.GetCurrentFrame() + 1;
    cell.SetCurrentCell(frame, cell.GetCurrentViewKind(), cell.GetCurrentColumn());
    // The selection is collapsed onto the new cell as well, so that current cell and selection
    // never drift apart between two drawings.
    cell.SelectRange(cell.GetCurrentViewKind(), frame, cell.GetCurrentColumn(), frame, cell.GetCurrentColumn());
}

}  // namespace

// Every precondition is tested before the history is touched. The drawing is held by value, so
// each early return destroys it.
bool IM_ImportDrawingIntoCell(CAnimationSetObj* project, const AS_CellIterator& cell,
                              std::unique_ptr<GR_DrawingObj> drawing, const UT_String& label) {
    const UT_String undoLabel = label.empty() ? UT_String(kImportDrawingLabel) : label;
    const CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    UT_CommandHistory* history = project != nullptr ? project->GetCommandHistory() : nullptr;
    if (scene == nullptr || history == nullptr || drawing == nullptr) return false;
    // The cast also yields null when there is no current element, so that case is refused here
    // too.
    if (dynamic_cast<AS_VectorGraphicLevelObj*>(cell.GetCurrentLevel()) == nullptr) return false;
    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kInsert;
    options.subMode = DS_PasteOptions::kSubModeCloseUp;
    // The caller's cell is const and may carry a wider selection; the copy is narrowed to the
    // single current cell before the command sees it.
    AS_CellIterator position(cell);
    position.SetWholeColumnMode(false);
    position.SelectRange(position.GetCurrentViewKind(), position.GetCurrentFrame(), position.GetCurrentColumn(),
                         position.GetCurrentFrame(), position.GetCurrentColumn());
    DC_CreateCellsCommand create(project, true, 1, true, position, options, scene->GetNumber());
    if (!history->Execute(create, undoLabel)) return false;
    // Looked up only after the create command has run, because it is the new cell's drawing object
    // that receives the content.
    AS_DopeSheetDrawingObj* target = position.GetCurrentDrawing();
    if (target == nullptr) return false;
    target->SetDrawing(std::move(drawing));
    history->Record(std::make_unique<DC_RemoveDrawingCommand>(project, true, position, scene->GetNumber()),
                    undoLabel);
    return true;
}

// Strictly less, to leave room for the NUL: 1023 units fit, 1024 do not.
bool IM_PathFitsImporterPlugin(const UT_String& path) { return path.size() < kPathBufferUnits; }

bool IM_RunImporterPlugin(SDK_Importer& importer, const UT_String& path, IM_DrawingFactoryImpl& factory) {
    if (!IM_PathFitsImporterPlugin(path)) return false;
    // The braces zero the whole buffer, which supplies the terminating NUL after the copied path.
    std::array<char16_t, kPathBufferUnits> buffer{};
    std::copy(path.begin(), path.end(), buffer.begin());
    try {
        // Zero and positive results count as success, negative ones as failure.
        return importer.Import(buffer.data(), &factory) >= 0;
    } catch (...) {
        // A plug-in's exception stops at its call: the file counts as not imported.
        return false;
    }
}

bool IM_ImportVectorFiles(const AS_CellIterator& cell, const std::vector<PL_FileSpec>& files,
                          CAnimationSetObj* project, UT_String& report, UT_Progress* progress) {
    std::vector<PL_FileSpec> readerFiles;
    std::vector<PL_FileSpec> pluginFiles;
    // Order is kept within each list but not across them: a.ai, b.xyz, c.pdf gives the reader a
    // and c first, then b goes to a plug-in.
    for (const PL_FileSpec& file : files) (isReaderFile(file) ? readerFiles : pluginFiles).push_back(file);
    AS_CellIterator position(cell);
    position.SetWholeColumnMode(false);
    UT_String parts;
    std::vector<PL_FileSpec> failed;
    std::vector<PL_FileSpec> withoutImporter;
    std::int32_t imported = 0;
    IM_FrameworkImpl& framework = IM_FrameworkImpl::Instance();
    IM_MessageHandlerImpl& features = messagesOf(framework);

    // The built-in reader.
    UT_String readerMessages;
    if (!readerFiles.empty()) {
        IM_IllustratorAi reader(position, readerFiles, project);
        if (reader.IsUsable()) {
            Import_MessageHandler collector;
            {
                // The collector is installed only for the reader's run; its texts are fetched
                // after the scope has ended.
                const UT_MessageHandlerScope scope(&collector);
                imported = reader.Import(false, progress);
            }
            (void)collector.GetMessages(readerMessages);
        } else {
            // The reader takes its files as one batch, so if it is unusable all of them are listed
            // as failed.
            failed = readerFiles;
        }
    }
    const UT_String readerFeatures = features.GetReport();
    if (!readerFeatures.empty() || !readerMessages.empty()) {
        // The header belongs to the features alone; reader messages without features are added
        // with no header.
        if (!readerFeatures.empty()) parts += UT_GetLocalizedString("IDS_IM_PDF_REPORT_HEADER", kDispatchStrings);
        parts += readerFeatures;
        parts += readerMessages;
    }
    features.Reset();

    // The plug-ins, one file after the other.
    for (const PL_FileSpec& file : pluginFiles) {
        // Files left over after a cancel appear in neither failure list, and what was already
        // placed stays.
        if (progress != nullptr && progress->WasCanceled()) break;
        SDK_Importer* importer = framework.FindImporter(file);
        if (importer == nullptr) {
            withoutImporter.push_back(file);
            continue;
        }
        const UT_String path = file.GetString();
        if (!IM_PathFitsImporterPlugin(path) || project == nullptr || project->GetCurrentScene() == nullptr) {
            failed.push_back(file);
            continue;
        }
        framework.SetCurrentProject(project);
        IM_DrawingFactoryImpl factory(progress, &framework);
        const bool read = IM_RunImporterPlugin(*importer, path, factory);
        const UT_String fileFeatures = features.GetReport();
        if (!fileFeatures.empty()) parts += path + u":\n" + fileFeatures;
        features.Reset();
        // Whatever the result, the drawings the plug-in finished are placed.
        bool placed = true;
        // The position carries over between files: three drawings starting at frame 5 fill 5, 6
        // and 7, and the next file starts at 8.
        for (std::unique_ptr<GR_VectorDrawingObj>& drawing : factory.TakeDrawings()) {
            placed = IM_ImportDrawingIntoCell(project, position, std::move(drawing));
            if (!placed) break;  // the element cannot take drawings: the others are dropped
            moveOneFrameOn(position);
        }
        // A failed placement outweighs a successful read: the file is listed as failed and not
        // counted, even if its earlier drawings were placed.
        if (!placed) failed.push_back(file);
        else if (read) ++imported;
        palettesOf(framework).EndImport();
    }

    report += parts;
    for (const PL_FileSpec& file : failed) report += cannotImportLine(file) + u'\n';
    if (!withoutImporter.empty()) {
        report += u'\n';
        report += UT_GetLocalizedString("IDS_IM_UNSUPPORTED_FILE_FORMAT", kDispatchStrings);
        for (const PL_FileSpec& file : withoutImporter) report += file.GetString() + u'\n';
    }
    return imported != 0;
}
