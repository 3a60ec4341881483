/*
 * Declares the callback through which an observer receives changes of the scene-planning
 * selection.
 */
#pragma once

struct SP_SelectionMgrObserverData;

// Observer of the scene-planning selection.
class SP_SelectionMgrObserverInterface {
public:
    virtual void Update(const SP_SelectionMgrObserverData& data) = 0;

protected:
    SP_SelectionMgrObserverInterface() = default;
    SP_SelectionMgrObserverInterface(const SP_SelectionMgrObserverInterface&) = default;
    SP_SelectionMgrObserverInterface& operator=(const SP_SelectionMgrObserverInterface&) = default;
    // Protected and not virtual, so an observer cannot be deleted through this interface.
    ~SP_SelectionMgrObserverInterface() = default;
};
