/*
 * Puts library items into a scene: it makes a level suited to the item, fills it from the item's
 * bytes or media, and moves it to its place in the composition order. DD_DropLibraryItem runs
 * these steps in a row and records no undo, while the create, fill and place helpers can also be
 * called singly by code that builds its own undo. A level must be in the scene before it is filled
 * or placed, and a caller whose fill fails has to remove it again. Movies go to an installed
 * importer, and templates are inserted and pasted as dropped levels.
 */
#include "commands/DD_LibraryItemDrop.h"

#include "commands/DD_DragObject.h"
#include "commands/DD_DroppedLevels.h"
#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaManager.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_SharedCellsBankList.h"
#include "scene/TB_Library.h"
#include "scene/TB_Node.h"

#include "drawing/GR_BitmapDrawingObj.h"

#include "bitmap/BM_ImageFileData.h"
#include "bitmap/BM_ImageFiles.h"
#include "bitmap/BM_KwyBitmap.h"

#include "persistence/DB_Exception.h"

#include "platform/PL_FileSpec.h"
#include "platform/QT_Exception.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_StringUtils.h"

#include <cstdint>
#include <vector>

namespace {

// Borrowed, and null until one is installed; movie drops are refused while it is null.
DD_FlashItemImporter* g_flashImporter = nullptr;

// Position of the link flag in DS_PasteOptions::selectionFlags.
constexpr std::size_t kLinkTarget = 2;
constexpr std::int32_t kAllEntriesView = 1;

// The item's bytes as an image file in memory, its format from the item's extension.
[[nodiscard]] std::unique_ptr<BM_UncompressedBitmap> readItemImage(TB_Node& item) {
    const std::vector<std::uint8_t> bytes = item.GetData();
    // Resize and CopyBytes take a 32-bit signed size, so a larger item is refused before the casts
    // below could change its length.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    // The extension is lowered first, so "PNG" and "png" name the same format.
    BM_ImageFileData data(UT_CStringFromWString(UT_ToLower(item.GetExtension())), 0);
    data.Resize(static_cast<std::int32_t>(bytes.size()));
    if (!data.CopyBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()))) return nullptr;
    // An image that cannot be decoded comes back as null, like an empty item, so callers have one
    // failure to test for.
    try {
        return BM_ReadImageData(data, 0);
    } catch (const QT_Exception&) {
        return nullptr;
    }
}

}  // namespace

DD_LibraryItemKind DD_GetLibraryItemKind(const TB_Node& node) {
    switch (node.GetKind()) {
        case TB_Node::kTemplateKind: return DD_LibraryItemKind::Template;
        case TB_Node::kImageFileKind: return DD_LibraryItemKind::Image;
        case TB_Node::kSoundFileKind: return DD_LibraryItemKind::Sound;
        case TB_Node::kMovieFileKind: return DD_LibraryItemKind::Movie;
        default: return DD_LibraryItemKind::Other;
    }
}

DD_FlashItemImporter* DD_GetFlashItemImporter() noexcept { return g_flashImporter; }

// Only the pointer is stored: the importer has to outlive its installation, and passing null takes
// it out again.
void DD_InstallFlashItemImporter(DD_FlashItemImporter* importer) noexcept { g_flashImporter = importer; }

// Movies and templates leave early because they bring levels of their own; the other kinds get one
// new level here. On that path the result tells whether cells were filled, and a level whose fill
// failed is removed from the scene.
bool DD_DropLibraryItem(TB_Node& item, CDopeSheetObj& scene, AS_CompositionOrder& order, CAnimationSetObj* project,
                        DD_LibraryItemKind kind, const DS_PasteOptions& options, std::int32_t view,
                        std::int32_t column, std::int32_t frame, bool asChildren) {
    if (kind == DD_LibraryItemKind::Movie) return DD_DropFlashItem(item, scene);
    DD_SharedCellsBankList banks;
    if (kind == DD_LibraryItemKind::Template)
        return DD_DropTemplateItem(item, scene, order, project, true, view, column, frame, asChildren, banks, options);
    AS_DopeSheetLevelObj* level = DD_CreateLevelForFile(item, scene, kind, options.selectionFlags[kLinkTarget]);
    if (level == nullptr) return false;
    std::int32_t filled = 0;
    if (DD_FillLevelFromItem(item, kind, *level, frame, options, filled, banks))
        DD_PlaceDroppedLevel(*level, order, view, column, asChildren);
    else
        scene.RemoveLevel(level->GetId(), true);
    return filled != 0;
}

bool DD_DropFlashItem(TB_Node& item, CDopeSheetObj& scene) {
    DD_FlashItemImporter* importer = DD_GetFlashItemImporter();
    const std::vector<std::uint8_t> bytes = item.GetData();
    if (importer == nullptr || bytes.empty()) return false;
    return importer->ImportIntoScene(bytes, item.GetName(), scene) && scene.GetLevelCount() > 0;
}

