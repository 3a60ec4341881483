#include "scene/document/JyxDocument.h"

#include "scene/AS_SceneConfig.h"
#include "platform/GUT_CmdUI.h"
#include "scene/document/JyxDocumentHost.h"
#include "scene/document/JyxOpenError.h"
#include "scene/document/JyxProjectSettings.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DB_ProjectSaveLoad.h"

#include "persistence/DB_ErrorCollector.h"
#include "persistence/DB_Exception.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_UnzipMgr.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <stdexcept>

namespace {

constexpr int kExtendBackgroundsMode = 1;             // background auto-extension after opening
constexpr int kAnswerSave = 1;
constexpr int kAnswerDiscard = 2;
constexpr char kCannotOpen[] = "cannot open file";

// The file name of a path without its folder and its last extension, on the text alone (the
// untitled project's path is relative).
UT_String baseName(const UT_String& path) {
    return UT_WStringFromQString(QFileInfo(UT_QStringFromWString(path)).completeBaseName());
}

void reportDamaged(const UT_String& projectPath, const UT_String& reason) {
    UT_ShowError(UT_FormatWString(UT_GetLocalizedString("IDS_KWY_PROJECT_DAMAGED"), projectPath, reason));
}

// The scene file's name inside the working folder, as the user would find it in the archive.
UT_String partName(const UT_String& working, const UT_String& sceneFile) {
    return UT_WStringFromQString(QDir(UT_QStringFromWString(working)).relativeFilePath(UT_QStringFromWString(sceneFile)));
}

void fillUndoRedoCommand(GUT_CmdUI* ui, bool empty, const char* plainText, const char* labelFormat,
                         const UT_String& label) {
    if (ui == nullptr) return;
    if (empty) {
        ui->text = UT_GetLocalizedString(plainText);
        ui->Enable(false);
    } else {
        ui->text = UT_FormatWString(UT_GetLocalizedString(labelFormat), label);
    }
}

// The first column of the scene's global view that holds a drawing level; -1 when none does.
std::int32_t firstDrawingColumn(const AS_CompositionOrder* order) {
    if (order == nullptr) return -1;
    const std::int32_t count = order->GetViewCount(AS_CellIterator::kGlobalViewKind);
    for (std::int32_t column = 0; column < count; ++column)
        if (dynamic_cast<const AS_DrawingLevelObj*>(order->GetViewLevel2(AS_CellIterator::kGlobalViewKind, column)) != nullptr)
            return column;
    return -1;
}

}  // namespace

UT_String JyxFindNewestSceneFile(const UT_String& folder, const UT_String& extension) {
    if (folder.empty()) return {};
    const QDir dir(UT_QStringFromWString(folder));
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.") + UT_QStringFromWString(extension)},
                                                  QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    const QFileInfo* newest = nullptr;
    for (const QFileInfo& file : files)
        if (newest == nullptr || file.lastModified() > newest->lastModified()) newest = &file;
    return newest != nullptr ? UT_WStringFromQString(newest->absoluteFilePath()) : UT_String();
}

JyxDocument::JyxDocument(JyxDocumentHost* host) : m_host(host) {}

JyxDocument::~JyxDocument() {
    if (m_project) Host().ReleaseDocumentViews();
    DropProject();
    Host().ResetLibrary();
    Host().ResetStyleSheet();
}

JyxDocumentHost& JyxDocument::Host() const noexcept {
    static JyxDocumentHost none;  // the defaults, for a document without an application
    return m_host != nullptr ? *m_host : none;
}

CAnimationSetObj& JyxDocument::StartProject() {
    DropProject();
    m_project = std::make_unique<CAnimationSetObj>();
    SetCurrentAnimationSet(m_project.get());
    m_settings = Host().CreateProjectSettings(*m_project);
    return *m_project;
}

void JyxDocument::DropProject() noexcept {
    if (m_project && GetCurrentAnimationSet() == m_project.get()) SetCurrentAnimationSet(nullptr);
    m_project.reset();
    m_settings.reset();
}

void JyxDocument::ResetCellIterator() {
    CDopeSheetObj* scene = m_project ? m_project->GetCurrentScene() : nullptr;
    AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    cells.Reset(scene, order);
    // A project opens on something to draw in: when the first column is a peg, a camera or a
    // sound, the first drawing column is current.
    const std::int32_t column = firstDrawingColumn(order);
    if (column > 0) {
        const AS_CellRef cell{0, AS_CellIterator::kGlobalViewKind, column};
        cells.ResetTo(scene, order, cell, cell, cell);
    }
}

void JyxDocument::ResetHistory() {
    UT_CommandHistory* history = m_project->GetCommandHistory();
    history->Clear();
    history->SetSavedMark();
    history->SetLibraryMark();
}

void JyxDocument::NewProject() {
    CAnimationSetObj& project = StartProject();
    project.CreateBaseScene(UT_String());
    const UT_String name = UT_GetLocalizedString("Untitled");
    project.SetName(name);
    m_projectFile = RUX_PreviewPrjFile(name + u"." + AS_SceneConfig::GetString(AS_SceneConfig::Text::ProjectExtension), true);
    project.CreateDefaultPalette();
    project.CreateDefaultPenStyles();
    if (AS_SceneConfig::GetFlag(AS_SceneConfig::Flag::ReloadLibrary)) Host().ReloadLibrary();
    ResetCellIterator();
    Host().BuildDocumentViews();
    ResetHistory();
}

