// Key-list edits shared by every kind of animated scalar: resizing, shifting and
// rescaling the timing, value remapping, pasting ranges and keeping velocity functions
// (percent of a motion path travelled) well formed.
#include "functions/CFunctionBase.h"

#include "functions/CUIControlPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The tolerance under which a resize finds the held end value already in place.
constexpr double kHoldTolerance = 0.01;
// A velocity function runs from 0 to 100 percent.
constexpr double kFullVelocity = 100.0;

// Changes only the handle's frame, never its value, and ignores null because a kind may have keys
// without handles. If low lies above high the handle ends at high, since that test runs last.
void clampFrame(CUIControlPoint* handle, double low, double high) {
    if (handle == nullptr) return;
    if (handle->x < low) handle->x = low;
    if (handle->x > high) handle->x = high;
}

void setHandleValue(CUIControlPoint* handle, double value) {
    if (handle != nullptr) handle->y = value;
}

// Collapses whatever handles the key has onto one point. The callers pass the key's own new
// position, so that no handle is left behind at the place the key came from.
void putHandles(CFunctionPoint& key, double frame, double value) {
    if (CUIControlPoint* in = key.GetInHandle()) in->Set(frame, value);
    if (CUIControlPoint* out = key.GetOutHandle()) out->Set(frame, value);
}

}  // namespace

// rescaleTiming wins when both flags are set, and atStart then has no effect. The results of the
// other two resizes are dropped, so a caller of Resize is not told when one of them ended early.
void CFunctionBase::Resize(std::int16_t newLength, bool scaleValues, bool rescaleTiming, bool atStart) {
    if (rescaleTiming)
        RescaleTiming(newLength);
    else if (scaleValues)
        (void)ResizeScalingValues(newLength, atStart);
    else
        (void)ResizeHoldingEnds(newLength, atStart);
}

void CFunctionBase::RescaleTiming(int n) {
    // RemoveKey below looks keys up by their index field, so the fields must match the positions
    // before the first removal.
    RenumberKeys();
    if (n < 2) {
        // Removal goes from the front, so for n == 1 the last key is the survivor, and it is put
        // on frame 0 below. For n of 0 or less no key is left.
        const std::size_t keep = n == 1 ? 1 : 0;
        while (EditKeys().size() > keep) RemoveKey(EditKeys().front()->GetIndex());
    }
    if (EditKeys().empty()) return;
    if (EditKeys().size() == 1) {
        EditKeys().front()->SetFrame(n - 1);
        return;
    }
    const double f0 = std::trunc(EditKeys().front()->GetFrame());
    const double f1 = std::trunc(EditKeys().back()->GetFrame());
    // Keys that all lie within one frame have no span to spread.
    if (f1 == f0) return;
    // Keys at 0, 10 and 20 with n = 11 give 10 / 20 = 0.5: the middle key goes to trunc(10 * 0.5 +
    // 0.5) = 5 and the last one to 10. The early return above keeps the divisor from being zero.
    const double factor = (n - 1) / (f1 - f0);
    if (factor == 1.0) return;
    for (const auto& key : EditKeys()) {
        const double frame = key->GetFrame();
        const double newFrame = std::trunc(f0 + (frame - f0) * factor + 0.5);
        // A handle keeps its distance from its own key, scaled by the factor and measured from the
        // rounded frame. Both handles need the key's old frame, which is why it was read into a
        // local before SetFrame.
        if (CUIControlPoint* in = key->GetInHandle()) in->x = newFrame - (frame - in->x) * factor;
        if (CUIControlPoint* out = key->GetOutHandle()) out->x = newFrame + (out->x - frame) * factor;
        key->SetFrame(newFrame);
    }
    // Keys that land on one frame: the later one goes, except that the last key stays and
    // the one before it goes; the first key always stays.
    std::size_t k = 1;
    // Shrinking can round neighbours onto the same frame, which would break the strict frame
    // order. Frames 0, 1, 10 with n = 3 become 0, 0, 2 and the second key goes; frames 0, 9, 10
    // become 0, 2, 2 and the middle key goes, so that the last key survives.
    while (k < EditKeys().size()) {
        if (EditKeys()[k]->GetFrame() != EditKeys()[k - 1]->GetFrame()) {
            ++k;
            continue;
        }
        const bool last = k + 1 == EditKeys().size();
        const std::size_t victim = last && k - 1 > 0 ? k - 1 : k;
        RemoveKey(EditKeys()[victim]->GetIndex());
        // When the key before k was removed, the last key has slid down one position and must
        // still be compared with its new predecessor, so k follows it.
        if (victim < k) --k;
        if (k == 0) k = 1;
    }
}

