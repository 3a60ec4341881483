/*
 * Scores trained models by running the lip-sync recogniser over held-out audio and comparing its
 * labels with reference classes. TrainEvaluate keeps one TrainRecogniserRun for the whole list of
 * chunks; its constructor does the set-up that Recognise relies on. The labels of a chunk are
 * compared twice, as classes per 10-ms frame and as codes at 24 frames a second. Times and counts
 * add up over the chunks and become ratios at the end.
 */
#include "lipsync/training/TrainEvaluate.h"

#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/decoder/LipsyncDecoder.h"
#include "lipsync/decoder/LipsyncDecoderState.h"
#include "lipsync/frontend/LipsyncFeatures.h"
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/frontend/LipsyncSpeechIO.h"
#include "lipsync/frontend/SpeechData.h"
#include "lipsync/models/LipsyncNames.h"
#include "lipsync/training/TrainCorpus.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <time.h>

namespace {

constexpr float kTrainEvaluationFps = 24.0f;
constexpr std::int64_t kTrainFramePeriod = 100000;  // 10 ms in 100-ns units

double TrainSecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Processor time of the calling thread: what one core spends, whatever else the machine runs.
double TrainThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The search covers just the first eight characters, so the string's closing zero is not matched;
// a letter outside them, such as 'H', counts as rest.
int TrainClassOfLetter(int letter) {
    const char* at = std::char_traits<char>::find(kTrainClassLetters, kTrainClasses, static_cast<char>(letter));
    return at == nullptr ? kTrainRestClass : static_cast<int>(at - kTrainClassLetters);
}

}  // namespace

// A stored item hides the base class's item of the same name; other names go on to the base class.
void TrainModelProvider::Open(const char* name, std::istringstream& stream) const {
    if (const auto it = m_items.find(name); it != m_items.end()) {
        stream.str(it->second);
        return;
    }
    LipsyncDataProvider::Open(name, stream);
}

struct TrainRecogniserRun::Manager {
    LipsyncMemoryManager manager;
};

// The manager is made in the initialiser list, so it exists before the set-up calls of the body.
TrainRecogniserRun::TrainRecogniserRun(const LipsyncDataProvider& provider) : m_manager(new Manager) {
    try {
        static const char* const kArguments[] = {"nul", ""};
        SetShellArgs(1, kArguments);
        ResetNameTable();
        Initialise("reclist", "network", "bigram", provider);
    } catch (...) {
        // No destructor runs for an object whose constructor throws, so the manager is freed here.
        delete m_manager;
        throw;
    }
}

TrainRecogniserRun::~TrainRecogniserRun() { delete m_manager; }

std::vector<LipsyncLabel> TrainRecogniserRun::Recognise(const std::vector<std::int16_t>& samples, double& frontEndSeconds) {
    const double start = TrainThreadSeconds();
    SpeechData data;
    // The length is given in bytes, two for each 16-bit sample.
    ComputeFeatures(samples.data(), static_cast<int>(2 * samples.size()), data);
    SpOpen(data);
    frontEndSeconds += TrainThreadSeconds() - start;
    // The size is in bytes and a value is a 4-byte float, so 108 bytes make 27 values. The data is
    // closed before the throw, as nothing later would do it.
    if (data.sampSize / 4 != DecoderState().vecSize || data.sampKind != DecoderState().parmKind) {
        CloseSpeechData(data);
        throw std::runtime_error("the front end's vectors do not fit the models");
    }
    std::vector<LipsyncLabel> labels;
    SetObservationPeriod(data.sampPeriod);
    InitModels();
    const int n = data.nSamples;
    // The decoder counts frames from 1 and the speech data from 0, hence t - 1.
    for (int t = 1; t <= n; ++t) {
        ReadObservation(data, t - 1, DecoderObservation());
        DecodeFrame(t, n, labels);
    }
    FreePLRs();
    CloseSpeechData(data);
    return labels;
}

