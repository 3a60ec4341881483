// Signal processing of the speech front end.
// The Hamming window and the lifter weights are process-wide tables, built for one length
// and rebuilt only when another is asked for; ResetSigProc empties both at the end of a run.
// The FFT is the in-place radix-2 transform: bit-reversal of the complex pairs, then butterfly
// passes whose span doubles, the twiddle factors advanced by the recurrence
// w <- w + w (cos t - 1, sin t), cos t - 1 = -2 sin^2(t/2). The real transform of N values
// runs the complex one over N/2 pairs and splits bin b against bin N/2 - b.
#include "lipsync/frontend/LipsyncSigProc.h"
#include "lipsync/LipsyncModuleResets.h"
#include "lipsync/Vector.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <utility>

namespace lipsync_sigproc {

// The prediction routines' work arrays, indexed by stage from 1 (slot 0 unused).
using LpcWork = std::array<double, kMaxLpcOrder>;
// These two overloads do no bounds check. Their callers hold the order to kMaxLpcOrder - 1, so the
// highest slot asked for is 131, the last of the array.
double& At(LpcWork& work, int i) {
    return work[static_cast<std::size_t>(i)];
}
double At(const LpcWork& work, int i) {
    return work[static_cast<std::size_t>(i)];
}

// Zero-based, unlike Vector: slot j weights frame element j + 1.
std::array<float, kMaxHammingLength> g_hamming{};
// The length the table was last built for. Slots from this length on may still hold weights of an
// earlier, longer window.
int g_hammingLength = 0;
std::array<float, kMaxLifterWeights + 1> g_lifter{};  // slot i holds w_i
int g_lifterLength = 0;

// Fills every slot whatever the lifter is, so LifterWeight can index without knowing how far the
// table reaches. With lifter 22, w_11 = 1 + 11 sin(pi/2) = 12, and w_22 is back at about 1.
void BuildLifter(int lifter) {
    for (int i = 1; i <= kMaxLifterWeights; ++i)
        g_lifter[static_cast<std::size_t>(i)] =
            static_cast<float>(1.0 + lifter / 2.0 * std::sin(std::numbers::pi * i / lifter));
    g_lifterLength = lifter;
}

// Walks i over the real parts in order while j follows as the bit-reversed position, both counted
// from 1. With 4 points j takes the values 1, 5, 3, 7, so the one exchange is pair (3, 4) with
// pair (5, 6).
void BitReverse(Vector& y, int points) {
    int j = 1;
    for (int i = 1; i < 2 * points; i += 2) {
        // Each couple is met twice, once from either side. Swapping just when j is ahead keeps the
        // second meeting from undoing the first.
        if (j > i) {
            std::swap(y[j], y[i]);
            std::swap(y[j + 1], y[i + 1]);
        }
        // Adds one to a counter whose bits run backwards: the carry starts at the top bit and
        // moves down, clearing set bits until it finds a clear one.
        int m = points;
        while (m >= 2 && j > m) {
            j -= m;
            m /= 2;
        }
        j += m;
    }
}

// Expects pairs already in bit-reversed order. A span of 2 floats combines single pairs; with 4
// points the spans are 2 and 4, and the second pass uses the factors 1 and, for sign -1, -i.
void Butterflies(Vector& y, int points, double sign) {
    const int n = 2 * points;
    for (int span = 2; span < n; span *= 2) {
        const int step = 2 * span;
        const double theta = sign * 2.0 * std::numbers::pi / span;  // span counts floats
        const double s = std::sin(0.5 * theta);
        // Computing cos t - 1 through the half angle keeps the digits that subtracting two nearly
        // equal numbers would lose at small angles.
        const double wpr = -2.0 * s * s;
        const double wpi = std::sin(theta);
        double wr = 1.0;
        double wi = 0.0;
        // The outer loop picks the twiddle factor and the inner one visits each block that needs
        // it, so the recurrence advances once per factor and not once per butterfly.
        for (int m = 1; m < span; m += 2) {
            for (int i = m; i <= n; i += step) {
                const int j = i + span;
                const double tr = wr * y[j] - wi * y[j + 1];
                const double ti = wr * y[j + 1] + wi * y[j];
                // The lower pair is written first because it needs the old y[i], which the two
                // lines after this block of writes replace.
                y[j] = static_cast<float>(y[i] - tr);
                y[j + 1] = static_cast<float>(y[i + 1] - ti);
                y[i] = static_cast<float>(y[i] + tr);
                y[i + 1] = static_cast<float>(y[i + 1] + ti);
            }
            // The update of wi needs wr as it was before this step.
            const double previous = wr;
            wr += wr * wpr - wi * wpi;
            wi += wi * wpr + previous * wpi;
        }
    }
}

// Sum of (i - k) a_k c_{i-k} over k = 1 .. i - 1, divided by i.
double CepstralSum(const Vector& a, const Vector& c, int i) {
    double sum = 0.0;
    // Reads a and c below index i alone, which lets both conversions fill their output in
    // ascending order. For i = 3 the sum is 2 a_1 c_2 + a_2 c_1; for i = 1 it is empty and gives
    // 0.
    for (int k = 1; k < i; ++k) sum += static_cast<double>(i - k) * a[k] * c[i - k];
    return sum / i;
}

// atan cannot tell opposite quadrants apart, so the signs of re and im move the angle by pi. The
// pair (-1, 1) gives -pi/4 + pi = 3pi/4, and (-1, -1) gives pi/4 - pi = -3pi/4.
void Phase(double re, double im, float& out) {
    if (re == 0.0) {
        out = static_cast<float>(im >= 0.0 ? std::numbers::pi / 2 : -std::numbers::pi / 2);
        return;
    }
    double theta = std::atan(im / re);
    if (theta < 0.0 && re < 0.0) theta += std::numbers::pi;
    else if (theta > 0.0 && im < 0.0) theta -= std::numbers::pi;
    out = static_cast<float>(theta);
}

}  // namespace lipsync_sigproc

