#pragma once
#include "swf/flaColorTransform.h"
#include "swf/flaFrame.h"
#include "swf/flaMatrix.h"

#include <vector>

class flaPlacedObject;

// Walks one frame's display list in depth order, descending into the frame each placed sprite
// shows (frames shown modulo its frame count) right after the sprite itself. For the object
// last given it tells the world matrix and colour transform through the enclosing sprites.
// The frame and its sprites must outlive the walk.
class flaDisplayListWalk {
public:
    explicit flaDisplayListWalk(const flaFrame& frame);

    // The next object, or null at the end.
    [[nodiscard]] const flaPlacedObject* Next();
    // The object's matrix followed by the enclosing objects' matrices, innermost first.
    [[nodiscard]] flaMatrix GetWorldMatrix() const;
    // The enclosing transforms from the outermost inwards, then the object's own.
    [[nodiscard]] flaColorTransform GetWorldColorTransform() const;
    // The number of sprites enclosing the object last given.
    [[nodiscard]] int GetNesting() const noexcept { return static_cast<int>(m_levels.size()) - 1; }

private:
    struct Level {
        const flaFrame::DisplayList* list = nullptr;
        flaFrame::DisplayList::const_iterator next;
        const flaPlacedObject* owner = nullptr;  // the sprite object whose frame this is; null at the top
    };

    std::vector<Level> m_levels;
    const flaPlacedObject* m_current = nullptr;
    int m_currentLevel = 0;
};
