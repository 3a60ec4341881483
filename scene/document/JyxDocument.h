#pragma once
#include "platform/GUT_CmdUI.h"
#include "scene/document/JyxReloadInfo.h"
#include "scene/document/RUX_PreviewPrjFile.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <QtCore/QObject>

#include <memory>

class CAnimationSetObj;
class JyxDocumentHost;
class JyxProjectSettings;

// The open project as the application sees it: owns the project object, its per-project view
// settings and its project file (the packed file and its working folder). The application
// creates one document per new, opened or reloaded project, routes save, save as, undo and
// redo with their enablers to its slots, asks it whether the project may close, and deletes
// it when the project goes. The document keeps the global current project pointing at its
// project while it has one. GUI thread only.
class JyxDocument : public QObject {
    Q_OBJECT
public:
    // host: the application's services, not owned; null uses harmless defaults (no views,
    // no dialog: Save As is then cancelled).
    explicit JyxDocument(JyxDocumentHost* host);
    JyxDocument(const JyxDocument&) = delete;
    JyxDocument& operator=(const JyxDocument&) = delete;
    ~JyxDocument() override;

    // A new untitled project ("Untitled" with the project extension, a fresh working folder).
    void NewProject();
    // Opens a project file: unpacks it (once per run) and reads the newest scene file of its
    // working folder. Throws JyxOpenError ("cannot open file") on failure, with no
    // project left behind; a file that cannot be unpacked is first reported to the user with
    // the reason. A damaged added-files index is reported and the project opens without it.
    void OpenProject(const UT_String& path);
    // Reopens the project that SaveForReload wrote; throws as OpenProject.
    void ReloadProject(const JyxReloadInfo& info);
    // Writes the project into its working folder for a reload and fills info; false (info
    // untouched) when it cannot be written.
    [[nodiscard]] bool SaveForReload(JyxReloadInfo& info);
    // Whether the project may close now; asks, through the host, whether to save a modified
    // project. False when the user cancels or the save fails.
    [[nodiscard]] bool CanClose();

    [[nodiscard]] CAnimationSetObj* GetAnimationSet() const noexcept { return m_project.get(); }
    [[nodiscard]] RUX_PreviewPrjFile GetPrjFile() const { return m_projectFile; }
    [[nodiscard]] JyxProjectSettings* GetProjectSettings() const noexcept { return m_settings.get(); }

public slots:
    // Writes a modified project and packs it; a never-saved project runs Save As. False when
    // nothing was written (also for a project that is not modified) or packing failed; a
    // modified project then stays modified.
    bool save();
    void updateSave(GUT_CmdUI* ui);
    // Asks for a new project file and writes the project there; false when cancelled,
    // refused or failed.
    bool saveAs();
    void undo();
    void updateUndo(GUT_CmdUI* ui);
    void redo();
    void updateRedo(GUT_CmdUI* ui);

private:
    void OpenSaveBracket();
    // saved: the project reached its project file.
    void CloseSaveBracket(bool saved);
    [[nodiscard]] bool WriteProject(bool asCopy, bool force);
    [[nodiscard]] bool ConfirmUpgrade();
    [[nodiscard]] bool DoSaveAs();
    void WriteTemplateCopy();
    [[nodiscard]] static bool CopyProjectFolder(const UT_String& from, const UT_String& to);

    // Creation of the project object, shared by new, open and reload.
    CAnimationSetObj& StartProject();
    void DropProject() noexcept;
    void ResetCellIterator();
    void ResetHistory();
    [[nodiscard]] JyxDocumentHost& Host() const noexcept;

    bool m_bracketOpen = false;
    bool m_bracketClosed = false;
    bool m_modifiedBeforeSave = false;  // when the save bracket opened
    std::unique_ptr<CAnimationSetObj> m_project;
    std::unique_ptr<JyxProjectSettings> m_settings;
    RUX_PreviewPrjFile m_projectFile{UT_String(), false};
    JyxDocumentHost* m_host = nullptr;
};

// The scene file of a working folder: the file with the extension (no dot) modified last;
// among equal times the first by name. Empty when the folder holds none.
[[nodiscard]] UT_String JyxFindNewestSceneFile(const UT_String& folder, const UT_String& extension);
