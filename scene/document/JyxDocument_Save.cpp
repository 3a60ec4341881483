/*
 * Writes the open project to its working folder and packs that folder into the project file. save
 * and saveAs run inside a bracket that calls the host's hooks and settles the modified flag; both
 * reach WriteProject, which saves through a shared transaction, and packing follows only a
 * successful write. DoSaveAs first moves the document to the chosen file's working folder, copying
 * the current files there. SaveForReload writes without packing and records the scene file for
 * ReloadProject to read.
 */
#include "scene/document/JyxDocument.h"

#include "scene/AS_SceneConfig.h"
#include "scene/document/JyxDocumentHost.h"

#include "scene/CAnimationSetObj.h"
#include "scene/DB_ProjectSaveLoad.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_ErrorCollector.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_FileTransaction.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_UnzipMgr.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

constexpr std::int32_t kDocumentsFolderKind = 3;
constexpr int kAnswerYes = 1;
constexpr char16_t kSaveDialogSettingsKey[] = u"OpenSaveDoc";

// The application's wait cursor for the life of the scope, or until Restore.
class WaitCursor {
public:
    explicit WaitCursor(JyxDocumentHost& host) : m_host(host) { m_host.SetWaitCursor(true); }
    ~WaitCursor() { Restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    void Restore() {
        // Turns the cursor off once only, so the destructor adds no second call after an early
        // Restore and each SetWaitCursor(true) keeps one matching false, also when DoSaveAs and
        // WriteProject hold cursors at once.
        if (m_shown) m_host.SetWaitCursor(false);
        m_shown = false;
    }

private:
    JyxDocumentHost& m_host;
    bool m_shown = true;
};

// Deletes the project files left in the program's temporary folder.
void deleteTemporaryProjectFiles() {
    const UT_String folder = AS_SceneConfig::GetString(AS_SceneConfig::Text::TempFolder);
    // An empty path must stop here: QDir takes it as the current directory, and project files
    // there would be deleted.
    if (folder.empty()) return;
    const QDir temp(UT_QStringFromWString(folder));
    for (const QFileInfo& file : temp.entryInfoList(QDir::Files | QDir::Hidden))
        if (AS_SceneConfig::IsProjectFileName(UT_WStringFromQString(file.absoluteFilePath())))
            QFile::remove(file.absoluteFilePath());
}

}  // namespace

void JyxDocument::OpenSaveBracket() {
    if (m_bracketOpen) return;
    m_bracketClosed = false;
    // Read before the hook runs, since BeginDocumentSave may change the scene and with it the
    // flag.
    m_modifiedBeforeSave = m_project && m_project->IsModified();
    Host().BeginDocumentSave();
    m_bracketOpen = true;
}

// A failed pack shows why the flag is set here: WriteProject has already called MarkSaved, yet
// with saved false and a modified start the flag returns to true. An unmodified project, for which
// save returns false, stays unmodified.
void JyxDocument::CloseSaveBracket(bool saved) {
    if (m_bracketClosed) return;
    m_bracketOpen = false;
    Host().EndDocumentSave();
    // What the hooks changed does not count; a save that did not reach the project file
    // leaves a modified project modified.
    if (m_project) m_project->SetModified(!saved && m_modifiedBeforeSave);
    m_bracketClosed = true;
}

bool JyxDocument::save() {
    if (AS_SceneConfig::GetFlag(AS_SceneConfig::Flag::SaveAlwaysAsks)) return saveAs();
    OpenSaveBracket();
    bool result = false;
    // A project never saved has no path, or the untitled project's relative one.
    if (m_projectFile.HasFilePath()) {
        result = WriteProject(false, false);
        if (result) {
            WriteTemplateCopy();
            result = m_projectFile.Save();
        }
    } else {
        result = DoSaveAs();
    }
    CloseSaveBracket(result);
    return result;
}

bool JyxDocument::saveAs() {
    OpenSaveBracket();
    const bool result = DoSaveAs();
    CloseSaveBracket(result);
    return result;
}

// force skips both the upgrade question and the test for changes: save passes false, so an
// unmodified project ends here with false, while DoSaveAs and SaveForReload pass true and write an
// unmodified one too.
bool JyxDocument::WriteProject(bool asCopy, bool force) {
    SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
    SharedHandle<DB_ErrorCollector> collector = DB_GetCurrentErrorCollector();
    collector->SetHeader(DB_GetString("IDS_DB_ERROR_SAVE_AS"));
    WaitCursor wait(Host());

    const bool modified = m_project && m_project->IsModified();
    if (modified && !asCopy) {
        if (!force && !ConfirmUpgrade()) return false;
    } else if (!force) {
        return false;  // nothing to write
    }
    if (!m_project) return false;
    m_project->SetNewProject(false);

    bool result = DB_SaveProject(PL_FileSpec(m_projectFile.GetWorkingFolder()), *m_project);
    // The files are in place only once the transaction committed: the outermost holder (this
    // write, unless it runs inside a larger save) commits before the project counts as saved.
    bool committed = false;
    // An owner count of 1 means that only this function holds the transaction. With 2 or more the
    // write can still return true, but it neither commits nor marks the project saved; the commit
    // is left to the outer holder.
    if (transaction.GetOwnerCount() == 1) {
        committed = transaction->Commit();
        if (!committed) {
            if (!transaction->GetErrorText().empty()) collector->AddError(transaction->GetErrorText());
            result = false;
        }
    }
    if (result && committed && !asCopy) {
        m_project->MarkSaved();
        Host().SaveLibraryCatalogs(*m_project->GetCommandHistory());
    }
    wait.Restore();
    collector.Reset();  // shows the collected errors
    transaction.Reset();
    return result;
}

