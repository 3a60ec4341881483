// Parameter kinds and the conversion of parameter data between them.
// A block holds nSamples vectors of sampSize bytes, packed; every conversion rewrites the block in
// place: elements are removed by packing the vectors closer, differentials appended by moving
// the vectors apart from the last one down, so no second block is needed. The caller sizes the
// allocation for the target; a block found too small is grown through the memory manager.
// Differentials use the regression over +-W frames with simple differences at the W frames of
// either edge; a block too short for that (fewer than 2W frames) uses the regression throughout
// with its first and last frames repeated past its ends, and an empty block stays empty.
#include "lipsync/frontend/LipsyncParmKinds.h"
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/Vector.h"
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/frontend/LipsyncSigProc.h"
#include "lipsync/frontend/SpeechData.h"
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace lipsync_parmkinds {

// Translates parameter kinds between text and bit codes, and rewrites a block of feature vectors
// from its own kind to the one held in g_targetKind. ConvertHMMData widens 16-bit coefficients,
// refuses impossible targets and hands over to XformParms, which drops surplus elements, converts
// the base coefficients, appends differentials and removes the absolute energy last. The helpers
// derive their element counts from sampSize and sampKind, so each step has to leave these two in
// agreement before the next one runs. A refusal throws out of ReportFatalError. kBaseNames is
// indexed by the ParmKindBase code, so its order must follow the enum.
constexpr std::array<const char*, 10> kBaseNames = {"WAVEFORM", "LPC",  "LPREFC", "LPCEPSTRA", "LPDELCEP",
                                                    "IREFC",    "MFCC", "FBANK",  "MELSPEC",   "ANON"};
constexpr std::size_t kMaxKindText = 255;  // the working buffer of the text form holds 256 bytes
constexpr int kRegressionWindow = 2;       // the window of every differential this module appends

// Starts as ANON, so until SetTargetKind is called ConvertHMMData only widens IREFC blocks.
// ConvertHMMData may itself rewrite the value when it names LPDELCEP.
std::int16_t g_targetKind = static_cast<std::int16_t>(ParmKindBase::Anon);

std::int16_t Base(ParmKindBase base) {
    return static_cast<std::int16_t>(base);
}

// Which base kinds XformParms turns into which (row: source, column: target).
bool CanTransform(int from, int to) {
    if (from == to) return from >= 1 && from <= 8;
    using B = ParmKindBase;
    const auto is = [](int code, B base) { return code == static_cast<int>(base); };
    // The three linear-prediction kinds convert in both directions, the filter-bank kinds only
    // forwards from MELSPEC to FBANK to MFCC. Each pair of different kinds accepted here needs an
    // entry in PassesFor: without one the pass list is empty and ConvertBase would relabel the
    // block with its numbers unchanged.
    if (is(from, B::Lpc)) return is(to, B::LpRefC) || is(to, B::LpCepstra);
    if (is(from, B::LpRefC)) return is(to, B::Lpc) || is(to, B::LpCepstra);
    if (is(from, B::LpCepstra)) return is(to, B::Lpc) || is(to, B::LpRefC);
    if (is(from, B::FBank)) return is(to, B::Mfcc);
    if (is(from, B::MelSpec)) return is(to, B::FBank) || is(to, B::Mfcc);
    return false;
}

// Meaningful only when the block holds 4-byte elements. Fetch the pointer again after
// EnsureCapacity, which can move the block.
float* Floats(SpeechData& data) {
    return static_cast<float*>(data.data);
}

// Grows the block so that it holds at least `bytes`, keeping its contents.
void EnsureCapacity(SpeechData& data, std::int64_t bytes) {
    if (bytes <= data.dataSize) return;
    // The result is tested before it replaces data.data, so a refused request leaves the block's
    // fields as they were.
    void* grown = LipsyncRealloc(data.data, static_cast<std::size_t>(bytes));
    if (!grown) ReportFatalError(2, "ConvertHMMData: Cannot grow data block to %ld bytes", static_cast<long>(bytes));
    data.data = grown;
    data.dataSize = static_cast<std::int32_t>(bytes);
}

// The frame index `t + offset`, held inside 0 .. frames - 1.
int ClampedFrame(int t, int offset, int frames) {
    // With 5 frames, t = 4 and offset 2 give index 6, held at 4; t = 0 and offset -2 give 0.
    const int index = t + offset;
    return index < 0 ? 0 : (index >= frames ? frames - 1 : index);
}

// The differential of element j at frame t of vectors `stride` floats apart.
float Differential(const float* x, int stride, int j, int t, int frames, int window) {
    // The frame number is widened before the multiplication, so the offset into a long block is
    // not limited to int.
    const auto at = [&](int frame) { return static_cast<double>(x[static_cast<std::ptrdiff_t>(frame) * stride + j]); };
    // With window 2 and 10 frames, frames 0 and 1 use the difference to the next frame, 8 and 9
    // the difference to the previous one, and 2 to 7 the regression. At exactly 4 frames the two
    // edges cover everything.
    if (frames >= 2 * window) {
        if (t < window) return static_cast<float>(at(t + 1) - at(t));
        if (t >= frames - window) return static_cast<float>(at(t) - at(t - 1));
    }
    double sum = 0.0;
    double norm = 0.0;
    for (int theta = 1; theta <= window; ++theta) {
        // Sums theta * (x[t + theta] - x[t - theta]) and divides by twice the sum of theta
        // squared. For window 2 the divisor is 2 * (1 + 4) = 10; a ramp rising by 1 per frame
        // gives 1 * 2 + 2 * 4 = 10, so the result is its slope, 1.0.
        sum += theta * (at(ClampedFrame(t, theta, frames)) - at(ClampedFrame(t, -theta, frames)));
        norm += 2.0 * theta * theta;
    }
    return static_cast<float>(sum / norm);
}

// Checks that the block's vector size fits its kind's layout before elements are moved.
void CheckLayout(const SpeechData& data) {
    const std::int16_t kind = data.sampKind;
    const int v = VectorElements(data);
    const int blocks = HasAccs(kind) ? 3 : (HasDelta(kind) ? 2 : 1);
    const int s = StaticElements(data);
    // Multiplying back catches a remainder lost in StaticElements' division: 28 elements of an
    // _E_D_A kind give s = 9, and 9 * 3 = 27 is not 28. With _N one element fewer is stored, so 26
    // fits as 9 * 3 - 1. _N needs _E because the element left out is the energy.
    const bool fits = v > 0 && s >= 1 && s * blocks - HasNullE(kind) == v && (HasNullE(kind) == 0 || HasEnergy(kind) == 1);
    if (!fits)
        ReportFatalError(18, "ConvertHMMData: %d elements do not fit the kind %s", v, SampKind2Str(kind).c_str());
}

void IRefCToFloats(SpeechData& data) {
    const std::int64_t values = static_cast<std::int64_t>(data.nSamples) * (data.sampSize / 2);
    EnsureCapacity(data, values * 4);
    auto* shorts = static_cast<std::int16_t*>(data.data);
    float* floats = Floats(data);
    // Runs from the last value down because float i covers the bytes of shorts 2i and 2i + 1,
    // which have been read by then. Going upwards would overwrite shorts still to be converted.
    // 32767 becomes 1.0.
    for (std::int64_t i = values - 1; i >= 0; --i) floats[i] = static_cast<float>(shorts[i]) / 32767.0f;
    // Size and kind change together, which keeps VectorElements the same: 18 / 2 = 9 before, 36 /
    // 4 = 9 after.
    data.sampSize *= 2;
    // Takes the base code from 5 (IREFC) to 2 (LPREFC) and leaves the qualifier bits above it
    // alone.
    data.sampKind = static_cast<std::int16_t>(data.sampKind - 3);
}

// Steps 3 to 5 of XformParms: drop the differentials and the energy the target has no room for.
void DropUnwanted(SpeechData& data, std::int16_t target, int energyAt) {
    // Differentials of one base kind do not carry over to another, so they are dropped here and
    // computed afresh by XformParms after the conversion.
    const bool baseDiffers = BaseParmKind(data.sampKind) != BaseParmKind(target);
    // The second differentials go first since they are the last part of the vector, and
    // StaticElements divides by 3 only while their bit is set. From 27 elements this removes 18 ..
    // 26; the step below then removes 9 .. 17.
    if (HasAccs(data.sampKind) && (!HasAccs(target) || baseDiffers)) {
        const int v = VectorElements(data);
        DeleteElements(data, v - StaticElements(data), v - 1);
        data.sampKind = static_cast<std::int16_t>(data.sampKind & ~kHasAccs);
    }
    if (HasDelta(data.sampKind) && (!HasDelta(target) || baseDiffers)) {
        const int v = VectorElements(data);
        DeleteElements(data, v - StaticElements(data), v - 1);
        data.sampKind = static_cast<std::int16_t>(data.sampKind & ~kHasDelta);
    }
    if (HasEnergy(data.sampKind) && !HasEnergy(target)) {
        const int s = StaticElements(data);
        // Each part ends with its own energy term, so these are deleted from the back, where a
        // removal does not shift the ones still to go. With 27 elements and s = 9 the indices are
        // 26, 17 and then energyAt = 8.
        int last = VectorElements(data) - 1;
        if (HasAccs(data.sampKind)) {
            DeleteElements(data, last, last);
            last -= s;
        }
        if (HasDelta(data.sampKind)) DeleteElements(data, last, last);
        // Under _N the absolute energy is not stored, so only the bit is cleared and no element is
        // deleted.
        if (HasNullE(data.sampKind)) data.sampKind = static_cast<std::int16_t>(data.sampKind & ~kHasNullE);
        else DeleteElements(data, energyAt, energyAt);
        data.sampKind = static_cast<std::int16_t>(data.sampKind & ~kHasEnergy);
    }
}

using CoefPass = void (*)(const Vector&, Vector&);

void LogPass(const Vector& in, Vector& out) {
    // Values below 1 count as 1, so a silent channel gives 0 and not minus infinity.
    for (int i = 1; i <= in.Length(); ++i) out[i] = static_cast<float>(std::log(in[i] < 1.0f ? 1.0 : static_cast<double>(in[i])));
}

// A cosine transform over n channels giving n coefficients, scaled by the square root of 2 / n. j
// starts at 1, so the overall level is not among the outputs: equal channels give zeros, apart
// from rounding.
void DctPass(const Vector& in, Vector& out) {
    const int n = in.Length();
    const double scale = std::sqrt(2.0 / n);
    for (int j = 1; j <= n; ++j) {
        double sum = 0.0;
        for (int k = 1; k <= n; ++k) sum += in[k] * std::cos(std::numbers::pi * j * (k - 0.5) / n);
        out[j] = static_cast<float>(scale * sum);
    }
}

// Base codes run to 9 and fit below 16, so each pair has its own number: MELSPEC to MFCC is 8 * 16
// + 6 = 134. The switch in PassesFor has to build its value by the same formula.
constexpr int PassKey(ParmKindBase from, ParmKindBase to) {
    return static_cast<int>(from) * 16 + static_cast<int>(to);
}

// The passes that take one base kind's coefficients to another's, in order.
std::vector<CoefPass> PassesFor(int from, int to) {
    using B = ParmKindBase;
    constexpr auto pair = &PassKey;
    switch (from * 16 + to) {
    case pair(B::Lpc, B::LpRefC): return {&LPC2RefC};
    case pair(B::Lpc, B::LpCepstra): return {&LPC2Cepstrum};
    case pair(B::LpRefC, B::Lpc): return {&RefC2LPC};
    // There is no direct pass here, so the coefficients go through LPC; LPCEPSTRA to LPREFC does
    // the same.
    case pair(B::LpRefC, B::LpCepstra): return {&RefC2LPC, &LPC2Cepstrum};
    case pair(B::LpCepstra, B::Lpc): return {&Cepstrum2LPC};
    case pair(B::LpCepstra, B::LpRefC): return {&Cepstrum2LPC, &LPC2RefC};
    case pair(B::FBank, B::Mfcc): return {&DctPass};
    case pair(B::MelSpec, B::FBank): return {&LogPass};
    case pair(B::MelSpec, B::Mfcc): return {&LogPass, &DctPass};
    default: return {};
    }
}

// Step 7 of XformParms: the static coefficients of every vector into the target's base kind.
void ConvertBase(SpeechData& data, std::int16_t target) {
    const int from = BaseParmKind(data.sampKind);
    const int to = BaseParmKind(target);
    if (!CanTransform(from, to))
        ReportFatalError(20, "XformParms: Auto Transform from %s to %s not possible", ParmKindName(static_cast<std::int16_t>(from)).c_str(),
                         ParmKindName(static_cast<std::int16_t>(to)).c_str());
    // Leaves out the energy term, which therefore passes through the conversion untouched.
    const int coefs = StaticCoefs(data);
    if (coefs < 1 || coefs >= kMaxLpcOrder)
        ReportFatalError(20, "XformParms: Cannot transform %d coefficients", coefs);
    const int v = VectorElements(data);
    Vector in(coefs);
    Vector out(coefs);
    // Each pass covers the whole block and writes its result back before the next one starts, so
    // the second pass reads what the first produced. Neither the element count nor the stride v
    // changes.
    for (const CoefPass pass : PassesFor(from, to)) {
        for (int t = 0; t < data.nSamples; ++t) {
            float* vec = Floats(data) + static_cast<std::ptrdiff_t>(t) * v;
            std::memcpy(in.Data(), vec, sizeof(float) * static_cast<std::size_t>(coefs));
            pass(in, out);
            std::memcpy(vec, out.Data(), sizeof(float) * static_cast<std::size_t>(coefs));
        }
    }
    // Replaces the base code and keeps the qualifiers, such as the energy bit.
    data.sampKind = static_cast<std::int16_t>((data.sampKind & ~kParmBaseMask) | to);
}

}  // namespace lipsync_parmkinds

