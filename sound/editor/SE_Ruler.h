#pragma once
#include "sound/editor/SE_View.h"

#include <cstdint>

class SE_SoundLevelDlgData;

// The 22-pixel time strip at the top of the sound editor's two strips: a linear scale from
// pixels to values with ticks and labels spaced by the zoom. On the level strip it also shows
// the data's play range as a band with two diamond markers, which the user drags (on the
// pulse, one whole frame at a time). The buffer strip's ruler has no data and ignores presses.
class SE_Ruler : public SE_View {
public:
    static constexpr std::int32_t kRulerId = 0x52756C72;  // "Rulr"
    static constexpr std::int32_t kHeight = 22;
    // The range band and the markers run over these rows; presses between them grab a marker
    // closer than kMarkerReach pixels.
    static constexpr std::int32_t kMarkerTop = 4;
    static constexpr std::int32_t kMarkerBottom = 14;
    static constexpr std::int32_t kMarkerReach = 12;
    static constexpr std::uint32_t kBackground = 0x00C8D0D4;  // (212, 208, 200)
    static constexpr std::uint32_t kRangeBand = 0x00E6EDF2;   // (242, 237, 230)

    enum RangeDrag : std::int32_t { kNoDrag = 0, kDragStart = 1, kDragEnd = 2 };

    // Tick spacing: every multiplier steps a tick, every period-th tick a labelled major one.
    struct TickSpacing {
        std::int32_t multiplier = 1;
        std::int32_t period = 1;
    };
    // The spacing for the steps that fit in 40 pixels, n = ceil(40 / pixels per step).
    [[nodiscard]] static TickSpacing SpacingForSteps(std::int32_t n) noexcept;

    explicit SE_Ruler(SE_SoundLevelDlgData* data);

    void SetScale(float origin, float maximum, float pixelsPerStep, float valuePerStep, std::int32_t decimals) noexcept;
    void ShowRange(bool show);
    [[nodiscard]] std::int32_t ValueToPixel(float value) const noexcept;
    [[nodiscard]] float PixelToValue(float x) const noexcept;
    [[nodiscard]] TickSpacing GetTickSpacing() const noexcept;

    [[nodiscard]] float GetOrigin() const noexcept { return m_origin; }
    [[nodiscard]] float GetMaximum() const noexcept { return m_maximum; }
    [[nodiscard]] float GetPixelsPerStep() const noexcept { return m_pixelsPerStep; }
    [[nodiscard]] float GetValuePerStep() const noexcept { return m_valuePerStep; }
    [[nodiscard]] std::int32_t GetDecimals() const noexcept { return m_decimals; }
    [[nodiscard]] bool IsRangeShown() const noexcept { return m_showRange; }
    [[nodiscard]] std::int32_t GetRangeDrag() const noexcept { return m_rangeDrag; }

    void OnPulse() override;

protected:
    void FinishCreateSelf() override;
    void DrawSelf(PL_DeviceContext& context) override;
    void ClickSelf(std::int32_t x, std::int32_t y) override;
    void ClickReleaseSelf(std::int32_t x, std::int32_t y) override;

private:
    SE_SoundLevelDlgData* m_data = nullptr;  // not owned; none on the buffer strip
    float m_origin = 0.0f;
    float m_maximum = 0.0f;
    float m_pixelsPerStep = 0.0f;
    float m_valuePerStep = 0.0f;
    std::int32_t m_decimals = 0;
    bool m_showRange = false;
    std::int32_t m_rangeDrag = kNoDrag;
    std::int32_t m_lastValue = 0;
};