// Reads the template's lists, inserts or matches the levels, then pastes their cells. Both lists
// are needed; the added files are optional.
bool DD_DropTemplateItem(TB_Node& item, CDopeSheetObj& scene, AS_CompositionOrder& order, CAnimationSetObj* project,
                         bool create, std::int32_t view, std::int32_t column, std::int32_t frame, bool asChildren,
                         DD_SharedCellsBankList& banks, const DS_PasteOptions& options) {
    std::unique_ptr<CPersistentObjBase> levelsRead;
    std::unique_ptr<CPersistentObjBase> descriptorsRead;
    std::unique_ptr<CPersistentObjBase> filesRead;
    (void)item.GetDragContents(levelsRead, descriptorsRead, filesRead);
    const auto* levels = dynamic_cast<const DD_DragLevelList*>(levelsRead.get());
    const auto* descriptors = dynamic_cast<const DD_DragLevelDescriptorList*>(descriptorsRead.get());
    if (levels == nullptr || descriptors == nullptr) return false;
    if (const auto* files = dynamic_cast<const DD_DragBmpList*>(filesRead.get()); files != nullptr && !files->GetPath().empty())
        TB_ExtractTemplateAddedFiles(files->GetPath());
    // Filled by DD_InsertDroppedLevels and read by DD_PasteDroppedLevels, so the insert has to
    // come first.
    std::vector<DD_DropTarget> targets;
    try {
        if (!DD_InsertDroppedLevels(*levels, *descriptors, scene, order, create, view, column, asChildren, targets))
            return false;
        // The paste mode is forced to overwrite on a copy; the caller's options keep theirs.
        DS_PasteOptions paste = options;
        paste.pasteMode = DS_PasteOptions::kOverwrite;
        // Collects the steps the paste reports and is destroyed on return, so this drop leaves
        // nothing to undo.
        UT_ComplexCommand unrecorded;
        AS_CellRef first(-1, kAllEntriesView, -1);
        AS_CellRef last(-1, kAllEntriesView, -1);
        return DD_PasteDroppedLevels(*levels, *descriptors, paste, scene, project, order, frame, targets, create, first,
                                     last, banks, unrecorded);
    } catch (const DB_Exception&) {
        return false;
    }
}

// A link wins over the kind: a linked image or sound becomes a media-link level, as does a movie.
// Without a link, Template and Other get null, and no level id is drawn for them.
AS_DopeSheetLevelObj* DD_CreateLevelForFile(TB_Node& item, CDopeSheetObj& scene, DD_LibraryItemKind kind, bool link) {
    const UT_String name = scene.MakeUniqueLevelName(item.GetName());
    std::unique_ptr<AS_DopeSheetLevelObj> level;
    if (link || kind == DD_LibraryItemKind::Movie) {
        auto media = AS_MediaLinkLevelObj::CreateWithNewContent(name, scene.NewLevelId());
        // The manager is set before the level is filled, because DD_FillMediaLinkLevel asks the
        // level for it.
        media->SetMediaManager(scene.GetMediaManager());
        level = std::move(media);
    } else if (kind == DD_LibraryItemKind::Sound) {
        level = AS_SoundLevel::CreateWithNewContent(name, scene.NewLevelId());
    } else if (kind == DD_LibraryItemKind::Image) {
        level = AS_BitmapLevelObj::Create(name, scene.NewLevelId());
    }
    if (level == nullptr) return nullptr;
    // Taken before the move below empties the unique_ptr. The scene owns the level from then on,
    // and the returned pointer is borrowed.
    AS_DopeSheetLevelObj* added = level.get();
    (void)scene.AddLevel(std::move(level));
    return added;
}

// The level's class picks the filler, not the item's kind, so an image item goes into a media-link
// level as media. A level of another class is refused with filled at 0.
bool DD_FillLevelFromItem(TB_Node& item, DD_LibraryItemKind /*kind*/, AS_DopeSheetLevelObj& level, std::int32_t frame,
                          const DS_PasteOptions& options, std::int32_t& filled, DD_SharedCellsBankList& banks) {
    filled = 0;
    if (auto* bitmap = dynamic_cast<AS_BitmapLevelObj*>(&level))
        return DD_FillBitmapLevel(item, *bitmap, frame, options, filled, banks);
    if (auto* media = dynamic_cast<AS_MediaLinkLevelObj*>(&level))
        return DD_FillMediaLinkLevel(item, *media, frame, options, filled);
    if (auto* sound = dynamic_cast<AS_SoundLevel*>(&level)) return DD_FillSoundLevel(item, *sound, frame, options, filled);
    return false;
}

