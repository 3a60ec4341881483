// The timeline's key and peg commands: the questions read the rows, the selection and the
// scene-planning tool that decides the keyed channels; the performers run the scene's key and
// peg commands on the collected elements and record them as one step.
#include "timeline/TL_KeyCommands.h"

#include "timeline/TL_Layer.h"
#include "timeline/TL_StrivelLayerList.h"

#include "render/views/SP_SceneToolManagerInterface.h"
#include "commands/DC_DuplicateDrawingCmd.h"
#include "commands/DC_EffectCommands.h"
#include "commands/DC_UpdatePegCommand.h"
#include "commands/SP_KeyframeCommands.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/FX_ColorTransform.h"
#include "functions/CCatmullCurve.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>

namespace {

constexpr char kTimelineKeyStrings[] = "TL_Strings";
// DuplicateDrawing does nothing while the host reports this application state.
constexpr int kKeysBusyApplicationState = 1;

// Records an already performed complex command of undo commands unless it is empty.
void tlKeysRecord(CAnimationSetObj* project, std::unique_ptr<UT_ComplexCommand> undo, const UT_String& label) {
    // An edit that changed nothing must not leave an empty step in the history. The project is
    // dereferenced unchecked, so callers test it first. Without a history the undo commands are
    // dropped and the edit itself stays in force.
    if (undo == nullptr || undo->IsEmpty()) return;
    if (UT_CommandHistory* history = project->GetCommandHistory()) history->Record(std::move(undo), label);
}

// Runs an edit per collected element (with the current-cell fallback) and records the undo
// commands it answers as one step under an untranslated label; the selection is kept.
void tlKeysRunEdit(TL_StrivelLayerList& list, const char* labelText,
                   const std::function<std::unique_ptr<UT_Command>(AS_ViewPosition)>& edit,
                   bool includeHiddenChildren) {
    // The edits passed in use the project and scene without testing them, so this check has to
    // come before the first call of edit.
    if (list.GetProject() == nullptr || list.GetScene() == nullptr) return;
    TL_Selection noted;
    list.GetSelection(noted);
    std::vector<AS_ViewPosition> elements;
    if (list.CollectSelectedElements(elements, includeHiddenChildren, true, false)) {
        auto undo = std::make_unique<UT_ComplexCommand>();
        // Each call of edit performs its change at once and answers the command that undoes it.
        // The commands gathered here are therefore recorded, not submitted, since submitting would
        // be for changes still to be made.
        for (const AS_ViewPosition element : elements) undo->Add(edit(element));
        // The string is built from a begin and an end pointer; the length leaves out the
        // terminating zero.
        tlKeysRecord(list.GetProject(), std::move(undo), UT_String(labelText, labelText + std::char_traits<char>::length(labelText)));
    }
    // The selection noted before the edits is put back and the rows are invalidated even when no
    // element was collected.
    list.SetSelection(noted);
    list.InvalidateRows(true);
}

// The performed key change of a colour-transform effect at the current frame; null for other
// elements and outside the effect's frames.
std::unique_ptr<UT_Command> tlKeysColorTransformKey(const TL_StrivelLayerList& list, AS_ViewPosition element,
                                                    bool add) {
    // Two casts are needed: the level must be an effect level, and the effect it holds must be a
    // colour transform.
    auto* effect = dynamic_cast<AS_EffectLevel*>(list.LevelOfElement(element));
    if (effect == nullptr || dynamic_cast<FX_ColorTransform*>(effect->GetEffect()) == nullptr) return nullptr;
    const std::int32_t frame = list.GetCurrentCellFrame();
    const std::int32_t start = effect->GetStartFrame();
    // The end is exclusive. An effect that starts at 10 and has 5 frames takes keys at 10 to 14;
    // frame 12 becomes its point 2, and frame 15 answers null.
    if (frame < start || frame >= start + effect->GetFrameCount()) return nullptr;
    // The scene is not tested here; tlKeysRunEdit has already returned if there is none.
    const std::int32_t sceneNumber = list.GetScene()->GetNumber();
    if (add) return DC_AddColorTransformPointCommand(list.GetProject(), nullptr, effect->GetId(), frame - start, sceneNumber).Execute();
    return DC_DeleteColorTransformPointCommand(list.GetProject(), nullptr, effect->GetId(), frame - start, sceneNumber).Execute();
}

void tlKeysApplyConstantInterval(TL_StrivelLayerList& list, std::int32_t levelId, bool constant,
                                 UT_ComplexCommand& complex) {
    // Looks the level up by id and takes its peg side, so a drawing can be edited as well as a
    // peg. An unknown id or a level without a peg side adds nothing to the complex command.
    CDopeSheetObj* scene = list.GetScene();
    AS_DopeSheetLevelObj* level = scene != nullptr ? scene->GetLevel(levelId) : nullptr;
    AS_PegLevelBase* peg = level != nullptr ? AS_GetPegSide(level) : nullptr;
    if (peg == nullptr) return;
    const SP_KeyChannels channels = TL_KeyCommands::GetKeyframeChannels(list);
    // The frame is passed relative to the peg's start: current frame 12 with a peg starting at 10
    // gives 2. The commands go into the caller's complex command, which the caller submits.
    SP_SetConstantInterval(*peg, list.GetCurrentCellFrame() - peg->GetStartFrame(), constant, channels.position,
                           channels.rotation, channels.scaling, channels.skew, complex, list.GetProject());
}

void tlKeysSetSelectedLocked(TL_StrivelLayerList& list, bool locked) {
    std::vector<AS_ViewPosition> elements;
    if (!list.CollectSelectedElements(elements, true, false, false)) return;
    for (const AS_ViewPosition element : elements) {
        AS_DopeSheetLevelObj* level = list.LevelOfElement(element);
        if (level == nullptr) continue;
        level->SetLocked(locked);
        // The lock is kept twice, in the level and in its row, and both must agree. An element may
        // have no row at present, so the row is tested separately and the level is set regardless.
        if (TL_Layer* row = list.GetLayer(list.FindRowOfLevel(level->GetId()))) row->SetLocked(locked);
    }
    list.InvalidateRows(true);
    // Sent once after the loop, so listeners hear of one change however many elements were locked.
    list.Notify(TL_NotifyCode::Changed);
}

}  // namespace

