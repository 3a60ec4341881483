#pragma once
#include "render/views/CCanvasView.h"
#include "render/views/DD_DropReceiver.h"

#include "canvas/VS_Vec3.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class CDopeSheetObj;
class CViewRecord;
class JyxCanvasImplementation;
class QFocusEvent;
class QWheelEvent;
class VS_Canvas;
struct GUT_CmdUI;

// The window of one canvas view: hosts one canvas back-end (the OpenGL one when the OpenGL
// renderer was chosen, else the plain one) with the current framework's canvas and picking
// canvas, and shows one view record at a time. It installs the view as event filter of the
// canvas widget, forwards the reset commands to the view, zooms with Control and the wheel
// and takes library templates dropped onto the canvas. It has no scroll bars: its scroll
// slots only reach the view's scroll operations.
class CScrollDrawView : public QWidget, public CCanvasListener, public DD_DropReceiver {
    Q_OBJECT

public:
    CScrollDrawView(QWidget* parent, const QString& name);
    ~CScrollDrawView() override;

    // Shows the record's view, leaving the previous one; null only leaves it. The same record
    // again changes nothing.
    void SetView(CViewRecord* record);
    [[nodiscard]] CViewRecord* GetViewRecord() const noexcept { return m_record; }
    [[nodiscard]] JyxCanvasImplementation* GetBackEnd() const noexcept { return m_backEnd; }
    [[nodiscard]] QWidget* GetCanvasWidget() const;
    [[nodiscard]] VS_Canvas* GetCanvas() const noexcept { return m_canvas; }
    [[nodiscard]] VS_Canvas* GetPickingCanvas() const noexcept { return m_pickingCanvas; }
    [[nodiscard]] const DD_DragMessage& GetDragMessage() const noexcept { return m_dragMessage; }
    [[nodiscard]] std::int32_t GetDraggedColumnCount() const noexcept { return m_draggedColumns; }

    // Run after a view was attached, so that the application refreshes its main window's title.
    static void SetViewAttachedHook(std::function<void()> hook);

    virtual void ShowDropFeedback(bool show);

    // ---- Modal acquisitions (a scanner's dialog) ----
    // False: one starts, and the host takes no input until it ends. True: one ended; when none
    // is left the host forgets the drag it was in and takes input again. Acquisitions nest;
    // an end without a start changes nothing but the forgetting.
    void NotifyModal(bool active);
    [[nodiscard]] bool IsModalRunning() const noexcept { return m_modalCount > 0; }
    // ---- end of modal acquisitions ----

    // ---- Drops.
    DS_PasteOptions DragEnter(const DD_DragMessage& message, const DD_DropSource& source) override;
    void DragLeave() override;
    bool Drop(const DS_PasteOptions& options, DD_DropSource& source) override;

    void OnCanvasViewChanged() override {}

public slots:
    void OnShowHideToolbar() {}
    void OnUpdateShowHideToolbar(GUT_CmdUI* /*ui*/) {}
    void OnCustomizeToolbar() {}
    void OnUpdateCustomizeToolbar(GUT_CmdUI* /*ui*/) {}
    void OnHScroll(int value);
    void OnVScroll(int value);
    void OnResetCanvasTransform();
    void OnResetCanvasCenter();
    void OnResetCanvasRotation();
    void OnResetCanvasZoom();
    void OnSceneSwitchviews();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    [[nodiscard]] CCanvasView* View() const;
    [[nodiscard]] VS_Vec3 DropPointInWorld(CCanvasView& view) const;
    // Gives the drawing levels that a merge drop reaches, from the current column on, the drop
    // position less the centre of the dragged content as their drop point: the dragged
    // columns of a cell drag, every column for a template. The ids of the levels placed.
    std::vector<std::int32_t> PlaceDrop(CCanvasView& view, CDopeSheetObj* scene, DD_DropSource::Kind kind);
    // Puts the drop point of those levels back to zero.
    static void ClearDropPlacement(CDopeSheetObj* scene, const std::vector<std::int32_t>& levelIds);
    void ForwardToView(const char* slot);

    CViewRecord* m_record = nullptr;
    JyxCanvasImplementation* m_backEnd = nullptr;  // a child widget
    VS_Canvas* m_canvas = nullptr;
    VS_Canvas* m_pickingCanvas = nullptr;
    DD_DragMessage m_dragMessage;
    std::int32_t m_draggedColumns = 0;
    std::int32_t m_modalCount = 0;
};