bool DD_FillBitmapLevel(TB_Node& item, AS_BitmapLevelObj& level, std::int32_t frame, const DS_PasteOptions& options,
                        std::int32_t& filled, DD_SharedCellsBankList& /*banks*/) {
    filled = 0;
    if (frame < 0 || level.GetBank() == nullptr) return false;
    // A cell whose drawing has content is not replaced. An empty cell, or a drawing object without
    // content, lets the fill go on.
    if (AS_DopeSheetDrawingObj* shown = level.GetDrawingAtFrame(frame); shown != nullptr && shown->GetDrawing() != nullptr)
        return false;
    // Decoded before the level is touched, so an unreadable image leaves cells and bank as they
    // were.
    std::unique_ptr<BM_UncompressedBitmap> pixels = readItemImage(item);
    if (pixels == nullptr) return false;
    // The drawing is made only once the image is known to be good; in paste mode 3 it only
    // joins the bank.
    const bool showIt = options.pasteMode != DS_PasteOptions::kDrawingsOnly;
    // Exactly one cell is cleared, as an item holds one image; the flag tells ClearCells whether
    // the paste is an insert.
    if (showIt) level.ClearCells(frame, options.pasteMode == DS_PasteOptions::kInsert, 1);
    const std::int32_t drawingId = level.CreateDrawingAuto();
    if (drawingId < 0) return false;
    if (showIt) level.SetCell(drawingId, frame);
    if (AS_DopeSheetDrawingObj* drawing = level.GetDrawingById(drawingId))
        drawing->SetDrawing(GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(std::make_unique<BM_KwyBitmap>(std::move(pixels))));
    // In drawings-only mode the call succeeds with 0 filled, so callers must not take 0 for a
    // failure.
    filled = showIt ? 1 : 0;
    return true;
}

bool DD_FillMediaLinkLevel(TB_Node& item, AS_MediaLinkLevelObj& level, std::int32_t frame,
                           const DS_PasteOptions& options, std::int32_t& filled) {
    filled = 0;
    if (frame < 0) return false;
    // The item's media takes its scene from the library node the first time it is placed: a
    // media never shown before would otherwise be refused as not loaded.
    AS_MediaManager* manager = level.GetMediaManager();
    // Drawings-only mode shows nothing at the frame, so the media is not loaded for it. The
    // outcome of the loading is ignored, and InsertMedia decides on the result.
    if (manager != nullptr && options.pasteMode != DS_PasteOptions::kDrawingsOnly)
        if (AS_MediaObj* media = manager->GetOrCreateForTemplate(item)) (void)media->EnsureLoaded();
    return level.InsertMedia(item, frame, options, filled);
}

bool DD_FillSoundLevel(TB_Node& item, AS_SoundLevel& level, std::int32_t frame, const DS_PasteOptions& options,
                       std::int32_t& filled) {
    filled = 0;
    const std::vector<std::uint8_t> bytes = item.GetData();
    if (bytes.empty() || frame < 0) return false;
    return level.InsertSoundBytes(bytes, item.GetName(), frame, options, filled);
}

// Works in two steps, first the parent, then the position among the entries. With column 2 the
// target position is 3: the level takes the parent of the entry now at 3 and moves behind the
// entry at 2.
void DD_PlaceDroppedLevel(const AS_DopeSheetLevelObj& level, AS_CompositionOrder& order, std::int32_t view,
                          std::int32_t column, bool asChildren) {
    const std::int32_t count = order.GetViewCount(view);
    std::int32_t at = column + 1;
    std::int32_t parent = -1;
    // Children dropped at column -1 have no entry to go under, so the level goes to the end of the
    // view without a new parent.
    if (asChildren && column == -1) {
        at = count;
    } else if (asChildren) {
        parent = order.ToOrderIndex(view, column + 1);
    } else if (at < count) {
        // At the end of the view there is no following entry to take a parent from, and the level
        // keeps the one it has.
        parent = order.GetParentIndex(order.ToOrderIndex(view, at));
    }
    const std::int32_t levelIndex = order.FindLevelIndex(level.GetId());
    if (levelIndex < 0) return;
    // The level is already in the order and may itself be the entry found as parent; it must not
    // be put under itself.
    if (parent >= 0 && parent != levelIndex) (void)order.Reparent(levelIndex, parent);
    // Looked up again because Reparent can have moved the entry.
    const std::int32_t index = order.FindLevelIndex(level.GetId());
    // The level already stands at the target position, or in the next test directly before it.
    // Moving it would be needless, or would mean moving it behind itself.
    if (at < count && order.ToOrderIndex(view, at) == index) return;
    if (at >= 1 && order.ToOrderIndex(view, at - 1) == index) return;
    // MoveEntry's last argument chooses the side: false puts the level behind the given entry,
    // true in front of it. Only position 0, from column -1, needs the front, as no entry precedes
    // it.
    if (at >= 1) {
        const std::int32_t after = order.ToOrderIndex(view, at - 1);
        if (after >= 0) (void)order.MoveEntry(index, after, false);
    } else if (const std::int32_t first = order.ToOrderIndex(view, 0); first >= 0) {
        (void)order.MoveEntry(index, first, true);
    }
}
