#pragma once
#include "commands/DC_InteractiveCommand.h"

#include <array>
#include <utility>

class AS_EffectLevel;

// The shadow tool's drag-time command: moves the three points of a drop shadow (the images
// of the x and y unit vectors and the origin). End puts them back and submits one change of
// every value ("IDS_FXUI_CHANGE_DROP_SHADOW"), also when nothing moved. A level whose effect
// is not a drop shadow leaves the command inactive.
class DC_InteractiveShadowCommand : public DC_InteractiveCommand {
public:
    using Point = std::pair<double, double>;

    DC_InteractiveShadowCommand(SPO_SettingsMgr* settings, AS_EffectLevel* level);
    ~DC_InteractiveShadowCommand() override;

    void Begin(CAnimationSetObj* project, AS_DopeSheetLevelObj* level) override;
    void End(SP_ToolContext* context) override;
    void SetPickedPart(std::int32_t part) override { m_pickedPart = part; }
    [[nodiscard]] std::int32_t GetPickedPart() const noexcept { return m_pickedPart; }

    // The drag step: first (x axis), second (y axis) and third (origin) point.
    void SetShadowPoints(const Point& first, const Point& second, const Point& third);
    [[nodiscard]] AS_EffectLevel* GetEffectLevel() const noexcept { return m_level; }

private:
    std::int32_t m_pickedPart = -1;
    AS_EffectLevel* m_level = nullptr;  // not owned
    std::array<double, 6> m_snapshot{};  // first, second, third point (x, y each)
};