void ResetSigProc() {
    lipsync_sigproc::g_hamming.fill(0.0f);
    lipsync_sigproc::g_hammingLength = 0;
    lipsync_sigproc::g_lifter.fill(0.0f);
    lipsync_sigproc::g_lifterLength = 0;
}

void GenHammingWindow(int length) {
    length = std::clamp(length, 0, kMaxHammingLength);
    // A single-point window would divide by zero; the step 0 gives it the one weight 0.08. Length
    // 5 has the step pi/2 and the weights 0.08, 0.54, 1, 0.54, 0.08.
    const double a = length > 1 ? 2.0 * std::numbers::pi / (length - 1) : 0.0;
    for (int j = 0; j < length; ++j)
        lipsync_sigproc::g_hamming[static_cast<std::size_t>(j)] = static_cast<float>(0.54 - 0.46 * std::cos(a * j));
    lipsync_sigproc::g_hammingLength = length;
}

void ApplyHamming(Vector& frame) {
    // Capped in the same way as GenHammingWindow caps its argument. Otherwise a longer frame would
    // never match the stored length and would rebuild the table on each call. Elements past the
    // cap keep their values.
    const int length = std::min(frame.Length(), kMaxHammingLength);
    if (length != lipsync_sigproc::g_hammingLength) GenHammingWindow(length);
    for (int i = 1; i <= length; ++i) frame[i] *= lipsync_sigproc::g_hamming[static_cast<std::size_t>(i - 1)];
}

void Fft(Vector& pairs, bool invert) {
    const int points = pairs.Length() / 2;
    // Bit reversal and the doubling spans both rely on a power of 2.
    if (points < 1 || !std::has_single_bit(static_cast<unsigned>(points))) return;  // left untouched
    lipsync_sigproc::BitReverse(pairs, points);
    lipsync_sigproc::Butterflies(pairs, points, invert ? 1.0 : -1.0);
    if (invert)
        for (int i = 1; i <= 2 * points; ++i) pairs[i] /= static_cast<float>(points);
}

void RealFft(Vector& y) {
    const int n = y.Length();
    // When N passes this test, N/2 is a power of 2 as well, so the Fft call below does transform
    // the data.
    if (n < 4 || !std::has_single_bit(static_cast<unsigned>(n))) return;  // left untouched
    Fft(y, false);
    const int half = n / 2;
    const double theta = -std::numbers::pi / half;
    const double s = std::sin(0.5 * theta);
    const double wpr = -2.0 * s * s;
    const double wpi = std::sin(theta);
    // Starts at the first power of w, since the loop begins with bin 1; bin 0 is settled after it.
    double wr = 1.0 + wpr;
    double wi = wpi;
    // The last round has i1 equal to i3, the middle bin paired with itself; both sets of writes
    // then store the same values.
    for (int b = 1; b <= half / 2; ++b) {
        const int i1 = 2 * b + 1;   // bin b
        const int i3 = n + 1 - 2 * b;  // bin half - b
        // h1 is the transform of the odd-numbered elements y[1], y[3], ... and h2 that of the
        // even-numbered ones. Bin b is h1 + w h2 and its mirror is the conjugate of h1 - w h2. All
        // four are taken before the writes below overwrite their inputs.
        const double h1r = 0.5 * (y[i1] + y[i3]);
        const double h1i = 0.5 * (y[i1 + 1] - y[i3 + 1]);
        const double h2r = 0.5 * (y[i1 + 1] + y[i3 + 1]);
        const double h2i = -0.5 * (y[i1] - y[i3]);
        y[i1] = static_cast<float>(h1r + wr * h2r - wi * h2i);
        y[i1 + 1] = static_cast<float>(h1i + wr * h2i + wi * h2r);
        y[i3] = static_cast<float>(h1r - wr * h2r + wi * h2i);
        y[i3 + 1] = static_cast<float>(-h1i + wr * h2i + wi * h2r);
        const double previous = wr;
        wr += wr * wpr - wi * wpi;
        wi += wi * wpr + previous * wpi;
    }
    // The real part of pair 1 is the sum of y[1], y[3], ..., and X_0 + X_{N/2} is twice that. The
    // input 1, 2, 3, 4 ends as 8, 0, -2, 2.
    y[1] = 2.0f * y[1];
    y[2] = 0.0f;
}

