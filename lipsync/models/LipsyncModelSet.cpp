#include "lipsync/models/LipsyncModelSet.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/HMMListEntry.h"
#include "lipsync/models/LipsyncLinearAlgebra.h"
#include "lipsync/models/LipsyncNames.h"
#include "lipsync/models/MacroDef.h"
#include "lipsync/models/MixPDF.h"
#include "lipsync/models/MixtureElem.h"
#include "lipsync/models/NameCell.h"
#include "lipsync/models/StateElem.h"
#include "lipsync/models/StateInfo.h"
#include "lipsync/models/StreamElem.h"
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/SMatrix.h"
#include "lipsync/SVector.h"
#include "lipsync/frontend/LipsyncShell.h"
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <set>

namespace lipsync_model_set {

constexpr std::size_t kMaxMacroFileName = 254;
constexpr float kTiedRepeatTolerance = 0.00005f;  // weights this close are written as a repeat
constexpr int kTiedValuesPerLine = 8;

struct ModelSetState {
    HMMOptions options;
    MacroDef* macros = nullptr;
    int macroCount = 0;
    std::array<MixPDF*, kMaxModelStreams + 1> empty{};  // placeholder of each stream
    std::array<int, kMaxModelStreams + 1> emptySize{};
    bool emptyStale = true;
    std::string macroFileName;
    std::string inputMacroFile;
    bool tiedWriting = false;
};

ModelSetState g_set;

SVector* NewPlaceholderVector(int n, float value) {
    SVector* v = new SVector(n);  // owned by the run's memory manager
    for (int i = 1; i <= n; ++i) (*v)[i] = value;
    return v;
}

}  // namespace lipsync_model_set

using lipsync_model_set::g_set;

HMMOptions& CurrentHMMOptions() {
    return g_set.options;
}

void* AllocModelRecord(std::size_t bytes, const char* failure) {
    void* record = LipsyncAllocZeroed(1, bytes);
    if (record == nullptr) ReportFatalError(2, "%s", failure);
    return record;
}

void LoadOptions(HMMDef& hmm) {
    const HMMOptions& o = g_set.options;
    hmm.numStates = static_cast<std::int16_t>(o.numStates);
    hmm.vecSize = static_cast<std::int16_t>(o.vecSize);
    int sum = 0;
    for (int s = 0; s <= o.swidth[0]; ++s) {
        hmm.swidth[static_cast<std::size_t>(s)] = o.swidth[static_cast<std::size_t>(s)];
        if (s > 0) sum += o.swidth[static_cast<std::size_t>(s)];
    }
    hmm.pkind = o.pkind;
    hmm.ckind = o.ckind;
    hmm.dkind = o.dkind;
    if (sum != o.vecSize) ReportFatalError(10, "LoadOptions: Sum of Stream widths %d != vecSize %d", sum, o.vecSize);
}

void SaveOptions(const HMMDef& hmm) {
    HMMOptions& o = g_set.options;
    o.numStates = hmm.numStates;
    o.swidth = hmm.swidth;
    o.vecSize = hmm.vecSize;
    o.pkind = hmm.pkind;
    o.ckind = hmm.ckind;
    o.dkind = hmm.dkind;
}

MixtureElem* CreateME(int count) {
    void* block = count >= 0 ? LipsyncAllocZeroed(static_cast<std::size_t>(count) + 1, sizeof(MixtureElem)) : nullptr;
    if (block == nullptr) ReportFatalError(2, "CreateME: Cannot Allocate Mixture Elem array");
    auto* me = static_cast<MixtureElem*>(block);
    for (int m = 0; m <= count; ++m) ::new (me + m) MixtureElem{};
    return me;
}

StreamElem* CreateSE(int count) {
    void* block = count >= 0 ? LipsyncAllocZeroed(static_cast<std::size_t>(count) + 1, sizeof(StreamElem)) : nullptr;
    if (block == nullptr) ReportFatalError(2, "CreateSE: Cannot Allocate Stream Elem array");
    auto* se = static_cast<StreamElem*>(block);
    for (int s = 0; s <= count; ++s) ::new (se + s) StreamElem{};
    return se;
}

