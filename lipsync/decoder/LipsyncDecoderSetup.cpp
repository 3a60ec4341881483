/*
 * Builds the decoder once and puts it back to its start for each chunk. Set-up loads the models,
 * reads the network, hangs a PhoneInst on each node that is not an endpoint, sorts these instances
 * by their place inside or outside words and gives those outside a bigram number. InitModels then
 * places starting tokens on whatever follows the network's entry. It all works on one shared
 * state, where each step reads what earlier ones left, such as the set kind, the instance counts
 * and the largest number of states, so the order of the steps matters.
 */
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/LipsyncModuleResets.h"
#include "lipsync/SMatrix.h"
#include "lipsync/decoder/LipsyncDecoder.h"
#include "lipsync/decoder/LipsyncDecoderState.h"
#include "lipsync/decoder/PLR.h"
#include "lipsync/decoder/PhoneInst.h"
#include "lipsync/decoder/Token.h"
#include "lipsync/decoder/XInfo.h"
#include "lipsync/frontend/LipsyncFeatures.h"
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/HMMList.h"
#include "lipsync/models/HMMListEntry.h"
#include "lipsync/models/LinkSet.h"
#include "lipsync/models/LipsyncModelReader.h"
#include "lipsync/models/LipsyncModelSet.h"
#include "lipsync/models/LipsyncNames.h"
#include "lipsync/models/LipsyncNetParser.h"
#include "lipsync/models/NameCell.h"
#include "lipsync/models/Node.h"
#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace lipsync_decoder_setup {

LipsyncDecoderState g_decoder;

// Compares cells, not text: the name table gives one cell per name, so equal names have equal
// pointers.
bool IsNamed(const Node* node, const NameCell* name) {
    return node->modelName != nullptr && node->modelName == name;
}

// Endpoints get no PhoneInst, so loops over the chain must skip them before they use InstanceOf.
bool IsEndpoint(const Node* node) {
    return node->modelName == nullptr || IsNamed(node, g_decoder.enterName) || IsNamed(node, g_decoder.exitName);
}

PhoneInst* InstanceOf(const Node* node) {
    return static_cast<PhoneInst*>(node->hook);
}

int LinkCount(const Node* node) {
    return node->succ == nullptr ? 0 : node->succ->nLinks;
}

// A zeroed array of `count` elements of the run's memory; a shortage is fatal 2 `failure`.
template <class T>
T* NewDecoderArray(int count, const char* failure, int argument = 0) {
    // A count of 0 still allocates one element, so a null block can only mean a shortage of
    // memory.
    void* block = LipsyncAllocZeroed(static_cast<std::size_t>(std::max(count, 1)), sizeof(T));
    if (block == nullptr) ReportFatalError(2, failure, argument);
    auto* items = static_cast<T*>(block);
    // Constructing each element gives it its default member values, which need not be all zero
    // bytes.
    for (int i = 0; i < std::max(count, 1); ++i) ::new (items + i) T{};
    return items;
}

void AddXInfo() {
    const HMMList& list = *g_decoder.models;
    for (int i = 1; i <= list.logicalCount; ++i) {
        HMMDef& hmm = *list.entries[i].hmm;
        // Several logical names may share one definition; the hook shows that it already has its
        // record.
        if (hmm.hook != nullptr) continue;
        auto* info = NewModelRecord<XInfo>("AddXInfo: Cannot create XInfo");
        // Indexed directly by state number, so elements 0 and 1 stay unused and the last emitting
        // state, numStates - 1, still fits.
        info->bjot = NewDecoderArray<float>(hmm.numStates, "AddXInfo: Cannot create bjot array");
        hmm.hook = info;
    }
    if (g_decoder.setKind == HSetKind::Shared)
        for (int i = 1; i <= list.logicalCount; ++i) NewPreComp(*list.entries[i].hmm);
}

HMMDef* AttachDefinition(const Node& node) {
    const HMMList& list = *g_decoder.models;
    const int index = FindLogicalModel(list.logicalCount, list.entries, node.modelName->name);
    if (index == 0) ReportFatalError(340, "AttachDefinition: Cannot find def %s to attach", node.modelName->name);
    return list.entries[index].hmm;
}