std::int16_t Str2SampKind(const std::string& text) {
    std::string name = text.substr(0, lipsync_parmkinds::kMaxKindText);
    std::int16_t qualifiers = 0;
    // Peels qualifiers off the end in whatever order they stand: MFCC_E_D_A loses A, D and E and
    // gives 6 | 0x200 | 0x100 | 0x40 = 0x346. A repeated letter sets the same bit again. The size
    // test keeps at least one character for the base name.
    while (name.size() > 2 && name[name.size() - 2] == '_') {
        switch (name.back()) {
        case 'A': qualifiers |= kHasAccs; break;
        case 'D': qualifiers |= kHasDelta; break;
        case 'E': qualifiers |= kHasEnergy; break;
        case 'N': qualifiers |= kHasNullE; break;
        default: ReportFatalError(18, "Str2SampKind: unknown sampkind qualifier %s", text.c_str());
        }
        name.resize(name.size() - 2);
    }
    for (std::size_t code = 0; code < lipsync_parmkinds::kBaseNames.size(); ++code) {
        if (name != lipsync_parmkinds::kBaseNames[code]) continue;
        using lipsync_parmkinds::Base;
        // Qualifiers on ANON are discarded, so the result equals the plain code that
        // ConvertHMMData compares the target with.
        if (code == static_cast<std::size_t>(ParmKindBase::Anon)) return Base(ParmKindBase::Anon);
        // LPDELCEP is stored as LPCEPSTRA with the delta bit, 0x103, so SampKind2Str gives it back
        // as LPCEPSTRA_D.
        if (code == static_cast<std::size_t>(ParmKindBase::LpDelCep))
            return static_cast<std::int16_t>(Base(ParmKindBase::LpCepstra) | kHasDelta | qualifiers);
        return static_cast<std::int16_t>(static_cast<std::int16_t>(code) | qualifiers);
    }
    ReportFatalError(1, "Str2SampKind: Unknown Sample Kind %s", text.c_str());
}

