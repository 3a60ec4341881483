#pragma once
#include "dopesheet/DS_StrivelGridObserverInterface.h"

#include "platform/UT_String.h"

#include <QtCore/QObject>

#include <cstdint>
#include <memory>

class AS_SoundLevel;
class DS_DopeSheetGrid;
class DS_DopeSheetViewImpl;
class MMX_MediaSoundPlayer;
class QWidget;
struct GUT_CmdUI;

// The exposure sheet's sound, lip-sync and sound-playback commands with their enablers, on the
// sound element of the global current cell (each does nothing on another kind of element). A
// command target of its own: the dope-sheet window names it as its delegate, so the commands
// reach it without passing through the window, and the actions that name "dopeSheetSound" reach
// it directly. It takes the sound files chosen in the grid, holds the media-sound player, and
// asks the sheet for the project and the scene. The window owns it, made after the grid and gone
// before it; the players, the sound-file filter and the lip-sync dialogs are the installed sound
// service's.
class DS_SoundCommands : public QObject, public DS_StrivelGridObserverInterface {
    Q_OBJECT
public:
    static constexpr char kObjectName[] = "dopeSheetSound";

    DS_SoundCommands(DS_DopeSheetViewImpl& sheet, QWidget* dialogParent);
    ~DS_SoundCommands() override;
    DS_SoundCommands(const DS_SoundCommands&) = delete;
    DS_SoundCommands& operator=(const DS_SoundCommands&) = delete;

    [[nodiscard]] static AS_SoundLevel* CurrentSoundLevel();
    // The sound's name at the current frame of the current sound element; empty without one.
    [[nodiscard]] static UT_String CurrentSoundName();
    // A clip overlapping the selected frames of a selected sound element is playing.
    [[nodiscard]] static bool IsSelectedSoundPlaying();
    [[nodiscard]] bool IsMediaSoundPlaying() const noexcept { return m_mediaPlayer != nullptr; }
    // A sound file chosen in the grid goes into the current sound element.
    void Update(const DS_StrivelGridUpdateData& data) override;

public slots:
    void OnUpdateEditSound(GUT_CmdUI* command);
    void OnEditSound();
    void OnUpdateMuteSound(GUT_CmdUI* command);
    void OnMuteSound();
    void OnUpdateImportSound(GUT_CmdUI* command);
    void OnImportSound();
    void OnUpdateSelectSound(GUT_CmdUI* command);
    void OnSelectSound();
    void OnUpdateSelectSoundRange(GUT_CmdUI* command);
    void OnSelectSoundFromBegin();
    void OnSelectSoundToEnd();
    void OnUpdateRemoveSound(GUT_CmdUI* command);
    void OnRemoveSound();
    void OnUpdatePlaySound(GUT_CmdUI* command);
    void OnPlaySound();
    void OnUpdatePlayOneSound(GUT_CmdUI* command);
    void OnPlayOneSound();
    void OnUpdateStopSound(GUT_CmdUI* command);
    void OnStopSound();
    void OnStopAllSound();
    void OnUpdatePlayMediaSound(GUT_CmdUI* command);
    void OnPlayMediaSound();
    void OnUpdateStopMediaSound(GUT_CmdUI* command);
    void OnStopMediaSound();
    void OnUpdateActiveLipSync(GUT_CmdUI* command);
    void OnActiveLipSync();
    void OnUpdateRecomputeLipSync(GUT_CmdUI* command);
    void OnRecomputeLipSync();
    void OnUpdateLipSyncMouth(GUT_CmdUI* command);
    void OnUpdateLipSyncMouthA(GUT_CmdUI* command);
    void OnUpdateLipSyncMouthB(GUT_CmdUI* command);
    void OnUpdateLipSyncMouthC(GUT_CmdUI* command);
    void OnUpdateLipSyncMouthD(GUT_CmdUI* command);
    void OnUpdateLipSyncMouthE(GUT_CmdUI* command);
    void OnUpdateLipSyncMouthF(GUT_CmdUI* command);
    void OnUpdateLipSyncMouthG(GUT_CmdUI* command);
    void OnUpdateLipSyncMouthX(GUT_CmdUI* command);
    void OnLipSyncMouthA();
    void OnLipSyncMouthB();
    void OnLipSyncMouthC();
    void OnLipSyncMouthD();
    void OnLipSyncMouthE();
    void OnLipSyncMouthF();
    void OnLipSyncMouthG();
    void OnLipSyncMouthX();
    void OnUpdateApplyLipsync(GUT_CmdUI* command);
    void OnApplyLipsync();

private:
    enum class SoundRange { WholeClip, FromClipStart, ToClipEnd };
    void ImportSoundFiles();  // open-file dialog, the importer's sound import
    void ImportSoundFile(const UT_String& path);
    void RemoveSoundClip();
    void SelectSoundClip(SoundRange range);
    void ShowHideLipSync();
    void RecomputeLipSync();
    // Mouth shapes 1 to 8 are A to G and X; the shape already there records nothing.
    void SetMouthShape(std::int32_t shape);
    void ApplyLipSync();
    void PlaySound();
    void StopSounds(bool all);
    void PlayMediaSound();
    void StopMediaSound();
    // Builds the wave form of the clip at the current frame when thumbnails are shown.
    void ComputeCurrentWaveForm();

    DS_DopeSheetViewImpl& m_sheet;
    QWidget* m_dialogParent = nullptr;  // the window; not owned
    DS_DopeSheetGrid* m_grid = nullptr;  // observed; the window's
    std::unique_ptr<MMX_MediaSoundPlayer> m_mediaPlayer;
};
