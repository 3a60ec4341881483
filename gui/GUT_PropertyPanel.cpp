/*
 * Decides which notifications make a panel refresh and how much of it. Cell changes go by code
 * straight to UpdatePanel or UpdateFrame; scene changes are first sorted by RefreshFor, then
 * either call UpdatePanel or re-enter through the cell overload. Both overloads drop what arrives
 * while the panel is hidden, and showEvent makes up for that with a full refresh.
 */
#include "gui/GUT_PropertyPanel.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DopeSheetUpdateData.h"

#include <QtGui/QShowEvent>

namespace {

using Data = AS_DopeSheetUpdateData;

// Passed to the panel's own current-cell update for the scene changes that move the current level.
constexpr AS_CellIteratorObserverData kCurrentCellMoved{AS_CellIteratorObserverData::kMoved, -1};
// Transformation code of a motion-path point added or deleted: the selected path point may be
// gone, so it is routed as a current-cell move.
constexpr std::int32_t kPathPointAddedOrDeletedCode = 34;

// What a scene change asks of a panel.
enum class Refresh { None, AsCurrentCellMove, Direct };

// Only classifies and changes nothing. A kind without a case here falls to None, so a new kind of
// change refreshes no panel until it is added.
Refresh RefreshFor(const Data& data) {
    switch (data.kind) {
    case 0:
        return data.code == 0 || data.code == 2 || data.code == 5 ? Refresh::AsCurrentCellMove : Refresh::None;
    case Data::kLevelsChanged: {
        if (data.code == Data::kCodeLevelRemoved || data.code == Data::kCodeLevelsAdded ||
            data.code == Data::kCodeLevelCreated)
            return Refresh::AsCurrentCellMove;
        if (data.code != Data::kCodeLevelRenamed) return Refresh::None;
        const AS_CellIteratorObservable* current = AS_CellIteratorObservable::FindGlobal();
        const AS_DopeSheetLevelObj* level = current != nullptr ? current->GetCurrentLevel() : nullptr;
        // Pointers are compared, so only a rename of the current level counts. The null test keeps
        // a change without an object from matching when there is no current level.
        return level != nullptr && data.object == level ? Refresh::Direct : Refresh::None;
    }
    case Data::kDrawingChanged:
    case Data::kCellsChanged:
    case Data::kDisplayChanged:
    case Data::kEffectChanged:
        return Refresh::Direct;
    case Data::kTransformChanged:
        return data.code == kPathPointAddedOrDeletedCode ? Refresh::AsCurrentCellMove : Refresh::Direct;
    default:
        return Refresh::None;
    }
}

}  // namespace

GUT_PropertyPanel::GUT_PropertyPanel(QWidget* parent, const char* name) : GUT_BasePanelDlg(parent, name) {
    // The observable is given this panel's address, so the destructor has to take it out again.
    AS_CellIteratorObservable::GetGlobal().AddObserver(this);
}

GUT_PropertyPanel::~GUT_PropertyPanel() {
    // The null test covers a panel destroyed when there is no global object to unregister from.
    if (AS_CellIteratorObservable* current = AS_CellIteratorObservable::FindGlobal()) current->RemoveObserver(this);
}

void GUT_PropertyPanel::Update(const AS_CellIteratorObserverData& data) {
    if (!isVisible()) return;
    switch (data.code) {
    case AS_CellIteratorObserverData::kRefresh:
    case AS_CellIteratorObserverData::kMoved:
    case AS_CellIteratorObserverData::kRefreshOther:
    case AS_CellIteratorObserverData::kPlaybackStopped:
        UpdatePanel();
        break;
    case AS_CellIteratorObserverData::kPlaybackAdvanced:
    case AS_CellIteratorObserverData::kPlaybackStepped:
        // These two codes touch the frame only; the full refresh is left to kPlaybackStopped.
        UpdateFrame();
        break;
    default:
        break;
    }
}

void GUT_PropertyPanel::Update(const AS_DopeSheetUpdateData& data) {
    // This code is dropped whatever the kind, before RefreshFor sees it.
    if (!isVisible() || data.code == Data::kCodeBeforeSceneMadeCurrent) return;
    switch (RefreshFor(data)) {
    case Refresh::AsCurrentCellMove:
        Update(kCurrentCellMoved);  // virtual: a derived panel's current-cell update sees it
        break;
    case Refresh::Direct:
        UpdatePanel();
        break;
    case Refresh::None:
        break;
    }
}

void GUT_PropertyPanel::showEvent(QShowEvent* event) {
    UpdatePanel();
    GUT_BasePanelDlg::showEvent(event);
}