std::string ParmKindName(std::int16_t base) {
    if (base < 0 || base > static_cast<std::int16_t>(ParmKindBase::Anon)) base = static_cast<std::int16_t>(ParmKindBase::Anon);
    return lipsync_parmkinds::kBaseNames[static_cast<std::size_t>(base)];
}

std::string SampKind2Str(std::int16_t kind) {
    std::string text = ParmKindName(BaseParmKind(kind));
    if (HasEnergy(kind)) text += "_E";
    if (HasDelta(kind)) text += "_D";
    if (HasNullE(kind)) text += "_N";
    if (HasAccs(kind)) text += "_A";
    return text;
}

std::int16_t BaseParmKind(std::int16_t kind) { return static_cast<std::int16_t>(kind & kParmBaseMask); }
int HasEnergy(std::int16_t kind) { return (kind & kHasEnergy) != 0 ? 1 : 0; }
int HasNullE(std::int16_t kind) { return (kind & kHasNullE) != 0 ? 1 : 0; }
int HasDelta(std::int16_t kind) { return (kind & kHasDelta) != 0 ? 1 : 0; }
int HasAccs(std::int16_t kind) { return (kind & kHasAccs) != 0 ? 1 : 0; }

int VectorElements(const SpeechData& data) {
    const bool shorts = BaseParmKind(data.sampKind) == static_cast<std::int16_t>(ParmKindBase::IRefC);
    return data.sampSize / (shorts ? 2 : 4);
}

