// The exposure sheet's sound and lip-sync commands: importing and removing clips, selecting a
// clip's frames, playing and stopping sound, the lip-sync track of a sound element, and the
// enablers of each command.
#include "dopesheet/DS_SoundCommands.h"

#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"

#include "gui/command/GUT_ActionTargetList.h"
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

#include "platform/GUT_CmdUI.h"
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
constexpr std::int32_t kSoundExposureView = 3;
constexpr int kReplaceAnswer = 1;  // the question's first button, "Yes"

AS_CellIteratorObservable& dsSoundCells() { return AS_CellIteratorObservable::GetGlobal(); }

std::unique_ptr<CLipSyncProgressCallBack> dsMakeLipSyncProgress(QWidget* parent) {
    MMX_SoundService* service = MMX_GetSoundService();
    std::unique_ptr<CLipSyncProgressCallBack> progress =
        service != nullptr ? service->CreateLipSyncProgress(parent) : nullptr;
    return progress != nullptr ? std::move(progress) : std::make_unique<CSilentLipSyncProgress>();
}

UT_String soundDocumentsFolder() {
    return UT_WStringFromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

// The selected frames F..T, or the current frame alone without a selection.
void soundSelectedFrames(const AS_CellIterator& cells, std::int32_t& first, std::int32_t& last) {
    if (cells.IsSelectionEmpty()) {
        first = last = cells.GetCurrentFrame();
        return;
    }
    first = cells.GetSelectionFirstFrame();
    last = cells.GetSelectionLastFrame();
}

void scEnable(GUT_CmdUI* command, bool enabled) {
    if (command != nullptr) command->Enable(enabled);
}

// The clip at the current frame of the current sound element; null without one.
const AS_SoundClip* scCurrentClip() {
    const AS_SoundLevel* level = DS_SoundCommands::CurrentSoundLevel();
    return level != nullptr ? level->FindClipAt(AS_CellIteratorObservable::GetGlobal().GetCurrentFrame()) : nullptr;
}

bool scLipSyncShownHere() {
    const AS_SoundLevel* level = DS_SoundCommands::CurrentSoundLevel();
    return level != nullptr && level->IsLipSyncShownAt(AS_CellIteratorObservable::GetGlobal().GetCurrentFrame());
}

// "<label> <sound name>", enabled when the current frame of a sound element holds a named sound.
void scSoundNameCommand(GUT_CmdUI* command, const char* labelKey) {
    if (command == nullptr) return;
    const UT_String name = DS_SoundCommands::CurrentSoundName();
    command->text = UT_GetLocalizedString(labelKey, "DS_Strings") + u" " + name;
    command->Enable(!name.empty());
}

}  // namespace

DS_SoundCommands::DS_SoundCommands(DS_DopeSheetViewImpl& sheet, QWidget* dialogParent)
    : m_sheet(sheet), m_dialogParent(dialogParent), m_grid(sheet.GetGrid()) {
    setObjectName(QString::fromLatin1(kObjectName));
    GUT_ActionTargetList::Instance()->AddTarget(this);
    if (m_grid != nullptr) m_grid->AddObserver(this);
}

DS_SoundCommands::~DS_SoundCommands() {
    StopMediaSound();
    if (m_grid != nullptr) m_grid->RemoveObserver(this);
    GUT_ActionTargetList::Instance()->RemoveTarget(this);
}

void DS_SoundCommands::Update(const DS_StrivelGridUpdateData& data) {
    if (data.kind == DS_GridEventKind::SoundFileChosen) ImportSoundFile(data.text);
}

AS_SoundLevel* DS_SoundCommands::CurrentSoundLevel() { return dsSoundCells().GetCurrentSoundLevel(); }

UT_String DS_SoundCommands::CurrentSoundName() {
    UT_String name;
    if (const AS_SoundLevel* level = CurrentSoundLevel()) (void)level->GetSoundNameAt(dsSoundCells().GetCurrentFrame(), name);
    return name;
}

