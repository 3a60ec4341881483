// The dope sheet window's sound, lip-sync, image-import and scanner commands and their enablers.
#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_SoundLevel.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_LocalizedString.h"

#include <QtCore/QTimer>

namespace {

void svEnable(GUT_CmdUI* command, bool enabled) {
    if (command != nullptr) command->Enable(enabled);
}

// The clip at the current frame of the current sound element; null without one.
const AS_SoundClip* svCurrentClip() {
    const AS_SoundLevel* level = DS_DopeSheetViewImpl::CurrentSoundLevel();
    return level != nullptr ? level->FindClipAt(AS_CellIteratorObservable::GetGlobal().GetCurrentFrame()) : nullptr;
}

bool svLipSyncShownHere() {
    const AS_SoundLevel* level = DS_DopeSheetViewImpl::CurrentSoundLevel();
    return level != nullptr && level->IsLipSyncShownAt(AS_CellIteratorObservable::GetGlobal().GetCurrentFrame());
}

bool svSingleCellOfKind(std::int32_t kind) {
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
    return level != nullptr && level->GetKind() == kind && cells.IsSingleCell();
}

// "<label> <sound name>", enabled when the current frame of a sound element holds a named sound.
void svSoundNameCommand(GUT_CmdUI* command, const char* labelKey) {
    if (command == nullptr) return;
    const UT_String name = DS_DopeSheetViewImpl::CurrentSoundName();
    command->text = UT_GetLocalizedString(labelKey, "DS_Strings") + u" " + name;
    command->Enable(!name.empty());
}

}  // namespace

// ---- Sound clips.

void CDopeSheetView::OnUpdateImportSound(GUT_CmdUI* command) {
    svEnable(command, DS_DopeSheetViewImpl::CurrentSoundLevel() != nullptr && svCurrentClip() == nullptr);
}
void CDopeSheetView::OnImportSound() { m_impl->ImportSoundFiles(); }

void CDopeSheetView::OnUpdateSelectSound(GUT_CmdUI* command) { svSoundNameCommand(command, "IDS_SELECT_SOUND"); }
void CDopeSheetView::OnSelectSound() { m_impl->SelectSoundClip(DS_DopeSheetViewImpl::SoundRange::WholeClip); }
void CDopeSheetView::OnUpdateSelectSoundRange(GUT_CmdUI* command) {
    svEnable(command, !DS_DopeSheetViewImpl::CurrentSoundName().empty());
}
void CDopeSheetView::OnSelectSoundFromBegin() {
    m_impl->SelectSoundClip(DS_DopeSheetViewImpl::SoundRange::FromClipStart);
}
void CDopeSheetView::OnSelectSoundToEnd() { m_impl->SelectSoundClip(DS_DopeSheetViewImpl::SoundRange::ToClipEnd); }

void CDopeSheetView::OnUpdateRemoveSound(GUT_CmdUI* command) { svSoundNameCommand(command, "IDS_DELETE_SOUND"); }
void CDopeSheetView::OnRemoveSound() { m_impl->RemoveSoundClip(); }

// ---- Playback.

void CDopeSheetView::OnUpdatePlaySound(GUT_CmdUI* command) {
    svEnable(command, DS_DopeSheetViewImpl::CurrentSoundLevel() != nullptr);
}
void CDopeSheetView::OnPlaySound() { m_impl->PlaySound(); }
void CDopeSheetView::OnUpdatePlayOneSound(GUT_CmdUI* command) { svEnable(command, svCurrentClip() != nullptr); }
void CDopeSheetView::OnPlayOneSound() { m_impl->PlaySound(); }
void CDopeSheetView::OnUpdateStopSound(GUT_CmdUI* command) {
    svEnable(command, DS_DopeSheetViewImpl::IsSelectedSoundPlaying());
}
void CDopeSheetView::OnStopSound() { m_impl->StopSounds(false); }
void CDopeSheetView::OnStopAllSound() { m_impl->StopSounds(true); }

void CDopeSheetView::OnUpdatePlayMediaSound(GUT_CmdUI* command) { svEnable(command, true); }
void CDopeSheetView::OnPlayMediaSound() { m_impl->PlayMediaSound(); }
void CDopeSheetView::OnUpdateStopMediaSound(GUT_CmdUI* command) { svEnable(command, true); }
void CDopeSheetView::OnStopMediaSound() { m_impl->StopMediaSound(); }

// ---- Lip-sync.

void CDopeSheetView::OnUpdateActiveLipSync(GUT_CmdUI* command) {
    if (command == nullptr) return;
    if (DS_DopeSheetViewImpl::CurrentSoundLevel() == nullptr) {
        command->Enable(false);
        return;
    }
    (void)command->SetCheck(svLipSyncShownHere(), true);
    command->Enable(svCurrentClip() != nullptr);
}
void CDopeSheetView::OnActiveLipSync() { m_impl->ShowHideLipSync(); }

