/*
 * Imports a picture as the current scene's background and keeps the imported levels out of saved
 * files. An import runs a command and records its inverse in the project's history. Around a save,
 * TakeOutBackground removes the levels and stores the commands that restore them together with the
 * current cell and tool state, and PutBackBackground replays all of that. The two must be called
 * as a pair, with ForgetBackground dropping whatever is pending when the document goes.
 */
#include "app/JyxBackgroundImport.h"

#include "app/JyxApplication.h"
#include "app/JyxDisplayToggles.h"

#include "commands/DC_DelImportBkgImageCommand.h"
#include "commands/DC_ImportBkgImageCommand.h"
#include "commands/DC_RemoveLevelCommand.h"
#include "import/IM_GeneralFileImporter.h"
#include "tools/framework/DT_DrawingToolManager.h"
#include "gui/GUT_FileDialogs.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_BkgAutoExtention.h"
#include "scene/document/JyxDocument.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PL_FileSpec.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QDebug>
#include <QtCore/QStandardPaths>

#include <exception>

namespace {

constexpr const char* kCommandStrings = "DC_Strings";

}  // namespace

// The import's hold on the drawing view's tool manager, found anew at every call: the views
// come and go with the documents while the commands that hold this stay in the history.
class JyxBackgroundImport::BackgroundTools : public DC_ToolActivation {
public:
    explicit BackgroundTools(const JyxApplication& application) : m_application(application) {}

    // Without a drawing view there is no manager: the tools then count as inactive, and SetActive
    // does nothing.
    [[nodiscard]] bool IsActive() const override {
        const DT_DrawingToolManager* manager = m_application.GetDrawingToolManager();
        return manager != nullptr && manager->IsActive();
    }
    void SetActive(bool active) override {
        if (DT_DrawingToolManager* manager = m_application.GetDrawingToolManager()) manager->SetActive(active);
    }

private:
    const JyxApplication& m_application;
};

JyxBackgroundImport::JyxBackgroundImport(JyxApplication& application)
    : JyxCommandTarget(kObjectName), m_application(application) {}

JyxBackgroundImport::~JyxBackgroundImport() = default;

bool JyxBackgroundImport::ImportBackgroundImage() {
    CAnimationSetObj* project = m_application.GetProject();
    CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    // Checked before the dialog opens, so the user is not asked for a picture that has no scene to
    // go into.
    if (scene == nullptr) return false;
    IM_GeneralFileImporter& importer = IM_GeneralFileImporter::Instance();
    UT_String filter;
    importer.GetFileFilter(filter, DC_FileImporter::kImageCategory);
    const UT_String documents =
        UT_WStringFromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    std::vector<PL_FileSpec> files;
    GUT_GetOpenFileNames(files, false, documents, filter, m_application.GetMainWindow(),
                         JyxApplication::kBackgroundImportKey, UT_String());
    if (files.empty()) {
        importer.ReportFailedFiles(UT_GetLocalizedString("IDS_DC_FOLLOWING_ERR_DURING_INSERTION", kCommandStrings));
        return false;
    }

    // The import takes the earlier background out itself, so that its undo step brings it back.
    // The picture shows at once: it is imported visible, which the display switch then hides
    // and shows again, rather than hidden until the user finds that switch.
    if (!m_backgroundTools) m_backgroundTools = std::make_shared<BackgroundTools>(m_application);
    // User level 1 passes false for both options of the command, other levels pass true.
    const bool notBeginner = m_application.GetUserLevel() != 1;
    constexpr bool kHideInScene = false;
    DC_ImportBkgImageCommand command(project, true, scene->GetNumber(),
                                     AS_CellIterator(AS_CellIteratorObservable::GetGlobal()), files.front().GetString(),
                                     m_backgroundTools.get(), notBeginner, notBeginner, kHideInScene);
    std::unique_ptr<UT_Command> undo = command.Execute();
    // Execute returns the inverse command, and the cast doubles as the test for success. Null or
    // another type counts as no import, and nothing is recorded.
    const auto* removal = dynamic_cast<const DC_DelImportBkgImageCommand*>(undo.get());
    if (removal == nullptr) return false;
    // The history gets a copy, because undo owns the original through a base class pointer and
    // frees it on return. Without a history the import stands but has no undo step.
    if (UT_CommandHistory* history = project->GetCommandHistory())
        history->Record(std::make_unique<DC_DelImportBkgImageCommand>(*removal),
                        UT_GetLocalizedString("IDS_DC_INSERT_BKG_IMAGE", kCommandStrings));
    TurnOnionSkinOn();
    return true;
}

