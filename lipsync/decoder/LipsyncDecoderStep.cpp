#include "lipsync/SMatrix.h"
#include "lipsync/decoder/LipsyncDecoder.h"
#include "lipsync/decoder/LipsyncDecoderState.h"
#include "lipsync/decoder/PhoneInst.h"
#include "lipsync/decoder/Token.h"
#include "lipsync/decoder/XInfo.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/LinkSet.h"
#include "lipsync/models/LipsyncLogArith.h"
#include "lipsync/models/Node.h"
#include <cmath>

namespace lipsync_decoder_step {

bool IsLive(const Token& token) {
    return token.like > kLogZero;
}

PhoneInst* SuccessorInstance(const PhoneInst& inst, int k) {
    return static_cast<PhoneInst*>(inst.node->succ->links[k]->hook);
}

int SuccessorCount(const PhoneInst& inst) {
    return inst.node->succ == nullptr ? 0 : inst.node->succ->nLinks;
}

// The best predecessor of state j among states first .. last: its index, or 0 when none of
// them holds a token that may move to j. Ties keep the lowest state.
int BestPredecessor(const PhoneInst& inst, const Token* tokens, int first, int last, int j, double& best) {
    const SMatrix& trans = *inst.hmm->transP;
    best = kLogZero;
    int from = 0;
    for (int i = first; i <= last; ++i) {
        const float a = trans[i][j];
        if (!IsLive(tokens[i]) || !(a > kLogSmall)) continue;
        const double candidate = a + tokens[i].like;
        if (candidate > best) {
            best = candidate;
            from = i;
        }
    }
    return from;
}

void StepInstance(PhoneInst& inst, Token* buffer) {
    const int n = inst.numStates;
    const float* bjot = static_cast<const XInfo*>(inst.hmm->hook)->bjot;
    Token* tokens = inst.tokens;
    double best = kLogZero;
    for (int j = 2; j < n; ++j) {
        const int from = BestPredecessor(inst, tokens, 1, n - 1, j, best);
        buffer[j] = from == 0 ? Token{} : Token{best + bjot[j], tokens[from].origin, tokens[from].path};
    }
    for (int j = 2; j < n; ++j) tokens[j] = buffer[j];
    const int from = BestPredecessor(inst, tokens, 2, n - 1, n, best);
    tokens[n] = from == 0 ? Token{} : Token{best, tokens[from].origin, tokens[from].path};
}

// Makes a successor ready to take a token this frame: a word boundary given with its list
// joins that list for the frame, anything else is activated.
void OpenSuccessor(PhoneInst& next, PhoneInst** list, int& count) {
    if (next.active != 0) return;
    if (list != nullptr) {
        list[count++] = &next;
        next.active = 1;
        next.tokens[1].like = kLogZero;
        return;
    }
    ActivateInstance(next);
}

void OfferEntry(PhoneInst& next, double like, const Token& token) {
    if (next.tokens[1].like < like) next.tokens[1] = Token{like, token.origin, token.path};
}

void PassOnWithBigram(const PhoneInst& inst, const Token& token) {
    LipsyncDecoderState& d = DecoderState();
    for (int k = 0; k < SuccessorCount(inst); ++k) {
        PhoneInst* next = SuccessorInstance(inst, k);
        if (next == nullptr) continue;
        OpenSuccessor(*next, next->kind == PhoneInstKind::WordBegin ? d.beginActive : nullptr, d.beginCount);
        if (inst.bigramIndex == 0 || next->bigramIndex == 0) continue;
        const double v = (*d.bigram)[inst.bigramIndex][next->bigramIndex] + token.like;
        if (v > kLogSmall) OfferEntry(*next, v, token);
    }
}

}  // namespace lipsync_decoder_step

void StepActiveInstances() {
    LipsyncDecoderState& d = DecoderState();
    for (int i = 0; i < d.activeCount; ++i)
        if (d.active[i]->hmm != nullptr) lipsync_decoder_step::StepInstance(*d.active[i], d.stepBuffer);
}

void ClearEntryStates() {
    LipsyncDecoderState& d = DecoderState();
    for (int i = 0; i < d.activeCount; ++i) d.active[i]->tokens[1] = Token{};
}

void ClearWordLists() {
    LipsyncDecoderState& d = DecoderState();
    for (int i = 0; i < d.beginCount; ++i) d.beginActive[i]->active = 0;
    for (int i = 0; i < d.endCount; ++i) d.endActive[i]->active = 0;
    d.beginCount = d.endCount = 0;
}

void PropagateInternal() {
    using namespace lipsync_decoder_step;
    LipsyncDecoderState& d = DecoderState();
    for (int i = 0; i < d.activeCount; ++i) {
        PhoneInst& inst = *d.active[i];
        const Token& exit = inst.tokens[inst.numStates];
        const int links = SuccessorCount(inst);
        if (inst.kind != PhoneInstKind::InsideWord || !IsLive(exit) || links == 0) continue;
        const double like = exit.like - std::log(static_cast<double>(links));
        if (!(like > kLogSmall)) continue;
        for (int k = 0; k < links; ++k) {
            PhoneInst* next = SuccessorInstance(inst, k);
            if (next == nullptr) continue;
            OpenSuccessor(*next, next->kind == PhoneInstKind::WordEnd ? d.endActive : nullptr, d.endCount);
            OfferEntry(*next, like, exit);
        }
    }
    for (int i = 0; i < d.endCount; ++i) d.endActive[i]->tokens[1].origin = d.endActive[i];
}

void PropagateBigram() {
    using namespace lipsync_decoder_step;
    LipsyncDecoderState& d = DecoderState();
    for (int i = 0; i < d.endCount; ++i)
        if (IsLive(d.endActive[i]->tokens[1])) PassOnWithBigram(*d.endActive[i], d.endActive[i]->tokens[1]);
    for (int i = 0; i < d.activeCount; ++i) {
        const PhoneInst& inst = *d.active[i];
        if (inst.kind == PhoneInstKind::WordLevel && IsLive(inst.tokens[inst.numStates]))
            PassOnWithBigram(inst, inst.tokens[inst.numStates]);
    }
}

void PropagateWordBegin() {
    using namespace lipsync_decoder_step;
    LipsyncDecoderState& d = DecoderState();
    for (int i = 0; i < d.beginCount; ++i) {
        PhoneInst& begin = *d.beginActive[i];
        const int links = SuccessorCount(begin);
        if (links > 0) begin.tokens[1].like -= std::log(static_cast<double>(links));
        for (int k = 0; k < links; ++k) {
            PhoneInst* next = SuccessorInstance(begin, k);
            if (next == nullptr) continue;
            ActivateInstance(*next);
            if (next->tokens[1].like < begin.tokens[1].like) next->tokens[1] = begin.tokens[1];
        }
    }
}

void DecodeFrame(int t, int n, std::vector<LipsyncLabel>& labels) {
    ComputeOutputProbs(t);
    StepActiveInstances();
    ClearEntryStates();
    ClearWordLists();
    PropagateInternal();
    PropagateBigram();
    PropagateWordBegin();
    CollectPLRs();
    if (t == n) TraceBackBest(labels, "nil", n);
    else RecordEntries(t);
}
