#pragma once
#include "sound/editor/SE_PlayCursorMarker.h"
#include "sound/editor/SE_View.h"

#include "scene/MMX_SoundBufferSettings.h"

#include "platform/UT_IntRect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class MMX_SoundDataIteratorInterface;
class MMX_SoundPlayer;
class SE_Ruler;
class SE_SoundBufferDragOperation;
class SE_SoundLevelDlgData;
class SE_WaveViewWithSel;

// The buffer strip of the sound editor, the content view of its second scroller: a ruler in
// seconds on top, the selected clip's sound unrolled with its loop repetitions below it, and a
// play cursor in seconds. A press on the ruler near the cursor loop-scrubs the sound while the
// button is held (when scrubbing is enabled), elsewhere it moves the cursor. Without data or
// without a selected clip it draws nothing of its own and ignores presses.
class SE_SingleWaveView : public SE_View {
public:
    static constexpr std::int32_t kSingleWaveViewId = 0x53576176;  // "SWav"
    static constexpr std::int32_t kWaveTop = 23;
    static constexpr std::int32_t kScrubReach = 12;
    static constexpr float kLoopScrubSeconds = 2.0f;

    enum ScrollMode : std::int32_t { kKeepOnScreen = 0, kFollow = 1, kFollowToLeft = 2 };

    // Makes the scrub player of a source (MMX_CreateSoundPlayer unless a test gives its own).
    using PlayerFactory =
        std::function<std::unique_ptr<MMX_SoundPlayer>(std::unique_ptr<MMX_SoundDataIteratorInterface>)>;

    explicit SE_SingleWaveView(std::int32_t height);
    ~SE_SingleWaveView() override;

    void Click(std::int32_t x, std::int32_t y) override;
    void Draw(PL_DeviceContext& context, bool partial) override;
    void ResizeImageBy(std::int32_t dw, std::int32_t dh) override;
    void OnPulse() override;

    void SetData(SE_SoundLevelDlgData* data);
    [[nodiscard]] SE_SoundLevelDlgData* GetData() const noexcept { return m_data; }
    void LayOutBuffer();
    void SetCursorTime(float seconds, std::int32_t mode);
    // Back to 0 without a repaint.
    void ResetCursorTime() noexcept { m_cursorTime = 0.0f; }
    [[nodiscard]] float GetCursorTime() const noexcept { return m_cursorTime; }
    [[nodiscard]] std::int32_t TimeToX(float seconds) const;
    [[nodiscard]] SE_Ruler* GetRuler() const noexcept { return m_ruler; }
    [[nodiscard]] SE_WaveViewWithSel* GetWaveView() const noexcept { return m_wave; }
    [[nodiscard]] std::int32_t GetWaveHeight() const noexcept { return m_waveHeight; }
    [[nodiscard]] bool IsScrubbing() const noexcept { return m_scrubbing; }
    [[nodiscard]] MMX_SoundPlayer* GetScrubPlayer() const noexcept { return m_player.get(); }
    void SetScrubPlayerFactory(PlayerFactory factory) { m_playerFactory = std::move(factory); }

protected:
    void FinishCreateSelf() override;
    void ClickReleaseSelf(std::int32_t x, std::int32_t y) override;

private:
    void StartScrub(float position);
    void EndScrub();
    // The selected clip, -1 without data or selection.
    [[nodiscard]] std::int32_t SelectedClip() const;

    SE_Ruler* m_ruler = nullptr;           // a sub-view
    SE_WaveViewWithSel* m_wave = nullptr;  // a sub-view
    SE_SoundLevelDlgData* m_data = nullptr;
    float m_cursorTime = -1.0f;
    SE_PlayCursorMarker m_cursor{true};
    std::int32_t m_waveHeight;
    bool m_scrubbing = false;
    std::unique_ptr<MMX_SoundPlayer> m_player;
    PlayerFactory m_playerFactory;
};

// The selected clip's sound on the buffer strip: the loop in the element's colour, the sound
// unrolled (first pass, grey repetitions of the loop, tail), the volume envelope in blue with
// white handles, and the clip's first and stop frames. Presses grab, in this order, the stop-frame
// marker, an envelope handle, an implicit level-1 handle, a loop edge, an envelope segment (a new
// point) and the inside of the loop (both times); each becomes a buffer drag stored on release.
class SE_WaveViewWithSel : public SE_View {
public:
    static constexpr std::int32_t kTolerance = 8;
    static constexpr std::int32_t kLoopTop = 8;
    static constexpr std::int32_t kLoopBottomMargin = 7;
    static constexpr std::int32_t kHandleHalf = 4;
    static constexpr std::int32_t kResizeCursor = 7;
    static constexpr std::uint32_t kRepeatColor = 0x00969696;  // (150, 150, 150)
    static constexpr std::uint32_t kEnvelopeColor = 0x00FF0000;  // blue

    // What a press at a point grabs.
    enum class Grab { kNothing, kStopFrame, kHandle, kImplicitHandle, kStartEdge, kStopEdge, kEitherEdge, kSegment, kInside };
    struct Hit {
        Grab grab = Grab::kNothing;
        std::int32_t point = -1;
        bool left = true;
    };
    // The geometry of the selected clip for drawing and hit testing; valid false without one.
    struct Geometry {
        bool valid = false;
        float p = 0.0f;  // pixels per second
        float s = 0.0f;
        float e = 0.0f;
        std::int32_t n = 1;
        UT_IntRect loop;
        UT_IntRect all;
        std::int32_t half = 0;      // envelope half height
        std::int32_t baseline = 0;  // left channel's level-0 row
        std::int32_t stopX = 0;
    };

    SE_WaveViewWithSel();
    ~SE_WaveViewWithSel() override;

    void SetData(SE_SoundLevelDlgData* data) noexcept { m_data = data; }
    void FitWidth(std::int32_t height);
    [[nodiscard]] float GetLoopedDuration() const;
    [[nodiscard]] Geometry GetGeometry() const;
    [[nodiscard]] Hit HitTest(std::int32_t x, std::int32_t y) const;
    [[nodiscard]] const SE_SoundBufferDragOperation* GetDrag() const noexcept { return m_drag.get(); }
    void OnPulse() override;

protected:
    void DrawSelf(PL_DeviceContext& context) override;
    void ClickSelf(std::int32_t x, std::int32_t y) override;
    void ClickReleaseSelf(std::int32_t x, std::int32_t y) override;
    bool AdjustCursorSelf(std::int32_t x, std::int32_t y) override;

private:
    [[nodiscard]] std::int32_t SelectedClip() const;
    void DrawBuffer(PL_DeviceContext& context, const Geometry& g) const;
    void DrawEnvelope(PL_DeviceContext& context, const Geometry& g) const;
    void DrawMarks(PL_DeviceContext& context, const Geometry& g) const;
    bool Envelope(std::vector<MMX_EnvelopePoint>& points) const;

    SE_SoundLevelDlgData* m_data = nullptr;  // not owned
    std::unique_ptr<SE_SoundBufferDragOperation> m_drag;
};
