#pragma once
#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Point2d.h"

#include <cstdint>
#include <vector>

class GR_Layer;

// One line of a laid-out text: characters (spaces and the line break included), width in text
// units (advances, kerning and letter spacing, the first-line indent on the first line, less
// a trailing space where the line breaks after one), and the largest ascent and descent.
struct GR_TextLine {
    std::int32_t count = 0;
    float width = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
    std::uint8_t noTrailingSpace = 0;
    std::uint8_t endsWithBreak = 0;

    bool operator==(const GR_TextLine&) const = default;
};

// The caret: a vertical segment from below the baseline (descent) to above it (ascent).
struct GR_TextCaret {
    GR_Point2d bottom;
    GR_Point2d top;
};

// Where a layout writes its result; the mode decides which member must be given.
struct GR_TextLayoutOutput {
    GR_BoundingBox* box = nullptr;                 // mode 0
    GR_Layer* layer = nullptr;                     // modes 1 and 2
    std::vector<GR_BoundingBox>* boxes = nullptr;  // mode 3, optional per-line selection boxes
    std::vector<GR_TextLine>* lines = nullptr;     // mode 4
    std::vector<GR_Point2d>* points = nullptr;     // modes 5 and 6
    GR_TextCaret* caret = nullptr;                 // mode 7
};
