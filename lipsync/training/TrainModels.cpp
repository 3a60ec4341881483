/*
 * Trains one left-to-right model with Gaussian mixtures for each mouth-shape class and writes a
 * model out as a flat list of floats. TrainFrames::Add cuts labelled chunks into segments of one
 * class, and TrainAllModels gives each class a TrainClassTrainer that reads these shared frames. A
 * trainer starts from equal parts of its segments, then each Pass aligns frames to states and
 * re-estimates the mixtures, with Grow adding components between passes. The classes run in
 * parallel without locks because each trainer changes just its own state.
 */
#include "lipsync/training/TrainModels.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <thread>

namespace {

// Natural logarithm of two pi.
constexpr double kTrainLogTwoPi = 1.8378770664093453;
constexpr double kTrainThinFrames = 100.0;   // a component with fewer frames is re-split
constexpr double kTrainSplitOffset = 0.2;    // of the standard deviation along the main axis
constexpr int kTrainKMeansRounds = 12;
// These limits keep both log(stay) and log(1 - stay) finite in Align.
constexpr double kTrainMinStay = 0.01;
constexpr double kTrainMaxStay = 0.99;

using TrainMatrix = double[kTrainMaxWidth][kTrainMaxWidth];

// Eigenvalues and eigenvectors (columns of v) of the symmetric n x n matrix a, by cyclic Jacobi
// rotations; a is destroyed.
void TrainEigen(TrainMatrix& a, int n, double* values, TrainMatrix& v) {
    // Starts as the identity and collects the rotations, so its columns end as the eigenvectors.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) v[i][j] = i == j ? 1.0 : 0.0;
    for (int sweep = 0; sweep < 60; ++sweep) {
        double off = 0.0;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) off += a[i][j] * a[i][j];
        // The sum of squares above the diagonal measures what is left to remove; 60 sweeps is the
        // upper limit.
        if (off < 1e-24) break;
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q) {
                if (std::abs(a[p][q]) < 1e-300) continue;
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                // The smaller root is taken, which keeps the rotation within 45 degrees. For the
                // matrix 2 1 / 1 2, theta is 0, t is 1, and c and s are both 0.707; the diagonal
                // becomes 1 and 3.
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::abs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                // Columns first, then rows: together they apply the rotation from both sides and
                // keep the matrix symmetric.
                for (int k = 0; k < n; ++k) {
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < n; ++k) {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < n; ++k) {
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
    }
    // The values are in no particular order, so a caller that wants the largest must search for
    // it.
    for (int i = 0; i < n; ++i) values[i] = a[i][i];
}

// Floors the covariance's eigenvalues, rebuilds it and computes its inverse and the constant.
void TrainFinish(TrainGaussian& g, int n, double floor) {
    TrainMatrix a, v;
    double values[kTrainMaxWidth];
    // Averaging the two halves removes rounding differences, as the rotations need a symmetric
    // matrix.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) a[i][j] = 0.5 * (g.cov[i][j] + g.cov[j][i]);
    TrainEigen(a, n, values, v);
    double logDet = 0.0;
    for (int k = 0; k < n; ++k) {
        // Without the floor, a component with hardly any spread in one direction would have a
        // determinant near zero and an unbounded likelihood.
        values[k] = std::max(values[k], floor);
        logDet += std::log(values[k]);
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double c = 0.0, p = 0.0;
            for (int k = 0; k < n; ++k) {
                // Covariance and inverse come from the same floored values, so they stay a
                // matching pair.
                c += v[i][k] * values[k] * v[j][k];
                p += v[i][k] * v[j][k] / values[k];
            }
            g.cov[i][j] = c;
            g.inv[i][j] = p;
        }
    // The weight is part of the constant. Code that changes a weight must therefore call this
    // again or correct logConst itself, as the end of TrainSplitThin does.
    g.logConst = std::log(std::max(g.weight, 1e-30)) - 0.5 * (n * kTrainLogTwoPi + logDet);
}

// Returns the log density with the component's log weight already in it. The inverse is symmetric,
// so its upper half is read and the off-diagonal terms are doubled.
double TrainLogGaussian(const TrainGaussian& g, const float* x, int n) {
    double d[kTrainMaxWidth];
    for (int i = 0; i < n; ++i) d[i] = double(x[i]) - g.mean[i];
    double q = 0.0;
    for (int i = 0; i < n; ++i) {
        double row = 0.0;
        for (int j = i + 1; j < n; ++j) row += g.inv[i][j] * d[j];
        q += d[i] * (g.inv[i][i] * d[i] + 2.0 * row);
    }
    return g.logConst - 0.5 * q;
}

// Log of a sum of exponentials. Taking out the largest value first makes its term exp(0) = 1, so
// the sum cannot underflow to zero: -1000 and -1000 give -1000 + log 2, about -999.31, where
// exp(-1000) alone would be 0.
double TrainLogSum(const double* values, int count) {
    double best = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i) best = std::max(best, values[i]);
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += std::exp(values[i] - best);
    return best + std::log(sum);
}

