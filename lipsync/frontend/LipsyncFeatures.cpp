// The speech front end. Per 25 ms frame, 10 ms apart: the energy of the raw samples, then
// pre-emphasis, a Hamming window, the magnitude spectrum of a real FFT, a bank of triangular
// filters equally spaced on the mel scale from 0 to half the sampling rate (each bin shares its
// magnitude between the two channels it lies between), logarithms of the channels floored at
// 1.0, and a DCT to c1 .. c8. The log energy of every frame is then taken relative to the
// loudest. Vectors are stored as floats; sums, logarithms and cosines are taken in double.
// The filter-bank tables live for one chunk; the Hamming table is kept by signal processing.
#include "lipsync/frontend/LipsyncFeatures.h"
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/LipsyncModuleResets.h"
#include "lipsync/Vector.h"
#include "lipsync/frontend/LipsyncParmKinds.h"
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/frontend/LipsyncSigProc.h"
#include "lipsync/frontend/LipsyncSpeechIO.h"
#include "lipsync/frontend/ObservationStreams.h"
#include "lipsync/frontend/SpeechData.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace lipsync_features {

constexpr double kPeriodUnitsPerMs = 10000.0;  // 100-ns units in a millisecond
constexpr double kMelScale = 1127.0;           // mel(f) = 1127 ln(1 + f / 700 Hz)
constexpr double kMelBreakHz = 700.0;
constexpr double kSilentEnergy = 2.45e-308;    // below this a frame counts as silent
constexpr float kSilentLogEnergy = 3.0f;       // the log energy given to a silent frame
constexpr float kChannelFloor = 1.0f;          // channels are floored here before their logarithm

FrontEndSettings g_settings;
FrontEndFrames g_frames;

double Mel(int bin, double resolution) {
    return kMelScale * std::log(1.0 + bin * resolution);
}

// Channel map and weights of the bins 0 .. N/2 - 1 (see MelCentres for the centres).
struct FilterBankTables {
    std::vector<float> centres;
    std::vector<int> loChan;
    std::vector<float> loWt;
};

FilterBankTables BuildFilterBank(const FrontEndFrames& frames, int numChans) {
    FilterBankTables fb;
    fb.centres = MelCentres(frames);
    const int bins = frames.fftSize / 2;
    fb.loChan.resize(static_cast<std::size_t>(bins));
    fb.loWt.resize(static_cast<std::size_t>(bins));
    const auto cf = [&](int c) { return static_cast<double>(fb.centres[static_cast<std::size_t>(c)]); };
    int chan = 1;
    for (int b = 0; b < bins; ++b) {
        const double mel = Mel(b, frames.melResolution);
        while (chan <= numChans + 1 && cf(chan) < mel) ++chan;
        const int c = chan - 1;
        fb.loChan[static_cast<std::size_t>(b)] = c;
        const double weight = c > 0 ? (cf(c + 1) - mel) / (cf(c + 1) - cf(c)) : (cf(1) - mel) / cf(1);
        fb.loWt[static_cast<std::size_t>(b)] = static_cast<float>(weight);
    }
    return fb;
}

// The chunk's work vectors, made once and reused for every frame.
struct FrameWork {
    FrameWork(const FrontEndFrames& frames, int numChans, int numCeps)
        : frame(frames.frameLength), fft(frames.fftSize), fbank(numChans), cepstrum(numCeps + 1) {}
    Vector frame;
    Vector fft;
    Vector fbank;
    Vector cepstrum;
};

float LogEnergy(const Vector& x) {
    double energy = 0.0;
    for (int i = 1; i <= x.Length(); ++i) energy += static_cast<double>(x[i]) * x[i];
    return energy >= kSilentEnergy ? static_cast<float>(std::log(energy)) : kSilentLogEnergy;
}

