#pragma once
#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_LayerList.h"
#include "timeline/TL_Selection.h"

#include <vector>

// A list of rows as the timeline's layer list hands them to its rows: every row shown.
class FakeLayerList : public TL_LayerList {
public:
    std::vector<TL_Layer*> rows;  // not owned
    bool waveForms = false;

    [[nodiscard]] std::int32_t GetRowCount() const override { return static_cast<std::int32_t>(rows.size()); }
    [[nodiscard]] TL_Layer* GetRow(std::int32_t position) const override {
        return rows[static_cast<std::size_t>(position)];
    }
    [[nodiscard]] std::int32_t GetLayerCount() const override { return GetRowCount(); }
    [[nodiscard]] TL_Layer* GetLayer(std::int32_t row) const override { return GetRow(row); }
    [[nodiscard]] bool IsShowingWaveForms() const override { return waveForms; }
};

// A fake list that keeps its selection as given, in display positions, and selects cells
// row by row as the timeline's layer list does.
class SelectingLayerList : public FakeLayerList {
public:
    TL_Selection selection;
    int commits = 0;

    void GetSelection(TL_Selection& out) const override { out = selection; }
    void SetSelection(const TL_Selection& in) override { selection = in; }
    [[nodiscard]] bool HasSelection() const override { return selection.GetCount() > 0; }
    void CommitSelection() override { ++commits; }
    void SelectCells(std::int32_t position0, std::int32_t frame0, std::int32_t position1,
                     std::int32_t frame1) override {
        selection = TL_Selection();
        const std::int32_t first = frame0 < frame1 ? frame0 : frame1;
        const std::int32_t count = (frame0 < frame1 ? frame1 - frame0 : frame0 - frame1) + 1;
        for (std::int32_t position = position0; position <= position1; ++position)
            selection.AddRow(position, TL_CellsSelection(first, count));
    }
};

// A sound row whose wave form is given, not read from a sound.
class FixedWaveSoundLayer : public TL_SoundLayer {
public:
    using TL_SoundLayer::TL_SoundLayer;
    std::vector<MMX_WaveFormEntry> waveForm;
    mutable std::int32_t reads = 0;

protected:
    void ReadWaveForm(std::int32_t /*firstFrame*/, std::int32_t /*lastFrame*/,
                      std::vector<MMX_WaveFormEntry>& entries) const override {
        ++reads;
        entries = waveForm;
    }
};
