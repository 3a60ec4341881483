/*
 * Turns a list of files into new scene levels, choosing the import by file extension, and returns
 * one composite that removes what was added. Each image, sound or movie gets an element of its
 * own, filled by the importer and kept only if the filling succeeds; Flash files are left to the
 * importer, which supplies its own undo steps. The work runs through the application's global
 * current cell, so Execute points it at the insertion cell first and resets its frame after each
 * file. Files that fail are collected in the importer and reported together at the end, while the
 * others stay inserted.
 */
#include "commands/DC_InsertFileCommand.h"

#include "commands/DC_CreateLevelCommand.h"
#include "commands/DC_FileImporter.h"
#include "commands/DC_RemoveLevelCommand.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Progress.h"

namespace {

constexpr const char* kStringTable = "DC_Strings";

// The application's current cell back at the frame, that cell alone selected.
void resetCurrentCell(AS_CellIterator& global, std::int32_t frame) {
    // The column is left alone. The frame is set first, because the selection then shrinks to
    // whichever cell is current.
    global.SetCurrentFrame(frame);
    global.SelectCurrentCell();
}

// The failed-file text of a file that could not be inserted.
[[nodiscard]] UT_String cannotInsert(const UT_String& fileName) {
    return UT_FormatWString(UT_GetLocalizedString("IDS_DC_ERROR_IMPORT_IMAGE", kStringTable), fileName);
}

// The failed-file text of a file of no kind the importer reads.
[[nodiscard]] UT_String notAKindRead(const UT_String& fileName) {
    return UT_FormatWString(UT_GetLocalizedString("IDS_DC_NOT_A_KIND_READ", kStringTable), fileName);
}

}  // namespace

DC_InsertFileCommand::DC_InsertFileCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell,
                                           std::int32_t sceneNumber, std::vector<UT_String> files,
                                           UT_Progress* progress)
    : DC_Command(project, notify, sceneNumber), m_files(std::move(files)), m_cell(cell), m_progress(progress) {}

DC_InsertFileCommand::~DC_InsertFileCommand() = default;

void DC_InsertFileCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_cell);
}

// Called by Execute for each level it has filled. A derived class can override it to learn the new
// ids or to build the removal with another notify flag.
std::unique_ptr<UT_Command> DC_InsertFileCommand::BuildRemoveLevelsCommand(const std::vector<std::int32_t>& ids) {
    if (GetProject() == nullptr) return nullptr;
    return std::make_unique<DC_RemoveLevelCommand>(GetProject(), true, GetSceneNumber(), ids);
}

