#pragma once
#include "scene/AS_CellLevelInterface.h"
#include "scene/AS_ClonableLevel.h"
#include "scene/AS_CopyCellsArgs.h"
#include "scene/AS_SoundClip.h"
#include "scene/MMX_SoundBufferSettings.h"
#include "scene/MMX_SoundData.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_SharePtr.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class AS_CommonSoundLevel;
class CLipSyncProgressCallBack;
class DD_SharedCellsBankList;
class MMX_SoundBuffer;

// The column that places sounds on the time line (kind 2, persistent type 11,
// "AS_SoundLevel"): an ordered list of clips, each playing a window of one sound of the
// project from its start frame up to its stop frame, with its lip-sync track. Its shared
// content (an AS_CommonSoundLevel) holds only the name; the clips belong to the level.
//
// Invariants: the clips are ordered by start frame (unsigned comparison) and no frame is
// covered by two clips. Lookups by frame take the first clip in list order that covers the
// frame; without one they change nothing and give the neutral value. Frame arithmetic uses
// the current project's frame rate.
class AS_SoundLevel : public AS_ClonableLevel, public AS_CellLevelInterface {
public:
    static constexpr std::uint16_t kTypeId = 11;
    // The one bank that all sound levels of a paste share.
    static constexpr const char16_t* kSoundBankName = u"%%%%%AllSoundLevelsInTheSameCellBanks%%%";
    // The first file-format version that stores the sound-selection flag.
    static constexpr std::int32_t kSoundSelectionVersion = 37;
    // Lip-sync states of GetLipSyncStateAt.
    static constexpr std::int32_t kLipSyncShown = 0;
    static constexpr std::int32_t kLipSyncHidden = 1;
    static constexpr std::int32_t kNoClip = 2;

    using ClipList = std::vector<AS_SoundClip>;
    // The sounds whose bytes a copy or paste has carried so far.
    using SoundList = AS_SoundList;

    AS_SoundLevel();  // no content yet, for the reader
    AS_SoundLevel(std::int32_t id, AS_CommonSoundLevel* content);
    ~AS_SoundLevel() override;

    // A level on a new AS_CommonSoundLevel of that name (content id = the level id).
    [[nodiscard]] static std::unique_ptr<AS_SoundLevel> CreateWithNewContent(const UT_String& name, std::int32_t id);

    // ---- Persistence: the clonable part, int32 clip count, the clip records, the byte
    // sound-selection flag (read from version 37). A clip whose sound cannot be had is
    // reported and kept without a buffer; counts beyond the stream or the frame limit are
    // refused as damaged data, leaving the level as it was.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;
    void StoreWithoutContent(DB_Archive& archive) override;
    void LoadWithoutContent(DB_Archive& archive) override;

    // ---- Level operations.
    void MarkSaved(int flag) override;
    [[nodiscard]] std::int32_t GetExposedLength() const override;
    [[nodiscard]] bool IsWholeUnitRange(std::int32_t firstFrame, std::int32_t lastFrame) const override;
    [[nodiscard]] bool IsRangeEmpty(std::int32_t firstFrame, std::int32_t lastFrame) const override;
    [[nodiscard]] std::int32_t GetFirstExposedFrame() const override;
    [[nodiscard]] std::int32_t GetLastExposedFrame() const override;
    // The last frame of the last clip, -1 without clips: the scene's frame range and its
    // playback cover the sound.
    [[nodiscard]] std::int32_t GetLastFrame() const override { return m_clips.empty() ? -1 : GetLastExposedFrame(); }
    void LoadFromDragData(DD_DragDataStore& store, bool takeNote) override;
    [[nodiscard]] std::unique_ptr<DD_DragDataStore> CreateDragData() override;
    // With a bank list and a sound list of its own; see the form below.
    bool PasteCells(const AS_PasteCellsArgs& args) override;
    [[nodiscard]] std::unique_ptr<CPersistentObjBase> CopyCells(const AS_CopyCellsArgs& args) override;
    void DrawAtFrame(GR_GraphicOps& context, std::int32_t frame) override;
    void ReleaseContent() override;
    // A level on a new content of that name; with option not 0 every clip is cloned into it.
    [[nodiscard]] std::unique_ptr<AS_ClonableLevel> Duplicate(const UT_String& name, std::int32_t newId,
                                                              std::int32_t option) override;
    [[nodiscard]] bool CanDuplicate() const override { return true; }
    // A level sharing this content; with option not 0 every clip is cloned into it.
    [[nodiscard]] std::unique_ptr<AS_ClonableLevel> Clone(std::int32_t newId, std::int32_t option) override;
    [[nodiscard]] bool CanClone() const override { return true; }

