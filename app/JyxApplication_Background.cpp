/*
 * Puts a picture into the current scene as an undoable background, lifts imported backgrounds out
 * of the project and back in, and plays movies from a folder one start position further at each
 * click. TakeOutBackground leaves a composite command behind, with the cell and tool state of that
 * moment; PutBackBackground runs it and uses it up, and ForgetBackground drops it unrun. The
 * pending composite is the sign that something is out. The movie playlist shares no state with the
 * background and is kept between clicks.
 */
#include "app/JyxApplication.h"

#include "commands/DC_DelImportBkgImageCommand.h"
#include "commands/DC_ImportBkgImageCommand.h"
#include "commands/DC_RemoveLevelCommand.h"
#include "import/IM_GeneralFileImporter.h"
#include "sound/MMX_QuickTimePlaybackDlg.h"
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
#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

#include <algorithm>
#include <exception>
#include <random>

namespace {

constexpr const char* kCommandStrings = "DC_Strings";
constexpr const char* kMovieStrings = "MMX_Strings";
// The playlist's order is the same in every run.
constexpr std::uint32_t kPlaylistSeed = 0x5eed;

}  // namespace

// The import's hold on the drawing view's tool manager, found anew at every call: the views
// come and go with the documents while the commands that hold this stay in the history.
class JyxApplication::BackgroundTools : public DC_ToolActivation {
public:
    explicit BackgroundTools(const JyxApplication& application) : m_application(application) {}

    // No manager reads as inactive, so a command run from the history needs no views.
    [[nodiscard]] bool IsActive() const override {
        const DT_DrawingToolManager* manager = m_application.GetDrawingToolManager();
        return manager != nullptr && manager->IsActive();
    }
    // Without views the request is dropped; it is not kept for the next manager.
    void SetActive(bool active) override {
        if (DT_DrawingToolManager* manager = m_application.GetDrawingToolManager()) manager->SetActive(active);
    }

private:
    // A plain reference: the application has to outlive whatever still uses this object.
    const JyxApplication& m_application;
};

// ---- Background image

bool JyxApplication::ImportBackgroundImage() {
    CAnimationSetObj* project = m_document != nullptr ? m_document->GetAnimationSet() : nullptr;
    CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    if (scene == nullptr) return false;
    IM_GeneralFileImporter& importer = IM_GeneralFileImporter::Instance();
    UT_String filter;
    importer.GetFileFilter(filter, DC_FileImporter::kImageCategory);
    const UT_String documents =
        UT_WStringFromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    std::vector<PL_FileSpec> files;
    GUT_GetOpenFileNames(files, false, documents, filter, m_mainWindow.get(), kBackgroundImportKey, UT_String());
    if (files.empty()) {
        importer.ReportFailedFiles(UT_GetLocalizedString("IDS_DC_FOLLOWING_ERR_DURING_INSERTION", kCommandStrings));
        return false;
    }

    // The import takes the earlier background out itself, so that its undo step brings it back.
    if (!m_backgroundTools) m_backgroundTools = std::make_shared<BackgroundTools>(*this);
    // Level 1 passes false for both flags, any other level true.
    const bool notBeginner = m_userLevel != 1;
    DC_ImportBkgImageCommand command(project, true, scene->GetNumber(),
                                     AS_CellIterator(AS_CellIteratorObservable::GetGlobal()),
                                     files.front().GetString(), m_backgroundTools.get(), notBeginner, notBeginner,
                                     true);
    // Execute hands back the inverse command, and its type tells the outcome: null or another type
    // fails the cast below, and the method returns false with nothing recorded.
    std::unique_ptr<UT_Command> undo = command.Execute();
    const auto* removal = dynamic_cast<const DC_DelImportBkgImageCommand*>(undo.get());
    if (removal == nullptr) return false;
    // The history gets its own copy, because the command held here dies on return. Without a
    // history the import stands but has no undo step.
    if (UT_CommandHistory* history = project->GetCommandHistory())
        history->Record(std::make_unique<DC_DelImportBkgImageCommand>(*removal),
                        UT_GetLocalizedString("IDS_DC_INSERT_BKG_IMAGE", kCommandStrings));
    TurnOnionSkinOn();
    return true;
}

void JyxApplication::TurnOnionSkinOn() {
    // The switch turns it on whatever it was.
    m_onionSkinOn = false;
    OnTurnOnOffOnion();
}

// Removes the imported levels scene by scene and keeps what puts them back. With recorded scenes
// 1, 2 and 5, where 2 no longer exists and 5 has no imported levels, just scene 1 contributes.
void JyxApplication::TakeOutBackground() {
    // A composite still pending is discarded unrun, so each call needs its PutBackBackground
    // before the next one.
    m_backgroundReAdd.reset();
    CAnimationSetObj* project = m_document != nullptr ? m_document->GetAnimationSet() : nullptr;
    if (project == nullptr) return;
    // Taken before the first removal, to hold the cell as the user left it.
    auto cell = std::make_shared<AS_CellIterator>(AS_CellIteratorObservable::GetGlobal());
    // Gathers the inverses: each removal runs at once in the loop, and the command it returns
    // restores that scene's levels.
    auto readd = std::make_unique<UT_ComplexCommand>();
    for (const std::int32_t number : DS_BkgAutoExtention::GetInstance().GetImportedSceneNumbers()) {
        const CDopeSheetObj* scene = project->GetScene(number);
        if (scene == nullptr) continue;
        const std::vector<std::int32_t> ids = DC_ImportBkgImageCommand::GetImportedLevels(*scene);
        if (ids.empty()) continue;
        // Silent: the views never see the scene without its background.
        readd->Add(DC_RemoveLevelCommand(project, false, number, ids).Execute());
    }
    if (readd->IsEmpty()) return;
    m_cellBeforeSave = std::move(cell);
    DT_DrawingToolManager* drawingTools = GetDrawingToolManager();
    // The null test matters: without views both sides could be null and would compare equal.
    m_drawingToolsCurrentBeforeSave = drawingTools != nullptr && GetCurrentToolManager() == drawingTools;
    m_drawingToolsActiveBeforeSave = drawingTools != nullptr && drawingTools->IsActive();
    m_backgroundReAdd = std::move(readd);
}