std::unique_ptr<UT_Command> DC_InsertFileCommand::Execute() {
    DC_FileImporter* importer = DC_GetFileImporter();
    CDopeSheetObj* scene = FindScene();
    // BindCellIterator comes last, so the cell is not touched when the importer or the scene is
    // lacking.
    if (importer == nullptr || scene == nullptr || !BindCellIterator(m_cell)) return nullptr;
    // The importer works on the current scene.
    if (GetProject()->GetCurrentScene() != scene) DC_Command::RestoreContext();
    // The base RestoreContext was the one attempt to make the scene current; if it did not take,
    // nothing has been inserted and the command gives up.
    if (GetProject()->GetCurrentScene() != scene) return nullptr;
    // The elements are made at the application's current cell: it starts at the insertion cell.
    AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
    if (global.GetScene() != scene) (void)BindCellIterator(global);
    const std::int32_t frame = m_cell.GetCurrentFrame();
    global.SetCurrentCell(m_cell.GetCurrentCell());
    global.SelectCurrentCell();

    auto result = std::make_unique<UT_ComplexCommand>();
    // ids and contentIds grow in step, one entry for each filled level, and go out together in the
    // broadcast. Flash imports add to neither.
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> contentIds;
    bool inserted = false;
    const UT_String title = UT_GetLocalizedString("IDS_DC_INSERT_FILE", kStringTable);
    if (m_progress != nullptr) {
        m_progress->SetTitle(title);
        m_progress->SetText(title);
        m_progress->SetRange(0, static_cast<int>(m_files.size()), 1);
        m_progress->ProcessEvents();
        m_progress->Start();
    }

    for (const UT_String& file : m_files) {
        const PL_FileSpec path(file);
        const UT_String fileName = path.GetFileName(true);
        if (m_progress != nullptr) m_progress->SetText(fileName);
        const UT_String extension = path.GetExtension();
        const bool image = importer->IsImportable(extension, DC_FileImporter::kImageCategory);
        // Each test excludes the kinds before it, so an extension listed as both image and movie
        // is handled as an image.
        const bool sound = !image && importer->IsImportable(extension, DC_FileImporter::kSoundCategory);
        const bool movie = !image && !sound && importer->IsImportable(extension, DC_FileImporter::kMovieCategory);
        if (image || sound || movie) {
            // levelGroup collects the undo of creating the element and is run only if the file
            // fails. After a success both groups are dropped, since removing the level takes its
            // contents along.
            UT_ComplexCommand levelGroup;
            UT_ComplexCommand importGroup;
            const UT_String name = scene->MakeUniqueLevelName(fileName.substr(0, kMaxNameLength));
            // A movie's pictures go into a bitmap element of their own, one a frame.
            const std::int32_t kind = sound ? kDC_SoundLevelKind : kDC_BitmapLevelKind;
            // Must be read before CreateElement: ids above it belong to levels made since. With
            // the counter at 12, a current level 13 is new, while 12 was there before and must not
            // be filled.
            const std::int32_t lastId = scene->GetLevelIdCounter();
            if (!importer->CreateElement(1, name, kind, kCreateValue, false, &levelGroup)) {
                importer->AddFailedFile(cannotInsert(fileName));
            } else {
                // The importer leaves the application's current cell on the new element.
                const AS_DopeSheetLevelObj* level = global.GetCurrentLevel();
                const bool madeHere =
                    level != nullptr && level->GetId() > lastId && level->GetKind() == kind && !levelGroup.IsEmpty();
                // The level pointer was taken before this, and the reset moves the frame but keeps
                // the column, so the import goes into the new element from the insertion frame.
                resetCurrentCell(global, frame);
                const std::vector<PL_FileSpec> one{path};
                bool done = false;
                if (madeHere && image) done = importer->ImportImages(one, global, importGroup, false, nullptr);
                else if (madeHere && sound) done = importer->ImportSounds(one, global, importGroup, false, nullptr);
                else if (madeHere) done = importer->ImportMovies(one, global, importGroup, nullptr);
                if (done) {
                    // done can be true only when madeHere was, so level is not null here.
                    result->Add(BuildRemoveLevelsCommand({level->GetId()}));
                    inserted = true;
                    ids.push_back(level->GetId());
                    contentIds.push_back(level->GetCommonId());
                } else {
                    // The new element goes again; an import that failed listed the file itself.
                    if (!madeHere) importer->AddFailedFile(cannotInsert(fileName));
                    (void)levelGroup.Execute();
                }
            }
        } else if (importer->IsImportable(extension, DC_FileImporter::kFlashCategory)) {
            // Allocated on the heap, unlike the groups above, because result takes it over as the
            // undo of this file.
            auto importGroup = std::make_unique<UT_ComplexCommand>();
            // An import that reports success but recorded no undo steps does not count as
            // inserted.
            if (importer->ImportFlashMovies({path}, global, *importGroup, 0, nullptr) && !importGroup->IsEmpty()) {
                result->Add(std::move(importGroup));
                inserted = true;
            }
        } else {
            importer->AddFailedFile(notAKindRead(fileName));
        }
        // Brings the frame back whatever the importer did with it, so the next file starts at the
        // same frame.
        resetCurrentCell(global, frame);
        if (m_progress != nullptr) {
            m_progress->Step();
            m_progress->ProcessEvents();
            // Cancelling takes effect between files: the current one is finished, and those
            // already inserted stay and remain undoable.
            if (m_progress->WasCanceled()) break;
        }
    }

    // An empty composite would pass for a change that can be undone, so null is returned, but the
    // failed files are still reported below.
    if (!inserted) result.reset();
    // One notice covers all the new levels, sent after the loop so that listeners see them already
    // filled.
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget(); broadcaster != nullptr && !ids.empty())
        broadcaster->NotifyLevelsChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelsAdded, scene, ids, contentIds);
    importer->ReportFailedFiles(UT_GetLocalizedString("IDS_DC_FOLLOWING_ERR_DURING_INSERTION", kStringTable));
    return result;
}
