// Common part of the animated scalars: the stored form, evaluation and lookups by frame and
// by index. Evaluation is a binary search over the keys' frames followed by the kind's
// segment interpolation; nothing is allocated on that path.
//
// Stored form (all kinds): int32 key count, each key's record (CFunctionPoint::Store and the
// kind's additions), then the default value as float32 from version 54 on.
#include "functions/CFunctionBase.h"

#include "functions/CDiscretizedCurve.h"
#include "functions/CSplinePoint.h"

#include "persistence/DB_Archive.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Assert.h"

#include <algorithm>
#include <cmath>
#include <limits>

CFunctionBase::~CFunctionBase() {
    DeleteEvaluationCache();
}

void CFunctionBase::DeleteEvaluationCache() noexcept {
    // The exchange takes the pointer out in one atomic step, so two calls can't delete the same
    // cache, and a null pointer is harmless to delete.
    delete m_evaluationCache.exchange(nullptr, std::memory_order_acq_rel);
}

// Takes over a freshly built cache and returns the one that ends up installed, which need not be
// the one passed in.
const CFunctionBase::EvaluationCache* CFunctionBase::PublishEvaluationCache(std::unique_ptr<EvaluationCache> cache) const {
    EvaluationCache* expected = nullptr;
    // Two threads evaluating the same unchanged function may both build one: the first stays.
    if (m_evaluationCache.compare_exchange_strong(expected, cache.get(), std::memory_order_acq_rel))
        return cache.release();
    // The failed exchange has put the installed pointer into expected. The cache built here is
    // still owned by the parameter and is freed with it.
    return expected;
}

void CFunctionBase::Load(DB_Archive& archive) {
    // Keys and default value are read into locals first, so an archive that throws midway leaves
    // the function as it was.
    KeyList read = ReadKeyList(archive);
    // Older archives have no default value, and the function keeps its current one.
    const float defaultValue = archive.GetVersion() >= kDefaultValueVersion ? archive.ReadFloat() : m_defaultValue;
    EditKeys() = std::move(read);
    m_defaultValue = defaultValue;
    // The indices read from the archive give way to list positions, on which the lookups by index
    // depend.
    RenumberKeys();
}

void CFunctionBase::Store(DB_Archive& archive) {
    archive.WriteInt32(static_cast<std::int32_t>(EditKeys().size()));
    for (const auto& key : EditKeys()) key->Store(archive);
    archive.WriteFloat(m_defaultValue);
}

// Reads the key list alone, without a default value after it, and leaves the current default in
// place.
void CFunctionBase::LoadKeys(DB_Archive& archive) {
    EditKeys() = ReadKeyList(archive);
    RenumberKeys();
}

CFunctionBase::KeyList CFunctionBase::ReadKeyList(DB_Archive& archive) const {
    // A throwaway key tells which kind of record this function reads. A kind that creates no keys,
    // such as an adapter, gets an empty list.
    std::unique_ptr<CFunctionPoint> probe = CreateKey();
    if (!UT_ASSERT(probe != nullptr)) return {};
    const std::size_t recordSize = dynamic_cast<CSplinePoint*>(probe.get()) != nullptr ? CSplinePoint::kStoredSize
                                                                                        : CFunctionPoint::kStoredSize;
    // Files before the hold byte store one byte less per key.
    const std::size_t minimumSize = archive.GetVersion() >= CFunctionPoint::kHoldVersion ? recordSize : recordSize - 1;
    const std::size_t count = archive.ReadCount(minimumSize);
    // The count is checked before the reserve, so that a damaged count can't ask for a huge
    // allocation.
    if (count > kMaxKeys) archive.ThrowUnexpectedData();
    KeyList read;
    read.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<CFunctionPoint> key = CreateKey();
        key->Load(archive);
        // Every lookup relies on strictly increasing finite frames.
        if (!std::isfinite(key->GetFrame()) || (!read.empty() && !(key->GetFrame() > read.back()->GetFrame())))
            archive.ThrowUnexpectedData();
        // Equal frames are refused as well: with 0, 10, 10 the third key ends the load.
        read.push_back(std::move(key));
    }
    return read;
}

