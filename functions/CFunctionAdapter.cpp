/*
 * Forwards the function interface to a function held in its owner's place, which Target looks up
 * anew for each call. When there is no function, queries answer a neutral value and edits do
 * nothing. MoveHandle and SetKeyValue add a second step: after the wrapped function has made the
 * change, ClampKeyToRange pulls the touched key and its handles back into the range.
 */
#include "functions/CFunctionAdapter.h"

#include "functions/CUIControlPoint.h"

#include "platform/UT_Assert.h"

#include <algorithm>

CFunctionBase* CFunctionAdapter::Target() const {
    // Two levels are checked: the adapter may have been built without a place, and the place may
    // hold no function at the moment.
    if (!UT_ASSERT(m_target != nullptr && *m_target != nullptr)) return nullptr;
    return m_target->get();
}

std::int32_t CFunctionAdapter::GetLength() const {
    const CFunctionBase* t = Target();
    return t != nullptr ? t->GetLength() : 0;
}

bool CFunctionAdapter::HasHandles() const {
    const CFunctionBase* t = Target();
    return t != nullptr && t->HasHandles();
}

void CFunctionAdapter::SetAllSegmentShapes(int shape) {
    if (CFunctionBase* t = Target()) t->SetAllSegmentShapes(shape);
}

void CFunctionAdapter::SetSegmentShape(std::int16_t keyIndex, int shape) {
    if (CFunctionBase* t = Target()) t->SetSegmentShape(keyIndex, shape);
}

void CFunctionAdapter::SetAllValues(double value) {
    if (CFunctionBase* t = Target()) t->SetAllValues(value);
}

void CFunctionAdapter::SetSegmentValue(std::int16_t keyIndex, double value) {
    if (CFunctionBase* t = Target()) t->SetSegmentValue(keyIndex, value);
}

const CUIControlPoint* CFunctionAdapter::GetHandle(std::int16_t id) const {
    const CFunctionBase* t = Target();
    return t != nullptr ? t->GetHandle(id) : nullptr;
}

const CFunctionPoint* CFunctionAdapter::GetKey(std::int16_t index) const {
    const CFunctionBase* t = Target();
    return t != nullptr ? t->GetKey(index) : nullptr;
}

bool CFunctionAdapter::EditKey(std::int16_t index, const std::function<void(CFunctionPoint&)>& edit) {
    CFunctionBase* t = Target();
    return t != nullptr && t->EditKey(index, edit);
}

const CFunctionPoint* CFunctionAdapter::SetHold(std::int16_t index, bool hold) {
    CFunctionBase* t = Target();
    return t != nullptr ? t->SetHold(index, hold) : nullptr;
}

C2DPoint CFunctionAdapter::MoveHandle(const CHandleMoveRequest& request) {
    CFunctionBase* t = Target();
    if (t == nullptr) return {-1.0, -1.0};
    const C2DPoint moved = t->MoveHandle(request);
    // Handle ids are numbered 2k and 2k + 1 for key k, as RenumberKeys assigns them, so ids 6 and
    // 7 both lead to key 3.
    ClampKeyToRange(static_cast<std::int16_t>(request.handleId / 2));
    // The handle is read again because the clamp may have changed its value after the move; the
    // position from the move serves only if the handle can't be found.
    const CUIControlPoint* handle = t->GetHandle(request.handleId);
    return handle != nullptr ? handle->GetPosition() : moved;
}

std::int16_t CFunctionAdapter::FindHandleAt(double frame, double value) const {
    const CFunctionBase* t = Target();
    return t != nullptr ? t->FindHandleAt(frame, value) : 0;
}

void CFunctionAdapter::AddKey(bool linear, bool hold, double frame, double value, bool keepShape) {
    if (CFunctionBase* t = Target()) t->AddKey(linear, hold, frame, value, keepShape);
}

void CFunctionAdapter::RemoveKey(std::int16_t index) {
    if (CFunctionBase* t = Target()) t->RemoveKey(index);
}

