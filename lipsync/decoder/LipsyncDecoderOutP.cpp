/*
 * Computes, for one frame, the log output probability of each emitting state (2 to numStates - 1)
 * of the active models and leaves it in the model's bjot array. The kind of the model set picks
 * the route: shared sets go through caches stamped with the frame number, tied sets score each
 * stream's codebook once and then combine its best components with each state's weights, and the
 * rest are computed directly. The caches or codebook arrays are made during set-up, and the caches
 * must be emptied before each chunk because frame numbers start again at 1.
 */
#include "lipsync/SVector.h"
#include "lipsync/decoder/LipsyncDecoder.h"
#include "lipsync/decoder/LipsyncDecoderState.h"
#include "lipsync/decoder/PhoneInst.h"
#include "lipsync/decoder/TMixEntry.h"
#include "lipsync/decoder/XInfo.h"
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/HMMList.h"
#include "lipsync/models/HMMListEntry.h"
#include "lipsync/models/LipsyncLogArith.h"
#include "lipsync/models/LipsyncModelSet.h"
#include "lipsync/models/LipsyncOutP.h"
#include "lipsync/models/MixtureElem.h"
#include "lipsync/models/StateElem.h"
#include "lipsync/models/StateInfo.h"
#include "lipsync/models/StreamElem.h"
#include "lipsync/LipsyncMemoryManager.h"
#include <algorithm>
#include <cmath>
#include <new>
#include <string>

namespace lipsync_decoder_outp {

// A component's log probability for frame t, from its cache when that holds frame t.
float CachedMOutP(const Vector& x, const HMMDef& hmm, const MixPDF& mp, int t) {
    PreComp& cache = DecoderState().mixCaches[&mp];
    // The frame number is the only test of freshness. A component last scored at frame 40 of one
    // chunk would pass as current at frame 40 of the next if ResetPreComps had not run in between.
    if (cache.frame != t) cache = PreComp{MOutP(x, hmm, mp), t};
    return cache.value;
}

float SharedStreamOutP(const Vector& x, const HMMDef& hmm, const StreamElem& se, int t) {
    // A single component is taken as it is: its weight is neither applied nor compared with
    // kMinMixWeight.
    if (se.nMix == 1) return CachedMOutP(x, hmm, *se.spdf[1].mpdf, t);
    double b = kLogZero;
    for (int m = 1; m <= se.nMix; ++m) {
        const MixtureElem& me = se.spdf[m];
        // Leaves out negligible components and keeps log() away from zero. When none is left the
        // stream scores kLogZero. Two components of weight 0.5 that both score -10 each add about
        // -10.69, and their sum in the log domain is -10 again.
        if (!(me.weight > kMinMixWeight)) continue;
        const float logWeight = std::log(me.weight);
        b = LAdd(b, static_cast<double>(logWeight) + static_cast<double>(CachedMOutP(x, hmm, *me.mpdf, t)));
    }
    return static_cast<float>(b);
}

// The output log probability of a shared state for frame t, computed once per frame.
float SharedStateOutP(ObservationStreams& x, const HMMDef& hmm, const StateInfo& si, int t) {
    PreComp& cache = DecoderState().stateCaches[&si];
    if (cache.frame == t) return cache.value;
    float sum = 0.0f;
    for (int s = 1; s <= hmm.swidth[0]; ++s) {
        const float weight = si.weights != nullptr ? (*si.weights)[s] : 1.0f;
        const float p = SharedStreamOutP(x.Stream(s), hmm, si.pdf[s], t);
        // Streams multiply as probabilities, so their logs add, and a stream weight acts as an
        // exponent: weight 2 on a log of -3 adds -6.
        sum += si.weights != nullptr ? weight * p : p;
    }
    cache = PreComp{sum, t};
    return sum;
}

constexpr double kTiedExpFloor = -708.3;

// Takes the codebook from state 2 of the first active model, which stands for the whole set
// because tied states share their components and differ in weights. Needs at least one active
// instance with a model.
const StreamElem& Codebook(int s) {
    const LipsyncDecoderState& d = DecoderState();
    return d.active[0]->hmm->svec[2].info->pdf[s];
}

// Scores stream s of the observation against every component of its codebook and keeps,
// best first, those within the beam, as probabilities relative to the best.
void ScoreCodebook(int s) {
    LipsyncDecoderState& d = DecoderState();
    const HMMDef& hmm = *d.active[0]->hmm;
    const StreamElem& book = Codebook(s);
    TMixEntry* entries = d.tiedMix[static_cast<std::size_t>(s)];
    float best = kLogZeroF;
    for (int m = 1; m <= book.nMix; ++m) {
        const float v = MOutP(d.observation.Stream(s), hmm, *book.spdf[m].mpdf);
        entries[m] = TMixEntry{static_cast<std::int16_t>(m), v};
        if (m == 1 || v > best) best = v;
    }
    // With the best first, the components within the beam are the first `kept` entries. Each entry
    // carries its component number, since its position no longer tells which weight belongs to it.
    std::stable_sort(entries + 1, entries + book.nMix + 1, [](const TMixEntry& a, const TMixEntry& b) { return a.value > b.value; });
    int kept = 0;
    // With a best of -50 and a beam of 10, a component at -53 is kept as exp(-3), about 0.05, and
    // one at -61 ends the loop. Values relative to the best stay in a range that a float can hold.
    while (kept < book.nMix && entries[kept + 1].value >= best - kTiedMixBeam) {
        TMixEntry& entry = entries[++kept];
        const double relative = double(entry.value) - double(best);
        entry.value = relative < kTiedExpFloor ? 0.0f : static_cast<float>(std::exp(relative));
    }
    // Element 0 is the header that TiedStateOutP reads: the number of components kept and the best
    // log score.
    entries[0] = TMixEntry{static_cast<std::int16_t>(kept), best};
}

float TiedStateOutP(const StateInfo& si, int streams) {
    const LipsyncDecoderState& d = DecoderState();
    float value = 0.0f;
    for (int s = 1; s <= streams; ++s) {
        const TMixEntry* entries = d.tiedMix[static_cast<std::size_t>(s)];
        float sum = 0.0f;
        for (int k = 1; k <= entries[0].index; ++k) sum += si.pdf[s].spdf[entries[k].index].weight * entries[k].value;
        // One stream without enough probability makes the whole state impossible, whatever the
        // other streams give; it also keeps log() away from zero.
        if (sum < kMinLogArg) return kLogZeroF;
        // Adding the best score undoes the scaling of ScoreCodebook: with a best of -50, weights
        // 0.4 and 0.2 on values 1 and 0.05 sum to 0.41, whose log of about -0.89 gives -50.89.
        const float p = std::log(sum) + entries[0].value;
        value += si.weights != nullptr ? p * (*si.weights)[s] : p;
    }
    return value;
}

}  // namespace lipsync_decoder_outp