std::size_t CFunctionBase::GetSizeEstimate() const {
    std::size_t size = sizeof(*this);
    for (const auto& key : Keys()) size += key->GetSizeEstimate();
    return size;
}

std::int32_t CFunctionBase::WholeFrame(double frame) noexcept {
    // Frames read from a file may lie far outside the frame numbers a scene uses.
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    // One below the largest int32, so that GetLength can add 1 without overflow.
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max() - 1;
    // Written as a negated comparison so that NaN, which fails every comparison, ends here and
    // never reaches the cast.
    if (!(frame >= kLowest)) return std::numeric_limits<std::int32_t>::min();
    if (frame > kHighest) return std::numeric_limits<std::int32_t>::max() - 1;
    // The cast cuts toward zero: 12.7 gives 12 and -0.5 gives 0.
    return static_cast<std::int32_t>(frame);
}

std::int32_t CFunctionBase::GetLength() const {
    if (Keys().empty()) return 0;
    // The length counts frame 0, so a last key at frame 24 gives 25.
    return WholeFrame(Keys().back()->GetFrame()) + 1;
}

double CFunctionBase::Evaluate(double x) const {
    const std::size_t count = Keys().size();
    if (count == 0) return m_defaultValue;
    // The segment found last time is tried first: playback asks for neighbouring frames. When
    // its keys bracket x as below it is the segment the search would find, and x lies inside
    // the key range, so the end checks are not needed either.
    std::size_t lo = m_segmentHint.load(std::memory_order_relaxed);
    std::size_t hi = lo + 1;
    if (hi >= count || !(Keys()[lo]->GetFrame() < x && x <= Keys()[hi]->GetFrame())) {
        const CFunctionPoint& first = *Keys().front();
        // Outside the keys the end values are held. A single key is answered by these two checks,
        // so the search below has at least two keys.
        if (x <= first.GetFrame()) return first.GetValue();
        const CFunctionPoint& last = *Keys().back();
        if (x >= last.GetFrame()) return last.GetValue();
        lo = 0;
        hi = count - 1;
        // The search keeps frame[lo] < x <= frame[hi]. With keys at 0, 10, 20 and 30 and x = 20,
        // it tries 10 and moves lo to 1, then tries 20 and moves hi to 2, and stops with the pair
        // 10 and 20.
        while (lo + 1 < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (x > Keys()[mid]->GetFrame())
                lo = mid;
            else
                hi = mid;
        }
        m_segmentHint.store(static_cast<std::uint32_t>(lo), std::memory_order_relaxed);
    }
    // This test must precede the hold test: if the key at 10 holds, frame 19.9 still gives its
    // value, but frame 20 already gives the value of the key there.
    if (Keys()[hi]->GetFrame() == x) return Keys()[hi]->GetValue();
    if (Keys()[lo]->IsHold()) return Keys()[lo]->GetValue();
    return InterpolateSegment(static_cast<int>(lo), static_cast<int>(hi), x);
}

// Position of the first key at or after the frame, or the key count if there is none. With keys at
// 0, 10 and 20, frame 10 gives 1, where UpperBound gives 2.
std::size_t CFunctionBase::LowerBound(double frame) const {
    const auto it = std::lower_bound(Keys().begin(), Keys().end(), frame,
                                     [](const auto& key, double f) { return key->GetFrame() < f; });
    return static_cast<std::size_t>(it - Keys().begin());
}

std::size_t CFunctionBase::UpperBound(double frame) const {
    const auto it = std::upper_bound(Keys().begin(), Keys().end(), frame,
                                     [](double f, const auto& key) { return f < key->GetFrame(); });
    return static_cast<std::size_t>(it - Keys().begin());
}

// With keys at 0, 10 and 20, frames 10 and 15 both answer the key at 10. Frame 25 answers null, as
// does a frame before the first key or below 0.
const CFunctionPoint* CFunctionBase::FindSegmentStartKey(double frame) const {
    if (frame < 0.0) return nullptr;
    const std::size_t at = LowerBound(frame);
    if (at == Keys().size()) return nullptr;
    if (Keys()[at]->GetFrame() == frame) return Keys()[at].get();
    if (at == 0) return nullptr;
    return Keys()[at - 1].get();
}

