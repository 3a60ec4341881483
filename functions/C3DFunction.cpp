// Common part of the 3-D paths: the stored form, lookups by frame and by index, and the
// edits of points and frames shared by motion and pivot paths.
//
// Stored form: int32 point count and each point's record (no type id), spare flag byte,
// int16 resolution (two int32 in its place before version 32), default position (three
// float32, from version 54); the kinds append their own fields.
#include "functions/C3DFunction.h"

#include "persistence/DB_Archive.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Assert.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

#include <algorithm>
#include <cmath>

C3DFunction::~C3DFunction() = default;

C3DFunction::PointList C3DFunction::ReadPointList(DB_Archive& archive) const {
    // A throwaway point tells the record size of this kind, as NewPoint is the only way here to
    // learn which point class the path holds.
    std::unique_ptr<C3DFunctionPoint> probe = NewPoint();
    const std::size_t recordSize = probe->GetStoredSize();
    // Files before the constant flag store one byte less per point.
    const std::size_t minimumSize =
        archive.GetVersion() >= C3DFunctionPoint::kConstantVersion ? recordSize : recordSize - 1;
    const std::size_t count = archive.ReadCount(minimumSize);
    // Checked before the reserve and the loop: Renumber casts list positions to int16, so position
    // 32766 is the last one a full list uses.
    if (count > kMaxPoints) archive.ThrowUnexpectedData();
    PointList read;
    read.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<C3DFunctionPoint> point = NewPoint();
        point->Load(archive);
        const double frame = point->GetFrame();
        // Frames may repeat (points after a constant key share its frame) but never fall.
        if (!std::isfinite(frame) || std::abs(frame) > kMaxFrame || (!read.empty() && frame < read.back()->GetFrame()) ||
            !point->IsFinite())
            archive.ThrowUnexpectedData();
        read.push_back(std::move(point));
    }
    return read;
}

void C3DFunction::Load(DB_Archive& archive) {
    PointList read = ReadPointList(archive);
    const bool spare = archive.ReadBool();
    // Starts from the current value, so a file older than the stored resolution leaves the path's
    // own resolution in place.
    std::int16_t resolution = m_resolution;
    if (archive.GetVersion() >= kResolutionVersion) {
        resolution = archive.ReadInt16();
    } else {
        (void)archive.ReadInt32();
        (void)archive.ReadInt32();
    }
    C3DPoint defaultPosition = m_defaultPosition;
    if (archive.GetVersion() >= kDefaultPositionVersion) defaultPosition.Load(archive);
    // Runs before the members below are assigned, so if it throws, the points, flag, resolution
    // and default position are still the old ones.
    LoadOwnFields(archive);
    m_points = std::move(read);
    m_spare = spare;
    m_resolution = resolution;
    m_defaultPosition = defaultPosition;
    // Gives the points indices equal to their list positions, which the binary search in
    // PositionOfIndex and the edits by index build on.
    Renumber();
    m_dirty = true;
}

// Has no version branches: it writes the newest form, in the same field order as Load reads it. A
// field added here needs a version test in Load.
void C3DFunction::Store(DB_Archive& archive) {
    archive.WriteInt32(static_cast<std::int32_t>(m_points.size()));
    for (const auto& point : m_points) point->Store(archive);
    archive.WriteBool(m_spare);
    archive.WriteInt16(m_resolution);
    m_defaultPosition.Store(archive);
    StoreOwnFields(archive);
}

std::size_t C3DFunction::GetSize() const {
    std::size_t size = sizeof(*this) + m_curve.GetSize();
    for (const auto& point : m_points) size += sizeof(*point);
    return size;
}

// The index fields must ascend, but they may have gaps: with fields 0, 1, 4 after a removal, index
// 4 gives position 2 and index 2 gives -1.
int C3DFunction::PositionOfIndex(std::int16_t index) const {
    const auto it = std::lower_bound(m_points.begin(), m_points.end(), index,
                                     [](const auto& p, std::int16_t i) { return p->GetIndex() < i; });
    if (it == m_points.end() || (*it)->GetIndex() != index) return -1;
    return static_cast<int>(it - m_points.begin());
}

