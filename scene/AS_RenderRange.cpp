/*
 * Turns a playback or export request into successive cell-iterator selections. NextPart looks
 * first for added scene ranges, then for a single scene, and otherwise walks the project's
 * included scenes. Scenes go through PrepareScene, which fills the private order the iterator then
 * points at, while a user selection goes through PrepareSelection; TrimToContent then cuts the
 * result. The frame members hold both the request and the progress, so NextPart uses the range up
 * and CountFrames works on a copy.
 */
#include "scene/AS_RenderRange.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_ViewPosition.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <algorithm>
#include <vector>

namespace {

// The exposure-sheet columns: the drawing, sound and media-link elements whose shown flag is set.
constexpr std::int32_t kExposureViewKind = AS_CellIterator::kDopeSheetViewKind;

}  // namespace

void AS_RenderRange::Setup(CAnimationSetObj* project, bool singleScene, std::int32_t firstFrame,
                           std::int32_t lastFrame) {
    m_ranges.clear();
    m_nextRange = 0;
    m_project = project;
    m_singleScene = singleScene;
    m_firstFrame = firstFrame;
    m_lastFrame = lastFrame;
    m_scene = project != nullptr ? project->GetCurrentScene() : nullptr;
}

// With no ranges and a null scene, NextPart falls through to NextIncludedScene, which reads
// m_firstFrame not as a frame but as the index of the next included scene, starting at 0.
void AS_RenderRange::SetupAllScenes(CAnimationSetObj* project) {
    m_ranges.clear();
    m_nextRange = 0;
    m_project = project;
    m_singleScene = true;
    m_scene = nullptr;
    m_firstFrame = 0;
    m_lastFrame = 0;
}

void AS_RenderRange::AddSceneRange(CAnimationSetObj* project, CDopeSheetObj* scene, std::int32_t firstFrame,
                                   std::int32_t lastFrame) {
    if (m_ranges.empty()) {
        m_scene = nullptr;
        m_singleScene = true;
        m_nextRange = 0;
    }
    m_project = project;
    m_ranges.push_back(SceneRange{scene, std::max(0, firstFrame), std::max(0, lastFrame)});
}

bool AS_RenderRange::NextPart(AS_CellIterator& iterator) {
    if (m_project == nullptr) return false;
    if (!m_ranges.empty()) {
        if (m_nextRange >= m_ranges.size()) return false;
        const SceneRange& range = m_ranges[m_nextRange++];
        if (range.scene == nullptr) return false;
        // Added ranges count from 0, but PrepareScene expects frames from 1 and subtracts 1 again:
        // a range 0 to 11 is stored as 1 to 12 and selected as 0 to 11.
        m_firstFrame = range.first + 1;
        m_lastFrame = range.last + 1;
        PrepareScene(iterator, range.scene, false);
        TrimToContent(iterator);
        return true;
    }
    if (m_scene == nullptr) return NextIncludedScene(iterator);
    if (m_singleScene) PrepareScene(iterator, m_scene, m_firstFrame == kWholeScene);
    else PrepareSelection(iterator);
    TrimToContent(iterator);
    // A range with a scene hands out exactly one piece.
    m_firstFrame = kWholeScene;
    // With the scene null and the first frame at kWholeScene, the next call reaches
    // NextIncludedScene, whose negative check ends the range.
    m_scene = nullptr;
    return true;
}

bool AS_RenderRange::NextIncludedScene(AS_CellIterator& iterator) {
    if (m_firstFrame < 0) return false;
    std::int32_t included = 0;
    for (CDopeSheetObj* scene : m_project->GetSceneOrder()) {
        if (!scene->IsIncluded()) continue;
        // The count restarts on each call and skips excluded scenes: with A included, B excluded,
        // C included and m_firstFrame 1, A counts as 0 and is passed over, and C counts as 1 and
        // is handed out.
        if (included++ != m_firstFrame) continue;
        ++m_firstFrame;
        PrepareScene(iterator, scene, true);
        TrimToContent(iterator);
        return true;
    }
    m_firstFrame = kWholeScene;
    return false;
}

int AS_RenderRange::CountFrames() const {
    AS_RenderRange copy(*this);
    AS_CellIterator iterator;
    int frames = 0;
    while (copy.NextPart(iterator)) frames += iterator.GetSelectionLastFrame() - iterator.GetSelectionFirstFrame() + 1;
    return frames;
}

