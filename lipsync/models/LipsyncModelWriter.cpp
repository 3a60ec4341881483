/*
 * Walks a model in memory and prints it as text: header, then each emitting state down through its
 * streams and mixture components to the vectors and matrices, and last the transitions. Each item
 * writer first settles whether the item is shared, and stops after the reference line unless it is
 * writing the macro's own definition. WriteMixPDF and WriteStateInfo take their kinds and stream
 * count from the current options, not from the model, so SaveOptions has to run before PutHMMDef.
 * SaveMacros sets no options itself and works with those in force when it is called.
 */
#include "lipsync/models/LipsyncModelWriter.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/HMMList.h"
#include "lipsync/models/HMMListEntry.h"
#include "lipsync/models/LipsyncLogArith.h"
#include "lipsync/models/LipsyncModelSet.h"
#include "lipsync/models/LipsyncVectorIO.h"
#include "lipsync/models/MacroDef.h"
#include "lipsync/models/MixPDF.h"
#include "lipsync/models/MixtureElem.h"
#include "lipsync/models/NameCell.h"
#include "lipsync/models/StateElem.h"
#include "lipsync/models/StateInfo.h"
#include "lipsync/models/StreamElem.h"
#include "lipsync/SMatrix.h"
#include "lipsync/SVector.h"
#include "lipsync/frontend/LipsyncParmKinds.h"
#include "lipsync/frontend/LipsyncShell.h"
#include <cmath>
#include <memory>
#include <string>

