#pragma once
#include "sceneplanning/SP_SelectionMgrObserverData.h"
#include "sceneplanning/SP_SelectionMgrObserverInterface.h"

#include "scene/AS_CellIteratorObserverInterface.h"
#include "scene/SP_SelectionManager.h"

#include "platform/OB_Observable.h"

#include <cstdint>

class AS_CellIteratorObservable;
class AS_CompositionOrder;
class CDopeSheetObj;

// The selection of the camera, top and side views, which is the global cell iterator's:
// this manager keeps it valid while the scene changes under it. Every project's broadcaster
// registers it right after the cell iterator, so the iterator has caught up when it looks.
class SP_SelectionMgrObservable
    : public SP_SelectionManager,
      public AS_CellIteratorObserverInterface,
      public OB_Observable<SP_SelectionMgrObserverInterface, SP_SelectionMgrObserverData> {
public:
    SP_SelectionMgrObservable() = default;
    ~SP_SelectionMgrObservable() override;

    // Makes the process's one manager (created on first use, living for the run) the
    // global scene-planning selection; call before the first project is made.
    static SP_SelectionMgrObservable& InstallGlobal();

    // Binds to the project's current scene and the global cell iterator, whose selection it
    // clears. A scene switch detaches and attaches again, so it always ends empty.
    void AttachProject(CAnimationSetObj* project);
    // The same for a bare scene; the project stays.
    void AttachScene(CDopeSheetObj* scene);
    void Detach();
    // Scene changes are handled while the enable count (1 at first) is above 0: false takes
    // 1 away, true adds it back.
    void Enable(bool enable) noexcept { m_enableCount += enable ? 1 : -1; }

    [[nodiscard]] AS_CellIteratorObservable* GetCellIterator() const noexcept { return m_cellIterator; }
    [[nodiscard]] AS_CompositionOrder* GetCompositionOrder() const noexcept { return m_order; }

    // The project object's calls on a scene switch.
    void Clear() override { Detach(); }
    void SetAnimationSet(CAnimationSetObj* project) override;

    void Update(const AS_DopeSheetUpdateData& data) override { OnSceneChanged(data); }
    void Update(const AS_CellIteratorObserverData& /*data*/) override {}
    void OnSceneChanged(const AS_DopeSheetUpdateData& data);

private:
    AS_CompositionOrder* m_order = nullptr;
    AS_CellIteratorObservable* m_cellIterator = nullptr;
    std::int32_t m_enableCount = 1;

    void BindCellIterator(CDopeSheetObj* scene);
};
