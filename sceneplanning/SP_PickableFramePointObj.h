#pragma once
#include "render/views/SP_PickableObj.h"

#include <cstdint>

class AS_DopeSheetLevelObj;
class AS_PegLevelBase;

// A frame mark on a peg's motion path, or with frame kPositionMarker the marker of the peg's
// position at the current frame. A non-zero key index makes it a key-frame point.
class SP_PickableFramePointObj : public SP_PickableObj {
public:
    static constexpr std::int32_t kPositionMarker = -2;

    SP_PickableFramePointObj(AS_DopeSheetLevelObj* peg, std::int32_t frame, std::int32_t keyIndex);

    void Visit(SP_CanvasTool* tool) override;
    [[nodiscard]] int QueryCursorId(SP_CanvasTool* tool) override;
    [[nodiscard]] int GetRank() const override { return 3; }
    [[nodiscard]] AS_DopeSheetLevelObj* GetLevel() const noexcept { return m_peg; }
    // The level's peg side; null for a level without one.
    [[nodiscard]] AS_PegLevelBase* GetPegBase() const noexcept { return m_pegBase; }
    [[nodiscard]] std::int32_t GetKeyIndex() const noexcept { return m_keyIndex; }
    [[nodiscard]] std::int32_t GetFrame() const noexcept { return m_frame; }

private:
    AS_DopeSheetLevelObj* m_peg;
    AS_PegLevelBase* m_pegBase;
    std::int32_t m_keyIndex;
    std::int32_t m_frame;
};
