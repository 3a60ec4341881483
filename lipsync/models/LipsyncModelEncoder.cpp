/*
 * Flattens a model definition into one vector of floats, in the order in which the definition
 * reader consumes them. The header goes first, then the inner states, the transition matrix and
 * the closing symbols; each state descends through its streams and components to mean and
 * covariance. The helpers append to the same vector and share no other state, so the order of
 * their calls is the format. Turning the floats into bytes is a separate last step.
 */
#include "lipsync/models/LipsyncModelEncoder.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/LipsyncModelReader.h"
#include "lipsync/models/LipsyncModelSet.h"
#include "lipsync/models/MixPDF.h"
#include "lipsync/models/MixtureElem.h"
#include "lipsync/models/StateElem.h"
#include "lipsync/models/StateInfo.h"
#include "lipsync/models/StreamElem.h"
#include "lipsync/SMatrix.h"
#include "lipsync/SVector.h"
#include "lipsync/frontend/LipsyncParmKinds.h"
#include "lipsync/frontend/LipsyncShell.h"
#include <cmath>
#include <cstring>

namespace lipsync_model_encoder {

constexpr int kProbabilitySearch = 16;  // neighbouring floats tried around e^x

void PutSym(std::vector<float>& out, HMMSymbol symbol) {
    out.push_back(static_cast<float>(static_cast<int>(symbol)));
}

void PutCount(std::vector<float>& out, int count) {
    out.push_back(static_cast<float>(count));
}

void PutVector(std::vector<float>& out, HMMSymbol symbol, const SVector& v) {
    PutSym(out, symbol);
    PutCount(out, v.Length());
    for (int i = 1; i <= v.Length(); ++i) out.push_back(v[i]);
}

// The probability whose single-precision logarithm is x, as the reader takes it; log zero is 0.
float ProbabilityOf(float x) {
    if (x == kLogZeroF) return 0.0f;
    // In single precision the logarithm of this value need not give x back bit for bit, so
    // neighbouring floats are tried, the nearest first, until one does.
    const float guess = std::exp(x);
    for (int k = 0; k <= kProbabilitySearch; ++k) {
        float up = guess;
        float down = guess;
        for (int step = 0; step < k; ++step) {
            up = std::nextafter(up, 2.0f);
            down = std::nextafter(down, 0.0f);
        }
        if (std::log(up) == x) return up;
        if (std::log(down) == x) return down;
    }
    return guess;
}

void PutMixPDF(std::vector<float>& out, const MixPDF& mp, CovKind kind) {
    PutVector(out, HMMSymbol::MEAN, *mp.mean);
    if (kind == CovKind::DIAGC) {
        PutVector(out, HMMSymbol::VARIANCE, *mp.variance);
    } else if (kind == CovKind::FULLC) {
        const SMatrix& inv = *mp.covMatrix;
        PutSym(out, HMMSymbol::INVCOVAR);
        PutCount(out, inv.NumRows());
        // Each row starts at its diagonal, so the upper triangle alone is written: a 3 x 3 matrix
        // gives 6 values.
        for (int i = 1; i <= inv.NumRows(); ++i)
            for (int j = i; j <= inv.NumColumns(); ++j) out.push_back(inv[i][j]);
    } else {
        const SMatrix& xform = *mp.covMatrix;
        PutSym(out, HMMSymbol::XFORM);
        PutCount(out, xform.NumRows());
        PutCount(out, xform.NumColumns());
        for (int i = 1; i <= xform.NumRows(); ++i)
            for (int j = 1; j <= xform.NumColumns(); ++j) out.push_back(xform[i][j]);
    }
    if (mp.gConst != kLogZeroF) {
        PutSym(out, HMMSymbol::GCONST);
        out.push_back(mp.gConst);
    }
}

void PutStream(std::vector<float>& out, const StreamElem& se, CovKind kind) {
    bool any = false;
    for (int m = 1; m <= se.nMix; ++m) any = any || (se.spdf[m].mpdf != nullptr && !IsEmptyMixPDF(se.spdf[m].mpdf));
    // A single component of weight 1 goes without a MIXTURE tag, because the reader then assumes
    // index 1 and weight 1.
    const bool tagged = se.nMix != 1 || se.spdf[1].weight != 1.0f;
    for (int m = 1; m <= se.nMix; ++m) {
        const MixtureElem& me = se.spdf[m];
        // Skipping a placeholder leaves a gap in the numbering, which the index m written with the
        // others preserves. With nothing but placeholders, the first one is written.
        if (me.mpdf == nullptr || (any && IsEmptyMixPDF(me.mpdf))) continue;
        if (tagged) {
            PutSym(out, HMMSymbol::MIXTURE);
            PutCount(out, m);
            out.push_back(me.weight);
        }
        PutMixPDF(out, *me.mpdf, kind);
        if (!any) break;  // the reader needs one component; it supplies the rest again
    }
}

void PutState(std::vector<float>& out, const HMMDef& hmm, const StateInfo& si, int i) {
    const int streams = hmm.swidth[0];
    PutSym(out, HMMSymbol::STATE);
    PutCount(out, i);
    // Without NUMMIXES the reader gives every stream one component, so one differing stream is
    // enough to require the counts of all.
    bool several = false;
    for (int s = 1; s <= streams; ++s) several = several || si.pdf[s].nMix != 1;
    if (several) {
        PutSym(out, HMMSymbol::NUMMIXES);
        for (int s = 1; s <= streams; ++s) PutCount(out, si.pdf[s].nMix);
    }
    if (si.weights != nullptr) PutVector(out, HMMSymbol::SWEIGHTS, *si.weights);
    for (int s = 1; s <= streams; ++s) {
        if (streams > 1) {
            PutSym(out, HMMSymbol::STREAM);
            PutCount(out, s);
        }
        PutStream(out, si.pdf[s], static_cast<CovKind>(hmm.ckind));
    }
    // The reader refuses a duration vector under NULLD, so the kind decides here and not the
    // pointer alone.
    if (static_cast<DurKind>(hmm.dkind) != DurKind::NULLD && si.dur != nullptr)
        PutVector(out, HMMSymbol::DURATION, *si.dur);
}

void PutHeader(std::vector<float>& out, const HMMDef& hmm) {
    PutSym(out, HMMSymbol::BEGINHMM);
    PutSym(out, HMMSymbol::NUMSTATES);
    PutCount(out, hmm.numStates);
    PutSym(out, HMMSymbol::STREAMINFO);
    for (int s = 0; s <= hmm.swidth[0]; ++s) PutCount(out, hmm.swidth[static_cast<std::size_t>(s)]);
    PutSym(out, HMMSymbol::VECSIZE);
    PutCount(out, hmm.vecSize);
    PutCount(out, static_cast<int>(HMMSymbol::DIAGC) + hmm.ckind);
    PutCount(out, static_cast<int>(HMMSymbol::NULLD) + hmm.dkind);
    if (hmm.pkind == Str2SampKind("MFCC_E_D_A"))
        PutCount(out, kSampKindCode);
    else if (hmm.pkind != static_cast<std::int16_t>(ParmKindBase::Mfcc))
        ReportFatalError(15, "EncodeHMMDef: Sample kind %s has no code", SampKind2Str(hmm.pkind).c_str());
}

}  // namespace lipsync_model_encoder

