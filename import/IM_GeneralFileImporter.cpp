#include "import/IM_GeneralFileImporter.h"

#include "commands/DC_CreateLevelCommand.h"
#include "commands/DC_ImportImageCommand.h"
#include "commands/DC_ImportSoundCommand.h"

#include "sound/MMX_SoundFormatTable.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_PasteOptions.h"

#include "bitmap/BM_ImageFiles.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_Progress.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QString>


namespace {

constexpr const char16_t* kFlashExtension = u"swf";

[[nodiscard]] bool equalNoCase(const UT_String& a, const char16_t* b) {
    return QString::fromStdU16String(a).compare(QString::fromUtf16(b), Qt::CaseInsensitive) == 0;
}

[[nodiscard]] UT_String cannotImport(const PL_FileSpec& file) {
    return UT_FormatWString(UT_GetLocalizedString("IDS_IM_CANNOT_IMPORT_FILE", "IM_Strings"), file.GetFileName(true));
}

// Title, label, range and start of a progress over count files.
void startProgress(UT_Progress* progress, const UT_String& title, std::size_t count) {
    if (progress == nullptr) return;
    progress->SetTitle(title);
    progress->SetText(title);
    progress->SetRange(0, static_cast<int>(count), 1);
    progress->ProcessEvents();
    progress->Start();
}

// Steps the progress; true when the user asked to stop.
[[nodiscard]] bool stepProgress(UT_Progress* progress) {
    if (progress == nullptr) return false;
    progress->Step();
    progress->ProcessEvents();
    return progress->WasCanceled();
}

}  // namespace

IM_GeneralFileImporter::IM_GeneralFileImporter() { (void)MMX_CopySoundFormatTable(m_soundFormats); }

IM_GeneralFileImporter::~IM_GeneralFileImporter() = default;

IM_GeneralFileImporter& IM_GeneralFileImporter::Instance() {
    static IM_GeneralFileImporter importer;
    return importer;
}

void IM_GeneralFileImporter::GetFileFilter(UT_String& filter, std::int32_t categoryMask) {
    filter.clear();
    UT_String defaultExtension;
    if ((categoryMask & kImageCategory) != 0 && !BM_GetImageFileFilter(defaultExtension, filter)) filter.clear();
}

bool IM_GeneralFileImporter::IsImportable(const UT_String& extension, std::int32_t categoryMask) {
    if (extension.empty()) return false;
    if ((categoryMask & kFlashCategory) != 0 && equalNoCase(extension, kFlashExtension)) return true;
    if ((categoryMask & kImageCategory) != 0 && BM_IsImportableImageExtension(extension)) return true;
    if ((categoryMask & kSoundCategory) != 0)
        for (const auto& [format, extensions] : m_soundFormats)
            for (const std::string& known : extensions)
                if (equalNoCase(extension, UT_WStringFromAnsi(known).c_str())) return true;
    return false;
}

bool IM_GeneralFileImporter::CreateElement(std::int32_t count, const UT_String& name, std::int32_t kind,
                                           std::int32_t value, bool notify, UT_ComplexCommand* group) {
    CAnimationSetObj* project = GetCurrentAnimationSet();
    CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    if (scene == nullptr || kind < kDC_VectorLevelKind || kind > kDC_MediaLinkLevelKind) return false;
    AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
    if (global.GetScene() != scene) global.SetScene(scene, scene->GetCompositionOrder());
    const std::int32_t viewKind = global.GetCurrentViewKind();
    const AS_ViewPosition column{viewKind, global.IsSelectionEmpty() ? 0 : global.GetCurrentColumn()};
    const std::int32_t lastId = scene->GetLevelIdCounter();
    DC_CreateLevelCommand command(project, notify, count, name, kind, column, value, scene->GetNumber());
    if (group != nullptr) {
        std::unique_ptr<UT_Command> undo = command.Execute();
        if (!undo) return false;
        group->Add(std::move(undo));
    } else if (project->GetCommandHistory() == nullptr ||
               !project->GetCommandHistory()->Execute(command, UT_GetLocalizedString("IDS_TL_ADD_ELEMENT", "TL_Strings"))) {
        return false;
    }
    // The application's current cell shows the first new element.
    if (const AS_CompositionOrder* order = scene->GetCompositionOrder()) {
        const AS_ViewPosition made = order->GetViewPosition(viewKind, lastId + 1);
        if (made.index >= 0) global.SetCurrentCell(global.GetCurrentFrame(), made.kind, made.index);
    }
    return true;
}

