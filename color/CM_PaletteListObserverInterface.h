#pragma once
#include "color/CM_PaletteListData.h"

// Observer of a palette list's changes (the colour panel). Observers register with the list
// and remove themselves before they go.
class CM_PaletteListObserverInterface {
public:
    virtual void Update(const CM_PaletteListData& data) = 0;

protected:
    ~CM_PaletteListObserverInterface() = default;
};
