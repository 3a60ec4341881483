#pragma once
#include "commands/DC_InteractiveCommand.h"

// The scale tool's drag-time command for a level without a peg side: it keeps the picked
// handle and changes nothing. Handle parts: 0, 1 and 2 scale, 3 moves the scaling pivot.
class DC_InteractiveScaleCommand : public DC_InteractiveCommand {
public:
    static constexpr std::int32_t kPivotPart = 3;

    explicit DC_InteractiveScaleCommand(SPO_SettingsMgr* settings);
    ~DC_InteractiveScaleCommand() override;

    void SetPickedPart(std::int32_t part) override { m_pickedPart = part; }
    [[nodiscard]] std::int32_t GetPickedPart() const noexcept { return m_pickedPart; }

    // The scale step: both scale values at the scene frame.
    virtual void ScaleTo(double northSouth, double eastWest, std::int32_t frame);
    // The pivot step: the scaling pivot's new x and y at the scene frame.
    virtual void MovePivot(double x, double y, std::int32_t frame);
    [[nodiscard]] virtual AS_DopeSheetLevelObj* GetTarget() const { return nullptr; }

protected:
    std::int32_t m_pickedPart = -1;
};
