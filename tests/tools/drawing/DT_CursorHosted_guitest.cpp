/*
 * Follows a tool's cursor id from the drawing tool manager to the cursor that Qt holds for the
 * canvas of a hosted view. A tool maker installed by the fixture supplies the real freehand tool
 * and a stub whose id the test chooses. Hovering over the canvas then brings the id to the widget.
 */
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"
#include "tests/tools/drawing/HostedToolSupport.h"

#include "tools/drawing/CFreehandTool.h"
#include "editing/RM_CursorManager.h"

#include "render/views/CDrawingView.h"
#include "render/views/CViewRecord.h"
#include "render/views/VL_Views.h"

#include "platform/UT_ResourceImages.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// A tool whose cursor id the test sets.
class CursorTool : public CDrawTool {
public:
    using CDrawTool::CDrawTool;
    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    std::int32_t GetCursorId(UT_Point /*point*/) override { return id; }

    // Static because the manager creates the tool through the maker, so the test can set the id
    // without holding the object.
    static inline std::int32_t id = 1;
};

constexpr std::int32_t kTestTool = DT_DrawingToolManager::kSelectTool;

std::unique_ptr<CDrawTool> makeTools(std::int32_t id, DT_ToolContext* context) {
    if (id == DT_DrawingToolManager::kBrushTool) return std::make_unique<CFreehandTool>(context);
    if (id == kTestTool) return std::make_unique<CursorTool>(context);
    return nullptr;
}

class CursorHostedTest : public HostedToolTest<ManagerTest> {
protected:
    // The maker belongs to the manager class and not to one manager, so the destructor must take
    // it out again or later tests would receive these tools.
    CursorHostedTest() { DT_DrawingToolManager::InstallToolMaker(&makeTools); }
    ~CursorHostedTest() override {
        DT_DrawingToolManager::InstallToolMaker(nullptr);
    }

    RM_CursorManager cursors;
};

TEST_F(CursorHostedTest, TheToolsCursorIdsReachTheCanvasWidget) {
    if (!HostDrawingView({240, 160}, 5000, false)) GTEST_SKIP() << "no canvas on this display";
    KeyboardManager& m = *manager;
    ASSERT_TRUE(View().IsInputEnabled());
    QWidget* canvas = Canvas();
    // Starts from a shape that none of the checks expects, so a cross cursor afterwards must come
    // from the hover.
    canvas->setCursor(Qt::IBeamCursor);

    ASSERT_EQ(m.GetCurrentToolId(), DT_DrawingToolManager::kBrushTool);
    HoverOver(canvas, {60, 80});
    EXPECT_EQ(canvas->cursor().shape(), Qt::CrossCursor);

    m.SetCurrentTool(kTestTool);
    struct Case {
        std::int32_t id;
        const char16_t* picture;
        QPoint hotSpot;
    };
    for (const Case& c : {Case{13, u"cursors/win32/rectangl.png", {13, 12}},
                          Case{12, u"cursors/win32/handopen.png", {15, 12}}}) {
        SCOPED_TRACE(c.id);
        // Set before the hover, which is what makes the view pick up the new id.
        CursorTool::id = c.id;
        HoverOver(canvas, {70, 80});
        EXPECT_EQ(canvas->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(canvas->cursor().hotSpot(), c.hotSpot);
        EXPECT_EQ(canvas->cursor().pixmap().toImage(), UT_LoadResourcePixmap(UT_String(c.picture)).toImage());
    }
    EndHosting();
}

}  // namespace