std::unique_ptr<UT_Command> IM_GeneralFileImporter::ImportImageAt(const PL_FileSpec& file,
                                                                  const AS_CellIterator& cell, bool notify) {
    CDopeSheetObj* scene = cell.GetScene();
    if (scene == nullptr) return nullptr;
    DC_ImportImageCommand command(GetCurrentAnimationSet(), notify, cell, file.GetString(),
                                  DS_PasteOptions::InitForCellEdit(), scene->GetNumber());
    return command.Execute();
}

std::unique_ptr<UT_Command> IM_GeneralFileImporter::ImportSoundAt(const PL_FileSpec& file,
                                                                  const AS_CellIterator& cell, bool notify) {
    CDopeSheetObj* scene = cell.GetScene();
    if (scene == nullptr) return nullptr;
    return DC_ImportSoundAtCell(GetCurrentAnimationSet(), notify, cell, file.GetString(), scene->GetNumber());
}

bool IM_GeneralFileImporter::ImportEach(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                                        UT_ComplexCommand& group, bool notify, UT_Progress* progress, bool images) {
    startProgress(progress, UT_GetLocalizedString("IDS_DS_IMPORT_PROGRESS", "DS_Strings"), files.size());
    AS_CellIterator at(cell);
    bool imported = false;
    for (const PL_FileSpec& file : files) {
        if (progress != nullptr) progress->SetText(file.GetFileName(true));
        std::unique_ptr<UT_Command> undo = images ? ImportImageAt(file, at, notify) : ImportSoundAt(file, at, notify);
        if (undo) {
            group.Add(std::move(undo));
            imported = true;
            (void)at.NextFrame();
        } else {
            AddFailedFile(cannotImport(file));
        }
        if (stepProgress(progress)) break;
    }
    return imported;
}

bool IM_GeneralFileImporter::ImportImages(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                                          UT_ComplexCommand& group, bool notify, UT_Progress* progress) {
    return ImportEach(files, cell, group, notify, progress, true);
}

bool IM_GeneralFileImporter::ImportSounds(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                                          UT_ComplexCommand& group, bool notify, UT_Progress* progress) {
    return ImportEach(files, cell, group, notify, progress, false);
}

bool IM_GeneralFileImporter::ImportFlashMovies(const std::vector<PL_FileSpec>& files, const AS_CellIterator& /*cell*/,
                                               UT_ComplexCommand& /*group*/, std::int32_t /*ignored*/,
                                               UT_Progress* progress) {
    startProgress(progress, UT_GetLocalizedString("IDS_KWY_IMPORTING_FLASH_MOVIE", "Localizable"), files.size());
    for (const PL_FileSpec& file : files) {
        if (progress != nullptr) progress->SetText(file.GetFileName(true));
        AddFailedFile(UT_FormatWString(UT_GetLocalizedString("IDS_IM_FILE_INVALID_FLASH_OR_PROTECTED", "IM_Strings"),
                                       file.GetFileName(true)));
        if (stepProgress(progress)) break;
    }
    return false;
}

UT_String IM_GeneralFileImporter::FormatFailedFiles(const UT_String& header) const {
    if (m_failedFiles.empty()) return {};
    UT_String text = header;
    std::int32_t number = 1;
    for (const UT_String& file : m_failedFiles) text += UT_FormatString("\n%d- %S", number++, file);
    return text;
}

void IM_GeneralFileImporter::ReportFailedFiles(const UT_String& header) {
    if (m_failedFiles.empty()) return;
    const UT_String text = FormatFailedFiles(header);
    m_failedFiles.clear();
    (void)UT_ShowWarning(text);
}
