/*
 * Carries out a drop of files on the sheet and returns the command that undoes it. An adapter is
 * built around either one library file or a list of paths from outside, and the pointers its
 * constructor leaves null decide which way CreateDropCommands goes. Outside files are sorted by
 * what the importer accepts and go through up to three import routes whose undo steps are gathered
 * in one command. A library file is looked up in the project by id and handed to the Flash
 * importer, to DD_DropTemplate or to the level-filling helpers. The work is done before the
 * command is returned, so that command is the inverse.
 */
#include "commands/DD_FileDragAdapter.h"

#include "commands/DC_FileImporter.h"
#include "commands/DC_InsertFileCommand.h"
#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_LibraryItemDrop.h"
#include "commands/DD_RemoveDroppedLevelsCommand.h"
#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragFile.h"
#include "scene/DD_SharedCellsBankList.h"
#include "scene/TB_Library.h"
#include "scene/TB_Node.h"

#include "persistence/DB_Exception.h"

#include "platform/PL_FileSpec.h"
#include "platform/ShowWarningMessage.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Progress.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t kTagLength = 3;
// Positions in DS_PasteOptions::selectionFlags. DD_MatchFileKind clears the first two and sets the
// third to turn a drop into a link.
constexpr std::size_t kCopyTarget = 0;
constexpr std::size_t kMoveTarget = 1;
constexpr std::size_t kLinkTarget = 2;
constexpr char kStrings[] = "DD_Strings";
constexpr char kInsertStrings[] = "DC_Strings";

// Tries the descriptor's class by casts, so one that is none of the four ends as Other.
// DD_CreateLevelForFile makes a level for Other only when the drop is a link.
[[nodiscard]] DD_LibraryItemKind kindOfDescriptor(const DD_DragFileDescriptor& descriptor) {
    if (dynamic_cast<const DD_DragTemplateFileDescriptor*>(&descriptor) != nullptr) return DD_LibraryItemKind::Template;
    if (dynamic_cast<const DD_DragImageFileDescriptor*>(&descriptor) != nullptr) return DD_LibraryItemKind::Image;
    if (dynamic_cast<const DD_DragSoundFileDescriptor*>(&descriptor) != nullptr) return DD_LibraryItemKind::Sound;
    if (dynamic_cast<const DD_DragMovieFileDescriptor*>(&descriptor) != nullptr) return DD_LibraryItemKind::Movie;
    return DD_LibraryItemKind::Other;
}

// The application's current cell at (frame, kind, column), that cell alone selected.
void pointCurrentCellAt(CDopeSheetObj& scene, AS_CompositionOrder& order, std::int32_t frame, std::int32_t kind,
                        std::int32_t column) {
    AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
    // The order is handed over only together with a change of scene; when the scene is already the
    // current one, the argument is not used.
    if (global.GetScene() != &scene) global.SetScene(&scene, &order);
    global.SetCurrentCell(frame, kind, column);
    global.SelectCurrentCell();
}

// The levels made since the id counter stood at counterBefore (sounds and Flash movies come
// in at the front) moved behind the anchor's subtree, in the order they were made. Their
// removal does not depend on where they stand.
void placeAfter(AS_CompositionOrder& order, std::int32_t anchorId, std::int32_t counterBefore) {
    // Without an anchor level there is nothing to stand behind, and the new levels stay where the
    // import put them.
    if (anchorId < 0) return;
    std::vector<std::int32_t> made;
    for (std::int32_t i = 0; i < order.GetViewCount(1); ++i) {
        const std::int32_t id = order.GetViewLevelId(AS_ViewPosition{1, i});
        // With the counter at 9 before the drop, ids 10 and 11 are collected and 9 is not.
        if (id > counterBefore) made.push_back(id);
    }
    // The view yields the levels by position; sorting by id brings back the order in which they
    // were made.
    std::sort(made.begin(), made.end());
    // Behind the anchor's top-level ancestor, so that no subtree is split.
    std::int32_t top = order.FindLevelIndex(anchorId);
    while (top >= 0 && order.GetParentIndex(top) >= 0) top = order.GetParentIndex(top);
    if (top < 0) return;
    // The level the next one goes behind. With a top-level anchor 4 and new ids 10 and 11, 10
    // moves behind 4 and 11 behind 10, giving 4, 10, 11. Moving both behind 4 would reverse them.
    std::int32_t previous = order.GetLevelIdAt(top);
    for (const std::int32_t id : made) {
        // Both indexes are looked up afresh in each round, because the move in the round before
        // can have shifted them.
        const std::int32_t index = order.FindLevelIndex(id);
        const std::int32_t behind = order.FindLevelIndex(previous);
        if (index < 0 || behind < 0) continue;
        // Only top-level entries move: children travel with their parents.
        if (order.GetParentIndex(index) >= 0) continue;
        // After a refused move previous keeps its value, so the next level goes behind the last
        // one that did move.
        if (order.MoveEntry(index, behind, false)) previous = id;
    }
}

}  // namespace

