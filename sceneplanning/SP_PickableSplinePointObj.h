/*
 * Carries a hit on one control point to the tool, with the peg beside the index because an index
 * has no meaning without its path.
 */
#pragma once
#include "render/views/SP_PickableObj.h"

#include <cstdint>

class AS_DopeSheetLevelObj;

// A control point of a peg's motion path. Path points outrank everything else.
class SP_PickableSplinePointObj : public SP_PickableObj {
public:
    SP_PickableSplinePointObj(AS_DopeSheetLevelObj* peg, std::int32_t pointIndex) noexcept
        : m_peg(peg), m_pointIndex(pointIndex) {}

    void Visit(SP_CanvasTool* tool) override;
    [[nodiscard]] int QueryCursorId(SP_CanvasTool* tool) override;
    // Above the 2 of a peg level, so a point wins over the path it lies on.
    [[nodiscard]] int GetRank() const override { return 3; }
    [[nodiscard]] AS_DopeSheetLevelObj* GetLevel() const noexcept { return m_peg; }
    [[nodiscard]] std::int32_t GetPointIndex() const noexcept { return m_pointIndex; }

private:
    AS_DopeSheetLevelObj* m_peg;
    std::int32_t m_pointIndex;
};
