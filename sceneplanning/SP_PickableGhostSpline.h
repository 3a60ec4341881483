#pragma once
#include "render/views/SP_PickableObj.h"

class AS_DopeSheetLevelObj;

// The ghost path a peg's motion path makes through one of its child elements. Only the
// select tool takes it; for that tool it ranks with the path points.
class SP_PickableGhostSpline : public SP_PickableObj {
public:
    SP_PickableGhostSpline(AS_DopeSheetLevelObj* peg, AS_DopeSheetLevelObj* element) noexcept
        : m_peg(peg), m_element(element) {}

    void Visit(SP_CanvasTool* tool) override;
    [[nodiscard]] int QueryCursorId(SP_CanvasTool* tool) override;
    [[nodiscard]] AS_DopeSheetLevelObj* GetLevel() const noexcept { return m_peg; }
    [[nodiscard]] AS_DopeSheetLevelObj* GetElement() const noexcept { return m_element; }

private:
    AS_DopeSheetLevelObj* m_peg;
    AS_DopeSheetLevelObj* m_element;
};