// The rules are tried in order: media-link column, refusal of links, outside files onto a bitmap
// column, equal tags. A default-constructed DS_PasteOptions is the refusal.
DS_PasteOptions DD_MatchFileKind(const DS_PasteOptions& options, const std::string& fileKind,
                                 const std::string& targetTags, std::int32_t targetIndex) {
    if (targetTags.size() < kTagLength || targetIndex < 0) return {};
    // The tags are joined without separators. In "MMLBMP" index 1 starts at 3 and reads "BMP";
    // index 2 starts at 6, past the end, and is refused.
    const std::size_t at = static_cast<std::size_t>(targetIndex) * kTagLength;
    if (at >= targetTags.size()) return {};
    const std::string target = targetTags.substr(at, kTagLength);
    // The flags are overwritten whatever was asked for, so a copy or move onto this column becomes
    // a link. A kind that is not exactly three letters long does not take this way.
    if (target == "MML" && fileKind.size() == kTagLength) {
        DS_PasteOptions link = options;
        link.selectionFlags[kCopyTarget] = false;
        link.selectionFlags[kMoveTarget] = false;
        link.selectionFlags[kLinkTarget] = true;
        return link;
    }
    // A link that did not match a media-link column is refused here rather than turned into a
    // copy.
    if (options.selectionFlags[kLinkTarget]) return {};
    if (target == "BMP" && fileKind == "EFL") return options;
    // The comparison runs over the full length of the kind, so "BMPBMP" needs two bitmap columns
    // side by side from the target on. An empty kind would match at each position and is therefore
    // ruled out first.
    if (!fileKind.empty() && targetTags.compare(at, fileKind.size(), fileKind) == 0) return options;
    return {};
}

// The base class gets null parts, as this adapter works from its own borrowed pointers.
// m_externalFiles stays null, which sends CreateDropCommands down the library way.
DD_FileDragAdapter::DD_FileDragAdapter(const DD_DragFile* file, const DD_DragFileDescriptor* descriptor,
                                       const CPersistentObjBase* dataObject, UT_Progress* progress)
    : DD_DragObject(nullptr, nullptr, nullptr, kVersion),
      m_file(file),
      m_fileDescriptor(descriptor),
      m_dataObject(dataObject),
      m_progress(progress) {}

// The library pointers stay null here, so with a null file list CreateDropCommands finds nothing
// to place and returns null.
DD_FileDragAdapter::DD_FileDragAdapter(const DD_DragExternalFileDescriptor* files, void* extraTargetData,
                                       UT_Progress* progress)
    : DD_DragObject(nullptr, nullptr, nullptr, 0),
      m_externalFiles(files),
      m_extraTargetData(extraTargetData),
      m_progress(progress) {}

