#pragma once
#include "tests/scene/SquareDrawing.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/FX_Factory.h"

#include <cstdint>
#include <optional>

// Small scenes the tests of the main window build straight into the project.

// A square of 500 units across at the origin filled with the colour, exposed from frame 0 to
// 23, added to the project's current scene; the element's id.
inline std::int32_t AddSquareElement(CAnimationSetObj& project, CM_ColorRGBA fill = CM_ColorRGBA(40, 120, 200, 255)) {
    CDopeSheetObj& scene = *project.GetCurrentScene();
    const UT_UniqueId color = AddSolidColor(*project.GetPaletteList(), fill);
    auto element = AS_VectorGraphicLevelObj::Create(u"Square", scene.NewLevelId());
    AS_DopeSheetDrawingObj* drawing = element->NewDrawingNamed(u"1");
    drawing->SetDrawing(MakeSquareDrawing(color, 250.0));
    element->SetCells(drawing->GetId(), 0, 24);
    const std::int32_t elementId = element->GetId();
    scene.AddLevel(std::move(element));
    return elementId;
}

// A drop-shadow effect added to the project's current scene (over the element of the id, when
// given), selected and its cell at frame 0 current, the views told as a command tells them;
// the effect's level.
inline AS_EffectLevel* AddSelectedDropShadow(CAnimationSetObj& project, std::optional<std::int32_t> over = {}) {
    CDopeSheetObj& scene = *project.GetCurrentScene();
    auto level = AS_EffectLevel::Create(u"Shadow", scene.NewLevelId(),
                                        FX_Factory::Instance().Create(FX_Factory::kDropShadowCode));
    AS_EffectLevel* shadow = level.get();
    scene.AddLevel(std::move(level));
    AS_CompositionOrder& order = *scene.GetCompositionOrder();
    if (over) (void)order.Reparent(order.FindLevelIndex(*over), order.FindLevelIndex(shadow->GetId()));
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.Reset(&scene, &order);
    cell.ClearSelection();
    cell.SelectLevel(*shadow);
    cell.SetCurrentCell(0, 1, order.GetViewPosition(1, shadow->GetId()).index);
    AS_DopeSheetUpdateData added;
    added.kind = 1;
    added.code = AS_DopeSheetUpdateData::kCodeLevelsAdded;
    project.GetNotifProxy()->NotifyObservers(nullptr, added);
    cell.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
    return shadow;
}
