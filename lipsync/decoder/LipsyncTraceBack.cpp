#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/decoder/LipsyncDecoder.h"
#include "lipsync/decoder/LipsyncDecoderState.h"
#include "lipsync/decoder/PLR.h"
#include "lipsync/decoder/PhoneInst.h"
#include "lipsync/decoder/Token.h"
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/models/LinkSet.h"
#include "lipsync/models/LipsyncLogArith.h"
#include "lipsync/models/NameCell.h"
#include "lipsync/models/Node.h"
#include <algorithm>
#include <new>

namespace lipsync_trace_back {

void MarkPath(PLR* record) {
    for (; record != nullptr && record->mark == 0; record = record->prev) record->mark = 1;
}

const char* ReportedName(const PhoneInst& inst) {
    const Node& node = *inst.node;
    return node.extName != nullptr ? node.extName->name : node.modelName->name;
}

// Appends the labels of `record` and of every record before it, oldest first.
void AppendRecords(std::vector<LipsyncLabel>& labels, const PLR& record) {
    if (record.prev != nullptr) AppendRecords(labels, *record.prev);
    const int first = record.prev != nullptr ? record.prev->frame + 1 : 1;
    AppendLabel(labels, first, record.frame, ReportedName(*record.inst));
}

void FreePLRList(PLR* record) {
    while (record != nullptr) {
        PLR* next = record->next;
        LipsyncFree(record);
        record = next;
    }
}

}  // namespace lipsync_trace_back

PLR* CreatePLR() {
    LipsyncDecoderState& d = DecoderState();
    PLR* record = d.freeHead;
    if (record != nullptr) {
        d.freeHead = record == d.freeTail ? nullptr : record->next;
        if (d.freeHead == nullptr) d.freeTail = nullptr;
        *record = PLR{};
    } else {
        void* block = LipsyncAllocZeroed(1, sizeof(PLR));
        if (block == nullptr) ReportFatalError(2, "CreatePLR: Cannot create PLR");
        record = ::new (block) PLR{};
    }
    if (d.liveTail != nullptr) d.liveTail->next = record;
    else d.liveHead = record;
    d.liveTail = record;
    ++d.madeSinceCollection;
    ++d.liveCount;
    d.livePeak = std::max(d.livePeak, d.liveCount);
    return record;
}

void RecordEntries(int t) {
    LipsyncDecoderState& d = DecoderState();
    for (int i = 0; i < d.activeCount; ++i) {
        PhoneInst& inst = *d.active[i];
        Token& entry = inst.tokens[1];
        if (!(entry.like > kLogSmall) || entry.origin == nullptr) continue;
        PhoneInst& left = *entry.origin;
        if (left.kind != PhoneInstKind::InsideWord) {
            if (left.lastRecordFrame == t) {
                entry.path = left.lastRecord;
            } else {
                PLR* record = CreatePLR();
                *record = PLR{0, entry.like, &left, entry.path, t, nullptr};
                left.lastRecord = record;
                left.lastRecordFrame = t;
                entry.path = record;
            }
        }
        entry.origin = &inst;
    }
}

void CollectPLRs() {
    LipsyncDecoderState& d = DecoderState();
    if (d.madeSinceCollection < kPLRCollectionCount) return;
    for (PLR* record = d.liveHead; record != nullptr; record = record->next) record->mark = 0;
    for (int i = 0; i < d.activeCount; ++i) {
        const PhoneInst& inst = *d.active[i];
        for (int j = 1; j <= inst.numStates; ++j)
            if (inst.tokens[j].like > kLogZero) lipsync_trace_back::MarkPath(inst.tokens[j].path);
    }
    PLR* record = d.liveHead;
    d.liveHead = d.liveTail = nullptr;
    d.liveCount = 0;
    while (record != nullptr) {
        PLR* next = record->next;
        record->next = nullptr;
        if (record->mark != 0) {
            if (d.liveTail != nullptr) d.liveTail->next = record;
            else d.liveHead = record;
            d.liveTail = record;
            ++d.liveCount;
        } else {
            record->next = d.freeHead;
            d.freeHead = record;
            if (d.freeTail == nullptr) d.freeTail = record;
        }
        record = next;
    }
    d.madeSinceCollection = 0;
    d.livePeak = std::max(d.livePeak, d.liveCount);
}

void TraceBackBest(std::vector<LipsyncLabel>& labels, const char* name, int n) {
    const LipsyncDecoderState& d = DecoderState();
    const LinkSet* pred = d.net.exit != nullptr ? d.net.exit->pred : nullptr;
    const Token* best = nullptr;
    const PhoneInst* bestInst = nullptr;
    double bestLike = kLogZero;
    for (int k = 0; pred != nullptr && k < pred->nLinks; ++k) {
        const auto* inst = static_cast<const PhoneInst*>(pred->links[k]->hook);
        if (inst == nullptr || inst->active == 0) continue;
        const Token& token = inst->tokens[inst->kind == PhoneInstKind::WordEnd ? 1 : inst->numStates];
        if (token.like > kLogZero && token.like > bestLike) {
            best = &token;
            bestInst = inst;
            bestLike = token.like;
        }
    }
    if (best == nullptr) {
        ReportError(-340, "No tokens survived to end of input for %s", name);
        return;
    }
    if (best->path != nullptr) lipsync_trace_back::AppendRecords(labels, *best->path);
    const int first = best->path != nullptr ? best->path->frame + 1 : 1;
    AppendLabel(labels, first, n, lipsync_trace_back::ReportedName(*bestInst));
}

void AppendLabel(std::vector<LipsyncLabel>& labels, int first, int last, const char* name) {
    const std::int64_t period = DecoderState().framePeriod;
    const std::int64_t start = (first - 1) * period;
    const std::int64_t end = last * period;
    const char letter = name != nullptr ? name[0] : 'X';
    const bool known = (letter >= 'A' && letter <= 'G') || letter == 'X';
    labels.push_back(LipsyncLabel{known ? letter : 'X', end - start});
}

void FreePLRs() {
    LipsyncDecoderState& d = DecoderState();
    lipsync_trace_back::FreePLRList(d.liveHead);
    lipsync_trace_back::FreePLRList(d.freeHead);
    d.liveHead = d.liveTail = d.freeHead = d.freeTail = nullptr;
    d.liveCount = d.madeSinceCollection = 0;
}