// Runs the imports in a fixed order (images, vector files, the rest) and moves the new levels into
// place last. The image import and the insert command are told about apply; the vector import
// takes no such flag.
std::unique_ptr<UT_Command> DD_FileDragAdapter::CreateExternalDropCommands(CDopeSheetObj& scene,
                                                                           AS_CompositionOrder& order, bool newLevels,
                                                                           std::int32_t listKind, std::int32_t column,
                                                                           std::int32_t frame,
                                                                           CAnimationSetObj& project, bool apply) {
    DC_FileImporter* importer = DC_GetFileImporter();
    if (importer == nullptr || m_externalFiles == nullptr || m_externalFiles->GetCount() == 0 || frame < 0)
        return nullptr;
    // When the view has no level at the column the cast yields null, and the drop counts as one
    // without a bitmap target.
    const bool bitmapTarget =
        !newLevels && dynamic_cast<const AS_BitmapLevelObj*>(order.GetViewLevel(AS_ViewPosition{listKind, column})) != nullptr;
    std::vector<PL_FileSpec> images;
    std::vector<PL_FileSpec> vectors;
    std::vector<UT_String> others;
    for (const UT_String& path : m_externalFiles->GetPaths()) {
        const PL_FileSpec file(path);
        // The image route is open only for a bitmap column. Elsewhere the same file goes on to the
        // vector test and then to the insert command.
        if (bitmapTarget && importer->IsImportable(file.GetExtension(), DC_FileImporter::kImageCategory))
            images.push_back(file);
        else if (importer->IsImportable(file.GetExtension(), DC_FileImporter::kVectorCategory))
            vectors.push_back(file);
        else
            others.push_back(path);
    }
    // Cleared before the first import so that the report at the end covers this drop alone.
    importer->ClearFailedFiles();
    auto result = std::make_unique<UT_ComplexCommand>();
    // Both values are read before the first import, since new levels can shift the columns and
    // raise the counter. placeAfter needs them as they were.
    const std::int32_t anchorId = order.GetViewLevelId(AS_ViewPosition{listKind, column});
    const std::int32_t counterBefore = scene.GetLevelIdCounter();

    // Images fill the bitmap column's cells, one frame after the other.
    if (!images.empty()) {
        AS_CellIterator cell(&scene, &order);
        cell.SetCurrentCell(frame, listKind, column);
        cell.SelectCurrentCell();
        auto group = std::make_unique<UT_ComplexCommand>();
        // A group without steps is left out, so result can stay empty and lead to a null return.
        if (importer->ImportImages(images, cell, *group, apply, m_progress) && !group->IsEmpty())
            result->Add(std::move(group));
    }
    // New elements stand after the drop column.
    const std::int32_t after = std::max(column, -1) + 1;
    // Vector files record their steps through the history: caught here as one group unless the
    // caller's group is open; in both cases they come before (and are undone after) the rest,
    // whose elements stand in front of theirs.
    if (!vectors.empty()) {
        // Without a history, or while the caller's group is open, the vector steps are not caught
        // here and do not become part of the returned command.
        UT_CommandHistory* history = project.GetCommandHistory();
        const bool catchHere = history != nullptr && !history->IsGroupOpen();
        if (catchHere) history->BeginGroup();
        // InsertVectorFiles takes no position, so the application's current cell is set first: a
        // drop on column 2 points it at column 3, one on column -1 at column 0.
        pointCurrentCellAt(scene, order, frame, listKind, after);
        const bool inserted = importer->InsertVectorFiles(vectors, m_progress);
        // The group begun above is taken back even when the insert failed, so it does not linger
        // in the history.
        std::unique_ptr<UT_ComplexCommand> caught = catchHere ? history->TakeGroup() : nullptr;
        // A file that could not be read leaves its element added and removed again: no step.
        if (caught != nullptr && !caught->IsEmpty() && inserted) result->Add(std::move(caught));
        else if (inserted && !catchHere) result->Add(std::make_unique<UT_ComplexCommand>());
    }
    if (!others.empty()) {
        AS_CellIterator cell(&scene, &order);
        cell.SetCurrentCell(frame, listKind, after);
        // The command is a local that runs once; what lives on is the inverse returned by Execute,
        // and a null inverse adds no step.
        DC_InsertFileCommand insert(&project, apply, cell, scene.GetNumber(), others, m_progress);
        if (std::unique_ptr<UT_Command> undo = insert.Execute()) result->Add(std::move(undo));
    }
    // Reported before the test for an empty result, so a drop in which no file went in still shows
    // its failures.
    importer->ReportFailedFiles(UT_GetLocalizedString("IDS_DC_FOLLOWING_ERR_DURING_INSERTION", kInsertStrings));
    if (result->IsEmpty()) return nullptr;
    placeAfter(order, anchorId, counterBefore);
    return result;
}