void AccumulateFilterBank(FrameWork& w, const FilterBankTables& fb) {
    const int numChans = w.fbank.Length();
    for (int k = 1; k <= numChans; ++k) w.fbank[k] = 0.0f;
    for (int b = 1; b < w.fft.Length() / 2; ++b) {
        const double re = w.fft[2 * b + 1];
        const double im = w.fft[2 * b + 2];
        const double m = std::sqrt(re * re + im * im);
        const int c = fb.loChan[static_cast<std::size_t>(b)];
        const double t = fb.loWt[static_cast<std::size_t>(b)] * m;
        if (c > 0) w.fbank[c] = static_cast<float>(w.fbank[c] + t);
        if (c < numChans) w.fbank[c + 1] = static_cast<float>(w.fbank[c + 1] + (m - t));
    }
    for (int k = 1; k <= numChans; ++k) w.fbank[k] = static_cast<float>(std::log(std::max(w.fbank[k], kChannelFloor)));
}

void FilterBankToCepstrum(FrameWork& w, int numCeps) {
    const int n = w.fbank.Length();
    const double scale = std::sqrt(2.0 / n);
    for (int j = 1; j <= numCeps; ++j) {
        double sum = 0.0;
        for (int k = 1; k <= n; ++k) sum += w.fbank[k] * std::cos(std::numbers::pi * j * (k - 0.5) / n);
        w.cepstrum[j] = static_cast<float>(scale * sum);
    }
}

void WaveToMfcc(const SpeechData& wave, int t, FrameWork& w, const FilterBankTables& fb, SpeechData& out) {
    const FrontEndFrames& f = g_frames;
    const int first = t * f.frameShift;
    CopySamples(wave, first, first + f.frameLength - 1, w.frame);
    const float energy = LogEnergy(w.frame);
    if (g_settings.preEmphasis > 0.0f) PreEmphasise(w.frame, g_settings.preEmphasis);
    ApplyHamming(w.frame);
    for (int i = 1; i <= f.fftSize; ++i) w.fft[i] = i <= f.frameLength ? w.frame[i] : 0.0f;
    RealFft(w.fft);
    AccumulateFilterBank(w, fb);
    FilterBankToCepstrum(w, g_settings.numCeps);
    w.cepstrum[g_settings.numCeps + 1] = energy;
    PutSample(out, t, w.cepstrum.Data());
}

}  // namespace lipsync_features

FrontEndSettings& GetFrontEndSettings() {
    return lipsync_features::g_settings;
}

void ResetFrontEndSettings() {
    lipsync_features::g_settings = FrontEndSettings{};
    lipsync_features::g_frames = FrontEndFrames{};
}

const FrontEndFrames& GetFrontEndFrames() {
    return lipsync_features::g_frames;
}

FrontEndFrames SetupFrames(int nSamples) {
    using namespace lipsync_features;
    FrontEndFrames f;
    f.frameLength = static_cast<int>(g_settings.windowMs * kPeriodUnitsPerMs / kFrontEndSamplePeriod);
    f.frameShift = static_cast<int>(g_settings.frameShiftMs * kPeriodUnitsPerMs / kFrontEndSamplePeriod);
    const bool usable = f.frameLength >= 1 && f.frameLength <= kMaxHammingLength && f.frameShift >= 1;
    f.numFrames = usable && nSamples >= f.frameLength ? (nSamples - f.frameLength) / f.frameShift + 1 : 0;
    f.fftSize = 2;
    while (f.fftSize < f.frameLength && f.fftSize <= kMaxHammingLength) f.fftSize *= 2;
    f.melResolution = 1e7 / (static_cast<double>(kFrontEndSamplePeriod) * f.fftSize * kMelBreakHz);
    f.melHigh = Mel(f.fftSize / 2, f.melResolution);
    g_frames = f;
    return f;
}

std::vector<float> MelCentres(const FrontEndFrames& frames) {
    const int numChans = lipsync_features::g_settings.numChans;
    std::vector<float> centres(static_cast<std::size_t>(numChans) + 2, 0.0f);
    for (int c = 1; c <= numChans + 1; ++c)
        centres[static_cast<std::size_t>(c)] = static_cast<float>(static_cast<double>(c) / (numChans + 1) * frames.melHigh);
    return centres;
}