void DS_SoundCommands::ComputeCurrentWaveForm() {
    if (!m_sheet.GetShowThumbnails()) return;
    const AS_SoundLevel* level = CurrentSoundLevel();
    const AS_SoundClip* clip = level != nullptr ? level->FindClipAt(dsSoundCells().GetCurrentFrame()) : nullptr;
    if (clip == nullptr || clip->GetSound() == nullptr) return;
    GUT_ProgressWnd progress(m_dialogParent);
    progress.SetTitle(UT_GetLocalizedString("IDS_COMPUTE_WAVEFORM", kSoundEditStrings));
    (void)clip->GetSound()->BuildWaveForm(&progress);
    progress.Finish();
    m_sheet.RepaintGrid();
}

void DS_SoundCommands::ImportSoundFiles() {
    AS_CellIteratorObservable& cells = dsSoundCells();
    DC_FileImporter* importer = DC_GetFileImporter();
    UT_CommandHistory* history = m_sheet.GetProject() != nullptr ? m_sheet.GetProject()->GetCommandHistory() : nullptr;
    if (cells.GetCurrentSoundLevel() == nullptr || importer == nullptr || history == nullptr) return;
    MMX_SoundService* service = MMX_GetSoundService();
    if (service != nullptr && !service->CheckSoundSupport()) return;
    std::vector<PL_FileSpec> files;
    const UT_String filter = service != nullptr ? service->GetSoundFileFilter() : UT_String();
    GUT_GetOpenFileNames(files, false, soundDocumentsFolder(), filter, m_dialogParent, "SoundImport", UT_String());
    if (files.empty()) return;
    auto group = std::make_unique<UT_ComplexCommand>();
    bool imported = false;
    {
        GUT_ProgressWnd progress(m_dialogParent);
        imported = importer->ImportSounds(files, cells, *group, true, &progress);
        progress.Finish();
    }
    if (imported) history->Record(std::move(group), UT_GetLocalizedString("IDS_DC_INSERT_FILE", kInsertFileStrings));
    importer->ReportFailedFiles(UT_GetLocalizedString("IDS_DC_FOLLOWING_ERR_DURING_INSERTION", kInsertFileStrings));
    ComputeCurrentWaveForm();
}

void DS_SoundCommands::ImportSoundFile(const UT_String& path) {
    AS_CellIteratorObservable& cells = dsSoundCells();
    UT_CommandHistory* history = m_sheet.GetProject() != nullptr ? m_sheet.GetProject()->GetCommandHistory() : nullptr;
    if (cells.GetCurrentSoundLevel() == nullptr || history == nullptr || path.empty()) return;
    std::unique_ptr<UT_Command> undo = DC_ImportSoundAtCell(m_sheet.GetProject(), true, cells, path, m_sheet.SceneNumber());
    if (undo == nullptr) return;
    history->Record(std::move(undo), UT_GetLocalizedString("IDS_IMPORT_SOUND", kSoundEditStrings));
    ComputeCurrentWaveForm();
}

void DS_SoundCommands::RemoveSoundClip() {
    AS_CellIteratorObservable& cells = dsSoundCells();
    if (cells.GetCurrentSoundLevel() == nullptr) return;
    DC_RemoveSoundCommand command(m_sheet.GetProject(), true, cells, cells.GetCurrentFrame(), m_sheet.SceneNumber());
    (void)m_sheet.Submit(command, "IDS_REMOVE_SOUND");
}

void DS_SoundCommands::SelectSoundClip(SoundRange range) {
    AS_CellIteratorObservable& cells = dsSoundCells();
    const AS_SoundLevel* level = cells.GetCurrentSoundLevel();
    const std::int32_t frame = cells.GetCurrentFrame();
    const AS_SoundClip* clip = level != nullptr ? level->FindClipAt(frame) : nullptr;
    if (clip == nullptr) return;
    std::int32_t first = clip->GetStartFrame();
    std::int32_t last = clip->GetStopFrame() - 1;
    if (range == SoundRange::FromClipStart) last = frame;
    if (range == SoundRange::ToClipEnd) first = frame;
    const std::int32_t viewKind = cells.GetCurrentViewKind();
    const std::int32_t column = cells.GetCurrentColumn();
    cells.SetWholeColumnMode(false);
    cells.SetSelection(viewKind, first, column, last, column);
    cells.SetCurrentCell(frame, viewKind, column);
    cells.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
    m_sheet.SyncGridSelection(true);
}

