#pragma once
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragDataStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A level of any kind exposed from first to last (nothing when first is -1); the exposures
// can be changed to see what a stale frame range hides.
class ExposedLevel : public AS_DopeSheetLevelObj {
public:
    ExposedLevel(std::int32_t id, std::int32_t kind, std::int32_t first = -1, std::int32_t last = -1)
        : AS_DopeSheetLevelObj(id, kind), m_first(first), m_last(last) {}

    void SetExposed(std::int32_t first, std::int32_t last) { m_first = first; m_last = last; }

    std::int32_t GetCommonId() const override { return GetId() + 1000; }
    UT_String GetName() const override { return u"Level"; }
    UT_String GetDisplayName() const override { return u"Level (shown)"; }
    void SetName(const UT_String&) override {}
    void MarkSaved(int) override {}
    std::int32_t GetExposedLength() const override { return m_first < 0 ? 0 : m_last - m_first + 1; }
    std::int32_t GetFirstExposedFrame() const override { return m_first; }
    std::int32_t GetLastExposedFrame() const override { return m_last; }
    std::int32_t GetLastFrame() const override { return m_last; }
    std::unique_ptr<DD_DragDataStore> CreateDragData() override { return nullptr; }
    bool PasteCells(const AS_PasteCellsArgs&) override { return false; }
    std::unique_ptr<CPersistentObjBase> CopyCells(const AS_CopyCellsArgs&) override { return nullptr; }
    void DrawAtFrame(GR_GraphicOps&, std::int32_t) override {}

private:
    std::int32_t m_first;
    std::int32_t m_last;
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