std::int16_t CFunctionBase::GetKeyIndexAt(double frame) const {
    const std::size_t at = LowerBound(frame);
    // Frames must match exactly; 9.999 does not find a key at 10.
    if (at < Keys().size() && Keys()[at]->GetFrame() == frame) return static_cast<std::int16_t>(at);
    return -1;
}

bool CFunctionBase::IsKeyFrame(double frame) const {
    return GetKeyIndexAt(frame) != -1;
}

const CFunctionPoint* CFunctionBase::GetKey(std::int16_t index) const {
    // A binary search on the index field, which works only while the indices ascend along the
    // list, as RenumberKeys leaves them.
    const auto it = std::lower_bound(Keys().begin(), Keys().end(), index,
                                     [](const auto& key, std::int16_t i) { return key->GetIndex() < i; });
    if (it == Keys().end() || (*it)->GetIndex() != index) return nullptr;
    return it->get();
}

void CFunctionBase::AddSample(CDiscretizedCurve& curve, double frame, double value, bool hold) const {
    curve.Append(CCurveSample{frame, value, false, hold});
}

std::optional<double> CFunctionBase::SetKeyValue(std::int16_t index, double value) {
    // Looks for the index field key by key. An unknown index changes nothing and gives an empty
    // result.
    for (const auto& key : EditKeys()) {
        if (key->GetIndex() != index) continue;
        key->SetValue(value);
        return key->GetFrame();
    }
    return std::nullopt;
}

CFunctionPoint* CFunctionBase::EditKeyAt(std::int16_t index) {
    // The qualified call bypasses overrides, so the key found is sure to be in this object's own
    // list, which the cast below relies on.
    const CFunctionPoint* key = CFunctionBase::GetKey(index);
    if (key == nullptr) return nullptr;
    // The caller is about to change the key, and a cache built from its old state must not outlive
    // that.
    DropEvaluationCache();
    // One of this function's own keys, handed out read-only by GetKey.
    return const_cast<CFunctionPoint*>(key);
}

bool CFunctionBase::EditKey(std::int16_t index, const std::function<void(CFunctionPoint&)>& edit) {
    CFunctionPoint* key = EditKeyAt(index);
    if (key == nullptr) return false;
    // The keys are not sorted again afterwards, so an edit that changes the frame must keep it
    // strictly between the neighbouring frames.
    edit(*key);
    return true;
}

const CFunctionPoint* CFunctionBase::SetHold(std::int16_t index, bool hold) {
    const CFunctionPoint* found = FindKey(index);
    if (found == nullptr) return nullptr;
    DropEvaluationCache();
    // FindKey answers one of this function's own keys.
    CFunctionPoint* key = const_cast<CFunctionPoint*>(found);
    key->SetHold(hold);
    return key;
}

void CFunctionBase::OffsetValues(double delta) {
    for (const auto& key : EditKeys()) key->SetValue(key->GetValue() + delta);
}

void CFunctionBase::OffsetFrames(int delta) {
    if (delta == 0) return;
    for (const auto& key : EditKeys()) key->Offset(delta, 0.0, 1.0);
}

void CFunctionBase::DeleteAllKeys() {
    EditKeys().clear();
}

// Makes each index equal the list position k and gives the handles present the ids 2k and 2k + 1,
// so key 3 owns handles 6 and 7. Needed after changes that shift positions, since key and handle
// lookups go by these numbers.
void CFunctionBase::RenumberKeys() {
    for (std::size_t k = 0; k < EditKeys().size(); ++k) {
        CFunctionPoint& key = *EditKeys()[k];
        key.SetIndex(static_cast<std::int16_t>(k));
        if (key.GetInHandle() != nullptr) key.SetInHandleId(static_cast<std::int16_t>(2 * k));
        if (key.GetOutHandle() != nullptr) key.SetOutHandleId(static_cast<std::int16_t>(2 * k + 1));
    }
}

bool CFunctionBase::NewKeyHold() const {
    // The preference counts only for a function that allows holds.
    return AllowsHold() && PR_Preferences::Instance().GetCreateConstantKeyFrame();
}