void CreateTiedMixArrays() {
    LipsyncDecoderState& d = DecoderState();
    const HMMDef& first = *d.models->entries[1].hmm;
    for (int s = 1; s <= first.swidth[0]; ++s) {
        // One element more than the components, for the header in element 0. ScoreCodebook writes
        // as many entries as the active model's codebook has, so the size found here must hold for
        // the whole set.
        const int size = first.svec[2].info->pdf[s].nMix + 1;
        void* block = LipsyncAllocZeroed(static_cast<std::size_t>(size), sizeof(TMixEntry));
        if (block == nullptr) ReportFatalError(2, "Initialise: Cannot create TMixture array for stream %s", std::to_string(s).c_str());
        auto* entries = static_cast<TMixEntry*>(block);
        for (int k = 0; k < size; ++k) ::new (entries + k) TMixEntry{};
        d.tiedMix[static_cast<std::size_t>(s)] = entries;
    }
}

void NewPreComp(const HMMDef& hmm) {
    LipsyncDecoderState& d = DecoderState();
    for (int j = 2; j < hmm.numStates; ++j) {
        const StateInfo& si = *hmm.svec[j].info;
        // A state or component used by several models gets one entry, as try_emplace leaves an
        // existing one alone.
        d.stateCaches.try_emplace(&si);
        for (int s = 1; s <= hmm.swidth[0]; ++s)
            for (int m = 1; m <= si.pdf[s].nMix; ++m)
                if (si.pdf[s].spdf[m].weight > kMinMixWeight) d.mixCaches.try_emplace(si.pdf[s].spdf[m].mpdf);
    }
}

void ResetPreComps() {
    LipsyncDecoderState& d = DecoderState();
    for (int i = 1; d.models != nullptr && i <= d.models->logicalCount; ++i) {
        const HMMDef& hmm = *d.models->entries[i].hmm;
        for (int j = 2; j < hmm.numStates; ++j)
            if (!d.stateCaches.contains(hmm.svec[j].info)) ReportFatalError(999, "NullPreComps: Precomp expected");
    }
    for (auto& entry : d.stateCaches) entry.second = PreComp{};
    for (auto& entry : d.mixCaches) entry.second = PreComp{};
}

void ComputeOutputProbs(int t) {
    LipsyncDecoderState& d = DecoderState();
    // The flag belongs to the model definition, not to the instance, so instances of the same
    // model share one computation per frame. All flags are cleared before the scoring loop;
    // clearing them inside it would repeat the work for each instance.
    for (int i = 0; i < d.activeCount; ++i)
        if (d.active[i]->hmm != nullptr) static_cast<XInfo*>(d.active[i]->hmm->hook)->computed = false;
    const bool shared = d.setKind == HSetKind::Shared;
    // The codebook is reached through active[0], so it is scored only when there is such an
    // instance.
    const bool tied = d.setKind == HSetKind::Tied && d.activeCount > 0 && d.active[0]->hmm != nullptr;
    if (tied)
        for (int s = 1; s <= d.active[0]->hmm->swidth[0]; ++s) lipsync_decoder_outp::ScoreCodebook(s);
    for (int i = 0; i < d.activeCount; ++i) {
        if (d.active[i]->hmm == nullptr) continue;
        const HMMDef& hmm = *d.active[i]->hmm;
        auto* info = static_cast<XInfo*>(hmm.hook);
        if (info->computed) continue;
        for (int j = 2; j < hmm.numStates; ++j) {
            const StateInfo& si = *hmm.svec[j].info;
            if (tied) info->bjot[j] = lipsync_decoder_outp::TiedStateOutP(si, hmm.swidth[0]);
            else if (shared) info->bjot[j] = lipsync_decoder_outp::SharedStateOutP(d.observation, hmm, si, t);
            else info->bjot[j] = OutPAt(d.observation, hmm, j);
        }
        info->computed = true;
    }
}
