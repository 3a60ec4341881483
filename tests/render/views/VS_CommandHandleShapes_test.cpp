/*
 * Draws one rotated handle directly and once through the installed command shapes, each on its own
 * recording canvas, and compares the two call logs.
 */
#include "render/views/VS_CommandHandleShapes.h"

#include "commands/DC_HandleShapes.h"
#include "drawing/render/GR_GraphicOps.h"
#include "render/views/VS_OverlayShapes.h"

#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

// The commands' handles are the overlay shapes' own: the same calls on the canvas.
TEST(VS_CommandHandleShapes, CommandsDrawTheOverlayHandles) {
    // Starting from nothing installed proves that the next call is what sets the shapes.
    DC_InstallHandleShapes(nullptr);
    VS_InstallCommandHandleShapes();
    DC_HandleShapes* shapes = DC_GetHandleShapes();
    ASSERT_NE(shapes, nullptr);

    const auto draw = [](auto&& handle) {
        RecordingCanvas canvas;
        GR_GraphicOps ops;
        ops.SetViewport(0, 0, 200, 100);
        ops.SetCanvas(&canvas);
        // Drops whatever binding the canvas logged, leaving the handle's own calls.
        canvas.Clear();
        handle(ops);
        ops.SetCanvas(nullptr);
        return canvas.GetCalls();
    };
    const CM_ColorRGBA black{0, 0, 0, 255};
    const auto direct = draw([&](GR_GraphicOps& ops) { VS_DrawRotatedHandle(ops, VS_Vec3{0.25F, 0.5F, 0.0F}, 30.0, black, black, 10); });
    const auto through = draw([&](GR_GraphicOps& ops) { shapes->DrawRotatedHandle(ops, VS_Vec3{0.25F, 0.5F, 0.0F}, 30.0, black, black, 10); });
    // Two empty logs would also compare equal, so the direct one must hold calls.
    ASSERT_FALSE(direct.empty());
    // Equal sizes keep the indexing below in range.
    ASSERT_EQ(through.size(), direct.size());
    for (std::size_t i = 0; i < direct.size(); ++i) {
        EXPECT_EQ(through[i].op, direct[i].op) << i;
        EXPECT_EQ(through[i].args, direct[i].args) << i;
    }
    DC_InstallHandleShapes(nullptr);
}