void JyxDocument::OpenProject(const UT_String& path) {
    bool unpacked = false;
    try {
        CAnimationSetObj& project = StartProject();
        m_projectFile = RUX_PreviewPrjFile(path, false);
        const PL_FileSpec file(path);
        if (!file.IsSet() || !file.IsFile() || file.CheckAccess() != 0) {
            UT_ShowError(UT_FormatWString(UT_GetLocalizedString("IDS_KWY_ANIM_NOT_FOUND"), path));
            throw JyxOpenError(kCannotOpen, true);
        }
        // The file was unpacked (or refused, its folder removed) once, by the project file.
        const UT_String working = m_projectFile.GetWorkingFolder();
        if (working.empty()) {
            UT_UnzipMgr* unzip = UT_UnzipMgr::Instance();
            UT_String reason = unzip->GetFailureText(path);
            if (reason.empty()) reason = UT_GetLocalizedString("IDS_FILE_ERROR_UNKNOWN");
            if (unzip->IsFailureLasting(path)) {
                reportDamaged(path, reason);
            } else {
                // The working folder was at fault, not the file: the next try starts afresh.
                UT_ShowError(UT_FormatWString(UT_GetLocalizedString("IDS_KWY_PROJECT_CANNOT_OPEN"), path, reason));
                unzip->ForgetPassingFailure(path);
            }
            throw JyxOpenError(kCannotOpen, true);
        }
        unpacked = true;
        if (m_projectFile.IsIndexDamaged())
            UT_ShowWarning(UT_FormatWString(UT_GetLocalizedString("IDS_KWY_PROJECT_INDEX_DAMAGED"), path));
        project.SetPath(PL_FileSpec(working));
        project.SetName(baseName(path));
        // What the reader finds missing but reads past (a texture's picture, say) is told in
        // one message once the project is open; a project that does not open says why itself.
        const SharedHandle<DB_ErrorCollector> readErrors = DB_GetCurrentErrorCollector();
        const UT_String sceneFile = JyxFindNewestSceneFile(working, file.GetExtension());
        if (AS_SceneConfig::GetFlag(AS_SceneConfig::Flag::ReloadLibrary)) Host().ReloadLibrary();
        // The reader reports what it found wrong; a folder without a scene file is the caller's
        // to report.
        if (sceneFile.empty()) throw JyxOpenError(kCannotOpen, false);
        if (UT_String failure; !DB_OpenProject(PL_FileSpec(sceneFile), project, failure)) {
            reportDamaged(path, UT_FormatWString(UT_GetLocalizedString("IDS_PRJ_PART_UNREADABLE"),
                                                 partName(working, sceneFile), failure));
            throw JyxOpenError(kCannotOpen, true);
        }
        if (!readErrors->IsClaimed()) readErrors->SetHeader(DB_GetString("IDS_DB_ERROR_OPEN"));
        ResetCellIterator();
        Host().BuildDocumentViews();
        if (Host().GetBackgroundAutoExtensionMode() == kExtendBackgroundsMode && project.GetCurrentScene() != nullptr)
            Host().ExtendBackgrounds(project, *project.GetCurrentScene());
        ResetHistory();
    } catch (...) {
        DropProject();
        // Nothing of a project that did not open stays in the project cache.
        if (unpacked) {
            m_projectFile = RUX_PreviewPrjFile(UT_String(), false);
            UT_UnzipMgr::Instance()->Forget(path);
        }
        throw;
    }
}

void JyxDocument::ReloadProject(const JyxReloadInfo& info) {
    try {
        CAnimationSetObj& project = StartProject();
        m_projectFile = info.projectFile;
        PL_FileSpec folder(info.sceneFile);
        if (!folder.IsSet() || folder.RemoveLastComponent() != 0) throw JyxOpenError(kCannotOpen, false);
        project.SetPath(folder);
        project.SetName(baseName(info.projectFile.GetPath().empty() ? info.sceneFile : info.projectFile.GetPath()));
        if (!PL_IsExistingDirectory(m_projectFile.GetWorkingFolder())) throw JyxOpenError(kCannotOpen, false);
        // The document that went before closed the library: it comes back as with any open.
        if (AS_SceneConfig::GetFlag(AS_SceneConfig::Flag::ReloadLibrary)) Host().ReloadLibrary();
        if (!DB_OpenProject(PL_FileSpec(info.sceneFile), project)) throw JyxOpenError(kCannotOpen, true);
        ResetCellIterator();
        Host().BuildDocumentViews();
        if (info.modified) project.SetModified(true);
        else ResetHistory();
    } catch (...) {
        DropProject();
        throw;
    }
}

bool JyxDocument::CanClose() {
    if (!m_project || !m_project->IsModified()) return true;
    switch (Host().AskSaveChanges(m_project->GetName())) {
    case kAnswerSave: return save();
    case kAnswerDiscard: return true;
    default: return false;
    }
}

void JyxDocument::undo() {
    if (m_project) (void)m_project->GetCommandHistory()->Undo();
}

void JyxDocument::redo() {
    if (m_project) (void)m_project->GetCommandHistory()->Redo();
}

void JyxDocument::updateSave(GUT_CmdUI* ui) {
    if (ui != nullptr) ui->Enable(m_project && m_project->IsModified());
}

void JyxDocument::updateUndo(GUT_CmdUI* ui) {
    if (!m_project) return;
    const UT_CommandHistory* history = m_project->GetCommandHistory();
    fillUndoRedoCommand(ui, history->IsUndoEmpty(), "Undo", "IDS_KWY_UNDO_LABEL", history->GetUndoLabel());
}

void JyxDocument::updateRedo(GUT_CmdUI* ui) {
    if (!m_project) return;
    const UT_CommandHistory* history = m_project->GetCommandHistory();
    fillUndoRedoCommand(ui, history->IsRedoEmpty(), "Redo", "IDS_KWY_REDO_LABEL", history->GetRedoLabel());
}
