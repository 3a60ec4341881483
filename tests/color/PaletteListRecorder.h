/*
 * Copies each palette list notification into a vector as it arrives, so that a test can compare
 * the codes or the full data afterwards.
 */
#pragma once
#include "color/CM_PaletteListObserverInterface.h"

#include <cstdint>
#include <vector>

// Keeps every notification a palette list sends, in order.
struct PaletteListRecorder final : CM_PaletteListObserverInterface {
    std::vector<CM_PaletteListData> seen;
    void Update(const CM_PaletteListData& data) override { seen.push_back(data); }
    [[nodiscard]] std::vector<std::int32_t> codes() const {
        std::vector<std::int32_t> result;
        for (const auto& data : seen) result.push_back(data.code);
        return result;
    }
};