void AS_RenderRange::PrepareScene(AS_CellIterator& iterator, CDopeSheetObj* scene, bool wholeScene) {
    AS_CompositionOrder& order = m_order;
    if (AS_CompositionOrder* own = scene->GetCompositionOrder()) {
        own->InvalidateFrameRange();
        order = *own;
    } else {
        order = AS_CompositionOrder(scene);
    }
    order.InvalidateFrameRange();
    // Ancestors come before their subtrees, so each entry ends up shown exactly when its own
    // visible flag is set: a hidden peg does not hide its children.
    for (std::int32_t i = 0; i < order.GetCount(); ++i) {
        order.SetRenderedAt(i, true);
        order.SetShownAt(i, order.IsVisibleAt(i));
    }

    const AS_CellRef origin{0, kExposureViewKind, 0};
    // The iterator keeps pointing at m_order, which the next prepared scene overwrites, so a piece
    // must be finished with before NextPart is called again.
    iterator.ResetTo(scene, &m_order, origin, origin, origin);
    iterator.SelectAll(true);
    if (wholeScene) return;
    // Frames of the range count from 1, those of the iterator from 0.
    iterator.SelectRange(iterator.GetSelectionViewKind(), std::max(0, m_firstFrame - 1),
                         iterator.GetFirstSelectedColumn().index, std::max(0, m_lastFrame - 1),
                         iterator.GetLastSelectedColumn().index);
    iterator.GoToSelectionStart();
}

// Works on the scene's own composition order, not the private copy. The first frame picks the
// case: kWholeScene selects all, a positive value selects frames counted from 1 (5 to 10 becomes 4
// to 9), and 0 keeps the user's selection or selects all when it is empty.
void AS_RenderRange::PrepareSelection(AS_CellIterator& iterator) {
    iterator = AS_CellIteratorObservable::GetGlobal();
    // Without a scene of its own the current cell stands for the range's scene.
    CDopeSheetObj* scene = iterator.GetScene() != nullptr ? iterator.GetScene() : m_scene;
    if (iterator.GetCompositionOrder() != scene->GetCompositionOrder())
        iterator.Reset(scene, scene->GetCompositionOrder());

    if (m_firstFrame == kWholeScene) {
        iterator.SelectAll(true);
    } else if (m_firstFrame > 0) {
        iterator.SelectAll(true);
        if (!iterator.IsSelectionEmpty()) {
            iterator.SelectRange(iterator.GetSelectionViewKind(), m_firstFrame - 1,
                                 iterator.GetFirstSelectedColumn().index, m_lastFrame - 1,
                                 iterator.GetLastSelectedColumn().index);
            iterator.GoToRangeStart();
        }
    } else if (iterator.IsSelectionEmpty()) {
        iterator.SelectAll(true);
    } else {
        iterator.GoToSelectionStart();
    }
}

void AS_RenderRange::TrimToContent(AS_CellIterator& iterator) {
    if (iterator.IsSelectionEmpty()) return;
    const std::int32_t firstFrame = iterator.GetSelectionFirstFrame();
    const std::int32_t lastFrame = iterator.GetSelectionLastFrame();
    const std::int32_t viewKind = iterator.GetSelectionViewKind();

    // Every selected column counts, in whatever order the user picked them.
    std::vector<AS_ViewPosition> columns;
    std::int32_t contentEnd = 0;
    AS_CellIterator walker(iterator);
    for (bool more = walker.FirstSelectedColumn(); more; more = walker.NextSelectedColumn()) {
        columns.push_back(AS_ViewPosition{viewKind, walker.GetCurrentColumn()});
        if (const AS_DopeSheetLevelObj* level = walker.GetCurrentLevel())
            contentEnd = std::max(contentEnd, level->GetLastFrame());
    }

    if (contentEnd < lastFrame) {
        // With content ending at 60, a selection of 0 to 99 shrinks to 0 to 60, and one of 70 to
        // 99 has nothing left and is reset to zeros. Without a level contentEnd stays 0, so a
        // selection starting at 0 keeps that one frame.
        if (contentEnd < firstFrame) iterator.SetSelection(viewKind, 0, 0, 0, 0);
        else iterator.SelectColumnsRange(columns, firstFrame, contentEnd);
    }
    iterator.GoToSelectionStart();
}
