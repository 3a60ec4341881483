#pragma once
#include "app/JyxCommandTarget.h"

class AS_CellIteratorObserverInterface;
class JyxApplication;
struct GUT_CmdUI;

// The navigation commands of the application: the timeline's rows, the current frame and drawing,
// and the zoom and hand tools that act in the drawing and the camera view at once. Owned by the
// application, whose views and tool managers it works on; the command target "navigation".
class JyxNavigation : public JyxCommandTarget {
    Q_OBJECT

public:
    static constexpr const char* kObjectName = "navigation";

    explicit JyxNavigation(JyxApplication& application) : JyxCommandTarget(kObjectName), m_application(application) {}
    JyxNavigation(const JyxNavigation&) = delete;
    JyxNavigation& operator=(const JyxNavigation&) = delete;

public slots:
    // The timeline's next or previous row; no wrap, nothing with several rows selected.
    void OnGlobalNextLevel();
    void OnGlobalPrevLevel();
    void OnGlobalNextDopeSheetLevel();
    void OnGlobalPrevDopeSheetLevel();
    // The zoom or hand tool in both the drawing and the camera view; the active one stays so.
    void OnZoomTool();
    void OnUpdateZoomTool(GUT_CmdUI* ui) const;
    void OnGrabberTool();
    void OnUpdateGrabberTool(GUT_CmdUI* ui) const;
    void OnCycleZoom();
    // The current frame one forward or back, and forward to the current column's next drawing.
    void OnGlobalNextFrame();
    void OnUpdateGlobalNextFrame(GUT_CmdUI* ui) const;
    void OnGlobalPrevFrame();
    void OnUpdateGlobalPrevFrame(GUT_CmdUI* ui) const;
    void OnGlobalNextDrawing();
    void OnGlobalPrevDrawing();

private:
    void StepLevel(bool next);
    // Whether a pointer button is held down in the drawing view.
    [[nodiscard]] bool IsDrawingPointerDown() const;
    // Makes the drawing tools (or else the scene tools) the ones that take the input.
    void ActivateTools(bool drawing);
    // Tells the current cell's observers that it moved, all but the sender.
    static void NotifyCellMoved(bool selectionFollowed, AS_CellIteratorObserverInterface* sender);

    JyxApplication& m_application;
};
