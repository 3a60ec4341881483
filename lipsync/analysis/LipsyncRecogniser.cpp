/*
 * Turns one chunk of samples into labels. The features are computed into a SpeechData block,
 * checked against what the loaded models expect and fed one observation at a time to the decoder,
 * which adds its labels at the last frame. The recogniser object has no data of its own: making it
 * fills the process-wide decoder state, so it has to exist before the check and the frame loop
 * read that state.
 */
#include "lipsync/analysis/LipsyncRecogniser.h"

#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/analysis/LipsyncBuiltInDataProvider.h"
#include "lipsync/decoder/LipsyncDecoder.h"
#include "lipsync/decoder/LipsyncDecoderState.h"
#include "lipsync/frontend/LipsyncFeatures.h"
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/frontend/LipsyncSpeechIO.h"
#include "lipsync/frontend/SpeechData.h"
#include "lipsync/models/LipsyncNames.h"

#include "scene/CLipSyncProgressCallBack.h"

#include <cerrno>
#include <memory>

namespace {

constexpr int kIncompatibleData = 24;  // the recogniser's error code for data the models cannot read

std::unique_ptr<LipsyncRecogniser>& instance() {
    static std::unique_ptr<LipsyncRecogniser> recogniser;
    return recogniser;
}

// Frees the chunk's feature block and the decoder's records of the chunk, however it ends.
class ChunkCleanup {
public:
    explicit ChunkCleanup(SpeechData& data) : m_data(data) {}
    ChunkCleanup(const ChunkCleanup&) = delete;
    ChunkCleanup& operator=(const ChunkCleanup&) = delete;
    ~ChunkCleanup() {
        LipsyncFree(m_data.data);
        m_data.data = nullptr;
        FreePLRs();
    }

private:
    SpeechData& m_data;
};

void checkData(const SpeechData& data) {
    // sampSize counts bytes and vecSize 4-byte floats: 156 bytes match a vector size of 39.
    if (data.sampSize / 4 != DecoderState().vecSize)
        ReportFatalError(kIncompatibleData, "CheckData: Incompatible Vec Size in file %s", "dummy");
    if (data.sampKind != DecoderState().parmKind)
        ReportFatalError(kIncompatibleData, "CheckData: Incompatible Sample Kind in file %s", "dummy");
}

}  // namespace

LipsyncRecogniser::LipsyncRecogniser() {
    static const char* const kArguments[] = {"nul", ""};
    SetShellArgs(1, kArguments);
    // Has to come before Initialise: ReadBigram refuses a name whose cell already has a bigram
    // index, so cells left from an earlier set-up would be reported as duplicates.
    ResetNameTable();
    Initialise("reclist", "network", "bigram", LipsyncBuiltInDataProvider());
}

LipsyncRecogniser::~LipsyncRecogniser() = default;

LipsyncRecogniser& LipsyncRecogniser::Get() {
    // When the constructor throws, the pointer stays empty and the next call tries again.
    if (!instance()) instance() = std::make_unique<LipsyncRecogniser>();
    return *instance();
}

void LipsyncRecogniser::EndRun() noexcept { instance().reset(); }

int MatchBuffer(SpeechData& data, std::vector<LipsyncLabel>& labels, CLipSyncProgressCallBack* callback) {
    SpOpen(data);
    checkData(data);
    SetObservationPeriod(data.sampPeriod);
    InitModels();
    const int n = data.nSamples;
    if (callback != nullptr) callback->StartPart(n);
    for (int t = 1; t <= n; ++t) {
        // The decoder counts frames from 1, the block from 0: frame 1 reads observation 0.
        ReadObservation(data, t - 1, DecoderObservation());
        DecodeFrame(t, n, labels);
        if (callback != nullptr && !callback->Progress(t)) return -1;
    }
    CloseSpeechData(data);
    return 0;
}

int LipsyncRecogniseBuffer(const std::int16_t* samples, int byteCount, std::vector<LipsyncLabel>& labels,
                           CLipSyncProgressCallBack* callback) {
    errno = 0;
    (void)LipsyncRecogniser::Get();
    SpeechData data;
    // Declared after `data` so that it is destroyed first, and before ComputeFeatures so that a
    // failure there is cleaned up too.
    ChunkCleanup cleanup(data);
    ComputeFeatures(samples, byteCount, data);
    labels.clear();
    return MatchBuffer(data, labels, callback);
}
