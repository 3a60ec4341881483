#pragma once
#include "tests/scene/SceneTestLevels.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A scene of real levels arranged by a hierarchy description ("id:depth ..."), bound to the
// global cell iterator for the test's length.
class SceneSelectionFixture : public ::testing::Test {
protected:
    SceneSelectionFixture() { scene.Init(1, u"Scene", nullptr); }
    ~SceneSelectionFixture() override { Cell().Reset(nullptr, nullptr); }

    template <typename T>
    T& Add(std::unique_ptr<T> level) {
        T& added = *level;
        EXPECT_TRUE(scene.AddLevel(std::move(level)));
        return added;
    }
    AS_PegLevelObj& Peg(std::int32_t id) { return Add(CreatePegLevel(u"P", id, 10)); }
    AS_VectorGraphicLevelObj& Drawing(std::int32_t id) { return Add(AS_VectorGraphicLevelObj::Create(u"V", id)); }
    void Arrange(const std::string& hierarchy) {
        LoadOrder(*Order(), Entries(hierarchy));
        Cell().Reset(&scene, Order());
    }
    [[nodiscard]] AS_CompositionOrder* Order() { return scene.GetCompositionOrder(); }
    [[nodiscard]] static AS_CellIteratorObservable& Cell() { return AS_CellIteratorObservable::GetGlobal(); }
    // The column of the level in view kind 1.
    [[nodiscard]] std::int32_t Column(std::int32_t levelId) { return Order()->GetViewPosition(1, levelId).index; }

    CDopeSheetObj scene;
};
