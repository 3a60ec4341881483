#pragma once
#include "sceneplanning/SP_PickableLevelObj.h"

// An element level: a drawing, an image or a media clip.
class SP_PickableBaseLevelObj : public SP_PickableLevelObj {
public:
    explicit SP_PickableBaseLevelObj(AS_DopeSheetLevelObj* element) noexcept : m_element(element) {}

    void Visit(SP_CanvasTool* tool) override;
    [[nodiscard]] int QueryCursorId(SP_CanvasTool* tool) override;
    [[nodiscard]] AS_DopeSheetLevelObj* GetLevel() const override { return m_element; }

private:
    AS_DopeSheetLevelObj* m_element;
};
