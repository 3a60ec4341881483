#pragma once
#include <cstdint>

// What one peg change (DC_UpdatePegCommand) changes. The values are the change kinds that
// callers and the command history have always used; the inverse of each kind is named in
// DC_UpdatePegCommand::InverseKind. "Hold repair": when the replaced function ended on a
// hold and the change does not keep the end as it is, the new one is made to end on a hold.
enum class DC_PegChange : std::int32_t {
    kOffsets = 0,                     // east-west, north-south and front-back offsets
    kLooped = 1,                      // loop on or off (enabled)
    kLoopType = 2,                    // loop mode (loopType)
    kLoopValue = 3,                   // loop value (value)
    kExtend = 4,                      // lengthen the animation to `length` at its end
    kUndoExtend = 5,                  // length and the function snapshot back
    kRotationFunction = 6,            // with hold repair
    kSkewFunction = 7,                // with hold repair
    kScaleNSFunction = 8,             // with hold repair
    kScaleEWFunction = 9,             // with hold repair; `proportional` copies it north-south
    kVelocityFunction = 10,
    kPivotPath = 11,                  // with hold repair
    kRotationFunctionAsIs = 12,       // no repair: the inverse of a rotation replacement
    kSkewFunctionAsIs = 13,
    kScaleNSFunctionAndVelocity = 14,
    kScaleEWFunctionAndVelocity = 15,
    kPivotPathAsIs = 16,
    kMotionPath = 17,                 // with hold repair
    kMotionPathAndVelocity = 18,
    kWholeTransform = 19,             // the five snapshot objects, with hold repair
    kWholeTransformAsIs = 20,         // the five snapshot objects and the velocity, no repair
    kStaticScaleEW = 21,
    kStaticScaleNS = 22,
    kStaticRotation = 23,             // degrees
    kStaticSkew = 24,
    kKeepProportions = 25,            // `proportional`
    kTiming = 26,                     // start, length, loop; `stretch` and `atStart`
    kUndoTiming = 27,
    kStartAndLength = 28,             // functions untouched
    kNothing = 29,                    // broadcast only
    kPivotAppliesToScaling = 30,      // `enabled`
    kReset = 31,
    kUndoReset = 32,
    kShiftKeys = 33,                  // the `shift…` functions' keys by `frame` less the start
    kUndoShiftKeys = 34,
    kGroupOnExport = 35,              // `enabled`
    kAddCompositeForGroup = 36,       // `enabled`
    kInsertFrames = 37,               // `length` frames at `frame`; negative removes
    kUndoInsertFrames = 38,
    kConstantZ = 39,                  // of a Catmull-Rom motion path (`enabled`)
};

// The stored and broadcast form of a change kind.
[[nodiscard]] constexpr std::int32_t ToInt(DC_PegChange change) noexcept { return static_cast<std::int32_t>(change); }
