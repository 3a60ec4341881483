#pragma once
#include "scene/AS_CellIteratorObserverInterface.h"
#include "scene/AS_DopeSheetObserverInterface.h"

class JyxApplication;

// What the application does when the model changes: the current cell moves, a scene is made
// current, renamed or changed, or the playback ends. The application is the observer the
// model knows while a document's views exist (the application adds and removes it with them).
// Owned by the application.
class JyxModelObservers : public AS_CellIteratorObserverInterface, public AS_DopeSheetObserverInterface {
public:
    explicit JyxModelObservers(JyxApplication& application) : m_application(application) {}
    JyxModelObservers(const JyxModelObservers&) = delete;
    JyxModelObservers& operator=(const JyxModelObservers&) = delete;

    // The current-cell and scene-change notifications: the views follow on their own.
    void Update(const AS_CellIteratorObserverData& data) override;
    void Update(const AS_DopeSheetUpdateData& data) override;
    // The playback control's hook when playback ends: at the first user level the current
    // frame goes back to the beginner animation's last frame (index 2).
    void OnPlaybackStopped();
    // The playback control's hook each time playback starts or stops: while a scene plays the
    // drawing and scene tools take no input, cut, copy and delete are off and the cursor is
    // the arrow; they come back when it stops.
    void OnPlaybackToggled();
    // Describes the current selection in the status bar's messages (this window has no
    // message labels, so nothing shows).
    void ShowSelectionMessage();
    void ClearStatusMessages();
    // After a scene switch: the camera chooser and the drawing view's palettes follow the
    // new scene.
    void FollowSceneSwitch();

private:
    JyxApplication& m_application;
};