int StaticElements(const SpeechData& data) {
    // Counts the energy omitted under _N back in before dividing: 26 stored elements of an
    // _E_D_N_A kind give 27 / 3 = 9.
    const int n = VectorElements(data) + HasNullE(data.sampKind);
    // Tested before the delta bit because a kind with second differentials carries both bits.
    if (HasAccs(data.sampKind)) return n / 3;
    if (HasDelta(data.sampKind)) return n / 2;
    return n;
}

int StaticCoefs(const SpeechData& data) {
    return StaticElements(data) - HasEnergy(data.sampKind);
}

std::int16_t GetTargetKind() { return lipsync_parmkinds::g_targetKind; }
void SetTargetKind(std::int16_t kind) { lipsync_parmkinds::g_targetKind = kind; }

void ConvertHMMData(SpeechData& data) {
    using lipsync_parmkinds::Base;
    // Comes before the ANON test, so IREFC data leaves here as floats even when no conversion is
    // asked for.
    if (BaseParmKind(data.sampKind) == Base(ParmKindBase::IRefC)) lipsync_parmkinds::IRefCToFloats(data);
    // A reference, so the LPDELCEP rewrite below also holds for XformParms and for later calls.
    std::int16_t& target = lipsync_parmkinds::g_targetKind;
    if (target == Base(ParmKindBase::Anon) || data.sampKind == Base(ParmKindBase::Waveform)) return;
    if (BaseParmKind(target) == Base(ParmKindBase::LpDelCep))
        target = static_cast<std::int16_t>((target & ~kParmBaseMask) | Base(ParmKindBase::LpCepstra) | kHasDelta);
    if (HasNullE(target) && !(HasDelta(target) && HasEnergy(target)))
        ReportFatalError(18, "ConvertHMMData: Null E only possible when _E_D set");
    if (HasAccs(target) && !HasDelta(target)) ReportFatalError(18, "ConvertHMMData: Accs _A only possible when _D set");
    // Differentials can be computed from the statics, but energy cannot be recovered from
    // coefficients. Like the checks above, this runs before XformParms moves an element.
    if (HasEnergy(target) && !HasEnergy(data.sampKind)) ReportFatalError(18, "ConvertHMMData: Cannot create energy data");
    XformParms(data);
}