// Each label is held back until the next one arrives. Both ends are cut to whole frames from the
// running total, so rounding does not pile up and a label starts where the one before ended. Three
// labels of 100 ms at 24 fps end at 2.4, 4.8 and 7.2, so they fill frames 0-1, 2-3 and 4-6.
std::vector<int> TrainLabelsToFrames(const std::vector<LipsyncLabel>& labels, float fps) {
    std::vector<int> codes;
    std::int64_t total = 0;
    int pendingStart = -1, pendingEnd = -1, pendingCode = 0;
    const auto emit = [&] {
        for (int i = pendingStart; i < pendingEnd; ++i) codes.push_back(pendingCode);
    };
    for (const LipsyncLabel& label : labels) {
        const auto s = static_cast<int>(static_cast<double>(total) * 1e-7 * static_cast<double>(fps));
        const auto e = static_cast<int>(static_cast<double>(total + label.duration) * 1e-7 * static_cast<double>(fps));
        total += label.duration;
        // 'A' is 65 and gives 1; 'X' is taken as 'H' and gives 8.
        int code = (label.letter == 'X' ? 'H' : label.letter) - 64;
        if (code > 8) code = 0;
        // A label that starts in the same frame as the held one replaces it; no frame is lost,
        // because the held one then spans none.
        if (s != pendingStart && e > 0) emit();
        pendingStart = s, pendingEnd = e, pendingCode = code;
    }
    // The last label has no successor to release it.
    if (!labels.empty()) emit();
    return codes;
}

// Durations are cut to whole frames: 250000 units give two entries.
std::vector<int> TrainLabelClasses(const std::vector<LipsyncLabel>& labels) {
    std::vector<int> classes;
    for (const LipsyncLabel& label : labels)
        classes.insert(classes.end(), static_cast<std::size_t>(label.duration / kTrainFramePeriod), TrainClassOfLetter(label.letter));
    return classes;
}

TrainEvaluation TrainEvaluate(const LipsyncDataProvider& provider, const std::vector<TrainHeldOutChunk>& chunks) {
    TrainEvaluation result;
    long long frames = 0, agree = 0, restAgree = 0, animation = 0, animationAgree = 0;
    TrainRecogniserRun run(provider);
    for (const TrainHeldOutChunk& chunk : chunks) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = TrainThreadSeconds();
        const std::vector<LipsyncLabel> labels = run.Recognise(chunk.samples, result.frontEndSeconds);
        // This time includes the front end, which Recognise also adds to frontEndSeconds, so the
        // two figures overlap.
        result.recogniserSeconds += TrainThreadSeconds() - cpuStart;
        result.recogniserWallSeconds += TrainSecondsSince(start);
        result.audioSeconds += static_cast<double>(chunk.samples.size()) / 8000.0;
        const std::vector<int> hyp = TrainLabelClasses(labels);
        // The two tracks may differ in length; the frames they share are compared.
        const std::size_t n = std::min(hyp.size(), chunk.classes.size());
        for (std::size_t t = 0; t < n; ++t) {
            const int r = chunk.classes[t], h = hyp[t];
            ++result.confusion[r][h];
            ++frames;
            agree += r == h;
            // 'A' heard as 'B' counts as agreement here, since both are speech.
            restAgree += (r == kTrainRestClass) == (h == kTrainRestClass);
        }
        // The animation frames: the reference track is the reference classes as labels, turned
        // into codes the same way.
        const std::vector<int> codes = TrainLabelsToFrames(labels, kTrainEvaluationFps);
        std::vector<LipsyncLabel> referenceLabels;
        for (std::size_t t = 0; t < chunk.classes.size(); ++t) {
            const int letter = kTrainClassLetters[chunk.classes[t]];
            if (referenceLabels.empty() || referenceLabels.back().letter != letter) referenceLabels.push_back({letter, 0});
            referenceLabels.back().duration += kTrainFramePeriod;
        }
        const std::vector<int> reference = TrainLabelsToFrames(referenceLabels, kTrainEvaluationFps);
        const auto matches = [&](int code, std::size_t k) { return k < reference.size() && reference[k] == code; };
        for (std::size_t k = 0; k < codes.size(); ++k) {
            ++animation;
            // A slip of one animation frame either way is accepted. The lambda checks its index,
            // so k + 1 may lie past the reference.
            if (matches(codes[k], k) || (k > 0 && matches(codes[k], k - 1)) || matches(codes[k], k + 1)) ++animationAgree;
        }
    }
    result.frameAgreement = frames == 0 ? 0.0 : double(agree) / double(frames);
    result.restAgreement = frames == 0 ? 0.0 : double(restAgree) / double(frames);
    result.animationAgreement = animation == 0 ? 0.0 : double(animationAgree) / double(animation);
    return result;
}
