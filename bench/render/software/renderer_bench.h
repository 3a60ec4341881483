#pragma once

// The bitmap renderer against Cairo on a frame of filled brush strokes: a pixel comparison
// (printed; false when pixels no outline touches differ by more than the tolerance) and timed
// renders of the same strokes registered as "ours/strokes" and "cairo/strokes", and
// "in_turn/strokes", which runs both in every iteration.
bool CompareRendererWithCairo();
void RegisterRendererBenchmarks();