void AutoCorrelate(const Vector& x, std::span<float> r, int order) {
    const int n = x.Length();
    // Keeps the writes inside r; an empty span gives order -1 and writes nothing. Lags not below
    // the signal's length have no products and come out 0.
    order = std::min(order, static_cast<int>(r.size()) - 1);
    for (int i = 0; i <= order; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= n - i; ++j) sum += static_cast<double>(x[j]) * x[j + i];
        r[static_cast<std::size_t>(i)] = static_cast<float>(sum);
    }
}

// Raises the predictor one order per stage, each from the one before. With r = 1, 0.5, 0.25, stage
// 1 gives k_1 = 0.5, a_1 = -0.5 and energy 0.75; stage 2 has the sum 0.25 - 0.25 = 0, so k_2 = 0
// and a_1 stays.
void Durbin(const Vector& signal, Vector* lpc, Vector* refC, float& residual, float& r0) {
    using lipsync_sigproc::At;
    const int order = std::min(std::max(lpc ? lpc->Length() : 0, refC ? refC->Length() : 0), kMaxLpcOrder - 1);
    std::array<float, kMaxLpcOrder> r{};
    lipsync_sigproc::LpcWork a{};
    lipsync_sigproc::LpcWork k{};
    AutoCorrelate(signal, r, order);
    double energy = r[0];
    // A frame without energy stops the recursion: the remaining coefficients stay 0.
    for (int i = 1; i <= order && energy > 0.0; ++i) {
        double sum = r[static_cast<std::size_t>(i)];
        for (int j = 1; j < i; ++j) sum += At(a, j) * r[static_cast<std::size_t>(i - j)];
        const double ki = sum / energy;
        // The update reads slots j and i - j of the old predictor, so it works from a copy; in
        // place, the second half would read values already changed.
        const lipsync_sigproc::LpcWork previous = a;
        At(a, i) = -ki;
        for (int j = 1; j < i; ++j) At(a, j) = At(previous, j) - ki * At(previous, i - j);
        At(k, i) = ki;
        energy *= 1.0 - ki * ki;
    }
    // When lpc is shorter than refC, it receives the leading coefficients of the higher-order
    // predictor, not a predictor of its own order.
    for (int i = 1; lpc && i <= std::min(lpc->Length(), order); ++i) (*lpc)[i] = static_cast<float>(At(a, i));
    for (int i = 1; refC && i <= std::min(refC->Length(), order); ++i) (*refC)[i] = static_cast<float>(At(k, i));
    residual = static_cast<float>(std::max(energy, 0.0));
    r0 = r[0];
}

// Runs the Durbin update backwards from the highest order, reading k_i from the last coefficient
// and then solving for the predictor one order lower. For a = (-0.4, -0.2), k_2 = 0.2, a_1 becomes
// (-0.4 - 0.08) / 0.96 = -0.5, and k_1 = 0.5.
void LPC2RefC(const Vector& a, Vector& k) {
    using lipsync_sigproc::At;
    const int p = std::min({a.Length(), k.Length(), kMaxLpcOrder - 1});
    lipsync_sigproc::LpcWork work{};
    for (int i = 1; i <= p; ++i) At(work, i) = a[i];
    for (int i = p; i >= 1; --i) {
        const double ki = -At(work, i);
        k[i] = static_cast<float>(ki);
        const double scale = 1.0 - ki * ki;
        const lipsync_sigproc::LpcWork previous = work;
        for (int j = 1; j < i; ++j) At(work, j) = (At(previous, j) + ki * At(previous, i - j)) / scale;
    }
}

