#pragma once
#include "sceneplanning/SP_PickableLevelObj.h"

#include <cstdint>

// A peg level, hit on its motion path (part 0) or its pivot path (part 1). Pegs outrank the
// elements and cameras next to them.
class SP_PickablePegLevelObj : public SP_PickableLevelObj {
public:
    SP_PickablePegLevelObj(AS_DopeSheetLevelObj* peg, std::int32_t part) noexcept : m_peg(peg), m_part(part) {}

    void Visit(SP_CanvasTool* tool) override;
    [[nodiscard]] int QueryCursorId(SP_CanvasTool* tool) override;
    [[nodiscard]] int GetRank() const override { return 2; }
    [[nodiscard]] AS_DopeSheetLevelObj* GetLevel() const override { return m_peg; }
    [[nodiscard]] std::int32_t GetPart() const noexcept { return m_part; }

private:
    AS_DopeSheetLevelObj* m_peg;
    std::int32_t m_part;
};