// Sums of one component's frames.
struct TrainAccumulator {
    double occ = 0.0;
    double sum[kTrainMaxWidth] = {};
    double sq[kTrainMaxWidth][kTrainMaxWidth] = {};
    void Add(const float* x, int n, double gamma) {
        occ += gamma;
        for (int i = 0; i < n; ++i) {
            sum[i] += gamma * x[i];
            // Just the upper triangle is summed; TrainFromSums mirrors it.
            for (int j = i; j < n; ++j) sq[i][j] += gamma * x[i] * x[j];
        }
    }
};

// The component from its sums, or false when it has too few frames.
bool TrainFromSums(const TrainAccumulator& a, double total, int n, double floor, TrainGaussian& g) {
    // Returns before g is touched, so a thin component keeps its old values until it is split
    // over. It also prevents a division by a total of zero.
    if (a.occ < kTrainThinFrames) return false;
    g.weight = a.occ / total;
    for (int i = 0; i < n; ++i) g.mean[i] = a.sum[i] / a.occ;
    // Mean of the products minus product of the means. With half the values at 1 and half at 3,
    // the mean is 2, the mean square 5 and the variance 1.
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) g.cov[i][j] = g.cov[j][i] = a.sq[i][j] / a.occ - g.mean[i] * g.mean[j];
    TrainFinish(g, n, floor);
    return true;
}

// Replaces every thin one of the first count components by one half of the heaviest, moved
// apart along its main axis.
void TrainSplitThin(TrainGaussian* mix, const bool* usable, int n, double floor, int count = kTrainComponents) {
    for (int m = 0; m < count; ++m) {
        if (usable[m]) continue;
        int heaviest = -1;
        // Slots below m count as well, because they have been refilled by now. If no slot is
        // usable, slot 0 keeps its values and the later ones are split from it.
        for (int k = 0; k < count; ++k)
            if ((usable[k] || k < m) && (heaviest < 0 || mix[k].weight > mix[heaviest].weight)) heaviest = k;
        if (heaviest < 0) continue;
        TrainGaussian& h = mix[heaviest];
        TrainMatrix a, v;
        double values[kTrainMaxWidth];
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) a[i][j] = h.cov[i][j];
        TrainEigen(a, n, values, v);
        int axis = 0;
        for (int k = 1; k < n; ++k)
            if (values[k] > values[axis]) axis = k;
        const double step = kTrainSplitOffset * std::sqrt(std::max(values[axis], floor));
        // The weight is halved before the copy, so the two halves together keep the old weight.
        h.weight *= 0.5;
        mix[m] = h;
        // The halves move apart by 0.2 standard deviations each way; with equal means they would
        // get equal shares of each frame and never separate.
        for (int i = 0; i < n; ++i) {
            mix[m].mean[i] += step * v[i][axis];
            h.mean[i] -= step * v[i][axis];
        }
        // Both need a new constant because their weight changed.
        TrainFinish(h, n, floor);
        TrainFinish(mix[m], n, floor);
    }
    // The thin components' share goes to all the others.
    double sum = 0.0;
    // Weights of 0.6, 0.35 and a thin 0.05 become 0.3, 0.35 and 0.3 after the split. Their sum is
    // 0.95, so they are scaled to about 0.316, 0.368 and 0.316.
    for (int m = 0; m < count; ++m) sum += mix[m].weight;
    if (sum > 0.0 && std::abs(sum - 1.0) > 1e-12)
        for (int m = 0; m < count; ++m) {
            const double old = mix[m].weight;
            mix[m].weight /= sum;
            // The shape is unchanged, so swapping the old log weight for the new one is enough.
            mix[m].logConst += std::log(mix[m].weight) - std::log(std::max(old, 1e-30));
        }
}