// With neighbours at 3 and 8, a wish for 12 gives 8 and one for 1 gives 3. An end point is bounded
// on one side, a lone point not at all.
double C3DFunction::HeldBetweenNeighbours(int at, double frame) const {
    // Points stay in frame order: a stored path out of order cannot be read back.
    const auto position = static_cast<std::size_t>(at);
    if (position > 0) frame = std::max(frame, m_points[position - 1]->GetFrame());
    if (position + 1 < m_points.size()) frame = std::min(frame, m_points[position + 1]->GetFrame());
    return frame;
}

void C3DFunction::SetKeyFrame(std::int16_t index, double frame, bool on) {
    const int at = PositionOfIndex(index);
    if (at >= 0) {
        C3DFunctionPoint& point = *m_points[static_cast<std::size_t>(at)];
        point.SetKeyFrameFlag(on);
        // Switching the key off leaves the frame alone. Switching it on rounds down first and then
        // applies the neighbours, so the order of the list wins over the whole frame.
        if (on) point.SetFrame(HeldBetweenNeighbours(at, std::floor(frame)));
    }
    m_dirty = true;
}

void C3DFunction::SetFrameFixed(std::int16_t index, double frame, bool on) {
    const int at = PositionOfIndex(index);
    if (at >= 0) {
        C3DFunctionPoint& point = *m_points[static_cast<std::size_t>(at)];
        point.SetFrameFixedFlag(on);
        // Unlike SetKeyFrame this does not round, so a fixed point can sit on a fractional frame.
        if (on) point.SetFrame(HeldBetweenNeighbours(at, frame));
    }
    m_dirty = true;
}

// The comparison is exact, and among points sharing a frame the first is found. The result is a
// list position, so callers that need the index field read it from the point.
std::int16_t C3DFunction::FindPointAtFrame(double frame) const {
    const auto it = std::lower_bound(m_points.begin(), m_points.end(), frame,
                                     [](const auto& p, double f) { return p->GetFrame() < f; });
    if (it == m_points.end() || (*it)->GetFrame() != frame) return -1;
    return static_cast<std::int16_t>(it - m_points.begin());
}

// The fromStart choice matters only without rescale, since stretching spreads the change over the
// whole path.
void C3DFunction::ChangeLength(int newLength, bool rescale, bool fromStart) {
    if (rescale)
        RescaleTiming(newLength);
    else
        Resize(newLength, fromStart);
    m_dirty = true;
}

bool C3DFunction::NewPointConstant() {
    return PR_Preferences::Instance().GetCreateConstantKeyFrame();
}

std::int16_t C3DFunction::IndexForInsertAt(std::size_t position) const {
    if (position < m_points.size()) return m_points[position]->GetIndex();
    return m_points.empty() ? 0 : static_cast<std::int16_t>(m_points.back()->GetIndex() + 1);
}

C3DSample C3DFunction::SampleAt(const C3DPoint& position, double frame, bool hold) {
    C3DSample s;
    s.position = position;
    s.frame = frame;
    s.hold = hold;
    return s;
}

void C3DFunction::SetKeyAtFrame(C3DPointInsertion& record) {
    // InsertPoint takes its record by non-const reference, so it works on a copy; the caller's
    // record receives nothing but the index.
    C3DPointInsertion insertion = record;
    insertion.constant = NewPointConstant();
    InsertPoint(insertion);
    // Looked up again by frame, since the point may have been there before. It stays -1 when no
    // point lies exactly on the frame, and then no position is set.
    record.index = FindPointAtFrame(record.frame);
    if (record.index != -1) (void)SetPointPosition(record.index, record.position);
}

C3DFunctionPoint* C3DFunction::GetPoint(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_points.size()) return nullptr;
    return m_points[static_cast<std::size_t>(index)].get();
}

void C3DFunction::SetDefaultPosition(const C3DPoint& position) {
    m_defaultPosition = position;
    m_dirty = true;
}

// The fraction is dropped before adding one: a last point at 10.6 gives 11, the same as one at 10.
int C3DFunction::GetEndFrame() const {
    if (m_points.empty()) return 0;
    return static_cast<int>(m_points.back()->GetFrame()) + 1;
}

void C3DFunction::Renumber() {
    for (std::size_t i = 0; i < m_points.size(); ++i) m_points[i]->SetIndex(static_cast<std::int16_t>(i));
}

void C3DFunction::Translate(const C3DPoint& offset) {
    for (const auto& point : m_points) *point += offset;
    m_dirty = true;
}