void CDopeSheetView::OnUpdateRecomputeLipSync(GUT_CmdUI* command) {
    const AS_SoundLevel* level = DS_DopeSheetViewImpl::CurrentSoundLevel();
    const std::int32_t frame = AS_CellIteratorObservable::GetGlobal().GetCurrentFrame();
    svEnable(command, level != nullptr && svCurrentClip() != nullptr && level->IsLipSyncShownAt(frame) &&
                                    level->IsLipSyncCompleteAt(frame));
}
void CDopeSheetView::OnRecomputeLipSync() { m_impl->RecomputeLipSync(); }

void CDopeSheetView::OnUpdateLipSyncMouth(GUT_CmdUI* command) { svEnable(command, svLipSyncShownHere()); }
void CDopeSheetView::OnUpdateLipSyncMouthA(GUT_CmdUI* command) { OnUpdateLipSyncMouth(command); }
void CDopeSheetView::OnUpdateLipSyncMouthB(GUT_CmdUI* command) { OnUpdateLipSyncMouth(command); }
void CDopeSheetView::OnUpdateLipSyncMouthC(GUT_CmdUI* command) { OnUpdateLipSyncMouth(command); }
void CDopeSheetView::OnUpdateLipSyncMouthD(GUT_CmdUI* command) { OnUpdateLipSyncMouth(command); }
void CDopeSheetView::OnUpdateLipSyncMouthE(GUT_CmdUI* command) { OnUpdateLipSyncMouth(command); }
void CDopeSheetView::OnUpdateLipSyncMouthF(GUT_CmdUI* command) { OnUpdateLipSyncMouth(command); }
void CDopeSheetView::OnUpdateLipSyncMouthG(GUT_CmdUI* command) { OnUpdateLipSyncMouth(command); }
void CDopeSheetView::OnUpdateLipSyncMouthX(GUT_CmdUI* command) { OnUpdateLipSyncMouth(command); }
void CDopeSheetView::OnLipSyncMouthA() { m_impl->SetMouthShape(1); }
void CDopeSheetView::OnLipSyncMouthB() { m_impl->SetMouthShape(2); }
void CDopeSheetView::OnLipSyncMouthC() { m_impl->SetMouthShape(3); }
void CDopeSheetView::OnLipSyncMouthD() { m_impl->SetMouthShape(4); }
void CDopeSheetView::OnLipSyncMouthE() { m_impl->SetMouthShape(5); }
void CDopeSheetView::OnLipSyncMouthF() { m_impl->SetMouthShape(6); }
void CDopeSheetView::OnLipSyncMouthG() { m_impl->SetMouthShape(7); }
void CDopeSheetView::OnLipSyncMouthX() { m_impl->SetMouthShape(8); }

void CDopeSheetView::OnUpdateApplyLipsync(GUT_CmdUI* command) {
    svEnable(command, DS_DopeSheetViewImpl::CurrentSoundLevel() != nullptr);
}
void CDopeSheetView::OnApplyLipsync() { m_impl->ApplyLipSync(); }

// ---- Images and the scanner.

void CDopeSheetView::OnUpdateDopeSheetImportImages(GUT_CmdUI* command) {
    svEnable(command, svSingleCellOfKind(AS_DopeSheetLevelObj::kBitmapDrawing));
}
void CDopeSheetView::OnDopeSheetImportImages() { m_impl->ImportImages(); }

void CDopeSheetView::OnUpdateTWAINSelectSource(GUT_CmdUI* /*command*/) {}
void CDopeSheetView::OnTWAINSelectSource() { m_impl->ScannerSelectSource(); }

void CDopeSheetView::OnUpdateTWAINAcquire(GUT_CmdUI* command) {
    svEnable(command, svSingleCellOfKind(AS_DopeSheetLevelObj::kBitmapDrawing));
}
// The acquisition runs its own modal loop: it starts on the next turn of the event loop, once
// the menu that asked for it has closed.
void CDopeSheetView::OnTWAINAcquire() { QTimer::singleShot(0, this, &CDopeSheetView::DoTWAINAcquire); }
void CDopeSheetView::DoTWAINAcquire() { m_impl->ScannerAcquire(); }

void CDopeSheetView::OnUpdateTWAINAcquireAndVectorize(GUT_CmdUI* command) {
    svEnable(command, DS_DopeSheetViewImpl::CanVectorize());
}
void CDopeSheetView::OnTWAINAcquireAndVectorize() {
    QTimer::singleShot(0, this, &CDopeSheetView::DoTWAINAcquireAndVectorize);
}
void CDopeSheetView::DoTWAINAcquireAndVectorize() { m_impl->ScannerAcquireAndVectorize(); }
void CDopeSheetView::OnUpdateImportAndVectorize(GUT_CmdUI* command) {
    svEnable(command, DS_DopeSheetViewImpl::CanVectorize());
}
void CDopeSheetView::OnImportAndVectorize() { m_impl->ImportAndVectorize(); }
