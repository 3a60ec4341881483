#pragma once

struct AS_CellIteratorObserverData;

// Observer of the current-cell object (AS_CellIteratorObservable): told when the current
// cell or the selection moved.
class AS_CellIteratorObserverInterface {
public:
    virtual ~AS_CellIteratorObserverInterface() = default;
    virtual void Update(const AS_CellIteratorObserverData& data) = 0;

protected:
    AS_CellIteratorObserverInterface() = default;
    AS_CellIteratorObserverInterface(const AS_CellIteratorObserverInterface&) = default;
    AS_CellIteratorObserverInterface& operator=(const AS_CellIteratorObserverInterface&) = default;
};
