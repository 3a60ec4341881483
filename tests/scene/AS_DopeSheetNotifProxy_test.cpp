/*
 * Checks how dope sheet change records reach the observers of a proxy and how they mark a scene's
 * cached frame range as stale. Each Notify operation fills a record and hands it to the registered
 * observers except the sender, and a recorder in the fixture keeps what arrives. The range tests
 * share one pattern: cache the range, change a level behind its back, notify, and see whether the
 * old or the new end comes back. A record that names no scene applies to the one given by the
 * function passed to the proxy.
 */
#include "scene/AS_DopeSheetNotifProxy.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_ParamGroupLevel.h"
#include "scene/FX_Factory.h"
#include "scene/SP_SelectionManager.h"

#include "tests/scene/CurrentCellTestScene.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Keeps (kind, code) of every record it is told.
class Recorder : public AS_DopeSheetObserverInterface {
public:
    // The (kind, code) pairs pile up in order, while the other fields hold just the latest record,
    // so a test has to check them before its next notification.
    void Update(const AS_DopeSheetUpdateData& data) override {
        seen.emplace_back(data.kind, data.code);
        last = data.cells.GetSelection();
        lastScene = data.scene;
        lastObject = data.object;
        lastLevelIds = data.levelIds;
        lastDrawing = data.drawing;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> seen;
    AS_CellSelection last;
    CDopeSheetObj* lastScene = nullptr;
    CPersistentObjBase* lastObject = nullptr;
    std::vector<std::int32_t> lastLevelIds;
    AS_DrawingReference lastDrawing;
};

TEST(AS_DopeSheetUpdateData, ANewRecordIsASceneLevelChangeWithNothingSet) {
    const AS_DopeSheetUpdateData data;
    EXPECT_EQ(data.kind, 9);
    // The same 39 turns up below in the display and project properties records, whose Notify
    // operations take no code.
    EXPECT_EQ(data.code, 39);
    EXPECT_EQ(data.drawing, (AS_DrawingReference{-1, -1, -1}));
    EXPECT_EQ(data.scene, nullptr);
    EXPECT_EQ(data.object, nullptr);
    EXPECT_EQ(data.secondObject, nullptr);
    EXPECT_TRUE(data.levelIds.empty());
    EXPECT_TRUE(data.contentIds.empty());
    EXPECT_TRUE(data.cells.IsSelectionEmpty());
    EXPECT_EQ(data.cells.GetCurrentCell(), (AS_CellRef{0, 1, 0}));
}

TEST(AS_DopeSheetNotifProxy, RegistersTheCurrentCellAndTheSelectionManagerFirstAndTakesThemOutAgain) {
    {
        AS_DopeSheetNotifProxy proxy(nullptr);
        Recorder view;
        proxy.AddObserver(&view);
        // This is a reference to the proxy's own list, so the size checked after RemoveObserver is
        // the current one.
        const auto& observers = proxy.GetObservers();
        ASSERT_EQ(observers.size(), 3u);
        EXPECT_EQ(observers[0], static_cast<AS_DopeSheetObserverInterface*>(&AS_CellIteratorObservable::GetGlobal()));
        EXPECT_EQ(observers[1], static_cast<AS_DopeSheetObserverInterface*>(&SP_SelectionManager::GetGlobal()));
        EXPECT_EQ(observers[2], &view);
        proxy.RemoveObserver(&view);
        EXPECT_EQ(observers.size(), 2u);  // the two it registered itself go with the proxy
    }
}

class AS_DopeSheetNotifProxyTest : public CurrentCellTest {
protected:
    // The lambda reads currentScene at the time of each call, so a test can choose the scene after
    // the proxy is built; until then it yields null.
    AS_DopeSheetNotifProxyTest() : proxy(nullptr, [this] { return currentScene; }) {
        AddLevels({{1, kDrawing, 0, 4}});
        proxy.AddObserver(&view);
    }
    // The recorder is declared after the proxy and destroyed before it, so it is taken out here
    // while both still exist.
    ~AS_DopeSheetNotifProxyTest() override { proxy.RemoveObserver(&view); }