// Runs task(0) to task(count - 1), each once, with the workers drawing indices from a shared
// counter. The order is not fixed, so tasks must not depend on each other, and an exception that
// leaves a task on a pool thread ends the program.
template <typename Task>
void TrainParallel(int count, int threads, const Task& task) {
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int i; (i = next++) < count;) task(i);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is a worker too: 4 threads for 8 tasks start 3 more.
    // Zero or negative threads leave the caller to do it all.
    for (int t = 1; t < std::max(1, std::min(threads, count)); ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
}

// The per-class training.
class TrainClassTrainer {
public:
    // Frames and floors are borrowed and must outlive the trainer. The class index goes into the
    // seed, so the random draws do not depend on which thread runs the class. With growing
    // switched on, training starts from one component, otherwise from the full number.
    TrainClassTrainer(const TrainFrames& data, int cls, const double* floors, const TrainOptions& options)
        : m_data(data), m_cls(cls), m_floors(floors), m_random(options.seed * 1000003ULL + std::uint64_t(cls)),
          m_minSegment(std::max(kTrainStates, options.minSegment)), m_active(options.growEvery > 0 ? 1 : kTrainComponents) {
        for (std::size_t i = 0; i < data.segments.size(); ++i)
            if (data.segments[i].cls == cls) m_segments.push_back(i);
    }

    // Must run before the first Pass, which needs mixtures and stay probabilities to align with.
    // Short segments are used here too, though Pass leaves them out of its sums.
    void Initialise() {
        std::vector<std::uint8_t> states;
        std::vector<const float*> points[kTrainStates];
        for (const std::size_t si : m_segments) {
            const TrainSegment& seg = m_data.segments[si];
            Thirds(seg.length, states);
            for (int t = 0; t < seg.length; ++t) points[states[t]].push_back(m_data.Frame(seg.first + std::size_t(t)));
        }
        for (int j = 0; j < kTrainStates; ++j)
            for (int s = 0; s < kTrainStreams; ++s) {
                if (m_active == kTrainComponents) {
                    KMeans(points[j], s, m_model.mix[j][s]);
                    continue;
                }
                // One component of all the state's frames; the others wait for their splits.
                const int n = kTrainStreamWidth[s], off = kTrainStreamOffset[s];
                TrainAccumulator all;
                for (const float* p : points[j]) all.Add(p + off, n, 1.0);
                // Raises the count to the least TrainFromSums accepts, so a state with few frames
                // still gets a component. Without frames its mean is zero and its covariance is
                // the floor. Count and total are equal, so the weight is 1.
                all.occ = std::max(all.occ, kTrainThinFrames);
                TrainGaussian* mix = m_model.mix[j][s];
                (void)TrainFromSums(all, all.occ, n, m_floors[s], mix[0]);
                for (int m = 1; m < kTrainComponents; ++m) mix[m] = TrainGaussian{};
            }
        CountTransitions(true);
    }

    // Adds one component to every state and stream by splitting the heaviest; false when all
    // are in use.
    bool Grow() {
        if (m_active >= kTrainComponents) return false;
        ++m_active;
        for (int j = 0; j < kTrainStates; ++j)
            for (int s = 0; s < kTrainStreams; ++s) {
                bool usable[kTrainComponents];
                // Marks just the newest slot as thin, so the split fills that one and leaves the
                // rest in place.
                for (int m = 0; m < kTrainComponents; ++m) usable[m] = m < m_active - 1;
                TrainSplitThin(m_model.mix[j][s], usable, kTrainStreamWidth[s], m_floors[s], m_active);
            }
        return true;
    }

