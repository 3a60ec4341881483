#pragma once
#include "lipsync/decoder/LipsyncLabel.h"

#include <vector>

// Mouth-shape codes stored per animation frame: 1 to 7 for "A" to "G", 8 for "X".
inline constexpr int kLipsyncRestCode = 8;

// Appends the per-frame codes of one chunk's labels, in time order, at fps frames per second:
// a label runs from trunc(T x fps) to trunc((T + duration) x fps), T being the time of the
// labels before it in the chunk; a label that reaches no frame boundary adds no code. So a
// chunk yields trunc(its total label time x fps) codes; none for no labels. A letter outside
// "A" to "G" and "X" gives 0 when its code passes 8 (the recogniser never makes one).
void LabelsToFrames(const std::vector<LipsyncLabel>& labels, float fps, std::vector<int>& codes);