void C3DFunction::OffsetFrames(int delta) {
    if (delta == 0) return;
    for (const auto& point : m_points) point->SetFrame(point->GetFrame() + delta);
}

// Strictly after: with points at 0, 5 and 10, frame 5 gives 2 and frame 10 gives -1. The loop
// counts index values and falls back to the list position where no point carries that index.
int C3DFunction::NextPointAfter(double frame) const {
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const int at = PositionOfIndex(static_cast<std::int16_t>(i));
        const C3DFunctionPoint* point = at >= 0 ? m_points[static_cast<std::size_t>(at)].get() : m_points[i].get();
        if (point->GetFrame() > frame) return static_cast<int>(i);
    }
    return -1;
}

// With points at 0, 5 and 10, frame 7 gives 1. A result of -1 has two meanings: the frame lies
// before the first point, or no point follows it.
int C3DFunction::PointBeforeNextAfter(double frame) const {
    const int next = NextPointAfter(frame);
    return next == -1 ? -1 : next - 1;
}

// The early break relies on the frame order. Where two keys share frame 5, asking for 5 returns
// the first of them, while asking for 6 returns the second, because found is overwritten.
C3DFunctionPoint* C3DFunction::LastKeyAtOrBefore(int frame) const {
    if (frame < 0) return nullptr;
    C3DFunctionPoint* found = nullptr;
    for (const auto& point : m_points) {
        if (point->GetFrame() > frame) break;
        if (!point->IsKeyFrame()) continue;
        if (point->GetFrame() == frame) return point.get();
        found = point.get();
    }
    return found;
}

void C3DFunction::ErasePointAt(std::size_t position) {
    m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(position));
    // Lowers the fields by one instead of renumbering from the position, so gaps between the later
    // indices stay as they were.
    for (std::size_t i = position; i < m_points.size(); ++i)
        m_points[i]->SetIndex(static_cast<std::int16_t>(m_points[i]->GetIndex() - 1));
    m_dirty = true;
}

void C3DFunction::DeletePoint(std::int16_t index) {
    // The empty test has to come first, because front and back are undefined on an empty list.
    if (m_points.empty() || index < m_points.front()->GetIndex() || index > m_points.back()->GetIndex()) return;
    const int at = PositionOfIndex(index);
    if (at >= 0) ErasePointAt(static_cast<std::size_t>(at));
}

bool C3DFunction::DeletePointAtFrame(double frame) {
    const std::int16_t at = FindPointAtFrame(frame);
    if (at == -1) return false;
    // FindPointAtFrame gives a list position while DeletePoint wants an index field, hence the
    // detour through the point. One call removes one point, even if several share the frame.
    DeletePoint(m_points[static_cast<std::size_t>(at)]->GetIndex());
    return true;
}

// Points from dest up to src are those on removed frames. With at 5 and count -3, points at 4, 6,
// 7 and 9 become 4 and 6: 6 and 7 are erased and 9 moves. With a positive count src equals dest
// and nothing is erased.
void C3DFunction::InsertFrames(int at, int count) {
    std::size_t dest = 0;
    while (dest < m_points.size() && m_points[dest]->GetFrame() < at) ++dest;
    std::size_t src = dest;
    while (src < m_points.size() && m_points[src]->GetFrame() + count < at) ++src;
    // The shift comes before the erase because src counts positions in the list as it still is.
    for (std::size_t i = src; i < m_points.size(); ++i) m_points[i]->SetFrame(m_points[i]->GetFrame() + count);
    m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(dest), m_points.begin() + static_cast<std::ptrdiff_t>(src));
    m_dirty = true;
}

// Clears the half-open range from start to start + count without closing the gap: later points
// keep their frames. The result is the end frame after the removal.
int C3DFunction::DeletePointsInRange(int start, int count) {
    if (count > 0) {
        std::size_t first = 0;
        while (first < m_points.size() && m_points[first]->GetFrame() < start) ++first;
        std::size_t last = first;
        while (last < m_points.size() && m_points[last]->GetFrame() < static_cast<double>(start) + count) ++last;
        m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(first), m_points.begin() + static_cast<std::ptrdiff_t>(last));
    }
    m_dirty = true;
    return GetEndFrame();
}