namespace TL_KeyCommands {

SP_KeyChannels ChannelsOfTool(std::int32_t toolId) {
    // The scene-planning tools that key one channel only.
    using Tools = SP_SceneToolManagerInterface;
    switch (toolId) {
    case Tools::kRotateTool: return {.position = false, .rotation = true, .scaling = false, .skew = false};
    case Tools::kScaleTool: return {.position = false, .rotation = false, .scaling = true, .skew = false};
    case Tools::kSkewTool: return {.position = false, .rotation = false, .scaling = false, .skew = true};
    case Tools::kMotionTool: return {.position = true, .rotation = false, .scaling = false, .skew = false};
    // For other tools the channels are the member defaults of SP_KeyChannels, so changing those
    // defaults changes what these commands key.
    default: return {};
    }
}

SP_KeyChannels GetKeyframeChannels(const TL_StrivelLayerList& list) { return ChannelsOfTool(list.GetKeyframeToolId()); }

// Accepts null, so the result of LevelOfElement can be passed in unchecked, and a true answer
// means the level exists. Effects are among the kinds refused.
bool TakesPegEdits(const AS_DopeSheetLevelObj* level) {
    if (level == nullptr) return false;
    const std::int32_t kind = level->GetKind();
    return kind == AS_DopeSheetLevelObj::kVectorDrawing || kind == AS_DopeSheetLevelObj::kBitmapDrawing ||
           kind == AS_DopeSheetLevelObj::kPeg || kind == AS_DopeSheetLevelObj::kMediaLink;
}

// Answers ids in the order the elements were collected, not pointers; ClearPeg looks each one up
// again. The result is empty when nothing is collected or no element takes peg edits.
std::vector<std::int32_t> PegEditLevels(const TL_StrivelLayerList& list) {
    std::vector<std::int32_t> levels;
    std::vector<AS_ViewPosition> elements;
    if (!list.CollectSelectedElements(elements, true, true, false)) return levels;
    for (const AS_ViewPosition element : elements) {
        const AS_DopeSheetLevelObj* level = list.LevelOfElement(element);
        if (TakesPegEdits(level)) levels.push_back(level->GetId());
    }
    return levels;
}

void AddKeyframe(TL_StrivelLayerList& list) {
    // The channels and the constant-key preference are read once before the loop, so the elements
    // of one step are keyed alike. The lambda captures them by reference, which is sound because
    // tlKeysRunEdit calls it before returning.
    const SP_KeyChannels channels = GetKeyframeChannels(list);
    const bool hold = PR_Preferences::Instance().GetCreateConstantKeyFrame();
    tlKeysRunEdit(list, "Add Keyframe", [&](AS_ViewPosition element) -> std::unique_ptr<UT_Command> {
        const AS_DopeSheetLevelObj* level = list.LevelOfElement(element);
        if (level == nullptr) return nullptr;
        // Effects leave the peg path here. An effect that is not a colour transform, or that does
        // not cover the current frame, yields null.
        if (level->GetKind() == AS_DopeSheetLevelObj::kEffect) return tlKeysColorTransformKey(list, element, true);
        // Collected elements are view positions, while the key functions expect positions in the
        // composition order, hence the conversion.
        return SP_AddKeyframes(list.GetCurrentCellFrame(), list.GetOrder()->ToOrderIndex(element), true, false, false,
                               channels.position, channels.rotation, channels.scaling, channels.skew, false, false,
                               hold, list.GetProject(), list.GetCurrentCell());
    }, true);
}

void RemoveKeyframe(TL_StrivelLayerList& list) {
    const SP_KeyChannels channels = GetKeyframeChannels(list);
    // Works like AddKeyframe with the reverse edits, but passes false for includeHiddenChildren
    // where adding passes true.
    tlKeysRunEdit(list, "Remove Keyframe", [&](AS_ViewPosition element) -> std::unique_ptr<UT_Command> {
        const AS_DopeSheetLevelObj* level = list.LevelOfElement(element);
        if (level == nullptr) return nullptr;
        if (level->GetKind() == AS_DopeSheetLevelObj::kEffect) return tlKeysColorTransformKey(list, element, false);
        return SP_RemoveKeyframes(list.GetCurrentCellFrame(), list.GetOrder()->ToOrderIndex(element), channels.position,
                                  channels.rotation, channels.scaling, channels.skew, false, false, list.GetProject(),
                                  list.GetCurrentCell());
    }, false);
}

void UniformKeyframe(TL_StrivelLayerList& list, bool left, bool right) {
    const SP_KeyChannels channels = GetKeyframeChannels(list);
    tlKeysRunEdit(list, "Uniform Keyframe", [&](AS_ViewPosition element) -> std::unique_ptr<UT_Command> {
        // There is no test of the level or its kind before this call, unlike in adding and
        // removing keys; the element goes to SP_UniformKeyframes as collected.
        return SP_UniformKeyframes(list.GetCurrentCellFrame(), list.GetOrder()->ToOrderIndex(element), left, right,
                                   channels.position, channels.rotation, channels.scaling, list.GetProject(), list.GetCurrentCell());
    }, false);
}

void SetConstantInterval(TL_StrivelLayerList& list, bool constant) {
    if (list.GetProject() == nullptr || list.GetScene() == nullptr) return;
    TL_Selection noted;
    list.GetSelection(noted);
    std::vector<AS_ViewPosition> elements;
    (void)list.CollectSelectedElements(elements, true, true, false);
    // The answer of the collection is ignored because emptiness is tested here: with nothing
    // collected, the level of the current cell takes the edit instead.
    if (elements.empty() && list.GetCurrentCell() != nullptr)
        elements.push_back({1, list.CurrentLevelEntry()});
    UT_ComplexCommand complex;
    for (const AS_ViewPosition element : elements) {
        const AS_DopeSheetLevelObj* level = list.LevelOfElement(element);
        // Elements that take no peg edits are skipped, also the one from the fallback. The test
        // must precede GetId, as it rules out a null level too.
        if (TakesPegEdits(level)) tlKeysApplyConstantInterval(list, level->GetId(), constant, complex);
    }
    // The commands have been gathered but not run as a whole until this call, which makes the
    // elements one undo step. With no commands there is no step.
    if (!complex.IsEmpty()) (void)list.Submit(complex, "IDS_TL_TOGGLE_CONSTANT_INTERVAL", kTimelineKeyStrings);
    list.SetSelection(noted);
    list.InvalidateRows(true);
}

void ToggleConstantZ(TL_StrivelLayerList& list, bool state) {
    CDopeSheetObj* scene = list.GetScene();
    if (list.GetProject() == nullptr || scene == nullptr) return;
    TL_Selection noted;
    list.GetSelection(noted);
    std::vector<AS_ViewPosition> elements;
    if (list.CollectSelectedElements(elements, true, false, false)) {
        // The first element decides for the whole selection: with the first peg on and the second
        // off, both end up off. Its flag is read before the loop, since the loop changes it. If it
        // is not a peg, or its path is not a CCatmullCurve, the caller's state stands.
        if (auto* first = dynamic_cast<AS_PegLevelObj*>(list.LevelOfElement(elements.front())))
            if (const auto* path = dynamic_cast<const CCatmullCurve*>(first->GetMotionPath())) state = !path->GetOptionFlag();
        auto undo = std::make_unique<UT_ComplexCommand>();
        for (const AS_ViewPosition element : elements) {
            auto* peg = dynamic_cast<AS_PegLevelObj*>(list.LevelOfElement(element));
            if (peg == nullptr) continue;
            PegUpdateData data;
            data.enabled = state;
            // Execute changes the peg immediately and its result goes into the undo step, so the
            // step is recorded below and not submitted.
            undo->Add(DC_UpdatePegCommand(list.GetProject(), peg->GetId(), DC_PegChange::kConstantZ, data, scene->GetNumber())
                          .Execute());
        }
        tlKeysRecord(list.GetProject(), std::move(undo), UT_String(u"Set Constant Z"));
    }
    list.SetSelection(noted);
    list.InvalidateRows(true);
}

void ClearSelectedPegs(TL_StrivelLayerList& list) {
    if (list.GetProject() == nullptr || list.GetScene() == nullptr) return;
    TL_Selection noted;
    list.GetSelection(noted);
    UT_ComplexCommand complex;
    // Passing the complex command makes ClearPeg add its command without submitting it, so
    // clearing several pegs becomes one step.
    for (const std::int32_t levelId : PegEditLevels(list)) ClearPeg(list, levelId, &complex);
    if (!complex.IsEmpty()) (void)list.Submit(complex, "IDS_TL_CLEAR_PEG_HIERARCHY", kTimelineKeyStrings);
    list.SetSelection(noted);
    list.InvalidateRows(true);
}

void DuplicateDrawing(TL_StrivelLayerList& list) {
    CDopeSheetObj* scene = list.GetScene();
    if (list.GetProject() == nullptr || scene == nullptr || list.GetCurrentCell() == nullptr) return;
    // The host's callback may be unset, and calling an empty one would fail, so it is tested
    // first.
    if (list.GetHost().applicationState && list.GetHost().applicationState() == kKeysBusyApplicationState) return;
    TL_Selection noted;
    list.GetSelection(noted);
    std::vector<AS_ViewPosition> elements;
    if (list.CollectSelectedElements(elements, true, true, false)) {
        DC_DuplicateDrawingCmd command(list.GetProject(), true, *list.GetCurrentCell(), scene->GetNumber(), elements);
        // The command works on the collected elements as one unit; when it answers null nothing is
        // recorded.
        if (std::unique_ptr<UT_Command> undo = command.Execute())
            if (UT_CommandHistory* history = list.GetProject()->GetCommandHistory())
                history->Record(std::move(undo), UT_GetLocalizedString("IDS_DS_DUPLICATE_DRAWING_CMD", "DS_Strings"));
    }
    list.SetSelection(noted);
    list.InvalidateRows(true);
}

// Stops at the first match. An empty selection, or an empty list of kinds, answers false.
bool HasSelectedElementOfKind(const TL_StrivelLayerList& list, std::initializer_list<std::int32_t> kinds) {
    std::vector<AS_ViewPosition> elements;
    if (!list.CollectSelectedElements(elements, true, true, false)) return false;
    for (const AS_ViewPosition element : elements) {
        const AS_DopeSheetLevelObj* level = list.LevelOfElement(element);
        if (level == nullptr) continue;
        if (std::find(kinds.begin(), kinds.end(), level->GetKind()) != kinds.end()) return true;
    }
    return false;
}

void LockSelected(TL_StrivelLayerList& list) { tlKeysSetSelectedLocked(list, true); }

void UnlockSelected(TL_StrivelLayerList& list) { tlKeysSetSelectedLocked(list, false); }

void ClearPeg(TL_StrivelLayerList& list, std::int32_t levelId, UT_ComplexCommand* complex) {
    CDopeSheetObj* scene = list.GetScene();
    const AS_CompositionOrder* order = list.GetOrder();
    if (scene == nullptr || order == nullptr) return;
    const std::int32_t entry = order->FindLevelIndex(levelId);
    // The level must be in the composition order and have a peg base; otherwise neither a command
    // nor a step is made.
    if (entry < 0 || dynamic_cast<const AS_PegLevelBase*>(order->GetLevelAt(entry)) == nullptr) return;
    auto command = std::make_unique<DC_UpdatePegCommand>(list.GetProject(), levelId, DC_PegChange::kReset, PegUpdateData{},
                                                         scene->GetNumber());
    // With a complex command the new command is handed over and runs when the caller submits it;
    // without one it is submitted here as a step of its own.
    if (complex != nullptr) complex->Add(std::move(command));
    else (void)list.Submit(*command, "IDS_TL_CLEAR_PEG", kTimelineKeyStrings);
}

// Clears the level's own peg and then the pegs below it. With a null complex command each cleared
// peg becomes a separate undo step.
void ClearPegHierarchy(TL_StrivelLayerList& list, std::int32_t levelId, UT_ComplexCommand* complex) {
    const AS_CompositionOrder* order = list.GetOrder();
    if (order == nullptr) return;
    const std::int32_t entry = order->FindLevelIndex(levelId);
    if (entry < 0) return;
    ClearPeg(list, levelId, complex);
    // Descendants follow their parent in the order with a greater depth, so the walk ends at the
    // first entry that is no deeper. With depths 1, 2, 3, 1 at entries 4 to 7, starting at 4
    // visits 5 and 6 and stops at 7.
    for (std::int32_t below = entry + 1; below < order->GetCount() && order->GetDepth(below) > order->GetDepth(entry);
         ++below) {
        const AS_DopeSheetLevelObj* level = order->GetLevelAt(below);
        // Below the starting level just elements of kind kPeg are cleared; the peg side of a
        // drawing in the hierarchy is left as it is.
        if (level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kPeg) ClearPeg(list, level->GetId(), complex);
    }
}

}  // namespace TL_KeyCommands
