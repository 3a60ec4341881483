#pragma once
#include "sound/editor/SE_DataObserverInterface.h"
#include "sound/editor/SE_PlayCursorMarker.h"
#include "sound/editor/SE_View.h"

#include <cstdint>
#include <functional>
#include <memory>

class MMX_SoundDataIteratorInterface;
class MMX_SoundPlayer;
class SE_Ruler;
class SE_SoundLevelDlgData;
class SE_SoundLevelDragOperation;

// What the level strip tells the sound editor's dialog: the current frame changed.
class SE_SoundLevelEditorPanel {
public:
    SE_SoundLevelEditorPanel() = default;
    SE_SoundLevelEditorPanel(const SE_SoundLevelEditorPanel&) = delete;
    SE_SoundLevelEditorPanel& operator=(const SE_SoundLevelEditorPanel&) = delete;
    virtual ~SE_SoundLevelEditorPanel() = default;

    virtual void UpdateFramePanel() = 0;
};

// The level strip of the sound editor, the content view of its scroller: a frame ruler on top,
// one clip view per clip of the element 23 pixels down, and the red play cursor. A press on the
// ruler near the cursor scrubs the level's sound (frame by frame through a sound player while
// the button is held), elsewhere on the ruler it moves the cursor (the range markers belong to
// the ruler); a press on a clip starts a drag of its start, its stop or the whole clip, which
// follows the mouse on the pulse and is stored on the release. Frame n (1-based) covers the
// pixels from n to n + 1 frame widths; a clip [s, e) starts at (s + 1) frame widths.
class SE_SoundLevelView : public SE_View, public SE_DataObserverInterface {
public:
    static constexpr std::int32_t kLevelViewId = 0x54726163;  // "Trac"
    static constexpr std::int32_t kClipTop = 23;
    static constexpr std::int32_t kScrubReach = 12;
    static constexpr std::int32_t kTrailingFrames = 100;
    static constexpr std::int32_t kScrubRate = 22050;

    enum DragKind : std::int32_t { kDragStart = 0, kDragStop = 1, kDragClip = 2 };
    enum ScrollMode : std::int32_t { kKeepOnScreen = 0, kFollow = 1, kFollowToLeft = 2 };

    // Makes the scrub player of a source (MMX_CreateSoundPlayer unless a test gives its own).
    using PlayerFactory =
        std::function<std::unique_ptr<MMX_SoundPlayer>(std::unique_ptr<MMX_SoundDataIteratorInterface>)>;

    SE_SoundLevelView(SE_SoundLevelDlgData* data, std::int32_t height);
    ~SE_SoundLevelView() override;

    void Click(std::int32_t x, std::int32_t y) override;
    void Draw(PL_DeviceContext& context, bool partial) override;
    void ResizeImageBy(std::int32_t dw, std::int32_t dh) override;
    void OnPulse() override;
    virtual void SetEditorDialog(SE_SoundLevelEditorPanel* dialog) noexcept { m_dialog = dialog; }
    void DataChanged(const SE_UpdateData& data) override;

    void SetCurrentFrame(std::int32_t frame, std::int32_t mode);
    [[nodiscard]] std::int32_t GetCurrentFrame() const noexcept { return m_currentFrame; }
    void LayOutClips();
    void RebuildClipViews();
    void ExtendRangeToClips();

    // For the clip views: x in this view's local coordinates.
    void BeginClipDrag(std::int32_t kind, std::int32_t clip, std::int32_t x);
    void EndClipDrag();
    // The drag's preview while one runs, the stored frames otherwise.
    void GetClipFrames(std::int32_t clip, std::int32_t& start, std::int32_t& stop) const;
    [[nodiscard]] bool IsDragging() const noexcept { return m_drag != nullptr; }
    [[nodiscard]] const SE_SoundLevelDragOperation* GetDrag() const noexcept { return m_drag.get(); }
    [[nodiscard]] bool IsScrubbing() const noexcept { return m_scrubbing; }
    [[nodiscard]] MMX_SoundPlayer* GetScrubPlayer() const noexcept { return m_player.get(); }
    [[nodiscard]] SE_Ruler* GetRuler() const noexcept { return m_ruler; }
    [[nodiscard]] SE_SoundLevelDlgData* GetData() const noexcept { return m_data; }
    [[nodiscard]] std::int32_t GetClipHeight() const noexcept { return m_clipHeight; }
    [[nodiscard]] const SE_PlayCursorMarker& GetPlayCursor() const noexcept { return m_cursor; }
    // The x of the cursor of a frame.
    [[nodiscard]] std::int32_t FrameCursorX(std::int32_t frame) const;
    void SetScrubPlayerFactory(PlayerFactory factory) { m_playerFactory = std::move(factory); }

protected:
    void FinishCreateSelf() override;
    void ClickReleaseSelf(std::int32_t x, std::int32_t y) override;

private:
    void LayOutImage();
    void StartScrub();
    void EndScrub();

    SE_Ruler* m_ruler = nullptr;              // a sub-view
    SE_SoundLevelDlgData* m_data;             // not owned
    SE_SoundLevelEditorPanel* m_dialog = nullptr;
    std::int32_t m_currentFrame = 1;
    SE_PlayCursorMarker m_cursor{true};
    std::int32_t m_clipHeight;
    bool m_scrubbing = false;
    std::int32_t m_grabOffset = 0;
    std::unique_ptr<SE_SoundLevelDragOperation> m_drag;
    std::unique_ptr<MMX_SoundPlayer> m_player;
    PlayerFactory m_playerFactory;
};

// One clip on the level strip: its wave (each loop of the clip's window in turn), the element's
// colour behind it when selected, and its first and last frame numbers in boxes at its edges
// (green and yellow when selected, grey otherwise). A press within 7 pixels of an edge drags
// that edge, elsewhere the whole clip.
class SE_WaveViewForSoundLevel : public SE_View {
public:
    static constexpr std::int32_t kEdgeReach = 7;
    static constexpr std::int32_t kResizeCursor = 7;
    static constexpr std::uint32_t kStartLabel = 0x0000FF00;     // green
    static constexpr std::uint32_t kStopLabel = 0x0000FFFF;      // yellow
    static constexpr std::uint32_t kUnselectedLabel = 0x00C8C8C8;  // grey 200

    SE_WaveViewForSoundLevel(SE_SoundLevelView& level, std::int32_t clipHeight) noexcept
        : m_level(&level), m_clipHeight(clipHeight) {
        SetId(0);
    }

    // Gives the view its clip (id index + 1) and places it.
    void SetIndex(std::int32_t index);
    [[nodiscard]] std::int32_t GetIndex() const noexcept { return GetId() - 1; }
    [[nodiscard]] std::int32_t GetClipHeight() const noexcept { return m_clipHeight; }

protected:
    void DrawSelf(PL_DeviceContext& context) override;
    void ClickSelf(std::int32_t x, std::int32_t y) override;
    void ClickReleaseSelf(std::int32_t x, std::int32_t y) override;
    bool AdjustCursorSelf(std::int32_t x, std::int32_t y) override;

private:
    void DrawWave(PL_DeviceContext& context);
    void DrawLabels(PL_DeviceContext& context);

    SE_SoundLevelView* m_level;  // the super view
    std::int32_t m_clipHeight;
};
