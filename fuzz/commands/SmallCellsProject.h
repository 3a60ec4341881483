#pragma once
// The small project the cell fuzz targets paste and drop into: two drawing columns of four
// cells, a bitmap column and a peg, with the project's bytes as they were made.
#include "commands/DD_DragObject.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "drawing/text/FontManagerWrap.h"

#include "platform/UT_Config.h"

#include "persistence/DB_RegisterPersistenceTypes.h"

#include "tests/support/ProjectState.h"
#include "tests/support/TestConfig.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fuzz_cells {

// The family's defaults; frames limited so that a hostile exposure count stays small.
class FuzzConfig : public TestProductConfig {
protected:
    bool FillTables() override {
        SetInt(2, 10000);  // the highest frame number
        return true;
    }
};

struct Fixture {
    std::unique_ptr<CAnimationSetObj> project;
    std::vector<std::uint8_t> reference;
};

// Made once per process, with the configuration and types every run needs.
inline Fixture& SmallCellsProject() {
    static Fixture made = [] {
        UT_Config::SetInstance(new FuzzConfig());
        DB_RegisterPersistenceTypes();
        DD_RegisterDragTypes();
        FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>());
        Fixture result;
        result.project = std::make_unique<CAnimationSetObj>();
        CAnimationSetObj& project = *result.project;
        project.CreateDefaultPalette();
        project.CreateDefaultPenStyles();
        project.CreateBaseScene(u"Scene 1");
        SetCurrentAnimationSet(&project);
        project.SelectScene(1);
        CDopeSheetObj& scene = *project.GetScene(1);
        for (const char16_t* name : {u"A", u"B"}) {
            auto level = AS_VectorGraphicLevelObj::Create(name, scene.NewLevelId());
            for (std::int32_t f = 0; f < 4; ++f) level->SetCell(level->CreateDrawingAuto(), f);
            (void)scene.AddLevel(std::move(level));
        }
        (void)scene.AddLevel(AS_BitmapLevelObj::Create(u"Image", scene.NewLevelId()));
        (void)scene.AddLevel(CreatePegLevel(u"Peg", scene.NewLevelId(), 6));
        result.reference = test_support::ProjectStateBytes(project);
        return result;
    }();
    return made;
}

}  // namespace fuzz_cells