void AttachPhoneInsts() {
    LipsyncDecoderState& d = g_decoder;
    for (Node* node = d.net.chain; node != nullptr; node = node->chain) {
        if (IsEndpoint(node)) continue;
        auto* inst = NewModelRecord<PhoneInst>("AttachPhoneInsts: Unable to create phone instance");
        // Word markers have no model and count as one state, just enough to hold a token.
        int n = 1;
        if (IsNamed(node, d.wordBeginName)) {
            inst->kind = PhoneInstKind::WordBegin;
        } else if (IsNamed(node, d.wordEndName)) {
            inst->kind = PhoneInstKind::WordEnd;
        } else {
            ++d.numModelInsts;
            inst->hmm = AttachDefinition(*node);
            n = inst->hmm->numStates;
            // Sizes stepBuffer later, so that one buffer fits the largest model.
            d.maxStates = std::max(d.maxStates, n);
        }
        inst->numStates = n;
        // Tokens are numbered from 1 like states: a model of 5 states gets 6 elements and uses 1
        // to 5.
        inst->tokens = NewDecoderArray<Token>(n + 1, "AttachPhoneInsts: Unable to create state array for model %d", n);
        inst->node = node;
        node->hook = inst;
    }
    for (Node* node = d.net.chain; node != nullptr; node = node->chain)
        if (node->hook != nullptr && !IsEndpoint(node)) InstanceOf(node)->lastRecordFrame = 0;
}

// Marks all that can be reached from a word's beginning as inside the word, stopping at WD_END.
// Reaching an endpoint, which has no instance, or another WD_BEGIN first means that the word is
// not closed, which is fatal.
void LabelInternal(Node* node) {
    PhoneInst* inst = InstanceOf(node);
    if (inst == nullptr) ReportFatalError(341, "LabelInternal: incorrect WD_BEGIN/WD_END node connection");
    switch (inst->kind) {
    case PhoneInstKind::Unlabelled:
        // Set before the recursion, so that a loop in the network comes back to an InsideWord node
        // and stops.
        inst->kind = PhoneInstKind::InsideWord;
        if (node->succ != nullptr && node->succ->nUse > 0) {
            // Nodes can share a link set; a negative nUse marks it as already followed, so 3
            // becomes -3 until LabelPhoneInsts turns it back.
            node->succ->nUse = -node->succ->nUse;
            for (int k = 0; k < node->succ->nLinks; ++k) LabelInternal(node->succ->links[k]);
        }
        return;
    case PhoneInstKind::InsideWord:
    case PhoneInstKind::WordEnd:
        return;
    default:
        ReportFatalError(341, "LabelInternal: incorrect WD_BEGIN/WD_END node connection");
    }
}

void LabelPhoneInsts() {
    LipsyncDecoderState& d = g_decoder;
    for (const Node* node = d.net.chain; node != nullptr; node = node->chain) {
        if (IsNamed(node, d.wordBeginName)) ++d.numWordBegins;
        if (IsNamed(node, d.wordEndName)) ++d.numWordEnds;
    }
    if (d.numWordBegins != d.numWordEnds)
        ReportFatalError(341, "LabelPhoneInsts: Different num WD_BEGIN (%d) & WD_END nodes (%d)", d.numWordBegins, d.numWordEnds);
    if (d.numWordBegins > 0) {
        for (const Node* node = d.net.chain; node != nullptr; node = node->chain)
            if (IsNamed(node, d.wordBeginName))
                for (int k = 0; k < LinkCount(node); ++k) LabelInternal(node->succ->links[k]);
        // The first node that refers to a marked set makes its count positive again, and others
        // that share the set then leave it alone.
        for (const Node* node = d.net.chain; node != nullptr; node = node->chain)
            if (node->succ != nullptr && node->succ->nUse < 0) node->succ->nUse = -node->succ->nUse;
        // A second pass catches the empty word: LabelInternal accepts a WD_END straight after
        // WD_BEGIN, but here each successor must be a model inside the word.
        for (const Node* node = d.net.chain; node != nullptr; node = node->chain)
            if (IsNamed(node, d.wordBeginName))
                for (int k = 0; k < LinkCount(node); ++k) {
                    const PhoneInst* next = InstanceOf(node->succ->links[k]);
                    if (next == nullptr || next->kind != PhoneInstKind::InsideWord)
                        ReportFatalError(341, "LabelPhoneInsts: incorrect WD_BEGIN node connection");
                }
    }
    // Whatever no word reached stands at word level. In a network without word markers that is
    // every model node.
    for (const Node* node = d.net.chain; node != nullptr; node = node->chain)
        if (!IsEndpoint(node) && InstanceOf(node)->kind == PhoneInstKind::Unlabelled)
            InstanceOf(node)->kind = PhoneInstKind::WordLevel;
}