StateElem* MakeStateArray(const char* modelName) {
    const int n = g_set.options.numStates;
    void* block = n >= 0 ? LipsyncAllocZeroed(static_cast<std::size_t>(n) + 1, sizeof(StateElem)) : nullptr;
    if (block == nullptr) ReportFatalError(2, "MakeStateArray: Cannot allocate state array for %s", modelName);
    auto* states = static_cast<StateElem*>(block);
    for (int i = 0; i <= n; ++i) ::new (states + i) StateElem{};
    return states;
}

MixPDF* EmptyMixPDF(int s) {
    if (g_set.emptyStale) {
        g_set.empty.fill(nullptr);
        g_set.emptySize.fill(0);
        g_set.emptyStale = false;
    }
    const auto slot = static_cast<std::size_t>(s);
    const int n = g_set.options.swidth[slot];
    if (g_set.empty[slot] != nullptr) {
        if (g_set.emptySize[slot] != n)
            ReportFatalError(999, "EmptyMixPDF: Size mismatch %d vs %d in EmptyMixPDF", n, g_set.emptySize[slot]);
        return g_set.empty[slot];
    }
    const auto kind = static_cast<CovKind>(g_set.options.ckind);
    if (kind == CovKind::XFORMC) ReportFatalError(1000, "EmptyMixPDF: Empty transform component");
    auto* mp = NewModelRecord<MixPDF>("EmptyMixPDF: Cannot Create Empty Mixture PDF");
    mp->mean = lipsync_model_set::NewPlaceholderVector(n, 0.0f);
    if (kind == CovKind::FULLC) {
        mp->covMatrix = new SMatrix(n, n);  // owned by the run's memory manager
        for (int i = 1; i <= n; ++i) (*mp->covMatrix)[i][i] = 1.0f;
    } else {
        mp->variance = lipsync_model_set::NewPlaceholderVector(n, 1.0f);
    }
    g_set.empty[slot] = mp;
    g_set.emptySize[slot] = n;
    return mp;
}

bool IsEmptyMixPDF(const MixPDF* mp) {
    if (mp == nullptr || g_set.emptyStale) return false;
    for (const MixPDF* empty : g_set.empty)
        if (empty == mp) return true;
    return false;
}

void NewMacro(char type, const char* name, void* structure) {
    NameCell* id = LookupName(name, true);
    if (id->aux != nullptr) ReportFatalError(12, "NewMacro: macro name %s already exists", name);
    auto* macro = static_cast<MacroDef*>(LipsyncAllocZeroed(1, sizeof(MacroDef)));
    if (macro == nullptr) ReportFatalError(2, "NewMacro: Unable to create macro def");
    *macro = MacroDef{type, id, structure, g_set.macros};
    g_set.macros = macro;
    ++g_set.macroCount;
    id->aux = macro;
}

void DeleteMacro(char type, void* structure) {
    if (g_set.macros == nullptr) ReportFatalError(999, "DeleteMacro: attempt to delete macro from empty list");
    MacroDef** link = &g_set.macros;
    while (*link != nullptr && (*link)->structure != structure) link = &(*link)->next;
    if (*link == nullptr) ReportFatalError(999, "DeleteMacro: macro of type %c not found", type);
    MacroDef* macro = *link;
    if (macro->type != type) ReportFatalError(999, "DeleteMacro: type mismatch %c/%c", macro->type, type);
    *link = macro->next;
    macro->id->aux = nullptr;
    LipsyncFree(macro);
    --g_set.macroCount;
}

MacroDef* FindMacroStruct(const void* structure) {
    for (MacroDef* macro = g_set.macros; macro != nullptr; macro = macro->next)
        if (macro->structure == structure) return macro;
    return nullptr;
}

MacroDef* MacroTableHead() {
    return g_set.macros;
}

int MacroCount() {
    return g_set.macroCount;
}

void WriteMacro(std::FILE* file, char type, const void* structure) {
    const MacroDef* macro = FindMacroStruct(structure);
    if (macro == nullptr) ReportFatalError(13, "WriteMacro: Unable to find ~%c Macro to write", type);
    if (macro->type != type) ReportFatalError(13, "WriteMacro: Macro type error ~%c vs ~%c", macro->type, type);
    std::fprintf(file, "~%c \"%s\"\n", type, macro->id->name);
}

