#pragma once
#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "tests/scene/VectorDrawingBytes.h"

#include "color/CM_PaletteList.h"

#include "persistence/DB_ErrorCollector.h"

#include "platform/PR_Preferences.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// The family's configuration with the project-file extension "zvp" and a switch for naming
// the scene file after the project (flag 25).
class ProjectTestConfig : public DrawingTestConfig {
public:
    bool nameAfterProject = false;

protected:
    bool FillTables() override {
        DrawingTestConfig::FillTables();
        SetString(2, u"zvp");
        SetFlag(25, nameAfterProject);
        return true;
    }
};

// A configuration, registered types, a message recorder and a fresh folder; the current
// project and the preferences are reset around each test.
class ProjectTest : public DrawingTest {
protected:
    ProjectTest() {
        UT_Config::SetInstance(new ProjectTestConfig());
        PR_Preferences::Instance().Reset();
        AS_DopeSheetDrawingObj::ResetMissingFileReport();
    }
    ~ProjectTest() override {
        SetCurrentAnimationSet(nullptr);
        PR_Preferences::Instance().Reset();
    }

    static void UseConfig(bool nameAfterProject) {
        auto* config = new ProjectTestConfig();
        config->nameAfterProject = nameAfterProject;
        UT_Config::SetInstance(config);
    }

    [[nodiscard]] PL_FileSpec Folder(const std::string& relative = {}) const {
        const std::filesystem::path path = relative.empty() ? folder.Path() : folder.Path() / relative;
        return PL_FileSpec(UT_WStringFromCString(path.string()));
    }
    [[nodiscard]] static std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// Adds a scene of the next number with its default content; returns it.
inline CDopeSheetObj* AddTestScene(CAnimationSetObj& project, const UT_String& name) {
    auto scene = std::make_unique<CDopeSheetObj>();
    const std::int32_t number = project.NewSceneNumber();
    scene->Init(number, name, project.GetPaletteList());
    project.GetPaletteList()->OnSceneAdded(number);
    scene->CreateDefaultContent(project.GetCameraWidth(), project.GetCameraHeight());
    CDopeSheetObj* added = scene.get();
    project.AddScene(std::move(scene), -1);
    return added;
}

// Adds a vector level with `drawings` drawings of `bytes` opaque bytes each, exposed in turn
// for `exposures` frames in all.
inline void AddTestLevel(CDopeSheetObj& scene, const UT_String& name, int drawings, int exposures, std::size_t bytes) {
    auto level = AS_VectorGraphicLevelObj::Create(name, scene.NewLevelId());
    std::vector<std::int32_t> ids;
    for (int i = 0; i < drawings; ++i) {
        AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(UT_WStringFromCString(std::to_string(i + 1)));
        auto content = std::make_unique<GR_VectorDrawingObj>();
        SetDrawingBytes(*content, std::vector<std::uint8_t>(bytes, static_cast<std::uint8_t>(i)));
        drawing->SetDrawing(std::move(content));
        ids.push_back(drawing->GetId());
    }
    const int run = drawings > 0 ? std::max(1, exposures / drawings) : exposures;
    for (int frame = 0, i = 0; frame < exposures && !ids.empty(); frame += run, ++i)
        level->SetCells(ids[static_cast<std::size_t>(i) % ids.size()], frame, std::min(run, exposures - frame));
    scene.AddLevel(std::move(level));
}

// A project of `scenes` scenes holding `levels` vector levels and `exposures` exposures in
// all, spread evenly, each level with `drawingsPerLevel` drawings.
inline void FillTestProject(CAnimationSetObj& project, int scenes, int levels, int exposures, int drawingsPerLevel,
                            std::size_t bytesPerDrawing) {
    project.CreateDefaultPalette();
    project.CreateDefaultPenStyles();
    project.CreateBaseScene(u"Scene 1");
    for (int s = 1; s < scenes; ++s) AddTestScene(project, u"Scene " + UT_WStringFromCString(std::to_string(s + 1)));
    const std::vector<CDopeSheetObj*> order = project.GetSceneOrder();
    for (int l = 0; l < levels; ++l) {
        CDopeSheetObj& scene = *order[static_cast<std::size_t>(l) % order.size()];
        AddTestLevel(scene, u"Level " + UT_WStringFromCString(std::to_string(l + 1)), drawingsPerLevel,
                     exposures / levels, bytesPerDrawing);
    }
}
