#pragma once
#include "sound/editor/SE_UpdateData.h"

// Told by the sound level editor's data what changed (SE_UpdateData).
class SE_DataObserverInterface {
public:
    SE_DataObserverInterface() = default;
    SE_DataObserverInterface(const SE_DataObserverInterface&) = delete;
    SE_DataObserverInterface& operator=(const SE_DataObserverInterface&) = delete;
    virtual ~SE_DataObserverInterface() = default;

    virtual void DataChanged(const SE_UpdateData& data) = 0;
};
