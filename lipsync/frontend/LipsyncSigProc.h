#pragma once
#include <span>

class Vector;

// The signal-processing routines of the speech front end, on float vectors addressed from 1:
// the Hamming window, the FFT, linear prediction and its conversions, cepstral liftering and
// the spectra of a transformed vector. Sums are formed in double precision.
// Sign convention: A(z) = 1 + sum a_k z^-k, and the reflection coefficient k_i = -a_i of stage i.

inline constexpr int kMaxHammingLength = 2048;
inline constexpr int kMaxLpcOrder = 132;     // the fixed work arrays of the prediction routines
inline constexpr int kMaxLifterWeights = 131;

void GenHammingWindow(int length);  // length at most kMaxHammingLength
void ApplyHamming(Vector& frame);   // rebuilds the window when the frame's length differs

// In-place radix-2 FFT of the complex pairs (y[2i-1], y[2i]); forward is exp(-2 pi i k n / N),
// the inverse divides by the number of points. A count that is no power of 2 is left untouched.
void Fft(Vector& pairs, bool invert);
// The DFT X of N real values (N a power of 2): y[2b+1], y[2b+2] = X_b for b = 1 .. N/2 - 1,
// y[1] = X_0 + X_{N/2} and y[2] = 0.
void RealFft(Vector& values);

// r[i] = sum_j x_j x_{j+i} for i = 0 .. order; r holds at least order + 1 values.
void AutoCorrelate(const Vector& signal, std::span<float> r, int order);
// Levinson-Durbin on the signal's autocorrelation, to the order of the longer of lpc and
// refC (either may be null). A frame without energy gives zero coefficients, residual 0.
void Durbin(const Vector& signal, Vector* lpc, Vector* refC, float& residual, float& r0);
void LPC2RefC(const Vector& a, Vector& k);
void RefC2LPC(const Vector& k, Vector& a);
void LPC2Cepstrum(const Vector& a, Vector& c);
void Cepstrum2LPC(const Vector& c, Vector& a);

// Multiply (divide) count elements from 1-based position start (at least 1) by w_i = 1 + L/2 sin(pi i / L).
void WeightCepstrum(Vector& c, int start, int count, int lifter);
void UnWeightCepstrum(Vector& c, int start, int count, int lifter);
[[nodiscard]] float LifterWeight(int i, int lifter);  // w_i of the table for lifter L

void LPCSpectrum(const Vector& a, Vector& s);
void SpecModulus(const Vector& s, Vector& m);
void SpecLogModulus(const Vector& s, Vector& m, bool invert);
void SpecPhase(const Vector& s, Vector& m);
[[nodiscard]] float FloatAtan(float x);
