/*
 * Checks the signal routines against independent references: a direct Fourier sum, round trips
 * through inverse conversions, and closed formulas. The vectors count from 1 and take their
 * storage from the run's memory manager, so every test creates a manager before its first Vector.
 */
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/Vector.h"
#include "lipsync/frontend/LipsyncSigProc.h"
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace lipsync_sigproc_test {

// Sums every sample for every bin, which takes n * n steps but leaves nothing to share with the
// fast transform under test. The negative exponent fixes the sign expected of the imaginary parts.
std::vector<std::complex<double>> NaiveDft(const std::vector<double>& x) {
    const std::size_t n = x.size();
    std::vector<std::complex<double>> out(n);
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t t = 0; t < n; ++t) {
            const double angle = -2.0 * std::numbers::pi * static_cast<double>(k * t) / static_cast<double>(n);
            out[k] += x[t] * std::polar(1.0, angle);
        }
    return out;
}

// Writes from element 1 upwards; the vector must have room for all the values.
void Fill(Vector& v, std::initializer_list<float> values) {
    int i = 1;
    for (float value : values) v[i++] = value;
}

}  // namespace lipsync_sigproc_test

TEST(LipsyncSigProc, RealFftMatchesANaiveTransform) {
    LipsyncMemoryManager manager;
    std::mt19937 random(159);
    std::uniform_real_distribution<double> sample(-1.0, 1.0);
    for (int n : {4, 8, 64, 512}) {
        Vector y(n);
        std::vector<double> x(static_cast<std::size_t>(n));
        // The sample is rounded to float before it reaches either array, so both transforms see
        // exactly the same input.
        for (int i = 1; i <= n; ++i) x[static_cast<std::size_t>(i - 1)] = y[i] = static_cast<float>(sample(random));
        const auto expected = lipsync_sigproc_test::NaiveDft(x);
        RealFft(y);
        // The allowed error grows with the length, as more rounded terms are added up.
        const double tolerance = 1e-5 * n;
        // The result is packed into n floats: the first holds the sum of the real bins 0 and n/2,
        // the second is zero, and bin b follows at 2b+1 and 2b+2. For n = 8, bin 3 lies in y[7]
        // and y[8].
        EXPECT_NEAR(y[1], expected[0].real() + expected[static_cast<std::size_t>(n / 2)].real(), tolerance) << n;
        EXPECT_EQ(y[2], 0.0f);
        for (int b = 1; b < n / 2; ++b) {
            EXPECT_NEAR(y[2 * b + 1], expected[static_cast<std::size_t>(b)].real(), tolerance) << n << " bin " << b;
            EXPECT_NEAR(y[2 * b + 2], expected[static_cast<std::size_t>(b)].imag(), tolerance) << n << " bin " << b;
        }
    }
}

TEST(LipsyncSigProc, ALengthThatIsNoPowerOfTwoIsLeftUntouched) {
    LipsyncMemoryManager manager;
    // Twelve floats are six complex pairs, and neither number is a power of two.
    Vector y(12);
    for (int i = 1; i <= 12; ++i) y[i] = static_cast<float>(i);
    RealFft(y);
    Fft(y, false);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(y[i], static_cast<float>(i));
}

TEST(LipsyncSigProc, InverseFftRestoresTheSignal) {
    LipsyncMemoryManager manager;
    Vector y(16);
    for (int i = 1; i <= 16; ++i) y[i] = static_cast<float>(std::sin(i * 0.7));
    Fft(y, false);
    // The sixteen floats are eight complex pairs. The inverse does its own scaling, so the result
    // is compared without dividing by 8.
    Fft(y, true);
    for (int i = 1; i <= 16; ++i) EXPECT_NEAR(y[i], std::sin(i * 0.7), 1e-5);
}

TEST(LipsyncSigProc, PredictionCoefficientsRoundTrip) {
    LipsyncMemoryManager manager;
    // A stable predictor: the step-up of reflection coefficients inside (-1, 1).
    Vector k(4), a(4), back(4), c(4), again(4);
    lipsync_sigproc_test::Fill(k, {0.5f, -0.3f, 0.2f, -0.1f});
    // Each conversion is undone by its counterpart: reflection to predictor and back, then
    // predictor to cepstrum and back. The vector again is overwritten by the second round trip, so
    // its first check has to come before that.
    RefC2LPC(k, a);
    LPC2RefC(a, back);
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(back[i], k[i], 1e-5);
    RefC2LPC(back, again);
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(again[i], a[i], 1e-5);
    LPC2Cepstrum(a, c);
    Cepstrum2LPC(c, again);
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(again[i], a[i], 1e-5);
}