void ComputeFeatures(const void* bytes, int byteCount, SpeechData& out) {
    using namespace lipsync_features;
    SpeechData wave;
    wave.nSamples = std::max(byteCount, 0) / 2;
    wave.sampPeriod = kFrontEndSamplePeriod;
    wave.sampSize = 2;
    wave.dataSize = std::max(byteCount, 0);
    wave.data = const_cast<void*>(bytes);
    const FrontEndFrames frames = SetupFrames(wave.nSamples);
    const int numCeps = g_settings.numCeps;
    const int numChans = g_settings.numChans;
    if (numCeps < 1 || numChans < 1) ReportFatalError(1, "ComputeFeatures: Bad filter bank of %d channels, %d cepstra", numChans, numCeps);
    SpeechData block;
    SpCreate(static_cast<std::int32_t>(static_cast<int>(g_settings.frameShiftMs) * kPeriodUnitsPerMs), 4 * (numCeps + 1),
             static_cast<std::int16_t>(static_cast<int>(ParmKindBase::Mfcc) | kHasEnergy), block);
    try {
        if (frames.numFrames > 0) {
            const FilterBankTables fb = BuildFilterBank(frames, numChans);
            FrameWork work(frames, numChans, numCeps);
            for (int t = 0; t < frames.numFrames; ++t) WaveToMfcc(wave, t, work, fb, block);
        }
        NormaliseEnergy(block);
    } catch (...) {
        CloseSpeechData(block);
        throw;
    }
    out = block;
}

void SpCreate(std::int32_t sampPeriod, std::int32_t sampSize, std::int16_t sampKind, SpeechData& out) {
    void* block = LipsyncAlloc(kSpeechBlockStep);
    if (!block) ReportFatalError(2, "SpCreate: Cannot allocate memory for file data");
    out = SpeechData{};
    out.sampPeriod = sampPeriod;
    out.sampSize = sampSize;
    out.sampKind = sampKind;
    out.format = static_cast<std::int16_t>(SpeechFileFormat::Hmm);
    out.hdrSize = kHmmHeaderSize;
    out.dataSize = kSpeechBlockStep;
    out.data = block;
}

void PutSample(SpeechData& data, int index, const float* vector) {
    const std::int64_t needed = static_cast<std::int64_t>(data.sampSize) * (index + 1);
    if (needed > data.dataSize) {
        const std::int64_t size = std::max(static_cast<std::int64_t>(data.dataSize) + kSpeechBlockStep, needed);
        void* grown = size <= INT32_MAX ? LipsyncRealloc(data.data, static_cast<std::size_t>(size)) : nullptr;
        if (!grown) ReportFatalError(2, "PutSample: Unable to grow data file to %ld bytes", static_cast<long>(size));
        data.data = grown;
        data.dataSize = static_cast<std::int32_t>(size);
    }
    std::memcpy(static_cast<char*>(data.data) + needed - data.sampSize, vector, static_cast<std::size_t>(data.sampSize));
    data.nSamples = std::max(data.nSamples, index + 1);
}

void SpOpen(SpeechData& data) {
    data.format = static_cast<std::int16_t>(GetFileFormat());
    SetTargetKind(Str2SampKind("MFCC_E_D_A"));
    if (!HMMHeaderNumbersValid(data)) ReportFatalError(19, "GetHMMHeaderInfo: Bad Numbers in HMM format header");
    data.hdrSize = kHmmHeaderSize;
    const std::int64_t held = static_cast<std::int64_t>(data.nSamples) * data.sampSize;
    std::int64_t capacity = held;
    const bool convert = BaseParmKind(data.sampKind) != static_cast<std::int16_t>(ParmKindBase::Waveform);
    if (convert) {
        if (BaseParmKind(data.sampKind) == static_cast<std::int16_t>(ParmKindBase::LpDelCep))
            data.sampKind = static_cast<std::int16_t>((data.sampKind & ~kParmBaseMask) | static_cast<int>(ParmKindBase::LpCepstra) | kHasDelta);
        capacity = ConvertedDataSize(data);
    }
    void* block = capacity <= INT32_MAX ? LipsyncAlloc(static_cast<std::size_t>(std::max<std::int64_t>(capacity, 1))) : nullptr;
    if (!block) ReportFatalError(2, "LoadData: Cannot allocate memory for file data");
    if (data.data) std::memcpy(block, data.data, static_cast<std::size_t>(std::min(held, static_cast<std::int64_t>(data.dataSize))));
    LipsyncFree(data.data);
    data.data = block;
    data.dataSize = static_cast<std::int32_t>(capacity);
    if (!convert) return;
    if (data.format == static_cast<std::int16_t>(SpeechFileFormat::Hmm)) ConvertHMMData(data);
    else if (data.format == static_cast<std::int16_t>(SpeechFileFormat::SunAu8)) ExpandMuLaw(data);
    else ReportFatalError(999, "SpOpen: No Convertor for format %s", Format2Str(data.format).c_str());
}

