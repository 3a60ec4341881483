#pragma once
#include "platform/UT_Command.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

class CAnimationSetObj;
class CFunctionBase;

// The key change a colour-transform edit carries: the value of the key at an absolute scene
// frame (-1: no key changes), on a copy of the channel's function as the edit saw it.
struct DC_ColorTransformKeyChange {
    std::int32_t frame = -1;
    double value = 0.0;
    const CFunctionBase* function = nullptr;  // not owned; the command clones it
};

// Changes one channel (0 to 7, in the colour transform's channel order) of the colour
// transform of an effect level of its scene (the current one for scene -1): a clone of the carried function, with
// the key at the frame set to the value when there is one, replaces the channel's function.
// Execute broadcasts kind 8, code 36 and returns the inverse, which puts the whole channel
// function back as it was. Restores the scene it was made in before it runs again.
class DC_UpdateColorTransformCommand : public UT_Command {
public:
    static constexpr std::int32_t kCodeChannelChanged = 36;

    DC_UpdateColorTransformCommand(CAnimationSetObj* project, std::int32_t levelId, std::uint32_t channel,
                                   const DC_ColorTransformKeyChange& change, std::int32_t sceneNumber);
    ~DC_UpdateColorTransformCommand() override;

    // Null for a channel out of range, a command without a function, a level not found or an
    // effect that is no colour transform.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override;

    // The localised undo label of every colour-transform value change.
    [[nodiscard]] static UT_String GetLabel();

private:
    std::uint32_t m_channel;
    std::int32_t m_frame;
    double m_value;
    std::unique_ptr<CFunctionBase> m_function;  // ours
    std::int32_t m_levelId;
    CAnimationSetObj* m_project;  // not owned
    std::int32_t m_sceneNumber;
};
