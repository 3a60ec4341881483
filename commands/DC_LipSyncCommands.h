#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_SoundClip;
class CLipSyncProgressCallBack;

// The lip-sync commands change the track of the clip that contains the current frame of
// their cell's sound element, and broadcast kind 1, code 13 with the element when notifying.
// Each returns null when the cell no longer shows a sound element.

// Shows the track (with a progress callback; a track without mouth shapes is computed
// first) or hides it (without one). The inverse gives the shown flag back: undoing a hide
// shows the track again, without computing shapes.
class DC_ShowHideLipSyncCommand : public DC_Command {
public:
    DC_ShowHideLipSyncCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell,
                              CLipSyncProgressCallBack* progress, std::int32_t sceneNumber);
    ~DC_ShowHideLipSyncCommand() override;

    void RestoreContext() override;
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override { return 104; }

private:
    AS_CellIterator m_cell;
    CLipSyncProgressCallBack* m_progress;  // not owned; null hides
    bool m_showOnly = false;               // an undo of a hide: shows, never computes
};

// Computes the clip's mouth shapes again (recompute mode), or puts back a snapshot of its
// codes, names and automatic flag (restore mode). The inverse restores the snapshot taken
// before the change, so undo gives back the typed names and redo the computed shapes
// without running the recogniser again.
class DC_RecomputeLipSyncCommand : public DC_Command {
public:
    // Recompute mode; takes the snapshot at once.
    DC_RecomputeLipSyncCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell,
                               std::int32_t sceneNumber, CLipSyncProgressCallBack* progress);
    ~DC_RecomputeLipSyncCommand() override;

    void RestoreContext() override;
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override;

    [[nodiscard]] bool IsRecomputing() const noexcept { return m_recompute; }

private:
    void TakeSnapshot();

    AS_CellIterator m_cell;
    CLipSyncProgressCallBack* m_progress;  // not owned
    bool m_recompute = true;
    std::vector<std::uint8_t> m_codes;
    std::vector<UT_String> m_names;
    bool m_automatic = false;
};

// Sets the mouth-shape code of the cell's frame, clearing the automatic flag (set again when
// keep-automatic is set and the codes cover the clip). Reads the old code and automatic flag
// at construction; the inverse sets them back.
class DC_SetLipSyncUserInfoCommand : public DC_Command {
public:
    DC_SetLipSyncUserInfoCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell,
                                 std::int32_t code, bool keepAutomatic, std::int32_t sceneNumber);
    ~DC_SetLipSyncUserInfoCommand() override;

    void RestoreContext() override;
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override { return 4; }

    // The code stored for the frame, 0 when it has none.
    [[nodiscard]] std::int32_t GetOldCode() const noexcept { return m_oldCode; }
    [[nodiscard]] bool GetOldAutomatic() const noexcept { return m_oldAutomatic; }
    // Whether executing would change the code as read (a 0 reads as X): the dope sheet
    // submits only then.
    [[nodiscard]] bool ChangesCode() const noexcept { return readAs(m_oldCode) != readAs(m_code); }

private:
    [[nodiscard]] static std::int32_t readAs(std::int32_t code) noexcept { return code == 0 ? 8 : code; }

    AS_CellIterator m_cell;
    std::int32_t m_code;
    bool m_keepAutomatic;
    std::int32_t m_oldCode;
    bool m_oldAutomatic;
};

// Sets the name of the cell's frame; the inverse sets the restore name.
class DC_SetLipSyncNameCommand : public DC_Command {
public:
    DC_SetLipSyncNameCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell,
                             const UT_String& restoreName, const UT_String& newName, std::int32_t sceneNumber);
    ~DC_SetLipSyncNameCommand() override;

    void RestoreContext() override;
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override;

private:
    AS_CellIterator m_cell;
    UT_String m_restoreName;
    UT_String m_newName;
};
