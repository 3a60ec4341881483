/*
 * Builds the two-scene project that the command tests work on, adds levels to it and turns its
 * content into bytes for comparison. The recorder copies each broadcast into a plain value, which
 * a test can still compare after the command has finished. Levels are named by id throughout, and
 * an id becomes an order index only at the moment of a move.
 */
#include "tests/commands/CommandTestSupport.h"

#include "scene/AS_PegLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/ProjectState.h"

void UpdateRecorder::Update(const AS_DopeSheetUpdateData& data) {
    SeenUpdate update;
    update.kind = data.kind;
    update.code = data.code;
    update.sceneNumber = data.scene != nullptr ? data.scene->GetNumber() : -1;
    // Only the address is kept and the recorder does not own the object, so it serves to tell
    // which object was meant.
    update.object = data.object;
    update.levelIds = data.levelIds;
    update.contentIds = data.contentIds;
    seen.push_back(std::move(update));
}

std::vector<std::pair<std::int32_t, std::int32_t>> UpdateRecorder::Codes() const {
    std::vector<std::pair<std::int32_t, std::int32_t>> codes;
    for (const SeenUpdate& update : seen) codes.emplace_back(update.kind, update.code);
    return codes;
}

CommandTest::CommandTest() : project(std::make_unique<CAnimationSetObj>()) {
    project->CreateDefaultPalette();
    project->CreateDefaultPenStyles();
    project->CreateBaseScene(u"Scene 1");
    AddTestScene(*project, u"Scene 2");
    SetCurrentAnimationSet(project.get());
    project->SelectScene(1);
}

CommandTest::~CommandTest() {
    // The current project is a plain pointer to this one, so it is cleared before the project is
    // destroyed.
    SetCurrentAnimationSet(nullptr);
    project.reset();
}

std::int32_t CommandTest::AddVectorLevel(std::int32_t sceneNumber, const UT_String& name) const {
    CDopeSheetObj& scene = Scene(sceneNumber);
    const std::int32_t id = scene.NewLevelId();
    auto level = AS_VectorGraphicLevelObj::Create(name, id);
    AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(u"1");
    // The arguments are start frame and count: 0 and 3 cover frames 0, 1 and 2.
    level->SetCells(drawing->GetId(), 0, 3);
    (void)scene.AddLevel(std::move(level));
    return id;
}

std::int32_t CommandTest::AddPegLevel(std::int32_t sceneNumber, const UT_String& name) const {
    CDopeSheetObj& scene = Scene(sceneNumber);
    const std::int32_t id = scene.NewLevelId();
    (void)scene.AddLevel(CreatePegLevel(name, id, 10));
    return id;
}

void CommandTest::Reparent(std::int32_t sceneNumber, std::int32_t childId, std::int32_t parentId) const {
    AS_CompositionOrder& order = Order(sceneNumber);
    // A failed assertion leaves only this helper; the calling test records the failure and runs
    // on.
    ASSERT_TRUE(order.Reparent(order.FindLevelIndex(childId), order.FindLevelIndex(parentId)));
}

std::vector<std::uint8_t> CommandTest::State() const { return test_support::ProjectStateBytes(*project); }

std::vector<std::uint8_t> CommandTest::OrderBytes(AS_CompositionOrder& order) {
    DB_MemFile file;
    DB_Archive archive(&file, true);
    order.Store(archive);
    return BytesOf(file);
}
