#pragma once
#include "scene/AS_ViewPosition.h"

#include <vector>

class CAnimationSetObj;

// The timeline's layer list, as far as the application's commands use it until the timeline
// itself comes: the rows are the entries of the current scene's composition order, and a
// row's visibility switch is its entry's visible flag. The project is not owned.
class TL_StrivelLayerList {
public:
    explicit TL_StrivelLayerList(CAnimationSetObj* project) : m_project(project) {}

    // When one listed row that is not a peg row is hidden, shows every listed row but the peg
    // rows; otherwise hides every listed row. Each switch set is told to the scene's
    // observers. Positions that name no row are skipped; nothing without a current scene.
    void ShowHideLayers(const std::vector<AS_ViewPosition>& rows);

private:
    CAnimationSetObj* m_project = nullptr;
};
