#pragma once
#include "dopesheet/DS_StrivelGridObserverInterface.h"
#include "dopesheet/DS_StrivelGridUpdateData.h"

#include "platform/OB_Observable.h"

// The observer list of the exposure grid and the element list; the senders name no sender,
// so every observer is called, in registration order.
class DS_StrivelGridObservable : public OB_Observable<DS_StrivelGridObserverInterface, DS_StrivelGridUpdateData> {};
