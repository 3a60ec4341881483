// The model-definition reader.
//
// A definition is a stream of 32-bit little-endian floats with no header: every symbol of the
// definition language is one float holding its code (HMMSymbol; 500 stands for SAMPKIND with
// the kind MFCC_E_D_A), every count one float truncated towards zero, every value one float.
// The grammar, one symbol of look-ahead:
//   BEGINHMM option* (STATE i state)+ TRANSP n n*n-floats ENDHMM EOF
//   option = NUMSTATES n | STREAMINFO S w1..wS | VECSIZE n | a covariance, duration or SAMPKIND symbol
//   state  = [NUMMIXES M1..MS] [SWEIGHTS S w..] stream+ [DURATION n d..]
//   stream = [STREAM s] mixture+        mixture = [MIXTURE m weight] MEAN n x.. cov [GCONST g]
//   cov    = VARIANCE n v.. | INVCOVAR n upper-triangle | XFORM r c r*c-floats
// Names cannot be expressed: USE, TMIX and LABEL are refused. After a definition is read it is
// checked as a whole (every state, stream and component present and consistent, mixture weights
// adding up to 1) and missing Gaussian constants are computed.
//
// The data is untrusted: every count is checked before anything is allocated by it. Vectors are
// at most kMaxModelVecSize long, models at most kMaxModelStates states and streams at most
// kMaxModelMixtures components; a float that is not a finite integer is no symbol.
#include "lipsync/models/LipsyncModelReader.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/HMMList.h"
#include "lipsync/models/HMMListEntry.h"
#include "lipsync/models/LipsyncDataProvider.h"
#include "lipsync/models/LipsyncLinearAlgebra.h"
#include "lipsync/models/LipsyncModelSet.h"
#include "lipsync/models/LipsyncNames.h"
#include "lipsync/models/LipsyncVectorIO.h"
#include "lipsync/models/MixPDF.h"
#include "lipsync/models/MixtureElem.h"
#include "lipsync/models/NameCell.h"
#include "lipsync/models/StateElem.h"
#include "lipsync/models/StateInfo.h"
#include "lipsync/models/StreamElem.h"
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/LipsyncModuleResets.h"
#include "lipsync/SMatrix.h"
#include "lipsync/SVector.h"
#include "lipsync/frontend/LipsyncParmKinds.h"
#include "lipsync/frontend/LipsyncShell.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