void C3DFunction::RescaleTiming(int length) {
    if (m_points.size() < 2) return;
    const int last = static_cast<int>(m_points.back()->GetFrame());
    // A path whose last point lies below frame 1 has no span to stretch.
    if (last == length || length < 2 || last <= 0) return;
    // Maps the last whole frame to length - 1: with a last frame of 10 and a length of 21 the
    // ratio is 2, and a key at 3 goes to 6.
    const double ratio = static_cast<double>(length - 1) / last;
    // Position of the latest key already placed, or 0 at the start whether or not the first point
    // is a key; the next key is tested against it for a collision.
    std::size_t keep = 0;
    std::size_t i = 1;
    while (i < m_points.size()) {
        C3DFunctionPoint& point = *m_points[i];
        double frame = point.GetFrame() * ratio;
        if (i + 1 == m_points.size())
            frame = length - 1;
        else if (point.IsKeyFrame())
            frame = std::floor(frame + 0.5);
        // The ratio uses the truncated last frame, so a free point can overshoot: with the last at
        // 10.7, one at 10.5 and a length of 11, the ratio is 1 and 10.5 is cut to 10.
        point.SetFrame(std::min(frame, static_cast<double>(length - 1)));
        // Squeezing can round two keys onto one frame: keys at 0, 10, 11 and 40 with a length of
        // 11 scale by 0.25, and 10 and 11 both land on 3. The later key survives, except against
        // the first point, which is never erased.
        if (point.IsKeyFrame() && m_points[keep]->GetFrame() == point.GetFrame()) {
            if (keep != 0) {
                ErasePointAt(keep);
                if (m_points[i - 1]->IsKeyFrame()) keep = i - 1;
            } else {
                ErasePointAt(i);
            }
            // One point has left the list, so position i already holds the next point and must not
            // be advanced.
            continue;
        }
        if (point.IsKeyFrame()) keep = i;
        ++i;
    }
    // Keys are rounded and free points are not, so a free point can land across a key beside
    // it; it is held between its neighbours, which keeps the frames in order.
    for (std::size_t k = 1; k < m_points.size(); ++k)
        if (!m_points[k]->IsKeyFrame())
            m_points[k]->SetFrame(std::max(m_points[k]->GetFrame(), m_points[k - 1]->GetFrame()));
    // Goes from the last but one point down to position 1, so neither end moves. If the collisions
    // left a single point, k starts at 0 and the loop ends at once.
    for (std::size_t k = m_points.size() - 1; k-- > 1;)
        if (!m_points[k]->IsKeyFrame())
            m_points[k]->SetFrame(std::min(m_points[k]->GetFrame(), m_points[k + 1]->GetFrame()));
    // The first point keeps its frame: a path that starts late cannot be squeezed below it.
    for (std::size_t k = 1; k < m_points.size(); ++k)
        m_points[k]->SetFrame(std::max(m_points[k]->GetFrame(), m_points[k - 1]->GetFrame()));
    m_dirty = true;
}

void C3DFunction::Resize(int length, bool fromStart) {
    if (m_points.empty()) return;
    const int end = GetEndFrame();
    const int d = length - end;
    // At the end, growing from 11 to 15 frames inserts 4 at frame 10, so a last point at 10 moves
    // to 14. Shrinking from 11 to 6 removes 5 at frame 5, so points from 5 up to 10 go and the
    // last moves from 10 to 5.
    const int at = fromStart ? static_cast<int>(m_points.front()->GetFrame() + 1.0) : (d < 0 ? end + d - 1 : end - 1);
    // Shortening at the end makes this position length - 1, so a length of 0 leaves the path as it
    // is.
    if (at < 0) return;
    InsertFrames(at, d);
    if (d > 0 && !m_points.empty()) {
        // A key holds the path still over the added frames.
        constexpr double kStillTolerance = 0.01;
        C3DPointInsertion record;
        record.position = fromStart ? m_points.front()->GetPosition() : m_points.back()->GetPosition();
        // In the growing example the new key sits on frame 10, where the last point was, with that
        // point's position; the frames from 10 to 14 then lie between equal positions.
        record.frame = fromStart ? d : end - 1;
        record.keyFrame = true;
        record.check = true;
        record.tolerance = kStillTolerance;
        SetKeyAtFrame(record);
    }
    // Shortening may have erased points, which leaves gaps in the indices. Lengthening erases
    // none, so the index lookup for the key above comes before this.
    Renumber();
    m_dirty = true;
}

