#include "lipsync/SVector.h"
#include "lipsync/decoder/LipsyncDecoder.h"
#include "lipsync/decoder/LipsyncDecoderState.h"
#include "lipsync/decoder/PhoneInst.h"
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
#include <cmath>

namespace lipsync_decoder_outp {

// A component's log probability for frame t, from its cache when that holds frame t.
float CachedMOutP(const Vector& x, const HMMDef& hmm, const MixPDF& mp, int t) {
    PreComp& cache = DecoderState().mixCaches[&mp];
    if (cache.frame != t) cache = PreComp{MOutP(x, hmm, mp), t};
    return cache.value;
}

float SharedStreamOutP(const Vector& x, const HMMDef& hmm, const StreamElem& se, int t) {
    if (se.nMix == 1) return CachedMOutP(x, hmm, *se.spdf[1].mpdf, t);
    double b = kLogZero;
    for (int m = 1; m <= se.nMix; ++m) {
        const MixtureElem& me = se.spdf[m];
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
        sum += si.weights != nullptr ? weight * p : p;
    }
    cache = PreComp{sum, t};
    return sum;
}

}  // namespace lipsync_decoder_outp

void NewPreComp(const HMMDef& hmm) {
    LipsyncDecoderState& d = DecoderState();
    for (int j = 2; j < hmm.numStates; ++j) {
        const StateInfo& si = *hmm.svec[j].info;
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
    for (int i = 0; i < d.activeCount; ++i)
        if (d.active[i]->hmm != nullptr) static_cast<XInfo*>(d.active[i]->hmm->hook)->computed = false;
    const bool shared = d.setKind == HSetKind::Shared;
    for (int i = 0; i < d.activeCount; ++i) {
        if (d.active[i]->hmm == nullptr) continue;
        const HMMDef& hmm = *d.active[i]->hmm;
        auto* info = static_cast<XInfo*>(hmm.hook);
        if (info->computed) continue;
        for (int j = 2; j < hmm.numStates; ++j)
            info->bjot[j] = shared ? lipsync_decoder_outp::SharedStateOutP(d.observation, hmm, *hmm.svec[j].info, t)
                                   : OutPAt(d.observation, hmm, j);
        info->computed = true;
    }
}
