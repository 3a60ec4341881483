#pragma once
#include "drawing/text/OB_FontPropUpdateData.h"

// Told when the current text properties change (font panel, text tool, tool manager).
class FUI_FontPropObserverInterface {
public:
    virtual ~FUI_FontPropObserverInterface() = default;
    virtual void Update(const OB_FontPropUpdateData& data) = 0;
};
