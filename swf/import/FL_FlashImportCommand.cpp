/*
 * Runs a Flash import as one undoable step. Execute reads the movie, turns away what it cannot
 * use, converts the rest, and passes the resulting ids both to the level notification and to the
 * undo object. Messages raised during the conversion go to a collecting handler that is installed
 * for that block alone; refusals are shown outside it. The free functions below it serve file
 * selection: the dialog filter, the extension test and a trial read.
 */
#include "swf/import/FL_FlashImportCommand.h"

#include "swf/import/FLImport_MessageHandler.h"
#include "swf/import/FL_FlashImport.h"
#include "swf/import/FL_UndoImport.h"

#include "swf/flaMovie.h"
#include "swf/flaRead.h"

#include "commands/DC_CloneLevelCommand.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_StringUtils.h"

namespace {

constexpr char kStringTable[] = "FL_Strings";
constexpr char16_t kFlashExtension[] = u"swf";

void showError(const char* key) {
    (void)UT_ShowMessage(UT_MessageKind::Critical, {}, UT_GetLocalizedString(key, kStringTable));
}

}  // namespace

// m_data stays null here, and that is what makes ReadMovie take the path.
FL_FlashImportCommand::FL_FlashImportCommand(const PL_FileSpec& path, const UT_String& name, CDopeSheetObj& scene,
                                             CAnimationSetObj& project, UT_Progress* progress, bool showMessages)
    : m_name(name), m_progress(progress), m_project(project), m_scene(scene), m_path(path),
      m_showMessages(showMessages) {}

// The data pointer must not be null, otherwise ReadMovie would turn to the empty path.
FL_FlashImportCommand::FL_FlashImportCommand(const std::uint8_t* data, std::uint32_t size, const UT_String& name,
                                             CDopeSheetObj& scene, CAnimationSetObj& project, UT_Progress* progress)
    : m_name(name), m_progress(progress), m_project(project), m_scene(scene), m_data(data), m_size(size),
      m_showMessages(true) {}

std::unique_ptr<UT_Command> FL_FlashImportCommand::Execute() {
    // Cleared first, so that an early return does not leave the reason of a previous execution
    // behind.
    m_refusal.clear();
    FL_FlashImport converter(m_name, m_scene, m_progress);
    std::unique_ptr<flaMovie> movie = converter.ReadMovie(m_path, m_data, m_size);
    if (!movie) {
        if (m_showMessages) showError("IDS_FL_INVALID_FLASH_MOVIE");
        return nullptr;
    }
    // Checked before Convert, the step that starts changing the scene.
    if (movie->IsProtected()) {
        if (m_showMessages) showError("IDS_FL_PROTECTED_MOVIE");
        return nullptr;
    }
    // Declared outside the block, so that it outlives the message scope.
    std::unique_ptr<UT_Command> undo;
    {
        FLImport_MessageHandler collector;
        UT_MessageHandlerScope scope(&collector);
        const FL_ImportResult result = converter.Convert(*movie);
        // The notification and the undo object get the same level ids. Without a level nothing is
        // announced and undo stays null.
        if (!result.levelIds.empty()) {
            std::vector<std::int32_t> contentIds;
            DC_CollectSharedContentIds(m_scene, result.levelIds, contentIds);
            if (AS_DopeSheetNotifProxy* broadcaster = m_project.GetNotifProxy())
                broadcaster->NotifyLevelsChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelsAdded, &m_scene,
                                                result.levelIds, contentIds);
            undo = std::make_unique<FL_UndoImport>(&m_project, m_scene.GetNumber(), result.levelIds,
                                                   m_scene.GetPaletteList(), result.paletteIds, result.colorIds);
        }
        // A movie whose frames its code draws has no timeline to bring in.
        if (result.levelIds.empty() && movie->HasScriptCode())
            m_refusal = UT_GetLocalizedString("IDS_FL_SCRIPT_ONLY_MOVIE", kStringTable);
        // A movie that yields nothing still tells what it held that could not be converted.
        if (!result.report.empty()) (void)UT_ShowWarning(result.report);
        // The scope ends first: the collector shows its warning through the previous handler.
    }
    // Shown after the block, so it appears as a message of its own and not within the collected
    // warning. m_refusal keeps its placeholder; the name is filled in for display only. A memory
    // source has no path, so the name given to the constructor stands in for the file name.
    if (!m_refusal.empty() && m_showMessages) {
        const UT_String name = m_data != nullptr ? m_name : m_path.GetFileName(true);
        (void)UT_ShowMessage(UT_MessageKind::Critical, {}, UT_FormatWString(m_refusal, name));
    }
    return undo;
}

UT_String FL_GetFlashImportFilter() {
    return u"Flash (*.swf);;" + UT_GetLocalizedString("IDS_IM_ALL_FILES", "IM_Strings") + u" (*)";
}

bool FL_IsFlashExtension(const UT_String& extension) { return UT_CompareNoCase(extension, kFlashExtension) == 0; }

// The extension is tested first, so a file of another type is never opened. For a Flash file this
// costs a complete read, which the import itself later repeats.
bool FL_IsUnusableFlashMovie(const PL_FileSpec& path) {
    if (!FL_IsFlashExtension(path.GetExtension())) return true;
    flaMovie movie;
    if (!movie.ImportFile(path, nullptr)) return true;
    return movie.IsProtected();
}

bool FL_AddFlashExtensions(IM_FormatTable& table) {
    table.clear();
    table["Flash"] = {"swf"};
    return true;
}