void XformParms(SpeechData& data) {
    const std::int16_t target = lipsync_parmkinds::g_targetKind;
    if (data.sampKind == target) return;
    lipsync_parmkinds::CheckLayout(data);
    const bool baseDiffers = BaseParmKind(data.sampKind) != BaseParmKind(target);
    if (baseDiffers && HasNullE(data.sampKind)) ReportFatalError(20, "XformParms: Auto Transform with _N not implemented");
    // Taken before anything is dropped and used again at the end. It stays valid because the parts
    // removed or added in between lie behind the static ones.
    const int energyAt = StaticCoefs(data);
    lipsync_parmkinds::DropUnwanted(data, target, energyAt);
    if (data.sampKind == target) return;
    if (baseDiffers) lipsync_parmkinds::ConvertBase(data, target);
    if (data.sampKind == target) return;
    // Read before the qualifier bits change below; it includes the energy, so the energy gets
    // differentials too.
    const int s = StaticElements(data);
    if (HasDelta(target) && !HasDelta(data.sampKind)) {
        AddDifferentials(data, 0, s - 1, lipsync_parmkinds::kRegressionWindow);
        data.sampKind = static_cast<std::int16_t>(data.sampKind | kHasDelta);
    }
    if (HasAccs(target) && !HasAccs(data.sampKind)) {
        // The last s elements are the first differentials, and differentiating those gives the
        // second ones: with v = 18 and s = 9, elements 9 .. 17 yield 18 .. 26.
        const int v = VectorElements(data);
        AddDifferentials(data, v - s, v - 1, lipsync_parmkinds::kRegressionWindow);
        data.sampKind = static_cast<std::int16_t>(data.sampKind | kHasAccs);
    }
    // Left until last because the differentials of the energy are computed from the absolute
    // energy. 27 elements become 26, without index 8.
    if (HasNullE(target) && !HasNullE(data.sampKind)) {
        DeleteElements(data, energyAt, energyAt);
        data.sampKind = static_cast<std::int16_t>(data.sampKind | kHasNullE);
    }
}

