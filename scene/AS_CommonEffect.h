#pragma once
#include "scene/AS_CommonLevel.h"

#include <cstdint>
#include <memory>

class DB_Archive;
class FX_Base;

// The shared content of effect levels: the effect (owned, may be null) and how many frames
// it lasts when it has a duration. Persistent type 19, "AS_CommonEffect".
class AS_CommonEffect : public AS_CommonLevel {
public:
    static constexpr std::uint16_t kTypeId = 19;
    static constexpr std::int32_t kDefaultFrameCount = 20;

    AS_CommonEffect();
    AS_CommonEffect(const UT_String& name, std::int32_t contentId, std::unique_ptr<FX_Base> effect = nullptr);
    ~AS_CommonEffect() override;

    // The base fields, the frame count and the effect as an object. Content without an
    // effect has no stored form: Store then reports the loss to the current error collector
    // and throws DB_Exception before it writes anything.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    // Drag data: writing puts every field; reading keeps this content's name, counter and id
    // and takes the frame count and the effect.
    void StoreDragData(DB_Archive& archive);
    void LoadDragData(DB_Archive& archive);

    [[nodiscard]] std::int32_t GetFrameCount() const noexcept { return m_frameCount; }
    void SetFrameCount(std::int32_t count) noexcept {
        if (count != m_frameCount) m_frameCount = count;
    }
    [[nodiscard]] bool HasDuration() const;
    [[nodiscard]] bool IsKeyFrame(double frame) const;
    [[nodiscard]] FX_Base* GetEffect() const noexcept { return m_effect.get(); }
    void SetEffect(std::unique_ptr<FX_Base> effect);
    // Hands the effect over, leaving none.
    [[nodiscard]] std::unique_ptr<FX_Base> TakeEffect() noexcept;

private:
    // Frame count and effect; an object of another class leaves the effect null.
    void LoadOwnFields(DB_Archive& archive);
    void StoreOwnFields(DB_Archive& archive);

    std::unique_ptr<FX_Base> m_effect;
    std::int32_t m_frameCount = kDefaultFrameCount;
};
