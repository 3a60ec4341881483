#pragma once
#include "platform/UT_Command.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <optional>

class CAnimationSetObj;
class FX_DropShadow;

// The values of a drop shadow that a change carries: the origin, the images of the x and y
// unit vectors, the opacity (0 to 255), the colour (red in bits 0-7, green 8-15, blue 16-23)
// and whether the elements casting the shadow are hidden.
struct FX_DropShadowValues {
    double originX = 0.0;
    double originY = 0.0;
    double xAxisX = 1.0;
    double xAxisY = 0.0;
    double yAxisX = 1.0;
    double yAxisY = 1.0;
    std::int32_t alpha = 0;
    std::uint32_t color = 0;
    bool hideElements = false;

    bool operator==(const FX_DropShadowValues&) const = default;
};

// Changes the drop shadow of an effect level of the current scene: 0 to 3 one axis value
// (x axis x, x axis y, y axis x, y axis y), 4 and 5 the origin, 6 every value, 7 the
// opacity, 8 the colour, 9 hide elements. Execute broadcasts a transform change and returns
// the inverse, a change of the same kind holding the values as they were; the inverse also
// keeps the exact opacity it replaces, which the record's 0..255 cannot hold.
class FX_UpdateDropShadowCommand : public UT_Command {
public:
    static constexpr std::uint32_t kAllValues = 6;
    static constexpr std::uint32_t kKindCount = 10;

    FX_UpdateDropShadowCommand(CAnimationSetObj* project, std::int32_t levelId, std::uint32_t kind,
                               const FX_DropShadowValues& values, std::int32_t sceneNumber);

    // Null for an unknown kind, a level not found or an effect that is not a drop shadow.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override;

    // The shadow's values as a change carries them (the opacity truncated to 0..255).
    [[nodiscard]] static FX_DropShadowValues ReadValues(const FX_DropShadow& shadow);
    // The localised undo label of every drop-shadow change.
    [[nodiscard]] static UT_String GetLabel();
    [[nodiscard]] std::uint32_t GetKind() const noexcept { return m_kind; }
    [[nodiscard]] const FX_DropShadowValues& GetValues() const noexcept { return m_values; }
    // The opacity (0 to 1) that kinds 6 and 7 set in place of the record's.
    void SetExactAlpha(float alpha) noexcept { m_exactAlpha = alpha; }

private:
    std::uint32_t m_kind = kAllValues;
    FX_DropShadowValues m_values;
    std::int32_t m_levelId = -1;
    CAnimationSetObj* m_project = nullptr;  // not owned
    std::int32_t m_sceneNumber = -1;
    std::optional<float> m_exactAlpha;
};