void DS_SoundCommands::ShowHideLipSync() {
    AS_CellIteratorObservable& cells = dsSoundCells();
    const AS_SoundLevel* level = cells.GetCurrentSoundLevel();
    if (level == nullptr) return;
    std::unique_ptr<CLipSyncProgressCallBack> progress = dsMakeLipSyncProgress(m_dialogParent);
    const bool shown = level->IsLipSyncShownAt(cells.GetCurrentFrame());
    DC_ShowHideLipSyncCommand command(m_sheet.GetProject(), true, cells, shown ? nullptr : progress.get(), m_sheet.SceneNumber());
    (void)m_sheet.Submit(command, shown ? "IDS_HIDE_LIPSYNC" : "IDS_SHOW_LIPSYNC");
    progress->Finish();
}

void DS_SoundCommands::RecomputeLipSync() {
    AS_CellIteratorObservable& cells = dsSoundCells();
    if (cells.GetCurrentSoundLevel() == nullptr) return;
    std::unique_ptr<CLipSyncProgressCallBack> progress = dsMakeLipSyncProgress(m_dialogParent);
    DC_RecomputeLipSyncCommand command(m_sheet.GetProject(), true, cells, m_sheet.SceneNumber(), progress.get());
    (void)m_sheet.Submit(command, "IDS_RECOMPUTE_LIPSYNC");
    progress->Finish();
}

void DS_SoundCommands::SetMouthShape(std::int32_t shape) {
    AS_CellIteratorObservable& cells = dsSoundCells();
    if (cells.GetCurrentSoundLevel() == nullptr || shape < 1 || shape > MMX_SoundService::kMouthShapeCount) return;
    DC_SetLipSyncUserInfoCommand command(m_sheet.GetProject(), true, cells, shape, false, m_sheet.SceneNumber());
    if (!command.ChangesCode()) return;
    (void)m_sheet.Submit(command, "IDS_RENAME_CELL");
}