// Does nothing unless a composite is pending, and records no undo step for the restored levels.
void JyxApplication::PutBackBackground() {
    if (!m_backgroundReAdd) return;
    (void)m_backgroundReAdd->Execute();
    m_backgroundReAdd.reset();
    if (m_cellBeforeSave) {
        AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
        // Scene first, then selection; the explicit notice follows once both are back.
        global.SetScene(m_cellBeforeSave->GetScene(), m_cellBeforeSave->GetCompositionOrder());
        global.AssignSelection(*m_cellBeforeSave);
        global.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
        m_cellBeforeSave.reset();
    }
    // Looked up again, so a manager that has gone meanwhile is skipped.
    if (DT_DrawingToolManager* drawingTools = GetDrawingToolManager(); drawingTools != nullptr &&
                                                                       m_drawingToolsCurrentBeforeSave) {
        // Passes the id the manager already reports, which keeps the user's choice of tool.
        drawingTools->SetCurrentTool(drawingTools->GetCurrentToolId());
        if (m_drawingToolsActiveBeforeSave) drawingTools->SetActive(true);
    }
}

// Levels taken out and not yet put back stay out. The two tool flags may keep old values, as they
// are read only after a new TakeOutBackground.
void JyxApplication::ForgetBackground() {
    m_backgroundReAdd.reset();
    m_cellBeforeSave.reset();
    m_backgroundShown = false;
    DS_BkgAutoExtention::GetInstance().ClearImportedLevels();
    DS_BkgAutoExtention::GetInstance().SetBackgroundLevelIds({});
}

// A cancelled or failed import leaves the flag as it was.
void JyxApplication::OnBkgImageImport() {
    if (ImportBackgroundImage()) m_backgroundShown = true;
}

void JyxApplication::OnUpdateBkgImageImport(GUT_CmdUI* ui) {
    if (m_document == nullptr) {
        qDebug("NULL document");
        return;
    }
    if (IsPlaying()) {
        ui->Enable(false);
        return;
    }
    // At level 1 the command is disabled off frame 0: frame 3 disables it there, while level 2 on
    // frame 3 leaves it alone.
    if (m_userLevel == 1 && AS_CellIteratorObservable::GetGlobal().GetCurrentFrame() != 0) ui->Enable(false);
}

// ---- Inspiration movies

void JyxApplication::OnZuvezavIdButtonClicked() {
    // A filled list is reused, so later changes in the folder go unnoticed; an empty result is not
    // stored, and the next click looks again.
    if (m_inspirationMovies.empty()) {
        const UT_String folder = UT_GetZuvezavIdFolder();
        const QDir directory(UT_QStringFromWString(folder));
        const QStringList movies = folder.empty() || !directory.exists()
                                       ? QStringList()
                                       : directory.entryList({QStringLiteral("*.mov")}, QDir::Files, QDir::Name);
        if (movies.isEmpty()) {
            (void)UT_ShowMessage(UT_MessageKind::Information, UT_String(),
                                 UT_GetLocalizedString("IDS_ZUVEZAVID_NO_MOVIE"));
            return;
        }
        const QString base = directory.canonicalPath();
        for (const QString& movie : movies) m_inspirationMovies.push_back(UT_WStringFromQString(base + u'/' + movie));
        // The fixed seed repeats the order only because the names arrive sorted.
        std::mt19937 random(kPlaylistSeed);
        std::shuffle(m_inspirationMovies.begin(), m_inspirationMovies.end(), random);
        m_inspirationPosition = 0;
    }
    try {
        if (m_moviePlayer) {
            m_moviePlayer(m_inspirationMovies, m_inspirationPosition, m_mainWindow.get());
        } else {
            // The player gets a local copy, so the member moves by exactly one below.
            std::size_t position = m_inspirationPosition;
            MMX_PlayMovieList(m_inspirationMovies, position, true, UT_String(), m_mainWindow.get());
        }
    } catch (const std::exception&) {
        (void)UT_ShowMessage(UT_MessageKind::Warning, UT_String(),
                             UT_GetLocalizedString("IDS_QUICKTIME_PLAYBACK_ERROR", kMovieStrings));
    } catch (...) {  // NOLINT(bugprone-empty-catch): a player's own failure ends its playback only
    }
    // Wraps at the end: with three movies, position 2 becomes 3 and then 0. It also advances after
    // a failed playback, so the next click starts with another movie if there is one.
    if (++m_inspirationPosition >= m_inspirationMovies.size()) m_inspirationPosition -= m_inspirationMovies.size();
}