std::string GenericMixName(const MixPDF& first) {
    if (first.nUse < 1) ReportFatalError(13, "GenericMixName: typical macro isnt shared");
    const MacroDef* macro = FindMacroStruct(&first);
    if (macro == nullptr) ReportFatalError(13, "GenericMixName: Unable to find macro");
    if (macro->type != 'm') ReportFatalError(13, "GenericMixName: Macro type error ~%c", macro->type);
    std::string name = macro->id->name;
    if (name.empty() || name.back() != '1') ReportFatalError(26, "GenericMixName: bad tied mix macro name %s", name.c_str());
    name.pop_back();
    return name;
}

void PutTiedWeights(std::FILE* file, const StreamElem& se) {
    std::fprintf(file, "<Tmix> \"%s\"\n", GenericMixName(*se.spdf[1].mpdf).c_str());
    float last = -1.0f;
    int repeat = 0;
    int onLine = 0;
    for (int m = 1; m <= se.nMix; ++m) {
        const float w = se.spdf[m].weight;
        const bool same = std::fabs(w - last) < lipsync_model_set::kTiedRepeatTolerance;
        last = w;
        if (same) {
            ++repeat;
            continue;
        }
        if (repeat > 0) std::fprintf(file, "*%d", repeat + 1);
        repeat = 0;
        if (onLine > lipsync_model_set::kTiedValuesPerLine) {
            std::fputc('\n', file);
            onLine = 0;
        }
        std::fprintf(file, " %.4f", static_cast<double>(w));
        ++onLine;
    }
    if (repeat > 0)
        std::fprintf(file, "*%d\n", repeat + 1);
    else if (onLine > 0)
        std::fputc('\n', file);
}

HSetKind HMMSetKind(std::span<HMMDef* const> models) {
    std::set<char> letters;
    for (const MacroDef* macro = g_set.macros; macro != nullptr; macro = macro->next) letters.insert(macro->type);
    if (letters.empty()) return HSetKind::Plain;
    if (letters.contains('m')) {
        int emitting = 0;
        for (const HMMDef* hmm : models) emitting += hmm->numStates - 2;
        for (const MacroDef* macro = g_set.macros; macro != nullptr; macro = macro->next)
            if (macro->type == 'm' && static_cast<const MixPDF*>(macro->structure)->nUse != emitting)
                return HSetKind::Shared;
        return HSetKind::Tied;
    }
    return letters.contains('s') ? HSetKind::Shared : HSetKind::Plain;
}

void FixDiagGConst(MixPDF& mp) {
    const SVector& var = *mp.variance;
    float sum = static_cast<float>(var.Length() * std::log(static_cast<double>(kTwoPi)));
    for (int i = 1; i <= var.Length(); ++i) {
        if (!(var[i] > 0.0f)) {
            errno = EDOM;
            std::perror("FixDiagGConst");
            ReportFatalError(9, "FixDiagGConst: Numeric Error in log op");
        }
        sum += std::log(var[i]);
    }
    mp.gConst = sum;
}

void FixGConsts(HMMDef& hmm) {
    if (static_cast<CovKind>(hmm.ckind) == CovKind::XFORMC)
        ReportFatalError(1000, "FixGConsts: Cannot fix the GConst for XFORMC Covariance");
    for (int i = 2; i < hmm.numStates; ++i) {
        const StateInfo* si = hmm.svec[i].info;
        for (int s = 1; s <= hmm.swidth[0]; ++s)
            for (int m = 1; m <= si->pdf[s].nMix; ++m) {
                const MixtureElem& me = si->pdf[s].spdf[m];
                if (me.weight <= kMinMixWeight) continue;
                if (static_cast<CovKind>(hmm.ckind) == CovKind::DIAGC) {
                    FixDiagGConst(*me.mpdf);
                } else {
                    const int n = me.mpdf->covMatrix->NumRows();
                    me.mpdf->gConst = static_cast<float>(n * std::log(static_cast<double>(kTwoPi))) -
                                      MatLogDet(*me.mpdf->covMatrix);
                }
            }
    }
}

