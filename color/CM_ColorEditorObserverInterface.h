#pragma once
#include "color/CM_ColorUpdateData.h"

// Observer of colour edits (canvas views, the dope-sheet view, the light-table list): told
// after a colour's value changed, so that it redraws. Observers register with the colour
// editor observable and remove themselves before they go.
class CM_ColorEditorObserverInterface {
public:
    virtual void Update(const CM_ColorUpdateData& data) = 0;

protected:
    ~CM_ColorEditorObserverInterface() = default;
};
