#pragma once
#include "scene/AS_DopeSheetObserverInterface.h"

class CAnimationSetObj;

// The process-wide scene-planning selection as the scene model sees it: a scene observer that
// every project's broadcaster registers right after the current-cell object, cleared and
// told the current project by the project object. Here it keeps only the project; the scene
// planning installs its own manager (Install) to do the real work.
class SP_SelectionManager : public AS_DopeSheetObserverInterface {
public:
    SP_SelectionManager() = default;
    SP_SelectionManager(const SP_SelectionManager&) = delete;
    SP_SelectionManager& operator=(const SP_SelectionManager&) = delete;
    ~SP_SelectionManager() override;

    // The installed manager, or a plain one created on first use.
    [[nodiscard]] static SP_SelectionManager& GetGlobal();
    // Makes manager the process-wide one (null: back to the plain one); not owned.
    static void Install(SP_SelectionManager* manager) noexcept;

    virtual void Clear();
    virtual void SetAnimationSet(CAnimationSetObj* project);
    [[nodiscard]] CAnimationSetObj* GetAnimationSet() const noexcept { return m_project; }
    void Update(const AS_DopeSheetUpdateData& data) override;

private:
    CAnimationSetObj* m_project = nullptr;
};
