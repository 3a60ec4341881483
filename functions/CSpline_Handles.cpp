// Spline functions: handle edits with their constraint modes, segment shape presets,
// sampling, and building a spline from values or from a function of another kind.
#include "functions/CSpline.h"

#include "functions/CDiscretizedCurve.h"
#include "functions/CSplinePoint.h"
#include "functions/detail/splineKeyPoints.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A handle is found when it lies strictly closer than this to the position in both frame
// and value.
constexpr double kHandleHitDistance = 0.1;
// Half a frame: CopyKeysFrom measures the other function's slope over this distance.
constexpr double kSlopeProbe = 0.5;

using functions_detail::Cubic;
using functions_detail::inOf;
using functions_detail::outOf;
using functions_detail::pointOf;
using functions_detail::setIn;
using functions_detail::setOut;

}  // namespace

// One handle being moved: the key that owns it, its neighbours and the frame limits of the
// moved and the opposite handle.
struct CSpline::HandleMove {
    CFunctionPoint* key = nullptr;
    bool inHandle = false;
    C2DPoint wanted;
    // An infinite limit leaves that side open, which is the case for a handle with no neighbouring
    // key beyond it.
    double movedLow = -std::numeric_limits<double>::infinity();
    double movedHigh = std::numeric_limits<double>::infinity();
    double oppositeLow = -std::numeric_limits<double>::infinity();
    double oppositeHigh = std::numeric_limits<double>::infinity();

    [[nodiscard]] C2DPoint Key() const { return pointOf(*key); }
    // Only the frame is clamped and the value stays as asked, so a handle pushed past its limit
    // changes direction. Slide instead keeps the direction.
    void LimitWanted() {
        if (wanted.x < movedLow) wanted.x = movedLow;
        if (wanted.x > movedHigh) wanted.x = movedHigh;
    }
    void SetMoved(C2DPoint p) const { inHandle ? setIn(*key, p) : setOut(*key, p); }
    [[nodiscard]] C2DPoint Opposite() const { return inHandle ? outOf(*key) : inOf(*key); }
    void SetOpposite(C2DPoint p) const { inHandle ? setOut(*key, p) : setIn(*key, p); }
    // Slides the opposite handle along its line through the key onto its frame limits.
    [[nodiscard]] C2DPoint Slide(C2DPoint p) const {
        double limit = p.x;
        if (p.x < oppositeLow)
            limit = oppositeLow;
        else if (p.x > oppositeHigh)
            limit = oppositeHigh;
        // A handle straight above or below the key has no slope to follow, and the division below
        // would be by zero, so it is returned unchanged.
        if (limit == p.x || p.x == key->GetFrame()) return p;
        // With the key at (10, 0), p at (20, 10) and an upper limit of 15, the result is (15, 5):
        // same line, shorter handle.
        const double v = key->GetValue() + (limit - key->GetFrame()) * (p.y - key->GetValue()) / (p.x - key->GetFrame());
        return {limit, v};
    }
};

// Finds the key that owns the handle, works out how far both of its handles may go, and lets one
// of three helpers write the positions. The helpers may change move.wanted, so the result is where
// the handle ended up, not necessarily where it was asked to go. An id that no key owns changes
// nothing and gives (-1, -1).
C2DPoint CSpline::MoveHandle(const CHandleMoveRequest& request) {
    const std::int16_t id = request.handleId;
    std::size_t at = 0;
    for (; at < EditKeys().size(); ++at) {
        const CFunctionPoint& k = *EditKeys()[at];
        if ((k.GetInHandle() != nullptr && k.GetInHandleId() == id) || (k.GetOutHandle() != nullptr && k.GetOutHandleId() == id))
            break;
    }
    if (at == EditKeys().size()) return {-1.0, -1.0};
    HandleMove move;
    move.key = EditKeys()[at].get();
    // Even ids are in-handles and odd ids are out-handles.
    move.inHandle = id % 2 == 0;
    move.wanted = request.position;
    const CFunctionPoint* previous = at > 0 ? EditKeys()[at - 1].get() : nullptr;
    const CFunctionPoint* next = at + 1 < EditKeys().size() ? EditKeys()[at + 1].get() : nullptr;
    const double frame = move.key->GetFrame();
    // The limit is the neighbour's facing handle, not the neighbour key itself. With the previous
    // key's out-handle at frame 4 and this key at 10, the in-handle may move between 4 and 10, so
    // the two handles of a segment do not cross in frame.
    const double inLow = previous != nullptr ? outOf(*previous).x : -std::numeric_limits<double>::infinity();
    const double outHigh = next != nullptr ? inOf(*next).x : std::numeric_limits<double>::infinity();
    if (move.inHandle) {
        move.movedLow = inLow;
        move.movedHigh = frame;
        move.oppositeLow = frame;
        move.oppositeHigh = outHigh;
    } else {
        move.movedLow = frame;
        move.movedHigh = outHigh;
        move.oppositeLow = inLow;
        move.oppositeHigh = frame;
    }
    const int index = move.key->GetIndex();
    // The first and last key, judged by the index field, move their handles freely in every mode,
    // as does an inner key when the mode is neither 1 nor 2.
    const bool inner = index != 0 && index != static_cast<int>(EditKeys().size()) - 1;
    if (inner && request.mode == 1) {
        MoveHandleAligned(move);
    } else if (inner && request.mode == 2) {
        MoveHandleMirrored(move);
    } else {
        MoveHandleFree(move);
    }
    return move.wanted;
}