    // ---- AS_CellLevelInterface.
    // Always inserts count empty frames at frame, whatever insert says.
    void ClearCells(std::int32_t frame, bool insert, std::int32_t count) override;
    // Removes the sound of the frames; sub-mode 0 closes the gap.
    void DeleteCells(std::int32_t frame, std::int32_t count, const DS_PasteOptions& options) override;

    // ---- Drag data. The sounds' bytes travel once per copy: a sound already in sounds is
    // written without them.
    [[nodiscard]] std::unique_ptr<DD_DragDataStore> CopyCells(std::int32_t firstFrame, std::int32_t count,
                                                              SoundList& sounds);
    // Pastes the clips of a store at firstFrame (count frames are cleared or shifted first,
    // by the paste mode). All sound levels of one paste share one bank of the list. True when
    // at least one clip was placed; false for data that is not a store.
    bool PasteCells(std::int32_t firstFrame, std::int32_t count, CPersistentObjBase* dragData,
                    const DS_PasteOptions& options, DD_SharedCellsBankList& banks, SoundList& sounds);

    // ---- Clips.
    [[nodiscard]] const ClipList& GetClips() const noexcept { return m_clips; }
    [[nodiscard]] AS_SoundClip* FindClipAt(std::int32_t frame);
    [[nodiscard]] const AS_SoundClip* FindClipAt(std::int32_t frame) const;
    // A clip playing the whole sound from frame, cut at the next clip; the frames added, 0
    // when the frame is occupied, there is no sound or its format cannot be read.
    std::int32_t AddClip(MMX_SoundData* sound, std::int32_t frame);
    // A clip with exactly these parameters; 0 when their start frame is occupied or there is
    // no sound.
    std::int32_t AddClip(MMX_SoundData* sound, const MMX_SoundBufferSettings& params);
    // Imports the file into the project's sounds, then AddClip.
    std::int32_t AddClipFromFile(const PL_FileSpec& path, std::int32_t frame);
    // A dropped sound: mode 3 places nothing (true), mode 1 opens room for the whole sound,
    // other modes place it as AddClip does. False when the bytes make no sound.
    bool InsertSoundBytes(std::span<const std::uint8_t> bytes, const UT_String& name, std::int32_t frame,
                          const DS_PasteOptions& options, std::int32_t& frames);
    // A removed clip put back with exactly these parameters at its former list position, also
    // where other clips cover its frames (undo only); null without a sound or position.
    AS_SoundClip* RestoreClip(std::size_t position, MMX_SoundData* sound, const MMX_SoundBufferSettings& params);
    void RemoveClip(const AS_SoundClip* clip);
    void RemoveClipAt(std::int32_t frame);
    // Cuts the clip in two at the frame (start < frame < stop only).
    void SplitClipAt(AS_SoundClip* clip, std::int32_t frame);
    void SplitClipAt(std::int32_t frame) { SplitClipAt(FindClipAt(frame), frame); }
    // Removes all sound from frame to frame + count - 1.
    void ClearFrames(std::int32_t frame, std::int32_t count);
    // Moves every clip whose start frame lies in first..last by delta frames; the list
    // positions of the clips it moved (a shift never reorders the list).
    std::vector<std::size_t> ShiftClips(std::int32_t first, std::int32_t last, std::int32_t delta);
    // Moves the clips at these list positions by delta frames (positions past the list are
    // skipped).
    void ShiftClipsAt(const std::vector<std::size_t>& positions, std::int32_t delta);
    // Joins touching clips that continue one window of one sound: same sound, equal volume
    // and envelope, loop count 1, and the second's start time within 1/22050 s of where
    // the first's window ends.
    void MergeAdjacentClips();
    void ClearAll();
    // Appends a clone of every clip (the list is emptied first).
    void CopyClipsTo(ClipList& clips) const;
    void CopyClipsTo(AS_SoundLevel& other) const;
    // The given clips, with their buffers, become the list.
    void ReplaceClips(ClipList clips);
    // Appends the buffer of every clip that has one, in list order.
    void GetSoundBuffers(std::vector<MMX_SoundBuffer*>& buffers) const;