    CDopeSheetObj* currentScene = nullptr;
    AS_DopeSheetNotifProxy proxy;
    Recorder view;
};

TEST_F(AS_DopeSheetNotifProxyTest, MarksTheFrameRangeStaleOnlyForTheKindsThatMoveIt) {
    currentScene = &scene;  // records without a scene use the current one
    for (std::int32_t kind = 0; kind <= 9; ++kind) {
        Level(1).SetExposed(0, 4);
        // An earlier pass may have left 9 in the cache; without this the check for 4 would read
        // that old value.
        Order()->InvalidateFrameRange();
        ASSERT_EQ(Order()->GetFrameRange().second, 4);  // cached now
        // The level grows without the order being told, so the cached end stays 4 until a
        // notification marks it stale.
        Level(1).SetExposed(0, 9);
        AS_DopeSheetUpdateData data;
        data.kind = kind;
        proxy.NotifyObservers(nullptr, data);
        // Kinds 0, 6, 7 and 9 keep the cached range: for kind 7 the end is still 4, for kind 8 it
        // is recomputed as 9.
        const bool stale = kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 8;
        EXPECT_EQ(Order()->GetFrameRange().second, stale ? 9 : 4) << "kind " << kind;
    }
}

// Effect levels count with their length, clips and parameter groups not at all; a changed
// effect (kind 8) brings a lengthened effect level's new end into the range.
TEST_F(AS_DopeSheetNotifProxyTest, AnEffectChangeMarksTheRangeThatEffectLevelsStretch) {
    currentScene = &scene;
    auto tint = AS_EffectLevel::Create(u"Tint", 21, FX_Factory::Instance().Create(FX_Factory::kColorTransformCode));
    tint->SetStartFrame(10);
    // Taken before the move, which leaves the unique_ptr empty; the scene then owns the level.
    AS_EffectLevel* added = tint.get();
    scene.AddLevel(std::move(tint));
    auto clip = AS_EffectLevel::Create(u"Mask", 22, FX_Factory::Instance().Create(FX_Factory::kClipCode));
    // If clips counted, the range would have to reach at least frame 90 instead of ending at 29.
    clip->SetStartFrame(90);
    scene.AddLevel(std::move(clip));
    scene.AddLevel(CreateParamGroupLevel(u"Controls", 23));
    Order()->InvalidateFrameRange();
    // The end is inclusive: the tint starts at 10 and is 20 frames long, so it ends at 10 + 20 - 1
    // = 29. With length 40 it ends at 49.
    ASSERT_EQ(Order()->GetFrameRange(), std::make_pair(0, 29));
    added->SetLength(40);
    AS_DopeSheetUpdateData display;
    display.kind = 7;
    proxy.NotifyObservers(nullptr, display);
    EXPECT_EQ(Order()->GetFrameRange().second, 29);
    AS_DopeSheetUpdateData effect;
    effect.kind = 8;
    proxy.NotifyObservers(nullptr, effect);
    EXPECT_EQ(Order()->GetFrameRange(), std::make_pair(0, 49));
}

TEST_F(AS_DopeSheetNotifProxyTest, ARecordNamingItsSceneMarksThatScene) {
    CDopeSheetObj other;
    other.Init(2, u"Other", nullptr);
    // The current scene is deliberately a different one, so the new end 6 can come only from the
    // scene named in the call.
    currentScene = &other;
    Order()->InvalidateFrameRange();
    ASSERT_EQ(Order()->GetFrameRange().second, 4);
    Level(1).SetExposed(0, 6);
    proxy.NotifyLevelVisibilityChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelShown, &scene);
    EXPECT_EQ(Order()->GetFrameRange().second, 6);
}

TEST_F(AS_DopeSheetNotifProxyTest, TheSenderIsNotToldOfItsOwnChange) {
    Recorder second;
    proxy.AddObserver(&second);
    // The sender is recognised by its observer pointer. It gets nothing, while the second recorder
    // still gets the record.
    proxy.NotifyDisplayChange(&view);
    proxy.RemoveObserver(&second);
    EXPECT_TRUE(view.seen.empty());
    EXPECT_EQ(second.seen, (std::vector<std::pair<std::int32_t, std::int32_t>>{{7, 39}}));
}

TEST_F(AS_DopeSheetNotifProxyTest, MakingASceneCurrentIsAnnouncedFirstWithCodeSixThenFive) {
    proxy.NotifySceneChange(nullptr, AS_DopeSheetUpdateData::kCodeSceneMadeCurrent, &scene);
    proxy.NotifySceneChange(nullptr, AS_DopeSheetUpdateData::kCodeTemplateNodeRenamed, &scene);
    // The first call produces two records, 6 and then 5; the rename produces one.
    EXPECT_EQ(view.seen, (std::vector<std::pair<std::int32_t, std::int32_t>>{{9, 6}, {9, 5}, {9, 8}}));
    EXPECT_EQ(view.lastScene, &scene);
}

TEST_F(AS_DopeSheetNotifProxyTest, TheNotifyOperationsFillTheirFields) {
    proxy.NotifyLevelsChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelsAdded, &scene, {1, 2}, {1001});
    EXPECT_EQ(view.lastLevelIds, (std::vector<std::int32_t>{1, 2}));
    proxy.NotifyLevelChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelRenamed, &scene, &Level(1));
    EXPECT_EQ(view.lastObject, &Level(1));
    proxy.NotifyDrawingChange(nullptr, AS_DopeSheetUpdateData::kCodeDrawingRenamed, {1, 1, 7}, &scene, &Level(1),
                              nullptr);
    EXPECT_EQ(view.lastDrawing, (AS_DrawingReference{1, 1, 7}));
    AS_CellIterator cells(&scene, Order());
    cells.SetSelection(1, 2, 0, 3, 0);
    proxy.NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, cells);
    EXPECT_EQ(view.last, cells.GetSelection());
    // The call passes no scene and the current scene is null here, so the record takes its scene
    // from the cell iterator.
    EXPECT_EQ(view.lastScene, &scene);
    proxy.NotifyProjectPropertiesChange(nullptr);
    // Adding and renaming levels share kind 1 and differ only by code, 14 and 11.
    EXPECT_EQ(view.seen, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 14}, {1, 11}, {2, 17}, {3, 24}, {6, 39}}));
}

}  // namespace
