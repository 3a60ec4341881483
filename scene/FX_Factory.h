#pragma once
#include "scene/FX_Base.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

// Makes the effects by factory code (6 colour transform, 7 clip, 8 drop shadow). One
// process-wide object without data, made on first use.
class FX_Factory {
public:
    static constexpr std::int32_t kColorTransformCode = 6;
    static constexpr std::int32_t kClipCode = 7;
    static constexpr std::int32_t kDropShadowCode = 8;

    [[nodiscard]] static FX_Factory& Instance();

    // A new effect of the code; null for any other code.
    [[nodiscard]] std::unique_ptr<FX_Base> Create(std::int32_t code) const;
    // The kinds' display names in code order: index + 6 is the code.
    [[nodiscard]] std::vector<UT_String> GetEffectNames() const;

private:
    FX_Factory() = default;
};
