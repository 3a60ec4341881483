#pragma once
#include "scene/MMX_SoundBuffer.h"
#include "scene/MMX_SoundBufferSettings.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class DB_Archive;

// One placement of a sound in a sound level: a buffer (the window on the sound, with the
// scene frames it covers, start included, stop excluded) and the clip's lip-sync track, one
// mouth code and one name per frame from the start frame on. Codes 1 to 7 are the mouth
// shapes "A" to "G", 8 is "X"; a stored 0 reads as 8. A clip without a buffer (its sound
// could not be loaded) covers no frame but keeps its sound's name, so that saving keeps the
// reference. Copies share the buffer; Clone makes an independent clip.
class AS_SoundClip {
public:
    static constexpr std::uint8_t kMouthX = 8;

    AS_SoundClip() = default;
    explicit AS_SoundClip(std::shared_ptr<MMX_SoundBuffer> buffer);

    [[nodiscard]] MMX_SoundBuffer* GetSound() const noexcept { return m_buffer.get(); }
    [[nodiscard]] const std::shared_ptr<MMX_SoundBuffer>& GetBuffer() const noexcept { return m_buffer; }
    // The name of the clip's sound, also for a clip whose sound could not be loaded.
    [[nodiscard]] UT_String GetSoundName() const;
    // For a clip whose sound could not be loaded: the name and parameters that a save writes
    // back, so that the reference survives until the sound is there again.
    void KeepReference(const UT_String& soundName, const MMX_SoundBufferSettings& params);
    [[nodiscard]] std::int32_t GetStartFrame() const noexcept;  // 0 without a buffer
    [[nodiscard]] std::int32_t GetStopFrame() const noexcept;   // 0 without a buffer
    [[nodiscard]] bool Covers(std::int32_t frame) const noexcept {
        return GetStartFrame() <= frame && frame < GetStopFrame();
    }
    // The buffer's parameters; without a buffer those kept for the reference.
    [[nodiscard]] MMX_SoundBufferSettings GetParams() const;

    // ---- Lip-sync track. Frames are scene frames.
    // The code (0 read as 8) and name of the frame; false, with an empty name, for a frame
    // without a code.
    bool GetLipSync(std::int32_t frame, std::uint8_t& code, UT_String& name) const;
    // Frames inside the clip only; the code list grows with zero codes as needed.
    void SetLipSyncPhoneme(std::int32_t frame, std::uint8_t code, bool clearComplete);
    void SetLipSyncName(std::int32_t frame, const UT_String& name);
    // Empties both lists; complete takes the value.
    void ResetLipSync(bool complete);
    // Puts back a track as GetCodes, GetNames and GetCompleteFlag gave it (undo).
    void SetLipSyncTrack(std::vector<std::uint8_t> codes, std::vector<UT_String> names, bool complete);
    // Complete, with a code for every frame of the clip.
    [[nodiscard]] bool IsLipSyncComplete() const noexcept;
    void MarkLipSyncComplete() noexcept;
    [[nodiscard]] bool HasLipSync() const noexcept { return !m_codes.empty(); }
    [[nodiscard]] bool IsLipSyncShown() const noexcept { return m_shown; }
    void SetLipSyncShown(bool shown) noexcept { m_shown = shown; }
    [[nodiscard]] bool GetCompleteFlag() const noexcept { return m_complete; }
    [[nodiscard]] const std::vector<std::uint8_t>& GetCodes() const noexcept { return m_codes; }
    [[nodiscard]] const std::vector<UT_String>& GetNames() const noexcept { return m_names; }

    // ---- Timing. Each uses the current project's frame rate.
    // Applies the parameters. A new start time clears complete and keeps the track on its
    // frames of the sound: an earlier one puts zero codes and empty names in front, a later
    // one drops codes and names from the front. False without a buffer.
    bool SetParams(const MMX_SoundBufferSettings& params);
    // Cuts n frames off the end (n > 0) or the start (n >= 1), the times following.
    void TrimEnd(std::int32_t n);
    void TrimStart(std::int32_t n);

    // The dope sheet's text for a frame of the clip: the sound's name on the first frame
    // (with " x" and the loop count when it loops) and where a repetition begins, followed
    // by the frame's number in the sound, counted from 1. Empty without a buffer.
    [[nodiscard]] UT_String GetCellText(std::int32_t frame, std::int32_t frameRate) const;
    // The bytes the sound editor's undo counts for the clip.
    [[nodiscard]] std::uint32_t GetSizeEstimate() const;
    // A clip with its own buffer on the same sound and copies of the track.
    [[nodiscard]] AS_SoundClip Clone() const;

    // The stored record after the sound's name and parameters: int32 flag count (2), complete
    // and shown bytes, the codes (int32 count, bytes) and the names (int32 count, strings).
    void StoreTrack(DB_Archive& archive) const;
    // Reads what StoreTrack writes (any flag count); counts beyond the stream or the frame
    // limit are refused as damaged data.
    void LoadTrack(DB_Archive& archive);

private:
    std::shared_ptr<MMX_SoundBuffer> m_buffer;
    std::vector<std::uint8_t> m_codes;
    std::vector<UT_String> m_names;
    bool m_complete = false;
    bool m_shown = false;
    UT_String m_soundName;               // kept for a clip without a buffer
    MMX_SoundBufferSettings m_keptParams;  // idem
};
