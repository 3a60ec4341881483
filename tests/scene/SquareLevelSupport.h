#pragma once
#include "tests/scene/ProjectTestSupport.h"

#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "tests/scene/SquareDrawing.h"

#include <memory>

// A vector level whose one drawing, exposed at frame 0 for `frames` frames, is a square of
// the colour from -half to half on both axes.
inline AS_VectorGraphicLevelObj* AddSquareLevel(CDopeSheetObj& scene, const UT_UniqueId& color, double half,
                                                std::int32_t frames = 1) {
    auto level = AS_VectorGraphicLevelObj::Create(u"Square", scene.NewLevelId());
    AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(u"1");
    cell->SetDrawing(MakeSquareDrawing(color, half));
    level->SetCells(cell->GetId(), 0, frames);
    AS_VectorGraphicLevelObj* added = level.get();
    (void)scene.AddLevel(std::move(level));
    return added;
}