void CSpline::MoveHandleFree(HandleMove& move) {
    move.LimitWanted();
    move.SetMoved(move.wanted);
}

// Turns the opposite handle to point away from the moved one while keeping its own distance from
// the key. With the key at (10, 0), wanted at (7, 4) and the opposite handle 10 away, the offset
// (-3, 4) has length 5 and the opposite handle goes to (16, -8). Slide may then shorten it.
void CSpline::AlignOpposite(HandleMove& move) {
    const C2DPoint key = move.Key();
    const C2DPoint opposite = move.Opposite();
    const double d = std::hypot(opposite.x - key.x, opposite.y - key.y);
    const C2DPoint offset = move.wanted - key;
    const double length = std::hypot(offset.x, offset.y);
    // A handle dropped exactly on its key gives no direction, so the opposite handle stays where
    // it is.
    if (length == 0.0) return;
    move.SetOpposite(move.Slide(key - offset * (d / length)));
}

void CSpline::MoveHandleAligned(HandleMove& move) {
    // The limit comes first because the opposite handle has to line up with the position really
    // used, not the one asked for.
    move.LimitWanted();
    AlignOpposite(move);
    move.SetMoved(move.wanted);
}

// Keeps both handles at equal distances on opposite sides of the key. If the frame limit shortens
// the reflected handle, the moved one is shortened to match. With the key at (10, 0), wanted at
// (4, 6) and an opposite limit of 13, the reflection (16, -6) slides to (13, -3) and the moved
// handle ends at (7, 3).
void CSpline::MoveHandleMirrored(HandleMove& move) {
    move.LimitWanted();
    const C2DPoint key = move.Key();
    const C2DPoint opposite = move.Slide(key * 2.0 - move.wanted);
    // The offsets are measured in single precision, as the handles are stored.
    const float mx = static_cast<float>(move.wanted.x - key.x);
    const float my = static_cast<float>(move.wanted.y - key.y);
    const float ox = static_cast<float>(opposite.x - key.x);
    const float oy = static_cast<float>(opposite.y - key.y);
    const float movedLength = std::hypot(mx, my);
    const float oppositeLength = std::hypot(ox, oy);
    const float shorter = std::min(movedLength, oppositeLength);
    // A zero length would give 0 / 0 here, and the resulting NaN would end up in the handle.
    const float ms = movedLength == 0.0f ? 0.0f : shorter / movedLength;
    const float os = oppositeLength == 0.0f ? 0.0f : shorter / oppositeLength;
    // Written back to wanted so that MoveHandle returns the shortened position.
    move.wanted = key + C2DPoint(mx * ms, my * ms);
    move.SetMoved(move.wanted);
    move.SetOpposite(key + C2DPoint(ox * os, oy * os));
}

