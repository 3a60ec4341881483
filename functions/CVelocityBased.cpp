/*
 * Interpolates between keys by following a reference function: the share of its change that the
 * reference has made at a frame becomes the share of the change between the two key values.
 * InterpolateSegment and Sample both go through Follow, so single values and sampled curves agree,
 * and Follow looks the reference up again on each call. AddKey inserts by frame, which the segment
 * order relies on.
 */
#include "functions/CVelocityBased.h"

#include "functions/CDiscretizedCurve.h"
#include "functions/CVelocityBasedPoint.h"

#include <algorithm>
#include <cmath>

CVelocityBased::CVelocityBased(float defaultValue, std::int16_t frame, double value) : CFunctionBase(defaultValue) {
    AppendNewKey(frame, value);
}

CVelocityBased::CVelocityBased(float defaultValue, std::int16_t frame1, double value1, std::int16_t frame2,
                               double value2)
    : CFunctionBase(defaultValue) {
    AppendNewKey(frame1, value1);
    AppendNewKey(frame2, value2);
}

const CFunctionBase* CVelocityBased::Reference() const {
    if (m_reference == nullptr) return nullptr;
    const CFunctionBase* reference = m_reference->get();
    // A function set as its own reference counts as having none, so Follow does not evaluate the
    // function it is interpolating.
    return reference != this ? reference : nullptr;
}

void CVelocityBased::SetAllValues(double value) {
    for (const auto& key : EditKeys()) key->SetValue(value);
}

void CVelocityBased::SetSegmentValue(std::int16_t keyIndex, double value) {
    for (std::size_t k = 0; k < EditKeys().size(); ++k) {
        if (EditKeys()[k]->GetIndex() != keyIndex) continue;
        EditKeys()[k]->SetValue(value);
        // The last key has no segment after it, so only its own value changes.
        if (k + 1 < EditKeys().size()) EditKeys()[k + 1]->SetValue(value);
        return;
    }
}

void CVelocityBased::AddKey(bool, bool hold, double frame, double value, bool) {
    // A NaN frame would fail every comparison below and be appended out of order.
    if (!std::isfinite(frame) || EditKeys().size() >= kMaxKeys) return;
    auto key = std::make_unique<CVelocityBasedPoint>();
    key->SetFrame(frame);
    key->SetValue(value);
    key->SetHold(hold);
    if (EditKeys().empty()) {
        key->SetIndex(0);
        EditKeys().push_back(std::move(key));
        return;
    }
    for (std::size_t k = 0; k < EditKeys().size(); ++k) {
        // A frame that already has a key is left alone; the existing value is not replaced.
        if (EditKeys()[k]->GetFrame() == frame) return;
        if (EditKeys()[k]->GetFrame() > frame) {
            key->SetIndex(EditKeys()[k]->GetIndex());
            InsertAt(k, std::move(key));
            // Adding frame 15 to keys at 0, 10 and 20 gives the new key index 2 and moves the old
            // key 2 to index 3.
            for (std::size_t after = k + 1; after < EditKeys().size(); ++after)
                EditKeys()[after]->SetIndex(static_cast<std::int16_t>(EditKeys()[after]->GetIndex() + 1));
            return;
        }
    }
    key->SetIndex(static_cast<std::int16_t>(EditKeys().back()->GetIndex() + 1));
    EditKeys().push_back(std::move(key));
}

void CVelocityBased::RemoveKey(std::int16_t index) {
    RemoveKeyByIndexField(index);
}

const CFunctionPoint* CVelocityBased::FindKey(std::int16_t index) const {
    return FindKeyByIndexField(index);
}

std::unique_ptr<CFunctionBase> CVelocityBased::Clone(bool copyKeys) const {
    auto copy = std::make_unique<CVelocityBased>(0.0f);
    copy->CopyFrom(*this, copyKeys);
    return copy;
}

void CVelocityBased::CopyFrom(const CFunctionBase& source, bool copyKeys) {
    if (!BeginCopyFrom(source, copyKeys)) return;
    CopyCommonKeys(source);
    SetDefaultValue(source.GetDefaultValue());
    // The copy shares the place the reference is kept in, not a copy of the reference. A source of
    // another kind leaves the current reference as it is.
    if (const auto* velocity = dynamic_cast<const CVelocityBased*>(&source)) m_reference = velocity->m_reference;
}

void CVelocityBased::CopyKeysFrom(const CFunctionBase& other) {
    ReplaceWithCommonKeys(other);
}

double CVelocityBased::Follow(const CFunctionPoint& a, const CFunctionPoint& b, double x) const {
    const CFunctionBase* reference = Reference();
    const double r0 = reference != nullptr ? reference->Evaluate(a.GetFrame()) : 0.0;
    const double r1 = reference != nullptr ? reference->Evaluate(b.GetFrame()) : 0.0;
    // Covers a missing reference, where both values are 0, as well as one that ends where it
    // began. The line after this block can therefore use the reference without a null check and
    // divide by a nonzero change.
    if (r1 == r0) {
        if (b.GetFrame() == a.GetFrame()) return a.GetValue();
        return a.GetValue() + (b.GetValue() - a.GetValue()) * (x - a.GetFrame()) / (b.GetFrame() - a.GetFrame());
    }
    // If the reference goes from 0 to 10 and stands at 4, keys of 100 and 200 give 140. A
    // reference that overshoots its end values carries the result past the keys too.
    return a.GetValue() + (reference->Evaluate(x) - r0) / (r1 - r0) * (b.GetValue() - a.GetValue());
}

double CVelocityBased::InterpolateSegment(int a, int b, double x) const {
    const int count = static_cast<int>(Keys().size());
    if (count == 0) return GetDefaultValue();
    // Must come before the range check, which would reject b = 1 when there is only one key.
    if (count == 1) return b > 0 ? Keys().front()->GetValue() : GetDefaultValue();
    if (a < 0 || b < 0 || a >= count || b >= count) return GetDefaultValue();
    return Follow(*Keys()[static_cast<std::size_t>(a)], *Keys()[static_cast<std::size_t>(b)], x);
}

void CVelocityBased::Sample(CDiscretizedCurve& curve, int samplesPerSegment) const {
    if (!BeginSample(curve)) return;
    const int n = std::max(samplesPerSegment, 1);
    for (std::size_t k = 1; k < Keys().size(); ++k) {
        const CFunctionPoint& a = *Keys()[k - 1];
        const CFunctionPoint& b = *Keys()[k];
        for (int i = 1; i <= n; ++i) {
            const double f = a.GetFrame() + (b.GetFrame() - a.GetFrame()) * i / n;
            AddSample(curve, f, Follow(a, b, f), b.IsHold());
        }
    }
}

std::unique_ptr<CFunctionPoint> CVelocityBased::CreateKey() const {
    return std::make_unique<CVelocityBasedPoint>();
}

void CVelocityBased::ResizeWithReference(std::int16_t newLength) {
    // A reference place that holds this very function is skipped, so it is resized only once.
    if (m_reference != nullptr && *m_reference != nullptr && m_reference->get() != this)
        (*m_reference)->Resize(newLength, false, false, false);
    Resize(newLength, false, false, false);
}