void SetVFloor(const std::array<std::int16_t, kMaxModelStreams + 1>& swidth, std::span<SVector*> floors, float minVar) {
    for (int s = 1; s <= swidth[0] && static_cast<std::size_t>(s) < floors.size(); ++s) {
        const int width = swidth[static_cast<std::size_t>(s)];
        const std::string name = "varFloor" + std::to_string(s);
        const NameCell* id = LookupName(name.c_str(), false);
        const MacroDef* macro = id != nullptr ? id->aux : nullptr;
        if (id != nullptr && macro == nullptr) ReportError(-20, "%s used but not a variance floor macro", name.c_str());
        if (macro == nullptr) {
            floors[static_cast<std::size_t>(s)] = lipsync_model_set::NewPlaceholderVector(width, minVar);
            continue;
        }
        if (macro->type != 'v') ReportFatalError(28, "SetVFloor: Macro %s is of type %c", name.c_str(), macro->type);
        auto* floor = static_cast<SVector*>(macro->structure);
        if (floor->Length() != width)
            ReportFatalError(28, "SetVFloor: Macro %s has vector size %d, should be %d", name.c_str(), floor->Length(), width);
        floors[static_cast<std::size_t>(s)] = floor;
    }
}

void SortMixtures(HMMDef& hmm) {
    for (int i = 2; i < hmm.numStates; ++i) {
        StateInfo* si = hmm.svec[i].info;
        for (int s = 1; si != nullptr && s <= hmm.swidth[0]; ++s) {
            StreamElem& se = si->pdf[s];
            std::sort(se.spdf + 1, se.spdf + 1 + se.nMix,
                      [](const MixtureElem& a, const MixtureElem& b) { return a.weight > b.weight; });
        }
    }
}

int MaxMixInHMM(const HMMDef& hmm) {
    int most = 0;
    for (int i = 2; i < hmm.numStates; ++i)
        for (int s = 1; hmm.svec[i].info != nullptr && s <= hmm.swidth[0]; ++s)
            most = std::max(most, hmm.svec[i].info->pdf[s].nMix);
    return most;
}

std::string DurKind2Str(std::int16_t kind) {
    static constexpr const char* kNames[] = {"NULLD", "POISSOND", "GAMMAD", "GEND"};
    return kind >= 0 && kind < 4 ? kNames[kind] : "";
}

std::string CovKind2Str(std::int16_t kind) {
    static constexpr const char* kNames[] = {"DIAGC", "FULLC", "XFORMC"};
    return kind >= 0 && kind < 3 ? kNames[kind] : "";
}

std::string MakeFN(const std::string& fileName, const char* path, const char* extension) {
    std::string result = path != nullptr ? std::string(path) : PathOf(fileName);
    if (!result.empty() && result.back() != '/') result += '/';
    result += NameOf(fileName);
    const std::string ext = extension != nullptr ? std::string(extension) : ExtnOf(fileName);
    if (!ext.empty()) result += "." + ext;
    return result;
}

std::string MakeModelFileName(const char* modelName, const char* extension) {
    std::string name = modelName;
    if (extension != nullptr) name += std::string(".") + extension;
    return name;
}

int FindLogicalModel(int count, const HMMListEntry* entries, const char* name) {
    for (int i = 1; i <= count; ++i)
        if (std::strcmp(entries[i].logical->name, name) == 0) return i;
    return 0;
}

const char* PhysicalModelName(int count, const HMMListEntry* entries, const HMMDef* hmm) {
    for (int i = 1; i <= count; ++i)
        if (entries[i].hmm == hmm) return entries[i].physical->name;
    return "???";
}

void SetMacroFileName(const char* name) {
    if (std::strlen(name) > lipsync_model_set::kMaxMacroFileName)
        ReportFatalError(14, "SetMacroFileName: Overint macro name");
    g_set.macroFileName = name;
}

const std::string& GetMacroFileName() {
    return g_set.macroFileName;
}

void SetInputMacroFile(const char* name) {
    g_set.inputMacroFile = name != nullptr ? name : "";
}

const std::string& GetInputMacroFile() {
    return g_set.inputMacroFile;
}

void SetTiedWriting(bool on) {
    g_set.tiedWriting = on;
}

bool GetTiedWriting() {
    return g_set.tiedWriting;
}

void ResetModelSet() {
    g_set = lipsync_model_set::ModelSetState{};
}
