// Random undo and redo of the scene commands on a generated project of several scenes.
//
// Every step executes a random command on a random target through the project's history,
// undoes it and redoes it: the undo must give back the project's state from before the
// command, the redo the state after it. Every so many steps the whole round is undone (back
// to the round's first state) and redone (back to its last), and then undone again, so that
// the next round starts from the generated project and the history stays under its entry
// limit. The state compared is the project stored in copy mode plus the removed flags of
// every level entry: none of the commands exercised here leaves a counter moved after its
// undo (next level id, next scene number, clone counters, the drawing banks' id counters),
// so the whole stored project must match.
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

#include "commands/DC_AddFramesCommand.h"
#include "commands/DC_ClearDrawingCommand.h"
#include "commands/DC_CreateCellsCommand.h"
#include "commands/DC_DuplicateDrawingCmd.h"
#include "commands/DC_LockDrawingCommand.h"
#include "commands/DC_ModifyCellNoteCommand.h"
#include "commands/DC_ModifyElementNoteCommand.h"
#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DC_RemoveDrawingCommand.h"
#include "commands/DC_RenameDrawingCommand.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_ParamGroupLevel.h"
#include "scene/AS_SoundLevel.h"
#include "scene/FX_Factory.h"

#include <cstdlib>
#include <typeinfo>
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
        if (Pick(3) == 0) {
            std::unique_ptr<UT_Command> command = RandomCellCommand(number, notify, what);
            what += CellsText(number);
            return command;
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

    // A selection of one to three adjacent drawing columns of the exposure-sheet view over a
    // few frames, the current cell at its start. Cells of other level kinds come back from
    // the levels' drag paste, which does not give back their keys and clips exactly yet.
    [[nodiscard]] AS_CellIterator RandomCells(std::int32_t number) {
        constexpr std::int32_t kind = AS_CellIterator::kDopeSheetViewKind;
        AS_CellIterator cells(&Scene(number), &Order(number));
        const auto isDrawing = [&](std::int32_t column) {
            return dynamic_cast<AS_DrawingLevelObj*>(Order(number).GetViewLevel(AS_ViewPosition{kind, column})) != nullptr;
        };
        std::vector<std::int32_t> drawingColumns;
        for (std::int32_t c = 0; c < Order(number).GetViewCount(kind); ++c)
            if (isDrawing(c)) drawingColumns.push_back(c);
        const std::int32_t frame = Pick(5);
        if (drawingColumns.empty()) {
            cells.SetSelection(kind, frame, 0, frame, -1);  // nothing selected
            return cells;
        }
        const std::int32_t first = drawingColumns[static_cast<std::size_t>(Pick(static_cast<int>(drawingColumns.size())))];
        std::int32_t last = first;
        for (int more = Pick(3); more > 0 && isDrawing(last + 1); --more) ++last;
        cells.SetSelection(kind, frame, first, frame + Pick(3), last);
        cells.SetCurrentCell(frame, kind, first);
        return cells;
    }

    // The kinds of the levels in the last random selection, with its frames.
    [[nodiscard]] std::string CellsText(std::int32_t number) const {
        std::string text = " at frames " + std::to_string(lastCells.GetSelection().FirstFrame()) + ".." +
                           std::to_string(lastCells.GetSelection().LastFrame()) + " of";
        for (const std::int32_t column : lastCells.GetSelection().GetColumns()) {
            const AS_DopeSheetLevelObj* level =
                Order(number).GetViewLevel(AS_ViewPosition{lastCells.GetSelectionViewKind(), column});
            text += level != nullptr ? " " + std::to_string(level->GetId()) + " (" + typeid(*level).name() + ")"
                                     : " none";
        }
        return text;
    }

    // A command of the cell and drawing families on a random selection.
    [[nodiscard]] std::unique_ptr<UT_Command> RandomCellCommand(std::int32_t number, bool notify, std::string& what) {
        const AS_CellIterator cells = RandomCells(number);
        lastCells = cells;
        const std::int32_t first = cells.GetSelection().FirstFrame();
        static const char16_t* const kTexts[] = {u"a", u"note", u""};
        switch (Pick(11)) {
            case 0:
                what = "lock";
                return std::make_unique<DC_LockDrawingCommand>(project.get(), notify, Coin(), cells, number);
            case 1: {
                what = "rename drawing";
                AS_DrawingLevelObj* level = cells.GetCurrentDrawingLevel();
                AS_DopeSheetDrawingObj* drawing = level != nullptr ? level->GetDrawingAtFrame(first) : nullptr;
                if (drawing == nullptr) break;
                return std::make_unique<DC_RenameDrawingCommand>(project.get(), notify, number, level->GetId(),
                                                                 drawing->GetId(), kTexts[Pick(3)], cells, number);
            }
            case 2: {
                what = "cell note";
                AS_DrawingLevelObj* level = cells.GetCurrentDrawingLevel();
                // Notes of empty cells do not travel in drag data, so a removal could not give them back.
                if (level == nullptr || level->GetDrawingAtFrame(cells.GetCurrentFrame()) == nullptr) break;
                return std::make_unique<DC_ModifyCellNoteCommand>(project.get(), kTexts[Pick(3)], cells, number);
            }
            case 3:
                if (cells.GetCurrentLevelId() < 0) break;
                what = "level note";
                return std::make_unique<DC_ModifyElementNoteCommand>(project.get(), kTexts[Pick(3)],
                                                                     cells.GetCurrentLevelId(), number);
            case 4:
                what = "add frames";
                return std::make_unique<DC_AddFramesCommand>(project.get(), notify, 1 + Pick(3), first, cells,
                                                             DS_PasteOptions(), number);
            case 5:
                what = "create cells";
                return std::make_unique<DC_CreateCellsCommand>(project.get(), notify, 1 + Pick(2), Coin(), cells,
                                                               DS_PasteOptions(), number);
            case 6: {
                what = "remove cells";
                DS_PasteOptions options;
                options.subMode = Pick(2);
                return std::make_unique<DC_RemoveCellsCommand>(project.get(), notify, cells, options, number, -1);
            }
            case 7:
                what = "clear drawings";
                return std::make_unique<DC_ClearDrawingCommand>(project.get(), notify, cells, number);
            case 8:
                what = "remove drawings";
                return std::make_unique<DC_RemoveDrawingCommand>(project.get(), notify, cells, number);
            case 9:
                what = "duplicate drawing";
                if (cells.GetCurrentDrawingLevel() == nullptr ||
                    cells.GetCurrentDrawingLevel()->GetDrawingAtFrame(first) == nullptr)
                    break;
                return std::make_unique<DC_DuplicateDrawingCmd>(
                    project.get(), notify, cells, number,
                    std::vector<AS_ViewPosition>{{AS_CellIterator::kDopeSheetViewKind, cells.GetCurrentColumn()}});
            default:
                break;
        }
        what = "lock";
        return std::make_unique<DC_LockDrawingCommand>(project.get(), notify, Coin(), cells, number);
    }

    AS_CellIterator lastCells;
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
