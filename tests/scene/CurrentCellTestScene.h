#pragma once
#include "tests/scene/SceneTestLevels.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A level of any kind exposed from first to last (nothing when first is -1), named "Level",
// whose shared content has an id of its own (the level's id plus 1000).
class ExposedLevel : public TestLevel {
public:
    ExposedLevel(std::int32_t id, std::int32_t kind, std::int32_t first = -1, std::int32_t last = -1)
        : TestLevel(id, kind, first, last) {
        SetName(u"Level");
    }

    std::int32_t GetCommonId() const override { return GetId() + 1000; }
    UT_String GetDisplayName() const override { return GetName() + u" (shown)"; }
};

// One scene whose levels are given in column order (view kind 1).
class CurrentCellTest : public ::testing::Test {
protected:
    static constexpr std::int32_t kDrawing = AS_DopeSheetLevelObj::kVectorDrawing;
    static constexpr std::int32_t kBitmap = AS_DopeSheetLevelObj::kBitmapDrawing;
    static constexpr std::int32_t kSound = AS_DopeSheetLevelObj::kSound;
    static constexpr std::int32_t kPeg = AS_DopeSheetLevelObj::kPeg;
    static constexpr std::int32_t kCamera = AS_DopeSheetLevelObj::kCamera;
    static constexpr std::int32_t kMedia = AS_DopeSheetLevelObj::kMediaLink;
    static constexpr std::int32_t kEffect = AS_DopeSheetLevelObj::kEffect;
    static constexpr std::int32_t kParamGroup = AS_DopeSheetLevelObj::kParamGroup;

    struct LevelSpec {
        std::int32_t id;
        std::int32_t kind;
        std::int32_t first = -1;
        std::int32_t last = -1;
    };

    CurrentCellTest() { scene.Init(1, u"Scene", nullptr); }

    // The scene puts each new level in front, so they go in last first.
    void AddLevels(const std::vector<LevelSpec>& levels) {
        for (auto level = levels.rbegin(); level != levels.rend(); ++level)
            scene.AddLevel(std::make_unique<ExposedLevel>(level->id, level->kind, level->first, level->last));
    }
    [[nodiscard]] AS_CompositionOrder* Order() { return scene.GetCompositionOrder(); }
    [[nodiscard]] ExposedLevel& Level(std::int32_t id) { return dynamic_cast<ExposedLevel&>(*scene.GetLevel(id)); }

    CDopeSheetObj scene;
};