std::vector<float> EncodeHMMDef(const HMMDef& hmm) {
    using namespace lipsync_model_encoder;
    std::vector<float> out;
    PutHeader(out, hmm);
    // The reader accepts state numbers from 2 to numStates - 1 only; with 5 states, 2, 3 and 4 are
    // written.
    for (int i = 2; i < hmm.numStates; ++i)
        if (hmm.svec[i].info != nullptr) PutState(out, hmm, *hmm.svec[i].info, i);
    const SMatrix& trans = *hmm.transP;
    PutSym(out, HMMSymbol::TRANSP);
    PutCount(out, trans.NumRows());
    // The last row goes out as zeros whatever it holds, since the reader sets that row to log zero
    // itself.
    for (int i = 1; i <= trans.NumRows(); ++i)
        for (int j = 1; j <= trans.NumColumns(); ++j) out.push_back(i < trans.NumRows() ? ProbabilityOf(trans[i][j]) : 0.0f);
    PutSym(out, HMMSymbol::ENDHMM);
    PutSym(out, HMMSymbol::ENDOFFILE);
    return out;
}

std::string HMMDefBytes(const std::vector<float>& floats) {
    std::string bytes(floats.size() * sizeof(float), '\0');
    // An empty vector may return a null data pointer, which memcpy must not be given even for 0
    // bytes.
    if (!floats.empty()) std::memcpy(bytes.data(), floats.data(), bytes.size());
    return bytes;
}
