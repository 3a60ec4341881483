/*
 * Evaluates a scalar along straight lines between neighbouring keys, and edits, copies and samples
 * its key list. Evaluation does not search for the segment: the caller passes the positions of the
 * two keys around the frame. Copying, removal and lookup rest on helpers inherited from the base
 * class.
 */
#include "functions/CInterpolation.h"

#include "functions/CDiscretizedCurve.h"
#include "functions/CInterpolationPoint.h"

#include <algorithm>
#include <cmath>

CInterpolation::CInterpolation(float defaultValue, std::int16_t frame, double value) : CFunctionBase(defaultValue) {
    AppendNewKey(frame, value);
}

CInterpolation::CInterpolation(float defaultValue, std::int16_t frame1, double value1, std::int16_t frame2,
                               double value2)
    : CFunctionBase(defaultValue) {
    AppendNewKey(frame1, value1);
    AppendNewKey(frame2, value2);
}

void CInterpolation::AddKey(bool, bool hold, double frame, double value, bool) {
    // A frame that already has a key is refused, and that key's value stays as it was.
    if (!std::isfinite(frame) || IsKeyFrame(frame) || EditKeys().size() >= kMaxKeys) return;
    auto key = std::make_unique<CInterpolationPoint>();
    key->SetFrame(frame);
    key->SetValue(value);
    InsertAt(UpperBound(frame), std::move(key));
    // Runs from 0 rather than from the new key, because earlier keys need the hold flag too; later
    // ones have moved up by one and need new indices.
    for (std::size_t k = 0; k < EditKeys().size(); ++k) {
        EditKeys()[k]->SetIndex(static_cast<std::int16_t>(k));
        EditKeys()[k]->SetHold(hold);
    }
}

void CInterpolation::RemoveKey(std::int16_t index) {
    RemoveKeyByIndexField(index);
}

const CFunctionPoint* CInterpolation::FindKey(std::int16_t index) const {
    return FindKeyByIndexField(index);
}

std::unique_ptr<CFunctionBase> CInterpolation::Clone(bool copyKeys) const {
    auto copy = std::make_unique<CInterpolation>(0.0f);
    copy->CopyFrom(*this, copyKeys);
    return copy;
}

void CInterpolation::CopyFrom(const CFunctionBase& source, bool copyKeys) {
    if (!BeginCopyFrom(source, copyKeys)) return;
    CopyCommonKeys(source);
    SetDefaultValue(source.GetDefaultValue());
}

void CInterpolation::CopyKeysFrom(const CFunctionBase& other) {
    ReplaceWithCommonKeys(other);
}

void CInterpolation::Sample(CDiscretizedCurve& curve, int) const {
    if (!BeginSample(curve)) return;
    for (std::size_t k = 1; k < Keys().size(); ++k) {
        const CFunctionPoint& key = *Keys()[k];
        AddSample(curve, key.GetFrame(), key.GetValue(), key.IsHold());
    }
}

double CInterpolation::InterpolateSegment(int a, int b, double x) const {
    if (b != a + 1) return 0.0;
    if (Keys().empty() || a < 0 || x < Keys().front()->GetFrame()) return GetDefaultValue();
    // From the last key on, the value stays constant.
    if (a >= static_cast<int>(Keys().size()) - 1) return Keys().back()->GetValue();
    const CFunctionPoint& ka = *Keys()[static_cast<std::size_t>(a)];
    const CFunctionPoint& kb = *Keys()[static_cast<std::size_t>(b)];
    if (x < ka.GetFrame() || x > kb.GetFrame()) return 0.0;
    // These exact matches also protect the division below: past them x lies strictly between the
    // keys, so their frames differ.
    if (x == ka.GetFrame()) return ka.GetValue();
    if (x == kb.GetFrame()) return kb.GetValue();
    // With keys (10, 2) and (20, 6), x = 15 gives 2 + 4 * 5 / 10 = 4.
    return ka.GetValue() + (kb.GetValue() - ka.GetValue()) * (x - ka.GetFrame()) / (kb.GetFrame() - ka.GetFrame());
}

std::unique_ptr<CFunctionPoint> CInterpolation::CreateKey() const {
    return std::make_unique<CInterpolationPoint>();
}

void CInterpolation::BuildFromValues(std::span<const double> values, int start, bool) {
    DeleteAllKeys();
    const std::size_t count = std::min(values.size(), kMaxKeys);
    // Three values from start 5 land on frames 5, 6 and 7; values beyond kMaxKeys are dropped.
    for (std::size_t i = 0; i < count; ++i) AppendNewKey(static_cast<double>(start) + static_cast<double>(i), values[i]);
}