// Writes only the two handles inside the segment, the out-handle of a and the in-handle of b; the
// keys and their outer handles stay as they are. An unknown shape changes nothing.
void CSpline::ApplySegmentShape(int shape, CFunctionPoint& a, CFunctionPoint& b) {
    const double l = a.GetFrame();
    const double g = a.GetValue();
    const double m = b.GetFrame();
    const double h = b.GetValue();
    C2DPoint out;
    C2DPoint in;
    switch (shape) {
        // Handles at the thirds of the straight line give a straight segment with even speed: keys
        // (0, 0) and (30, 60) get (10, 20) and (20, 40).
        case 0: out = {l + (m - l) / 3.0, g + (h - g) / 3.0}; in = {m - (m - l) / 3.0, h - (h - g) / 3.0}; break;
        // This shape and the next have level handles, so the value starts and stops gently; the
        // longer handles of the next make the middle steeper.
        case 1: out = {l + (m - l) / 4.0, g}; in = {m - (m - l) / 4.0, h}; break;
        case 2: out = {l + (m - l) / 2.0, g}; in = {m - (m - l) / 2.0, h}; break;
        // Both handles sit at the end value near the start, so most of the change comes early. The
        // next shape is its mirror image, with the change coming late.
        case 3: out = {l, h}; in = {0.9 * l + 0.1 * m, h}; break;
        case 4: out = {0.1 * l + 0.9 * m, g}; in = {m, g}; break;
        // Here and in the next shape the handles stand straight above or below their keys, so the
        // curve is steepest at both ends and flatter in the middle.
        case 5: out = {l, g + (h - g) / 4.0}; in = {m, h - (h - g) / 4.0}; break;
        case 6: out = {l, g + (h - g) / 2.0}; in = {m, h - (h - g) / 2.0}; break;
        default: return;
    }
    setOut(a, out);
    setIn(b, in);
}

void CSpline::SetAllSegmentShapes(int shape) {
    for (std::size_t k = 1; k < EditKeys().size(); ++k) ApplySegmentShape(shape, *EditKeys()[k - 1], *EditKeys()[k]);
}

void CSpline::SetSegmentShape(std::int16_t keyIndex, int shape) {
    // With a single key, the last-key case below would reach for a key before the first.
    if (EditKeys().size() < 2) return;
    for (std::size_t k = 0; k < EditKeys().size(); ++k) {
        if (EditKeys()[k]->GetIndex() != keyIndex) continue;
        // No segment starts at the last key, so its index selects the segment that ends there.
        if (k + 1 == EditKeys().size())
            ApplySegmentShape(shape, *EditKeys()[k - 1], *EditKeys()[k]);
        else
            ApplySegmentShape(shape, *EditKeys()[k], *EditKeys()[k + 1]);
        return;
    }
}

void CSpline::SetAllValues(double value) {
    for (std::size_t k = 0; k < EditKeys().size(); ++k) {
        CFunctionPoint& key = *EditKeys()[k];
        key.SetValue(value);
        // The outer handles, before the first key and after the last, shape no segment and keep
        // their values.
        if (k > 0)
            if (CUIControlPoint* in = key.GetInHandle()) in->y = value;
        if (k + 1 < EditKeys().size())
            if (CUIControlPoint* out = key.GetOutHandle()) out->y = value;
    }
}

void CSpline::SetSegmentValue(std::int16_t keyIndex, double value) {
    // The loop stops before the last key, so its index changes nothing here, unlike in
    // SetSegmentShape.
    for (std::size_t k = 0; k + 1 < EditKeys().size(); ++k) {
        CFunctionPoint& key = *EditKeys()[k];
        if (key.GetIndex() != keyIndex) continue;
        CFunctionPoint& next = *EditKeys()[k + 1];
        key.SetValue(value);
        if (CUIControlPoint* out = key.GetOutHandle()) out->y = value;
        next.SetValue(value);
        if (CUIControlPoint* in = next.GetInHandle()) in->y = value;
        return;
    }
}

const CUIControlPoint* CSpline::GetHandle(std::int16_t id) const {
    for (const auto& key : Keys()) {
        const CFunctionPoint& k = *key;
        if (const CUIControlPoint* in = k.GetInHandle(); in != nullptr && in->GetTag() == id) return in;
        if (const CUIControlPoint* out = k.GetOutHandle(); out != nullptr && out->GetTag() == id) return out;
    }
    return nullptr;
}

std::int16_t CSpline::FindHandleAt(double frame, double value) const {
    for (const auto& key : Keys()) {
        for (const CUIControlPoint* h : {std::as_const(*key).GetInHandle(), std::as_const(*key).GetOutHandle()}) {
            // The first hit in key order wins, in-handle before out-handle, even if a later handle
            // lies closer.
            if (h != nullptr && std::abs(h->x - frame) < kHandleHitDistance && std::abs(h->y - value) < kHandleHitDistance)
                return h->GetTag();
        }
    }
    return 0;
}

