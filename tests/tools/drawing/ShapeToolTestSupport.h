#pragma once
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include "tools/drawing/DT_DrawingTools.h"
#include "tools/framework/DT_ToolId.h"
#include "tests/support/RecordingCanvas.h"

#include "drawing/GR_VectorStroke.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "platform/PL_KeyCode.h"
#include "platform/UT_LocalizedString.h"

#include <QtCore/Qt>

#include <cstdint>
#include <vector>

// Modifier bits of the gestures and of the keyboard the tests hold.
inline constexpr std::uint32_t kShiftHeld = PL_KeyModifiers::kShift;
inline constexpr std::uint32_t kAltHeld = PL_KeyModifiers::kAlt;

// A counting view whose canvas object list draws on a recording canvas, so that the overlay
// a tool shows during a drag can be seen.
class RecordingListView : public CountingView {
public:
    RecordingListView() {
        canvas.frameBegins = true;
        list.Attach({}, &canvas);
        (void)ops.SetCanvas(&canvas);
    }
    ~RecordingListView() override { (void)ops.SetCanvas(nullptr); }
    GR_CanvasObjList* GetCanvasObjList() override { return &list; }

    RecordingCanvas canvas;
    GR_CanvasObjList list;
};

// The drawing tools installed under a keyboard-held manager: gestures with modifiers, the
// strokes they left, and the texts of the undo labels.
class ShapeToolTest : public ManagerTest {
protected:
    static constexpr std::int32_t kPencilTool = ToInt(DT_ToolId::kPencil);
    static constexpr std::int32_t kLineTool = ToInt(DT_ToolId::kLine);
    static constexpr std::int32_t kRectangleTool = ToInt(DT_ToolId::kRectangle);
    static constexpr std::int32_t kEllipseTool = ToInt(DT_ToolId::kEllipse);

    ShapeToolTest() { DT_InstallDrawingTools(); }
    ~ShapeToolTest() override {
        manager.reset();
        DT_UninstallDrawingTools();
    }

    [[nodiscard]] DT_VectorToolContext& VectorContext() const {
        return *dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(DT_DrawingToolManager::kVectorTable));
    }
    // Makes the manager with the tool current.
    KeyboardManager& MakeWith(std::int32_t toolId) {
        KeyboardManager& m = Make();
        m.SetCurrentTool(toolId);
        return m;
    }
    void SetPen(std::int32_t minimum, std::int32_t maximum, std::int32_t smoothing = 2) {
        CPenStyle pen = VectorContext().GetPenStyle();
        pen.SetSizes(minimum, maximum);
        pen.SetSmoothing(smoothing);
        VectorContext().SetPenStyle(pen);
        manager->GetCurrentTool()->ReloadPenStyle();
    }

    bool Press(UT_Point point, std::uint32_t modifiers = 0) { return Send(DT_ToolManager::kPress, {point}, modifiers); }
    bool DragThrough(const std::vector<UT_Point>& points, std::uint32_t modifiers = 0) {
        return Send(DT_ToolManager::kDrag, points, modifiers);
    }
    bool Release(UT_Point point, std::uint32_t modifiers = 0) {
        return Send(DT_ToolManager::kRelease, {point}, modifiers);
    }
    // Press, one drag event to the end point, release there, all with the same modifiers (the
    // keyboard holds them too).
    void Gesture(UT_Point from, UT_Point to, std::uint32_t modifiers = 0) {
        manager->keys = modifiers;
        (void)Press(from, modifiers);
        (void)DragThrough({to}, modifiers);
        (void)Release(to, modifiers);
        manager->keys = 0;
    }
    bool KeyDown(Qt::Key key) { return manager->HandleKeyDown(PL_KeyCode(key), false, u""); }
    bool KeyUp(Qt::Key key) { return manager->HandleKeyUp(PL_KeyCode(key)); }

    // The only stroke of the drawing's top layer, null when that is not so.
    [[nodiscard]] GR_VectorStroke* TopStroke(std::int32_t frame = 0) const {
        GR_VectorDrawingObj* drawing = DrawingAt(frame);
        if (drawing == nullptr || drawing->GetLayerCount() == 0) return nullptr;
        GR_Layer* top = drawing->GetLayerAt(drawing->GetLayerCount() - 1);
        return top->GetStrokeCount() == 1 ? top->GetStroke(0) : nullptr;
    }
    // The screen point in drawing coordinates, as the tools map it and a path stores it.
    [[nodiscard]] GR_Point2d Model(UT_Point point) const {
        const GR_Point2d p = manager->GetToolContext(DT_DrawingToolManager::kVectorTable)
                                 ->GetRenderingContext()
                                 .ScreenToModel(GR_Point2d{static_cast<double>(point.x), static_cast<double>(point.y)});
        return {static_cast<float>(p.x), static_cast<float>(p.y)};
    }
    // A drawing keeps its strokes' points on a grid of 1/1024 unit.
    static constexpr double kStoredStep = 1.0 / 1024.0;
    static void ExpectStoredAt(GR_Point2d stored, GR_Point2d expected) {
        EXPECT_NEAR(stored.x, expected.x, kStoredStep);
        EXPECT_NEAR(stored.y, expected.y, kStoredStep);
    }
    static UT_String Text(const char* key) { return UT_GetLocalizedString(key, "DT_Strings"); }

private:
    bool Send(std::int32_t kind, const std::vector<UT_Point>& points, std::uint32_t modifiers) {
        const std::vector<float> pressures(points.size(), 1.0F);
        return manager->OnPointerEvent(kind, PL_KeyModifiers::FromBits(modifiers), points.data(), pressures.data(),
                                       static_cast<std::int32_t>(points.size()), PL_WindowRef());
    }
};