void CFunctionBase::CopyCommonKeys(const CFunctionBase& source) {
    // GetKeys is virtual, so copying from an adapter takes the keys of the function it wraps. The
    // copies are appended, so the list must be emptied beforehand, and the source must be another
    // function, or the loop would grow the list it walks.
    const KeyView keys = source.GetKeys();
    EditKeys().reserve(keys.size());
    for (const auto& key : keys) {
        // The copy is of this function's kind, whatever the kind of the source key.
        std::unique_ptr<CFunctionPoint> copy = CreateKey();
        copy->Assign(*key);
        EditKeys().push_back(std::move(copy));
    }
}

// Answers true only when the caller still has to copy the keys; the old ones are gone by then.
bool CFunctionBase::BeginCopyFrom(const CFunctionBase& source, bool copyKeys) {
    // Copying from itself must be caught before DeleteAllKeys, which would otherwise empty the
    // source too.
    if (&source == this) {
        if (!copyKeys) DeleteAllKeys();
        return false;
    }
    DeleteAllKeys();
    if (!copyKeys) return false;
    SetNoHold(!source.AllowsHold());
    return true;
}

void CFunctionBase::ReplaceWithCommonKeys(const CFunctionBase& source) {
    // Without this check, replacing a function by itself would delete the keys before they are
    // copied.
    if (&source == this) return;
    DeleteAllKeys();
    CopyCommonKeys(source);
}

// Starts a curve afresh and appends the samples up to and including the first key. False means
// that the curve is already complete because there are no keys.
bool CFunctionBase::BeginSample(CDiscretizedCurve& curve) const {
    curve.Clear();
    if (Keys().empty()) {
        AddSample(curve, 0.0, GetDefaultValue(), true);
        return false;
    }
    const CFunctionPoint& first = *Keys().front();
    // The stretch before the first key is constant: a first key at frame 5 with value 2 gives a
    // held sample (0, 2) and then (5, 2).
    if (first.GetFrame() > 0.0) AddSample(curve, 0.0, first.GetValue(), true);
    AddSample(curve, first.GetFrame(), first.GetValue(), first.IsHold());
    return true;
}

// Neither the frame order nor the indices are looked after here; the caller must pick the right
// position and renumber.
void CFunctionBase::InsertAt(std::size_t position, std::unique_ptr<CFunctionPoint> key) {
    EditKeys().insert(EditKeys().begin() + static_cast<std::ptrdiff_t>(position), std::move(key));
}

void CFunctionBase::EraseAt(std::size_t position) {
    EditKeys().erase(EditKeys().begin() + static_cast<std::ptrdiff_t>(position));
}

bool CFunctionBase::RemoveKeyAt(double frame) {
    const std::int16_t at = GetKeyIndexAt(frame);
    if (at < 0) return false;
    // The list position is passed as a key index, which relies on the two being equal.
    RemoveKey(at);
    return true;
}

std::int16_t CFunctionBase::CopyValueToFrame(double from, double to, bool createSourceKey) {
    const EvaluationCacheBlock block(*this);
    // The value is taken before any key is added, since a new key may change the curve.
    const double v = Evaluate(from);
    const bool newHold = NewKeyHold();
    const bool linear = PR_Preferences::Instance().GetUseLinearSpline();
    if (createSourceKey && !IsKeyFrame(from)) AddKey(linear, newHold, from, v, true);
    const std::int16_t source = GetKeyIndexAt(from);
    // The target takes over the hold flag of the source key; without a source key the flag for new
    // keys applies.
    const bool hold = source >= 0 ? GetKeys()[static_cast<std::size_t>(source)]->IsHold() : newHold;
    const std::int16_t target = GetKeyIndexAt(to);
    if (target >= 0)
        EditKeys()[static_cast<std::size_t>(target)]->SetHold(hold);
    else
        AddKey(linear, hold, to, Evaluate(to), false);
    // Looked up only now, because an insertion shifts positions: between keys at 0 and 20, a new
    // key at 10 gets position 1.
    const std::int16_t position = GetKeyIndexAt(to);
    (void)SetKeyValue(position, v);
    return position;
}

