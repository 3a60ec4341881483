#pragma once
#include "persistence/CPersistentObjBase.h"

// An element effect held by the shared content of an effect level (colour transform, clip,
// drop shadow). Here only what the shared content asks of it; the kinds fill it in.
class FX_Base : public CPersistentObjBase {
public:
    FX_Base() = default;
    FX_Base(const FX_Base&) = delete;
    FX_Base& operator=(const FX_Base&) = delete;
    ~FX_Base() override = default;

    // Whether the effect lasts a number of frames (the content's frame count).
    [[nodiscard]] virtual bool HasDuration() const = 0;
    // Whether the effect has a key at the frame.
    [[nodiscard]] virtual bool IsKeyFrame(double frame) const = 0;
};
