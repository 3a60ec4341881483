/*
 * Animates a colour change through eight interpolation functions, four multipliers followed by
 * four offsets. Construction, loading, resizing and replacing a function each set no-hold again,
 * which keeps the class invariant. GetKeyedLength and IsKeyFrame ask the red multiplier alone on
 * behalf of all channels, while SetKeysAt and RemoveKeysAt run over every channel.
 */
#include "scene/FX_ColorTransform.h"

#include "functions/CInterpolation.h"

#include "persistence/DB_Archive.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Relies on the enum order: channels 0 to 3 multiply, 4 to 7 add.
[[nodiscard]] bool isMultiplier(std::size_t channel) { return channel < FX_ColorTransform::kAddRed; }

}  // namespace

FX_ColorTransform::FX_ColorTransform() {
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const double value = isMultiplier(i) ? 1.0 : 0.0;
        m_channels[i] =
            std::make_unique<CInterpolation>(static_cast<float>(value), 0, value, kDefaultLastKey, value);
        m_channels[i]->SetNoHold(true);
    }
}

FX_ColorTransform::~FX_ColorTransform() = default;

void FX_ColorTransform::Load(DB_Archive& archive) {
    // Read whole before anything changes.
    std::array<std::unique_ptr<CFunctionBase>, kChannelCount> loaded;
    for (auto& channel : loaded) {
        std::unique_ptr<CPersistentObjBase> object = archive.ReadNewObject();
        // An object of another class stays with the local pointer and is destroyed at the end of
        // the pass.
        if (auto* function = dynamic_cast<CInterpolation*>(object.get())) {
            (void)object.release();
            channel.reset(function);
        }
    }
    // The version test comes first so that no flag is read from an archive without one: version 53
    // skips the read, 54 makes it.
    const bool flatten = archive.GetVersion() > kFlattenVersion && archive.ReadBool();
    for (std::size_t i = 0; i < kChannelCount; ++i)
        if (loaded[i]) m_channels[i] = std::move(loaded[i]);
    for (auto& channel : m_channels) channel->SetNoHold(true);
    m_flatten = flatten;
}

void FX_ColorTransform::Store(DB_Archive& archive) {
    for (auto& channel : m_channels)
        if (!archive.WriteObject(*channel)) archive.ThrowUnexpectedData();
    if (archive.GetVersion() > kFlattenVersion) archive.WriteBool(m_flatten);
}

UT_String FX_ColorTransform::GetDisplayName() const {
    return UT_GetLocalizedString("IDS_FX_COLOR_TRANS", "DC_Effect_Strings");
}

std::int32_t FX_ColorTransform::GetKeyedLength() const { return m_channels[kMultRed]->GetLength(); }

bool FX_ColorTransform::IsKeyFrame(double frame) const { return m_channels[kMultRed]->GetKeyIndexAt(frame) != -1; }

void FX_ColorTransform::GetTransform(std::array<float, 4>& multipliers, std::array<float, 4>& offsets,
                                     double frame) const {
    const double end = m_channels[kAddRed]->GetLength();
    if (frame < 0.0) frame = 0.0;
    // With the default length of 20, frame 25 reads frame 19, the last key.
    if (frame > end) frame = end - 1.0;
    for (std::size_t i = 0; i < 4; ++i) {
        multipliers[i] = static_cast<float>(m_channels[kMultRed + i]->Evaluate(frame));
        offsets[i] = static_cast<float>(m_channels[kAddRed + i]->Evaluate(frame));
    }
}

void FX_ColorTransform::SetKeysAt(double frame) {
    const bool linear = PR_Preferences::Instance().GetUseLinearSpline();
    for (auto& channel : m_channels) {
        // Channels already keyed here keep their key as it is.
        if (channel->GetKeyIndexAt(frame) != -1) continue;
        channel->AddKey(linear, false, frame, channel->Evaluate(frame), true);
    }
}

void FX_ColorTransform::RemoveKeysAt(double frame) {
    for (auto& channel : m_channels) (void)channel->RemoveKeyAt(frame);
}

void FX_ColorTransform::SetLength(std::int32_t frames) {
    // Functions hold at most an int16 of frames.
    const auto length =
        static_cast<std::int16_t>(std::clamp<std::int32_t>(frames, 0, std::numeric_limits<std::int16_t>::max()));
    // Both values must be taken before the loop, because Resize changes the red multiplier they
    // come from. With the default keys lastKey is 20 - 1 = 19.
    const double lastKey = m_channels[kMultRed]->GetLength() - 1;
    const std::size_t keyCount = m_channels[kMultRed]->GetKeys().size();
    bool gainedKeys = false;
    for (auto& channel : m_channels) {
        channel->SetNoHold(true);
        channel->Resize(length, false, false, false);
        gainedKeys = gainedKeys || channel->GetKeys().size() > keyCount;
    }
    // SetKeysAt skips channels that still have a key at lastKey, so only those that lost it get
    // one.
    if (gainedKeys) SetKeysAt(lastKey);
}

const CFunctionBase* FX_ColorTransform::GetChannelFunction(Channel channel) const {
    return channel < kChannelCount ? m_channels[channel].get() : nullptr;
}

bool FX_ColorTransform::SetChannelFunction(Channel channel, std::unique_ptr<CFunctionBase> function) {
    // The cast also yields null for an empty pointer, so that is refused too; a refused object is
    // destroyed with the parameter.
    if (channel >= kChannelCount || dynamic_cast<CInterpolation*>(function.get()) == nullptr) return false;
    function->SetNoHold(true);
    m_channels[channel] = std::move(function);
    return true;
}
