#pragma once

// The values the front end derives from its settings for one chunk of 8000 Hz samples.
struct FrontEndFrames {
    int frameLength = 0;         // L, samples per frame
    int frameShift = 0;          // S, samples between frame starts
    int numFrames = 0;           // F; 0 for a chunk shorter than one frame
    int fftSize = 0;             // N, the smallest power of 2 not below L
    double melResolution = 0.0;  // R: bin b lies at b * R * 700 Hz
    double melHigh = 0.0;        // mel value of half the sampling rate
};