    // ---- Queries by frame.
    bool GetClipRange(std::int32_t frame, std::int32_t& first, std::int32_t& last) const;
    [[nodiscard]] std::int32_t GetClipStartAt(std::int32_t frame) const;  // -1 with none
    // Seconds into the sound where the frame starts and ends, and the end cut to the stop time.
    bool GetFrameTimes(std::int32_t frame, double& start, double& end, double& clampedEnd) const;
    bool GetSoundNameAt(std::int32_t frame, UT_String& name) const;
    [[nodiscard]] UT_SharePtr<MMX_SoundData> GetSoundDataAt(std::int32_t frame) const;
    [[nodiscard]] MMX_SoundBuffer* GetSoundBufferAt(std::int32_t frame) const;
    void GetClipParamsAt(std::int32_t frame, MMX_SoundBufferSettings& params) const;
    bool SetClipParamsAt(std::int32_t frame, const MMX_SoundBufferSettings& params);
    [[nodiscard]] std::int32_t GetLipSyncStateAt(std::int32_t frame) const;
    [[nodiscard]] bool IsLipSyncShownAt(std::int32_t frame) const;
    [[nodiscard]] bool IsLipSyncCompleteAt(std::int32_t frame) const;
    // The frame's mouth code (0 read as 8); 0 with no clip or no code for the frame.
    [[nodiscard]] std::uint8_t GetMouthShapeAt(std::int32_t frame) const;
    [[nodiscard]] UT_String GetMouthNameAt(std::int32_t frame) const;
    [[nodiscard]] bool HasLipSync() const;

    // ---- Lip-sync edits by frame.
    void SetMouthShapeAt(std::int32_t frame, std::uint8_t code);
    void SetMouthNameAt(std::int32_t frame, const UT_String& name);
    void MarkLipSyncCompleteAt(std::int32_t frame);
    void RecognizeLipSyncAt(std::int32_t frame, CLipSyncProgressCallBack& progress);
    // Shown with a callback, hidden without; showing a clip without codes recognises them.
    void SetLipSyncShownAt(std::int32_t frame, CLipSyncProgressCallBack* progress);

    // ---- Display.
    // Pairs of (left, right) bytes at 1500 per second of scene time for the frames first to
    // last, silence where no clip plays; stereo tells whether a stereo sound took part.
    void BuildWaveForm(std::int32_t firstFrame, std::int32_t lastFrame, std::vector<MMX_WaveFormEntry>& entries,
                       bool& stereo) const;

    [[nodiscard]] bool IsSoundSelected() const noexcept { return m_soundSelected; }
    void SetSoundSelected(bool selected) noexcept { m_soundSelected = selected; }

private:
    void StoreClips(DB_Archive& archive) const;
    void LoadClips(DB_Archive& archive);
    [[nodiscard]] static AS_SoundClip LoadClipRecord(DB_Archive& archive);
    void InsertClip(AS_SoundClip clip);
    void CopyLevelFieldsTo(AS_SoundLevel& other, bool withClips) const;
    [[nodiscard]] ClipList::iterator FindClipIterator(std::int32_t frame);

    ClipList m_clips;
    bool m_soundSelected = false;
};
