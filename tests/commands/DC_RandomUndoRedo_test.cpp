// Random undo and redo of the scene commands on a generated project of several scenes.
//
// Every step executes a random command on a random target through the project's history,
// undoes it and redoes it: the undo must give back the project's state from before the
// command, the redo the state after it. Every so many steps the whole round is undone (back
// to the round's first state) and redone (back to its last), and then undone again, so that
// the next round starts from the generated project and the history stays under its entry
// limit. The state compared is the project stored in copy mode plus the removed flags of
// every level entry: none of the commands exercised here moves a counter (next level id,
// next scene number, clone counters), so the whole stored project must match.
//
// The fixed seed runs in the usual tests; PV_COMMANDS_SEED and PV_COMMANDS_STEPS repeat or
// lengthen a run. The soak build takes a new seed each run, prints it first and reads its
// step count from PV_COMMANDS_SOAK_STEPS.
#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_RemoveLevelCommand.h"
#include "commands/DC_RenameLevelCommand.h"
#include "commands/DC_SetSceneVisibleCommand.h"
#include "commands/DC_ShowLevelCommand.h"
#include "commands/DC_SwitchLevelCommand.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_ParamGroupLevel.h"
#include "scene/AS_SoundLevel.h"
#include "scene/FX_Factory.h"

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace {

constexpr std::uint32_t kFixedSeed = 20261214;
constexpr std::int64_t kFixedSteps = 10000;
constexpr std::int64_t kSoakSteps = 200000;
constexpr std::int64_t kRoundSteps = 250;  // well below the history's entry limit
constexpr int kSceneCount = 3;

// Where two states part: the first differing byte and both sizes.
[[nodiscard]] std::string Difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "states differ at byte " + std::to_string(i) + " of " + std::to_string(a.size()) + " and " +
           std::to_string(b.size());
}

[[nodiscard]] std::int64_t EnvNumber(const char* name, std::int64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoll(text, nullptr, 10) : fallback;
}

class RandomUndoRedoTest : public CommandTest {
protected:
    void SetUp() override {
#ifdef PV_COMMANDS_SOAK
        seed = static_cast<std::uint32_t>(EnvNumber("PV_COMMANDS_SEED", std::random_device{}()));
        steps = EnvNumber("PV_COMMANDS_SOAK_STEPS", kSoakSteps);
        std::cout << "seed " << seed << ", " << steps << " steps" << std::endl;
#else
        seed = static_cast<std::uint32_t>(EnvNumber("PV_COMMANDS_SEED", kFixedSeed));
        steps = EnvNumber("PV_COMMANDS_STEPS", kFixedSteps);
#endif
        random.seed(seed);
        for (int s = 2; s < kSceneCount; ++s) AddTestScene(*project, u"Scene " + UT_WStringFromCString(std::to_string(s + 1)));
        for (const CDopeSheetObj* scene : project->GetSceneOrder()) FillScene(scene->GetNumber());
    }

    [[nodiscard]] int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
    [[nodiscard]] bool Coin() { return Pick(2) == 1; }

    // Levels of every kind that the scene model has, clones among them, some under pegs, with
    // mixed display flags.
    void FillScene(std::int32_t number) {
        CDopeSheetObj& scene = Scene(number);
        const std::int32_t peg = AddPegLevel(number, u"Peg");
        const std::int32_t drawing = AddVectorLevel(number, u"Drawing");
        const std::int32_t other = AddVectorLevel(number, u"Other");
        const std::int32_t bitmap = scene.NewLevelId();
        (void)scene.AddLevel(AS_BitmapLevelObj::Create(u"Image", bitmap));
        const std::int32_t sound = scene.NewLevelId();
        (void)scene.AddLevel(AS_SoundLevel::CreateWithNewContent(u"Sound", sound));
        const std::int32_t camera = scene.NewLevelId();
        (void)scene.AddLevel(CreateCameraLevel(u"Camera", camera, 10, 640, 480));
        scene.SetCurrentCamera(scene.FindCamera(camera));
        std::vector<std::int32_t> effects;
        for (const std::int32_t code : {FX_Factory::kColorTransformCode, FX_Factory::kClipCode, FX_Factory::kDropShadowCode}) {
            effects.push_back(scene.NewLevelId());
            (void)scene.AddLevel(AS_EffectLevel::Create(u"Effect", effects.back(), FX_Factory::Instance().Create(code)));
        }
        const std::int32_t group = scene.NewLevelId();
        (void)scene.AddLevel(CreateParamGroupLevel(u"Group", group));
        for (const std::int32_t effect : effects) {
            if (dynamic_cast<AS_ClonableLevel*>(scene.GetLevel(effect))->CanClone()) {
                ASSERT_NE(scene.CloneLevel(effect, -1, 0), -1);
            }
        }
        Reparent(number, effects.front(), group);
        const std::int32_t drawingClone = scene.CloneLevel(drawing, -1, 0);
        const std::int32_t pegClone = scene.CloneLevel(peg, -1, 0);
        const std::int32_t bitmapClone = scene.CloneLevel(bitmap, -1, 0);
        ASSERT_NE(drawingClone, -1);
        ASSERT_NE(pegClone, -1);
        ASSERT_NE(bitmapClone, -1);
        Reparent(number, drawing, peg);
        Reparent(number, other, peg);
        Reparent(number, bitmapClone, pegClone);
        AS_CompositionOrder& order = Order(number);
        for (std::int32_t i = 0; i < order.GetCount(); ++i) {
            order.SetExpandedAt(i, Coin());
            order.SetLayerFlagAt(i, Coin());
            if (Pick(4) == 0) order.SetVisibleAt(i, false);
            if (Pick(5) == 0) order.SetShownAt(i, false);
        }
    }