// Outside files branch off first, then unlinked movies and templates dropped as new levels; what
// remains fills a single level. On the movie and level-filling ways a null result need not mean
// failure: with apply false the work is done and no command is made.
std::unique_ptr<UT_Command> DD_FileDragAdapter::CreateDropCommands(CDopeSheetObj* scene, AS_CompositionOrder* order,
                                                                   const DS_PasteOptions& options, bool newLevels,
                                                                   std::int32_t listKind, std::int32_t column,
                                                                   std::int32_t frame, bool asChildren,
                                                                   CAnimationSetObj* project, bool apply) {
    if (scene == nullptr || order == nullptr || project == nullptr) return nullptr;
    if (m_externalFiles != nullptr)
        return CreateExternalDropCommands(*scene, *order, newLevels, listKind, column, frame, *project, apply);
    if (m_fileDescriptor == nullptr || m_file == nullptr || frame < 0) return nullptr;

    DD_SharedCellsBankList banks;
    // A working copy for filling the level, given the library node's ids as its source. The
    // template branches pass on the caller's options unchanged.
    DS_PasteOptions placing = options;
    placing.drawingMode = 0;
    // The dragged file serves as a key: name and bytes come from the project's own node with that
    // id, and an unknown id ends the drop.
    TB_Node* media = project->FindMedia(m_file->GetId());
    if (media == nullptr) return nullptr;
    placing.SetTemplateSource(media->GetFirstId(), media->GetUniqueId());
    const bool link = options.selectionFlags[kLinkTarget];
    const DD_LibraryItemKind kind = kindOfDescriptor(*m_fileDescriptor);

    if (kind == DD_LibraryItemKind::Movie && !link && newLevels) {
        if (!apply) {
            (void)DD_DropFlashItem(*media, *scene);
            return nullptr;
        }
        DD_FlashItemImporter* flash = DD_GetFlashItemImporter();
        const std::vector<std::uint8_t> bytes = media->GetData();
        // Tested before the progress display starts, so a missing importer or an item without
        // bytes never opens it.
        if (flash == nullptr || bytes.empty()) return nullptr;
        if (m_progress != nullptr) {
            m_progress->SetTitle(UT_GetLocalizedString("IDS_DD_IMPORTING_FLASH_MOVIE", kStrings));
            m_progress->Start();
        }
        return flash->ImportAsCommand(bytes, media->GetName(), *scene, *project, m_progress);
    }
    if (kind == DD_LibraryItemKind::Template && !link && newLevels)
        return DD_DropTemplate(*media, scene, order, options, true, listKind, column, frame, asChildren, project, apply);

    if (const auto* files = dynamic_cast<const DD_DragBmpList*>(m_dataObject); files != nullptr && !files->GetPath().empty())
        TB_ExtractTemplateAddedFiles(files->GetPath());
    AS_DopeSheetLevelObj* target = nullptr;
    if (!newLevels) {
        target = order->GetViewLevel(AS_ViewPosition{listKind, column});
        if (target == nullptr) return nullptr;
        // An unlinked template is pasted as cells here. Onto a media-link column, or as a link, it
        // goes on to the fill below as one item.
        if (dynamic_cast<const AS_MediaLinkLevelObj*>(target) == nullptr && kind == DD_LibraryItemKind::Template && !link)
            return DD_DropTemplate(*media, scene, order, options, false, listKind, column, frame, asChildren, project,
                                   apply);
    } else {
        // Read before the new level draws its id; the discard after a failed fill and the undo
        // command both need the earlier value.
        const std::int32_t counterBefore = scene->GetLevelIdCounter();
        target = DD_CreateLevelForFile(*media, *scene, kind, link);
        if (target == nullptr) return nullptr;
        std::int32_t filled = 0;
        // The level is already in the scene when the fill starts, so a failed fill has to take it
        // out again.
        if (!DD_FillLevelFromItem(*media, kind, *target, frame, placing, filled, banks)) {
            ShowWarningMessage(UT_GetLocalizedString("IDS_DD_CANNOT_IMPORT_KWY", kStrings));
            scene->DiscardAddedLevels({target->GetId()}, counterBefore);
            return nullptr;
        }
        DD_PlaceDroppedLevel(*target, *order, listKind, column, asChildren);
        const std::vector<std::int32_t> ids{target->GetId()};
        // Without apply the level stays in the scene, but no notification is sent and no undo is
        // returned.
        if (!apply) return nullptr;
        if (AS_DopeSheetNotifProxy* broadcaster = project->GetNotifProxy())
            broadcaster->NotifyLevelsChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelsAdded, scene, ids,
                                            {target->GetCommonId()});
        return std::make_unique<DD_RemoveDroppedLevelsCommand>(project, true, scene->GetNumber(), ids, counterBefore,
                                                               scene->GetLevelIdCounter());
    }

    std::int32_t filled = 0;
    // The column existed before the drop, so a failed fill warns and discards no level.
    if (!DD_FillLevelFromItem(*media, kind, *target, frame, placing, filled, banks)) {
        ShowWarningMessage(UT_GetLocalizedString("IDS_DD_CANNOT_IMPORT_KWY", kStrings));
        return nullptr;
    }
    // A bitmap fill in drawings-only mode succeeds with filled at 0. The range below would then
    // end before it starts: frame 5 would give 5 to 4.
    if (filled <= 0) return nullptr;
    AS_CellIterator filledCells(scene, order);
    // Frame 5 with 3 filled cells selects frames 5 to 7 of this one column. The same range is
    // announced and given to the undo command.
    filledCells.SetSelection(listKind, frame, column, frame + filled - 1, column);
    filledCells.SetCurrentCell(frame, listKind, column);
    if (!apply) return nullptr;
    if (AS_DopeSheetNotifProxy* broadcaster = project->GetNotifProxy())
        broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, filledCells);
    DS_PasteOptions removal;
    // Fills removal from placing, so the undo works with modes derived from those the cells were
    // placed with.
    placing.ConvertModes(removal);
    return std::make_unique<DC_RemoveCellsCommand>(project, true, filledCells, removal, scene->GetNumber(), -1);
}