    // One segmental pass; returns the mean log likelihood per frame of the alignment.
    double Pass() {
        // One flat array indexed by state, stream and component; logs has the same layout with the
        // frame in front.
        std::vector<TrainAccumulator> acc(kTrainStates * kTrainStreams * kTrainComponents);
        std::vector<double> logs, stateLogs;
        std::vector<std::uint8_t> states;
        double total = 0.0;
        std::size_t frames = 0;
        m_stays.assign(kTrainStates, 0.0);
        m_leaves.assign(kTrainStates, 0.0);
        for (const std::size_t si : m_segments) {
            const TrainSegment& seg = m_data.segments[si];
            const int T = seg.length;
            // The buffer is reused between segments, so slots beyond m_active may hold old values
            // and must not be read.
            logs.resize(std::size_t(T) * kTrainStates * kTrainStreams * kTrainComponents);
            stateLogs.resize(std::size_t(T) * kTrainStates);
            for (int t = 0; t < T; ++t) {
                const float* x = m_data.Frame(seg.first + std::size_t(t));
                for (int j = 0; j < kTrainStates; ++j) {
                    double sum = 0.0;
                    for (int s = 0; s < kTrainStreams; ++s) {
                        double* l = &logs[((std::size_t(t) * kTrainStates + j) * kTrainStreams + s) * kTrainComponents];
                        for (int m = 0; m < m_active; ++m)
                            l[m] = TrainLogGaussian(m_model.mix[j][s][m], x + kTrainStreamOffset[s], kTrainStreamWidth[s]);
                        // Streams are treated as independent, so their log likelihoods add up to
                        // the state's.
                        sum += TrainLogSum(l, m_active);
                    }
                    stateLogs[std::size_t(t) * kTrainStates + j] = sum;
                }
            }
            total += Align(T, stateLogs, states);
            frames += std::size_t(T);
            // Segments below the minimum length count in the score but not in the new parameters.
            for (int t = 0; t < T && T >= m_minSegment; ++t) {
                const int j = states[t];
                const float* x = m_data.Frame(seg.first + std::size_t(t));
                for (int s = 0; s < kTrainStreams; ++s) {
                    const double* l = &logs[((std::size_t(t) * kTrainStates + j) * kTrainStreams + s) * kTrainComponents];
                    const double norm = TrainLogSum(l, m_active);
                    for (int m = 0; m < m_active; ++m) {
                        // The shares of one frame add up to 1 within a stream. Shares up to 1e-6
                        // are skipped, which saves the costly matrix sum for hardly any change.
                        const double gamma = std::exp(l[m] - norm);
                        if (gamma > 1e-6)
                            acc[(j * kTrainStreams + s) * kTrainComponents + m].Add(x + kTrainStreamOffset[s], kTrainStreamWidth[s], gamma);
                    }
                }
            }
            if (T >= m_minSegment) AddTransitions(states);
        }
        for (int j = 0; j < kTrainStates; ++j)
            for (int s = 0; s < kTrainStreams; ++s) {
                const int n = kTrainStreamWidth[s];
                double sum = 0.0;
                // The weights are shares of this state's and stream's total, so they are worked
                // out for each pair separately.
                for (int m = 0; m < m_active; ++m) sum += acc[(j * kTrainStreams + s) * kTrainComponents + m].occ;
                bool usable[kTrainComponents];
                for (int m = 0; m < m_active; ++m)
                    usable[m] = TrainFromSums(acc[(j * kTrainStreams + s) * kTrainComponents + m], sum, n, m_floors[s], m_model.mix[j][s][m]);
                TrainSplitThin(m_model.mix[j][s], usable, n, m_floors[s], m_active);
            }
        // Comes after the loop over segments because Align reads the old stay values.
        SetStays();
        return frames == 0 ? 0.0 : total / double(frames);
    }

    [[nodiscard]] const TrainClassModel& Model() const { return m_model; }

private:
    // Splits a segment evenly by integer division. With three states, 7 frames give 0 0 0 1 1 2 2,
    // while 2 frames give 0 1 and leave the last state out.
    static void Thirds(int length, std::vector<std::uint8_t>& states) {
        states.resize(std::size_t(length));
        for (int t = 0; t < length; ++t) states[std::size_t(t)] = static_cast<std::uint8_t>(std::min(kTrainStates - 1, kTrainStates * t / length));
    }

