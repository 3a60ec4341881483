#pragma once

// The feature front end's settings, process-wide; ResetFrontEndSettings restores these values.
struct FrontEndSettings {
    float frameShiftMs = 10.0f;   // distance between frame starts
    float windowMs = 25.0f;       // frame length
    int numChans = 30;            // mel filter-bank channels
    int numCeps = 8;              // cepstral coefficients kept, c1 .. c8 (no c0)
    float preEmphasis = 0.9375f;  // 0 or less switches pre-emphasis off
    float energyScale = 1.0f;     // scale of the normalised log energy
};