// Only the two handles that shape the segment between these keys are touched; previous's in-handle
// and key's out-handle belong to the neighbouring segments. Handle values stay as they are.
void CFunctionBase::ClampSegmentHandles(CFunctionPoint& key, CFunctionPoint& previous) {
    const double low = previous.GetFrame();
    const double high = key.GetFrame();
    clampFrame(previous.GetOutHandle(), low, high);
    clampFrame(key.GetInHandle(), low, high);
}

void CFunctionBase::ShiftKeys(int from, int delta) {
    if (delta == 0) return;
    // The keys in positions [a, b) are the ones a backward shift overruns. With from = 10 and
    // delta = -3 the keys at 10 up to but not including 13 go, and a key at 13 lands on 10. For a
    // positive delta the limit lies below from, so b stays at a and nothing is removed.
    const std::size_t a = LowerBound(from);
    std::size_t b = a;
    while (b < EditKeys().size() && EditKeys()[b]->GetFrame() < static_cast<double>(from) - delta) ++b;
    for (std::size_t k = b; k < EditKeys().size(); ++k) EditKeys()[k]->Offset(delta, 0.0, 1.0);
    // A backward shift brings key b closer to key a - 1, so handles that fitted the longer segment
    // could stick out of the new one. This runs before the erase, while position b is still valid.
    if (delta < 0 && a > 0 && b < EditKeys().size()) ClampSegmentHandles(*EditKeys()[b], *EditKeys()[a - 1]);
    EditKeys().erase(EditKeys().begin() + static_cast<std::ptrdiff_t>(a), EditKeys().begin() + static_cast<std::ptrdiff_t>(b));
}

CFunctionBase::ResizeStart CFunctionBase::ResizeShift(int n, bool atStart) {
    if (EditKeys().empty()) return {true, true, 0};
    // Lengths of keys read from a file can lie anywhere in the int32 range.
    const std::int64_t length = GetLength();
    // Computed in 64 bits because n minus a length near the ends of the int32 range does not fit
    // an int; such a difference ends the resize with false.
    const std::int64_t delta = n - length;
    if (delta == 0) return {true, false, 0};
    if (delta < std::numeric_limits<int>::min() || delta > std::numeric_limits<int>::max()) return {true, false, 0};
    const int d = static_cast<int>(delta);
    if (EditKeys().size() == 1) {
        EditKeys().front()->Offset(d, 0.0, 1.0);
        return {true, true, d};
    }
    // At the start, the shift begins on the whole frame after the first key, which therefore stays
    // put. At the end, growing moves only what lies from the last whole frame on, while shrinking
    // begins |d| frames earlier: length 21 to 16 gives from = 20 - 5 = 15, which drops the keys in
    // [15, 20) and brings the key at 20 to 15.
    const std::int64_t from = atStart ? WholeFrame(EditKeys().front()->GetFrame() + 1.0) : length - 1 + std::min(d, 0);
    // At the end, n below 1 makes from negative. At the start, from can pass the last frame when
    // the keys lie within one frame, and then there is nothing to shift.
    if (from < 0 || from > length - 1) return {true, false, d};
    ShiftKeys(static_cast<int>(from), d);
    // ShiftKeys leaves the index fields alone, but ResizeHoldingEnds goes on to find a key by
    // index.
    RenumberKeys();
    return {false, true, d};
}

