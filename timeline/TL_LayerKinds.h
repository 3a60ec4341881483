#pragma once
#include "timeline/TL_Layer.h"

#include "scene/MMX_SoundData.h"

#include <cstdint>
#include <vector>

class AS_DopeSheetLevelObj;
class AS_SoundLevel;
class TL_LayerList;

// The row of a drawing element: its exposure runs as bars, the drawing's name as tool tip. The
// end of its last exposure can be dragged to another frame (the tracks control's bar-end drag).
class TL_ElementLayer : public TL_Layer {
public:
    // The name is never italic.
    TL_ElementLayer(TL_VisualControl* parent, AS_DopeSheetLevelObj* level, const TL_RowState& state, bool bitmap);

    [[nodiscard]] const TL_Bitmap& GetIcon() const override;
    [[nodiscard]] bool CanAdoptChildren() const override { return true; }
    [[nodiscard]] bool CanBeAttached() const override { return true; }
    bool GetToolTip(std::int32_t frame, UT_String& text) const override;
    void PaintBars(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                   std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells, std::int32_t firstColumn,
                   std::int32_t columnCount, const TL_IndexMapper& mapper) override;
    [[nodiscard]] bool CanResizeEnd() const override { return true; }

    [[nodiscard]] bool IsBitmapLayer() const noexcept { return m_bitmap; }

private:
    bool m_bitmap;
    AS_DopeSheetLevelObj* m_level;  // not owned
};

// The row of an effect: a span bar over its subtree and a loop handle.
class TL_EffectLayer : public TL_Layer {
public:
    // Never italic nor locked.
    TL_EffectLayer(TL_VisualControl* parent, const TL_RowState& state, TL_LayerList* layerList, std::int32_t loopLength,
                   bool hasParameters, bool keyframe);

    void DrawTrack(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                    std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells, bool feedbackOn,
                    std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper) override;
    [[nodiscard]] const TL_Bitmap& GetIcon() const override;
    [[nodiscard]] bool CanAdoptChildren() const override { return true; }
    [[nodiscard]] bool CanBeAttached() const override { return true; }
    void ShowEndFeedback(std::int32_t lastOffset, const PL_KeyModifiers& modifiers) override;
    void ApplyBegin(std::int32_t delta, const PL_KeyModifiers& modifiers) override;
    void ApplyEnd(std::int32_t lastOffset, const PL_KeyModifiers& modifiers) override;
    [[nodiscard]] bool CanResizeBegin() const override { return true; }
    [[nodiscard]] bool CanResizeEnd() const override { return true; }
    void ApplyLoop(std::int32_t lastOffset, const PL_KeyModifiers& modifiers) override;
    [[nodiscard]] std::int32_t GetMinimumLength() const override { return 2; }
    [[nodiscard]] std::int32_t GetLoopLength() const override { return m_loop; }

    void SetParametersShown(bool shown) noexcept { m_parametersShown = shown; }
    [[nodiscard]] bool GetParametersShown() const noexcept { return m_parametersShown; }
    void SetLoop(std::int32_t frames) noexcept { m_loop = frames; }
    [[nodiscard]] std::int32_t GetLoop() const noexcept { return m_loop; }
    [[nodiscard]] bool HasParameters() const noexcept { return m_hasParameters; }
    [[nodiscard]] bool HasKeyframes() const noexcept { return m_keyframe; }

private:
    TL_LayerList* m_layerList;  // not owned
    bool m_parametersShown = true;
    std::int32_t m_loop;
    bool m_hasParameters;
    bool m_keyframe;
};

// A parameter row below its effect: fixed in place, italic.
class TL_EffectPrmLayer : public TL_Layer {
public:
    // Always italic, never locked.
    TL_EffectPrmLayer(TL_VisualControl* parent, const TL_RowState& state, bool moreParameters, TL_LayerList* layerList);

    void DrawTrack(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                    std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells, bool feedbackOn,
                    std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper) override;
    [[nodiscard]] const TL_Bitmap& GetIcon() const override;
    [[nodiscard]] bool CanAdoptChildren() const override { return true; }
    [[nodiscard]] bool CanBeAttached() const override { return true; }
    [[nodiscard]] bool CanBeReordered() const override { return false; }
    [[nodiscard]] bool BlocksDropBefore() const override { return true; }
    [[nodiscard]] bool BlocksDropAfter() const override { return m_moreParameters; }

    [[nodiscard]] bool HasMoreParameters() const noexcept { return m_moreParameters; }

private:
    bool m_moreParameters;
    TL_LayerList* m_layerList;  // not owned
};

