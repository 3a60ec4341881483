#pragma once
#include "tools/framework/CDrawTool.h"
#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_ToolContext.h"

#include "render/views/CCanvasView.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_GraphicOps.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "tests/scene/ProjectTestSupport.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "platform/UT_CommandHistory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// A manager whose keyboard the test holds: the modifier bits and the space bar.
class KeyboardManager : public DT_DrawingToolManager {
public:
    using DT_DrawingToolManager::DT_DrawingToolManager;

    std::uint32_t keys = 0;
    bool space = false;

protected:
    void ReadKeyboard(PL_KeyModifiers& modifiers, bool& spaceDown) const override {
        modifiers = PL_KeyModifiers::FromBits(keys);
        spaceDown = space;
    }
};

// A view that only counts its redraws: without a view the manager hands no event on.
class CountingView : public CCanvasViewInterface {
public:
    VL_View* GetView() override { return nullptr; }
    void Refresh() override { ++refreshes; }
    GR_CanvasObjList* GetCanvasObjList() override { return nullptr; }
    GR_GraphicOps* GetGraphicOps() override { return &ops; }
    VS_Canvas* GetPickingCanvas() override { return nullptr; }
    PL_WindowRef GetWindowRef() override { return {}; }
    CCanvasOverlay* GetKeptOverlayWindow() override { return nullptr; }
    CCanvasOverlay* GetCurrentOverlayWindow() override { return nullptr; }
    CCanvasOverlay* GetDragOverlayWindow() override { return nullptr; }
    void CloseOverlayWindow() override {}
    void Activate() override {}

    GR_GraphicOps ops;
    int refreshes = 0;
};

// A current project whose first scene holds, in this order, a vector level "V" with the
// drawings "1" (frames 0 to 2, with content) and "2" (frames 3 and 4, with content), a sound
// level and a media-link level; and a manager (not yet made) with a view.
class ManagerTest : public ProjectTest {
protected:
    ManagerTest() : project(std::make_unique<CAnimationSetObj>()) {
        project->CreateDefaultPalette();
        project->CreateDefaultPenStyles();
        project->CreateBaseScene(u"Scene 1");
        SetCurrentAnimationSet(project.get());
        project->SelectScene(1);
        CDopeSheetObj& scene = Scene();
        vectorId = scene.NewLevelId();
        auto vector = AS_VectorGraphicLevelObj::Create(u"V", vectorId);
        AS_DopeSheetDrawingObj* one = vector->NewDrawingNamed(u"1");
        one->SetDrawing(std::make_unique<GR_VectorDrawingObj>());
        vector->SetCells(one->GetId(), 0, 3);
        AS_DopeSheetDrawingObj* two = vector->NewDrawingNamed(u"2");
        two->SetDrawing(std::make_unique<GR_VectorDrawingObj>());
        vector->SetCells(two->GetId(), 3, 2);
        (void)scene.AddLevel(std::move(vector));
        soundId = scene.NewLevelId();
        (void)scene.AddLevel(AS_SoundLevel::CreateWithNewContent(u"S", soundId));
        mediaId = scene.NewLevelId();
        (void)scene.AddLevel(AS_MediaLinkLevelObj::CreateWithNewContent(u"M", mediaId));
        AS_CellIteratorObservable::GetGlobal().Reset(&scene, scene.GetCompositionOrder());
        GoTo(vectorId, 0);
    }
    ~ManagerTest() override {
        manager.reset();
        AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
        SetCurrentAnimationSet(nullptr);
        project.reset();
    }

    [[nodiscard]] CDopeSheetObj& Scene() const { return *project->GetCurrentScene(); }
    [[nodiscard]] UT_CommandHistory& History() const { return *project->GetCommandHistory(); }
    [[nodiscard]] AS_VectorGraphicLevelObj& Vector() const {
        return *dynamic_cast<AS_VectorGraphicLevelObj*>(Scene().GetLevel(vectorId));
    }
    [[nodiscard]] GR_VectorDrawingObj* DrawingAt(std::int32_t frame) const {
        return dynamic_cast<GR_VectorDrawingObj*>(Vector().GetContentAtFrame(frame));
    }

    // Makes the manager (a keyboard-held one) and gives it the view.
    KeyboardManager& Make() {
        manager = std::make_unique<KeyboardManager>(project.get());
        manager->SetCanvasView(&view);
        return *manager;
    }

    // The level's cell at the frame becomes current, and the current cell's observers hear it.
    void GoTo(std::int32_t levelId, std::int32_t frame) {
        AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
        const std::int32_t column =
            Scene().GetCompositionOrder()->GetViewPosition(AS_CellIterator::kGlobalViewKind, levelId).index;
        cells.SetCurrentCell(frame, AS_CellIterator::kGlobalViewKind, column);
        cells.SelectCurrentCell();
        AS_CellIteratorObserverData data;
        data.code = AS_CellIteratorObserverData::kMoved;
        cells.NotifyObservers(nullptr, data);
    }

    // One pointer event of one point.
    bool Pointer(std::int32_t kind, UT_Point point = {10, 10}) {
        const float pressure = kind == DT_ToolManager::kRelease ? 0.0F : 1.0F;
        return manager->OnPointerEvent(kind, PL_KeyModifiers(), &point, &pressure, 1, PL_WindowRef());
    }
    // Press, a drag over two more points, release; true when every event was handled.
    bool Drag(UT_Point from = {10, 10}, UT_Point to = {40, 30}) {
        bool handled = Pointer(DT_ToolManager::kPress, from);
        const std::vector<UT_Point> points = {{(from.x + to.x) / 2, (from.y + to.y) / 2}, to};
        const std::vector<float> pressures = {1.0F, 1.0F};
        handled = manager->OnPointerEvent(DT_ToolManager::kDrag, PL_KeyModifiers(), points.data(), pressures.data(), 2,
                                          PL_WindowRef()) &&
                  handled;
        return Pointer(DT_ToolManager::kRelease, to) && handled;
    }

    // Adds a top layer with one visible line through the manager's drawing access, in one
    // change; the layer.
    GR_Layer* AddLine(GR_Point2d a = {0, 0}, GR_Point2d b = {10, 10}) {
        auto* context = dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(DT_DrawingToolManager::kVectorTable));
        GR_DrawingAccess& access = context->GetDrawingAccess();
        GR_ColoredBezierPath2d path;
        path.AppendLine(a, b);
        path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 1.0F));
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        GR_Layer* layer = access.InsertLayerAfter(0, nullptr);
        (void)access.CreateStroke(&path, layer);
        access.EndChange();
        return layer;
    }

    [[nodiscard]] static std::vector<std::uint8_t> BytesOf(GR_VectorDrawingObj& drawing) {
        DB_MemFile file;
        {
            DB_Archive archive(&file, true);
            drawing.Store(archive);
        }
        return {file.GetData(), file.GetData() + file.GetSize()};
    }

    // Undo gives back the drawing's bytes from before the last step, redo those from after it.
    void ExpectUndoAndRedoRestore(GR_VectorDrawingObj& drawing, const std::vector<std::uint8_t>& before,
                                  const std::vector<std::uint8_t>& after) const {
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(BytesOf(drawing), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(BytesOf(drawing), after);
    }

    std::unique_ptr<CAnimationSetObj> project;
    std::int32_t vectorId = -1;
    std::int32_t soundId = -1;
    std::int32_t mediaId = -1;
    CountingView view;
    std::unique_ptr<KeyboardManager> manager;
};
