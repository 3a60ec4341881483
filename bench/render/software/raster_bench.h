#pragma once

// Polygon coverage of the software rasteriser against Cairo's antialiased fill: a pixel-by-pixel
// comparison of random shapes (printed; false when a tolerance is exceeded) and timed fills of
// the same shapes registered as benchmarks "ours/fill" and "cairo/fill", and "in_turn/fill", which
// runs both in every iteration (the ratio to go by on a busy machine).
bool CompareRasterWithCairo();
void RegisterRasterBenchmarks();
// Writes the timed fill's mask to <folder>/fill.pgm.
void DumpRasterFill(const char* folder);