// The coefficient update of Durbin with the k_i given: k = (0.5, 0.2) starts with a_1 = -0.5, then
// a_2 = -0.2 and a_1 = -0.5 + 0.1 = -0.4.
void RefC2LPC(const Vector& k, Vector& a) {
    using lipsync_sigproc::At;
    const int p = std::min({a.Length(), k.Length(), kMaxLpcOrder - 1});
    lipsync_sigproc::LpcWork work{};
    for (int i = 1; i <= p; ++i) {
        const double ki = k[i];
        const lipsync_sigproc::LpcWork previous = work;
        At(work, i) = -ki;
        for (int j = 1; j < i; ++j) At(work, j) = At(previous, j) - ki * At(previous, i - j);
    }
    for (int i = 1; i <= p; ++i) a[i] = static_cast<float>(At(work, i));
}

// Needs two distinct vectors, because c_i still reads every a_k below i. For a = (-0.5, 0), c_1 =
// 0.5 and c_2 = 0.25 / 2 = 0.125.
void LPC2Cepstrum(const Vector& a, Vector& c) {
    const int p = std::min(a.Length(), c.Length());
    for (int i = 1; i <= p; ++i) c[i] = static_cast<float>(-(a[i] + lipsync_sigproc::CepstralSum(a, c, i)));
}

void Cepstrum2LPC(const Vector& c, Vector& a) {
    const int p = std::min(a.Length(), c.Length());
    for (int i = 1; i <= p; ++i) a[i] = static_cast<float>(-(c[i] + lipsync_sigproc::CepstralSum(a, c, i)));
}

// Asking for a different lifter rebuilds the whole table, so alternating between two costs a
// rebuild per call.
float LifterWeight(int i, int lifter) {
    if (lifter != lipsync_sigproc::g_lifterLength) lipsync_sigproc::BuildLifter(lifter);
    return lipsync_sigproc::g_lifter[static_cast<std::size_t>(std::clamp(i, 1, kMaxLifterWeights))];
}

// Weights follow the position within the range, so c[start] takes w_1. The count is cut at the end
// of c: 12 elements, start 10 and count 5 weight three of them.
void WeightCepstrum(Vector& c, int start, int count, int lifter) {
    if (start < 1) return;
    count = std::min({count, kMaxLifterWeights, c.Length() - start + 1});
    for (int i = 1; i <= count; ++i) c[start + i - 1] *= LifterWeight(i, lifter);
}

void UnWeightCepstrum(Vector& c, int start, int count, int lifter) {
    if (start < 1) return;
    count = std::min({count, kMaxLifterWeights, c.Length() - start + 1});
    for (int i = 1; i <= count; ++i) c[start + i - 1] /= LifterWeight(i, lifter);
}

// Lays out 1, a_1, a_2, ... padded with zeros and transforms them, which gives A(z) itself on the
// unit circle, not its reciprocal. The length of s must be one RealFft accepts; otherwise s keeps
// the plain coefficients.
void LPCSpectrum(const Vector& a, Vector& s) {
    const int n = s.Length();
    for (int i = 1; i <= n; ++i) s[i] = 0.0f;
    if (n >= 1) s[1] = 1.0f;
    for (int i = 1; i <= a.Length() && i + 1 <= n; ++i) s[i + 1] = a[i];
    RealFft(s);
}

// After RealFft, m[b + 1] belongs to bin b, while m[1] comes from the combined pair X_0 + X_{N/2}.
void SpecModulus(const Vector& s, Vector& m) {
    const int pairs = std::min(s.Length() / 2, m.Length());
    for (int i = 1; i <= pairs; ++i) m[i] = static_cast<float>(std::hypot(s[2 * i - 1], s[2 * i]));
}

void SpecLogModulus(const Vector& s, Vector& m, bool invert) {
    const int pairs = std::min(s.Length() / 2, m.Length());
    for (int i = 1; i <= pairs; ++i) {
        const double re = s[2 * i - 1];
        const double im = s[2 * i];
        // Half the log of the squared modulus equals the log of the modulus and spares the square
        // root. Negated, it is the log of 1/|s|, which turns the spectrum of A(z) into that of the
        // all-pole model.
        const double value = 0.5 * std::log(re * re + im * im);
        m[i] = static_cast<float>(invert ? -value : value);
    }
}

void SpecPhase(const Vector& s, Vector& m) {
    const int pairs = std::min(s.Length() / 2, m.Length());
    for (int i = 1; i <= pairs; ++i) lipsync_sigproc::Phase(s[2 * i - 1], s[2 * i], m[i]);
}

float FloatAtan(float x) {
    return std::atan(x);
}
