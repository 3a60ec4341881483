// Random undo and redo of the scene commands on a generated project of several scenes.
//
// Every step executes a random command on a random target through the project's history,
// undoes it and redoes it: the undo must give back the project's state from before the
// command, the redo the state after it. Every so many steps the whole round is undone (back
// to the round's first state) and redone (back to its last), and then undone again, so that
// the next round starts from the generated project and the history stays under its entry
// limit. The state compared is the project stored in copy mode plus the removed flags of
// every level entry, and the whole stored project must match, except after undoing a command
// that adds levels (creation of every kind, effects, clones, duplicates): those move counters
// forward that undo does not take back, the scenes' next level id and the clone counters of
// shared contents, and their undo leaves the new levels behind as removed entries. There the
// counters are compared apart (never back, and exactly again after redo), and the state
// compared is every scene's live levels (clone counters pinned), composition order and
// current camera; the removed levels are compared whenever a later redo brings them back.
// The other commands leave no counter moved after their undo (next level id, next scene
// number, clone counters, the drawing banks' id counters). A step that reads a drawing
// whose colours no palette holds executes nothing itself: the colour recovery the read
// records in the history is the step undone and redone.
//
// The fixed seed runs in the usual tests; PV_COMMANDS_SEED and PV_COMMANDS_STEPS repeat or
// lengthen a run. The soak build takes a new seed each run, prints it first and reads its
// step count from PV_COMMANDS_SOAK_STEPS.
#include "tests/commands/CommandTestSupport.h"

#include "color/CM_Color.h"
#include "color/CM_EditColorCommand.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "commands/DC_EffectCommands.h"
#include "commands/DC_UpdateColorTransformCommand.h"
#include "commands/DC_ImportSoundCommand.h"
#include "commands/DC_LipSyncCommands.h"
#include "commands/DC_ShiftSoundCommand.h"
#include "commands/SPO_SettingsMgr.h"
#include "commands/DC_CloneLevelCommand.h"
#include "commands/DC_CreateLevelCommand.h"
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
#include "scene/AS_CellLevelInterface.h"
#include "scene/AS_ClonableLevel.h"
#include "scene/AS_CommonLevel.h"
#include "scene/AS_EffectLevel.h"
#include "scene/FX_ColorTransform.h"
#include "scene/LipsyncComputeClip.h"
#include "scene/CLipSyncProgressCallBack.h"
#include "scene/AS_ParamGroupLevel.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_SoundBank.h"
#include "scene/AS_SoundLevel.h"
#include "scene/FX_Factory.h"

#include "functions/CFunctionBase.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "tests/scene/SoundTestSupport.h"
#include "tests/support/ArchiveRoundTrip.h"

#include "commands/DC_UpdateCameraCommand.h"
#include "commands/DC_UpdateElementCommand.h"
#include "commands/DC_UpdatePegCommand.h"
#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CommonPegLevel.h"

#include "commands/DC_ChangeASPropertiesCommand.h"
#include "commands/DC_CycleCommand.h"
#include "commands/DC_DopeClipboard.h"
#include "commands/DC_MediaCommand.h"
#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragObject.h"
#include "commands/detail/selectedColumns.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaManager.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/TB_Node.h"
#include "functions/C3DFunction.h"
#include "functions/CFunctionBase.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"

#include "commands/DC_InteractiveDynamicTransformCommand.h"
#include "commands/DC_InteractiveRotatePegCommand.h"
#include "commands/DC_InteractiveScalePegCommand.h"
#include "commands/DC_InteractiveShadowCommand.h"
#include "canvas/VL_View.h"
#include "commands/DC_InteractiveSelectCameraCommand.h"
#include "commands/DC_InteractiveStaticTransformCommand.h"
#include "drawing/render/GR_GraphicOps.h"
#include "commands/DC_InteractiveSelectElementCommand.h"
#include "commands/DC_InteractiveSelectPegCommand.h"
#include "commands/DC_InteractiveSelectSplinePointByChildCommand.h"
#include "commands/DC_InteractiveSelectSplinePointCommand.h"
#include "commands/SP_ToolContext.h"
#include "scene/AS_CellIteratorObservable.h"

#include "commands/DC_AdvancedColumnate.h"
#include "commands/DC_ImportImageCommand.h"
#include "commands/DC_InsertFileCommand.h"
#include "commands/DC_ImportBkgImageCommand.h"
#include "scene/DS_BkgAutoExtention.h"
#include "tests/commands/ImportTestSupport.h"
#include "bitmap/BM_PixelMap.h"

#include "commands/DC_ReplaceCellsCommands.h"
#include "commands/DC_SplineCommands.h"
#include "commands/DC_TimingCommands.h"
#include "functions/C3DFunction.h"
#include "functions/C3DFunctionPoint.h"
#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "geometry/GR_Bezier2d.h"
#include "platform/UT_CommandHistory.h"

#include <cstdlib>
#include <typeinfo>
#include <iostream>
#include <random>
#include <span>
#include <string>

namespace {

constexpr std::uint32_t kFixedSeed = 20261214;
constexpr std::int64_t kFixedSteps = 10000;
constexpr std::int64_t kSoakSteps = 200000;
constexpr std::int64_t kRoundSteps = 250;  // well below the history's entry limit
constexpr int kSceneCount = 3;
constexpr char16_t kPegLabel[] = u"peg step";

// Where two states part: the first differing byte and both sizes.
[[nodiscard]] std::string Difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "states differ at byte " + std::to_string(i) + " of " + std::to_string(a.size()) + " and " +
           std::to_string(b.size());
}

// A colour edit as the colour editors make it: the live entry is changed (value of the
// scene's flavour and name) and the edit command holding its former snapshot is the inverse.
class ColorEditStep : public UT_Command {
public:
    ColorEditStep(CM_PaletteList* list, CM_Color* color, std::int32_t scene, CM_ColorRGBA value, UT_String name)
        : m_list(list), m_color(color), m_scene(scene), m_value(value), m_name(std::move(name)) {}