bool CFunctionBase::ResizeHoldingEnds(int n, bool atStart) {
    const EvaluationCacheBlock block(*this);
    const ResizeStart start = ResizeShift(n, atStart);
    if (start.done) return start.result;
    const int d = start.delta;
    // Only growing opens a gap that has to be held; after a shrink the shift has done the whole
    // job.
    if (d <= 0 || EditKeys().empty()) return true;
    if (!atStart) {
        CFunctionPoint* end = EditKeys().back().get();
        CUIControlPoint* endIn = end->GetInHandle();
        // The handle position is saved before SetValueAt, because adding a key may change
        // neighbouring handles. The pointers themselves stay good while the list grows, since the
        // list holds the keys by pointer.
        const C2DPoint s = endIn != nullptr ? endIn->GetPosition() : C2DPoint();
        // This is the frame the last key had before the shift. Keys at 0 and 20 resized to 31 give
        // d = 10 and a last key at 30, so the holding key goes to 31 - 10 - 1 = 20. A result of -1
        // means the curve is already within tolerance there and no key is needed.
        const std::int16_t i = SetValueAt(GetLength() - d - 1, end->GetValue(), true, kHoldTolerance, false);
        if (i < 0) return true;
        CFunctionPoint* key = EditKeyAt(i);
        if (key == nullptr || key->GetInHandle() == nullptr || key->GetOutHandle() == nullptr || endIn == nullptr)
            return true;
        // The new key stands where the last key used to be, so it takes over that key's in-handle,
        // moved back by d, which preserves the approach to it. The two handles facing the added
        // stretch are then set level with their keys to keep it flat.
        key->GetInHandle()->Set(s.x - d, s.y);
        key->GetOutHandle()->y = key->GetValue();
        endIn->y = end->GetValue();
    } else {
        CFunctionPoint* first = EditKeys().front().get();
        CUIControlPoint* firstOut = first->GetOutHandle();
        const C2DPoint s = firstOut != nullptr ? firstOut->GetPosition() : C2DPoint();
        // The mirror of the case above. With a first key at frame 0, the following keys have moved
        // by d, so a key with the first key's value at frame d becomes the start of the old curve
        // and inherits the first key's out-handle.
        const std::int16_t i = SetValueAt(d, first->GetValue(), true, kHoldTolerance, false);
        if (i < 0) return true;
        CFunctionPoint* key = EditKeyAt(i);
        if (key == nullptr || key->GetInHandle() == nullptr || key->GetOutHandle() == nullptr || firstOut == nullptr)
            return true;
        key->GetOutHandle()->Set(s.x + d, s.y);
        key->GetInHandle()->y = key->GetValue();
        firstOut->y = first->GetValue();
    }
    return true;
}

bool CFunctionBase::ResizeScalingValues(int n, bool atStart) {
    const EvaluationCacheBlock block(*this);
    // Must be taken before ResizeShift changes the length. It is the old length over the new one:
    // above 1 when shrinking, below 1 when growing.
    const double ratio = EditKeys().empty() || n == 0 ? 1.0 : static_cast<double>(GetLength()) / n;
    const ResizeStart start = ResizeShift(n, atStart);
    if (start.done) return start.result;
    if (EditKeys().size() < 2) return true;
    // Growing at the start anchors on the last key and shrinking there on the first; at the end it
    // is the other way round, growing anchoring on the first key and shrinking on the last.
    const bool anchorAtStart = atStart == (ratio > 1.0);
    const double anchor = anchorAtStart ? EditKeys().front()->GetValue() : EditKeys().back()->GetValue();
    // The factor is the shorter length over the longer in both directions, so it never exceeds 1:
    // 20 to 40 frames and 40 to 20 frames both give 0.5.
    const double r = ratio <= 1.0 ? ratio : 1.0 / ratio;
    CUIControlPoint* inner = anchorAtStart ? EditKeys().front()->GetOutHandle() : EditKeys().back()->GetInHandle();
    if (inner != nullptr) inner->ScaleYToward(anchor, r);
    // The end keys are left out so that their values survive the resize; of their handles, only
    // the anchor's inner one was scaled above.
    for (std::size_t k = 1; k + 1 < EditKeys().size(); ++k) {
        CFunctionPoint& key = *EditKeys()[k];
        key.ScaleYToward(anchor, r);
        if (CUIControlPoint* in = key.GetInHandle()) in->ScaleYToward(anchor, r);
        if (CUIControlPoint* out = key.GetOutHandle()) out->ScaleYToward(anchor, r);
    }
    return true;
}

