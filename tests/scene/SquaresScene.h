#pragma once
#include "scene/AS_RegisterDrawingTypes.h"
#include "scene/AS_RegisterSceneTypes.h"
#include "scene/AS_RenderRange.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "persistence/DB_RegisterPersistenceTypes.h"

#include "platform/UT_Config.h"
#include "platform/UT_StringUtils.h"

#include "tests/scene/SquareDrawing.h"
#include "tests/support/TestConfig.h"

#include <cstdint>
#include <memory>
#include <string>

// A project of one scene holding `count` squares of growing sizes (half sides firstHalf,
// firstHalf + step, ...) in different colours, every other one half transparent, each exposed
// over all the frames; the project is current while the scene lives, and `range` covers the
// whole scene. What the movie-export benchmarks render.
struct SquaresScene {
    struct Shape {
        std::int32_t frames = 240;
        std::int32_t fps = 24;
        std::int32_t width = 640;
        std::int32_t height = 480;
        std::int32_t count = 10;
        double firstHalf = 120.0;
        double step = 90.0;
    };

    explicit SquaresScene(const Shape& shape) {
        static const bool registered = [] {
            UT_Config::SetInstance(new TestProductConfig());
            DB_RegisterPersistenceTypes();
            AS_RegisterSceneTypes();
            AS_RegisterDrawingTypes();
            return true;
        }();
        (void)registered;
        project.CreateDefaultPalette();
        SetCurrentAnimationSet(&project);
        scene = project.CreateBaseScene(u"Bench");
        Fill(project, *scene, shape);
        range.AddSceneRange(&project, scene, 0, shape.frames - 1);
    }
    // Adds the squares to a scene of the project and gives the project the shape's rate and
    // camera: what a tool that writes the scene as a project file shares with the benchmarks.
    static void Fill(CAnimationSetObj& project, CDopeSheetObj& scene, const Shape& shape) {
        // After the scene, which takes the preferred size.
        project.SetFrameRateAndCameraSize(shape.fps, shape.width, shape.height);
        for (std::int32_t i = 0; i < shape.count; ++i) {
            const auto shade = static_cast<std::uint8_t>(25 * i);
            const UT_UniqueId color =
                AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(shade, 255 - shade, 128, i % 2 == 0 ? 255 : 160));
            // Each element its own name: a project file keeps an element's drawings under its name.
            const UT_String name = u"Square " + UT_WStringFromCString(std::to_string(i + 1));
            auto level = AS_VectorGraphicLevelObj::Create(name, scene.NewLevelId());
            AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(u"1");
            cell->SetDrawing(MakeSquareDrawing(color, shape.firstHalf + shape.step * i));
            level->SetCells(cell->GetId(), 0, shape.frames);
            (void)scene.AddLevel(std::move(level));
        }
    }
    ~SquaresScene() { SetCurrentAnimationSet(nullptr); }
    SquaresScene(const SquaresScene&) = delete;
    SquaresScene& operator=(const SquaresScene&) = delete;

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    AS_RenderRange range;
};
