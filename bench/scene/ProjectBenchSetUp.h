#pragma once
// What the project benchmarks need before their first save or open: the test configuration
// and the persistent types, installed once per program.
#include "scene/AS_RegisterSceneTypes.h"

#include "persistence/DB_RegisterPersistenceTypes.h"

#include "platform/UT_Config.h"

#include "tests/support/TestConfig.h"

inline void ProjectBenchSetUpOnce() {
    static const bool done = [] {
        UT_Config::SetInstance(new TestProductConfig());
        DB_RegisterPersistenceTypes();
        AS_RegisterSceneTypes();
        return true;
    }();
    (void)done;
}
