#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_ViewPosition.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_DopeSheetLevelObj;

// Kind codes of the level creators.
inline constexpr std::int32_t kDC_VectorLevelKind = 0;
inline constexpr std::int32_t kDC_BitmapLevelKind = 1;
inline constexpr std::int32_t kDC_SoundLevelKind = 2;
inline constexpr std::int32_t kDC_PegLevelKind = 3;
inline constexpr std::int32_t kDC_CameraLevelKind = 4;
inline constexpr std::int32_t kDC_MediaLinkLevelKind = 5;

// Creates count levels of the kind in the scene, each under the scene's unique form of the
// base name and a new id, and appends their ids and shared-content ids to the lists. A peg
// takes the option as its pass length and starts with its visible flag cleared; a camera
// takes the option as its length (the default length below 2) and the size of the
// scene's default camera. Returns the first created level; null when nothing could be made
// (no levels asked for, an unknown kind, a failed creator, or an empty unique name, which
// also shows "IDS_DC_CANT_CREATE_LEVEL_WITH_NAME"). A failure part-way removes the levels
// made before it again and leaves the lists as they were, so the scene keeps no new level.
AS_DopeSheetLevelObj* DC_CreateLevels(CDopeSheetObj& scene, std::int32_t count, const UT_String& baseName,
                                      std::int32_t kind, std::int32_t option, std::vector<std::int32_t>& ids,
                                      std::vector<std::int32_t>& contentIds);

// Creates levels of one kind and places them, in creation order, directly in front of the
// level standing at a column of a view of the composition order (and under that level's
// parent). Sound levels are not placed. The inverse removes the new levels.
class DC_CreateLevelCommand : public DC_Command {
public:
    DC_CreateLevelCommand(CAnimationSetObj* project, bool notify, std::int32_t count, const UT_String& baseName,
                          std::int32_t kind, AS_ViewPosition column, std::int32_t option, std::int32_t sceneNumber);
    ~DC_CreateLevelCommand() override;

    // When notifying, moves the current cell to frame 0 of the first new level's column and
    // broadcasts kind 1, code 15 with the new ids and shared-content ids.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    // The inverse of the creation of the levels with these ids, made once they exist and
    // before they are placed: it puts the composition order of that moment back and then
    // removes the levels.
    [[nodiscard]] virtual std::unique_ptr<UT_Command> MakeUndoCommand(const std::vector<std::int32_t>& ids);

    [[nodiscard]] std::int32_t GetCount() const noexcept { return m_count; }
    [[nodiscard]] std::int32_t GetKind() const noexcept { return m_kind; }

protected:
    // The execution of both creation commands; with reparent and one level, the element at
    // the column becomes the new level's child (in view kind 1 only).
    [[nodiscard]] std::unique_ptr<UT_Command> CreateAndPlace(bool reparent);
    // The inverse with the order snapshot taken through these cells (bound to the scene).
    [[nodiscard]] std::unique_ptr<UT_Command> MakeRemovalWithOrder(const std::vector<std::int32_t>& ids,
                                                              const AS_CellIterator& cells);

private:
    // Moves the application's current cell to frame 0 of the level's column in the view.
    void MoveCurrentCellTo(std::int32_t levelId) const;

    std::int32_t m_count = 1;
    UT_String m_baseName;
    std::int32_t m_kind = kDC_VectorLevelKind;
    AS_ViewPosition m_column;
    std::int32_t m_option = 0;
};

// Creates one level at a column and makes the element that stood there its child (a new peg
// above an element). Its order snapshot is taken through the caller's cells.
class DC_CreateLevelReparentCommand : public DC_CreateLevelCommand {
public:
    DC_CreateLevelReparentCommand(CAnimationSetObj* project, bool notify, const UT_String& baseName, std::int32_t kind,
                                  AS_ViewPosition column, std::int32_t option, const AS_CellIterator& cells,
                                  std::int32_t sceneNumber);
    ~DC_CreateLevelReparentCommand() override;

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::unique_ptr<UT_Command> MakeUndoCommand(const std::vector<std::int32_t>& ids) override;
    void RestoreContext() override;

private:
    AS_CellIterator m_cells;
};

// Creates effect levels of one effect type, each with one parameter-group level per
// parameter group of its effect, made visible and children of the effect. The inverse
// removes them all.
class DC_CreateEffectCommand : public DC_Command {
public:
    DC_CreateEffectCommand(CAnimationSetObj* project, bool notify, const UT_String& baseName, std::int32_t count,
                           std::int32_t effectType, std::int32_t sceneNumber);
    ~DC_CreateEffectCommand() override;

    // Fails (null) for an unknown effect type, a count below 1 or an empty unique name (shown
    // as for levels); a failure part-way removes what was made before it again. When
    // notifying, broadcasts kind 1, code 15.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

private:
    UT_String m_baseName;
    std::int32_t m_effectType = 0;
    std::int32_t m_count = 1;
};