void CFunctionBase::RemapValueRange(double low, double high) {
    const std::size_t count = EditKeys().size();
    if (count == 0) return;
    auto setAll = [](CFunctionPoint& key, double v) {
        key.SetValue(v);
        setHandleValue(key.GetInHandle(), v);
        setHandleValue(key.GetOutHandle(), v);
    };
    if (count == 1) {
        setAll(*EditKeys().front(), low);
        return;
    }
    // With two keys the old values are not consulted: the first gets low and the second high.
    if (count == 2) {
        setAll(*EditKeys().front(), low);
        setAll(*EditKeys().back(), high);
        return;
    }
    // The extremes come from the key values alone, so handles may lie beyond them and are caught
    // by the clamp in map.
    double mn = EditKeys().front()->GetValue();
    double mx = mn;
    for (const auto& key : EditKeys()) {
        mn = std::min(mn, key->GetValue());
        mx = std::max(mx, key->GetValue());
    }
    const double firstFrame = EditKeys().front()->GetFrame();
    const double span = EditKeys().back()->GetFrame() - firstFrame;
    auto map = [&](double frame, double value) {
        // Equal values leave no range to scale, so they become a straight rise over the frames
        // from low to high. Otherwise, with values from 20 to 60 mapped into [0, 100], 30 gives 10
        // * 100 / 40 = 25, while a handle at 70 gives 125 and is clamped to 100.
        const double v = mn == mx ? low + (high - low) * (frame - firstFrame) / span
                                  : low + (value - mn) * (high - low) / (mx - mn);
        return std::min(std::max(v, low), high);
    };
    for (const auto& key : EditKeys()) {
        for (CUIControlPoint* handle : {key->GetInHandle(), key->GetOutHandle()})
            if (handle != nullptr) handle->y = map(handle->x, handle->y);
        key->SetValue(map(key->GetFrame(), key->GetValue()));
    }
}

std::int32_t CFunctionBase::RemoveKeysInRange(int from, int count) {
    if (count > 0) {
        const std::size_t a = LowerBound(from);
        // The end of the range is added up as a double, so from + count cannot overflow an int.
        const std::size_t b = LowerBound(static_cast<double>(from) + count);
        EditKeys().erase(EditKeys().begin() + static_cast<std::ptrdiff_t>(a), EditKeys().begin() + static_cast<std::ptrdiff_t>(b));
    }
    return GetLength();
}

void CFunctionBase::RepairVelocityValues() {
    auto outside = [](const CUIControlPoint* handle, double low, double high) {
        return handle != nullptr && (handle->y < low || handle->y > high);
    };
    // A function passes when values never fall from key to key and the handles stay within their
    // segment's values. Starting at 0 and ending at 100 is not tested here, and fewer than two
    // keys pass at once.
    bool wellFormed = true;
    for (std::size_t k = 1; k < EditKeys().size() && wellFormed; ++k) {
        const CFunctionPoint& prev = *EditKeys()[k - 1];
        const CFunctionPoint& key = *EditKeys()[k];
        wellFormed = key.GetValue() >= prev.GetValue() &&
                     !outside(prev.GetOutHandle(), prev.GetValue(), key.GetValue()) &&
                     !outside(key.GetInHandle(), prev.GetValue(), key.GetValue());
    }
    if (wellFormed) return;
    const int n = GetLength();
    // The new values divide by n - 1.
    if (n <= 1) return;
    double oldPrevious = 0.0;
    for (std::size_t k = 0; k < EditKeys().size(); ++k) {
        CFunctionPoint& key = *EditKeys()[k];
        const double oldValue = key.GetValue();
        // Keys at 0, 5 and 20 get 0, 25 and 100, so the value is simply the share of the length
        // that has passed.
        key.SetValue(key.GetFrame() / (n - 1) * kFullVelocity);
        if (k > 0) {
            CFunctionPoint& prev = *EditKeys()[k - 1];
            // The previous key already holds its new value, so its old one has to be carried over
            // from the last pass; the handles can only be rescaled with both.
            const double oldStart = oldPrevious;
            const double oldEnd = oldValue;
            const double newStart = prev.GetValue();
            const double newEnd = key.GetValue();
            const double startFrame = prev.GetFrame();
            const double endFrame = key.GetFrame();
            for (CUIControlPoint* handle : {prev.GetOutHandle(), key.GetInHandle()}) {
                if (handle == nullptr) continue;
                if (endFrame <= startFrame || newEnd <= newStart) {
                    handle->y = newStart;
                    continue;
                }
                // A segment that was flat or falling gives no usable proportion, so its handles go
                // on the straight line at their frame. A rising one keeps the handle's share: old
                // 20 to 40 with a handle at 25, new 50 to 100, gives 50 + 5 * 50 / 20 = 62.5.
                if (oldEnd <= oldStart)
                    handle->y = newStart + (newEnd - newStart) * (handle->x - startFrame) / (endFrame - startFrame);
                else
                    handle->y = newStart + (handle->y - oldStart) * (newEnd - newStart) / (oldEnd - oldStart);
                handle->y = std::min(std::max(handle->y, newStart), newEnd);
            }
        }
        oldPrevious = oldValue;
    }
}

