#pragma once

struct AS_DopeSheetUpdateData;

// Observer of scene changes, registered with a project's scene-change broadcaster
// (AS_DopeSheetNotifProxy). Usually one of several bases of a view or panel; the broadcaster
// recognises the sender of a change by the address of this part.
class AS_DopeSheetObserverInterface {
public:
    virtual ~AS_DopeSheetObserverInterface() = default;
    // The record lives only for the call: an observer must not keep a reference to it.
    virtual void Update(const AS_DopeSheetUpdateData& data) = 0;

protected:
    AS_DopeSheetObserverInterface() = default;
    AS_DopeSheetObserverInterface(const AS_DopeSheetObserverInterface&) = default;
    AS_DopeSheetObserverInterface& operator=(const AS_DopeSheetObserverInterface&) = default;
};
