#pragma once
#include "scene/AS_CellIterator.h"

#include <cstdint>
#include <vector>

class AS_DopeSheetDrawingObj;
class CDopeSheetObj;
class CPersistentObjBase;

// Which drawing a drawing change concerns: scene number, level id, drawing id (-1 each when
// not set).
struct AS_DrawingReference {
    std::int32_t sceneNumber = -1;
    std::int32_t levelId = -1;
    std::int32_t drawingId = -1;

    bool operator==(const AS_DrawingReference&) const = default;
};

// One scene-change notification, built on the sender's stack and passed read-only to every
// observer. A kind says what changed and a code refines it; a new record is a scene-level
// change (kind 9) with the default code 39 and nothing else set. Pointers are not owned.
struct AS_DopeSheetUpdateData {
    // Kinds.
    static constexpr std::int32_t kLevelsChanged = 1;
    static constexpr std::int32_t kDrawingChanged = 2;
    static constexpr std::int32_t kCellsChanged = 3;
    static constexpr std::int32_t kLevelVisibilityChanged = 4;  // shown, hidden or switched
    static constexpr std::int32_t kTransformChanged = 5;        // element, peg, camera or motion path
    static constexpr std::int32_t kProjectPropertiesChanged = 6;
    static constexpr std::int32_t kDisplayChanged = 7;
    static constexpr std::int32_t kEffectChanged = 8;
    static constexpr std::int32_t kSceneChanged = 9;
    // Codes sent by the broadcaster's own operations.
    static constexpr std::int32_t kCodeFramesDeepCopied = 0;
    static constexpr std::int32_t kCodeSceneMadeCurrent = 5;
    static constexpr std::int32_t kCodeBeforeSceneMadeCurrent = 6;
    static constexpr std::int32_t kCodeTemplateNodeRenamed = 8;
    static constexpr std::int32_t kCodeLevelRemoved = 9;
    static constexpr std::int32_t kCodeSceneVisibility = 10;
    static constexpr std::int32_t kCodeLevelRenamed = 11;
    static constexpr std::int32_t kCodeLevelNoteChanged = 12;
    static constexpr std::int32_t kCodeLipSyncChanged = 13;
    static constexpr std::int32_t kCodeLevelsAdded = 14;
    static constexpr std::int32_t kCodeLevelCreated = 15;
    static constexpr std::int32_t kCodeLevelsRemoved = 16;
    static constexpr std::int32_t kCodeDrawingRenamed = 17;
    static constexpr std::int32_t kCodeDrawingChanging = 18;     // before its content changes or it goes
    static constexpr std::int32_t kCodeDrawingsCleared = 19;     // after content was dropped or drawings removed
    static constexpr std::int32_t kCodeDrawingRestored = 20;     // content or bank entry came back
    static constexpr std::int32_t kCodeDrawingsRestored = 21;
    static constexpr std::int32_t kCodeDrawingLockChanged = 22;
    static constexpr std::int32_t kCodeDrawingRemoved = 23;
    static constexpr std::int32_t kCodeCellsChanged = 24;
    static constexpr std::int32_t kCodeCellsRemoved = 25;
    static constexpr std::int32_t kCodeCellNoteChanged = 26;
    static constexpr std::int32_t kCodeLevelShown = 27;
    static constexpr std::int32_t kCodeDefault = 39;

    CDopeSheetObj* scene = nullptr;
    CPersistentObjBase* object = nullptr;        // the level or other persistent object concerned
    AS_DopeSheetDrawingObj* secondObject = nullptr;  // the drawing, for drawing changes
    AS_DrawingReference drawing;
    std::vector<std::int32_t> levelIds;          // level changes
    std::vector<std::int32_t> contentIds;        // ids of the levels' shared content
    AS_CellIterator cells;                       // cell changes: its selection holds the cells
    std::int32_t code = kCodeDefault;
    std::int32_t kind = kSceneChanged;
};