namespace lipsync_model_writer {

// A row only slightly off 1 is rescaled by PutTransMat: 0.995 passes, while 0.98 is refused.
constexpr float kMinWrittenRowSum = 0.99f;
constexpr float kMaxWrittenRowSum = 1.01f;

// Writes the reference line of a shared structure; true when the item itself is left out.
bool WrittenAsReference(std::FILE* file, char type, const Shared& item, const void* structure, bool defining) {
    // A use count of 0 prints nothing here and returns false, so the caller writes the item in
    // full. A shared item returns true, and the caller stops, only when it is not being defined.
    if (item.GetUseCount() <= 0) return false;
    WriteMacro(file, type, structure);
    return !defining;
}

// unique_ptr does not call its deleter on null, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace lipsync_model_writer

// The vector's own address goes along as the structure, because a macro is found by the pointer it
// names.
void WriteMean(std::FILE* file, SVector& mean, bool defining) {
    if (lipsync_model_writer::WrittenAsReference(file, 'u', mean, &mean, defining)) return;
    std::fprintf(file, "<Mean> %d\n", mean.Length());
    PrintVector(mean, file);
}

void WriteVariance(std::FILE* file, SVector& variance, bool defining) {
    if (lipsync_model_writer::WrittenAsReference(file, 'v', variance, &variance, defining)) return;
    std::fprintf(file, "<Variance> %d\n", variance.Length());
    PrintVector(variance, file);
}

// The matrix is symmetric, so one dimension is enough; WriteTransform gives rows and columns.
void WriteInvCovar(std::FILE* file, SMatrix& inverse, bool defining) {
    if (lipsync_model_writer::WrittenAsReference(file, 'i', inverse, &inverse, defining)) return;
    std::fprintf(file, "<InvCovar> %d\n", inverse.NumRows());
    PrintSymMatrix(inverse, file);
}

void WriteTransform(std::FILE* file, SMatrix& transform, bool defining) {
    if (lipsync_model_writer::WrittenAsReference(file, 'x', transform, &transform, defining)) return;
    std::fprintf(file, "<XFORMKWY> %d %d\n", transform.NumRows(), transform.NumColumns());
    PrintMatrix(transform, file);
}

void WriteDuration(std::FILE* file, SVector& duration, bool defining) {
    if (lipsync_model_writer::WrittenAsReference(file, 'd', duration, &duration, defining)) return;
    std::fprintf(file, "<Duration> %d\n", duration.Length());
    PrintVector(duration, file);
}

// The count ends in a blank instead of a newline, so the weights follow on the keyword's own line.
void WriteStreamWeights(std::FILE* file, SVector& weights, bool defining) {
    if (lipsync_model_writer::WrittenAsReference(file, 'w', weights, &weights, defining)) return;
    std::fprintf(file, "<SWeights> %d ", weights.Length());
    PrintVector(weights, file);
}

void PutTransMat(std::FILE* file, SMatrix& trans, bool defining) {
    if (lipsync_model_writer::WrittenAsReference(file, 't', trans, &trans, defining)) return;
    const int n = trans.NumRows();
    // The conversion runs on a copy, so the model keeps its log probabilities and can still be
    // used after saving.
    SMatrix probabilities(n, n);
    CopyMatrixInto(trans, probabilities);
    // The loop stops before row n: the final state has no way out, and its row would fail the zero
    // test below.
    for (int i = 1; i < n; ++i) {
        float sum = 0.0f;
        for (int j = 1; j <= n; ++j) {
            float& x = probabilities[i][j];
            // Anything below kLogSmall counts as the log of zero and becomes exactly 0.
            x = x < static_cast<float>(kLogSmall) ? 0.0f : static_cast<float>(LExp(x));
            sum += x;
        }
        // This test also keeps the division below from dividing by zero.
        if (sum == 0.0f) ReportFatalError(11, "PutTransMat: Row %d of transition matrix is all zero", i);
        // Written as a negated range so that a NaN sum, which fails both comparisons, is refused
        // too.
        if (!(sum >= lipsync_model_writer::kMinWrittenRowSum && sum <= lipsync_model_writer::kMaxWrittenRowSum))
            ReportFatalError(11, "PutTransMat: Row %d of transition matrix sum = %f\n", i, static_cast<double>(sum));
        // Entries 0.6 and 0.395 add up to 0.995 and become about 0.603 and 0.397.
        for (int j = 1; j <= n; ++j) probabilities[i][j] /= sum;
    }
    for (int j = 1; j <= n; ++j) probabilities[n][j] = 0.0f;
    std::fprintf(file, "<TransP> %d\n", n);
    PrintMatrix(probabilities, file);
}

// The component's parts are written with `defining` false even when the component itself is being
// defined, so a shared mean inside it stays a reference line.
void WriteMixPDF(std::FILE* file, MixPDF& mp, bool defining) {
    if (mp.nUse > 0) {
        WriteMacro(file, 'm', &mp);
        if (!defining) return;
    }
    WriteMean(file, *mp.mean, false);
    // FULLC and XFORMC both keep their matrix in covMatrix; only the kind tells which keyword and
    // layout apply.
    switch (static_cast<CovKind>(CurrentHMMOptions().ckind)) {
    case CovKind::DIAGC: WriteVariance(file, *mp.variance, false); break;
    case CovKind::FULLC: WriteInvCovar(file, *mp.covMatrix, false); break;
    case CovKind::XFORMC: WriteTransform(file, *mp.covMatrix, false); break;
    }
    // A constant equal to kLogZeroF is left out of the text.
    if (mp.gConst != kLogZeroF) std::fprintf(file, "<GConst> %e\n", static_cast<double>(mp.gConst));
}

void WriteStateInfo(std::FILE* file, StateInfo& si, bool defining) {
    if (si.nUse > 0) {
        WriteMacro(file, 's', &si);
        if (!defining) return;
    }
    // The current options are changed here: their component counts become those of this state and
    // stay so after the call.
    HMMOptions& o = CurrentHMMOptions();
    const int streams = o.swidth[0];
    bool several = false;
    for (int s = 1; s <= streams; ++s) {
        o.mixes[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(si.pdf[s].nMix);
        several = several || si.pdf[s].nMix > 1;
    }
    // With 1 and 3 components the line reads "<NumMixes> 1 3"; when each stream has one component
    // it is left out.
    if (several) {
        std::fputs("<NumMixes>", file);
        for (int s = 1; s <= streams; ++s) std::fprintf(file, " %d", si.pdf[s].nMix);
        std::fputc('\n', file);
    }
    if (si.weights != nullptr) WriteStreamWeights(file, *si.weights, false);
    for (int s = 1; s <= streams; ++s) {
        StreamElem& se = si.pdf[s];
        if (streams > 1) std::fprintf(file, "<Stream> %d\n", s);
        // In tied mode PutTiedWeights stands in for the components, so no <Mixture> line or
        // density is written for the stream.
        if (GetTiedWriting()) {
            PutTiedWeights(file, se);
            continue;
        }
        for (int m = 1; m <= se.nMix; ++m) {
            MixtureElem& me = se.spdf[m];
            // Dropped components leave a gap in the numbering: weights 0.7, 0 and 0.3 give
            // <Mixture> 1 and 3, under a count that is still 3.
            if (!(me.weight > kMinMixWeight)) continue;
            if (se.nMix > 1) std::fprintf(file, "<Mixture> %d %e\n", m, static_cast<double>(me.weight));
            WriteMixPDF(file, *me.mpdf, false);
        }
    }
    if (static_cast<DurKind>(o.dkind) != DurKind::NULLD && si.dur != nullptr) WriteDuration(file, *si.dur, false);
}

void PutHMMDef(std::FILE* file, HMMDef& hmm) {
    std::fputs("<BeginHMM>\n", file);
    // References in the body are resolved through the macro file, so the model names it as soon as
    // any macro exists.
    if (MacroCount() > 0) std::fprintf(file, "<Use> \"%s\"\n", BaseNameOf(GetMacroFileName()).c_str());
    std::fprintf(file, "<NumStates> %d ", hmm.numStates);
    std::fprintf(file, "<StreamInfo> %d ", hmm.swidth[0]);
    for (int s = 1; s <= hmm.swidth[0]; ++s) std::fprintf(file, "%d ", hmm.swidth[static_cast<std::size_t>(s)]);
    std::fprintf(file, "<VecSize> %d\n", hmm.vecSize);
    std::fprintf(file, "<%s> <%s> <%s>\n", CovKind2Str(hmm.ckind).c_str(), DurKind2Str(hmm.dkind).c_str(),
                 SampKind2Str(hmm.pkind).c_str());
    // The first and last states emit nothing and get no block: with 5 states, 2, 3 and 4 are
    // written.
    for (int i = 2; i < hmm.numStates; ++i) {
        std::fprintf(file, "<State> %d\n", i);
        if (hmm.svec[i].info != nullptr) WriteStateInfo(file, *hmm.svec[i].info, false);
    }
    PutTransMat(file, *hmm.transP, false);
    std::fputs("<EndHMM>\n", file);
}

// An existing file of this name is emptied by the "w" mode.
void HSave(const char* fileName, HMMDef& hmm) {
    SaveOptions(hmm);
    const lipsync_model_writer::FileHandle file(std::fopen(fileName, "w"));
    if (!file) ReportFatalError(3, "HSave: Cannot open hmm save file %s", fileName);
    PutHMMDef(file.get(), hmm);
}

// Three passes put vectors and matrices first, then components, then states, so a definition comes
// before the lines that refer to it. One pass in table order, newest first, could not ensure that.
void SaveMacros(const char* fileName) {
    // Returning before fopen leaves an existing macro file untouched.
    if (MacroCount() == 0) return;
    const lipsync_model_writer::FileHandle file(std::fopen(fileName, "w"));
    if (!file) ReportFatalError(3, "SaveMacros: Cannot open macro save file %s", fileName);
    std::FILE* out = file.get();
    for (MacroDef* macro = MacroTableHead(); macro != nullptr; macro = macro->next) {
        void* item = macro->structure;
        switch (macro->type) {
        case 'u': WriteMean(out, *static_cast<SVector*>(item), true); break;
        case 'v': WriteVariance(out, *static_cast<SVector*>(item), true); break;
        case 'i': WriteInvCovar(out, *static_cast<SMatrix*>(item), true); break;
        case 'x': WriteTransform(out, *static_cast<SMatrix*>(item), true); break;
        case 'w': WriteStreamWeights(out, *static_cast<SVector*>(item), true); break;
        case 'd': WriteDuration(out, *static_cast<SVector*>(item), true); break;
        case 't': PutTransMat(out, *static_cast<SMatrix*>(item), true); break;
        // Types 'm' and 's' also land here and wait for their own passes.
        default: break;
        }
    }
    for (MacroDef* macro = MacroTableHead(); macro != nullptr; macro = macro->next)
        if (macro->type == 'm') WriteMixPDF(out, *static_cast<MixPDF*>(macro->structure), true);
    for (MacroDef* macro = MacroTableHead(); macro != nullptr; macro = macro->next)
        if (macro->type == 's') WriteStateInfo(out, *static_cast<StateInfo*>(macro->structure), true);
}

// Several logical names can share one model, so a saved model is marked by a negative nUse and
// skipped when met again.
void SaveModelSet(HMMList& list, const char* extension, const LipsyncDataProvider& provider, bool tied) {
    (void)provider;  // the built-in provider has no directory
    SetTiedWriting(tied);
    for (int i = 1; i <= list.logicalCount; ++i) {
        HMMDef* hmm = list.entries[i].hmm;
        if (hmm == nullptr || hmm->nUse < 0) continue;
        HSave(MakeModelFileName(list.entries[i].physical->name, extension).c_str(), *hmm);
        // Subtracting 1 makes the mark negative even for a count of 0: 0 becomes -1 and 2 becomes
        // -3.
        hmm->nUse = -hmm->nUse - 1;
    }
    for (int i = 1; i <= list.logicalCount; ++i) {
        HMMDef* hmm = list.entries[i].hmm;
        // Undoes the mark, -3 back to 2. A model listed twice is restored once, since its count is
        // no longer negative at the second entry.
        if (hmm != nullptr && hmm->nUse < 0) hmm->nUse = -(hmm->nUse + 1);
    }
    if (MacroCount() > 0) SaveMacros(MakeFN(GetMacroFileName(), nullptr, nullptr).c_str());
}

// Prints one column per emitting state and one row per stream to standard output. Unlike
// PutHMMDef, it needs the info of each emitting state to be present.
void PrintModelProfile(const HMMDef& hmm) {
    std::printf(" States   : ");
    for (int i = 2; i < hmm.numStates; ++i) std::printf("%3d", i);
    std::printf(" (width)\n");
    for (int s = 1; s <= hmm.swidth[0]; ++s) {
        std::printf(" Mixes  s%d: ", s);
        for (int i = 2; i < hmm.numStates; ++i) std::printf("%3d", hmm.svec[i].info->pdf[s].nMix);
        std::printf(" ( %2d  )\n", hmm.swidth[static_cast<std::size_t>(s)]);
    }
    std::printf(" Kinds    :  %s %s\n", CovKind2Str(hmm.ckind).c_str(), SampKind2Str(hmm.pkind).c_str());
}