// The first point is rounded down and the last up, away from the rest of the path, so neither
// crosses a neighbour. A lone point is locked by the first step and then only read by the second:
// 4.5 gives 4. On an empty path lastFrame is not written.
bool C3DFunction::LockEnds(int& lastFrame) {
    if (m_points.empty()) return false;
    bool changed = false;
    C3DFunctionPoint& first = *m_points.front();
    if (!first.IsKeyFrame()) {
        SetKeyFrame(first.GetIndex(), std::floor(first.GetFrame()), true);
        changed = true;
    }
    C3DFunctionPoint& last = *m_points.back();
    if (!last.IsKeyFrame()) {
        const double frame = std::ceil(last.GetFrame());
        SetKeyFrame(last.GetIndex(), frame, true);
        lastFrame = static_cast<int>(frame);
        changed = true;
    } else {
        lastFrame = static_cast<int>(last.GetFrame());
    }
    if (changed) UT_ShowMessage(UT_MessageKind::Warning, {}, UT_GetLocalizedString("IDS_SUI_LOCKING_KEY_MSG", "SceneUI_Strings"));
    return changed;
}

void C3DFunction::EnsureEndKeys(int length) {
    if (m_points.empty()) return;
    // At least 1, so a length of 0 or 1 still leaves room for a last key on frame 1.
    const double lastAllowed = std::max(length - 1, 1);
    // An end point that is not a key gets a key copy beside it on a whole frame outside the
    // other points; when that frame is its own (or lies inside the path) it becomes the key.
    C3DFunctionPoint& first = *m_points.front();
    if (!first.IsKeyFrame()) {
        const double frame = std::floor(first.GetFrame());
        if (frame < first.GetFrame()) {
            // For a first point at 2.5 the copy becomes a key at 2 and the original stays free at
            // 2.5. The copy is a clone, so the indices need the caller's Renumber afterwards.
            std::unique_ptr<C3DFunctionPoint> copy = first.Clone();
            copy->SetKeyFrameFlag(true);
            copy->SetFrame(frame);
            m_points.insert(m_points.begin(), std::move(copy));
        } else {
            first.SetKeyFrameFlag(true);
        }
        m_dirty = true;
    }
    // Taken after the insertion at the front, so a lone free point at 2.5 is handled here too and
    // ends up between keys at 2 and 3.
    C3DFunctionPoint& last = *m_points.back();
    if (!last.IsKeyFrame()) {
        const double frame = std::min(std::ceil(last.GetFrame()), lastAllowed);
        if (frame > last.GetFrame()) {
            std::unique_ptr<C3DFunctionPoint> copy = last.Clone();
            copy->SetKeyFrameFlag(true);
            copy->SetFrame(frame);
            m_points.push_back(std::move(copy));
        } else {
            last.SetKeyFrameFlag(true);
        }
        m_dirty = true;
    }
}

void C3DFunction::CopyKey(double sourceFrame, double targetFrame, bool createSourceKey) {
    // Taken before any key is added, because new keys can change the curve the pose is read from.
    const C3DPoint pose = Evaluate(sourceFrame);
    // Makes sure a key exists at the frame: a missing point is inserted, a free one is promoted
    // without being moved, and a key is left alone.
    auto keyAt = [this](double frame, const C3DPoint& position) {
        const std::int16_t at = FindPointAtFrame(frame);
        if (at == -1) {
            C3DPointInsertion record;
            record.constant = NewPointConstant();
            record.position = position;
            record.frame = frame;
            record.keyFrame = true;
            InsertPoint(record);
        } else if (!m_points[static_cast<std::size_t>(at)]->IsKeyFrame()) {
            m_points[static_cast<std::size_t>(at)]->SetKeyFrameFlag(true);
        }
    };
    if (createSourceKey) keyAt(sourceFrame, pose);
    // The target first gets a key at its present position; the pose is applied below, the same way
    // for a new point and an existing one.
    keyAt(targetFrame, Evaluate(targetFrame));
    const std::int16_t target = FindPointAtFrame(targetFrame);
    if (target != -1) (void)SetPointPosition(m_points[static_cast<std::size_t>(target)]->GetIndex(), pose);
    m_dirty = true;
}