void CopySamples(const SpeechData& wave, int first, int last, Vector& v) {
    std::int16_t sample = 0;
    for (int i = first; i <= last && i - first < v.Length(); ++i) {
        GetSample(wave, i, &sample);
        v[i - first + 1] = static_cast<float>(sample);
    }
}

void PreEmphasise(Vector& v, float k) {
    for (int i = v.Length(); i >= 2; --i) v[i] = static_cast<float>(v[i] - static_cast<double>(k) * v[i - 1]);
    if (v.Length() >= 1) v[1] = static_cast<float>(v[1] * (1.0 - k));
}

void NormaliseEnergy(SpeechData& data) {
    if (data.nSamples <= 0) return;
    const int stride = VectorElements(data);
    const int at = StaticCoefs(data);
    auto* x = static_cast<float*>(data.data);
    float loudest = x[at];
    for (std::ptrdiff_t t = 1; t < data.nSamples; ++t) loudest = std::max(loudest, x[t * stride + at]);
    const double scale = lipsync_features::g_settings.energyScale;
    for (std::ptrdiff_t t = 0; t < data.nSamples; ++t)
        x[t * stride + at] = static_cast<float>((x[t * stride + at] - loudest) * scale + 1.0);
}

void MakeStreams(ObservationStreams& streams, const int* widths) {
    const int count = widths[0];
    if (count > ObservationStreams::kMaxStreams || count < 1)
        ReportFatalError(1000, "MakeStreams: %d streams requested (Max is %d)", count, ObservationStreams::kMaxStreams);
    streams.count = count;
    for (int s = 1; s <= count; ++s) streams.streams[static_cast<std::size_t>(s - 1)] = std::make_unique<Vector>(widths[s]);
}

namespace lipsync_features {

// Moves the element at 1-based position `from` to position `to` (not before it), shifting the
// elements between one place towards the front.
void MoveElement(Vector& v, int from, int to) {
    if (from < 1 || to <= from || to > v.Length()) return;
    const float moved = v[from];
    for (int i = from; i < to; ++i) v[i] = v[i + 1];
    v[to] = moved;
}

}  // namespace lipsync_features

void Vec2Streams(Vector& vector, ObservationStreams& streams, std::int16_t sampKind) {
    const int v = vector.Length();
    const int s = streams.count;
    if ((s == 4 || (s == 3 && !HasAccs(sampKind))) && HasEnergy(sampKind)) {
        const int n = v + HasNullE(sampKind);
        const int block = HasAccs(sampKind) ? n / 3 : n / 2;
        int end = v - 1;
        if (HasAccs(sampKind)) {
            lipsync_features::MoveElement(vector, v - block, v - 1);
            end = v - 2;
        }
        if (!HasNullE(sampKind)) lipsync_features::MoveElement(vector, block, end);
    }
    int total = 0;
    for (int k = 1; k <= s; ++k) total += streams.Stream(k).Length();
    if (total != v) ReportFatalError(999, "Vec2Streams: vec size=%d, total stream size=%d", v, total);
    int next = 1;
    for (int k = 1; k <= s; ++k) {
        Vector& stream = streams.Stream(k);
        for (int i = 1; i <= stream.Length(); ++i) stream[i] = vector[next++];
    }
}

void ReadObservation(const SpeechData& data, int t, ObservationStreams& streams) {
    Vector work(data.sampSize / 4);
    GetSample(data, t, work.Data());
    Vec2Streams(work, streams, data.sampKind);
}

void VectorToObservation(Vector& vector, ObservationStreams& streams, std::int16_t sampKind) {
    Vector work(vector.Length());
    std::memcpy(work.Data(), vector.Data(), sizeof(float) * static_cast<std::size_t>(vector.Length()));
    Vec2Streams(work, streams, sampKind);
}