    std::unique_ptr<UT_Command> Execute() override {
        auto inverse = std::make_unique<CM_EditColorCommand>(m_list, *m_color, m_scene);
        const UT_UniqueId version = m_list->FindColor(m_scene, m_color->GetId()).version;
        const std::span<const CM_GradientData> stops = m_color->GetGradientStops(version);
        if (stops.empty()) {
            m_color->AddGradientStop(version, {0.0, m_value});
        } else {
            CM_GradientData first = stops.front();
            first.color = m_value;
            m_color->ReplaceGradientStop(version, first);
        }
        m_color->SetName(m_name);
        return inverse;
    }

private:
    CM_PaletteList* m_list;
    CM_Color* m_color;
    std::int32_t m_scene;
    CM_ColorRGBA m_value;
    UT_String m_name;
};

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
        dragRandom.seed(seed + 1);
        Populate();
        SetUpImports();
        SetUpLipSync();
    }
    void TearDown() override {
        TearDownLipSync();
        TearDownImports();
    }

    void Populate() {
        for (int s = 2; s < kSceneCount; ++s) AddTestScene(*project, u"Scene " + UT_WStringFromCString(std::to_string(s + 1)));
        for (const CDopeSheetObj* scene : project->GetSceneOrder()) FillScene(scene->GetNumber());
        for (const CDopeSheetObj* scene : project->GetSceneOrder()) AddClipboardExtras(scene->GetNumber());
    }

    // A new generated project in place of the current one (and its history): undone
    // additions leave their levels behind as removed entries, which would make every later
    // state larger.
    void Regenerate() {
        AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
        SetCurrentAnimationSet(nullptr);
        project = std::make_unique<CAnimationSetObj>();
        project->CreateDefaultPalette();
        project->CreateDefaultPenStyles();
        project->CreateBaseScene(u"Scene 1");
        AddTestScene(*project, u"Scene 2");
        SetCurrentAnimationSet(project.get());
        // The background extension re-times backgrounds outside the history on purpose; the
        // exact undo checked here is that of the commands alone.
        DS_BkgAutoExtention::GetInstance().Detach();
        project->SelectScene(1);
        Populate();
    }

    [[nodiscard]] int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
    [[nodiscard]] bool Coin() { return Pick(2) == 1; }

    // Levels of every kind that the scene model has, clones among them, some under pegs, with
    // mixed display flags.
    void FillScene(std::int32_t number) {
        CDopeSheetObj& scene = Scene(number);
        const std::int32_t peg = AddPegLevel(number, u"Peg");
        CFunctionBase* rotation = dynamic_cast<AS_PegLevelObj*>(scene.GetLevel(peg))->GetRotation();
        rotation->AddKey(true, false, 2.0, 30.0, true);
        rotation->AddKey(false, true, 5.0, -15.0, true);
        const std::int32_t drawing = AddVectorLevel(number, u"Drawing");
        const std::int32_t other = AddVectorLevel(number, u"Other");
        const std::int32_t bitmap = scene.NewLevelId();
        (void)scene.AddLevel(AS_BitmapLevelObj::Create(u"Image", bitmap));
        const std::int32_t sound = scene.NewLevelId();
        (void)scene.AddLevel(AS_SoundLevel::CreateWithNewContent(u"Sound", sound));
        MMX_SoundData* voice = project->GetSoundBank()->AddFromMemory(u"voice.wav", MakeWave(0.5));
        ASSERT_GT(dynamic_cast<AS_SoundLevel*>(scene.GetLevel(sound))->AddClip(voice, 1 + Pick(3)), 0);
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
        createsLevels = false;
        splineChange = false;
        const std::vector<std::int32_t> ids = EntryIds(number);
        const bool notify = Pick(4) != 0;
        if (soundAndEffectsOnly) {
            if (Pick(6) == 0)
                if (std::unique_ptr<UT_Command> command = RandomColorEdit(number, what)) return command;
            return RandomSoundEffectCommand(number, notify, what, true);
        }
        const AS_CellIterator cells(&Scene(number), &Order(number));
        const auto count = static_cast<int>(ids.size());
        if (count == 0) {
            what = "show nothing";
            return std::make_unique<DC_ShowLevelCommand>(project.get(), notify, std::vector<std::int32_t>{}, Coin(),
                                                         cells, number);
        }
        if (Pick(5) == 0)
            if (std::unique_ptr<UT_Command> command = RandomTransformCommand(what)) return command;
        if (Pick(12) == 0)
            if (std::unique_ptr<UT_Command> command = RandomSplineCommand(what)) return command;
        if (Pick(10) == 0)
            if (std::unique_ptr<UT_Command> command = RandomTimingCommand(number, notify, what)) return command;
        if (Pick(40) == 0) return RandomColorRecoveryRead(what);
        if (Pick(12) == 0)
            if (std::unique_ptr<UT_Command> command = RandomImportCommand(number, notify, what)) return command;
        if (Pick(8) == 0) return RandomClipboardCommand(number, notify, what);
        if (Pick(3) == 0) {
            std::unique_ptr<UT_Command> command = RandomCellCommand(number, notify, what);
            what += CellsText(number);
            return command;
        }
        switch (Pick(7)) {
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
            case 5:
            case 6:
                createsLevels = true;
                return RandomAddition(number, notify, cells, what);
            default: {
                what = "rename";
                static const char16_t* const kNames[] = {u"Walk", u"Run", u"Drawing", u"Peg", u""};
                return std::make_unique<DC_RenameLevelCommand>(project.get(), notify, ids[Pick(count)],
                                                               kNames[Pick(std::size(kNames))], number);
            }
        }
    }

    // A selection of one to three adjacent columns over a few frames, the current cell at its
    // start: drawing columns of the exposure-sheet view, or with anyCells columns of the
    // global view of every level that holds cells (pegs and sound levels among them).
    [[nodiscard]] AS_CellIterator RandomCells(std::int32_t number, bool anyCells) {
        const std::int32_t kind = anyCells ? AS_CellIterator::kGlobalViewKind : AS_CellIterator::kDopeSheetViewKind;
        AS_CellIterator cells(&Scene(number), &Order(number));
        const auto isChosen = [&](std::int32_t column) {
            const AS_DopeSheetLevelObj* level = Order(number).GetViewLevel(AS_ViewPosition{kind, column});
            return anyCells ? dynamic_cast<const AS_CellLevelInterface*>(level) != nullptr
                            : dynamic_cast<const AS_DrawingLevelObj*>(level) != nullptr;
        };
        std::vector<std::int32_t> chosenColumns;
        for (std::int32_t c = 0; c < Order(number).GetViewCount(kind); ++c)
            if (isChosen(c)) chosenColumns.push_back(c);
        const std::int32_t frame = Pick(5);
        if (chosenColumns.empty()) {
            cells.SetSelection(kind, frame, 0, frame, -1);  // nothing selected
            return cells;
        }
        const std::int32_t first = chosenColumns[static_cast<std::size_t>(Pick(static_cast<int>(chosenColumns.size())))];
        std::int32_t last = first;
        for (int more = Pick(3); more > 0 && isChosen(last + 1); --more) ++last;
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
        const int choice = Pick(11);
        const AS_CellIterator cells = RandomCells(number, choice == 6);
        lastCells = cells;
        const std::int32_t first = cells.GetSelection().FirstFrame();
        static const char16_t* const kTexts[] = {u"a", u"note", u""};
        switch (choice) {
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
                // Also on an empty cell, inside the exposures (a note beyond them is refused).
                const AS_DrawingLevelObj* level = cells.GetCurrentDrawingLevel();
                if (level == nullptr || cells.GetCurrentFrame() >= level->GetExposureCount()) break;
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

    // A command that adds levels: creation of every kind (also above the element at the
    // column), effects, clones and duplicates.
    [[nodiscard]] std::unique_ptr<UT_Command> RandomAddition(std::int32_t number, bool notify, const AS_CellIterator& cells,
                                                             std::string& what) {
        static const char16_t* const kNames[] = {u"Walk", u"Drawing", u"Peg 3", u"x 0"};
        const UT_String name = kNames[Pick(std::size(kNames))];
        std::vector<std::int32_t> sources;
        const int copy = Pick(3);
        for (const std::int32_t id : EntryIds(number)) {
            const auto* level = dynamic_cast<const AS_ClonableLevel*>(Scene(number).GetLevel(id));
            if (level != nullptr && (copy == 0 ? level->CanClone() : level->CanDuplicate())) sources.push_back(id);
        }
        if (copy < 2 && !sources.empty()) {
            const std::int32_t source = sources[static_cast<std::size_t>(Pick(static_cast<int>(sources.size())))];
            what = (copy == 0 ? "clone " : "duplicate ") + std::to_string(source);
            if (copy == 0) return std::make_unique<DC_CloneLevelCommand>(project.get(), notify, number, source);
            return std::make_unique<DC_DuplicateLevelCommand>(project.get(), notify, number, source);
        }
        if (Pick(6) == 0) {
            const std::int32_t type = FX_Factory::kColorTransformCode + Pick(3);
            what = "create effect " + std::to_string(type);
            return std::make_unique<DC_CreateEffectCommand>(project.get(), notify, name, 1 + Pick(2), type, number);
        }
        const std::int32_t kind = Pick(6);
        const std::int32_t view = Coin() ? AS_CellIterator::kGlobalViewKind : AS_CellIterator::kDopeSheetViewKind;
        const std::int32_t columns = Order(number).GetViewCount(view);
        const AS_ViewPosition column{view, columns > 0 && Pick(8) != 0 ? Pick(columns) : -1};
        const std::int32_t option = Pick(20);
        const std::int32_t count = 1 + Pick(2);
        what = "create kind " + std::to_string(kind) + " option " + std::to_string(option) + " at " + std::to_string(view) + "/" + std::to_string(column.index);
        if (Pick(3) == 0) {
            what += " above";
            return std::make_unique<DC_CreateLevelReparentCommand>(project.get(), notify, name, kind, column, option,
                                                                   cells, number);
        }
        what += " count " + std::to_string(count);
        return std::make_unique<DC_CreateLevelCommand>(project.get(), notify, count, name, kind, column, option, number);
    }

    // The clone counters of every content a level of the project holds, removed levels'
    // included, in a fixed walk.
    [[nodiscard]] std::vector<AS_CommonLevel*> Contents() const {
        std::vector<AS_CommonLevel*> contents;
        for (const CDopeSheetObj* scene : project->GetSceneOrder())
            for (std::int32_t i = 0; i < scene->GetLevelCount(); ++i)
                if (const auto* level = dynamic_cast<const AS_ClonableLevel*>(scene->GetEntry(i).level.get()))
                    if (level->GetContent() != nullptr) contents.push_back(level->GetContent());
        return contents;
    }

    // Per scene its next level id, then the clone counter of each live level's content.
    [[nodiscard]] std::vector<std::int32_t> Counters() const {
        std::vector<std::int32_t> counters;
        for (const CDopeSheetObj* scene : project->GetSceneOrder()) {
            counters.push_back(scene->GetLevelIdCounter());
            for (std::int32_t i = 0; i < scene->GetLevelCount(); ++i) {
                const auto* level = dynamic_cast<const AS_ClonableLevel*>(scene->GetEntry(i).level.get());
                if (!scene->GetEntry(i).removed && level != nullptr && level->GetContent() != nullptr)
                    counters.push_back(level->GetContent()->GetCloneCounter());
            }
        }
        return counters;
    }

    // Every scene's live levels (clone counters pinned), composition order and current camera.
    [[nodiscard]] std::vector<std::uint8_t> LiveState() const {
        std::vector<AS_CommonLevel*> contents = Contents();
        std::vector<std::int32_t> kept;
        for (AS_CommonLevel* content : contents) kept.push_back(content->GetCloneCounter());
        for (AS_CommonLevel* content : contents) content->SetCloneCounter(0);
        DB_MemFile file;
        DB_Archive archive(&file, true);
        for (CDopeSheetObj* scene : project->GetSceneOrder()) {
            (void)archive.SetContext(scene->GetPaletteList(), scene->GetNumber());
            archive.WriteInt32(scene->GetNumber());
            for (std::int32_t i = 0; i < scene->GetLevelCount(); ++i)
                if (!scene->GetEntry(i).removed) (void)archive.WriteObject(*scene->GetEntry(i).level);
            (void)archive.WriteObject(*scene->GetCompositionOrder());
            archive.WriteInt32(scene->GetCurrentCamera() != nullptr ? scene->GetCurrentCamera()->GetId() : -1);
        }
        for (std::size_t i = 0; i < contents.size(); ++i) contents[i]->SetCloneCounter(kept[i]);
        return BytesOf(file);
    }

    // Counters that undo left where they were or further on, never back.
    [[nodiscard]] static bool NeverBack(const std::vector<std::int32_t>& before, const std::vector<std::int32_t>& now) {
        if (before.size() != now.size()) return false;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (now[i] < before[i]) return false;
        return true;
    }

    // ---- Drags: a press, a few pointer steps and a release of a drag-time command in the
    // current scene, which records at most one step itself.

    class NoChangeStep : public UT_Command {
    public:
        [[nodiscard]] std::unique_ptr<UT_Command> Execute() override { return std::make_unique<NoChangeStep>(); }
    };

    class DragStep {
    public:
        DragStep(std::unique_ptr<DC_InteractiveSelectCommand> command, CAnimationSetObj* project,
                 AS_DopeSheetLevelObj* level, std::int32_t part, std::vector<C3DPoint> steps, bool fieldOfView)
            : m_command(std::move(command)), m_project(project), m_level(level), m_part(part),
              m_steps(std::move(steps)), m_fieldOfView(fieldOfView) {}
        // Runs the drag against the history, which it gives one step at most.
        void Run(UT_CommandHistory& history) {
            SP_ToolContext context;
            context.project = m_project;
            context.history = &history;
            m_command->SetPickedPart(m_part);
            m_command->Begin(m_project, m_level);
            for (const C3DPoint& p : m_steps) {
                if (auto* camera = dynamic_cast<DC_InteractiveSelectCameraCommand*>(m_command.get()); camera && m_fieldOfView)
                    camera->SetFieldOfView(p.x);
                else
                    m_command->MoveTo(p);
            }
            m_command->End(&context);
            AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
        }

    private:
        std::unique_ptr<DC_InteractiveSelectCommand> m_command;
        CAnimationSetObj* m_project;
        AS_DopeSheetLevelObj* m_level;
        std::int32_t m_part;
        std::vector<C3DPoint> m_steps;
        bool m_fieldOfView;
    };

    // A drag of an element, peg, peg ghost, camera, field of view, motion-path point or of a
    // peg's child, with the level current at a random frame; null when the scene has no
    // level to drag.
    [[nodiscard]] std::unique_ptr<DragStep> RandomDrag(std::string& what) {
        CDopeSheetObj* scene = project->GetCurrentScene();
        if (scene == nullptr) return nullptr;
        AS_CompositionOrder& order = *scene->GetCompositionOrder();
        std::vector<AS_DopeSheetLevelObj*> levels;
        for (std::int32_t i = 0; i < order.GetCount(); ++i) {
            AS_DopeSheetLevelObj* level = order.GetLevelAt(i);
            if (level != nullptr && (AS_GetPegSide(level) != nullptr || dynamic_cast<AS_CameraLevelObj*>(level) != nullptr))
                levels.push_back(level);
        }
        if (levels.empty()) return nullptr;
        AS_DopeSheetLevelObj* level = levels[static_cast<std::size_t>(DragPick(static_cast<int>(levels.size())))];
        AS_DopeSheetLevelObj* parent = order.GetLevelAt(order.GetParentIndexOfLevel(level->GetId()));
        const bool byChild = parent != nullptr && AS_GetPegSide(parent) != nullptr && DragPick(3) == 0;
        const std::int32_t frame = DragPick(16);
        AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
        cells.Reset(scene, &order);
        const AS_DopeSheetLevelObj* current = byChild ? parent : level;
        cells.SetCurrentCell(frame, AS_CellIterator::kGlobalViewKind,
                             order.GetViewPosition(AS_CellIterator::kGlobalViewKind, current->GetId()).index);
        std::vector<C3DPoint> steps;
        for (int n = DragPick(4); n > 0; --n)
            steps.emplace_back(static_cast<float>(DragPick(41) - 20) / 4.0F, static_cast<float>(DragPick(41) - 20) / 4.0F,
                               static_cast<float>(DragPick(5)));
        std::unique_ptr<DC_InteractiveSelectCommand> command;
        std::int32_t part = -1;
        bool fieldOfView = false;
        AS_PegLevelBase* peg = AS_GetPegSide(level);
        what = "drag at frame " + std::to_string(frame) + " of " + std::to_string(level->GetId()) + ": ";
        if (byChild) {
            what += "child";
            command = std::make_unique<DC_InteractiveSelectSplinePointByChildCommand>(&settings);
        } else if (dynamic_cast<AS_CameraLevelObj*>(level) != nullptr) {
            fieldOfView = DragPick(2) == 1;
            part = fieldOfView ? 0 : -1;
            what += fieldOfView ? "field of view" : "camera";
            if (fieldOfView)
                for (C3DPoint& p : steps) p.x = static_cast<float>(DragPick(200));
            command = std::make_unique<DC_InteractiveSelectCameraCommand>(&settings);
        } else if (dynamic_cast<AS_BaseLevelElement*>(level) != nullptr) {
            what += "element";
            command = std::make_unique<DC_InteractiveSelectElementCommand>(&settings);
        } else {
            std::vector<AS_BaseLevelElement*> children;
            for (std::int32_t i = 0; i < order.GetCount(); ++i)
                if (auto* child = dynamic_cast<AS_BaseLevelElement*>(order.GetLevelAt(i)))
                    if (order.GetParentIndexOfLevel(child->GetId()) == order.FindLevelIndex(level->GetId()))
                        children.push_back(child);
            const C3DFunction* path = peg->GetMotionPath();
            const int choice = DragPick(4);
            if (choice == 0 && !children.empty()) {
                const bool alt = DragPick(2) == 1;
                what += alt ? "ghost with alt" : "ghost";
                command = std::make_unique<DC_InteractiveSelectPegCommand>(
                    &settings, alt, children[static_cast<std::size_t>(DragPick(static_cast<int>(children.size())))]);
            } else if (choice == 1 && path != nullptr && !path->GetPoints().empty()) {
                what += "point";
                command = std::make_unique<DC_InteractiveSelectSplinePointCommand>(
                    &settings, path->GetPoint(DragPick(static_cast<int>(path->GetPoints().size()))));
            } else if (choice == 2) {
                what += "path at frame";
                command = std::make_unique<DC_InteractiveSelectSplinePointCommand>(&settings, nullptr);
            } else {
                what += "peg";
                command = std::make_unique<DC_InteractiveSelectPegCommand>(&settings, false, nullptr);
            }
        }
        what += " with " + std::to_string(steps.size()) + " steps";
        return std::make_unique<DragStep>(std::move(command), project.get(), level, part, std::move(steps), fieldOfView);
    }

    // Drags draw from a generator of their own, so that the other steps keep their sequence.
    [[nodiscard]] int DragPick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(dragRandom); }

    // Now and then a drag after a step: its undo gives back the state before it, its redo the
    // state after it.
    // PV_COMMANDS_DRAGS=0 leaves the drags out.
    void MaybeDrag(const std::string& where, std::vector<std::uint8_t>& state) {
        static const bool dragsOn = EnvNumber("PV_COMMANDS_DRAGS", 1) != 0;
        if (!dragsOn || DragPick(10) != 0) return;
        // Making the dragged frame current reads the scene. Where that read would change the
        // project, the round so far is checked and closed first: its steps' undo can only
        // give back the state as it was before the read. The drag then starts a new round.
        if (NeedsSettling()) {
            EndRound(where, state);
            if (HasFatalFailure()) return;
            (void)SettleReads();
            StartRound();
            state = round.start;
        }
        std::string what;
        const std::size_t count = History().GetUndoCount();
        const int family = DragPick(6);
        if (family == 0) {
            if (!RunTransformDrag(what)) return;
        } else if (family == 1) {
            if (!RunToolDrag(what)) return;
        } else {
            std::unique_ptr<DragStep> drag = RandomDrag(what);
            if (drag == nullptr) return;
            drag->Run(History());
        }
        // A drag that records nothing gets a step that changes nothing, so that every drag
        // is one undo entry.
        if (History().GetUndoCount() == count) History().Record(std::make_unique<NoChangeStep>(), u"step");
        const std::vector<std::uint8_t> after = State();
        ASSERT_TRUE(History().Undo()) << where << ", " << what;
        ASSERT_TRUE(State() == state) << where << ", " << what << ": undo, " << Difference(State(), state);
        ASSERT_TRUE(History().Redo()) << where << ", " << what;
        ASSERT_TRUE(State() == after) << where << ", " << what << ": redo, " << Difference(State(), after);
        // Drags leave values as fine as peg changes do: settled the same way, here and after
        // the entry's undo and redo in the round.
        MarkSettledEntry(true);
        state = State();
    }

    // An animated or static transform of one to three selected columns by a few random
    // matrices (moves, turns, scales and skews); false when the scene has nothing to select.
    bool RunTransformDrag(std::string& what) {
        CDopeSheetObj* scene = project->GetCurrentScene();
        if (scene == nullptr) return false;
        AS_CompositionOrder& order = *scene->GetCompositionOrder();
        const std::int32_t kind = AS_CellIterator::kGlobalViewKind;
        std::vector<std::int32_t> columns;
        for (std::int32_t i = 0; i < order.GetCount(); ++i) {
            AS_DopeSheetLevelObj* level = order.GetLevelAt(i);
            if (level == nullptr) continue;
            const std::int32_t column = order.GetViewPosition(kind, level->GetId()).index;
            if (column >= 0 && (AS_GetPegSide(level) != nullptr || dynamic_cast<AS_CameraLevelObj*>(level) != nullptr))
                columns.push_back(column);
        }
        if (columns.empty()) return false;
        std::shuffle(columns.begin(), columns.end(), dragRandom);
        columns.resize(std::min<std::size_t>(columns.size(), static_cast<std::size_t>(1 + DragPick(3))));
        AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
        cells.Reset(scene, &order);
        for (const std::int32_t column : columns) cells.AddColumn(kind, column);
        const std::int32_t frame = DragPick(14);
        cells.SetCurrentCell(frame, kind, columns.front());
        const auto randomMatrix = [&] {
            VS_Matrix4 m = VS_Matrix4::MakeIdentity();
            switch (DragPick(4)) {
                case 0: m.SetTranslation(static_cast<float>(DragPick(21) - 10), static_cast<float>(DragPick(21) - 10),
                                         static_cast<float>(DragPick(5))); break;
                case 1: m.SetRotationZ(static_cast<float>(DragPick(720) - 360) * 0.0174533F); break;
                case 2: m.SetScale(0.5F + static_cast<float>(DragPick(7)) / 4.0F, 0.5F + static_cast<float>(DragPick(7)) / 4.0F, 1.0F); break;
                default: m.SetSkewX(static_cast<float>(DragPick(61) - 30) * 0.0174533F); break;
            }
            return m;
        };
        GR_GraphicOps ops;
        SP_ToolContext context;
        context.project = project.get();
        context.history = &History();
        context.graphicOps = &ops;
        context.viewType = 1 + DragPick(3);
        const bool animated = DragPick(2) == 1;
        const bool skewOnly = animated && DragPick(4) == 0;
        const bool moveDepth = DragPick(2) == 1;
        std::unique_ptr<DC_InteractiveTransformCommand> command;
        if (animated)
            command = std::make_unique<DC_InteractiveDynamicTransformCommand>();
        else
            command = std::make_unique<DC_InteractiveStaticTransformCommand>();
        VS_Matrix4 matrix = VS_Matrix4::MakeIdentity();
        command->Begin();
        for (int n = DragPick(3); n > 0; --n) {
            matrix = randomMatrix();
            command->Preview(&context, matrix, false, false, moveDepth, skewOnly);
        }
        command->End(&context, matrix, false, false, false);
        cells.Reset(nullptr, nullptr);
        what = std::string(animated ? "animated" : "static") + (skewOnly ? " skew" : "") + " transform of " +
               std::to_string(columns.size()) + " columns at frame " + std::to_string(frame);
        return true;
    }

    class CameraView : public VL_View {
    public:
        [[nodiscard]] std::int32_t GetViewType() const override { return kCameraView; }
        void GetViewMatrix(VS_Matrix4& out) const override { out.SetIdentity(); }
    };

    // A rotate, scale or drop-shadow drag of a random level of the current scene at a random
    // frame; false when the scene has no such level.
    bool RunToolDrag(std::string& what) {
        CDopeSheetObj* scene = project->GetCurrentScene();
        if (scene == nullptr) return false;
        AS_CompositionOrder& order = *scene->GetCompositionOrder();
        std::vector<AS_DopeSheetLevelObj*> levels;
        for (std::int32_t i = 0; i < order.GetCount(); ++i)
            if (AS_DopeSheetLevelObj* level = order.GetLevelAt(i))
                if (AS_GetPegSide(level) != nullptr || dynamic_cast<AS_EffectLevel*>(level) != nullptr)
                    levels.push_back(level);
        if (levels.empty()) return false;
        AS_DopeSheetLevelObj* level = levels[static_cast<std::size_t>(DragPick(static_cast<int>(levels.size())))];
        const std::int32_t kind = AS_CellIterator::kGlobalViewKind;
        const std::int32_t frame = DragPick(14);
        AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
        cells.Reset(scene, &order);
        cells.SetCurrentCell(frame, kind, order.GetViewPosition(kind, level->GetId()).index);
        CameraView view;
        GR_GraphicOps ops;
        ops.SetView(&view);
        SP_ToolContext context;
        context.project = project.get();
        context.history = &History();
        context.graphicOps = &ops;
        const auto coordinate = [&] { return static_cast<float>(DragPick(41) - 20) / 8.0F; };
        const int steps = DragPick(4);
        what = "tool drag at frame " + std::to_string(frame) + " of " + std::to_string(level->GetId()) + ": ";
        if (auto* effect = dynamic_cast<AS_EffectLevel*>(level)) {
            what += "shadow";
            DC_InteractiveShadowCommand command(&settings, effect);
            command.Begin(project.get(), level);
            for (int n = 0; n < steps; ++n)
                command.SetShadowPoints({coordinate(), coordinate()}, {coordinate(), coordinate()},
                                        {coordinate(), coordinate()});
            command.End(&context);
        } else if (DragPick(2) == 0) {
            const std::int32_t part = DragPick(5) - 1;
            what += "scale part " + std::to_string(part);
            DC_InteractiveScalePegCommand command(&settings, level);
            command.SetPickedPart(part);
            command.Begin(project.get(), level);
            for (int n = 0; n < steps; ++n) {
                if (part == DC_InteractiveScaleCommand::kPivotPart)
                    command.MovePivot(coordinate(), coordinate(), frame);
                else
                    command.ScaleTo(0.25 + DragPick(12) / 4.0, 0.25 + DragPick(12) / 4.0, frame);
            }
            command.End(&context);
        } else {
            const std::int32_t part = DragPick(3) == 0 ? DC_InteractiveRotateCommand::kPivotPart
                                                       : DC_InteractiveRotateCommand::kMainHandlePart;
            const bool reference = DragPick(4) == 0;
            const bool shift = DragPick(2) == 1;
            what += std::string(reference ? "rotate about itself" : "rotate part ") + std::to_string(part);
            DC_InteractiveRotatePegCommand command(&settings);
            (void)command.SetTarget(level);
            if (reference) (void)command.SetReference(level);
            command.SetPickedPart(part);
            command.Begin(project.get(), level);
            for (int n = 0; n < steps; ++n) {
                command.Draw(&ops);
                C3DPoint used;
                (void)command.DragTo(used, &ops, C3DPoint(coordinate(), coordinate(), 0.0F), shift);
            }
            command.End(&context);
        }
        cells.Reset(nullptr, nullptr);
        return true;
    }

    std::mt19937 dragRandom;

    // ---- Transform commands: they change the levels of the current scene.

    // The object as its stored form holds it.
    template <typename T>
    static void SettleObject(T* object) {
        if (object == nullptr) return;
        DB_MemFile file;
        {
            DB_Archive out(&file, true);
            object->Store(out);
        }
        file.Rewind();
        DB_Archive in(&file, true);
        object->Load(in);
    }

    // Every peg animation of the project as its stored form holds it: key, handle and point coordinates
    // become 32-bit floats, as saving and reopening would leave them. The undo of a cell
    // removal puts a peg back from that form, so a peg whose functions hold finer values
    // (resized, stretched or split by a peg change) would redo the removal from numbers
    // slightly apart from the first time; the stored bytes compared are the same either way.
    void SettlePegs() {
        const auto settle = [](auto* object) { SettleObject(object); };
        // Every scene: the current one changes between steps, so the scene a step acted in
        // may not be current when the step is undone or redone.
        for (const CDopeSheetObj* scene : project->GetSceneOrder()) {
            for (std::int32_t i = 0; i < scene->GetLevelCount(); ++i) {
                const AS_PegLevelBase* peg = AS_GetPegSide(scene->GetEntry(i).level.get());
                AS_CommonPegLevel* shared = peg != nullptr ? peg->GetSharedPeg() : nullptr;
                if (shared == nullptr) continue;
                AS_PegFunctionSet& set = shared->GetLive();
                for (CFunctionBase* function :
                     {set.rotation.get(), set.scaleY.get(), set.scaleX.get(), set.skew.get(), set.velocity.get()})
                    settle(function);
                settle(set.motionPath.get());
                settle(set.pivotPath.get());
            }
        }
    }

    // Whether SettleReads would change something.
    [[nodiscard]] bool NeedsSettling() const {
        for (const CDopeSheetObj* scene : project->GetSceneOrder())
            for (std::int32_t i = 0; i < scene->GetLevelCount(); ++i) {
                const AS_PegLevelBase* peg = AS_GetPegSide(scene->GetEntry(i).level.get());
                if (peg == nullptr) continue;
                if (peg->GetLiveSettings().loopEnabled && peg->GetPassLength() < 2) return true;
                const AS_CommonPegLevel* shared = peg->GetSharedPeg();
                if (shared == nullptr) continue;
                for (const C3DFunction* path : {shared->GetLive().motionPath.get(), shared->GetLive().pivotPath.get()})
                    if (path != nullptr && path->IsDirty()) return true;
            }
        return false;
    }

    // Reads the pegs as drawing the scene does, which changes stored values without a step:
    // a loop whose pass has become shorter than two frames is switched off for good, and a
    // path changed or read back since it was last timed is timed again (the frames of its
    // free points are stored). Undo takes back only what the commands changed, so a step's
    // undo can only give back the state as read. A timed path is left as undo leaves it: read
    // back from its stored form, untimed, and timed from that form once before, so that the
    // next read keeps its stored frames and the next steps start from what their redo starts
    // from. True when something changed.
    bool SettleReads() {
        bool changed = false;
        for (const CDopeSheetObj* scene : project->GetSceneOrder())
            for (std::int32_t i = 0; i < scene->GetLevelCount(); ++i) {
                const AS_PegLevelBase* peg = AS_GetPegSide(scene->GetEntry(i).level.get());
                if (peg == nullptr) continue;
                if (peg->GetLiveSettings().loopEnabled && !peg->IsLoopEnabled()) changed = true;
                AS_CommonPegLevel* shared = peg->GetSharedPeg();
                if (shared == nullptr) continue;
                for (C3DFunction* path : {shared->GetLive().motionPath.get(), shared->GetLive().pivotPath.get()}) {
                    if (path == nullptr || !path->IsDirty()) continue;
                    path->Rebuild(false);
                    SettleObject(path);
                    path->Rebuild(false);
                    SettleObject(path);
                    changed = true;
                }
            }
        return changed;
    }

    // Whether the pegs are settled after the history entry just recorded runs again (peg
    // changes and drags); settles them now when they are.
    void MarkSettledEntry(bool settles) {
        settlingEntries.resize(History().GetUndoCount());
        if (!settlingEntries.empty()) settlingEntries.back() = settles;
        if (settles) SettlePegs();
    }

    // Undoes or redoes one step, settling the pegs after a peg change or a drag.
    bool UndoOrRedo(bool undo) {
        const std::size_t count = History().GetUndoCount();
        if (undo && count == 0) return false;
        const std::size_t entry = undo ? count - 1 : count;
        const bool settles = entry < settlingEntries.size() && settlingEntries[entry];
        if (!(undo ? History().Undo() : History().Redo())) return false;
        if (settles) SettlePegs();
        return true;
    }

    std::vector<bool> settlingEntries;

    // A copy of the function with one key more, as the stored form holds it.
    [[nodiscard]] CFunctionBase* AlteredCopy(const CFunctionBase* from) {
        if (from == nullptr) return nullptr;
        std::unique_ptr<CFunctionBase> copy = from->Clone(true);
        copy->AddKey(Coin(), false, Pick(8), Pick(20) / 2.0, false);
        // Through the stored form, which keeps key and handle coordinates as 32-bit floats:
        // the undo of a cell removal puts a peg back from that form, so a function holding
        // finer values (the handles of a split segment) would redo the removal from slightly
        // different handles than the first time.
        DB_MemFile file;
        {
            DB_Archive out(&file, true);
            copy->Store(out);
        }
        file.Rewind();
        DB_Archive in(&file, true);
        copy->Load(in);
        return copy.release();
    }

    // A peg change of a carried-out kind on a random peg side of the current scene; null
    // when the scene has none.
    [[nodiscard]] std::unique_ptr<UT_Command> RandomTransformCommand(std::string& what) {
        CDopeSheetObj* scene = project->GetCurrentScene();
        if (scene == nullptr) return nullptr;
        std::vector<AS_PegLevelBase*> pegs;
        for (std::int32_t i = 0; i < scene->GetLevelCount(); ++i)
            if (!scene->GetEntry(i).removed)
                if (AS_PegLevelBase* peg = AS_GetPegSide(scene->GetEntry(i).level.get()))
                    if (peg->GetSharedPeg() != nullptr) pegs.push_back(peg);
        if (pegs.empty()) return nullptr;
        AS_PegLevelBase& peg = *pegs[static_cast<std::size_t>(Pick(static_cast<int>(pegs.size())))];
        switch (Pick(4)) {
            case 1: return RandomPegTimingCommand(peg, scene->GetNumber(), what);
            case 2:
                if (std::unique_ptr<UT_Command> command = RandomCameraCommand(*scene, what)) return command;
                break;
            case 3:
                if (std::unique_ptr<UT_Command> command = RandomElementCommand(*scene, what)) return command;
                break;
            default: break;
        }
        static constexpr std::int32_t kKinds[] = {0,  1,  2,  3,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                  16, 17, 18, 21, 22, 23, 24, 28, 29, 30, 35, 36};
        const std::int32_t kind = kKinds[Pick(static_cast<int>(std::size(kKinds)))];
        PegUpdateData data;
        data.value = Pick(40) / 4.0;
        data.loopType = Pick(3);
        data.start = Pick(6);
        data.length = 1 + Pick(12);
        data.offsetEW = Pick(9) - 4;
        data.offsetNS = Pick(9) - 4;
        data.offsetFB = Pick(3);
        data.enabled = Coin();
        data.keepEndAsIs = Coin();
        auto function = [this](const CFunctionBase* from) { return AlteredCopy(from); };
        switch (kind) {
            case 6: case 12: data.function = function(peg.GetRotation()); break;
            case 7: case 13: data.function = function(peg.GetSkew()); break;
            case 8: case 14: data.function = function(peg.GetScaleY()); break;
            case 9: case 15: data.function = function(peg.GetScaleX()); break;
            case 10: data.function = function(peg.GetVelocity()); break;
            case 11: case 16: data.path = peg.GetPivotPath()->Clone(true).release(); break;
            case 17: case 18: data.path = peg.GetMotionPath()->Clone(true).release(); break;
            default: break;
        }
        if (kind == 14 || kind == 15 || kind == 18) data.velocityFunction = function(peg.GetVelocity());
        // Callers scale proportionally exactly when the peg keeps its proportions.
        if (kind == 9 || kind == 15) data.proportional = peg.GetProportionalScaling();
        std::int32_t id = -1;
        what = "peg change " + std::to_string(kind);
        return std::make_unique<DC_UpdatePegCommand>(project.get(), peg.GetLevelId(id), kind, data,
                                                     scene->GetNumber());
    }

    // A peg change of the timing, whole-transform, reset, key-shift, insertion and
    // constant-Z kinds (their undo kinds run as the inverses).
    [[nodiscard]] std::unique_ptr<UT_Command> RandomPegTimingCommand(AS_PegLevelBase& peg, std::int32_t number,
                                                                     std::string& what) {
        static constexpr std::int32_t kKinds[] = {4, 19, 20, 26, 31, 33, 37, 39};
        const std::int32_t kind = kKinds[Pick(static_cast<int>(std::size(kKinds)))];
        PegUpdateData data;
        data.value = Pick(24);
        data.secondValue = Pick(5) == 0 ? Pick(5) - 2 : 0;
        data.loopType = Pick(3);
        data.frame = Pick(16);
        data.start = Pick(6);
        data.length = kind == 37 ? Pick(7) - 3 : 1 + Pick(16);
        // Three draws, each read by the kinds whose switch it is.
        const bool first = Coin();
        const bool second = Coin();
        const bool third = Coin();
        data.enabled = data.stretch = data.shiftMotion = first;
        data.atStart = data.shiftRotationAndSkew = second;
        data.shiftScales = third;
        data.keepEndAsIs = Coin();
        if (kind == 19 || kind == 20) {
            // Callers keep the peg's proportions as they are.
            data.proportional = peg.GetProportionalScaling();
            data.rotationFunction = AlteredCopy(peg.GetRotation());
            data.skewFunction = peg.GetSkew()->Clone(true).release();
            data.scaleEWFunction = peg.GetScaleX()->Clone(true).release();
            data.scaleNSFunction = peg.GetScaleY()->Clone(true).release();
            data.motionPath = peg.GetMotionPath()->Clone(true).release();
            if (kind == 20) data.velocityFunction = peg.GetVelocity()->Clone(true).release();
        }
        std::int32_t id = -1;
        what = "peg change " + std::to_string(kind);
        return std::make_unique<DC_UpdatePegCommand>(project.get(), peg.GetLevelId(id), kind, data, number);
    }

    // A camera change on a camera level of the scene; null when it has none. Kinds 7 and 9
    // (the undo of a resize) run as inverses; a rename to a name in use is not submitted.
    [[nodiscard]] std::unique_ptr<UT_Command> RandomCameraCommand(CDopeSheetObj& scene, std::string& what) {
        std::vector<AS_CameraLevelObj*> cameras;
        for (std::int32_t i = 0; i < scene.GetLevelCount(); ++i)
            if (!scene.GetEntry(i).removed)
                if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(scene.GetEntry(i).level.get())) cameras.push_back(camera);
        if (cameras.empty()) return nullptr;
        AS_CameraLevelObj& camera = *cameras[static_cast<std::size_t>(Pick(static_cast<int>(cameras.size())))];
        if (Pick(6) == 0) {
            what = "current camera";
            const AS_CameraLevelObj* current = scene.GetCurrentCamera();
            return std::make_unique<DC_SetCurrentCameraCommand>(project.get(), scene.GetNumber(),
                                                                current != nullptr ? current->GetId() : -1,
                                                                camera.GetId());
        }
        static constexpr std::int32_t kKinds[] = {0, 1, 2, 3, 4, 5, 6, 8};
        std::int32_t kind = kKinds[Pick(static_cast<int>(std::size(kKinds)))];
        static const char16_t* const kNames[] = {u"Wide", u"Camera", u"CAMERA", u"Peg", u"Close"};
        const UT_String name = kNames[Pick(static_cast<int>(std::size(kNames)))];
        if (kind == 1 && DC_UpdateCameraCommand::IsNameInUse(project.get(), scene.GetNumber(), camera.GetId(), name))
            kind = 0;
        CameraUpdateData data;
        data.eastWest = Pick(9) - 4;
        data.northSouth = Pick(9) - 4;
        data.frontBack = Pick(5);
        data.value = Pick(40) * 5.0;
        data.duration = Pick(20);
        data.start = Pick(6);
        data.staticFieldOfView = data.stretch = Coin();
        data.atStart = Coin();
        if (kind == 4) data.function = AlteredCopy(camera.GetFieldOfViewFunction());
        what = "camera change " + std::to_string(kind);
        return std::make_unique<DC_UpdateCameraCommand>(project.get(), camera.GetId(), kind, data, name,
                                                        scene.GetNumber());
    }

    // An edit of a solid colour of the project's palettes; null when there is none.
    [[nodiscard]] std::unique_ptr<UT_Command> RandomColorEdit(std::int32_t number, std::string& what) {
        CM_PaletteList* list = project->GetPaletteList();
        std::vector<CM_Color*> colors;
        for (std::size_t p = 0; p < list->GetPaletteCount(); ++p)
            for (std::size_t c = 0; c < list->GetPalette(p)->GetColorCount(); ++c)
                if (auto* color = dynamic_cast<CM_Color*>(list->GetPalette(p)->GetColor(c))) colors.push_back(color);
        if (colors.empty()) return nullptr;
        CM_Color* color = colors[static_cast<std::size_t>(Pick(static_cast<int>(colors.size())))];
        const CM_ColorRGBA value{static_cast<std::uint8_t>(Pick(256)), static_cast<std::uint8_t>(Pick(256)),
                                 static_cast<std::uint8_t>(Pick(256)), static_cast<std::uint8_t>(Pick(2) * 127 + 128)};
        static const char16_t* const kNames[] = {u"Skin", u"Shadow", u"Ink"};
        what = "colour edit";
        return std::make_unique<ColorEditStep>(list, color, number, value, kNames[Pick(3)]);
    }
    // An element change on an element level of the scene; null when it has none. A rename
    // to a name in use is not submitted.
    [[nodiscard]] std::unique_ptr<UT_Command> RandomElementCommand(CDopeSheetObj& scene, std::string& what) {
        std::vector<AS_BaseLevelElement*> elements;
        for (std::int32_t i = 0; i < scene.GetLevelCount(); ++i)
            if (!scene.GetEntry(i).removed)
                if (auto* element = dynamic_cast<AS_BaseLevelElement*>(scene.GetEntry(i).level.get()))
                    elements.push_back(element);
        if (elements.empty()) return nullptr;
        AS_BaseLevelElement& element = *elements[static_cast<std::size_t>(Pick(static_cast<int>(elements.size())))];
        if (Pick(8) == 0) {
            const double eastWest = (Pick(8) - 4) / 2.0 + 0.25;
            const double northSouth = (Pick(8) - 4) / 2.0 + 0.25;
            what = "element scales";
            return std::make_unique<DC_UpdateElementProportionalScaling>(project.get(), element.GetId(), eastWest,
                                                                         northSouth, scene.GetNumber());
        }
        std::int32_t kind = Pick(DC_UpdateElementCommand::kKindCount);
        static const char16_t* const kNames[] = {u"Walk", u"Drawing", u"DRAWING", u"Image", u"Run"};
        const UT_String name = kNames[Pick(static_cast<int>(std::size(kNames)))];
        if (kind == 17 && DC_UpdateElementCommand::IsNameInUse(project.get(), scene.GetNumber(), element.GetId(), name))
            kind = 0;
        ElementUpdateData data;
        data.eastWest = Pick(9) - 4;
        data.northSouth = (Pick(9) - 4) / 4.0;
        data.frontBack = Pick(5);
        data.value = (Pick(17) - 8) / 4.0;
        data.keepProportions = Coin();
        data.elementType = Pick(3);
        what = "element change " + std::to_string(kind);
        return std::make_unique<DC_UpdateElementCommand>(project.get(), element.GetId(), kind, data, name,
                                                         scene.GetNumber());
    }

    // ---- Import commands: insert-file (through the fake importer), import-image and the
    // advanced columnate fill.

    // Runs the columnate fill as a command.
    class ColumnateStep : public UT_Command {
    public:
        std::function<std::unique_ptr<UT_Command>()> run;
        [[nodiscard]] std::unique_ptr<UT_Command> Execute() override { return run(); }
    };

    void SetUpImports() {
        InstallBitmapBudget(100'000'000);
        std::filesystem::create_directories(importFolder.Path() / "cache");
        UT_Cache::InstallInstance(std::make_unique<UT_Cache>(
            UT_String((importFolder.Path() / "cache").u16string()) + u'/', [] { return false; }));
        DC_InstallFileImporter(&importer);
        for (const char* name : {"a.png", "b.png"}) {
            QImage image(3 + Pick(3), 2 + Pick(3), QImage::Format_RGB32);
            image.fill(QColor(Pick(256), Pick(256), Pick(256)));
            ASSERT_TRUE(image.save(QString::fromStdString((importFolder.Path() / name).string()), "PNG"));
            goodFiles.emplace_back((importFolder.Path() / name).u16string());
        }
        const std::vector<std::uint8_t> wave = MakeWave(0.3);
        std::ofstream(importFolder.Path() / "voice.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
        goodFiles.emplace_back((importFolder.Path() / "voice.wav").u16string());
        badFiles.emplace_back(importFolder.WriteFile("notes.txt", "text").u16string());
        badFiles.emplace_back(importFolder.WriteFile("broken.png", "no image").u16string());
    }
    void TearDownImports() {
        DS_BkgAutoExtention::GetInstance().SetBackgroundLevels({});
        DS_BkgAutoExtention::GetInstance().ClearImportedLevels();
        AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
        DC_InstallFileImporter(nullptr);
        SetCurrentAnimationSet(nullptr);
        project.reset();
        UT_SimpleCacheMgr::InstallInstance(nullptr);
        UT_Cache::InstallInstance(nullptr);
    }

    // The ids of the scene's live levels of a kind.
    [[nodiscard]] std::vector<std::int32_t> LevelsOfKind(std::int32_t number, std::int32_t kind) const {
        std::vector<std::int32_t> ids;
        for (const std::int32_t id : EntryIds(number))
            if (Scene(number).GetLevel(id)->GetKind() == kind) ids.push_back(id);
        return ids;
    }
    // The global-view cell of the level at the frame; null scene when the level has no column.
    [[nodiscard]] AS_CellIterator CellOf(std::int32_t number, std::int32_t levelId, std::int32_t frame) const {
        AS_CellIterator cell(&Scene(number), &Order(number));
        const AS_ViewPosition column = Order(number).GetViewPosition(AS_CellIterator::kGlobalViewKind, levelId);
        cell.SetCurrentCell(frame, column.kind, column.index);
        cell.SelectCurrentCell();
        return cell;
    }

    // An insert-file, import-image or columnate command that succeeds; null when the scene
    // has no level for it.
    [[nodiscard]] std::unique_ptr<UT_Command> RandomImportCommand(std::int32_t number, bool notify, std::string& what) {
        const int choice = Pick(4);
        if (choice == 3) {
            // A background image, replacing the visible bitmap elements and earlier backgrounds.
            const std::int32_t current = project->GetCurrentScene()->GetNumber();
            importer.failing.clear();
            AS_CellIterator cell(&Scene(current), &Order(current));
            cell.SetCurrentFrame(Pick(4));
            const bool hidden = Coin();
            what = hidden ? "background image, hidden" : "background image";
            createsLevels = true;
            return std::make_unique<DC_ImportBkgImageCommand>(project.get(), notify, current, cell,
                                                              goodFiles[static_cast<std::size_t>(Pick(2))], nullptr,
                                                              hidden, hidden, Coin());
        }
        if (choice == 0) {
            // The current scene: the importer makes its elements there.
            const std::int32_t current = project->GetCurrentScene()->GetNumber();
            // b.png may fail on demand; one file that does not always goes in.
            importer.failing.clear();
            if (Pick(4) == 0) importer.failing.insert(u"b.png");
            std::vector<UT_String> sure;
            for (const UT_String& file : goodFiles)
                if (!importer.failing.contains(PL_FileSpec(file).GetFileName(true))) sure.push_back(file);
            std::vector<UT_String> files{sure[static_cast<std::size_t>(Pick(static_cast<int>(sure.size())))]};
            for (int more = Pick(3); more > 0; --more) {
                const std::vector<UT_String>& pool = Coin() ? goodFiles : badFiles;
                files.insert(files.begin() + Pick(static_cast<int>(files.size()) + 1),
                             pool[static_cast<std::size_t>(Pick(static_cast<int>(pool.size())))]);
            }
            AS_CellIterator cell(&Scene(current), &Order(current));
            cell.SetCurrentFrame(Pick(4));
            what = "insert";
            for (const UT_String& file : files) what += " " + UT_CStringFromWString(PL_FileSpec(file).GetFileName(true));
            if (!importer.failing.empty()) what += " (b.png fails)";
            createsLevels = true;
            return std::make_unique<DC_InsertFileCommand>(project.get(), notify, cell, current, files, nullptr);
        }
        if (choice == 1) {
            const std::vector<std::int32_t> bitmaps = LevelsOfKind(number, AS_DopeSheetLevelObj::kBitmapDrawing);
            if (bitmaps.empty()) return nullptr;
            const AS_CellIterator cell =
                CellOf(number, bitmaps[static_cast<std::size_t>(Pick(static_cast<int>(bitmaps.size())))], Pick(7));
            DS_PasteOptions options = DS_PasteOptions::InitForCellEdit();
            options.pasteMode = DS_PasteOptions::kInsert;
            what = "import image at " + std::to_string(cell.GetCurrentFrame());
            if (Coin())
                return std::make_unique<DC_ImportImageCommand>(project.get(), notify, cell, goodFiles[0], options, number);
            return std::make_unique<DC_ImportImageCommand>(
                project.get(), notify, cell,
                std::make_unique<BM_KwyBitmap>(std::make_unique<BM_PixelMap<BM_PixelRgb24>>(2 + Pick(3), 2)), options,
                number);
        }
        std::vector<std::int32_t> drawings = LevelsOfKind(number, AS_DopeSheetLevelObj::kVectorDrawing);
        for (const std::int32_t id : LevelsOfKind(number, AS_DopeSheetLevelObj::kBitmapDrawing)) drawings.push_back(id);
        if (drawings.empty()) return nullptr;
        const AS_CellIterator cell =
            CellOf(number, drawings[static_cast<std::size_t>(Pick(static_cast<int>(drawings.size())))], Pick(6));
        std::vector<AS_NamedCell> groups(2);
        groups[0].itemNames = {u"1", u"2", u"none"};
        groups[1].itemNames = {u"3", u"1"};
        const int fromGroup = Pick(2);
        const int toGroup = Pick(2);
        const int fromIndex = Pick(static_cast<int>(groups[static_cast<std::size_t>(fromGroup)].itemNames.size()));
        const int toIndex = Pick(static_cast<int>(groups[static_cast<std::size_t>(toGroup)].itemNames.size()));
        const int each = 1 + Pick(3);
        const int last = 1 + Pick(3);
        const int count = 1 + Pick(12);
        const bool backAndForth = Coin();
        const bool insert = Coin();
        what = "columnate " + std::to_string(count) + (insert ? " inserted" : " overwritten") + " at " +
               std::to_string(cell.GetCurrentFrame());
        auto step = std::make_unique<ColumnateStep>();
        step->run = [=, this] {
            return DC_AdvancedColumnate(project.get(), cell, groups, fromGroup, fromIndex, toGroup, toIndex, each, last,
                                        count, backAndForth, insert, number);
        };
        return step;
    }

    // ---- Sound clips, lip-sync, effect timing and colour-transform keys.

    using QuietProgress = CSilentLipSyncProgress;

    // A recogniser that gives every frame a code and an empty name, the same on every run.
    void SetUpLipSync() {
        previousRecognizer = LipsyncSetRecognizer([](AS_SoundClip& clip, double, CLipSyncProgressCallBack&) {
            for (std::int32_t f = clip.GetStartFrame(); f < clip.GetStopFrame(); ++f) {
                clip.SetLipSyncPhoneme(f, static_cast<std::uint8_t>((f * 7) % 9), false);
                clip.SetLipSyncName(f, u"");
            }
            return true;
        });
    }
    void TearDownLipSync() { (void)LipsyncSetRecognizer(std::move(previousRecognizer)); }

    [[nodiscard]] std::unique_ptr<UT_Command> RandomEffectCommand(std::int32_t number, std::string& what) {
        std::vector<AS_EffectLevel*> timed;
        for (const std::int32_t id : LevelsOfKind(number, AS_DopeSheetLevelObj::kEffect)) {
            auto* level = dynamic_cast<AS_EffectLevel*>(Scene(number).GetLevel(id));
            if (level != nullptr && level->HasDuration()) timed.push_back(level);
        }
        if (timed.empty()) return nullptr;
        AS_EffectLevel& level = *timed[static_cast<std::size_t>(Pick(static_cast<int>(timed.size())))];
        auto* transform = dynamic_cast<FX_ColorTransform*>(level.GetEffect());
        const int choice = transform != nullptr ? Pick(4) : 0;
        if (choice == 0) {
            const std::int32_t content = 1 + Pick(30);
            const std::int32_t exposure = content + (Coin() ? 0 : 1 + Pick(10));
            what = "effect timing of " + std::to_string(level.GetId()) + ": " + std::to_string(content) + "/" +
                   std::to_string(exposure);
            return std::make_unique<DC_GeneralEffectCommand>(project.get(), level.GetId(), 1, Pick(8) + Pick(4) / 4.0,
                                                             exposure, content, DC_ColorTransformChannels{}, number);
        }
        const std::int32_t frame = Pick(level.GetFrameCount() + 2);
        if (choice == 3) {
            const auto channel = static_cast<std::uint32_t>(Pick(FX_ColorTransform::kChannelCount));
            DC_ColorTransformKeyChange change;
            change.frame = level.GetStartFrame() + frame;
            change.value = Pick(511) - 255;
            change.function = transform->GetChannelFunction(static_cast<FX_ColorTransform::Channel>(channel));
            what = "colour value " + std::to_string(channel) + " at " + std::to_string(frame);
            return std::make_unique<DC_UpdateColorTransformCommand>(project.get(), level.GetId(), channel, change, number);
        }
        what = std::string(choice == 1 ? "add" : "delete") + " colour keys at " + std::to_string(frame);
        if (choice == 1)
            return std::make_unique<DC_AddColorTransformPointCommand>(project.get(), &settings, level.GetId(), frame, number);
        return std::make_unique<DC_DeleteColorTransformPointCommand>(project.get(), &settings, level.GetId(), frame, number);
    }

    // A sound-clip or lip-sync command, or an effect command; null when the scene has no
    // level for it, unless always: then a command that changes nothing stands in.
    [[nodiscard]] std::unique_ptr<UT_Command> RandomSoundEffectCommand(std::int32_t number, bool notify, std::string& what,
                                                                     bool always = false) {
        std::unique_ptr<UT_Command> command = Coin() ? RandomEffectCommand(number, what) : RandomSoundCommand(number, notify, what);
        if (command != nullptr || !always) return command;
        what = "effect kind 0";
        return std::make_unique<DC_GeneralEffectCommand>(project.get(), -1, 0, 0.0, 0, 0, DC_ColorTransformChannels{}, number);
    }

    // A command on a clip of a sound level; null when there is none. Shifts keep clips apart:
    // the undo of a removal puts the clip back only where no other clip covers its start.
    [[nodiscard]] std::unique_ptr<UT_Command> RandomSoundCommand(std::int32_t number, bool notify, std::string& what) {
        const std::vector<std::int32_t> sounds = LevelsOfKind(number, AS_DopeSheetLevelObj::kSound);
        if (sounds.empty()) return nullptr;
        const std::int32_t soundId = sounds[static_cast<std::size_t>(Pick(static_cast<int>(sounds.size())))];
        auto* level = dynamic_cast<AS_SoundLevel*>(Scene(number).GetLevel(soundId));
        if (level == nullptr || level->GetClips().empty()) return nullptr;
        const AS_SoundClip& picked = level->GetClips()[static_cast<std::size_t>(Pick(static_cast<int>(level->GetClips().size())))];
        if (picked.GetSound() == nullptr || picked.GetStopFrame() <= picked.GetStartFrame()) return nullptr;
        const std::int32_t start = picked.GetStartFrame();
        const std::int32_t stop = picked.GetStopFrame();
        const std::int32_t frame = start + Pick(stop - start);
        const AS_SoundClip* clip = level->FindClipAt(frame);
        if (clip == nullptr) return nullptr;
        const AS_CellIterator cell = CellOf(number, soundId, frame);
        const auto length = static_cast<std::size_t>(clip->GetStopFrame() - clip->GetStartFrame());
        const bool tracked = clip->GetCodes().size() >= length && clip->GetNames().size() >= length;
        what = "sound " + std::to_string(soundId) + " at " + std::to_string(frame) + ": ";
        switch (Pick(6)) {
            case 0: {
                // The clips starting where the picked one starts, also onto other clips (a shift
                // neither merges nor reorders them).
                const std::int32_t shift = Coin() ? 1 + Pick(3) : -std::min(start, Pick(4));
                what += "shift " + std::to_string(shift);
                return std::make_unique<DC_ShiftSoundCommand>(project.get(), notify, cell, shift, start, start, number);
            }
            case 1: what += "remove"; return std::make_unique<DC_RemoveSoundCommand>(project.get(), notify, cell, frame, number);
            case 2: {
                // The clip's sound again at a free frame near its end: more clips to shift onto
                // one another.
                const std::int32_t at = stop + Pick(4);
                if (Coin() || level->FindClipAt(at) != nullptr || picked.GetSound()->GetSound() == nullptr) break;
                what += "import at " + std::to_string(at);
                return std::make_unique<DC_ImportSoundCommand>(project.get(), notify, CellOf(number, soundId, at), at,
                                                               picked.GetSound()->GetSound(), nullptr, number);
            }
            case 3:
                if (clip->HasLipSync() || !Coin()) {
                    what += "show/hide";
                    return std::make_unique<DC_ShowHideLipSyncCommand>(project.get(), notify, cell,
                                                                       clip->HasLipSync() && Coin() ? &progress : nullptr, number);
                }
                break;
            case 4:
                if (tracked) {
                    what += "mouth";
                    return std::make_unique<DC_SetLipSyncUserInfoCommand>(project.get(), notify, cell, 1 + Pick(8), Coin(), number);
                }
                break;
            case 5:
                if (tracked) {
                    what += "mouth name";
                    static const char16_t* const kNames[] = {u"ah", u"", u"oh"};
                    return std::make_unique<DC_SetLipSyncNameCommand>(project.get(), notify, cell,
                                                                      level->GetMouthNameAt(frame), kNames[Pick(3)], number);
                }
                break;
            default: break;
        }
        what += "recompute lip-sync";
        return std::make_unique<DC_RecomputeLipSyncCommand>(project.get(), notify, cell, number, &progress);
    }

    void RunRandomSteps();
    // A round is checked as a whole at its end: undoing all its steps gives back its start,
    // redoing them its last state (state), undoing them again the start; the project is then
    // at the start, which begins the next round.
    void StartRound();
    void EndRound(const std::string& where, const std::vector<std::uint8_t>& state);
    struct Round {
        std::vector<std::uint8_t> start;
        std::vector<std::uint8_t> startLive;
        std::vector<std::int32_t> startCounters;
        bool addsLevels = false;
        std::int64_t steps = 0;
    } round;

    bool soundAndEffectsOnly = false;
    SPO_SettingsMgr settings;
    QuietProgress progress;
    LipsyncRecognizer previousRecognizer;

    TestFolder importFolder;
    FakeFileImporter importer;
    std::vector<UT_String> goodFiles;
    std::vector<UT_String> badFiles;
    // ---- Clipboard, cycle, media reset and project properties.

    // A media-link level playing a media from its fifth frame, and a camera whose size differs
    // from the project's.
    void AddClipboardExtras(std::int32_t number) {
        DD_RegisterDragTypes();
        CDopeSheetObj& scene = Scene(number);
        AS_MediaManager* manager = project->GetMediaManager();
        manager->RegisterTemplateNode(&mediaNode);
        AS_MediaObj* media = manager->GetOrCreateForTemplate(mediaNode);
        if (media != nullptr && !media->IsLoaded()) {
            auto played = std::make_unique<CDopeSheetObj>();
            played->Init(1, u"Template", nullptr);
            auto level = AS_VectorGraphicLevelObj::Create(u"Walk", played->NewLevelId());
            level->SetCells(level->NewDrawingNamed(u"1")->GetId(), 0, 10);
            (void)played->AddLevel(std::move(level));
            media->SetScene(std::move(played));
        }
        auto level = AS_MediaLinkLevelObj::CreateWithNewContent(u"Crowd", scene.NewLevelId());
        level->SetMediaManager(manager);
        level->SetMediaCells(media, 4, 0, 3);
        level->SetMediaCells(media, 1, 5, 2);
        (void)scene.AddLevel(std::move(level));
        (void)scene.AddLevel(CreateCameraLevel(u"Close-up", scene.NewLevelId(), 10, 320, 200));
    }

    // Executes a paste of cells kept as the clipboard keeps them and records the paste's
    // undo; a paste the data refuses changes nothing and makes a step that does nothing.
    class PasteStep : public UT_Command {
    public:
        PasteStep(CAnimationSetObj* project, std::unique_ptr<DB_MemFile> data, const AS_CellIterator& cell,
                  const DS_PasteOptions& options, bool notify, std::int32_t sceneNumber)
            : m_project(project), m_data(std::move(data)), m_cell(cell), m_options(options), m_notify(notify),
              m_sceneNumber(sceneNumber) {}
        [[nodiscard]] std::unique_ptr<UT_Command> Execute() override {
            DB_Archive archive(m_data.get(), true);
            std::int32_t columns = 0;
            std::int32_t frames = 0;
            std::unique_ptr<UT_Command> undo = DD_PasteCellData(m_project, m_cell, archive, m_options, true, m_notify,
                                                                m_sceneNumber, columns, frames);
            return undo != nullptr ? std::move(undo) : std::make_unique<NothingStep>();
        }

    private:
        class NothingStep : public UT_Command {
        public:
            [[nodiscard]] std::unique_ptr<UT_Command> Execute() override { return std::make_unique<NothingStep>(); }
        };
        CAnimationSetObj* m_project;
        std::unique_ptr<DB_MemFile> m_data;
        AS_CellIterator m_cell;
        DS_PasteOptions m_options;
        bool m_notify;
        std::int32_t m_sceneNumber;
    };

    // Drops dragged cells as new levels at a column; a refused drop makes a step that does
    // nothing.
    class DropAsLevelsStep : public UT_Command {
    public:
        DropAsLevelsStep(CAnimationSetObj* project, std::unique_ptr<DD_CellItrDragAdapter> drag,
                         std::int32_t sceneNumber, AS_ViewPosition column, std::int32_t frame, bool asChildren)
            : m_project(project), m_drag(std::move(drag)), m_sceneNumber(sceneNumber), m_column(column),
              m_frame(frame), m_asChildren(asChildren) {}
        [[nodiscard]] std::unique_ptr<UT_Command> Execute() override {
            CDopeSheetObj* scene = m_project->GetScene(m_sceneNumber);
            DS_PasteOptions options = DS_PasteOptions::InitForCellEdit();
            options.selectionFlags[0] = true;
            std::unique_ptr<UT_Command> undo =
                scene == nullptr ? nullptr
                                 : m_drag->CreateDropCommand(m_project, scene, scene->GetCompositionOrder(), options,
                                                             true, m_column.kind, m_column.index, m_frame,
                                                             m_asChildren);
            return undo != nullptr ? std::move(undo) : std::make_unique<NoChangeStep>();
        }

    private:
        CAnimationSetObj* m_project;
        std::unique_ptr<DD_CellItrDragAdapter> m_drag;
        std::int32_t m_sceneNumber;
        AS_ViewPosition m_column;
        std::int32_t m_frame;
        bool m_asChildren;
    };

    // Resets the media of the current media-link level as the dope sheet does: the segments
    // are reset directly and the media command taken before is the undo.
    class MediaResetStep : public UT_Command {
    public:
        MediaResetStep(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell, std::int32_t sceneNumber)
            : m_project(project), m_notify(notify), m_cell(cell), m_sceneNumber(sceneNumber) {}
        [[nodiscard]] std::unique_ptr<UT_Command> Execute() override {
            auto undo = std::make_unique<DC_MediaCommand>(m_project, m_notify, m_cell, m_sceneNumber);
            if (AS_MediaLinkLevelObj* level = m_cell.GetCurrentMediaLinkLevel())
                (void)level->ResetSegments(m_cell.GetSelection().FirstFrame(), m_cell.GetSelection().TotalFrames());
            return undo;
        }

    private:
        CAnimationSetObj* m_project;
        bool m_notify;
        AS_CellIterator m_cell;
        std::int32_t m_sceneNumber;
    };

    // A cut, a paste of cells from this or another scene, a cycle, a media reset or a change
    // of the project properties.
    [[nodiscard]] std::unique_ptr<UT_Command> RandomClipboardCommand(std::int32_t number, bool notify, std::string& what) {
        switch (Pick(5)) {
            case 0: {
                const AS_CellIterator cells = RandomCells(number, Coin());
                lastCells = cells;
                what = "cut" + CellsText(number);
                return std::make_unique<DC_CutCommand>(project.get(), notify, cells, DS_PasteOptions(), number);
            }
            case 1: {
                const std::int32_t from = project->GetSceneOrder()[static_cast<std::size_t>(Pick(kSceneCount))]->GetNumber();
                const bool anyCells = Coin();
                const AS_CellIterator source = RandomCells(from, anyCells);
                const AS_CellIterator target = RandomCells(number, anyCells);
                DS_CellCopyOptions copyOptions;
                copyOptions.fromCommand = Coin();
                std::unique_ptr<DB_MemFile> data = DD_CopyCellsToStream(source, copyOptions, DS_PasteOptions());
                lastCells = target;
                DS_PasteOptions options = DS_PasteOptions::InitForCellEdit();
                if (Coin()) options.pasteMode = DS_PasteOptions::kInsert;
                what = "paste from scene " + std::to_string(from) + " mode " + std::to_string(options.pasteMode) +
                       CellsText(number);
                return std::make_unique<PasteStep>(project.get(), std::move(data), target, options, notify, number);
            }
            case 2: {
                const AS_CellIterator cells = RandomCells(number, false);
                lastCells = cells;
                const std::int32_t count = 2 + Pick(3);
                if (!cells.GetSelection().IsEmpty()) {
                    what = "cycle " + std::to_string(count) + CellsText(number);
                    return std::make_unique<DC_CycleCommand>(project.get(), cells, number, count);
                }
                break;
            }
            case 3: {
                const AS_CompositionOrder& order = Order(number);
                for (std::int32_t i = 0; i < order.GetCount(); ++i) {
                    if (dynamic_cast<AS_MediaLinkLevelObj*>(Scene(number).GetLevel(order.GetLevelIdAt(i))) == nullptr)
                        continue;
                    AS_CellIterator cell(&Scene(number), &Order(number));
                    const std::int32_t kind = AS_CellIterator::kGlobalViewKind;
                    const std::int32_t column = order.GetViewPosition(kind, order.GetLevelIdAt(i)).index;
                    const std::int32_t frame = Pick(6);
                    cell.SetSelection(kind, frame, column, frame + Pick(3), column);
                    cell.SetCurrentCell(frame, kind, column);
                    what = "media reset at " + std::to_string(frame);
                    return std::make_unique<MediaResetStep>(project.get(), notify, cell, number);
                }
                break;
            }
            case 4: {
                if (Coin()) break;
                const std::int32_t from = project->GetSceneOrder()[static_cast<std::size_t>(Pick(kSceneCount))]->GetNumber();
                lastCells = RandomCells(from, true);
                auto drag = std::make_unique<DD_CellItrDragAdapter>(lastCells, DS_CellCopyOptions());
                const std::int32_t kind = AS_CellIterator::kGlobalViewKind;
                const std::int32_t columns = Order(number).GetViewCount(kind);
                const AS_ViewPosition column{kind, columns > 0 ? Pick(columns + 1) - 1 : -1};
                const std::int32_t frame = Pick(6);
                const bool asChildren = Pick(4) == 0;
                what = "drop from scene " + std::to_string(from) + " as new levels at " + std::to_string(column.index) +
                       (asChildren ? " as children" : "") + " frame " + std::to_string(frame) + CellsText(from);
                return std::make_unique<DropAsLevelsStep>(project.get(), std::move(drag), number, column, frame,
                                                          asChildren);
            }
            default:
                break;
        }
        static constexpr std::int32_t kProperties[][3] = {{24, 640, 480}, {30, 720, 540}, {12, 320, 200}};
        const auto& chosen = kProperties[Pick(3)];
        what = "project properties " + std::to_string(chosen[1]) + "x" + std::to_string(chosen[2]);
        return std::make_unique<DC_ChangeASPropertiesCommand>(project.get(), chosen[0], chosen[1], chosen[2]);
    }

    // ---- Key and motion-path commands, exposure timing, re-label and lip-sync.

    // A key or motion-path change on a random peg side of the current scene (where their undo
    // and redo act); null when the scene has none or the path no point for it.
    [[nodiscard]] std::unique_ptr<UT_Command> RandomSplineCommand(std::string& what) {
        CDopeSheetObj* scene = project->GetCurrentScene();
        if (scene == nullptr) return nullptr;
        std::vector<AS_PegLevelBase*> pegs;
        for (std::int32_t i = 0; i < scene->GetLevelCount(); ++i)
            if (!scene->GetEntry(i).removed)
                if (AS_PegLevelBase* peg = AS_GetPegSide(scene->GetEntry(i).level.get()))
                    if (peg->GetSharedPeg() != nullptr) pegs.push_back(peg);
        if (pegs.empty()) return nullptr;
        AS_PegLevelBase& peg = *pegs[static_cast<std::size_t>(Pick(static_cast<int>(pegs.size())))];
        std::int32_t levelId = -1;
        (void)peg.GetLevelId(levelId);
        const std::int32_t number = scene->GetNumber();
        const int points = peg.GetMotionPath() != nullptr ? static_cast<int>(peg.GetMotionPath()->GetPoints().size()) : 0;
        const auto position = [this] {
            return C3DPoint(static_cast<float>(Pick(9) - 4), static_cast<float>(Pick(9) - 4), static_cast<float>(Pick(3)));
        };
        splineChange = true;
        switch (Pick(4)) {
            case 0: {
                const std::int32_t kind = Pick(5);
                SplineKeyData data;
                data.frame = Pick(12);
                data.remove = data.removeNS = data.removeEW = Pick(4) == 0;
                data.rotation = Pick(40) * 4.5;
                data.pivot = position();
                data.scaleNS = 0.5 + Pick(6) / 4.0;
                data.scaleEW = 0.5 + Pick(6) / 4.0;
                what = "key kind " + std::to_string(kind) + (data.remove ? " removed" : "") + " at " +
                       std::to_string(data.frame);
                return std::make_unique<DC_UpdateSplineCommand>(project.get(), levelId, kind, data, number);
            }
            case 1: {
                const double frame = Pick(16);
                what = "add path point at " + std::to_string(frame);
                return std::make_unique<DC_AddSplinePointCommand>(project.get(), levelId, position(), frame, Coin(), number,
                                                                  Coin(), Coin(), false);
            }
            case 2:
                if (points == 0) break;
                what = "delete path point";
                return std::make_unique<DC_DeleteSplinePointCommand>(project.get(), levelId,
                                                                     static_cast<std::int16_t>(Pick(points)), number, false);
            default: {
                if (points == 0) break;
                const std::int32_t type = Pick(7);
                SplinePointData data;
                data.pointIndex = static_cast<std::int16_t>(Pick(points));
                data.position = position();
                data.value = static_cast<float>(Pick(9) - 4) / 4.0F;
                data.frame = Pick(16);
                data.lock = Coin();
                data.constantInterval = Coin();
                if (type == 4 || type == 5) {
                    // Locked on the whole frame where the point is, as the editors lock it;
                    // not where that frame falls before the point ahead of it.
                    const C3DFunction& path = *peg.GetMotionPath();
                    const C3DFunctionPoint* point = path.GetPoint(data.pointIndex);
                    if (point == nullptr) break;
                    const double whole = std::floor(point->GetFrame());
                    for (std::size_t i = 0; i < path.GetPoints().size() && path.GetPoints()[i].get() != point; ++i)
                        if (path.GetPoints()[i]->GetFrame() > whole) point = nullptr;
                    if (point == nullptr) break;
                    data.frame = static_cast<std::int32_t>(whole) + peg.GetStartFrame();
                }
                what = "path point type " + std::to_string(type) + " of point " + std::to_string(data.pointIndex);
                return std::make_unique<DC_UpdateSplinePointCommand>(project.get(), levelId, type, 0, data,
                                                                     std::vector<SplinePointValue>{}, number);
            }
        }
        splineChange = false;
        return nullptr;
    }

    // Exposure timing, re-label, lip-sync or frame deep copy on a drawing column; null when
    // the scene has no vector drawing level.
    [[nodiscard]] std::unique_ptr<UT_Command> RandomTimingCommand(std::int32_t number, bool notify, std::string& what) {
        const std::vector<std::int32_t> drawings = LevelsOfKind(number, AS_DopeSheetLevelObj::kVectorDrawing);
        if (drawings.empty()) return nullptr;
        const std::int32_t id = drawings[static_cast<std::size_t>(Pick(static_cast<int>(drawings.size())))];
        const std::int32_t frame = Pick(6);
        AS_CellIterator cell = CellOf(number, id, frame);
        if (cell.GetCurrentColumn() < 0) return nullptr;
        const std::int32_t column = cell.GetCurrentColumn();
        const std::int32_t last = frame + Pick(4);
        cell.SetSelection(AS_CellIterator::kGlobalViewKind, frame, column, last, column);
        static const char16_t* const kNames[] = {u"1", u"2", u"A", u""};
        switch (Pick(5)) {
            case 0: {
                const std::int32_t length = 1 + Pick(4);
                what = "set exposure " + std::to_string(length) + " at " + std::to_string(frame);
                return std::make_unique<DC_RestoreTimingCommand>(project.get(), notify, false, length,
                                                                 std::vector<std::int32_t>{}, last - frame + 1, cell,
                                                                 number);
            }
            case 1: {
                const std::int32_t count = Coin() ? 1 + Pick(2) : -1 - Pick(2);
                what = "change exposure " + std::to_string(count) + " at " + std::to_string(frame);
                auto step = std::make_unique<ColumnateStep>();
                step->run = [=, this] { return DC_ChangeExposureAt(project.get(), notify, count, cell, number); };
                return step;
            }
            case 2: {
                const std::int32_t runMode = Pick(2);
                const UT_String name = kNames[Pick(4)];
                what = "re-label " + UT_CStringFromWString(name) + " mode " + std::to_string(runMode) + " at " +
                       std::to_string(frame);
                return std::make_unique<DC_ReLabelCellCommand>(project.get(), notify, cell, name, number, runMode);
            }
            case 3: {
                std::vector<DC_LipsyncFrame> frames(static_cast<std::size_t>(1 + Pick(8)));
                for (DC_LipsyncFrame& f : frames) f = DC_LipsyncFrame{Pick(3) != 0, kNames[Pick(3)]};
                what = "lip-sync of " + std::to_string(frames.size()) + " frames";
                return std::make_unique<DC_ApplyLipsync>(project.get(), notify, cell, std::move(frames), number);
            }
            default:
                createsLevels = true;  // the copy's drawing moves the bank's id counter on
                what = "frame deep copy at " + std::to_string(frame);
                return std::make_unique<DC_FrameDeepCopyCmd>(
                    project.get(), notify, cell, number,
                    std::vector<AS_ViewPosition>{AS_ViewPosition{AS_CellIterator::kGlobalViewKind, column}});
        }
    }

    bool splineChange = false;

    // ---- Colour recovery: reading a drawing whose colours no palette holds.

    // Reads a vector drawing stored with a colour that no palette of the project holds, as
    // opening a drawing does: the palette list recovers the colour and records the recovery
    // in the project's history. Not a command of its own: RunRandomSteps reads it, and the
    // recovery is the step to undo and redo.
    class ColorRecoveryRead : public UT_Command {
    public:
        ColorRecoveryRead(CM_PaletteList* list, std::int32_t scene, std::vector<std::uint8_t> bytes)
            : m_list(list), m_scene(scene), m_bytes(std::move(bytes)) {}
        [[nodiscard]] std::unique_ptr<UT_Command> Execute() override { return nullptr; }
        void Read() const {
            DB_MemFile file;
            file.Append(m_bytes.data(), m_bytes.size());
            file.Rewind();
            DB_Archive in(&file, true);
            (void)in.SetContext(m_list, m_scene);
            (void)in.ReadNewObject();
        }

    private:
        CM_PaletteList* m_list;
        std::int32_t m_scene;
        std::vector<std::uint8_t> m_bytes;
    };

    // A drawing of one stroke, its line and one side in colours of new ids, stored in the
    // current scene's context.
    [[nodiscard]] std::unique_ptr<UT_Command> RandomColorRecoveryRead(std::string& what) {
        const std::int32_t scene = project->GetCurrentScene()->GetNumber();
        auto drawing = std::make_unique<GR_VectorDrawingObj>();
        auto layer = std::make_unique<GR_Layer>(drawing.get());
        GR_Layer* target = layer.get();
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        (void)drawing->InsertLayerNode(UT_NodePath{0, 0}, node);
        GR_ColoredBezierPath2d path;
        GR_Bezier2d curve(3, 1, 1);
        curve.SetControlPoint(0, {0, 0});
        curve.SetControlPoint(1, {10, static_cast<double>(Pick(40))});
        curve.SetControlPoint(2, {60, 40});
        curve.SetControlPoint(3, {80, 0});
        path.AppendSegment(curve);
        path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThickLine, UT_UniqueId::New(), 2.0F));
        if (GR_VectorStroke* stroke = target->CreateStroke(path); stroke != nullptr && Coin())
            stroke->SetSideColor(1, new GR_Color(UT_UniqueId::New()));
        DB_MemFile file;
        {
            DB_Archive out(&file, true);
            (void)out.SetContext(project->GetPaletteList(), scene);
            (void)out.WriteObject(*drawing);
        }
        what = "read a drawing of missing colours";
        return std::make_unique<ColorRecoveryRead>(project->GetPaletteList(), scene, BytesOf(file));
    }

    // Outlives every project whose media manager knows it.
    static inline TB_Node mediaNode{UT_UniqueId(0x10u, 0x7u), u"Walk cycle", u"Global/Walk cycle", true};

    bool createsLevels = false;
    std::uint32_t seed = kFixedSeed;
    std::int64_t steps = kFixedSteps;
    std::mt19937 random;
};