namespace {

// Computes the mouth shapes of every clip of the sound that was never analysed (no shapes, not
// computed), under the lip-sync progress window (which shows itself for a long clip), adding the
// undo of each to `group`.
void dsComputeMissingShapes(CAnimationSetObj* project, const AS_CellIterator& cells, const AS_SoundLevel& sound,
                            std::int32_t sceneNumber, QWidget* parent, UT_ComplexCommand& group) {
    std::vector<std::int32_t> starts;
    for (const AS_SoundClip& clip : sound.GetClips())
        if (clip.GetSound() != nullptr && !clip.HasLipSync() && !clip.GetCompleteFlag())
            starts.push_back(clip.GetStartFrame());
    if (starts.empty()) return;
    std::unique_ptr<CLipSyncProgressCallBack> progress = dsMakeLipSyncProgress(parent);
    for (const std::int32_t start : starts) {
        AS_CellIterator at(cells);
        at.SetWholeColumnMode(false);
        at.SetCurrentCell(start, at.GetCurrentViewKind(), at.GetCurrentColumn());
        at.SelectCurrentCell();
        DC_RecomputeLipSyncCommand compute(project, true, at, sceneNumber, progress.get());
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
    for (std::size_t shape = 0; shape < mapping.size() && shape < std::size(kLetters) - 1; ++shape) {
        const UT_String& name = mapping[shape];
        if (name.empty() || element.FindDrawingId(name) != -1) continue;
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
        if (!cell.itemNames.empty() && !cell.itemNames.front().empty()) return true;
    }
    return false;
}

}  // namespace

void DS_SoundCommands::ApplyLipSync() {
    AS_CellIteratorObservable& cells = dsSoundCells();
    const AS_SoundLevel* sound = cells.GetCurrentSoundLevel();
    CDopeSheetObj* scene = m_sheet.GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    UT_CommandHistory* history = m_sheet.GetProject() != nullptr ? m_sheet.GetProject()->GetCommandHistory() : nullptr;
    if (sound == nullptr || order == nullptr || history == nullptr) return;

    std::vector<std::int32_t> columns;
    std::vector<UT_String> names;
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
    if (service == nullptr || !service->RunLipSyncMapping(sound->GetName(), names, chosen, mapping, m_dialogParent)) return;
    // A mapping without names has nothing to expose: the element keeps its cells.
    const bool named = std::any_of(mapping.begin(), mapping.end(), [](const UT_String& name) { return !name.empty(); });
    if (!named || chosen < 0 || static_cast<std::size_t>(chosen) >= columns.size()) return;
    const std::int32_t column = columns[static_cast<std::size_t>(chosen)];
    AS_CellIterator target(cells);
    target.SetWholeColumnMode(false);
    target.SetSelection(kSoundExposureView, 0, column, 0, column);
    target.SetCurrentCell(0, kSoundExposureView, column);
    AS_NamedCellLevelInterface* element = target.GetCurrentNamedCellLevel();
    if (element == nullptr) return;

    // The shapes first, where the sound has none yet; all of it is one step of the history.
    auto group = std::make_unique<UT_ComplexCommand>();
    dsComputeMissingShapes(m_sheet.GetProject(), cells, *sound, m_sheet.SceneNumber(), m_dialogParent, *group);

    std::vector<DC_LipsyncFrame> frames;
    const std::int32_t lastFrame = sound->GetLastExposedFrame();
    for (std::int32_t frame = 0; frame <= lastFrame; ++frame) {
        const std::int32_t shape = sound->GetMouthShapeAt(frame);
        const bool mapped = shape >= 1 && static_cast<std::size_t>(shape) <= mapping.size();
        frames.push_back({true, mapped ? mapping[static_cast<std::size_t>(shape) - 1] : mapping.back()});
    }

    // Exposures are replaced only when the user agrees; a shape without its drawing is named.
    const auto count = static_cast<std::int32_t>(frames.size());
    const UT_String missing = dsShapesWithoutDrawings(*element, mapping, frames);
    if (!missing.empty() || dsExposesAnything(*element, count)) {
        const UT_String& elementName = names[static_cast<std::size_t>(chosen)];
        UT_String text;
        if (!missing.empty())
            text = UT_FormatWString(UT_GetLocalizedString("IDS_DS_APPLY_LIP_MISSING", kSoundEditStrings),
                                    elementName, missing) + u"\n\n";
        text += UT_FormatWString(UT_GetLocalizedString("IDS_DS_APPLY_LIP_REPLACE", kSoundEditStrings), count,
                                 elementName);
        if (UT_ShowMessage(UT_MessageKind::Warning, UT_GetLocalizedString("IDS_DS_APPLY_LIP", kSoundEditStrings),
                           text, u"Yes", u"No") != kReplaceAnswer) {
            // The shapes computed for the question go again: a refusal changes nothing.
            (void)group->Execute();
            return;
        }
    }

    DC_ApplyLipsync command(m_sheet.GetProject(), true, target, std::move(frames), m_sheet.SceneNumber());
    group->Add(command.Execute());
    history->Record(std::move(group), UT_GetLocalizedString("IDS_DS_APPLY_LIP", kSoundEditStrings));
}

void DS_SoundCommands::PlaySound() {
    const AS_CellIteratorObservable& cells = dsSoundCells();
    const AS_SoundLevel* level = cells.GetCurrentSoundLevel();
    MMX_SoundService* service = MMX_GetSoundService();
    if (level == nullptr || service == nullptr || m_sheet.GetProject() == nullptr) return;
    std::int32_t first = 0;
    std::int32_t last = 0;
    soundSelectedFrames(cells, first, last);
    const AS_SoundClip* clip = level->FindClipAt(first);
    if (clip == nullptr || clip->GetSound() == nullptr) return;
    const std::int32_t start = clip->GetStartFrame();
    const std::int32_t rate = std::max<std::int32_t>(1, m_sheet.GetProject()->GetFrameRate());
    service->PlaySound(*clip->GetSound(), first == last ? -1 : last - start, rate,
                       static_cast<double>(first - start) / rate);
}

void DS_SoundCommands::StopSounds(bool all) {
    MMX_SoundService* service = MMX_GetSoundService();
    if (service == nullptr) return;
    if (all) {
        service->StopAllSounds();
        return;
    }
    if (const AS_SoundLevel* level = CurrentSoundLevel())
        for (const AS_SoundClip& clip : level->GetClips()) service->StopSound(clip.GetSound());
}

bool DS_SoundCommands::IsSelectedSoundPlaying() {
    const MMX_SoundService* service = MMX_GetSoundService();
    const AS_CellIteratorObservable& cells = dsSoundCells();
    if (service == nullptr) return false;
    std::int32_t first = 0;
    std::int32_t last = 0;
    soundSelectedFrames(cells, first, last);
    AS_CellIterator walk(cells);
    const auto playingIn = [&](const AS_SoundLevel* level) {
        if (level == nullptr) return false;
        for (const AS_SoundClip& clip : level->GetClips())
            if (clip.GetStartFrame() <= last && clip.GetStopFrame() > first && service->IsSoundPlaying(clip.GetSound()))
                return true;
        return false;
    };
    if (walk.IsSelectionEmpty()) return playingIn(walk.GetCurrentSoundLevel());
    for (bool more = walk.FirstSelectedColumn(); more; more = walk.NextSelectedColumn())
        if (playingIn(walk.GetCurrentSoundLevel())) return true;
    return false;
}

void DS_SoundCommands::PlayMediaSound() {
    StopMediaSound();
    MMX_SoundService* service = MMX_GetSoundService();
    if (service == nullptr || m_sheet.GetProject() == nullptr) return;
    m_mediaPlayer = service->CreateMediaSoundPlayer(AS_CellIterator(dsSoundCells()));
    if (m_mediaPlayer != nullptr) m_mediaPlayer->Start(m_sheet.GetProject()->GetFrameRate());
}

void DS_SoundCommands::StopMediaSound() {
    if (m_mediaPlayer == nullptr) return;
    m_mediaPlayer->Stop();
    m_mediaPlayer.reset();
}

// ---- Sound clips. The exposure sheet has no sound editor of its own and no mute.

void DS_SoundCommands::OnUpdateEditSound(GUT_CmdUI* command) { scEnable(command, false); }
void DS_SoundCommands::OnEditSound() {}
void DS_SoundCommands::OnUpdateMuteSound(GUT_CmdUI* /*command*/) {}
void DS_SoundCommands::OnMuteSound() {}

void DS_SoundCommands::OnUpdateImportSound(GUT_CmdUI* command) {
    scEnable(command, CurrentSoundLevel() != nullptr && scCurrentClip() == nullptr);
}
void DS_SoundCommands::OnImportSound() { ImportSoundFiles(); }

void DS_SoundCommands::OnUpdateSelectSound(GUT_CmdUI* command) { scSoundNameCommand(command, "IDS_SELECT_SOUND"); }
void DS_SoundCommands::OnSelectSound() { SelectSoundClip(SoundRange::WholeClip); }
void DS_SoundCommands::OnUpdateSelectSoundRange(GUT_CmdUI* command) {
    scEnable(command, !CurrentSoundName().empty());
}
void DS_SoundCommands::OnSelectSoundFromBegin() {
    SelectSoundClip(SoundRange::FromClipStart);
}
void DS_SoundCommands::OnSelectSoundToEnd() { SelectSoundClip(SoundRange::ToClipEnd); }

void DS_SoundCommands::OnUpdateRemoveSound(GUT_CmdUI* command) { scSoundNameCommand(command, "IDS_DELETE_SOUND"); }
void DS_SoundCommands::OnRemoveSound() { RemoveSoundClip(); }

// ---- Playback.

void DS_SoundCommands::OnUpdatePlaySound(GUT_CmdUI* command) {
    scEnable(command, CurrentSoundLevel() != nullptr);
}
void DS_SoundCommands::OnPlaySound() { PlaySound(); }
void DS_SoundCommands::OnUpdatePlayOneSound(GUT_CmdUI* command) { scEnable(command, scCurrentClip() != nullptr); }
void DS_SoundCommands::OnPlayOneSound() { PlaySound(); }
void DS_SoundCommands::OnUpdateStopSound(GUT_CmdUI* command) {
    scEnable(command, IsSelectedSoundPlaying());
}
void DS_SoundCommands::OnStopSound() { StopSounds(false); }
void DS_SoundCommands::OnStopAllSound() { StopSounds(true); }

void DS_SoundCommands::OnUpdatePlayMediaSound(GUT_CmdUI* command) { scEnable(command, true); }
void DS_SoundCommands::OnPlayMediaSound() { PlayMediaSound(); }
void DS_SoundCommands::OnUpdateStopMediaSound(GUT_CmdUI* command) { scEnable(command, true); }
void DS_SoundCommands::OnStopMediaSound() { StopMediaSound(); }

// ---- Lip-sync.

void DS_SoundCommands::OnUpdateActiveLipSync(GUT_CmdUI* command) {
    if (command == nullptr) return;
    if (CurrentSoundLevel() == nullptr) {
        command->Enable(false);
        return;
    }
    (void)command->SetCheck(scLipSyncShownHere(), true);
    command->Enable(scCurrentClip() != nullptr);
}
void DS_SoundCommands::OnActiveLipSync() { ShowHideLipSync(); }

void DS_SoundCommands::OnUpdateRecomputeLipSync(GUT_CmdUI* command) {
    const AS_SoundLevel* level = CurrentSoundLevel();
    const std::int32_t frame = AS_CellIteratorObservable::GetGlobal().GetCurrentFrame();
    scEnable(command, level != nullptr && scCurrentClip() != nullptr && level->IsLipSyncShownAt(frame) &&
                                    level->IsLipSyncCompleteAt(frame));
}
void DS_SoundCommands::OnRecomputeLipSync() { RecomputeLipSync(); }

void DS_SoundCommands::OnUpdateLipSyncMouth(GUT_CmdUI* command) { scEnable(command, scLipSyncShownHere()); }
void DS_SoundCommands::OnUpdateLipSyncMouthA(GUT_CmdUI* command) { OnUpdateLipSyncMouth(command); }
void DS_SoundCommands::OnUpdateLipSyncMouthB(GUT_CmdUI* command) { OnUpdateLipSyncMouth(command); }
void DS_SoundCommands::OnUpdateLipSyncMouthC(GUT_CmdUI* command) { OnUpdateLipSyncMouth(command); }
void DS_SoundCommands::OnUpdateLipSyncMouthD(GUT_CmdUI* command) { OnUpdateLipSyncMouth(command); }
void DS_SoundCommands::OnUpdateLipSyncMouthE(GUT_CmdUI* command) { OnUpdateLipSyncMouth(command); }
void DS_SoundCommands::OnUpdateLipSyncMouthF(GUT_CmdUI* command) { OnUpdateLipSyncMouth(command); }
void DS_SoundCommands::OnUpdateLipSyncMouthG(GUT_CmdUI* command) { OnUpdateLipSyncMouth(command); }
void DS_SoundCommands::OnUpdateLipSyncMouthX(GUT_CmdUI* command) { OnUpdateLipSyncMouth(command); }
void DS_SoundCommands::OnLipSyncMouthA() { SetMouthShape(1); }
void DS_SoundCommands::OnLipSyncMouthB() { SetMouthShape(2); }
void DS_SoundCommands::OnLipSyncMouthC() { SetMouthShape(3); }
void DS_SoundCommands::OnLipSyncMouthD() { SetMouthShape(4); }
void DS_SoundCommands::OnLipSyncMouthE() { SetMouthShape(5); }
void DS_SoundCommands::OnLipSyncMouthF() { SetMouthShape(6); }
void DS_SoundCommands::OnLipSyncMouthG() { SetMouthShape(7); }
void DS_SoundCommands::OnLipSyncMouthX() { SetMouthShape(8); }

void DS_SoundCommands::OnUpdateApplyLipsync(GUT_CmdUI* command) {
    scEnable(command, CurrentSoundLevel() != nullptr);
}
void DS_SoundCommands::OnApplyLipsync() { ApplyLipSync(); }