bool JyxDocument::ConfirmUpgrade() {
    // Only a file version below the current one leads to the question; an equal or newer version
    // passes unasked, and every answer but Yes counts as a refusal.
    if (!m_project || m_project->GetFileVersion() >= DB_Archive::kCurrentVersion) return true;
    return UT_ShowMessage(UT_MessageKind::Information, UT_String(), DB_GetString("IDS_DB_WILL_UPGRADE_AS"), u"Yes",
                          u"No") == kAnswerYes;
}

bool JyxDocument::DoSaveAs() {
    // A refused upgrade writes nothing, so it is no success.
    if (!m_project || !ConfirmUpgrade()) return false;
    const UT_String extension = AS_SceneConfig::GetString(AS_SceneConfig::Text::ProjectExtension);

    PL_FileSpec documents;
    (void)documents.SetSpecialFolder(kDocumentsFolderKind);
    PL_FileSpec proposed(documents.IsSet() ? documents.GetString() + u"/" + m_project->GetName() : UT_String());
    if (!proposed.IsSet()) proposed.Assign(m_project->GetName());
    if (proposed.GetExtension() != extension) proposed.SetExtension(extension);
    PL_FileSpec chosen = Host().GetSaveFileName(documents.GetString(), proposed.GetFileName(true), UT_String(),
                                                proposed.GetExtension(), kSaveDialogSettingsKey,
                                                UT_GetLocalizedString("IDS_KWY_SAVE_AS"));
    // Nothing in the document has changed up to here, so a cancelled dialog leaves the project
    // with its old file, name and folder.
    if (!chosen.IsSet()) return false;

    WaitCursor wait(Host());
    if (chosen.GetExtension() != extension) chosen.SetExtension(extension);
    // Another file is replaced, not merged: its working folder starts empty instead of
    // holding the unpacked files of the project it replaces.
    if (!(PL_FileSpec(m_projectFile.GetPath()) == chosen)) (void)UT_UnzipMgr::Instance()->NewWorkingFolder(chosen.GetString());
    m_projectFile = RUX_PreviewPrjFile(chosen.GetString(), false);
    const UT_String working = m_projectFile.GetWorkingFolder();

    // The project still carries its old name and folder until the two setters below, so the copy
    // source and the name of the leftover scene file have to be taken here.
    const PL_FileSpec current = m_project->GetPath();
    if (current.IsSet() && current.CheckAccess() == 0 && !(current == PL_FileSpec(working)) &&
        CopyProjectFolder(current.GetString(), working)) {
        // The scene file the old name left behind.
        (void)PL_FileSpec(working + m_project->GetName() + u"." + extension).Delete();
    }
    m_project->SetName(chosen.GetFileName(false));
    m_project->SetPath(PL_FileSpec(working));
    Host().UpdateWindowTitle();

    // Forced, because the upgrade was confirmed above and must not be asked twice, and because an
    // unmodified project also has to reach its new file.
    if (WriteProject(false, true)) {
        WriteTemplateCopy();
        if (!m_projectFile.Save()) return false;
        Host().DocumentSavedAs(m_projectFile.GetPath());
        return true;
    }
    m_project->SetName(PL_FileSpec(m_projectFile.GetPath()).GetFileName(false));
    Host().UpdateWindowTitle();
    wait.Restore();
    UT_ShowMessage(UT_MessageKind::Warning, UT_String(),
                   UT_FormatWString(UT_GetLocalizedString("IDS_KWY_SAVE_AS_ERROR"), chosen.GetString()));
    return false;
}

// The same folder, compared as text and then as file specs, counts as copied without touching a
// file, so SaveForReload still clears the temporary folder when the project already lives in its
// working folder.
bool JyxDocument::CopyProjectFolder(const UT_String& from, const UT_String& to) {
    if (from == to) return true;
    const PL_FileSpec source(from);
    const PL_FileSpec target(to);
    if (source == target) return true;
    return source.IsSet() && target.IsSet() && PL_FileSpec::CopyFolderContents(source, target);
}

bool JyxDocument::SaveForReload(JyxReloadInfo& info) {
    if (!m_project) return false;
    const UT_String extension = AS_SceneConfig::GetString(AS_SceneConfig::Text::ProjectExtension);
    const UT_String& path = m_projectFile.GetPath();
    const std::size_t dot = path.find_last_of(u'.');
    // Swaps the extension after the last dot or adds one: with extension ext, both shot.old (dot
    // at 4, first 5 characters kept) and shot become shot.ext.
    const UT_String reloadPath = (dot == UT_String::npos ? path + u"." : path.substr(0, dot + 1)) + extension;
    // The same path keeps its working folder: a fresh one would drop the project's files.
    if (reloadPath != path) m_projectFile = RUX_PreviewPrjFile(reloadPath, true);
    const UT_String working = m_projectFile.GetWorkingFolder();
    if (working.empty()) return false;

    const PL_FileSpec current = m_project->GetPath();
    if (current.IsSet() && current.CheckAccess() == 0 && CopyProjectFolder(current.GetString(), working))
        deleteTemporaryProjectFiles();
    m_project->SetPath(PL_FileSpec(working));

    JyxReloadInfo record;
    record.projectFile = m_projectFile;
    // Taken before the write, since a committed WriteProject marks the project saved and
    // ReloadProject would then lose the unsaved state.
    record.modified = m_project->IsModified();
    OpenSaveBracket();
    if (!WriteProject(false, true)) return false;
    // The scene file as the write named it.
    record.sceneFile = JyxFindNewestSceneFile(working, extension);
    if (record.sceneFile.empty()) return false;
    info = record;
    return true;
}
