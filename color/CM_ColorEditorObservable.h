#pragma once
#include "color/CM_ColorEditorObserverInterface.h"
#include "color/CM_ColorUpdateData.h"

#include "platform/OB_Observable.h"

// The one process-wide announcer of colour edits: the colour panel notifies it, without a
// sender, after each edit it applies. GUI thread only.
class CM_ColorEditorObservable : public OB_Observable<CM_ColorEditorObserverInterface, CM_ColorUpdateData> {
public:
    [[nodiscard]] static CM_ColorEditorObservable& Instance();
};
