/*
 * Saves and opens projects and catalogue files inside the shared transaction and error collector.
 * A project save secures the folder, writes the scene under a temporary name from the transaction,
 * and commits if nobody else holds that transaction. Its failures gather in the collector, while
 * opening a project turns a DB_Exception into a message that is shown or handed back.
 */
#include "scene/DB_ProjectSaveLoad.h"

#include "scene/AS_SceneConfig.h"
#include "scene/CAnimationSetObj.h"
#include "scene/TB_Node.h"

#include "persistence/DB_ErrorCollector.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_FileHeader.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_MessageHandler.h"

namespace {

constexpr char16_t kDefaultFileName[] = u"project";

// The name of the scene file inside the project folder, without its extension. A project
// name that could leave the folder or name no file ("..", "a/b") is not used.
UT_String sceneFileName(const CAnimationSetObj& project) {
    if (!AS_SceneConfig::GetFlag(AS_SceneConfig::Flag::NameFileAfterProject)) return kDefaultFileName;
    const UT_String& name = project.GetName();
    if (name.empty() || name == u"." || name == u".." || !IsValidFileName(name)) return kDefaultFileName;
    return name;
}

PL_FileSpec sceneFilePath(const PL_FileSpec& folder, const CAnimationSetObj& project) {
    PL_FileSpec path(folder);
    // The root already ends in the separator, so "/" gives "/project" and not "//project".
    if (path.GetString() != u"/") path.Append(u"/");
    path.Append(sceneFileName(project));
    path.SetExtension(AS_SceneConfig::GetString(AS_SceneConfig::Text::ProjectExtension));
    return path;
}

}  // namespace

bool DB_SaveProject(const PL_FileSpec& folder, CAnimationSetObj& project) {
    SharedHandle<DB_ErrorCollector> collector = DB_GetCurrentErrorCollector();
    collector->SetHeader(DB_GetString("IDS_DB_ERROR_SAVE_AS"));
    // A missing folder is created and then tested again, so the save goes on only when a directory
    // is really there, whatever CreateDirectories answered.
    if (!folder.IsSet() || (!folder.IsDirectory() && (folder.CreateDirectories() != 0 || !folder.IsDirectory()))) {
        collector->AddError(DB_GetString("IDS_DB_CANT_CREATE_PROJECT_DIR"));
        return false;
    }
    project.SetPath(folder);

    SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
    bool written = true;
    try {
        const PL_FileSpec temporary = transaction->AddNewFile(sceneFilePath(folder, project));
        DB_SaveAnimationSet(temporary, project, kDB_ProjectFileKind, nullptr);
    } catch (const DB_Exception& exception) {
        // The exception ends here instead of being thrown on: the transaction is marked before the
        // commit test below, and the caller learns of the failure through the collector and the
        // false result.
        transaction->MarkFailed();
        collector->AddException(exception);
        written = false;
    }
    // The only holder commits here, so that a failed commit reaches the user with its text
    // and the save does not report success before its files are in place.
    if (transaction.GetOwnerCount() == 1 && !transaction->Commit()) {
        if (!transaction->GetErrorText().empty()) collector->AddError(transaction->GetErrorText());
        written = false;
    }
    // Both tests are needed: a commit can fail without an error text, which leaves the collector
    // empty, and an earlier saver may have added an error although this write went well.
    const bool result = written && collector->IsEmpty();
    transaction.Reset();
    collector.Reset();
    return result;
}

bool DB_OpenProject(const PL_FileSpec& path, CAnimationSetObj& project) {
    UT_String failure;
    if (DB_OpenProject(path, project, failure)) return true;
    UT_ShowMessage(UT_MessageKind::Critical, UT_String(), failure);
    return false;
}

bool DB_OpenProject(const PL_FileSpec& path, CAnimationSetObj& project, UT_String& failure) {
    // Only DB_Exception becomes a message; an exception of another type passes through to the
    // caller.
    try {
        DB_LoadAnimationSet(path, project, kDB_ProjectFileKind, nullptr);
    } catch (const DB_Exception& exception) {
        failure = exception.GetMessage();
        return false;
    }
    return true;
}

std::unique_ptr<TB_Node> DB_LoadCatalogFile(const PL_FileSpec& path) {
    std::unique_ptr<CPersistentObjBase> object;
    DB_CollectingErrors([&] { object = DB_LoadNewObject(path, kDB_CatalogFileKind); });
    // A cast of null gives null, so the test below covers a missing object as well as one of
    // another class.
    auto* root = dynamic_cast<TB_Node*>(object.get());
    if (root == nullptr || !root->IsCatalogRoot()) return nullptr;
    // Ownership moves only after both checks; on the early return the first pointer still owns the
    // object and deletes it.
    object.release();
    return std::unique_ptr<TB_Node>(root);
}

void DB_SaveCatalogFile(const PL_FileSpec& path, TB_Node& root) {
    DB_CollectingErrors([&] { DB_SaveNewObject(path, root, kDB_CatalogFileKind); });
}
