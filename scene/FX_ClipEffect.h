#pragma once
#include "scene/FX_Base.h"

#include <cstdint>

// An effect whose parameter group's first drawing masks the other elements under it. It has
// no data and no duration. Persistent type 501, "FX_ClipEffect".
class FX_ClipEffect : public FX_Base {
public:
    static constexpr std::uint16_t kTypeId = 501;

    void Load(DB_Archive& /*archive*/) override {}
    void Store(DB_Archive& /*archive*/) override {}

    // The mask's parameter group.
    [[nodiscard]] std::vector<UT_String> GetParameterNames() const override;
    [[nodiscard]] bool IsMask() const override { return true; }
    [[nodiscard]] UT_String GetDisplayName() const override;
    [[nodiscard]] bool HasDuration() const override { return false; }
    [[nodiscard]] std::int32_t GetKind() const override { return kClipKind; }
    [[nodiscard]] bool IsKeyFrame(double /*frame*/) const override { return false; }
    [[nodiscard]] bool CanClone() const override { return false; }
};