void C3DFunction::PasteRange(const C3DFunction& source, int start, int count, int targetFrame, bool boundaryKeys,
                             bool insert) {
    if (count <= 0) return;
    const double shift = static_cast<double>(targetFrame) - start;
    // The clones are collected before this path is changed, so the source may be the path itself.
    PointList pasted;
    for (const auto& point : source.GetPoints()) {
        // The range is half-open: start 10 and count 5 take frames from 10 up to but not including
        // 15. With target 30 they move by 20.
        if (point->GetFrame() < start || point->GetFrame() >= static_cast<double>(start) + count) continue;
        std::unique_ptr<C3DFunctionPoint> copy = point->Clone();
        copy->SetFrame(point->GetFrame() + shift);
        pasted.push_back(std::move(copy));
    }
    if (boundaryKeys) {
        // Evaluating a path may rebuild its sampled form; the source is evaluated on a copy.
        const std::unique_ptr<C3DFunction> probe = source.Clone(true);
        auto boundary = [&](bool atStart, int sourceFrame, int frame) {
            std::unique_ptr<C3DFunctionPoint> point;
            if (!source.GetPoints().empty()) {
                // Cloning an end point of the source brings its kind and flags along; only
                // position and frame are replaced below.
                point = (atStart ? source.GetPoints().front() : source.GetPoints().back())->Clone();
            } else {
                point = NewPoint();
                point->SetKeyFrameFlag(true);
            }
            point->SetPosition(probe->Evaluate(sourceFrame));
            point->SetFrame(frame);
            return point;
        };
        // Also covers a range without points, so pasted is never empty when back is called below.
        if (pasted.empty() || pasted.front()->GetFrame() != targetFrame)
            pasted.insert(pasted.begin(), boundary(true, start, targetFrame));
        const int lastFrame = targetFrame + count - 1;
        // Tests for less, not unequal: for a target of 10 and count 5 the last frame is 14, and a
        // point at 14.5 already closes the range. With count 1 both boundaries fall on one frame
        // and no second point is added.
        if (pasted.back()->GetFrame() < lastFrame) pasted.push_back(boundary(false, start + count - 1, lastFrame));
    }
    std::size_t p = 0;
    while (p < m_points.size() && m_points[p]->GetFrame() < targetFrame) ++p;
    // When inserting, end stays at p and the erase below removes nothing; when overwriting, it
    // moves past the points on the target frames. Either way the pasted points go into a cleared
    // slot, which keeps the frames in order.
    std::size_t end = p;
    if (insert) {
        for (std::size_t i = p; i < m_points.size(); ++i) m_points[i]->SetFrame(m_points[i]->GetFrame() + count);
    } else {
        while (end < m_points.size() && m_points[end]->GetFrame() < static_cast<double>(targetFrame) + count) ++end;
    }
    m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(p), m_points.begin() + static_cast<std::ptrdiff_t>(end));
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(p), std::make_move_iterator(pasted.begin()),
                    std::make_move_iterator(pasted.end()));
    m_dirty = true;
}

C3DPoint C3DFunction::GetPositionAtFrame(int frame, C3DPoint* previous, C3DPoint* next) {
    Rebuild(false);
    C3DPoint before;
    C3DPoint after;
    // When the curve has no samples for the frame, the caller's previous and next keep the values
    // they had.
    if (m_curve.GetEntrySamples(frame, before, after)) {
        if (previous != nullptr) *previous = before;
        if (next != nullptr) *next = after;
    }
    return m_curve.GetEntryPosition(frame);
}

void C3DFunction::CopyBaseFrom(const C3DFunction& other) {
    if (&other == this) return;
    // Cloned into a local list first, so a failing clone leaves this path's points untouched.
    PointList copies;
    copies.reserve(other.m_points.size());
    for (const auto& point : other.m_points) copies.push_back(point->Clone());
    m_points = std::move(copies);
    m_spare = other.m_spare;
    m_resolution = other.m_resolution;
    m_defaultPosition = other.m_defaultPosition;
    m_curve.Assign(other.m_curve);
    // The flag goes with the curve: if the other's curve was out of date, so is the copy, and it
    // still has to be rebuilt here.
    m_dirty = other.m_dirty;
}