void JyxBackgroundImport::TurnOnionSkinOn() {
    // The switch turns it on whatever it was.
    JyxDisplayToggles& toggles = m_application.GetDisplayToggles();
    toggles.SetOnionSkinOn(false);
    toggles.OnTurnOnOffOnion();
}

void JyxBackgroundImport::TakeOutBackground() {
    // Cleared first, so that after an early return PutBackBackground finds nothing to restore.
    m_backgroundReAdd.reset();
    CAnimationSetObj* project = m_application.GetProject();
    if (project == nullptr) return;
    // The cell is copied before any level is removed, since a removal may move the current cell.
    auto cell = std::make_shared<AS_CellIterator>(AS_CellIteratorObservable::GetGlobal());
    auto readd = std::make_unique<UT_ComplexCommand>();
    // Each scene adds its own inverse command. If scenes 1 and 3 had imports and 3 has since been
    // deleted, only scene 1 contributes.
    for (const std::int32_t number : DS_BkgAutoExtention::GetInstance().GetImportedSceneNumbers()) {
        const CDopeSheetObj* scene = project->GetScene(number);
        if (scene == nullptr) continue;
        const std::vector<std::int32_t> ids = DC_ImportBkgImageCommand::GetImportedLevels(*scene);
        if (ids.empty()) continue;
        // Silent: the views never see the scene without its background.
        readd->Add(DC_RemoveLevelCommand(project, false, number, ids).Execute());
    }
    // With nothing removed, the stored cell and tool state are left alone, and the save goes ahead
    // without a restore.
    if (readd->IsEmpty()) return;
    m_cellBeforeSave = std::move(cell);
    DT_DrawingToolManager* drawingTools = m_application.GetDrawingToolManager();
    // Current and active are kept apart, because the drawing manager can be the current one and
    // still be inactive.
    m_drawingToolsCurrentBeforeSave = drawingTools != nullptr && m_application.GetCurrentToolManager() == drawingTools;
    m_drawingToolsActiveBeforeSave = drawingTools != nullptr && drawingTools->IsActive();
    // Set last: a non-null command tells PutBackBackground that the cell and tool state beside it
    // belong to this take-out.
    m_backgroundReAdd = std::move(readd);
}

void JyxBackgroundImport::PutBackBackground() {
    // Returns when the save had no background to take out, so the call can follow every save.
    if (!m_backgroundReAdd) return;
    (void)m_backgroundReAdd->Execute();
    // Dropped after use, so a second call cannot insert the levels again.
    m_backgroundReAdd.reset();
    if (m_cellBeforeSave) {
        AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
        // The levels are back by now, so a saved cell on one of them has something to refer to.
        // The scene is set before the selection, and observers are told once, when both are in
        // place.
        global.SetScene(m_cellBeforeSave->GetScene(), m_cellBeforeSave->GetCompositionOrder());
        global.AssignSelection(*m_cellBeforeSave);
        global.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
        m_cellBeforeSave.reset();
    }
    if (DT_DrawingToolManager* drawingTools = m_application.GetDrawingToolManager();
        drawingTools != nullptr && m_drawingToolsCurrentBeforeSave) {
        // Selects the tool that is already current once more. This is skipped if another manager
        // was current at the take-out, so that its tool is not displaced.
        drawingTools->SetCurrentTool(drawingTools->GetCurrentToolId());
        // Activation is only switched on here; tools that were inactive before the save are not
        // touched.
        if (m_drawingToolsActiveBeforeSave) drawingTools->SetActive(true);
    }
}

void JyxBackgroundImport::ForgetBackground() {
    // The pending commands are dropped without being run, since they act on the project that is
    // going away.
    m_backgroundReAdd.reset();
    m_cellBeforeSave.reset();
    m_application.GetDisplayToggles().SetBackgroundShown(false);
    DS_BkgAutoExtention::GetInstance().ClearImportedLevels();
    DS_BkgAutoExtention::GetInstance().SetBackgroundLevels({});
}

void JyxBackgroundImport::OnBkgImageImport() {
    // The display switch changes only after a successful import; a cancelled dialog leaves it as
    // it was.
    if (ImportBackgroundImage()) m_application.GetDisplayToggles().SetBackgroundShown(true);
}

void JyxBackgroundImport::OnUpdateBkgImageImport(GUT_CmdUI* ui) const {
    if (m_application.GetDocument() == nullptr) {
        qDebug("NULL document");
        return;
    }
    if (m_application.IsPlaying()) {
        ui->Enable(false);
        return;
    }
    // At user level 1 a background can be imported only on frame 0. This method only ever disables
    // the entry: where no condition applies, the state that ui came with stays.
    if (m_application.GetUserLevel() == 1 && AS_CellIteratorObservable::GetGlobal().GetCurrentFrame() != 0)
        ui->Enable(false);
}