std::int16_t CFunctionBase::SetValueAt(double frame, double value, bool onlyIfDifferent, double tolerance,
                                       bool keepShape) {
    const EvaluationCacheBlock block(*this);
    if (!IsKeyFrame(frame)) {
        // The tolerance matters only where no key exists; an existing key is set in any case. With
        // a tolerance of 0.01, a curve at 4.995 is close enough to 5, and -1 reports that no key
        // was made.
        if (onlyIfDifferent && std::abs(Evaluate(frame) - value) < tolerance) return -1;
        AddKey(PR_Preferences::Instance().GetUseLinearSpline(), NewKeyHold(), frame, Evaluate(frame), keepShape);
    }
    const std::int16_t position = GetKeyIndexAt(frame);
    (void)SetKeyValue(position, value);
    return position;
}

double CFunctionBase::FindFrameOfValue(CDiscretizedCurve& curve, double value, double startFrame) const {
    // Only an empty curve is filled. A caller that keeps the curve must clear it after changing
    // the function, or the search runs over old samples.
    if (curve.GetCount() == 0) Sample(curve, kSearchSamplesPerSegment);
    const std::vector<CCurveSample>& samples = curve.GetSamples();
    const std::size_t count = samples.size();
    if (count == 0) return -1.0;
    // A lone sample has no neighbour to interpolate with, so only its exact value counts as found.
    if (count == 1) return samples.front().value == value ? samples.front().frame : -1.0;
    std::size_t lo = 0;
    // Finds the pair of samples around the start frame; 0 starts at the first pair. The whole pair
    // is searched, so with samples at 0, 10 and 20 and a start of 15, the answer may be 12.
    if (startFrame != 0.0) {
        std::size_t hi = count - 1;
        while (lo + 1 < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (startFrame <= samples[mid].frame)
                hi = mid;
            else
                lo = mid;
        }
    }
    // Bisection steps that refine the bracketing pair of samples on the function itself.
    constexpr int kRefinements = 3;
    for (std::size_t i = lo; i + 1 < count; ++i) {
        CCurveSample a = samples[i];
        CCurveSample b = samples[i + 1];
        if (value < std::min(a.value, b.value) || value > std::max(a.value, b.value)) continue;
        for (int step = 0; step < kRefinements; ++step) {
            const double m = (a.frame + b.frame) / 2.0;
            const double y = Evaluate(m);
            if (y <= value) {
                a.frame = m;
                a.value = y;
            } else {
                b.frame = m;
                b.value = y;
            }
        }
        // Equal values would make the division below divide by zero, so a.frame is the answer.
        if (a.value == b.value) return a.frame;
        return a.frame + (value - a.value) * (b.frame - a.frame) / (b.value - a.value);
    }
    return -1.0;
}

// Compares every key in turn, so unlike GetKey it does not need ascending indices.
const CFunctionPoint* CFunctionBase::FindKeyByIndexField(std::int16_t index) const {
    for (const auto& key : Keys())
        if (key->GetIndex() == index) return key.get();
    return nullptr;
}

void CFunctionBase::RemoveKeyByIndexField(std::int16_t index) {
    if (EditKeys().empty() || index < EditKeys().front()->GetIndex() || index > EditKeys().back()->GetIndex()) return;
    const auto it = std::find_if(EditKeys().begin(), EditKeys().end(), [index](const auto& k) { return k->GetIndex() == index; });
    if (it == EditKeys().end()) return;
    // The position is saved first because erasing invalidates the iterator.
    const auto at = static_cast<std::size_t>(it - EditKeys().begin());
    EraseAt(at);
    // Closes the gap in the numbering: after removing index 1 from 0, 1, 2, 3, the last two keys
    // become 1 and 2.
    for (std::size_t k = at; k < EditKeys().size(); ++k) EditKeys()[k]->SetIndex(static_cast<std::int16_t>(EditKeys()[k]->GetIndex() - 1));
}

void CFunctionBase::AppendNewKey(double frame, double value) {
    std::unique_ptr<CFunctionPoint> key = CreateKey();
    if (key == nullptr) return;
    key->SetFrame(frame);
    key->SetValue(value);
    // The size before the append is the position the key will get. The frame is not compared with
    // the last key's, so callers must append in increasing order.
    key->SetIndex(static_cast<std::int16_t>(EditKeys().size()));
    EditKeys().push_back(std::move(key));
}