void SetBigramIndex(const char* bigramName) {
    for (const Node* node = g_decoder.net.chain; node != nullptr; node = node->chain) {
        // Models inside a word get no index, as the bigram weighs changes between whole units:
        // word-level models and word markers.
        if (IsEndpoint(node) || InstanceOf(node)->kind == PhoneInstKind::InsideWord) continue;
        const char* text = node->extName != nullptr ? node->extName->name : node->modelName->name;
        // StripContext edits the text in place, so it works on a copy; the original belongs to the
        // name table.
        std::vector<char> name(text, text + std::strlen(text) + 1);
        StripContext(name.data());
        const NameCell* cell = LookupName(name.data(), true);
        // The lookup creates a missing name, so the cell is there but its index is 0. Bigram rows
        // are numbered from 1, which leaves 0 to mean that the label has no row.
        if (cell->bigramIndex == 0)
            ReportFatalError(344, "SetBigramIndex: Label %s not found in bigram file %s", name.data(), bigramName);
        InstanceOf(node)->bigramIndex = static_cast<std::int16_t>(cell->bigramIndex);
    }
}

void CreateActiveLists() {
    LipsyncDecoderState& d = g_decoder;
    // One slot per model instance is enough because ActivateInstance never lists an instance
    // twice.
    d.active = NewDecoderArray<PhoneInst*>(d.numModelInsts, "CreateActiveLists: Cannot create active phone instance list");
    if (d.numWordBegins > 0)
        d.beginActive = NewDecoderArray<PhoneInst*>(d.numWordBegins, "CreateActiveLists: Cannot create beginActive array");
    if (d.numWordEnds > 0)
        d.endActive = NewDecoderArray<PhoneInst*>(d.numWordEnds, "CreateActiveLists: Cannot create endActive array");
}

void ReadModelTable(const char* listName, const LipsyncDataProvider& provider) {
    LipsyncDecoderState& d = g_decoder;
    d.models = CreateHMMList(listName, provider);
    LoadHMMDefs(*d.models, provider, nullptr);
    if (d.models->logicalCount < 1) return;  // the first model node finds no definition
    const HMMDef& first = *d.models->entries[1].hmm;
    d.vecSize = first.vecSize;
    d.numStreams = first.swidth[0];
    d.parmKind = first.pkind;
    // pList is numbered from 1, so the span starts one element in: with 3 physical models it
    // covers pList[1] to pList[3].
    d.setKind = HMMSetKind(std::span<HMMDef* const>(d.models->pList + 1, static_cast<std::size_t>(d.models->physicalCount)));
}

}  // namespace lipsync_decoder_setup

LipsyncDecoderState& DecoderState() {
    return lipsync_decoder_setup::g_decoder;
}