TEST_F(RandomUndoRedoTest, UndoAndRedoGiveBackTheProjectExactly) { RunRandomSteps(); }

// The sound-clip, lip-sync, effect-timing and colour-key commands with palette colour edits,
// on the same generated project.
TEST_F(RandomUndoRedoTest, SoundEffectAndColourCommandsUndoAndRedoExactly) {
    soundAndEffectsOnly = true;
    steps = std::min<std::int64_t>(steps, 3000);
    RunRandomSteps();
}

void RandomUndoRedoTest::StartRound() {
    round.start = State();
    round.startLive = LiveState();
    round.startCounters = Counters();
    round.addsLevels = false;
    round.steps = 0;
}

void RandomUndoRedoTest::EndRound(const std::string& where, const std::vector<std::uint8_t>& state) {
    while (UndoOrRedo(true)) {
    }
    const std::vector<std::uint8_t> undone = State();
    if (round.addsLevels) {
        ASSERT_TRUE(LiveState() == round.startLive) << where << ": undoing the round";
        ASSERT_TRUE(NeverBack(round.startCounters, Counters())) << where << ": undoing the round took a counter back";
    } else {
        ASSERT_TRUE(undone == round.start) << where << ": undoing the round";
    }
    while (UndoOrRedo(false)) {
    }
    ASSERT_TRUE(State() == state) << where << ": redoing the round, " << Difference(State(), state);
    while (UndoOrRedo(true)) {
    }
    ASSERT_TRUE(State() == undone) << where << ": undoing the round again";
    if (round.addsLevels) Regenerate();
    StartRound();
}

