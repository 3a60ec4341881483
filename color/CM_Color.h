#pragma once
#include "color/CM_ColorVersion.h"
#include "color/CM_GradientData.h"

#include "platform/CM_ColorRGBA.h"

#include <cstdint>
#include <span>
#include <vector>

// A solid colour or a linear or radial gradient, one stop vector per version. Invariants:
// the stop keys of a version are unique and none exceeds the key counter; a gradient's stops
// are sorted by position (an added stop goes after those of equal position); a solid colour
// holds its value as two equal stops at 0 and 1. Every colour registers a gradient shader in
// the canvas texture registry under a key of its own and removes it when it goes.
// Persistent type 121, "CM_Color"; owned by its palette, palette list, snapshot or picker.
class CM_Color : public CM_ColorVersion<std::vector<CM_GradientData>> {
public:
    static constexpr std::uint16_t kTypeId = 121;
    static constexpr std::int32_t kSolid = 0;
    static constexpr std::int32_t kLinear = 1;
    static constexpr std::int32_t kRadial = 2;
    static constexpr std::int32_t kTrailingListVersion = 57;  // a discarded list follows from here on

    using Stops = std::vector<CM_GradientData>;

    // Solid, one empty version under a new id (the archive's colour, replaced when it loads).
    CM_Color();
    // An empty version under the given version id.
    CM_Color(const UT_UniqueId& version, const UT_String& name, std::int32_t gradientType, const UT_UniqueId& id,
             bool keepId);
    ~CM_Color() override;

    // Gradient type, versions, name and id, and from version 57 on a list of (int32, id)
    // pairs that is read and dropped (written empty). The key counter is then raised above
    // every key read. Writing follows the archive's version as reading does.
    void Load(DB_Archive& archive) override;
    void StoreInOrder(DB_Archive& archive, std::span<const UT_UniqueId> order, const UT_UniqueId& current) override;

    [[nodiscard]] bool IsTexture() const override { return false; }
    // True when every stop of the version is fully opaque (a version without stops too).
    [[nodiscard]] bool IsOpaque(const UT_UniqueId& version) const override;

    [[nodiscard]] std::int32_t GetGradientType() const noexcept { return m_gradientType; }
    // Also tells the colour's gradient shader.
    void SetGradientType(std::int32_t type);
    [[nodiscard]] std::int32_t GetKeyCounter() const noexcept { return m_keyCounter; }
    [[nodiscard]] std::int32_t GetRenderKey() const noexcept { return m_renderKey; }

    // The version's stops, first to last; empty for a version the colour does not hold.
    [[nodiscard]] std::span<const CM_GradientData> GetGradientStops(const UT_UniqueId& version) const;
    // A copy of the stop with the key; the default stop when there is none.
    [[nodiscard]] CM_GradientData GetStopByKey(const UT_UniqueId& version, std::int32_t key) const;
    // The first stop's colour: the value of a solid colour (the default colour without stops).
    [[nodiscard]] CM_ColorRGBA GetColorValue(const UT_UniqueId& version) const;
    // The gradient's colour at t: the first stop's below 0, the last one's above 1, otherwise
    // each channel interpolated between the stops around t and truncated toward zero.
    [[nodiscard]] CM_ColorRGBA GetColorAt(const UT_UniqueId& version, double t) const;

    // Gives the stop a new key and adds it (creating the version); a solid colour also adds a
    // copy at position 1 under a second key. Returns the last key given.
    std::int32_t AddGradientStop(const UT_UniqueId& version, CM_GradientData stop);
    void RemoveGradientStop(const UT_UniqueId& version, std::int32_t key);
    // Overwrites the stop with the same key; the stops are sorted again when its position moved.
    void ReplaceGradientStop(const UT_UniqueId& version, const CM_GradientData& stop);
    // By ascending position: stable up to kInsertionSortLimit stops, an introspective sort above.
    void SortGradientStops(const UT_UniqueId& version);
    // The destination version takes the source colour's stops of the source version (which
    // must exist there) and its gradient type; the key counter rises above the source's.
    void CopyVersionFrom(const UT_UniqueId& destination, const UT_UniqueId& sourceVersion, const CM_Color& source);
    // Every version of the source, then the same counter rule.
    void CopyFrom(const CM_Color& source);

protected:
    void LoadValue(DB_Archive& archive, Stops& stops) override;
    void StoreValue(DB_Archive& archive, const Stops& stops) override;

private:
    static constexpr std::size_t kInsertionSortLimit = 32;
    static constexpr std::size_t kStoredStopBytes = 8 + 4 + 4;
    static constexpr std::size_t kTrailingPairBytes = 4 + 8;

    void RegisterShader();
    // Hands the gradient type to the registered gradient shader, which draws by it.
    void UpdateShaderKind() const;
    void RaiseKeyCounter(std::int32_t sourceCounter) noexcept;

    std::int32_t m_gradientType = kSolid;
    std::int32_t m_keyCounter = 0;
    std::int32_t m_renderKey = 0;
};