void Initialise(const char* listName, const char* netName, const char* bigramName, const LipsyncDataProvider& provider) {
    using namespace lipsync_decoder_setup;
    LipsyncDecoderState& d = g_decoder;
    ReadModelTable(listName, provider);
    AddXInfo();
    if (d.models->logicalCount > 0) {
        const HMMDef& first = *d.models->entries[1].hmm;
        const std::vector<int> widths(first.swidth.begin(), first.swidth.end());
        MakeStreams(d.observation, widths.data());
    }
    // These cells must be known before AttachPhoneInsts, which tells endpoints and word markers
    // from models by comparing pointers with them.
    d.exitName = LookupName("EXIT", true);
    d.enterName = LookupName("ENTER", true);
    d.wordBeginName = LookupName("WD_BEGIN", true);
    d.wordEndName = LookupName("WD_END", true);
    d.net = ReadNetwork(netName, provider);
    AttachPhoneInsts();
    LabelPhoneInsts();
    // Comes after the network and model list because ReadBigram looks its labels up without
    // creating them, so an unknown one is fatal. SetBigramIndex in turn needs the row numbers
    // stored here and the kinds set by LabelPhoneInsts.
    ReadBigram(bigramName, provider);
    SetBigramIndex(bigramName);
    d.bigramSet = true;
    CreateActiveLists();
    d.stepBuffer = NewDecoderArray<Token>(d.maxStates + 1, "Initialise: Cannot create token buffer");
    if (d.setKind == HSetKind::Tied) CreateTiedMixArrays();
}

void ActivateInstance(PhoneInst& inst) {
    // An instance that is already active keeps its tokens and its single place in the list.
    if (inst.active != 0) return;
    LipsyncDecoderState& d = DecoderState();
    inst.active = 1;
    d.active[d.activeCount++] = &inst;
    for (int i = 1; i <= inst.numStates; ++i) inst.tokens[i] = Token{};
}

void InitModels() {
    using namespace lipsync_decoder_setup;
    LipsyncDecoderState& d = g_decoder;
    // The flags are cleared through the old list before its count is dropped. An instance left
    // flagged would be turned away by ActivateInstance and so be missing from the new chunk.
    for (int i = 0; i < d.activeCount; ++i) d.active[i]->active = 0;
    d.activeCount = 0;
    ClearWordLists();
    for (Node* node = d.net.chain; node != nullptr; node = node->chain)
        if (!IsEndpoint(node) && node->hook != nullptr) InstanceOf(node)->lastRecordFrame = 0;
    // Frame numbers restart with the chunk, so values cached under the same numbers would be taken
    // for new ones.
    if (d.setKind == HSetKind::Shared) ResetPreComps();
    for (int k = 0; k < LinkCount(d.net.entry); ++k) {
        PhoneInst* inst = InstanceOf(d.net.entry->succ->links[k]);
        if (inst == nullptr || inst->kind == PhoneInstKind::WordEnd)
            ReportFatalError(342, "InitModels: inappropriate unit connected to entry node in syn net");
        if (inst->kind == PhoneInstKind::WordBegin) {
            // Word beginnings go in their own list, since `active` has room for model instances
            // only.
            inst->active = 1;
            d.beginActive[d.beginCount++] = inst;
        } else {
            ActivateInstance(*inst);
        }
        // A score of 0.0 is the log of probability 1, so all starting points are equally likely.
        // Written after ActivateInstance, which would otherwise wipe it.
        inst->tokens[1] = Token{0.0, inst, nullptr};
    }
    PropagateWordBegin();
    // Records still live from the chunk before are joined to the end of the free list in one step,
    // to be used again. When the free list is empty they become its head.
    if (d.liveHead != nullptr) {
        if (d.freeTail != nullptr) d.freeTail->next = d.liveHead;
        else d.freeHead = d.liveHead;
        d.freeTail = d.liveTail;
    }
    d.liveHead = d.liveTail = nullptr;
    d.liveCount = d.madeSinceCollection = d.livePeak = 0;
}

ObservationStreams& DecoderObservation() {
    return DecoderState().observation;
}

void SetObservationPeriod(int period) {
    DecoderState().framePeriod = period;
}

void ResetDecoder() {
    LipsyncDecoderState& d = lipsync_decoder_setup::g_decoder;
    for (auto& stream : d.observation.streams) stream.reset();
    d.bigram.reset();
    // The other pointers lead into the run's memory and are dropped without being freed here. The
    // caches are emptied with them, as their keys are addresses in that memory.
    d = LipsyncDecoderState{};
}
