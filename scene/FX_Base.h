#pragma once
#include "persistence/CPersistentObjBase.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <vector>

// An element effect held by the shared content of an effect level: how the elements under
// the effect in the element hierarchy are drawn (colour transform, clip, drop shadow). Owned
// by its AS_CommonEffect; the frame compositor and the scene renderer switch on GetKind.
class FX_Base : public CPersistentObjBase {
public:
    // Kind codes of GetKind.
    static constexpr std::int32_t kColorTransformKind = 0;
    static constexpr std::int32_t kClipKind = 2;
    static constexpr std::int32_t kDropShadowKind = 5;

    FX_Base() = default;
    FX_Base(const FX_Base&) = delete;
    FX_Base& operator=(const FX_Base&) = delete;
    ~FX_Base() override = default;

    // One name per parameter group the effect uses; none here.
    [[nodiscard]] virtual std::vector<UT_String> GetParameterNames() const { return {}; }
    // The first drawing inside the effect's parameter group masks the other elements.
    [[nodiscard]] virtual bool IsMask() const { return false; }
    // The localised name of the kind.
    [[nodiscard]] virtual UT_String GetDisplayName() const = 0;
    // Whether the effect is keyed over frames, so that an effect level showing it has a length.
    [[nodiscard]] virtual bool HasDuration() const = 0;
    // Makes the effect last that many frames; nothing here.
    virtual void SetLength(std::int32_t /*frames*/) {}
    [[nodiscard]] virtual std::int32_t GetKind() const = 0;
    // The frames its keys span (last key frame + 1); 0 here.
    [[nodiscard]] virtual std::int32_t GetKeyedLength() const { return 0; }
    // Whether the effect has a key at the effect frame.
    [[nodiscard]] virtual bool IsKeyFrame(double frame) const = 0;
    // Whether an effect level showing the effect may be cloned.
    [[nodiscard]] virtual bool CanClone() const { return true; }
};
