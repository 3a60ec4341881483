#pragma once
#include "platform/UT_String.h"

#include <cstdint>

// The sample project that the introduction dialog opens: a ball bouncing twice on the ground,
// made with the program's own objects and written through the normal project save. The
// scene holds a ground element, a peg whose motion path gives the bounce (high at frames 0
// and 12, on the ground at frames 6 and 18) and, under the peg, the ball element with three
// drawings (round, stretched near the ground, squashed on it) exposed one per frame.
namespace SampleProject {

// Frames of the scene and of one bounce.
constexpr std::int32_t kFrameCount = 24;
constexpr std::int32_t kBounceFrames = 12;

// The element names and the ball's drawing names, in the order of the drawings.
inline constexpr char16_t kGroundName[] = u"Ground";
inline constexpr char16_t kPegName[] = u"Bounce";
inline constexpr char16_t kBallName[] = u"Ball";
inline constexpr const char16_t* kBallDrawings[] = {u"round", u"stretch", u"squash"};

// The index into kBallDrawings of the ball drawing exposed at a frame.
[[nodiscard]] std::int32_t BallDrawingAt(std::int32_t frame);
// The peg's height above the ground at a frame, in model units.
[[nodiscard]] double HeightAt(std::int32_t frame);

// Builds the sample and saves it as the project file at path (any file there is replaced).
// Needs the program's persistent types, an edition configuration and a running
// QCoreApplication. False, with the reason in error, when the project could not be written.
[[nodiscard]] bool Write(const UT_String& path, UT_String& error);

}  // namespace SampleProject
