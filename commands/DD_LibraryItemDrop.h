#pragma once
#include "scene/DS_PasteOptions.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <span>

class AS_BitmapLevelObj;
class AS_CompositionOrder;
class AS_DopeSheetLevelObj;
class AS_MediaLinkLevelObj;
class AS_SoundLevel;
class CAnimationSetObj;
class CDopeSheetObj;
class DD_SharedCellsBankList;
class TB_Node;
class UT_Command;
class UT_Progress;

// Items of the template and art library put into a scene: a template's levels inserted and
// pasted like dropped cells, a Flash movie imported, and an image, sound or movie file made
// one new level of the matching kind, filled from the item's bytes and placed in the element
// hierarchy. The scene model builds the scene that shows a library item with
// DD_DropLibraryItem; the file drops use its pieces. GUI thread only.

// What an item is, as its file descriptor tells.
enum class DD_LibraryItemKind : std::int32_t { Template, Image, Sound, Movie, Other };

// The kind of a node by its kind code.
[[nodiscard]] DD_LibraryItemKind DD_GetLibraryItemKind(const TB_Node& node);

// The Flash import as the drops see it: the movie's bytes converted into a scene, with or
// without an undo step. The Flash import installs itself at start-up; without it no movie
// is imported.
class DD_FlashItemImporter {
public:
    virtual ~DD_FlashItemImporter() = default;
    // The movie converted into the scene under the name, nothing recorded; false when nothing
    // was converted (unreadable or protected bytes).
    [[nodiscard]] virtual bool ImportIntoScene(std::span<const std::uint8_t> bytes, const UT_String& name,
                                               CDopeSheetObj& scene) = 0;
    // The Flash import command run at once on the bytes; its inverse, or null when nothing
    // was imported (the command reports its own failures).
    [[nodiscard]] virtual std::unique_ptr<UT_Command> ImportAsCommand(std::span<const std::uint8_t> bytes,
                                                                      const UT_String& name, CDopeSheetObj& scene,
                                                                      CAnimationSetObj& project,
                                                                      UT_Progress* progress) = 0;

protected:
    DD_FlashItemImporter() = default;
    DD_FlashItemImporter(const DD_FlashItemImporter&) = default;
    DD_FlashItemImporter& operator=(const DD_FlashItemImporter&) = default;
};

// The installed Flash import; null when none. Not owned.
[[nodiscard]] DD_FlashItemImporter* DD_GetFlashItemImporter() noexcept;
void DD_InstallFlashItemImporter(DD_FlashItemImporter* importer) noexcept;

// Puts the item into the scene: a movie through DD_DropFlashItem, a template through
// DD_DropTemplateItem (levels created), any other item as one new level filled at the frame
// and placed at (view, column), or removed again when it cannot be filled. Nothing is
// recorded for undo. True when something was put into the scene.
bool DD_DropLibraryItem(TB_Node& item, CDopeSheetObj& scene, AS_CompositionOrder& order, CAnimationSetObj* project,
                        DD_LibraryItemKind kind, const DS_PasteOptions& options, std::int32_t view,
                        std::int32_t column, std::int32_t frame, bool asChildren);
// The movie's bytes imported into the scene under the item's name; true when the import
// worked and the scene has a level.
bool DD_DropFlashItem(TB_Node& item, CDopeSheetObj& scene);
// The template's levels inserted at (view, column) (new levels with create) and their frames
// pasted at the frame in overwrite mode, nothing recorded; the image files the template keeps
// are extracted first. False without both lists, or when the insertion or paste fails.
bool DD_DropTemplateItem(TB_Node& item, CDopeSheetObj& scene, AS_CompositionOrder& order, CAnimationSetObj* project,
                         bool create, std::int32_t view, std::int32_t column, std::int32_t frame, bool asChildren,
                         DD_SharedCellsBankList& banks, const DS_PasteOptions& options);
// A new level for the item, added to the scene under a unique variant of its name: a
// media-link level with link, else a sound level for a sound, a bitmap level for an image, a
// media-link level for a movie. Null for any other kind. Not owned: the scene keeps it.
AS_DopeSheetLevelObj* DD_CreateLevelForFile(TB_Node& item, CDopeSheetObj& scene, DD_LibraryItemKind kind, bool link);
// Places the item at the frame of the level by the level's class; filled receives the frames
// the item now fills (0 when nothing was placed). False for a level of another class.
bool DD_FillLevelFromItem(TB_Node& item, DD_LibraryItemKind kind, AS_DopeSheetLevelObj& level, std::int32_t frame,
                          const DS_PasteOptions& options, std::int32_t& filled, DD_SharedCellsBankList& banks);
// The item's bytes read as an image shown at the frame (1 frame filled, 0 in paste mode 3).
// False, changing nothing, when the level already shows a loaded drawing there, or the bytes
// give no image.
bool DD_FillBitmapLevel(TB_Node& item, AS_BitmapLevelObj& level, std::int32_t frame, const DS_PasteOptions& options,
                        std::int32_t& filled, DD_SharedCellsBankList& banks);
// The item placed as media at the frame, its media's scene loaded from the item first when it
// has none; filled receives the frames it covers.
bool DD_FillMediaLinkLevel(TB_Node& item, AS_MediaLinkLevelObj& level, std::int32_t frame,
                           const DS_PasteOptions& options, std::int32_t& filled);
// The item's bytes placed as a sound file named after the item at the frame.
bool DD_FillSoundLevel(TB_Node& item, AS_SoundLevel& level, std::int32_t frame, const DS_PasteOptions& options,
                       std::int32_t& filled);
// Moves the level to stand after view index column of the view (column -1 with asChildren:
// at the end); without asChildren it joins the parent of the entry it lands before, with
// asChildren (and a column) the level at view index column + 1 becomes its parent.
void DD_PlaceDroppedLevel(const AS_DopeSheetLevelObj& level, AS_CompositionOrder& order, std::int32_t view,
                          std::int32_t column, bool asChildren);