    // The level ids of the scene's entries, in order.
    [[nodiscard]] std::vector<std::int32_t> EntryIds(std::int32_t number) const {
        const AS_CompositionOrder& order = Order(number);
        std::vector<std::int32_t> ids;
        for (std::int32_t i = 0; i < order.GetCount(); ++i) ids.push_back(order.GetLevelIdAt(i));
        return ids;
    }

    [[nodiscard]] std::vector<std::int32_t> PickIds(const std::vector<std::int32_t>& from, int most) {
        std::vector<std::int32_t> pool = from;
        std::shuffle(pool.begin(), pool.end(), random);
        pool.resize(std::min<std::size_t>(pool.size(), static_cast<std::size_t>(1 + Pick(most))));
        return pool;
    }

    // A command that can run on the scene as it is now.
    [[nodiscard]] std::unique_ptr<UT_Command> RandomCommand(std::int32_t number, std::string& what) {
        const std::vector<std::int32_t> ids = EntryIds(number);
        const bool notify = Pick(4) != 0;
        const AS_CellIterator cells(&Scene(number), &Order(number));
        const auto count = static_cast<int>(ids.size());
        if (count == 0) {
            what = "show nothing";
            return std::make_unique<DC_ShowLevelCommand>(project.get(), notify, std::vector<std::int32_t>{}, Coin(),
                                                         cells, number);
        }
        switch (Pick(5)) {
            case 0:
            {
                std::vector<std::int32_t> removed = PickIds(ids, 3);
                what = "remove";
                for (const std::int32_t id : removed)
                    what += " " + std::to_string(id) + " (kind " + std::to_string(Scene(number).GetLevel(id)->GetKind()) + ")";
                return std::make_unique<DC_RemoveLevelCommand>(project.get(), notify, number, std::move(removed));
            }
            case 1:
                what = "switch";
                return std::make_unique<DC_SwitchLevelCommand>(project.get(), notify, cells,
                                                               std::vector<std::int32_t>{ids[Pick(count)]}, Pick(count),
                                                               Pick(count), nullptr, number);
            case 2:
                what = "show";
                return std::make_unique<DC_ShowLevelCommand>(project.get(), notify, PickIds(ids, 2), Coin(), cells, number);
            case 3:
                what = "visible";
                return std::make_unique<DC_SetSceneVisibleCommand>(project.get(), notify, cells, Pick(count), Coin(), number);
            default: {
                what = "rename";
                static const char16_t* const kNames[] = {u"Walk", u"Run", u"Drawing", u"Peg", u""};
                return std::make_unique<DC_RenameLevelCommand>(project.get(), notify, ids[Pick(count)],
                                                               kNames[Pick(std::size(kNames))], number);
            }
        }
    }

    std::uint32_t seed = kFixedSeed;
    std::int64_t steps = kFixedSteps;
    std::mt19937 random;
};

TEST_F(RandomUndoRedoTest, UndoAndRedoGiveBackTheProjectExactly) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " (repeat with PV_COMMANDS_SEED)");
    UT_CommandHistory& history = History();
    std::vector<std::uint8_t> state = State();
    std::vector<std::uint8_t> roundStart = state;
    std::int64_t inRound = 0;
    for (std::int64_t step = 0; step < steps; ++step) {
        if (Pick(8) == 0) project->SelectScene(project->GetSceneOrder()[static_cast<std::size_t>(Pick(kSceneCount))]->GetNumber());
        const std::int32_t number = project->GetSceneOrder()[static_cast<std::size_t>(Pick(kSceneCount))]->GetNumber();
        std::string what;
        std::unique_ptr<UT_Command> command = RandomCommand(number, what);
        const std::string where = "step " + std::to_string(step) + ": " + what + " in scene " + std::to_string(number);
        ASSERT_TRUE(history.Execute(*command, u"step")) << where;
        const std::vector<std::uint8_t> after = State();
        ASSERT_TRUE(history.Undo()) << where;
        ASSERT_TRUE(State() == state) << where << ": undo, " << Difference(State(), state);
        ASSERT_TRUE(history.Redo()) << where;
        ASSERT_TRUE(State() == after) << where << ": redo, " << Difference(State(), after);
        state = after;

        if (++inRound < kRoundSteps && step + 1 < steps) continue;
        while (history.Undo()) {
        }
        ASSERT_TRUE(State() == roundStart) << where << ": undoing the round";
        while (history.Redo()) {
        }
        ASSERT_TRUE(State() == state) << where << ": redoing the round";
        while (history.Undo()) {
        }
        ASSERT_TRUE(State() == roundStart) << where << ": undoing the round again";
        state = roundStart;
        inRound = 0;
    }
}

}  // namespace
