// The dope sheet's sound and lip-sync edits: importing and removing clips, selecting a clip's
// frames, playing and stopping sound, and the lip-sync track of a sound element.
#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"

#include "commands/DC_FileImporter.h"
#include "commands/DC_ImportSoundCommand.h"
#include "commands/DC_LipSyncCommands.h"
#include "commands/DC_ReplaceCellsCommands.h"
#include "sound/MMX_SoundService.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/GUT_ProgressWnd.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_NamedCellLevelInterface.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/CLipSyncProgressCallBack.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"

#include <QtCore/QStandardPaths>

#include <algorithm>
#include <iterator>

namespace {

constexpr char kSoundEditStrings[] = "DS_Strings";
constexpr char kInsertFileStrings[] = "DC_Strings";
// Serves both as the view asked of the composition order and as the view kind of the target cell
// in ApplyLipSync. The two must agree, because a column index found in the first is used in the
// second.
constexpr std::int32_t kSoundExposureView = 3;
constexpr int kReplaceAnswer = 1;  // the question's first button, "Yes"

AS_CellIteratorObservable& dsSoundCells() { return AS_CellIteratorObservable::GetGlobal(); }

// A progress that shows nothing, for a lip-sync analysis without the sound service.
class QuietLipSyncProgress final : public CLipSyncProgressCallBack {
public:
    void Start() override {}
    void Finish() override {}
    void SetPartCount(int /*count*/) override {}
    void StartPart(int /*stepCount*/) override {}
    [[nodiscard]] bool Progress(int /*step*/) override { return true; }
};

// The result is never null: a missing service, or a service that returns no progress, gives the
// quiet one. Callers therefore call Finish on it without a test.
std::unique_ptr<CLipSyncProgressCallBack> dsMakeLipSyncProgress(QWidget* parent) {
    MMX_SoundService* service = MMX_GetSoundService();
    std::unique_ptr<CLipSyncProgressCallBack> progress =
        service != nullptr ? service->CreateLipSyncProgress(parent) : nullptr;
    return progress != nullptr ? std::move(progress) : std::make_unique<QuietLipSyncProgress>();
}

UT_String soundDocumentsFolder() {
    return UT_WStringFromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

// The selected frames F..T, or the current frame alone without a selection.
void soundSelectedFrames(const AS_CellIterator& cells, std::int32_t& first, std::int32_t& last) {
    if (cells.IsSelectionEmpty()) {
        // A selection of one frame gives the same equal pair as no selection at all, so PlaySound
        // treats both alike.
        first = last = cells.GetCurrentFrame();
        return;
    }
    first = cells.GetSelectionFirstFrame();
    last = cells.GetSelectionLastFrame();
}

}  // namespace

// Null when the cursor has no current sound level; callers test for that.
AS_SoundLevel* DS_DopeSheetViewImpl::CurrentSoundLevel() { return dsSoundCells().GetCurrentSoundLevel(); }

// Without a current sound level the name stays empty.
UT_String DS_DopeSheetViewImpl::CurrentSoundName() {
    UT_String name;
    if (const AS_SoundLevel* level = CurrentSoundLevel()) (void)level->GetSoundNameAt(dsSoundCells().GetCurrentFrame(), name);
    return name;
}

// Works on the clip under the current frame only, and does nothing while thumbnails are hidden.
// The import methods call it last, once the new clip can be found on the level.
void DS_DopeSheetViewImpl::ComputeCurrentWaveForm() {
    if (!m_showThumbnails) return;
    const AS_SoundLevel* level = CurrentSoundLevel();
    const AS_SoundClip* clip = level != nullptr ? level->FindClipAt(dsSoundCells().GetCurrentFrame()) : nullptr;
    // The current frame may lie outside every clip, and a clip may have no sound; neither has a
    // wave form to build.
    if (clip == nullptr || clip->GetSound() == nullptr) return;
    GUT_ProgressWnd progress(m_view);
    progress.SetTitle(UT_GetLocalizedString("IDS_COMPUTE_WAVEFORM", kSoundEditStrings));
    (void)clip->GetSound()->BuildWaveForm(&progress);
    progress.Finish();
    RepaintGrid();
}

// Imports the chosen files at the current sound level, gathering their undo in one group as a
// single history step.
void DS_DopeSheetViewImpl::ImportSoundFiles() {
    AS_CellIteratorObservable& cells = dsSoundCells();
    DC_FileImporter* importer = DC_GetFileImporter();
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    if (cells.GetCurrentSoundLevel() == nullptr || importer == nullptr || history == nullptr) return;
    MMX_SoundService* service = MMX_GetSoundService();
    // A missing service does not stop the import, which then goes on with an empty filter. A
    // service that is present but reports no sound support ends it before the dialog opens.
    if (service != nullptr && !service->CheckSoundSupport()) return;
    std::vector<PL_FileSpec> files;
    const UT_String filter = service != nullptr ? service->GetSoundFileFilter() : UT_String();
    GUT_GetOpenFileNames(files, false, soundDocumentsFolder(), filter, m_view, "SoundImport", UT_String());
    if (files.empty()) return;
    auto group = std::make_unique<UT_ComplexCommand>();
    bool imported = false;
    {
        GUT_ProgressWnd progress(m_view);
        imported = importer->ImportSounds(files, cells, *group, true, &progress);
        progress.Finish();
    }
    // The group is handed over only if something was imported; otherwise it is destroyed on return
    // and the history is unchanged.
    if (imported) history->Record(std::move(group), UT_GetLocalizedString("IDS_DC_INSERT_FILE", kInsertFileStrings));
    importer->ReportFailedFiles(UT_GetLocalizedString("IDS_DC_FOLLOWING_ERR_DURING_INSERTION", kInsertFileStrings));
    // Reached even when every file failed. It then finds either no clip at the current frame or
    // one that was there before.
    ComputeCurrentWaveForm();
}

// Imports one known path without a dialog. The import has already run when its undo command comes
// back, so that command is recorded as it is, without a group.
void DS_DopeSheetViewImpl::ImportSoundFile(const UT_String& path) {
    AS_CellIteratorObservable& cells = dsSoundCells();
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    if (cells.GetCurrentSoundLevel() == nullptr || history == nullptr || path.empty()) return;
    std::unique_ptr<UT_Command> undo = DC_ImportSoundAtCell(m_project, true, cells, path, SceneNumber());
    // No undo command means there is no step to record, and the wave form is left alone too.
    if (undo == nullptr) return;
    history->Record(std::move(undo), UT_GetLocalizedString("IDS_IMPORT_SOUND", kSoundEditStrings));
    ComputeCurrentWaveForm();
}

void DS_DopeSheetViewImpl::RemoveSoundClip() {
    AS_CellIteratorObservable& cells = dsSoundCells();
    if (cells.GetCurrentSoundLevel() == nullptr) return;
    DC_RemoveSoundCommand command(m_project, true, cells, cells.GetCurrentFrame(), SceneNumber());
    (void)Submit(command, "IDS_REMOVE_SOUND");
}

// Selects the frames of the clip under the cursor, or the part up to or from the current frame.
// For a clip with start 10 and stop 20 and the cursor on 14, the whole clip is 10 to 19,
// FromClipStart gives 10 to 14 and ToClipEnd 14 to 19.
void DS_DopeSheetViewImpl::SelectSoundClip(SoundRange range) {
    AS_CellIteratorObservable& cells = dsSoundCells();
    const AS_SoundLevel* level = cells.GetCurrentSoundLevel();
    const std::int32_t frame = cells.GetCurrentFrame();
    const AS_SoundClip* clip = level != nullptr ? level->FindClipAt(frame) : nullptr;
    if (clip == nullptr) return;
    std::int32_t first = clip->GetStartFrame();
    // The stop frame is the first one after the clip, while a selection includes its last frame.
    std::int32_t last = clip->GetStopFrame() - 1;
    if (range == SoundRange::FromClipStart) last = frame;
    if (range == SoundRange::ToClipEnd) first = frame;
    const std::int32_t viewKind = cells.GetCurrentViewKind();
    const std::int32_t column = cells.GetCurrentColumn();
    // Whole-column mode is turned off first, because the selection made next is a range of frames
    // within one column.
    cells.SetWholeColumnMode(false);
    cells.SetSelection(viewKind, first, column, last, column);
    cells.SetCurrentCell(frame, viewKind, column);
    // Observers are told after both the selection and the current cell are set, so none of them
    // sees one without the other.
    cells.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
    SyncGridSelection(true);
}

// Toggles the lip-sync track at the current frame: the state found there decides both the
// command's argument and the name of the step.
void DS_DopeSheetViewImpl::ShowHideLipSync() {
    AS_CellIteratorObservable& cells = dsSoundCells();
    const AS_SoundLevel* level = cells.GetCurrentSoundLevel();
    if (level == nullptr) return;
    std::unique_ptr<CLipSyncProgressCallBack> progress = dsMakeLipSyncProgress(m_view);
    // Read before the command is submitted, since the command changes this very state and the
    // step's name must describe the change made.
    const bool shown = level->IsLipSyncShownAt(cells.GetCurrentFrame());
    // Hiding passes no progress. The progress object is declared before the command, so it
    // outlives the command that may point to it.
    DC_ShowHideLipSyncCommand command(m_project, true, cells, shown ? nullptr : progress.get(), SceneNumber());
    (void)Submit(command, shown ? "IDS_HIDE_LIPSYNC" : "IDS_SHOW_LIPSYNC");
    progress->Finish();
}

// The command borrows the progress by raw pointer, so the object must live, and Finish must wait,
// until Submit has returned.
void DS_DopeSheetViewImpl::RecomputeLipSync() {
    AS_CellIteratorObservable& cells = dsSoundCells();
    if (cells.GetCurrentSoundLevel() == nullptr) return;
    std::unique_ptr<CLipSyncProgressCallBack> progress = dsMakeLipSyncProgress(m_view);
    DC_RecomputeLipSyncCommand command(m_project, true, cells, SceneNumber(), progress.get());
    (void)Submit(command, "IDS_RECOMPUTE_LIPSYNC");
    progress->Finish();
}

void DS_DopeSheetViewImpl::SetMouthShape(std::int32_t shape) {
    AS_CellIteratorObservable& cells = dsSoundCells();
    // Shapes are numbered from 1 to kMouthShapeCount inclusive; 0 and anything beyond the count
    // are refused without a message.
    if (cells.GetCurrentSoundLevel() == nullptr || shape < 1 || shape > MMX_SoundService::kMouthShapeCount) return;
    DC_SetLipSyncUserInfoCommand command(m_project, true, cells, shape, false, SceneNumber());
    // Choosing the shape a cell already has is dropped here, so it leaves no step that undoes
    // nothing.
    if (!command.ChangesCode()) return;
    (void)Submit(command, "IDS_RENAME_CELL");
}

namespace {

// Computes the mouth shapes of every clip of the sound that was never analysed (no shapes, not
// computed), under the lip-sync progress window (which shows itself for a long clip), adding the
// undo of each to `group`.
void dsComputeMissingShapes(CAnimationSetObj* project, const AS_CellIterator& cells, const AS_SoundLevel& sound,
                            std::int32_t sceneNumber, QWidget* parent, UT_ComplexCommand& group) {
    // The start frames are collected before any command runs, so the loop over the level's clips
    // is over by the time the commands change them.
    std::vector<std::int32_t> starts;
    for (const AS_SoundClip& clip : sound.GetClips())
        if (clip.GetSound() != nullptr && !clip.HasLipSync() && !clip.GetCompleteFlag())
            starts.push_back(clip.GetStartFrame());
    // Leaving here avoids creating a progress window when there is nothing to analyse.
    if (starts.empty()) return;
    std::unique_ptr<CLipSyncProgressCallBack> progress = dsMakeLipSyncProgress(parent);
    for (const std::int32_t start : starts) {
        // Each clip gets its own copy of the cursor, placed on the clip's start frame, so the
        // caller's cell and selection stay as they were.
        AS_CellIterator at(cells);
        at.SetWholeColumnMode(false);
        at.SetCurrentCell(start, at.GetCurrentViewKind(), at.GetCurrentColumn());
        // The copy also carries the caller's selection; this replaces it with the one cell just
        // made current.
        at.SelectCurrentCell();
        DC_RecomputeLipSyncCommand compute(project, true, at, sceneNumber, progress.get());
        // Execute performs the analysis and returns its undo. ApplyLipSync relies on this to take
        // the shapes back when the user refuses.
        group.Add(compute.Execute());
    }
    progress->Finish();
}

// The letters of the mouth shapes whose drawing the element lacks, among those the frames use,
// in the order of the shapes: "B, C, X".
UT_String dsShapesWithoutDrawings(const AS_NamedCellLevelInterface& element, const std::vector<UT_String>& mapping,
                                  const std::vector<DC_LipsyncFrame>& frames) {
    static constexpr char16_t kLetters[] = u"ABCDEFGX";
    UT_String letters;
    // The array holds nine characters with its terminator, so one is subtracted to stop at the
    // eight letters. Index 0 is shape 1, "A", and index 7 is shape 8, "X".
    for (std::size_t shape = 0; shape < mapping.size() && shape < std::size(kLetters) - 1; ++shape) {
        const UT_String& name = mapping[shape];
        // A shape without a name asks for no drawing and so cannot lack one; -1 is the answer for
        // a name the element does not have.
        if (name.empty() || element.FindDrawingId(name) != -1) continue;
        // Only names that occur in the frames count. If the drawings for A and B are both absent
        // but the frames use only B's name, the result is "B". Two used shapes sharing one absent
        // name are both listed.
        const bool used = std::any_of(frames.begin(), frames.end(),
                                      [&](const DC_LipsyncFrame& frame) { return frame.name == name; });
        if (!used) continue;
        if (!letters.empty()) letters += u", ";
        letters += kLetters[shape];
    }
    return letters;
}

// Whether a frame of the element's first `count` frames exposes a drawing.
bool dsExposesAnything(AS_NamedCellLevelInterface& element, std::int32_t count) {
    for (std::int32_t frame = 0; frame < count; ++frame) {
        AS_NamedCell cell;
        element.GetNamedCell(frame, cell);
        // Only the first item name is looked at: a cell with no items, or with an empty first
        // name, counts as empty.
        if (!cell.itemNames.empty() && !cell.itemNames.front().empty()) return true;
    }
    return false;
}

}  // namespace

// Writes the current sound's mouth shapes as drawing names into a vector element the user picks.
// The order matters: choose element and mapping, compute absent shapes, turn shapes into names
// frame by frame, ask before replacing, then apply and record everything as one step.
void DS_DopeSheetViewImpl::ApplyLipSync() {
    AS_CellIteratorObservable& cells = dsSoundCells();
    const AS_SoundLevel* sound = cells.GetCurrentSoundLevel();
    CDopeSheetObj* scene = GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    if (sound == nullptr || order == nullptr || history == nullptr) return;

    std::vector<std::int32_t> columns;
    std::vector<UT_String> names;
    // The two lists grow together, so one index serves both. With vector levels in columns 0 and 2
    // and another kind in column 1, columns is {0, 2}, and a choice of 1 means column 2.
    for (std::int32_t i = 0; i < order->GetViewCount(kSoundExposureView); ++i) {
        const AS_DopeSheetLevelObj* level = scene->GetLevel(order->GetViewLevelId({kSoundExposureView, i}));
        if (level == nullptr || level->GetKind() != AS_DopeSheetLevelObj::kVectorDrawing) continue;
        columns.push_back(i);
        names.push_back(level->GetName());
    }
    if (columns.empty()) {
        (void)UT_ShowWarning(UT_GetLocalizedString("IDS_DS_APPLY_LIP_WARNING", kSoundEditStrings));
        return;
    }

    MMX_SoundService* service = MMX_GetSoundService();
    std::int32_t chosen = 0;
    std::vector<UT_String> mapping;
    if (service == nullptr || !service->RunLipSyncMapping(sound->GetName(), names, chosen, mapping, m_view)) return;
    // A mapping without names has nothing to expose: the element keeps its cells.
    const bool named = std::any_of(mapping.begin(), mapping.end(), [](const UT_String& name) { return !name.empty(); });
    // The index comes from the service, so it is checked before use. Since one name must be
    // present, the mapping also has at least one entry here, which mapping.back() below depends
    // on.
    if (!named || chosen < 0 || static_cast<std::size_t>(chosen) >= columns.size()) return;
    const std::int32_t column = columns[static_cast<std::size_t>(chosen)];
    // A separate iterator points at the chosen element's first frame, so the user's cursor stays
    // on the sound column.
    AS_CellIterator target(cells);
    target.SetWholeColumnMode(false);
    target.SetSelection(kSoundExposureView, 0, column, 0, column);
    target.SetCurrentCell(0, kSoundExposureView, column);
    AS_NamedCellLevelInterface* element = target.GetCurrentNamedCellLevel();
    if (element == nullptr) return;

    // The shapes first, where the sound has none yet; all of it is one step of the history.
    auto group = std::make_unique<UT_ComplexCommand>();
    // This must come before the frames are read: the loop below takes each shape from the sound,
    // and clips not yet analysed have none to give.
    dsComputeMissingShapes(m_project, cells, *sound, SceneNumber(), m_view, *group);

    std::vector<DC_LipsyncFrame> frames;
    const std::int32_t lastFrame = sound->GetLastExposedFrame();
    // The last exposed frame is included, so a last frame of 47 gives 48 entries. The list starts
    // at frame 0 of the scene, not at the first clip, and its index is the frame number.
    for (std::int32_t frame = 0; frame <= lastFrame; ++frame) {
        const std::int32_t shape = sound->GetMouthShapeAt(frame);
        // Shapes count from 1 and the mapping from 0. With eight entries, shape 3 takes
        // mapping[2], while a value outside 1 to 8 falls back to the last entry, mapping[7].
        const bool mapped = shape >= 1 && static_cast<std::size_t>(shape) <= mapping.size();
        frames.push_back({true, mapped ? mapping[static_cast<std::size_t>(shape) - 1] : mapping.back()});
    }

    // Exposures are replaced only when the user agrees; a shape without its drawing is named.
    const auto count = static_cast<std::int32_t>(frames.size());
    const UT_String missing = dsShapesWithoutDrawings(*element, mapping, frames);
    // The question is skipped only when every name used has its drawing and the frames to be
    // written are empty; then nothing is lost or left unresolved.
    if (!missing.empty() || dsExposesAnything(*element, count)) {
        const UT_String& elementName = names[static_cast<std::size_t>(chosen)];
        UT_String text;
        if (!missing.empty())
            text = UT_FormatWString(UT_GetLocalizedString("IDS_DS_APPLY_LIP_MISSING", kSoundEditStrings),
                                    elementName, missing) + u"\n\n";
        text += UT_FormatWString(UT_GetLocalizedString("IDS_DS_APPLY_LIP_REPLACE", kSoundEditStrings), count,
                                 elementName);
        // Any answer other than the first button counts as a refusal, including one that is
        // neither button.
        if (UT_ShowMessage(UT_MessageKind::Warning, UT_GetLocalizedString("IDS_DS_APPLY_LIP", kSoundEditStrings),
                           text, u"Yes", u"No") != kReplaceAnswer) {
            // The shapes computed for the question go again: a refusal changes nothing.
            (void)group->Execute();
            return;
        }
    }

    // The frame list is moved into the command and must not be read afterwards; its length was
    // taken earlier for the question.
    DC_ApplyLipsync command(m_project, true, target, std::move(frames), SceneNumber());
    // The undo of the exposures joins that of the computed shapes, so one undo takes back both.
    group->Add(command.Execute());
    history->Record(std::move(group), UT_GetLocalizedString("IDS_DS_APPLY_LIP", kSoundEditStrings));
}

// Plays the clip under the first selected frame. A selection that starts before a clip plays
// nothing, even if it reaches into the clip further on.
void DS_DopeSheetViewImpl::PlaySound() {
    const AS_CellIteratorObservable& cells = dsSoundCells();
    const AS_SoundLevel* level = cells.GetCurrentSoundLevel();
    MMX_SoundService* service = MMX_GetSoundService();
    if (level == nullptr || service == nullptr || m_project == nullptr) return;
    std::int32_t first = 0;
    std::int32_t last = 0;
    soundSelectedFrames(cells, first, last);
    const AS_SoundClip* clip = level->FindClipAt(first);
    if (clip == nullptr || clip->GetSound() == nullptr) return;
    const std::int32_t start = clip->GetStartFrame();
    // The rate divides the start offset below, so a frame rate of zero or less is raised to 1.
    const std::int32_t rate = std::max<std::int32_t>(1, m_project->GetFrameRate());
    // Positions are counted from the clip's start: for a clip starting at 10, frames 16 to 22
    // selected and a rate of 24, the end is 12 and the offset 6 / 24 = 0.25 seconds. With a single
    // frame there is no range to play, and -1 is passed as the end.
    service->PlaySound(*clip->GetSound(), first == last ? -1 : last - start, rate,
                       static_cast<double>(first - start) / rate);
}

// Without `all`, every clip of the current sound level is stopped, whether or not it lies in the
// selection.
void DS_DopeSheetViewImpl::StopSounds(bool all) {
    MMX_SoundService* service = MMX_GetSoundService();
    if (service == nullptr) return;
    if (all) {
        service->StopAllSounds();
        return;
    }
    if (const AS_SoundLevel* level = CurrentSoundLevel())
        for (const AS_SoundClip& clip : level->GetClips()) service->StopSound(clip.GetSound());
}

// Tells whether a clip that touches the selected frames is playing, over all selected columns, or
// in the current column alone without a selection.
bool DS_DopeSheetViewImpl::IsSelectedSoundPlaying() {
    const MMX_SoundService* service = MMX_GetSoundService();
    const AS_CellIteratorObservable& cells = dsSoundCells();
    if (service == nullptr) return false;
    std::int32_t first = 0;
    std::int32_t last = 0;
    soundSelectedFrames(cells, first, last);
    // Stepping through the selected columns moves the iterator, so it is done on a copy and the
    // global cursor stays put.
    AS_CellIterator walk(cells);
    // Two ranges overlap when each starts before the other ends, and the stop frame lies outside
    // the clip. A clip with start 10 and stop 20 matches a selection of 19 to 25 but not one of 20
    // to 25.
    const auto playingIn = [&](const AS_SoundLevel* level) {
        if (level == nullptr) return false;
        for (const AS_SoundClip& clip : level->GetClips())
            if (clip.GetStartFrame() <= last && clip.GetStopFrame() > first && service->IsSoundPlaying(clip.GetSound()))
                return true;
        return false;
    };
    if (walk.IsSelectionEmpty()) return playingIn(walk.GetCurrentSoundLevel());
    // The walk ends at the first column with a playing clip; columns without a sound level count
    // as silent.
    for (bool more = walk.FirstSelectedColumn(); more; more = walk.NextSelectedColumn())
        if (playingIn(walk.GetCurrentSoundLevel())) return true;
    return false;
}

// The previous player is stopped first, so at most one is held. This happens even if no new one
// can be made.
void DS_DopeSheetViewImpl::PlayMediaSound() {
    StopMediaSound();
    MMX_SoundService* service = MMX_GetSoundService();
    if (service == nullptr || m_project == nullptr) return;
    // The player is given a copy of the cursor as it stands now, and the member keeps it alive
    // after this method returns.
    m_mediaPlayer = service->CreateMediaSoundPlayer(AS_CellIterator(dsSoundCells()));
    if (m_mediaPlayer != nullptr) m_mediaPlayer->Start(m_project->GetFrameRate());
}

// The player is stopped before it is destroyed. The member is null afterwards, so a second call
// does nothing.
void DS_DopeSheetViewImpl::StopMediaSound() {
    if (m_mediaPlayer == nullptr) return;
    m_mediaPlayer->Stop();
    m_mediaPlayer.reset();
}
