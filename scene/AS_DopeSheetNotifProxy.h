#pragma once
#include "scene/AS_DopeSheetObservable.h"

#include <cstdint>
#include <functional>

class CAnimationSetObj;
class CDopeSheetObj;

// The scene-change broadcaster of one project, created and owned by the project object.
// Before it passes a record on it marks the frame range of the record's scene (or, for a
// record without one, of the project's current scene) out of date when the kind of change
// can move it (kinds 1 to 5 and 8). It registers the current-cell object and the
// scene-planning selection manager first, so they hear every change before any view, and
// takes them out again when it goes. Other observers are never told of its end.
class AS_DopeSheetNotifProxy : public AS_DopeSheetObservable {
public:
    // How the broadcaster finds the project's current scene; may answer null.
    using CurrentSceneFunction = std::function<CDopeSheetObj*()>;

    explicit AS_DopeSheetNotifProxy(CAnimationSetObj* project, CurrentSceneFunction currentScene = {});
    AS_DopeSheetNotifProxy(const AS_DopeSheetNotifProxy&) = delete;
    AS_DopeSheetNotifProxy& operator=(const AS_DopeSheetNotifProxy&) = delete;
    ~AS_DopeSheetNotifProxy() override;

    void NotifyObservers(Observer* sender, const AS_DopeSheetUpdateData& data) override;

    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }
    void SetCurrentSceneFunction(CurrentSceneFunction currentScene) { m_currentScene = std::move(currentScene); }
    // Whether records of the kind mark the scene's frame range out of date.
    [[nodiscard]] static bool ChangesFrameRange(std::int32_t kind) noexcept;

private:
    CAnimationSetObj* m_project;
    CurrentSceneFunction m_currentScene;
    Observer* m_currentCell;       // the two observers registered here
    Observer* m_selectionManager;
};