    // Viterbi through the three states, entering the first at frame 0 and leaving the last after
    // frame T - 1; a segment too short for that keeps its thirds. Returns the path's score.
    double Align(int T, const std::vector<double>& b, std::vector<std::uint8_t>& states) {
        // A path moves at most one state per frame, so fewer frames than states cannot reach the
        // end. Such a segment is scored without transitions.
        if (T < kTrainStates) {
            Thirds(T, states);
            double sum = 0.0;
            for (int t = 0; t < T; ++t) sum += b[std::size_t(t) * kTrainStates + states[std::size_t(t)]];
            return sum;
        }
        const double none = -std::numeric_limits<double>::infinity();
        std::vector<double> delta(std::size_t(T) * kTrainStates, none);
        std::vector<std::uint8_t> back(std::size_t(T) * kTrainStates, 0);
        double stay[kTrainStates], move[kTrainStates];
        for (int j = 0; j < kTrainStates; ++j) stay[j] = std::log(m_model.stay[j]), move[j] = std::log(1.0 - m_model.stay[j]);
        // The other states keep minus infinity at frame 0, which forces the path to enter through
        // the first.
        delta[0] = b[0];
        for (int t = 1; t < T; ++t)
            for (int j = 0; j < kTrainStates; ++j) {
                const double fromSame = delta[std::size_t(t - 1) * kTrainStates + j] + stay[j];
                const double fromPrev = j > 0 ? delta[std::size_t(t - 1) * kTrainStates + j - 1] + move[j - 1] : none;
                // A tie stays in the same state.
                const bool moved = fromPrev > fromSame;
                delta[std::size_t(t) * kTrainStates + j] = (moved ? fromPrev : fromSame) + b[std::size_t(t) * kTrainStates + j];
                back[std::size_t(t) * kTrainStates + j] = static_cast<std::uint8_t>(moved ? j - 1 : j);
            }
        states.resize(std::size_t(T));
        int j = kTrainStates - 1;
        // The path must end in the last state, even if another scores better there, and pays for
        // leaving it.
        const double score = delta[std::size_t(T - 1) * kTrainStates + j] + move[j];
        for (int t = T - 1; t >= 0; --t) {
            states[std::size_t(t)] = static_cast<std::uint8_t>(j);
            // The predecessor is read after the state is stored; the value read at frame 0 is not
            // used.
            j = back[std::size_t(t) * kTrainStates + j];
        }
        return score;
    }

    // Needs a path that visits each state, since one departure is counted for each. The path 0 0 0
    // 1 1 2 2 adds stays of 2, 1, 1 and leaves of 1, 1, 1, hence stay probabilities of 0.667, 0.5
    // and 0.5.
    void AddTransitions(const std::vector<std::uint8_t>& states) {
        for (std::size_t t = 0; t + 1 < states.size(); ++t)
            if (states[t] == states[t + 1]) m_stays[states[t]] += 1.0;
        for (int j = 0; j < kTrainStates; ++j) m_leaves[std::size_t(j)] += 1.0;
    }

    void CountTransitions(bool thirds) {
        m_stays.assign(kTrainStates, 0.0);
        m_leaves.assign(kTrainStates, 0.0);
        std::vector<std::uint8_t> states;
        for (const std::size_t si : m_segments) {
            const TrainSegment& seg = m_data.segments[si];
            // A segment with fewer frames than states would miss a state and break the count of
            // departures.
            if (seg.length < kTrainStates || !thirds) continue;
            Thirds(seg.length, states);
            AddTransitions(states);
        }
        SetStays();
    }

    void SetStays() {
        for (int j = 0; j < kTrainStates; ++j) {
            const double all = m_stays[std::size_t(j)] + m_leaves[std::size_t(j)];
            // With no counts at all the state gets 0.5, so Align still has usable values.
            m_model.stay[j] = all > 0 ? std::clamp(m_stays[std::size_t(j)] / all, kTrainMinStay, kTrainMaxStay) : 0.5;
        }
    }

