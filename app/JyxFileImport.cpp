/*
 * Brings files chosen in a dialog into the current scene. Both menu commands go through
 * ChooseAndInsert and differ only in category mask and caption; it turns the chosen file specs
 * into plain paths and passes them to InsertFiles. That function is static and shows no dialog,
 * taking its position from the global current cell, so it also serves callers that already have
 * paths.
 */
#include "app/JyxFileImport.h"

#include "app/JyxApplication.h"

#include "commands/DC_FileImporter.h"
#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_FileDragAdapter.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_PasteOptions.h"

#include "gui/GUT_FileDialogs.h"
#include "gui/command/GUT_ActionTargetList.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PL_FileSpec.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtCore/QStandardPaths>

#include <algorithm>

namespace {

// The categories are combined as bits, and the same mask selects what the dialog's filter offers.
constexpr std::int32_t kEveryCategory = DC_FileImporter::kFlashCategory | DC_FileImporter::kImageCategory |
                                        DC_FileImporter::kSoundCategory | DC_FileImporter::kVectorCategory |
                                        DC_FileImporter::kMovieCategory;
// Index of the one entry InsertFiles turns on in the paste options' selection flags.
constexpr std::size_t kCopyTarget = 0;

}  // namespace

JyxFileImport::JyxFileImport(JyxApplication& application) : m_application(application) {
    setObjectName(QString::fromLatin1(kObjectName));
    GUT_ActionTargetList::Instance()->AddTarget(this);
}

JyxFileImport::~JyxFileImport() { GUT_ActionTargetList::Instance()->RemoveTarget(this); }

bool JyxFileImport::InsertFiles(CAnimationSetObj& project, const std::vector<UT_String>& paths) {
    CDopeSheetObj* scene = project.GetCurrentScene();
    AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    UT_CommandHistory* history = project.GetCommandHistory();
    if (order == nullptr || history == nullptr || paths.empty()) return false;
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    // The column and frame read below must belong to the scene that receives the files, so a cell
    // standing in another scene is moved first.
    if (cell.GetScene() != scene) cell.SetScene(scene, order);
    // New elements stand after the current element (first of all without one), from the
    // current frame on.
    const std::int32_t column = cell.IsSelectionEmpty() ? -1 : cell.GetCurrentColumn();
    // A negative current frame is raised to 0, so the files never start before the first frame.
    const std::int32_t frame = std::max(cell.GetCurrentFrame(), 0);
    const std::unique_ptr<DD_DragExternalFileDescriptor> files = DD_DragExternalFileDescriptor::FromChosenPaths(paths);
    // The adapter is given a bare pointer to the descriptor. Declaring the descriptor first makes
    // it outlive the adapter.
    DD_FileDragAdapter adapter(files.get(), nullptr, nullptr);
    DS_PasteOptions options;
    options.selectionFlags[kCopyTarget] = true;
    std::unique_ptr<UT_Command> undo = adapter.CreateDropCommands(scene, order, options, true, cell.GetCurrentViewKind(),
                                                                  column, frame, false, &project, true);
    // Without a command there is nothing to undo, so the history must not gain an empty step.
    if (undo == nullptr) return false;
    // Ownership of the command passes to the history here; undo is empty afterwards.
    history->Record(std::move(undo), UT_GetLocalizedString("IDS_DC_INSERT_FILE", "DC_Strings"));
    return true;
}

void JyxFileImport::ChooseAndInsert(std::int32_t categories, const UT_String& caption) {
    CAnimationSetObj* project = m_application.GetProject();
    DC_FileImporter* importer = DC_GetFileImporter();
    if (project == nullptr || importer == nullptr) return;
    UT_String filter;
    importer->GetFileFilter(filter, categories);
    const UT_String documents =
        UT_WStringFromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    std::vector<PL_FileSpec> chosen;
    GUT_GetOpenFileNames(chosen, true, documents, filter, m_application.GetMainWindow(), kFolderKey, caption);
    std::vector<UT_String> paths;
    for (const PL_FileSpec& file : chosen) paths.push_back(file.GetString());
    // An empty choice, as after a cancelled dialog, ends here without touching the scene or the
    // history.
    if (!paths.empty()) (void)InsertFiles(*project, paths);
}

void JyxFileImport::OnImportFiles() {
    ChooseAndInsert(kEveryCategory, UT_GetLocalizedString("IDS_IMPORT_FILES_TITLE"));
}

void JyxFileImport::OnUpdateImportFiles(GUT_CmdUI* ui) { ui->Enable(m_application.GetProject() != nullptr); }

void JyxFileImport::OnImportMovieClip() {
    ChooseAndInsert(DC_FileImporter::kMovieCategory, UT_GetLocalizedString("IDS_IMPORT_MOVIE_CLIP_TITLE"));
}

void JyxFileImport::OnUpdateImportMovieClip(GUT_CmdUI* ui) { ui->Enable(m_application.GetProject() != nullptr); }