const CFunctionPoint* CFunctionAdapter::FindKey(std::int16_t index) const {
    const CFunctionBase* t = Target();
    return t != nullptr ? t->FindKey(index) : nullptr;
}

std::unique_ptr<CFunctionBase> CFunctionAdapter::Clone(bool copyKeys) const {
    // The result is a copy of the wrapped function, not another adapter, so the range does not go
    // with it.
    const CFunctionBase* t = Target();
    return t != nullptr ? t->Clone(copyKeys) : nullptr;
}

void CFunctionAdapter::CopyFrom(const CFunctionBase& source, bool copyKeys) {
    if (CFunctionBase* t = Target()) t->CopyFrom(source, copyKeys);
}

double CFunctionAdapter::Evaluate(double frame) const {
    const CFunctionBase* t = Target();
    return t != nullptr ? t->Evaluate(frame) : 0.0;
}

void CFunctionAdapter::Sample(CDiscretizedCurve& curve, int samplesPerSegment) const {
    if (const CFunctionBase* t = Target()) t->Sample(curve, samplesPerSegment);
}

void CFunctionAdapter::AddSample(CDiscretizedCurve& curve, double frame, double value, bool hold) const {
    if (const CFunctionBase* t = Target()) t->AddSample(curve, frame, value, hold);
}

double CFunctionAdapter::InterpolateSegment(int a, int b, double frame) const {
    const CFunctionBase* t = Target();
    return t != nullptr ? t->InterpolateSegment(a, b, frame) : 0.0;
}

std::optional<double> CFunctionAdapter::SetKeyValue(std::int16_t index, double value) {
    CFunctionBase* t = Target();
    if (t == nullptr) return std::nullopt;
    // The hook runs while the key still has its old value. The target pointer was fetched before
    // it, so an implementation must not replace the function in the place.
    BeforeSetKeyValue(index, value);
    const std::optional<double> frame = t->SetKeyValue(index, value);
    // The clamp comes after the change because setting the value may also affect the handles. It
    // leaves the frame alone, so the frame returned is still the key's.
    ClampKeyToRange(index);
    return frame;
}

std::int16_t CFunctionAdapter::GetKeyIndexAt(double frame) const {
    const CFunctionBase* t = Target();
    return t != nullptr ? t->GetKeyIndexAt(frame) : static_cast<std::int16_t>(-1);
}

CFunctionBase::KeyView CFunctionAdapter::GetKeys() const {
    const CFunctionBase* t = Target();
    // Without a function the view covers the adapter's own key list, which stays empty.
    return t != nullptr ? t->GetKeys() : KeyView(Keys());
}

std::int16_t CFunctionAdapter::CopyValueToFrame(double from, double to, bool createSourceKey) {
    CFunctionBase* t = Target();
    return t != nullptr ? t->CopyValueToFrame(from, to, createSourceKey) : static_cast<std::int16_t>(-1);
}

void CFunctionAdapter::ResizeTarget(std::int16_t newLength) {
    if (CFunctionBase* t = Target()) t->Resize(newLength, false, false, false);
}

void CFunctionAdapter::ResetRange() {
    m_minimum = kDefaultMinimum;
    m_maximum = kDefaultMaximum;
}

void CFunctionAdapter::ClampKeyToRange(std::int16_t index) {
    CFunctionBase* t = Target();
    if (t == nullptr) return;
    // The lower bound is applied first and the upper bound last: with the default range 12000
    // becomes 10000 and -12000 becomes -10000. If the minimum were above the maximum, the maximum
    // would win.
    auto clamp = [this](double v) { return std::min(std::max(v, m_minimum), m_maximum); };
    // The change goes through the wrapped function's EditKey, not straight to the key, so that the
    // function can drop what it has cached from the old values.
    t->EditKey(index, [&clamp](CFunctionPoint& key) {
        key.SetValue(clamp(key.GetValue()));
        // A key may have no handle on either side, so each is tested before it is clamped.
        if (CUIControlPoint* in = key.GetInHandle()) in->y = clamp(in->y);
        if (CUIControlPoint* out = key.GetOutHandle()) out->y = clamp(out->y);
    });
}