    // Seeded k-means (k-means++ start) of the stream's values of the points; the clusters become
    // the first components.
    void KMeans(const std::vector<const float*>& points, int s, TrainGaussian* mix) {
        // Points are whole frames; off selects this stream's values in them.
        const int n = kTrainStreamWidth[s], off = kTrainStreamOffset[s];
        const std::size_t count = points.size();
        double centres[kTrainComponents][kTrainMaxWidth] = {};
        const auto dist = [&](const float* p, const double* c) {
            double d = 0.0;
            for (int i = 0; i < n; ++i) d += (p[off + i] - c[i]) * (p[off + i] - c[i]);
            return d;
        };
        std::vector<double> nearest(count, std::numeric_limits<double>::infinity());
        // With no points the centres stay zero, and the test also guards the remainder by count.
        for (int k = 0; k < kTrainComponents && count > 0; ++k) {
            std::size_t pick = 0;
            if (k == 0) {
                pick = std::size_t(m_random.Next() % count);
            } else {
                double total = 0.0;
                for (const double d : nearest) total += d;
                // Draws a point with a chance proportional to its squared distance from the
                // nearest centre, so the starts spread out. For distances 0, 4 and 12 and a draw
                // of 0.5 the target is 8, which falls to 4 after the second point, so the third is
                // picked. The bound on pick makes the last point the fallback.
                double target = m_random.Uniform() * total;
                for (pick = 0; pick + 1 < count && (target -= nearest[pick]) > 0; ++pick) {}
            }
            for (int i = 0; i < n; ++i) centres[k][i] = points[pick][off + i];
            for (std::size_t p = 0; p < count; ++p) nearest[p] = std::min(nearest[p], dist(points[p], centres[k]));
        }
        std::vector<std::uint8_t> owner(count, 0);
        for (int round = 0; round < kTrainKMeansRounds; ++round) {
            double sums[kTrainComponents][kTrainMaxWidth] = {};
            double counts[kTrainComponents] = {};
            for (std::size_t p = 0; p < count; ++p) {
                int best = 0;
                double bestD = dist(points[p], centres[0]);
                for (int k = 1; k < kTrainComponents; ++k)
                    if (const double d = dist(points[p], centres[k]); d < bestD) bestD = d, best = k;
                owner[p] = static_cast<std::uint8_t>(best);
                counts[best] += 1.0;
                for (int i = 0; i < n; ++i) sums[best][i] += points[p][off + i];
            }
            for (int k = 0; k < kTrainComponents; ++k)
                if (counts[k] > 0)
                    for (int i = 0; i < n; ++i) centres[k][i] = sums[k][i] / counts[k];
        }
        std::vector<TrainAccumulator> acc(kTrainComponents);
        // The clusters are the owners found in the last round; each point counts fully for one
        // component.
        for (std::size_t p = 0; p < count; ++p) acc[owner[p]].Add(points[p] + off, n, 1.0);
        bool usable[kTrainComponents];
        for (int m = 0; m < kTrainComponents; ++m) usable[m] = TrainFromSums(acc[std::size_t(m)], double(count), n, m_floors[s], mix[m]);
        if (std::none_of(usable, usable + kTrainComponents, [](bool u) { return u; })) {
            // Too few frames for any component: one broad component, split.
            TrainAccumulator all;
            for (std::size_t p = 0; p < count; ++p) all.Add(points[p] + off, n, 1.0);
            // As in Initialise, this guarantees that slot 0 is usable, so the split below has a
            // component to fill the others from.
            all.occ = std::max(all.occ, kTrainThinFrames);
            usable[0] = TrainFromSums(all, all.occ, n, m_floors[s], mix[0]);
        }
        TrainSplitThin(mix, usable, n, m_floors[s]);
    }

    const TrainFrames& m_data;
    int m_cls;
    // One eigenvalue floor per stream.
    const double* m_floors;
    TrainRandom m_random;
    int m_minSegment;
    int m_active;  // components in use
    std::vector<std::size_t> m_segments;
    TrainClassModel m_model;
    // Transition counts, cleared at the start of a count or pass and turned into stay
    // probabilities by SetStays.
    std::vector<double> m_stays, m_leaves;
};

}  // namespace

// Classes 7 7 0 0 0 become two segments, of 2 and 3 frames. A run ends with its chunk, even if the
// next chunk goes on with the same class, because sound from two chunks need not be continuous.
void TrainFrames::Add(const TrainChunk& chunk) {
    // Taken before the insertion, so that segment starts index the joint frame list.
    const std::size_t base = FrameCount();
    frames.insert(frames.end(), chunk.frames.begin(), chunk.frames.end());
    for (int t = 0; t < chunk.FrameCount();) {
        int end = t + 1;
        while (end < chunk.FrameCount() && chunk.classes[std::size_t(end)] == chunk.classes[std::size_t(t)]) ++end;
        segments.push_back({base + std::size_t(t), end - t, chunk.classes[std::size_t(t)]});
        t = end;
    }
}

