/*
 * Keeps the shown timing of a row apart from its element's own timing, so a bar can be displayed
 * at a start or length the element does not have yet. The per-frame vectors follow the shown
 * length, and their entries are reached by index with only an assert as the bounds check. The
 * default background and the exposure symbols live in function-level statics shared by all tracks.
 */
#include "timeline/TL_Track.h"

#include "timeline/TL_FrameSymbols.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr std::int32_t kExposureSymbolKinds = 5;

TL_Colour& DefaultTrackBackground() {
    static TL_Colour colour = TL_MakeColour(255, 255, 255);
    return colour;
}

}  // namespace

TL_Track::TL_Track(std::int32_t start, std::int32_t length, TL_Colour colour, bool hasBackgroundColour,
                   TL_Colour backgroundColour)
    : m_start(start), m_length(length), m_elementStart(start), m_elementLength(length), m_colour(colour),
      m_hasBackgroundColour(hasBackgroundColour), m_backgroundColour(backgroundColour),
      m_symbols(static_cast<std::size_t>(std::max(length, 0)), nullptr),
      m_exposureKinds(static_cast<std::size_t>(std::max(length, 0)), nullptr) {}

void TL_Track::SetStart(std::int32_t frame, bool alsoElement) {
    m_start = frame;
    if (alsoElement) m_elementStart = frame;
}

// The entries are cleared even when the length stays the same: SetLength(10) on a track of 10
// frames still leaves ten null symbols and no runs. A negative length is stored as given, with
// empty vectors.
void TL_Track::SetLength(std::int32_t frames, bool alsoElement) {
    const std::size_t count = static_cast<std::size_t>(std::max(frames, 0));
    m_symbols.assign(count, nullptr);
    m_exposureKinds.assign(count, nullptr);
    m_runs.clear();
    m_length = frames;
    if (alsoElement) m_elementLength = frames;
}

void TL_Track::SetBackgroundColour(TL_Colour colour) noexcept {
    m_hasBackgroundColour = true;
    m_backgroundColour = colour;
}

// The default is looked up at each call, so a later SetDefaultBackgroundColour reaches the tracks
// without their own colour.
TL_Colour TL_Track::GetBackgroundColour() const noexcept {
    return m_hasBackgroundColour ? m_backgroundColour : DefaultTrackBackground();
}

TL_FrameSymbol* TL_Track::GetSymbol(std::int32_t index) const {
    assert(index >= 0 && static_cast<std::size_t>(index) < m_symbols.size());
    return m_symbols[static_cast<std::size_t>(index)];
}

void TL_Track::SetSymbol(std::int32_t index, TL_FrameSymbol* symbol) {
    assert(index >= 0 && static_cast<std::size_t>(index) < m_symbols.size());
    m_symbols[static_cast<std::size_t>(index)] = symbol;
}

TL_ExposureSymbol* TL_Track::GetExposureKind(std::int32_t index) const {
    assert(index >= 0 && static_cast<std::size_t>(index) < m_exposureKinds.size());
    return m_exposureKinds[static_cast<std::size_t>(index)];
}

void TL_Track::SetExposureKind(std::int32_t index, TL_ExposureSymbol* symbol) {
    assert(index >= 0 && static_cast<std::size_t>(index) < m_exposureKinds.size());
    m_exposureKinds[static_cast<std::size_t>(index)] = symbol;
}

void SetDefaultBackgroundColour(TL_Colour colour) noexcept { DefaultTrackBackground() = colour; }

TL_Colour GetDefaultBackgroundColour() noexcept { return DefaultTrackBackground(); }

TL_ExposureSymbol* GetExposureSymbol(std::int32_t kind) {
    static std::vector<TL_ExposureSymbol> table;
    // Filled once and never resized afterwards, so the returned pointers stay valid. Symbol k sits
    // at index k.
    if (table.empty()) {
        table.reserve(kExposureSymbolKinds);
        for (std::int32_t k = 0; k < kExposureSymbolKinds; ++k) table.emplace_back(k);
    }
    assert(kind >= 0 && kind < kExposureSymbolKinds);
    return &table[static_cast<std::size_t>(kind)];
}
