/*
 * Stands for an effect in a picking pass; the constructor takes a level of any kind, so the caller
 * tests for an effect first.
 */
#pragma once
#include "sceneplanning/SP_PickableLevelObj.h"

// An effect level.
class SP_PickableEffectLevelObj : public SP_PickableLevelObj {
public:
    explicit SP_PickableEffectLevelObj(AS_DopeSheetLevelObj* effect) noexcept : m_effect(effect) {}

    void Visit(SP_CanvasTool* tool) override;
    [[nodiscard]] int QueryCursorId(SP_CanvasTool* tool) override;
    [[nodiscard]] AS_DopeSheetLevelObj* GetLevel() const override { return m_effect; }

private:
    AS_DopeSheetLevelObj* m_effect;
};