// The row of a peg: a span bar over its subtree, key marks and a loop.
class TL_PegLayer : public TL_Layer {
public:
    // The name is never italic.
    TL_PegLayer(TL_VisualControl* parent, const TL_RowState& state, std::int32_t loopLength, TL_LayerList* layerList);

    void DrawTrack(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                    std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells, bool feedbackOn,
                    std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper) override;
    [[nodiscard]] const TL_Bitmap& GetIcon() const override;
    [[nodiscard]] bool CanAdoptChildren() const override { return true; }
    [[nodiscard]] bool CanBeAttached() const override { return true; }
    void ShowBeginFeedback(std::int32_t delta, const PL_KeyModifiers& modifiers) override;
    void ShowEndFeedback(std::int32_t lastOffset, const PL_KeyModifiers& modifiers) override;
    void ApplyBegin(std::int32_t delta, const PL_KeyModifiers& modifiers) override;
    void ApplyEnd(std::int32_t lastOffset, const PL_KeyModifiers& modifiers) override;
    [[nodiscard]] bool CanResizeBegin() const override { return true; }
    [[nodiscard]] bool CanResizeEnd() const override { return true; }
    void ApplyLoop(std::int32_t lastOffset, const PL_KeyModifiers& modifiers) override;
    [[nodiscard]] std::int32_t GetMinimumLength() const override { return 2; }

    void SetLoop(std::int32_t frames) noexcept { m_loop = frames; }
    [[nodiscard]] std::int32_t GetLoop() const noexcept { return m_loop; }

private:
    std::int32_t m_loop;
    TL_LayerList* m_layerList;  // not owned
};

// The row of a sound: its bar and, while the list shows them, the wave form.
class TL_SoundLayer : public TL_Layer {
public:
    // Never italic nor locked.
    TL_SoundLayer(TL_VisualControl* parent, const TL_RowState& state, AS_SoundLevel* soundLevel,
                  TL_LayerList* layerList);

    void DrawTrack(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                    std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells, bool feedbackOn,
                    std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper) override;
    [[nodiscard]] const TL_Bitmap& GetIcon() const override;
    [[nodiscard]] bool CanAdoptChildren() const override { return false; }
    [[nodiscard]] bool CanBeAttached() const override { return false; }
    [[nodiscard]] bool DrawsBottomSelectionEdge() const override;
    // A clip of the row's sound whose wave form is not built yet (a sound imported since the
    // wave forms were built).
    [[nodiscard]] bool LacksWaveForm() const;

protected:
    // The wave form of the frames first to last (entries replaced); the sound level's.
    virtual void ReadWaveForm(std::int32_t firstFrame, std::int32_t lastFrame,
                              std::vector<MMX_WaveFormEntry>& entries) const;

private:
    AS_SoundLevel* m_soundLevel;  // not owned
    TL_LayerList* m_layerList;    // not owned
};

// The row of a media link: its exposure runs, the visible bar selected with the row.
class TL_MediaLayer : public TL_Layer {
public:
    // The name is never italic.
    TL_MediaLayer(TL_VisualControl* parent, const TL_RowState& state);

    [[nodiscard]] const TL_Bitmap& GetIcon() const override;
    [[nodiscard]] bool CanAdoptChildren() const override { return false; }
    [[nodiscard]] bool CanBeAttached() const override { return true; }
    void PaintBars(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                   std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells, std::int32_t firstColumn,
                   std::int32_t columnCount, const TL_IndexMapper& mapper) override;
};

// The row of a camera: a span bar over the frames of the visible elements.
class TL_CameraLayer : public TL_Layer {
public:
    // Never locked.
    TL_CameraLayer(TL_VisualControl* parent, const TL_RowState& state, TL_LayerList* layerList);

    void DrawTrack(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                    std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells, bool feedbackOn,
                    std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper) override;
    [[nodiscard]] const TL_Bitmap& GetIcon() const override;
    [[nodiscard]] bool CanAdoptChildren() const override { return false; }
    [[nodiscard]] bool CanBeAttached() const override { return true; }
    [[nodiscard]] bool CanResizeBegin() const override { return true; }
    [[nodiscard]] bool CanResizeEnd() const override { return true; }
    [[nodiscard]] std::int32_t GetMinimumLength() const override { return 2; }

    // The camera's span: the earliest start and the largest length of the visible elements
    // that are neither cameras, pegs nor sounds.
    void GetElementSpan(std::int32_t& start, std::int32_t& length) const;

private:
    TL_LayerList* m_layerList;  // not owned
};

// The wave-form line heights and colours of a sound row, for painting and tests: for W pixel
// columns over the entries, the height of each line ((13 x amplitude) >> 7).
void TL_ComputeWaveFormHeights(const std::vector<MMX_WaveFormEntry>& entries, std::int32_t width,
                               std::vector<std::int32_t>& heights);
