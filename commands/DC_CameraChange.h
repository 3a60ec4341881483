#pragma once
#include <cstdint>

// What one camera change (DC_UpdateCameraCommand) changes; the values are the change kinds
// callers have always passed.
enum class DC_CameraChange : std::int32_t {
    kPosition = 0,
    kName = 1,
    kHeight = 2,       // of the frame
    kWidth = 3,        // of the frame
    kFieldOfView = 4,  // and whether it is static (staticFieldOfView)
    kStartFrame = 5,
    kDuration = 6,               // resizes the field-of-view function
    kUndoDuration = 7,           // puts the function's contents back
    kStartAndDuration = 8,       // resizes it and sets the start
    kUndoStartAndDuration = 9,   // puts its contents and the start back
};

// The form a change kind is passed and broadcast in.
[[nodiscard]] constexpr std::int32_t ToInt(DC_CameraChange change) noexcept {
    return static_cast<std::int32_t>(change);
}