// Needs at least one frame, because the means divide by the count. The result is in class order,
// and the local floors outlive the trainers that point to them.
std::vector<TrainClassModel> TrainAllModels(const TrainFrames& data, const TrainOptions& options) {
    // Eigenvalue floors from the global variance of each stream.
    double floors[kTrainStreams];
    const std::size_t count = data.FrameCount();
    for (int s = 0; s < kTrainStreams; ++s) {
        double trace = 0.0;
        for (int i = 0; i < kTrainStreamWidth[s]; ++i) {
            double sum = 0.0, sq = 0.0;
            for (std::size_t f = 0; f < count; ++f) {
                const double x = data.Frame(f)[kTrainStreamOffset[s] + i];
                sum += x, sq += x * x;
            }
            const double mean = sum / double(count);
            trace += sq / double(count) - mean * mean;
        }
        // The average variance of the stream times the option: variances 1, 2 and 3 average 2, so
        // a factor of 0.01 gives a floor of 0.02.
        floors[s] = options.floor * trace / kTrainStreamWidth[s];
    }
    std::vector<std::unique_ptr<TrainClassTrainer>> trainers;
    for (int c = 0; c < kTrainClasses; ++c) trainers.push_back(std::make_unique<TrainClassTrainer>(data, c, floors, options));
    TrainParallel(kTrainClasses, options.threads, [&](int c) { trainers[std::size_t(c)]->Initialise(); });
    for (int pass = 1; pass <= options.passes; ++pass) {
        double scores[kTrainClasses];
        // Each task writes its own element of scores, so no lock is needed, and printing waits
        // until the tasks are joined.
        TrainParallel(kTrainClasses, options.threads, [&](int c) { scores[c] = trainers[std::size_t(c)]->Pass(); });
        std::printf("pass %d: log likelihood per frame", pass);
        for (int c = 0; c < kTrainClasses; ++c) std::printf(" %c %.2f", kTrainClassLetters[c], scores[c]);
        std::printf("\n");
        std::fflush(stdout);
        // With growEvery at 2, components are added after passes 2, 4, 6 and so on.
        if (options.growEvery > 0 && pass % options.growEvery == 0)
            TrainParallel(kTrainClasses, options.threads, [&](int c) { (void)trainers[std::size_t(c)]->Grow(); });
    }
    // Components still waiting at the end are split off without a pass of their own.
    TrainParallel(kTrainClasses, options.threads, [&](int c) {
        // Fills the remaining slots, since TrainDefinitionFloats writes the full number of
        // components. With growEvery at 0 the first call already returns false.
        while (trainers[std::size_t(c)]->Grow()) {}
    });
    std::vector<TrainClassModel> models;
    for (const auto& trainer : trainers) models.push_back(trainer->Model());
    return models;
}

// The order of the values is the format, so nothing may be moved or left out. Means and weights
// are written as they are, and covariances as their inverses; logConst is not written.
std::vector<float> TrainDefinitionFloats(const TrainClassModel& model) {
    // begin, 5 states, 4 streams of 8 8 8 3, vector size 27, full covariances, no durations,
    // MFCC_E_D_A
    std::vector<float> f{0, 4, 5, 5, 4, 8, 8, 8, 3, 6, 27, 12, 7, 500};
    for (int j = 0; j < kTrainStates; ++j) {
        // State numbers start at 2 because state 1 is the entry, which has no mixtures; streams
        // and components count from 1.
        f.insert(f.end(), {14, float(j + 2), 3, 7, 7, 7, 7, 18, 4, 1, 1, 1, 1});
        for (int s = 0; s < kTrainStreams; ++s) {
            const int n = kTrainStreamWidth[s];
            f.insert(f.end(), {17, float(s + 1)});
            for (int m = 0; m < kTrainComponents; ++m) {
                const TrainGaussian& g = model.mix[j][s][m];
                f.insert(f.end(), {16, float(m + 1), float(g.weight), 19, float(n)});
                for (int i = 0; i < n; ++i) f.push_back(float(g.mean[i]));
                f.insert(f.end(), {21, float(n)});
                // The upper triangle row by row: 36 values for a width of 8, 6 for a width of 3.
                for (int r = 0; r < n; ++r)
                    for (int c = r; c < n; ++c) f.push_back(float(g.inv[r][c]));
            }
        }
    }
    // The last five values are the entry state's row, which leads to the first emitting state with
    // probability 1.
    f.insert(f.end(), {26, 5, 0, 1, 0, 0, 0});
    for (int j = 0; j < kTrainStates; ++j) {
        for (int k = 0; k < 5; ++k) {
            const int to = k - 1;  // emitting index of column k
            // A stay of 0.6 in the first state gives the row 0, 0.6, 0.4, 0, 0. For the last state
            // the remainder falls in the exit column.
            f.push_back(to == j ? float(model.stay[j]) : to == j + 1 ? float(1.0 - model.stay[j]) : 0.0f);
        }
    }
    // The exit state's row is zero, as nothing follows it.
    f.insert(f.end(), {0, 0, 0, 0, 0});
    f.insert(f.end(), {2, 29});
    return f;
}