void DeleteElements(SpeechData& data, int first, int last) {
    const int v = VectorElements(data);
    // A range outside the vector changes nothing and is not reported.
    if (first < 0 || last < first || last >= v) return;
    const int removed = last - first + 1;
    const int kept = v - removed;
    float* x = lipsync_parmkinds::Floats(data);
    // Going upwards is right here, since a frame's new place at t * kept is at or before its old
    // one at t * v. The ranges can overlap, hence memmove.
    for (std::ptrdiff_t t = 0; t < data.nSamples; ++t) {
        float* from = x + t * v;
        float* to = x + t * kept;
        std::memmove(to, from, sizeof(float) * static_cast<std::size_t>(first));
        std::memmove(to + first, from + last + 1, sizeof(float) * static_cast<std::size_t>(v - last - 1));
    }
    // Only the vector size shrinks; dataSize keeps the allocation's size, and updating sampKind is
    // up to the caller.
    data.sampSize -= 4 * removed;
}

void AddDifferentials(SpeechData& data, int first, int last, int window) {
    const int v = VectorElements(data);
    if (first < 0 || last < first || last >= v || window < 1) return;
    const int n = last - first + 1;
    const int stride = v + n;
    const int frames = data.nSamples;
    // Must precede fetching x, as growing can move the block.
    lipsync_parmkinds::EnsureCapacity(data, static_cast<std::int64_t>(frames) * stride * 4);
    float* x = lipsync_parmkinds::Floats(data);
    // Runs downwards because frames move towards the end: with v = 9 and stride 18, frame 1 lands
    // at 18, where frame 2 was. Frame 0 stays in place, and an empty block skips the loop.
    for (std::ptrdiff_t t = frames - 1; t >= 1; --t)
        std::memmove(x + t * stride, x + t * v, sizeof(float) * static_cast<std::size_t>(v));
    // Starts only after every vector has moved, because Differential reads neighbours on both
    // sides at the new stride. Writes go to the appended elements alone, so the inputs stay
    // intact.
    for (int t = 0; t < frames; ++t)
        for (int j = first; j <= last; ++j)
            x[static_cast<std::ptrdiff_t>(t) * stride + v + (j - first)] =
                lipsync_parmkinds::Differential(x, stride, j, t, frames, window);
    data.sampSize = 4 * stride;
}
