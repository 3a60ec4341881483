#pragma once
#include "scene/FX_Base.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class CFunctionBase;

// An effect that multiplies each colour channel of the elements under it and adds an offset
// (0..255 scale), the eight values animated over the effect's frames by linear
// interpolation functions. With flatten set the elements are composed into one image first
// and the transform applies to it. Persistent type 500, "FX_ColorTransform".
// Invariant: every channel holds a CInterpolation with the no-hold flag set.
class FX_ColorTransform : public FX_Base {
public:
    static constexpr std::uint16_t kTypeId = 500;
    // Files after this version store the flatten flag.
    static constexpr std::int32_t kFlattenVersion = 53;
    // A new transform's last key frame: it lasts 20 frames.
    static constexpr std::int16_t kDefaultLastKey = 19;

    // Channel order of the stored form.
    enum Channel : std::size_t {
        kMultRed,
        kMultGreen,
        kMultBlue,
        kMultAlpha,
        kAddRed,
        kAddGreen,
        kAddBlue,
        kAddAlpha,
        kChannelCount
    };

    // Multipliers 1 and offsets 0, keyed at frames 0 and 19.
    FX_ColorTransform();
    ~FX_ColorTransform() override;

    // The eight functions as objects, then flatten (bool, only after version 53). An object
    // that is no CInterpolation leaves its channel as it was.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] UT_String GetDisplayName() const override;
    [[nodiscard]] bool HasDuration() const override { return true; }
    // Resizes every channel to the frames holding its end values; channels that gain keys
    // keep one at the old last key frame.
    void SetLength(std::int32_t frames) override;
    [[nodiscard]] std::int32_t GetKind() const override { return kColorTransformKind; }
    // The red multiplier's length: its last key frame + 1, 0 without keys.
    [[nodiscard]] std::int32_t GetKeyedLength() const override;
    // A red multiplier key lies exactly at the frame.
    [[nodiscard]] bool IsKeyFrame(double frame) const override;

    // Multipliers and offsets (red, green, blue, alpha) at the effect frame; frames before 0
    // read frame 0, frames past the keys the last key's values.
    void GetTransform(std::array<float, 4>& multipliers, std::array<float, 4>& offsets, double frame) const;
    // Keys every channel without a key at the frame with its current value there.
    void SetKeysAt(double frame);
    // Removes the key exactly at the frame from every channel that has one.
    void RemoveKeysAt(double frame);

    [[nodiscard]] const CFunctionBase* GetChannelFunction(Channel channel) const;
    // Takes the function when it is a CInterpolation (no-hold set) and destroys the one it
    // replaces; false, and nothing changes, for any other object.
    bool SetChannelFunction(Channel channel, std::unique_ptr<CFunctionBase> function);

    [[nodiscard]] bool GetFlatten() const noexcept { return m_flatten; }
    void SetFlatten(bool flatten) noexcept { m_flatten = flatten; }

private:
    std::array<std::unique_ptr<CFunctionBase>, kChannelCount> m_channels;
    bool m_flatten = false;
};