TEST(LipsyncSigProc, DurbinFindsThePredictorOfAnAutoregressiveSignal) {
    LipsyncMemoryManager manager;
    Vector signal(400);
    double previous = 0.0;
    std::mt19937 random(7);
    std::normal_distribution<double> noise;
    // Each sample is 0.9 times the one before plus noise. The rounded float is carried forward, so
    // the recursion follows the stored signal.
    for (int i = 1; i <= 400; ++i) previous = signal[i] = static_cast<float>(0.9 * previous + noise(random));
    Vector a(1), k(1);
    float residual = 0.0f, r0 = 0.0f;
    Durbin(signal, &a, &k, residual, r0);
    // The predictor is kept with its sign turned, so a factor of 0.9 appears as -0.9, and at order
    // 1 the reflection coefficient is its negative.
    EXPECT_NEAR(a[1], -0.9f, 0.05f);
    EXPECT_FLOAT_EQ(k[1], -a[1]);
    EXPECT_GT(r0, residual);
}

TEST(LipsyncSigProc, DurbinOnASilentFrameGivesZeros) {
    LipsyncMemoryManager manager;
    Vector silent(80), a(12), k(12);
    // A stale value here, and -1 in both energies, show that the results are really written.
    a[3] = 1.0f;  // overwritten
    float residual = -1.0f, r0 = -1.0f;
    // The energy of silence is 0, and dividing by it would give NaN; zeros are required instead.
    Durbin(silent, &a, &k, residual, r0);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(a[i], 0.0f);
        EXPECT_EQ(k[i], 0.0f);
    }
    EXPECT_EQ(residual, 0.0f);
    EXPECT_EQ(r0, 0.0f);
}

TEST(LipsyncSigProc, LifterWeightsAndTheirInverse) {
    LipsyncMemoryManager manager;
    // The weight of coefficient n is 1 + (L/2) * sin(n * pi / L). For n = 1 and L = 22 that is 1 +
    // 11 * 0.14231 = 2.5655.
    EXPECT_NEAR(LifterWeight(1, 22), 1.0 + 11.0 * std::sin(std::numbers::pi / 22), 1e-6);
    EXPECT_NEAR(LifterWeight(1, 22), 2.5655, 1e-4);
    Vector c(13);
    for (int i = 1; i <= 13; ++i) c[i] = static_cast<float>(i);
    // Starting at 2 leaves c[1] alone and gives c[2] the weight of coefficient 1, not 2.
    WeightCepstrum(c, 2, 12, 22);
    EXPECT_EQ(c[1], 1.0f);
    EXPECT_NEAR(c[2], 2.0 * LifterWeight(1, 22), 1e-5);
    UnWeightCepstrum(c, 2, 12, 22);
    for (int i = 1; i <= 13; ++i) EXPECT_NEAR(c[i], i, 1e-5);
}

TEST(LipsyncSigProc, SpectraOfPairs) {
    LipsyncMemoryManager manager;
    Vector s(8), m(4);
    // Four pairs of real and imaginary part: (0, 0), (0, -1), (-1, 1) and (3, 4). The first has no
    // direction of its own, and its phase is taken as pi/2.
    lipsync_sigproc_test::Fill(s, {0, 0, 0, -1, -1, 1, 3, 4});
    SpecPhase(s, m);
    EXPECT_NEAR(m[1], std::numbers::pi / 2, 1e-6);
    EXPECT_NEAR(m[2], -std::numbers::pi / 2, 1e-6);
    EXPECT_NEAR(m[3], 3 * std::numbers::pi / 4, 1e-6);
    SpecModulus(s, m);
    EXPECT_FLOAT_EQ(m[4], 5.0f);
    // The last argument turns the sign: the modulus 5 gives -ln 5, about -1.609.
    SpecLogModulus(s, m, true);
    EXPECT_NEAR(m[4], -std::log(5.0), 1e-6);
}

TEST(LipsyncSigProc, HammingWindowFollowsItsFormula) {
    LipsyncMemoryManager manager;
    Vector frame(200);
    for (int i = 1; i <= 200; ++i) frame[i] = 2.0f;
    ApplyHamming(frame);
    for (int j = 0; j < 200; ++j)
        EXPECT_NEAR(frame[j + 1], 2.0 * (0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * j / 199.0)), 1e-6) << j;
}
