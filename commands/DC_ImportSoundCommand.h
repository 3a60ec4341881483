#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"
#include "scene/MMX_SoundBufferSettings.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class AS_SoundClip;
class MMX_SoundData;

// Adds one clip to the sound element at the cell: the sound is kept by name and a copy of its
// bytes, so that it can be had again after the project's sounds dropped it. With a placement
// record the clip takes its frames and settings, otherwise it plays the whole sound from the
// frame. The inverse removes the clip. Broadcasts kind 3, code 24 when notifying.
class DC_ImportSoundCommand : public DC_Command {
public:
    DC_ImportSoundCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell, std::int32_t frame,
                          MMX_SoundData* sound, const MMX_SoundBufferSettings* placement, std::int32_t sceneNumber);
    ~DC_ImportSoundCommand() override;

    void RestoreContext() override;
    // The lip-sync track the added clip takes (the undo of a removal gives it back).
    void SetTrack(const AS_SoundClip& clip);
    // The undo of a removal: the clip (with a placement) goes back to this position of the
    // level's clip list, also where other clips cover its start.
    void SetListPosition(std::size_t position) { m_position = position; }
    // Null when the cell shows no sound element, no sound can be had or the frame is taken.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override { return 188; }

private:
    AS_CellIterator m_cell;
    std::int32_t m_frame = 0;
    UT_String m_name;
    std::vector<std::uint8_t> m_bytes;
    std::optional<MMX_SoundBufferSettings> m_placement;
    struct Track {
        std::vector<std::uint8_t> codes;
        std::vector<UT_String> names;
        bool complete = false;
        bool shown = false;
    };
    std::optional<Track> m_track;
    std::optional<std::size_t> m_position;
};

// Removes the clip that covers the frame of the sound element at the cell; the inverse puts
// it back with its frames and settings.
class DC_RemoveSoundCommand : public DC_Command {
public:
    DC_RemoveSoundCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell, std::int32_t frame,
                          std::int32_t sceneNumber);
    ~DC_RemoveSoundCommand() override;

    void RestoreContext() override;
    // Null when the cell shows no sound element or no clip covers the frame.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override { return 4; }
    // Removes the clip at this position of the level's clip list, when it covers the frame
    // (the redo of a removal, where clips may overlap).
    void SetListPosition(std::size_t position) { m_position = position; }

private:
    AS_CellIterator m_cell;
    std::int32_t m_frame = 0;
    std::optional<std::size_t> m_position;
};

// Adds a clip of the sound file at the cell's current frame of the sound element there; the
// undo command (a DC_RemoveSoundCommand), or null when nothing was added.
[[nodiscard]] std::unique_ptr<UT_Command> DC_ImportSoundAtCell(CAnimationSetObj* project, bool notify,
                                                               const AS_CellIterator& cell, const UT_String& file,
                                                               std::int32_t sceneNumber);