void CFunctionBase::NormaliseVelocity(int length, bool apply) {
    if (!apply || length < 1) return;
    const int last = std::max(length - 1, 0);
    if (EditKeys().empty()) {
        std::unique_ptr<CFunctionPoint> start = CreateKey();
        if (start == nullptr) return;
        putHandles(*start, 0.0, 0.0);
        EditKeys().push_back(std::move(start));
        if (last >= 1) {
            std::unique_ptr<CFunctionPoint> end = CreateKey();
            end->SetFrame(last);
            // The value 0 is provisional; the check on the last key further down raises it and its
            // handles to 100.
            putHandles(*end, last, 0.0);
            EditKeys().push_back(std::move(end));
        }
    } else {
        // Keys move or are copied to the ends only where the frame order stays intact.
        CFunctionPoint& first = *EditKeys().front();
        const bool roomBefore = EditKeys().size() == 1 || EditKeys()[1]->GetFrame() > 0.0;
        // A first key of value 0 is itself the start, so it moves: (5, 0) becomes (0, 0). A key of
        // another value is kept and copied instead: (5, 30) stays, and its copy at frame 0 is set
        // to 0 below.
        if (first.GetFrame() != 0.0 && first.GetValue() == 0.0 && roomBefore) {
            first.SetFrame(0.0);
            putHandles(first, 0.0, 0.0);
        } else if (first.GetFrame() > 0.0) {
            std::unique_ptr<CFunctionPoint> copy = first.Clone();
            copy->Offset(-first.GetFrame(), 0.0, 1.0);
            InsertAt(0, std::move(copy));
        }
        CFunctionPoint& end = *EditKeys().back();
        const bool roomAfter = EditKeys().size() == 1 || EditKeys()[EditKeys().size() - 2]->GetFrame() < last;
        if (last >= 1 && end.GetFrame() != last) {
            // The same choice at the far end: with last = 30, a key (20, 100) moves to 30, whereas
            // (20, 80) stays and its copy at 30 is raised to 100 below. A lone key of value 0 at
            // frame 0 also gets its end key this way.
            if (end.GetValue() == kFullVelocity && roomAfter) {
                end.SetFrame(last);
                putHandles(end, last, kFullVelocity);
            } else if (end.GetFrame() < last) {
                std::unique_ptr<CFunctionPoint> copy = end.Clone();
                copy->Offset(last - end.GetFrame(), 0.0, 1.0);
                EditKeys().push_back(std::move(copy));
            }
        }
    }
    // The ends are fetched again because the steps above may have put new keys in front and at the
    // back.
    CFunctionPoint& first = *EditKeys().front();
    if (first.GetValue() != 0.0) {
        first.SetValue(0.0);
        putHandles(first, 0.0, 0.0);
    }
    CFunctionPoint& end = *EditKeys().back();
    if (end.GetValue() != kFullVelocity) {
        end.SetValue(kFullVelocity);
        putHandles(end, end.GetFrame(), kFullVelocity);
    }
    for (std::size_t k = 1; k < EditKeys().size(); ++k) {
        const double low = EditKeys()[k - 1]->GetValue();
        const double high = EditKeys()[k]->GetValue();
        for (CUIControlPoint* handle : {EditKeys()[k]->GetInHandle(), EditKeys()[k - 1]->GetOutHandle()})
            if (handle != nullptr) handle->y = std::min(std::max(handle->y, low), high);
    }
    // InsertAt and push_back leave index fields alone, so they are brought up to date once at the
    // end.
    RenumberKeys();
}