void CSpline::Sample(CDiscretizedCurve& curve, int samplesPerSegment) const {
    if (!BeginSample(curve)) return;
    // At least one step per segment, which also keeps the division by n valid.
    const int n = std::max(samplesPerSegment, 1);
    for (std::size_t k = 1; k < Keys().size(); ++k) {
        const CFunctionPoint& a = *Keys()[k - 1];
        const CFunctionPoint& b = *Keys()[k];
        const C2DPoint pa = pointOf(a);
        const C2DPoint pb = pointOf(b);
        // Handles beyond the other key are pulled back along their line for sampling only.
        C2DPoint p1 = outOf(a);
        C2DPoint p2 = inOf(b);
        // With pa at (0, 0), pb at (10, 10) and p1 at (20, 8), the factor is 0.5 and p1 becomes
        // (10, 4).
        if (p1.x > pb.x) p1 = pa + (p1 - pa) * ((pb.x - pa.x) / (p1.x - pa.x));
        if (p2.x < pa.x) p2 = pb + (p2 - pb) * ((pa.x - pb.x) / (p2.x - pb.x));
        const Cubic bx(pa.x, p1.x, p2.x, pb.x);
        const Cubic by(pa.y, p1.y, p2.y, pb.y);
        // Starts at 1 because t = 0 is the key where the previous segment ended.
        for (int i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            if (!a.IsHold())
                AddSample(curve, bx.At(t), by.At(t), false);
            else if (i < n)
                AddSample(curve, bx.At(t), a.GetValue(), true);
            else
                AddSample(curve, b.GetFrame(), b.GetValue(), b.IsHold());
        }
    }
}

void CSpline::BuildFromValues(std::span<const double> values, int start, bool linear) {
    DeleteAllKeys();
    // Values beyond the key limit are dropped, and an empty span leaves the spline without keys.
    const std::size_t count = std::min(values.size(), kMaxKeys);
    if (count == 0) return;
    // Integer division: 10 values give handles of 3 frames, and fewer than 4 values give 0, the
    // same as linear.
    const int h = linear ? 0 : static_cast<int>(count - 1) / 3;
    for (std::size_t i = 0; i < count; ++i) {
        auto key = std::make_unique<CSplinePoint>();
        const double frame = static_cast<double>(start) + static_cast<double>(i);
        key->SetFrame(frame);
        key->SetValue(values[i]);
        key->FlattenHandles();
        if (count > 1 && i == 0) key->GetOutHandle()->Set(frame + h, values[i]);
        if (count > 1 && i + 1 == count) key->GetInHandle()->Set(frame - h, values[i]);
        EditKeys().push_back(std::move(key));
    }
    RenumberKeys();
}

void CSpline::CopyKeysFrom(const CFunctionBase& other) {
    const EvaluationCacheBlock block(*this);
    std::unique_ptr<CFunctionBase> snapshot;
    const CFunctionBase* source = &other;
    if (source == this) {
        // DeleteAllKeys below would destroy the keys being read, so copying from itself works on a
        // clone.
        snapshot = Clone(true);
        source = snapshot.get();
    }
    DeleteAllKeys();
    for (const auto& key : source->GetKeys()) {
        auto copy = std::make_unique<CSplinePoint>();
        copy->Assign(*key);
        copy->FlattenHandles();
        EditKeys().push_back(std::move(copy));
    }
    for (std::size_t k = 1; k < EditKeys().size(); ++k) {
        CFunctionPoint& g = *EditKeys()[k - 1];
        CFunctionPoint& key = *EditKeys()[k];
        const double s = (key.GetFrame() - g.GetFrame()) / 3.0;
        // Slopes are read from the source, since the new keys do not have their final handles yet.
        // For a source rising by 2 per frame from (0, 0) to (30, 60), the probe reads 1 at frame
        // 0.5, the slope is 2 and the handle lands on (10, 20).
        const double startSlope = (source->Evaluate(g.GetFrame() + kSlopeProbe) - g.GetValue()) / kSlopeProbe;
        const double endSlope = (key.GetValue() - source->Evaluate(key.GetFrame() - kSlopeProbe)) / kSlopeProbe;
        setOut(g, C2DPoint(g.GetFrame() + s, g.GetValue() + startSlope * s));
        setIn(key, C2DPoint(key.GetFrame() - s, key.GetValue() - endSlope * s));
    }
    RenumberKeys();
}
