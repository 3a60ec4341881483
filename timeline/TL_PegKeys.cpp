/*
 * Turns animation keys into one mark per frame for the timeline. A walker copies its keys at Init
 * and then moves one frame with each Step, so it must be stepped once per frame, in order, and
 * initialised anew to go back. The collector's Build makes such walkers for the animated functions
 * of a level's descendants, and its Step merges their answers into one.
 */
#include "timeline/TL_PegKeys.h"

#include "functions/C3DFunction.h"
#include "functions/C3DFunctionPoint.h"
#include "functions/CFunctionBase.h"
#include "functions/CFunctionPoint.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AllChildScanner.h"

#include <cmath>
#include <utility>

namespace {

// Rounds to the nearest frame, so a key stored at 4.9999 counts as frame 5, where a plain cast
// would give 4.
std::int32_t KeyFrameOf(double frame) { return static_cast<std::int32_t>(std::lround(frame)); }

}  // namespace

void TL_KeyWalker::Init(std::vector<Key> keys, std::int32_t startFrame) {
    m_keys = std::move(keys);
    m_frame = startFrame;
    m_next = 0;
    m_last = -1;
    // Passes the keys at or before the start. A key exactly on the start becomes m_last, and the
    // first Step still answers kOnKey for it because the frames are equal.
    while (m_next < m_keys.size() && m_keys[m_next].frame <= startFrame) {
        m_last = static_cast<std::int32_t>(m_next);
        ++m_next;
    }
    // Started past the last key: nothing is marked from here on.
    if (m_last >= 0 && m_next == m_keys.size() && m_keys[static_cast<std::size_t>(m_last)].frame < startFrame) {
        m_last = -1;
    }
}

void TL_KeyWalker::Init(const CFunctionBase& function, std::int32_t startFrame) {
    std::vector<Key> keys;
    for (const CFunctionPoint* key : function.GetKeys()) keys.push_back({KeyFrameOf(key->GetFrame()), key->IsHold()});
    Init(std::move(keys), startFrame);
}

void TL_KeyWalker::Init(const C3DFunction& path, std::int32_t startFrame) {
    std::vector<Key> keys;
    for (const auto& point : path.GetPoints()) {
        if (point != nullptr && point->IsKeyFrame()) keys.push_back({KeyFrameOf(point->GetFrame()), point->IsConstant()});
    }
    Init(std::move(keys), startFrame);
}

// With interpolated keys at 2 and 5 and start 0, the steps answer 0, 0, 2, 1, 1, 2 and then 0 for
// good.
std::int32_t TL_KeyWalker::Step() {
    const bool keyLeft = m_next < m_keys.size();
    // Nothing is left to reach, so the frame no longer needs to advance.
    if (m_last < 0 && !keyLeft) return TL_KeyWalker::kNoMark;
    if (keyLeft && m_frame >= m_keys[m_next].frame) {
        m_last = static_cast<std::int32_t>(m_next);
        ++m_next;
    }
    if (m_last < 0) {
        ++m_frame;
        return TL_KeyWalker::kNoMark;
    }
    const Key& last = m_keys[static_cast<std::size_t>(m_last)];
    std::int32_t answer = TL_KeyWalker::kOnKey;
    if (m_frame != last.frame) {
        answer = last.constant ? TL_KeyWalker::kNoMark : TL_KeyWalker::kBetweenKeys;
    } else if (m_next >= m_keys.size()) {
        // On the final key, forgetting it makes the following steps answer kNoMark instead of
        // kBetweenKeys.
        m_last = -1;
    }
    ++m_frame;
    return answer;
}

void TL_DescendantKeyCollector::Build(const AS_CompositionOrder& order, const AS_DopeSheetLevelObj& level) {
    m_pathWalkers.clear();
    m_scalarWalkers.clear();
    const std::int32_t entry = order.FindLevelIndex(level.GetId());
    // A level not in the order leaves the collector without walkers, and Step then answers
    // kNoMark.
    if (entry < 0) return;
    const std::int32_t rowStart = level.GetFirstExposedFrame();
    AllChildScanner scanner(order, entry);
    for (std::int32_t index = order.ScanNext(scanner); index >= 0; index = order.ScanNext(scanner)) {
        const AS_DopeSheetLevelObj* child = order.GetLevelAt(index);
        const auto* peg = dynamic_cast<const AS_PegLevelBase*>(child);
        if (peg == nullptr) continue;
        // Shifts the row's frames to the child's own. With the row starting at 10 and the child at
        // 4, the walker starts at the child's frame 6; a negative offset just delays the first
        // mark.
        const std::int32_t offset = rowStart - child->GetFirstExposedFrame();
        // A walker without keys never marks a frame: it is not kept, so that a large subtree
        // of unanimated elements costs nothing per frame.
        if (const C3DFunction* path = peg->GetMotionPath()) {
            m_pathWalkers.emplace_back().Init(*path, offset);
            if (!m_pathWalkers.back().HasKeys()) m_pathWalkers.pop_back();
        }
        for (const CFunctionBase* function : {peg->GetRotation(), peg->GetScaleX(), peg->GetScaleY(), peg->GetSkew()}) {
            if (function == nullptr) continue;
            m_scalarWalkers.emplace_back().Init(*function, offset);
            if (!m_scalarWalkers.back().HasKeys()) m_scalarWalkers.pop_back();
        }
    }
}

std::int32_t TL_DescendantKeyCollector::Step() {
    std::int32_t answer = TL_KeyWalker::kNoMark;
    for (TL_KeyWalker& walker : m_pathWalkers) {
        // No early exit on a hit: each walker has to advance on every call, or it would fall
        // behind the others. kBetweenKeys is dropped here.
        if (walker.Step() == TL_KeyWalker::kOnKey) answer = TL_KeyWalker::kOnKey;
    }
    for (TL_KeyWalker& walker : m_scalarWalkers) {
        if (walker.Step() == TL_KeyWalker::kOnKey) answer = TL_KeyWalker::kOnKey;
    }
    return answer;
}
