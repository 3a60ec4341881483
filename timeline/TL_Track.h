#pragma once
#include "timeline/TL_PaintContext.h"

#include <cstdint>
#include <utility>
#include <vector>

class TL_ExposureSymbol;
class TL_FrameSymbol;

// The timing of one timeline row: the frames it shows from its start (0-based), its element's
// own first frame and length, its bar and background colours, and per shown frame the shared
// symbols to draw (not owned, null where there is none) and the exposure runs. Changing the
// length empties the per-frame entries and the runs, so a row sets its length first.
class TL_Track {
public:
    // An exposure run: its first frame and its frame count.
    using Run = std::pair<std::int32_t, std::int32_t>;

    TL_Track(std::int32_t start, std::int32_t length, TL_Colour colour, bool hasBackgroundColour,
             TL_Colour backgroundColour);
    virtual ~TL_Track() = default;

    [[nodiscard]] std::int32_t GetStart() const noexcept { return m_start; }
    [[nodiscard]] std::int32_t GetLength() const noexcept { return m_length; }
    void SetStart(std::int32_t frame, bool alsoElement);
    void SetLength(std::int32_t frames, bool alsoElement);
    [[nodiscard]] std::int32_t GetElementStart() const noexcept { return m_elementStart; }
    [[nodiscard]] std::int32_t GetElementLength() const noexcept { return m_elementLength; }
    void SetElementStart(std::int32_t frame) noexcept { m_elementStart = frame; }
    void SetElementLength(std::int32_t frames) noexcept { m_elementLength = frames; }

    [[nodiscard]] TL_Colour GetColour() const noexcept { return m_colour; }
    void SetColour(TL_Colour colour) noexcept { m_colour = colour; }
    void SetBackgroundColour(TL_Colour colour) noexcept;
    void ClearBackgroundColour() noexcept { m_hasBackgroundColour = false; }
    [[nodiscard]] bool HasBackgroundColour() const noexcept { return m_hasBackgroundColour; }
    // The row's own background, else the default of every row.
    [[nodiscard]] TL_Colour GetBackgroundColour() const noexcept;

    // Indices count from the start, 0 .. length - 1; the caller keeps them in range.
    [[nodiscard]] TL_FrameSymbol* GetSymbol(std::int32_t index) const;
    void SetSymbol(std::int32_t index, TL_FrameSymbol* symbol);
    [[nodiscard]] TL_ExposureSymbol* GetExposureKind(std::int32_t index) const;
    void SetExposureKind(std::int32_t index, TL_ExposureSymbol* symbol);
    void AddRun(std::int32_t firstFrame, std::int32_t count) { m_runs.emplace_back(firstFrame, count); }
    [[nodiscard]] const std::vector<Run>& GetRuns() const noexcept { return m_runs; }

private:
    std::int32_t m_start;
    std::int32_t m_length;
    std::int32_t m_elementStart;
    std::int32_t m_elementLength;
    TL_Colour m_colour;
    bool m_hasBackgroundColour;
    TL_Colour m_backgroundColour;
    std::vector<TL_FrameSymbol*> m_symbols;          // not owned
    std::vector<TL_ExposureSymbol*> m_exposureKinds;  // the shared exposure symbols
    std::vector<Run> m_runs;  // in the order added
};

// The background of every row without one of its own; the layer list sets it at each rebuild.
void SetDefaultBackgroundColour(TL_Colour colour) noexcept;
[[nodiscard]] TL_Colour GetDefaultBackgroundColour() noexcept;
// The shared exposure symbol of a kind 0 .. 4, made on first use and kept for the process.
[[nodiscard]] TL_ExposureSymbol* GetExposureSymbol(std::int32_t kind);
