#pragma once
#include "commands/DC_InteractiveCommand.h"

#include "functions/C3DPoint.h"

#include <array>

// Base of the select tool's drag-time commands: the drag step MoveTo takes the new absolute
// position of the dragged thing. A step that wrote into the model sets the changed flag, and
// End submits nothing while it is clear, so a press and release without a move leaves the
// history as it was. Positions are kept as the doubles the model holds, so that undo gives
// them back exactly.
class DC_InteractiveSelectCommand : public DC_InteractiveCommand {
public:
    // x (east-west), y (north-south), z (front-back).
    using Position = std::array<double, 3>;

    explicit DC_InteractiveSelectCommand(SPO_SettingsMgr* settings);
    ~DC_InteractiveSelectCommand() override;

    // Nothing here.
    virtual void MoveTo(const C3DPoint& position);
    // Whether the select tool may move the dragged thing along the depth axis in the camera view.
    [[nodiscard]] virtual bool AllowsDepthDrag() const;

    // Set by the select tool right after Begin: Alt was down at the press and no element's peg
    // ghost was picked.
    void SetDepthDrag(bool on) noexcept { m_depthDrag = on; }
    [[nodiscard]] bool IsDepthDrag() const noexcept { return m_depthDrag; }
    [[nodiscard]] const Position& GetStartPosition() const noexcept { return m_startPosition; }
    [[nodiscard]] bool IsChanged() const noexcept { return m_changed; }

protected:
    [[nodiscard]] static Position ToPosition(const C3DPoint& p) noexcept { return {p.x, p.y, p.z}; }

    Position m_startPosition{};
    C3DPoint m_ghostStart;
    bool m_depthDrag = false;
    bool m_changed = false;
};