std::unique_ptr<CFunctionPoint> CFunctionBase::InsertKeyReplacing(std::unique_ptr<CFunctionPoint> key) {
    if (key == nullptr) return nullptr;
    std::unique_ptr<CFunctionPoint> replaced;
    std::size_t at = 0;
    for (; at < EditKeys().size(); ++at) {
        // Frames are compared exactly. The old key is moved out before its slot is erased so that
        // it can be handed back, and at is left unchanged so that the new key takes the same
        // position.
        if (EditKeys()[at]->GetFrame() == key->GetFrame()) {
            replaced = std::move(EditKeys()[at]);
            EraseAt(at);
            break;
        }
        if (EditKeys()[at]->GetFrame() > key->GetFrame()) break;
    }
    InsertAt(at, std::move(key));
    return replaced;
}

void CFunctionBase::PasteRange(const CFunctionBase* source, int sourceStart, int count, int targetStart,
                               bool addBoundaryKeys, bool insert, float valueOffset, float valueScale) {
    // The source may be this very function, and the boundary keys evaluate it in the middle of the
    // edit.
    const EvaluationCacheBlock block(*this);
    if (count < 1 || source == nullptr) return;
    // The new keys are made first, so that a function may paste from itself.
    KeyList pasted;
    const double shift = static_cast<double>(targetStart) - sourceStart;
    for (const auto& key : source->GetKeys()) {
        if (key->GetFrame() < sourceStart || key->GetFrame() >= static_cast<double>(sourceStart) + count) continue;
        std::unique_ptr<CFunctionPoint> copy = key->Clone();
        // Inserting moves the copies in time only; valueOffset and valueScale apply just when
        // existing keys are replaced.
        if (insert)
            copy->Offset(shift, 0.0, 1.0);
        else
            copy->Offset(shift, valueOffset, valueScale);
        pasted.push_back(std::move(copy));
    }
    if (addBoundaryKeys) {
        auto boundaryKey = [&](int sourceFrame, int targetFrame) -> std::unique_ptr<CFunctionPoint> {
            std::unique_ptr<CFunctionPoint> key = CreateKey();
            if (key == nullptr) return nullptr;
            const CFunctionPoint* start = source->FindSegmentStartKey(sourceFrame);
            const C2DPoint tangent =
                start != nullptr ? source->GetTangent(start->GetIndex() - 1, start->GetIndex(), sourceFrame) : C2DPoint();
            key->Set(targetFrame, source->Evaluate(sourceFrame), tangent);
            return key;
        };
        // Without a key on the first frame the pasted piece would lose the source's value there,
        // so one is made from the evaluated curve. Source start 10, count 5 and target 30 give
        // boundary frames 30 and 34. For count 1 both are the same frame, and the second test then
        // adds nothing.
        if (pasted.empty() || pasted.front()->GetFrame() != targetStart) {
            if (auto key = boundaryKey(sourceStart, targetStart)) pasted.insert(pasted.begin(), std::move(key));
        }
        // A copied key between the last whole frame and the range's end already closes it.
        const int lastTarget = targetStart + count - 1;
        if (pasted.empty() || pasted.back()->GetFrame() < lastTarget) {
            if (auto key = boundaryKey(sourceStart + count - 1, lastTarget)) pasted.push_back(std::move(key));
        }
    }
    const std::size_t a = LowerBound(targetStart);
    std::size_t b = a;
    if (insert) {
        // The keys from a on move back by count to open the gap. b stays equal to a, so the erase
        // below removes nothing.
        for (std::size_t k = a; k < EditKeys().size(); ++k) EditKeys()[k]->Offset(count, 0.0, 1.0);
    } else {
        b = LowerBound(static_cast<double>(targetStart) + count);
    }
    // The seams are clamped before the list changes, while a - 1 and b still name the neighbours.
    // With nothing to paste, the range is just cleared, or the gap left open when inserting.
    if (!pasted.empty()) {
        if (a > 0) ClampSegmentHandles(*pasted.front(), *EditKeys()[a - 1]);
        if (b < EditKeys().size()) ClampSegmentHandles(*EditKeys()[b], *pasted.back());
    }
    EditKeys().erase(EditKeys().begin() + static_cast<std::ptrdiff_t>(a), EditKeys().begin() + static_cast<std::ptrdiff_t>(b));
    EditKeys().insert(EditKeys().begin() + static_cast<std::ptrdiff_t>(a), std::make_move_iterator(pasted.begin()),
                  std::make_move_iterator(pasted.end()));
}
