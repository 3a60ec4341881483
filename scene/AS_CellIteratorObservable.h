#pragma once
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CellIteratorObserverInterface.h"
#include "scene/AS_CommonCellIteratorOb.h"
#include "platform/OB_Observable.h"

// The current-cell object: a listening cell iterator that also tells its own observers when
// the current cell or the selection moved. The application has one (GetGlobal), which every
// view reads and moves; it keeps its selection and current cell in view kind 1. Whoever moves
// it sends the AS_CellIteratorObserverData record (NotifyObservers); moving it sends nothing.
// A copy takes the same observers and is an ordinary iterator, not the global one;
// assignment copies the position only, so the object keeps its own observers.
class AS_CellIteratorObservable
    : public AS_CommonCellIteratorOb,
      public OB_Observable<AS_CellIteratorObserverInterface, AS_CellIteratorObserverData> {
public:
    AS_CellIteratorObservable() = default;
    AS_CellIteratorObservable(const AS_CellIteratorObservable&) = default;
    AS_CellIteratorObservable& operator=(const AS_CellIteratorObservable& other);
    ~AS_CellIteratorObservable() override;

    // The application's current-cell object, created empty on first use; it lives for the run.
    [[nodiscard]] static AS_CellIteratorObservable& GetGlobal();
    // The global object when it exists; null before the first GetGlobal.
    [[nodiscard]] static AS_CellIteratorObservable* FindGlobal() noexcept;

    // Set while the selection must survive playback stopping and stepping (which otherwise
    // make the selection the current cell).
    [[nodiscard]] bool IsKeepSelection() const noexcept { return m_keepSelection; }
    void SetKeepSelection(bool keep) noexcept { m_keepSelection = keep; }

private:
    bool m_keepSelection = false;
};
