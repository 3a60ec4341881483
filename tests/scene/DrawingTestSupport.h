#pragma once
#include "scene/AS_RegisterDrawingTypes.h"
#include "scene/AS_RegisterSceneTypes.h"

#include "persistence/DB_FileTransaction.h"
#include "persistence/DB_FileWrappers.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_Config.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_StringUtils.h"

#include "tests/support/MessageRecorder.h"
#include "tests/support/TestConfig.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// An edition with the family defaults (drawing files "kxd", frame limit 100000).
class DrawingTestConfig : public TestProductConfig {
public:
    std::int32_t frameLimit = 100000;

protected:
    bool FillTables() override {
        SetInt(2, frameLimit);
        return true;
    }
};

// A configuration, the registered types, a message recorder and a fresh folder per test.
class DrawingTest : public ::testing::Test {
protected:
    DrawingTest() : m_scope(&messages) {
        UT_Config::SetInstance(new DrawingTestConfig());
        DB_RegisterPersistenceTypes();
        AS_RegisterSceneTypes();
        AS_RegisterDrawingTypes();
    }
    ~DrawingTest() override { UT_Config::SetInstance(nullptr); }

    // The test folder as a path, with the content folders "Drawing" and "Bitmap" made.
    [[nodiscard]] PL_FileSpec MakeLevelFolder() const {
        std::filesystem::create_directories(folder.Path() / "Drawing");
        std::filesystem::create_directories(folder.Path() / "Bitmap");
        return PL_FileSpec(UT_WStringFromCString(folder.Path().string()));
    }
    [[nodiscard]] std::filesystem::path PathOf(const std::string& relative) const { return folder.Path() / relative; }


    TestFolder folder;
    MessageRecorder messages;

private:
    UT_MessageHandlerScope m_scope;
};
