#pragma once
#include "dopesheet/DS_StrivelGridUpdateData.h"

// Told what the user did in the exposure grid or the element list.
class DS_StrivelGridObserverInterface {
public:
    virtual ~DS_StrivelGridObserverInterface() = default;
    virtual void Update(const DS_StrivelGridUpdateData& data) = 0;
};
