#pragma once
#include "platform/UT_Command.h"

#include <cstdint>
#include <memory>

class AS_PegLevelBase;
class C3DFunction;
class CAnimationSetObj;
class CFunctionBase;
class UT_ComplexCommand;

// The peg channels a key edit touches: position is the motion path (and, for uniform keys,
// its velocity), rotation and skew their functions, scaling both scale functions.
struct SP_KeyChannels {
    bool position = true;
    bool rotation = true;
    bool scaling = true;
    bool skew = true;

    bool operator==(const SP_KeyChannels&) const = default;
};

// What one key edit does at a frame of a peg side.
enum class SP_KeyEdit : std::int32_t {
    kAdd = 0,       // a key with the value the channel has there
    kRemove = 1,    // the key there
    kUniform = 2,   // the segments before (left) and after (right) the key become straight
    kConstant = 3,  // the segment the frame lies in holds (or stops holding) its value
};

// One key edit of the peg side of an element, by level id in a scene. Executing it notes the
// peg's functions, paths, start, length and loop, applies the edit and answers a command that
// puts all of them back (whose own inverse puts back the edited ones); null when the element
// has no peg side or the edit changed nothing. The frame is a scene frame for add, remove and
// uniform, and relative to the peg's start for the constant change.
class SP_PegKeysCommand : public UT_Command {
public:
    SP_PegKeysCommand(CAnimationSetObj* project, std::int32_t sceneNumber, std::int32_t levelId, SP_KeyEdit edit,
                      std::int32_t frame, SP_KeyChannels channels);
    ~SP_PegKeysCommand() override;

    // left and right of the uniform edit; on or off of the constant change.
    void SetSides(bool left, bool right) noexcept {
        m_left = left;
        m_right = right;
    }
    void SetConstant(bool constant) noexcept { m_constant = constant; }
    // Hold keys for added keys (the preferences' constant-key setting).
    void SetHoldNewKeys(bool hold) noexcept { m_holdNewKeys = hold; }

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override;

private:
    [[nodiscard]] bool Apply(AS_PegLevelBase& peg);

    CAnimationSetObj* m_project = nullptr;  // not owned
    std::int32_t m_sceneNumber = -1;
    std::int32_t m_levelId = -1;
    SP_KeyEdit m_edit = SP_KeyEdit::kAdd;
    std::int32_t m_frame = 0;
    SP_KeyChannels m_channels;
    bool m_left = false;
    bool m_right = false;
    bool m_constant = false;
    bool m_holdNewKeys = false;
};

// Keys the chosen channels of the element at a composition index of the current scene at a
// scene frame, lengthening its peg side to reach the frame; the undo command, or null when
// nothing changed. holdNewKeys: the preferences' constant-key setting.
[[nodiscard]] std::unique_ptr<UT_Command> SP_AddKeyframeCommand(CAnimationSetObj* project, std::int32_t frame,
                                                                std::int32_t entry, SP_KeyChannels channels,
                                                                bool holdNewKeys);
// Removes the keys of the chosen channels at a scene frame; the undo command or null.
[[nodiscard]] std::unique_ptr<UT_Command> SP_RemoveKeyframeCommand(CAnimationSetObj* project, std::int32_t frame,
                                                                   std::int32_t entry, SP_KeyChannels channels);
// Straightens the segments on the chosen sides of the keys at a scene frame; the skew is not
// touched. The undo command or null.
[[nodiscard]] std::unique_ptr<UT_Command> SP_UniformKeyframeCommand(CAnimationSetObj* project, std::int32_t frame,
                                                                    std::int32_t entry, bool left, bool right,
                                                                    bool position, bool rotation, bool scaling);
// Adds to the complex command the change that makes the chosen channels of a peg hold (or
// interpolate, constant false) over the segment at a frame relative to the peg's start.
void SP_SetConstantInterval(CAnimationSetObj* project, std::int32_t levelId, std::int32_t frame, bool constant,
                            SP_KeyChannels channels, UT_ComplexCommand& complex);
