#pragma once
// A small project for fuzz targets and benchmarks that run without the test programs' main:
// the test configuration with every persistent type a project holds, registered once per
// process, and a fresh project to work in.
#include "scene/AS_RegisterDrawingTypes.h"
#include "scene/AS_RegisterSceneTypes.h"
#include "scene/CAnimationSetObj.h"

#include "functions/FN_RegisterFunctionTypes.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "color/CM_RegisterColorTypes.h"
#include "bitmap/BM_RegisterBitmapTypes.h"
#include "persistence/DB_RegisterPersistenceTypes.h"
#include "platform/UT_Config.h"

#include "tests/support/TestConfig.h"

#include <memory>

namespace test_support {

// Installs the test configuration and registers the persistent types of a project, the
// first time only.
inline void RegisterProjectTypes() {
    static const bool done = [] {
        UT_Config::SetInstance(new TestProductConfig());
        DB_RegisterPersistenceTypes();
        BM_RegisterBitmapTypes();
        CM_RegisterColorTypes();
        FN_RegisterFunctionTypes();
        GR_RegisterDrawingTypes();
        AS_RegisterSceneTypes();
        AS_RegisterDrawingTypes();
        return true;
    }();
    (void)done;
}

// A new project with the default palette and pen styles and one scene, "Scene 1": made the
// current project, with that scene selected. Registers the project types first.
inline std::unique_ptr<CAnimationSetObj> MakeScratchProject() {
    RegisterProjectTypes();
    auto project = std::make_unique<CAnimationSetObj>();
    project->CreateDefaultPalette();
    project->CreateDefaultPenStyles();
    project->CreateBaseScene(u"Scene 1");
    SetCurrentAnimationSet(project.get());
    project->SelectScene(1);
    return project;
}

}  // namespace test_support