namespace lipsync_model_reader {

constexpr std::streamoff kErrorContext = 120;  // bytes of input an error report shows
constexpr int kMaxListText = 99;                // characters of one model-list name
constexpr int kDefaultVecSize = 12;
constexpr int kDefaultStates = 5;
constexpr float kMinRowSum = 0.99f;  // accepted sums of a transition row or a mixture's weights
constexpr float kMaxRowSum = 1.01f;

struct SetRecord {
    int vecSize = 0;  // 0: no model loaded yet
    std::int16_t ckind = 0;
    std::int16_t pkind = 0;
};

struct TiedRecord {
    std::string name;
    int count = 0;
    MixPDF** members = nullptr;
};

// The reader's one set of working data, shared by the parsing methods. The look-ahead is the
// contract between them: a method is entered with its first symbol already in sym and leaves the
// symbol after its item there, so one without the closing GetSym would make its caller test a
// stale symbol.
struct ReaderState {
    std::istream* stream = nullptr;
    HMMSymbol sym = HMMSymbol::BEGINHMM;
    std::int16_t code = 0;
    std::int16_t symKind = 0;  // the parameter kind that came with SAMPKIND
    std::string defName;
    SetRecord set;
    bool keepFirstRow = false;
    std::array<TiedRecord, kMaxModelStreams + 1> tied;
    bool noTiedYet = true;
};

ReaderState g_reader;

// Makes `stream` the current one while it lives, and the previous one current again after.
class CurrentStreamScope {
public:
    // The previous pointer lives in the scope object, so scopes nest: LoadMacros2 can read a
    // second stream in the middle of HOpen, and the definition's stream comes back when the block
    // is left by return or by exception.
    explicit CurrentStreamScope(std::istream& stream) : m_previous(g_reader.stream) { g_reader.stream = &stream; }
    ~CurrentStreamScope() { g_reader.stream = m_previous; }
    CurrentStreamScope(const CurrentStreamScope&) = delete;
    CurrentStreamScope& operator=(const CurrentStreamScope&) = delete;

private:
    std::istream* m_previous;
};

void WriteDashes() {
    for (int i = 0; i < 40; ++i) std::fputc('-', stderr);
}

// Reports a parse error and ends in the fatal report. Where the position is known, it first prints
// up to 120 bytes of the input before it: at byte 500 it goes back to 380, at byte 40 it starts
// from 0. A stream that has already failed gives position -1, so the excerpt is left out and the
// message stands alone.
[[noreturn]] void HMError(const std::string& message) {
    std::istream* in = g_reader.stream;
    const std::streampos position = in != nullptr ? in->tellg() : std::streampos(-1);
    if (position != std::streampos(-1)) {
        const std::streamoff end = position;
        const std::streamoff start = std::max<std::streamoff>(0, end - kErrorContext);
        in->clear();
        in->seekg(0);
        in->ignore(start);
        WriteDashes();
        std::fprintf(stderr, "\nHModel Input Error - File %s [CurSym %d]\n\n", g_reader.defName.c_str(), g_reader.code);
        for (std::streamoff at = start; at < end; ++at) {
            const int c = in->get();
            if (!in->good()) break;
            std::fputc(c, stderr);
        }
        std::fputc('\n', stderr);
    }
    std::fprintf(stderr, "\n%s\n", message.c_str());
    WriteDashes();
    std::fputc('\n', stderr);
    ReportFatalError(10, "HMError:");
}

template <class... Args>
[[noreturn]] void HMErrorF(const char* format, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    HMError(text);
}

float GetFloat() {
    char bytes[4];
    g_reader.stream->read(bytes, sizeof bytes);
    // A short read also makes good() false, so a stream that ends inside a float is reported
    // before the incomplete bytes are used.
    if (!g_reader.stream->good()) HMError("GetFloat: Float Expected");
    float value = 0.0f;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Truncation towards zero that saturates at the int range; NaN gives INT_MIN.
int TruncateToInt(float value) {
    if (std::isnan(value) || value <= static_cast<float>(INT_MIN)) return INT_MIN;
    // 2147483648 is 2^31, which a float holds exactly, while INT_MAX is not representable and
    // would round up to it. Inside the range the cast drops the fraction: 2.9 gives 2 and -2.9
    // gives -2.
    if (value >= 2147483648.0f) return INT_MAX;
    return static_cast<int>(value);
}

int GetIntValue() {
    return TruncateToInt(GetFloat());
}

[[noreturn]] void GetString() {
    HMError("GetString: String in a binary stream");
}

void GetSym() {
    const float value = GetFloat();
    // Values that are not finite or lie outside the int range get the code -1 before any masking.
    // Without this test NaN would become INT_MIN, whose low 16 bits are 0, and 0 is accepted as a
    // symbol code.
    const bool integral = std::isfinite(value) && std::fabs(value) < 2147483648.0f;
    const auto code = integral ? static_cast<std::int16_t>(static_cast<std::uint16_t>(TruncateToInt(value) & 0xffff))
                               : std::int16_t{-1};
    g_reader.code = code;
    if ((code >= 0 && code <= static_cast<int>(HMMSymbol::TRANSP)) || code == static_cast<int>(HMMSymbol::ENDOFFILE)) {
        g_reader.sym = static_cast<HMMSymbol>(code);
        return;
    }
    if (code == kSampKindCode) {
        g_reader.sym = HMMSymbol::SAMPKIND;
        g_reader.symKind = Str2SampKind("MFCC_E_D_A");
        return;
    }
    (void)Str2SampKind("???");
    ReportFatalError(1, "Str2SampKind: Unknown Sample Kind %s", "???");
}

// A vector or matrix size from the stream, refused outside 1 .. limit before anything is made.
int GetSize(int limit, const char* item) {
    const int n = GetIntValue();
    if (n < 1 || n > limit) HMErrorF("%s size %d out of range", item, n);
    return n;
}

void GetOption() {
    HMMOptions& o = CurrentHMMOptions();
    switch (g_reader.sym) {
    case HMMSymbol::NUMSTATES: o.numStates = GetIntValue(); break;
    case HMMSymbol::STREAMINFO: {
        const int streams = GetIntValue();
        if (streams < 1 || streams > kMaxModelStreams) HMError("Stream limit exceeded");
        o.swidth[0] = static_cast<std::int16_t>(streams);
        // Clamping precedes the narrowing to 16 bits. A width of 65537 would otherwise wrap to 1
        // and look valid; clamped it becomes 32767, and a negative one becomes -1, both left for
        // CheckOptionRanges to judge.
        for (int s = 1; s <= streams; ++s)
            o.swidth[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(std::clamp(GetIntValue(), -1, SHRT_MAX));
        break;
    }
    case HMMSymbol::VECSIZE:
        o.vecSize = GetIntValue();
        // With a single stream its width follows the vector size: VECSIZE 39 also sets stream 1 to
        // 39. With several streams the widths from STREAMINFO stay.
        if (o.swidth[0] == 1) o.swidth[1] = static_cast<std::int16_t>(std::clamp(o.vecSize, -1, SHRT_MAX));
        break;
    case HMMSymbol::NULLD: case HMMSymbol::POISSOND: case HMMSymbol::GAMMAD: case HMMSymbol::GEND:
        // The kind is the distance from the first symbol of its group, so NULLD gives 0, and the
        // group's symbols must stay consecutive and in the order of DurKind.
        o.dkind = static_cast<std::int16_t>(static_cast<int>(g_reader.sym) - static_cast<int>(HMMSymbol::NULLD));
        break;
    case HMMSymbol::DIAGC: case HMMSymbol::FULLC: case HMMSymbol::XFORMC:
        o.ckind = static_cast<std::int16_t>(static_cast<int>(g_reader.sym) - static_cast<int>(HMMSymbol::DIAGC));
        break;
    case HMMSymbol::SAMPKIND: o.pkind = g_reader.symKind; break;
    default: HMError("GetOption: Ilegal Option Symbol");
    }
    GetSym();
}

// Runs for each definition, so a model that leaves out an option gets 5 states, vector size 12,
// one stream of width 12 and one component, not what the previous model set.
void SetDefaultOptions() {
    HMMOptions& o = CurrentHMMOptions();
    o.dkind = static_cast<std::int16_t>(DurKind::NULLD);
    o.ckind = static_cast<std::int16_t>(CovKind::DIAGC);
    o.numStates = kDefaultStates;
    o.vecSize = kDefaultVecSize;
    o.pkind = static_cast<std::int16_t>(ParmKindBase::Mfcc);
    o.swidth = {1, kDefaultVecSize, 0, 0, 0};
    o.mixes = {0, 1, 0, 0, 0};
}

// Sizes the rest of the reader allocates by; the width sum itself is LoadOptions' check.
void CheckOptionRanges() {
    const HMMOptions& o = CurrentHMMOptions();
    if (o.numStates < 2 || o.numStates > kMaxModelStates) HMErrorF("Number of states %d out of range", o.numStates);
    if (o.vecSize < 1 || o.vecSize > kMaxModelVecSize) HMErrorF("Vector size %d out of range", o.vecSize);
    for (int s = 1; s <= o.swidth[0]; ++s) {
        const int width = o.swidth[static_cast<std::size_t>(s)];
        if (width < 1 || width > o.vecSize) HMErrorF("Stream width %d out of range", width);
    }
}

// The common form of mean, variance, duration and stream weights: symbol, length, values, then the
// next symbol. GetSize judges the length before the vector is made. Whether the length suits the
// stream or the state is not decided here.
SVector* GetVectorItem(HMMSymbol symbol, const char* item, const char* missing) {
    if (g_reader.sym != symbol) HMError(missing);
    const int n = GetSize(kMaxModelVecSize, item);
    SVector* v = new SVector(n);  // owned by the run's memory manager
    ReadVector(*v, *g_reader.stream);
    GetSym();
    return v;
}

SVector* GetMean() {
    return GetVectorItem(HMMSymbol::MEAN, "Mean", "<Mean> symbol expected in GetMean");
}

SVector* GetVariance() {
    return GetVectorItem(HMMSymbol::VARIANCE, "Variance", "<Variance> symbol expected in GetVariance");
}

SVector* GetDuration() {
    return GetVectorItem(HMMSymbol::DURATION, "Duration", "<Duration> symbol expected in GetDuration");
}

SVector* GetSWeights() {
    return GetVectorItem(HMMSymbol::SWEIGHTS, "SWeights", "<SWeights> symbol expected in GetSWeights");
}

SMatrix* GetInvcovar() {
    if (g_reader.sym != HMMSymbol::INVCOVAR) HMError("<InvCovar> symbol expected in GetInvcovar");
    const int n = GetSize(kMaxModelVecSize, "InvCovar");
    SMatrix* m = new SMatrix(n, n);  // owned by the run's memory manager
    ReadSymMatrix(*m, *g_reader.stream);
    GetSym();
    return m;
}

SMatrix* GetTransform() {
    if (g_reader.sym != HMMSymbol::XFORM) HMError("<XFORMKWY> symbol expected in GetTransform");
    const int rows = GetSize(kMaxModelVecSize, "Transform");
    const int columns = GetSize(kMaxModelVecSize, "Transform");
    SMatrix* m = new SMatrix(rows, columns);  // owned by the run's memory manager
    ReadMatrixRows(*m, *g_reader.stream);
    GetSym();
    return m;
}

// The covariance kind comes from the options and not from the symbol found, so a VARIANCE in a
// FULLC model is refused by GetInvcovar.
MixPDF* GetMixPDF() {
    auto* mp = NewModelRecord<MixPDF>("GetMixPDF: Cannot Allocate MixPDF");
    mp->mean = GetMean();
    switch (static_cast<CovKind>(CurrentHMMOptions().ckind)) {
    case CovKind::DIAGC: mp->variance = GetVariance(); break;
    case CovKind::FULLC: mp->covMatrix = GetInvcovar(); break;
    case CovKind::XFORMC: mp->covMatrix = GetTransform(); break;
    }
    // GCONST is optional. Without it gConst keeps the value of a new record, and CheckMix computes
    // the constant if that is kLogZeroF and the kind is not XFORMC.
    if (g_reader.sym == HMMSymbol::GCONST) {
        mp->gConst = GetFloat();
        GetSym();
    }
    return mp;
}

void ReadMixtureComponent(StreamElem& se) {
    int m = 1;
    float weight = 1.0f;
    if (g_reader.sym == HMMSymbol::MIXTURE) {
        m = GetIntValue();
        weight = GetFloat();
        if (m < 1 || m > se.nMix) HMError("Mixture index out of range");
        GetSym();
    } else if (se.nMix < 1) {
        // NUMMIXES may give a stream 0 components, and then even an untagged one has no slot to go
        // into.
        HMError("Mixture index out of range");
    }
    se.spdf[m].weight = weight;
    se.spdf[m].mpdf = GetMixPDF();
}

[[noreturn]] void ReadTiedMixture() {
    if (g_reader.noTiedYet) {
        for (TiedRecord& record : g_reader.tied) record = TiedRecord{};
        g_reader.noTiedYet = false;
    }
    GetString();
}

void ReadStreamElem(StateInfo& si) {
    const HMMOptions& o = CurrentHMMOptions();
    int s = 1;
    if (g_reader.sym == HMMSymbol::STREAM) {
        s = GetIntValue();
        if (s < 1 || s > o.swidth[0]) HMError("Stream index out of range");
        GetSym();
    }
    StreamElem& se = si.pdf[s];
    se.nMix = o.mixes[static_cast<std::size_t>(s)];
    se.spdf = CreateME(se.nMix);
    if (g_reader.sym == HMMSymbol::TMIX) ReadTiedMixture();
    do {
        ReadMixtureComponent(se);
    } while (g_reader.sym == HMMSymbol::MIXTURE);
    // Slots the definition did not name get weight 0 and the stream's placeholder, so that later
    // loops over 1 to nMix have a record in each slot. With NUMMIXES 4 and components 1 and 3
    // given, slots 2 and 4 are filled here.
    for (int m = 1; m <= se.nMix; ++m)
        if (se.spdf[m].mpdf == nullptr) se.spdf[m] = MixtureElem{0.0f, EmptyMixPDF(s)};
}

// Reads one state in the fixed order of counts, weights, streams and duration. Each optional part
// is tested for at one place, so a part out of order is met as an unexpected symbol further on.
StateInfo* GetStateInfo() {
    HMMOptions& o = CurrentHMMOptions();
    const int streams = o.swidth[0];
    if (g_reader.sym == HMMSymbol::NUMMIXES) {
        for (int s = 1; s <= streams; ++s) {
            const int count = GetIntValue();
            if (count < 0 || count > kMaxModelMixtures) HMErrorF("Mixture count %d out of range", count);
            o.mixes[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(count);
        }
        GetSym();
    } else {
        // The counts go back to 1 for each state without NUMMIXES; otherwise those of the previous
        // state would carry over.
        for (int s = 1; s <= streams; ++s) o.mixes[static_cast<std::size_t>(s)] = 1;
    }
    auto* si = NewModelRecord<StateInfo>("GetStateInfo: Cannot Allocate StateInfo");
    si->pdf = CreateSE(streams);
    if (g_reader.sym == HMMSymbol::SWEIGHTS) {
        si->weights = GetSWeights();
        if (si->weights->Length() != streams) HMError("Incorrect number of stream weights");
    }
    do {
        ReadStreamElem(*si);
    } while (g_reader.sym == HMMSymbol::STREAM);
    // The duration kind decides whether a vector must follow: NULLD refuses one, and for the other
    // kinds GetDuration insists on it.
    if (static_cast<DurKind>(o.dkind) == DurKind::NULLD) {
        if (g_reader.sym == HMMSymbol::DURATION) HMError("Duration found when NULLD");
    } else {
        si->dur = GetDuration();
    }
    if (streams > 1 && si->weights == nullptr) {
        si->weights = new SVector(streams);  // owned by the run's memory manager
        for (int s = 1; s <= streams; ++s) (*si->weights)[s] = 1.0f;
    }
    return si;
}

bool RowSumAcceptable(float sum) {
    return sum >= kMinRowSum && sum <= kMaxRowSum;  // false for NaN too
}

// The first row's probabilities before the exit are scaled to add up to 1; the exit keeps its value.
void NormaliseFirstTransRow(SMatrix& m) {
    const int n = m.NumColumns();
    // An exit of 0 leaves the row as read; the negated test returns for NaN as well.
    if (!(m[1][n] > 0.0f)) return;
    float sum = 0.0f;
    for (int j = 1; j < n; ++j) sum += m[1][j];
    // With 0, 0.3, 0.2 and an exit of 0.005 the sum is 0.5, so the row becomes 0, 0.6, 0.4, 0.005,
    // and its new total of 1.005 still passes the row check in GetTransMat. When the entries
    // before the exit are all 0, the division gives NaN, which that check refuses.
    for (int j = 1; j < n; ++j) m[1][j] /= sum;
}

SMatrix* GetTransMat() {
    const int n = GetIntValue();
    if (n < 1 || n > kMaxModelStates) {
        const int states = CurrentHMMOptions().numStates;
        ReportFatalError(15, "Trans Mat Dimensions not %d x %d", states, states);
    }
    SMatrix* m = new SMatrix(n, n);  // owned by the run's memory manager
    ReadMatrixRows(*m, *g_reader.stream);
    // The scaling works on plain probabilities, so it must come before the loop that replaces them
    // by their logarithms.
    if (!g_reader.keepFirstRow) NormaliseFirstTransRow(*m);
    for (int i = 1; i < n; ++i) {
        float sum = 0.0f;
        for (int j = 1; j <= n; ++j) {
            float& x = (*m)[i][j];
            sum += x;
            if (x < 0.0f) ReportFatalError(10, "GetTransMat: Negative transition probability in Row %d\n", i);
            // The logarithm of 0 would be minus infinity, so the marker kLogZeroF takes its place.
            x = x == 0.0f ? kLogZeroF : std::log(x);
        }
        if (!RowSumAcceptable(sum)) ReportFatalError(10, "GetTransMat: Bad Trans Mat Sum in Row %d\n", i);
    }
    // The last row becomes log zero whatever the stream held, and its sum is not checked.
    for (int j = 1; j <= n; ++j) (*m)[n][j] = kLogZeroF;
    GetSym();
    return m;
}

}  // namespace lipsync_model_reader

using lipsync_model_reader::g_reader;

namespace lipsync_model_reader {

// Checks one component against the width of its stream and completes it. Pointers are tested
// before their dimensions are read. Which covariance member must be present depends on the kind:
// variance for DIAGC, covMatrix for the other two.
void CheckMix(const HMMDef& hmm, MixPDF& mp, int s, int i, int m) {
    const char* name = g_reader.defName.c_str();
    const int width = hmm.swidth[static_cast<std::size_t>(s)];
    if (mp.mean == nullptr) ReportFatalError(15, "CheckMix: %s: pdf for stream %d state %d mix %d has NULL mean", name, s, i, m);
    if (mp.mean->Length() != width)
        ReportFatalError(15, "CheckMix: %s: mean for stream %d state %d mix %d has bad vecSize", name, s, i, m);
    const auto kind = static_cast<CovKind>(hmm.ckind);
    if ((kind == CovKind::DIAGC ? static_cast<void*>(mp.variance) : static_cast<void*>(mp.covMatrix)) == nullptr)
        ReportFatalError(15, "CheckMix: %s: pdf for stream %d state %d mix %d has NULL covariance", name, s, i, m);
    if (kind == CovKind::DIAGC && mp.variance->Length() != width)
        ReportFatalError(15, "CheckMix: %s: var for stream %d state %d mix %d has bad vecSize", name, s, i, m);
    if (kind == CovKind::FULLC && (mp.covMatrix->NumRows() != width || mp.covMatrix->NumColumns() != width))
        ReportFatalError(15, "CheckMix: %s: inv for stream %d state %d mix %d has bad dimensions", name, s, i, m);
    if (kind == CovKind::XFORMC && mp.covMatrix->NumColumns() != width)
        ReportFatalError(15, "CheckMix: %s: xform for stream %d state %d mix %d has bad dimensions", name, s, i, m);
    if (mp.gConst != kLogZeroF) return;
    switch (kind) {
    case CovKind::DIAGC: FixDiagGConst(mp); break;
    case CovKind::FULLC: {
        const int rows = mp.covMatrix->NumRows();
        // The matrix holds the inverse covariance, so subtracting its log-determinant adds that of
        // the covariance itself. MatLogDet decomposes a copy, which leaves the matrix as read, and
        // a singular one ends in fatal 9.
        mp.gConst = static_cast<float>(rows * std::log(static_cast<double>(kTwoPi))) - MatLogDet(*mp.covMatrix);
        break;
    }
    case CovKind::XFORMC: ReportFatalError(15, "CheckMix: No GConst set for xformc covariance matrix");
    }
}

void CheckStream(const HMMDef& hmm, StreamElem& se, int s, int i) {
    float sum = 0.0f;
    for (int m = 1; m <= se.nMix; ++m) {
        MixtureElem& me = se.spdf[m];
        sum += me.weight;
        // A component whose weight is not above kMinMixWeight is not examined, though its weight
        // still counts in the sum. The negated comparison skips a NaN weight here too, and the NaN
        // sum is then refused below.
        if (!(me.weight > kMinMixWeight)) continue;
        if (me.mpdf == nullptr)
            ReportFatalError(15, "CheckStream: %s: MixDef %d missing in stream %d of state %d", g_reader.defName.c_str(), m, s, i);
        CheckMix(hmm, *me.mpdf, s, i, m);
    }
    if (!RowSumAcceptable(sum))
        ReportFatalError(15, "CheckStream: %s: Mix weights sum %e in stream %d state %d", g_reader.defName.c_str(),
                         static_cast<double>(sum), s, i);
}

void CheckState(const HMMDef& hmm, StateInfo& si, int i) {
    const char* name = g_reader.defName.c_str();
    if (si.pdf == nullptr) ReportFatalError(15, "CheckState: %s: state %d has no pdf", name, i);
    const int streams = hmm.swidth[0];
    for (int s = 1; s <= streams; ++s) {
        if (si.pdf[s].spdf == nullptr) ReportFatalError(15, "CheckState: %s: Stream %d missing in state %d", name, s, i);
        CheckStream(hmm, si.pdf[s], s, i);
    }
    if (streams > 1 && si.weights == nullptr)
        ReportFatalError(15, "CheckState: %s: Stream weights missing in state %d", name, i);
    if (static_cast<DurKind>(hmm.dkind) != DurKind::NULLD && si.dur == nullptr)
        ReportFatalError(15, "CheckState: %s: duration vector missing in state %d", name, i);
}

// Walks states, streams and components from the top down. States 2 to numStates - 1 must have an
// info record; with 5 states these are 2, 3 and 4.
void CheckHMM(const HMMDef& hmm) {
    const char* name = g_reader.defName.c_str();
    for (int i = 2; i < hmm.numStates; ++i) {
        StateInfo* si = hmm.svec[i].info;
        if (si == nullptr) ReportFatalError(15, "CheckHMM: %s: state %d has NULL info", name, i);
        CheckState(hmm, *si, i);
    }
    const int streams = hmm.swidth[0];
    int sum = 0;
    for (int s = 1; s <= streams; ++s) sum += hmm.swidth[static_cast<std::size_t>(s)];
    if (streams > 1 && sum != hmm.vecSize)
        ReportFatalError(15, "CheckHMM: %s: hmm swidth sum %d != vecSize %d", name, sum, hmm.vecSize);
}

void ReadStates(HMMDef& hmm) {
    while (g_reader.sym == HMMSymbol::STATE) {
        const int i = GetIntValue();
        // The bound protects the index into svec. A state number given twice passes, and the later
        // record replaces the earlier one.
        if (i < 2 || i >= hmm.numStates) HMError("State number out of range");
        GetSym();
        hmm.svec[i].info = GetStateInfo();
        if (g_reader.sym == HMMSymbol::LABEL) GetString();
    }
}

// The body of HOpen over the current stream.
void ReadDefinition(const LipsyncDataProvider& provider, HMMDef& hmm) {
    GetSym();
    if (g_reader.sym != HMMSymbol::BEGINHMM) HMError("<BeginHMM> symbol expected");
    GetSym();
    if (g_reader.sym == HMMSymbol::USE) GetString();
    SetDefaultOptions();
    while (g_reader.sym != HMMSymbol::STATE) GetOption();
    CheckOptionRanges();
    LoadOptions(hmm);
    // LoadMacros2 reads another stream although the STATE symbol of this one is already in sym; it
    // puts the symbol back before ReadStates looks at it.
    if (!GetInputMacroFile().empty()) LoadMacros2(GetInputMacroFile().c_str(), provider);
    hmm.svec = MakeStateArray(g_reader.defName.c_str());
    ReadStates(hmm);
    if (g_reader.sym != HMMSymbol::TRANSP) HMError("Transition Matrix Missing");
    hmm.transP = GetTransMat();
    if (hmm.transP->NumRows() != hmm.numStates || hmm.transP->NumColumns() != hmm.numStates)
        ReportFatalError(15, "Trans Mat Dimensions not %d x %d", hmm.numStates, hmm.numStates);
    if (g_reader.sym != HMMSymbol::ENDHMM) HMError("<EndHMM> symbol expected");
    GetSym();
    if (g_reader.sym != HMMSymbol::ENDOFFILE) HMError("Garbage at end of macro file");
    // Comes after all parts are read because it compares them with each other, and it also fills
    // in Gaussian constants that were left out.
    CheckHMM(hmm);
    hmm.hook = nullptr;
}

// Reads the rest of the current line, at most kMaxListText characters, without its newline.
std::string ReadListText(std::istream& in) {
    std::string text;
    while (static_cast<int>(text.size()) < kMaxListText) {
        const int c = in.peek();
        if (c == std::char_traits<char>::eof() || c == '\n') break;
        text += static_cast<char>(in.get());
    }
    return text;
}

void ReadListEntry(std::istream& in, HMMListEntry& entry, int i) {
    const std::string logical = ReadListText(in);
    if (logical.empty()) ReportFatalError(16, "CreateHMMList: Unable to find the %d'th HMM logical name", i);
    entry.logical = LookupName(logical.c_str(), true);
    while (in.peek() == ' ' || in.peek() == '\t') in.get();
    if (in.peek() == '\n') {
        // The newline is consumed here; left in place it would give the next entry an empty
        // logical name, which is fatal.
        in.get();
        entry.physical = entry.logical;
        return;
    }
    const std::string physical = ReadListText(in);
    if (physical.empty()) ReportFatalError(16, "CreateHMMList: Expected a physical name for %d'th HMM", i);
    entry.physical = LookupName(physical.c_str(), true);
    if (in.peek() == '\n') in.get();
}

}  // namespace lipsync_model_reader

void HOpen(const char* name, const LipsyncDataProvider& provider, HMMDef& hmm) {
    std::istringstream stream;
    provider.Open(name, stream);
    if (stream.fail()) ReportFatalError(3, "HOpen: Cannot open HMM def %s", name);
    const lipsync_model_reader::CurrentStreamScope scope(stream);
    g_reader.defName = std::string(name).substr(0, 99);
    lipsync_model_reader::ReadDefinition(provider, hmm);
}

// Returns at once when macros are already loaded. Otherwise it opens the file and accepts it only
// if its first symbol is ENDOFFILE; any other symbol ends in the error report.
void LoadMacros2(const char* name, const LipsyncDataProvider& provider) {
    if (MacroCount() != 0) return;
    const std::string display = MakeFN(name, PathOf(g_reader.defName).c_str(), nullptr);
    SetMacroFileName(display.c_str());
    std::istringstream stream;
    provider.Open(name, stream);
    if (stream.fail()) ReportFatalError(3, "LoadMacros2: Cannot open macro file %s", display.c_str());
    // The GetSym below overwrites the look-ahead of the definition being read, so name, symbol and
    // code are saved and put back afterwards. The stream pointer is left to the scope object,
    // hence the inner block.
    const std::string savedName = g_reader.defName;
    const HMMSymbol savedSym = g_reader.sym;
    const std::int16_t savedCode = g_reader.code;
    {
        const lipsync_model_reader::CurrentStreamScope scope(stream);
        g_reader.defName = display;
        lipsync_model_reader::GetSym();
        while (g_reader.sym != HMMSymbol::ENDOFFILE) lipsync_model_reader::HMError("Macro sym expected");
    }
    g_reader.defName = savedName;
    g_reader.sym = savedSym;
    g_reader.code = savedCode;
}

HMMList* CreateHMMList(const char* listName, const LipsyncDataProvider& provider) {
    std::istringstream stream;
    provider.Open(listName, stream);
    if (stream.fail()) ReportFatalError(3, "CreateHMMList: Cannot open HMM List file %s", listName);
    const std::string& text = stream.str();
    // Entries are counted by newlines, so each line of the list needs one at its end; text after
    // the last newline is not read.
    const auto lines = static_cast<std::int16_t>(std::count(text.begin(), text.end(), '\n'));
    stream.clear();
    stream.seekg(0);
    auto* list = NewModelRecord<HMMList>("CreateHMMList: Cannot create HMM Entry list");
    // A line count that is negative after the cast gets no block and ends in the report below. The
    // extra slot is needed because entries count from 1.
    void* block = lines >= 0 ? LipsyncAllocZeroed(static_cast<std::size_t>(lines) + 1, sizeof(HMMListEntry)) : nullptr;
    if (block == nullptr) ReportFatalError(3, "CreateHMMList: Cannot create HMM Entry list of %d items", lines);
    auto* entries = static_cast<HMMListEntry*>(block);
    for (int i = 0; i <= lines; ++i) ::new (entries + i) HMMListEntry{};
    for (int i = 1; i <= lines; ++i) lipsync_model_reader::ReadListEntry(stream, entries[i], i);
    list->logicalCount = lines;
    list->entries = entries;
    return list;
}

void LoadHMM(HMMDef& hmm, const NameCell& physical, const LipsyncDataProvider& provider, const char* extension) {
    const std::string name = MakeModelFileName(physical.name, extension);
    HOpen(name.c_str(), provider, hmm);
    lipsync_model_reader::SetRecord& set = g_reader.set;
    // CheckOptionRanges refuses a vector size of 0, which leaves 0 free to mean that no model is
    // loaded yet. The first model then sets what the others are held against.
    if (set.vecSize == 0) {
        set = {hmm.vecSize, hmm.ckind, hmm.pkind};
        return;
    }
    if (hmm.vecSize != set.vecSize) ReportFatalError(17, "LoadHMM: HMMs have incompatible vecSizes");
    if (hmm.ckind != set.ckind) ReportFatalError(17, "LoadHMM: HMMs have different covariance kinds");
    if (hmm.pkind != set.pkind) ReportFatalError(17, "LoadHMM: HMMs have different sample kinds");
}

// Gives each logical entry a model, loading one per distinct physical cell, then lists the
// distinct models in pList in the order of their first use. The use count ends as 0 for a model
// with one entry and as the number of entries otherwise: three entries sharing one model leave 3.
void LoadHMMDefs(HMMList& list, const LipsyncDataProvider& provider, const char* extension) {
    g_reader.set = lipsync_model_reader::SetRecord{};
    int physicalCount = 0;
    for (int i = 1; i <= list.logicalCount; ++i) {
        HMMListEntry& entry = list.entries[i];
        HMMDef* shared = nullptr;
        // Sharing is decided by the cell pointers, not by comparing text. The search stays among
        // earlier entries, as those already have their model set.
        for (int j = 1; j < i && shared == nullptr; ++j)
            if (list.entries[j].physical == entry.physical) shared = list.entries[j].hmm;
        if (shared != nullptr) {
            // A new model starts at 0, so the first sharer lifts it to 1 before counting itself,
            // and the result is 2.
            if (shared->nUse == 0) shared->nUse = 1;
            ++shared->nUse;
            entry.hmm = shared;
            continue;
        }
        auto* hmm = NewModelRecord<HMMDef>("LoadHMMDefs: Unable to create HMM definition in HMM List");
        LoadHMM(*hmm, *entry.physical, provider, extension);
        ++physicalCount;
        hmm->nUse = 0;
        entry.hmm = hmm;
    }
    list.physicalCount = static_cast<std::int16_t>(physicalCount);
    void* block = LipsyncAllocZeroed(static_cast<std::size_t>(physicalCount) + 1, sizeof(HMMDef*));
    if (block == nullptr) ReportFatalError(2, "LoadHMMDefs: Cannot create pList");
    list.pList = static_cast<HMMDef**>(block);
    int appended = 0;
    for (int i = 1; i <= list.logicalCount; ++i) {
        HMMDef* hmm = list.entries[i].hmm;
        if (hmm->nUse < 0) continue;
        if (appended < physicalCount) list.pList[appended + 1] = hmm;
        ++appended;
        // The extra minus one matters for 0, which has no negative: 0 becomes -1 and 3 becomes -4.
        // The next loop turns them back with -(-1 + 1) = 0 and -(-4 + 1) = 3.
        hmm->nUse = -hmm->nUse - 1;  // marked as taken; a count of 0 stays tellable from 0
    }
    // A model shared by several entries is restored at the first of them; its count is then no
    // longer negative, so the others pass over it.
    for (int i = 1; i <= list.logicalCount; ++i)
        if (list.entries[i].hmm->nUse < 0) list.entries[i].hmm->nUse = -(list.entries[i].hmm->nUse + 1);
    if (appended != physicalCount) ReportFatalError(999, "LoadHMMDefs: physical model count wrong");
}

// Takes effect when GetTransMat next runs; true keeps the first row as read, without the scaling.
void SetKeepFirstTransRow(bool keep) {
    g_reader.keepFirstRow = keep;
}

// Also clears the flag set by SetKeepFirstTransRow, the current stream pointer and the record
// LoadHMM compares with.
void ResetModelReader() {
    g_reader = lipsync_model_reader::ReaderState{};
    ResetModelSet();
}