std::unique_ptr<UT_Command> DD_DropTemplate(TB_Node& node, CDopeSheetObj* scene, AS_CompositionOrder* order,
                                            const DS_PasteOptions& options, bool newLevels, std::int32_t listKind,
                                            std::int32_t column, std::int32_t frame, bool asChildren,
                                            CAnimationSetObj* project, bool apply) {
    if (!node.IsTemplate()) return nullptr;
    // A merge takes the template's own artwork into the drawings already at the cells: the
    // first frame of each dragged level goes into the drawing of its column at the frame.
    const bool intoNewLevels = newLevels && options.pasteMode != DS_PasteOptions::kMerge;
    std::unique_ptr<CPersistentObjBase> levels;
    std::unique_ptr<CPersistentObjBase> descriptors;
    std::unique_ptr<CPersistentObjBase> files;
    (void)node.GetDragContents(levels, descriptors, files);
    if (dynamic_cast<DD_DragLevelList*>(levels.get()) == nullptr) return nullptr;
    // Points into the object that descriptors owns. Ownership is released only after the cast has
    // succeeded, so on the early return the unique_ptr still frees the object.
    auto* descriptorList = dynamic_cast<DD_DragLevelDescriptorList*>(descriptors.get());
    if (descriptorList == nullptr) return nullptr;
    (void)descriptors.release();
    // The temporary drag takes over the three parts read from the node and lives until the command
    // has been built.
    DD_CellItrDragAdapter drag(std::move(levels), std::unique_ptr<DD_DragObjectDescriptor>(descriptorList),
                               std::move(files));
    // A DB_Exception while building counts as a refused drop; other exceptions pass through to the
    // caller.
    try {
        return drag.BuildDropCommand(scene, order, options, intoNewLevels, listKind, column, frame, asChildren,
                                     project, apply);
    } catch (const DB_Exception&) {
        return nullptr;
    }
}

// A command already in holder is replaced, and thereby destroyed, even when the drop is refused
// and holder ends up null.
bool DD_DropTemplateCommand(TB_Node& node, CDopeSheetObj* scene, AS_CompositionOrder* order,
                            const DS_PasteOptions& options, bool newLevels, std::int32_t listKind,
                            std::int32_t column, std::int32_t frame, bool asChildren, CAnimationSetObj* project,
                            bool apply, std::unique_ptr<UT_Command>& holder) {
    holder = DD_DropTemplate(node, scene, order, options, newLevels, listKind, column, frame, asChildren, project,
                             apply);
    return holder != nullptr;
}