void RandomUndoRedoTest::RunRandomSteps() {
    SCOPED_TRACE("seed " + std::to_string(seed) + " (repeat with PV_COMMANDS_SEED)");
    std::vector<std::uint8_t> state = State();
    StartRound();
    for (std::int64_t step = 0; step < steps; ++step) {
        if (Pick(8) == 0) project->SelectScene(project->GetSceneOrder()[static_cast<std::size_t>(Pick(kSceneCount))]->GetNumber());
        const std::int32_t number = project->GetSceneOrder()[static_cast<std::size_t>(Pick(kSceneCount))]->GetNumber();
        std::string what;
        std::unique_ptr<UT_Command> command = RandomCommand(number, what);
        const std::string where = "step " + std::to_string(step) + ": " + what + " in scene " + std::to_string(number);
        const std::vector<std::uint8_t> live = createsLevels ? LiveState() : std::vector<std::uint8_t>{};
        const std::vector<std::int32_t> counters = createsLevels ? Counters() : std::vector<std::int32_t>{};
        // Peg changes go under their own label: their steps are followed by SettlePegs.
        const bool pegChange = dynamic_cast<const DC_UpdatePegCommand*>(command.get()) != nullptr || splineChange;
        if (const auto* read = dynamic_cast<const ColorRecoveryRead*>(command.get())) {
            const std::size_t recorded = History().GetUndoCount();
            read->Read();
            ASSERT_EQ(History().GetUndoCount(), recorded + 1) << where << ": no recovery recorded";
        } else {
            ASSERT_TRUE(History().Execute(*command, pegChange ? kPegLabel : u"step"))
                << where << (messages.texts.empty() ? "" : ": " + UT_CStringFromWString(messages.texts.back()));
        }
        const std::vector<std::uint8_t> after = State();
        ASSERT_TRUE(History().Undo()) << where;
        if (createsLevels) {
            ASSERT_TRUE(LiveState() == live) << where << ": undo, " << Difference(LiveState(), live);
            ASSERT_TRUE(NeverBack(counters, Counters())) << where << ": undo took a counter back";
        } else {
            ASSERT_TRUE(State() == state) << where << ": undo, " << Difference(State(), state);
        }
        ASSERT_TRUE(History().Redo()) << where;
        ASSERT_TRUE(State() == after) << where << ": redo, " << Difference(State(), after);
        MarkSettledEntry(pegChange);
        state = after;
        round.addsLevels = round.addsLevels || createsLevels;
        MaybeDrag(where, state);
        if (HasFatalFailure()) return;

        if (++round.steps < kRoundSteps && step + 1 < steps) continue;
        EndRound(where, state);
        if (HasFatalFailure()) return;
        state = round.start;
    }
}

}  // namespace
