#pragma once
#include <cstdint>
#include <memory>

class AS_CellIterator;
class AS_PegLevelBase;
class C3DFunction;
class CAnimationSetObj;
class CFunctionBase;
class UT_ComplexCommand;

// The peg channels a key edit of the timeline touches: position is the motion path, rotation
// and skew their functions, scaling both scale functions.
struct SP_KeyChannels {
    bool position = true;
    bool rotation = true;
    bool scaling = true;
    bool skew = true;

    bool operator==(const SP_KeyChannels&) const = default;
};

// Key edits of the peg side of a level at a scene frame. Each builder changes copies of the
// chosen functions, performs one peg update per changed copy at once and returns the undo
// commands of those updates in one complex command, which the caller records as one step
// (already performed); null when there is nothing to do. They work in the scene of a current
// cell: the global one in the current project unless the caller gives its own (a view with a
// cell iterator of its own, and its project). New keys take the "Scene" preferences
// "useLinearSpline" and, for paths, the constantInterval given.

// Adds keys at the frame in the cell (frame, column of view kind 1): with left or right a
// hold key beside it makes the value stay flat up to it (dropped at the peg's first and last
// frames). A frame outside the peg's frames lengthens the peg to it.
[[nodiscard]] std::unique_ptr<UT_ComplexCommand> SP_AddKeyframes(std::int32_t frame, std::int32_t column, bool atFrame,
                                                                 bool left, bool right, bool motion, bool rotation,
                                                                 bool scale, bool skew, bool velocity, bool pivot,
                                                                 bool constantInterval,
                                                                 CAnimationSetObj* project = nullptr,
                                                                 const AS_CellIterator* cell = nullptr);
// Removes the keys at the frame of the level at a composition-order entry; removing at the
// peg's first or last frame moves its start or end to the nearest remaining key.
[[nodiscard]] std::unique_ptr<UT_ComplexCommand> SP_RemoveKeyframes(std::int32_t frame, std::int32_t entry,
                                                                    bool motion, bool rotation, bool scale, bool skew,
                                                                    bool velocity, bool pivot,
                                                                    CAnimationSetObj* project = nullptr,
                                                                    const AS_CellIterator* cell = nullptr);
// Makes the neighbouring keys on the chosen sides take the value of the key at the frame
// (removing the keys in between that already had it). The skew follows only when motion,
// rotation and scale are all chosen.
[[nodiscard]] std::unique_ptr<UT_ComplexCommand> SP_UniformKeyframes(std::int32_t frame, std::int32_t entry, bool left,
                                                                     bool right, bool motion, bool rotation, bool scale,
                                                                     CAnimationSetObj* project = nullptr,
                                                                     const AS_CellIterator* cell = nullptr);
// Adds to the command (not performed) the peg updates that set the constant-interval flag of
// the keys at a frame relative to the peg's start.
void SP_SetConstantInterval(AS_PegLevelBase& peg, std::int32_t localFrame, bool constant, bool motion, bool rotation,
                            bool scale, bool skew, UT_ComplexCommand& command,
                            CAnimationSetObj* project = nullptr);

// ---- The steps, on a function or path of its own. Frames are relative to the peg's start.
void SP_AddKeyToFunction(CFunctionBase& function, std::int32_t frame, bool left, bool right);
void SP_AddKeyToPath(C3DFunction& path, std::int32_t frame, bool left, bool right, bool constantInterval);
void SP_UniformFunction(CFunctionBase& function, std::int32_t frame, bool left, bool right);
void SP_UniformPath(C3DFunction& path, std::int32_t frame, bool left, bool right);
