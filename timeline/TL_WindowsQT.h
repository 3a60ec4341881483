#pragma once
#include "timeline/TL_Window.h"

#include "platform/GUT_CmdUI.h"
#include "render/views/DD_DropReceiver.h"
#include "scene/DS_PasteOptions.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DD_QtDragSource;
class QFrame;
class QStyle;
class TL_BasicWindowQT;
class TL_DDDragObject;
class TL_DDDragObjectTypes;
class TL_TimelineCommandHandlerQT;
class ZUL_Style;

// The main window that frames the timeline; its slots carry the timeline's edit commands to
// the command handler, so that the command routing finds them while the timeline has focus.
class TL_QTDockWnd : public QMainWindow {
    Q_OBJECT
public:
    TL_QTDockWnd(TL_TimelineCommandHandlerQT* handler, QWidget* parent, const QString& name);

    void SetContent(TL_WindowImplementation* content) noexcept { m_content = content; }
    [[nodiscard]] TL_WindowImplementation* GetContent() const noexcept { return m_content; }

public slots:
    void cut();
    void updateCut(GUT_CmdUI* ui);
    void copy();
    void updateCopy(GUT_CmdUI* ui);
    void paste();
    void updatePaste(GUT_CmdUI* ui);
    void OnClear();
    void OnUpdateClear(GUT_CmdUI* ui);
    void OnEditCutSpecial();
    void OnUpdateEditCutSpecial(GUT_CmdUI* ui);
    void OnEditPasteSpecial();
    void OnUpdateEditPasteSpecial(GUT_CmdUI* ui);
    void OnEditPasteSpecialAgain();
    void OnUpdateEditPasteSpecialAgain(GUT_CmdUI* ui);
    void selectAll();
    void deselect();
    void updateDeselect(GUT_CmdUI* ui);

private:
    TL_WindowImplementation* m_content = nullptr;
    QPointer<TL_TimelineCommandHandlerQT> m_handler;
};

class TL_DockWindowQT : public TL_DockWindowImplementation {
public:
    TL_DockWindowQT(TL_TimelineCommandHandlerQT* handler, QWidget* parent, QStyle* style);
    ~TL_DockWindowQT() override;

    void Create() override;
    [[nodiscard]] QWidget* GetWidget() const override;
    void SetParentWidget(QWidget* /*widget*/) override {}
    void SetContent(TL_WindowImplementation* content) override { m_content = content; }
    void SetTitle(const UT_String& title) override;

private:
    TL_TimelineCommandHandlerQT* m_handler;
    QPointer<QWidget> m_parent;
    QStyle* m_style;
    QPointer<TL_QTDockWnd> m_dock;
    TL_WindowImplementation* m_content = nullptr;
};

// Panes laid out in one row of a grid inside a frame, with no divider the user can move.
class TL_SplitterWindowQT : public TL_SplitterWindowImplementation {
public:
    explicit TL_SplitterWindowQT(TL_TimelineCommandHandlerQT* handler);

    void Create() override;
    [[nodiscard]] QWidget* GetWidget() const override;
    void SetParentWidget(QWidget* widget) override { m_parent = widget; }
    [[nodiscard]] std::unique_ptr<TL_BasicWindowImplementation> AddPane() override;
    void SetShown(bool shown) override;

private:
    TL_TimelineCommandHandlerQT* m_handler;
    QPointer<QFrame> m_frame;
    std::vector<TL_BasicWindowQT*> m_panes;  // not owned
    QPointer<QWidget> m_parent;
};

// The Qt widget of a basic window: turns paint, resize, mouse, wheel and timer events and the
// drop receiver's calls into calls of the owning window.
class TL_QTWindowWidget : public QWidget, public DD_DropReceiver {
    Q_OBJECT
public:
    TL_QTWindowWidget(QWidget* parent, TL_BasicWindowQT* implementation);
    ~TL_QTWindowWidget() override;

    // The auto-repeat interval after one of the given length: from 400 ms it speeds up to 10.
    [[nodiscard]] static std::int32_t NextRepeatInterval(std::int32_t interval) noexcept;
    // The keyboard's modifiers as events without their own read them; tests replace it (null
    // restores the real keyboard).
    static void SetKeyboardReader(std::function<Qt::KeyboardModifiers()> reader);
    [[nodiscard]] static Qt::KeyboardModifiers ReadKeyboard();

    [[nodiscard]] TL_BasicWindowQT* GetImplementation() const noexcept { return m_implementation; }
    [[nodiscard]] TL_BasicWindow* GetOwnerWindow() const;
    // The skin the window paints with. An application style sheet wraps the widget's style in
    // one of its own, so the skin given here is kept beside the style.
    void SetSkin(ZUL_Style* skin);
    // The widget's style when it is a skin, else the skin given to SetSkin; null when neither.
    [[nodiscard]] const ZUL_Style* GetSkin() const;
    // The rectangle a paint of the area covers: the area, or when it is empty the pending
    // rectangle; none when that is a single point.
    [[nodiscard]] std::optional<TL_Rect> ChoosePaintRect(const QRect& area) const;
    [[nodiscard]] const TL_Rect& GetPendingRect() const noexcept { return m_pending; }
    void AddPending(const TL_Rect& rect);

    [[nodiscard]] TL_VisualControl* GetCapture() const noexcept { return m_capture; }
    void DropCapture() noexcept { m_capture = nullptr; }
    [[nodiscard]] TL_DDDragObject* GetDragObject() const noexcept { return m_dragObject.get(); }
    void SetDragObject(std::unique_ptr<TL_DDDragObject> object);
    void SetDropActions(std::int32_t actions) noexcept { m_dropActions = actions; }
    void SetDropLabel(const UT_String& label) { m_dropLabel = label; }
    [[nodiscard]] const UT_String& GetDropLabel() const noexcept { return m_dropLabel; }
    [[nodiscard]] std::int32_t GetDropActions() const noexcept { return m_dropActions; }
    [[nodiscard]] const DS_PasteOptions& GetDropOptions() const noexcept { return m_dropOptions; }
    void AddLink(TL_BasicWindow* window) { m_links.push_back(window); }
    [[nodiscard]] bool IsDroppedHere() const noexcept { return m_droppedHere; }
    void SetDroppedHere(bool dropped) noexcept { m_droppedHere = dropped; }
    [[nodiscard]] QPoint GetLastPosition() const noexcept { return {m_lastX, m_lastY}; }
    [[nodiscard]] std::uint32_t GetLastModifiers() const noexcept { return m_modifiers.GetBits(); }

    void StartRepeatTimer();
    void KillRepeatTimer();
    [[nodiscard]] bool IsRepeatTimerRunning() const noexcept { return m_timerId != 0; }
    [[nodiscard]] std::int32_t GetRepeatInterval() const noexcept { return m_timerInterval; }

    // The drop receiver's calls.
    DS_PasteOptions DragEnter(const DD_DragMessage& message, const DD_DropSource& source) override;
    DS_PasteOptions DragMove(const DD_DragMessage& message, const DD_DropSource& source) override;
    void DragLeave() override;
    bool Drop(const DS_PasteOptions& options, DD_DropSource& source) override;

public slots:
    void menuCommand(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    [[nodiscard]] bool LinkedWindowHasCapture() const;
    [[nodiscard]] DS_PasteOptions AcceptedOptions() const;
    void StoreEventPosition(const QMouseEvent& event);

    TL_BasicWindowQT* m_implementation;
    QPointer<ZUL_Style> m_skin;
    TL_Rect m_pending;
    TL_VisualControl* m_capture = nullptr;
    std::int32_t m_lastX = 0;
    std::int32_t m_lastY = 0;
    std::unique_ptr<TL_DDDragObject> m_dragObject;
    std::int32_t m_dropActions = 0;
    UT_String m_dropLabel;
    PL_KeyModifiers m_modifiers;
    DS_PasteOptions m_dropOptions;
    std::vector<TL_BasicWindow*> m_links;
    bool m_droppedHere = false;
    int m_timerId = 0;
    std::int32_t m_timerInterval = 0;
};

// The Qt implementation of a basic window; the splitter creates its widget.
class TL_BasicWindowQT : public TL_BasicWindowImplementation {
public:
    TL_BasicWindowQT();
    ~TL_BasicWindowQT() override;

    // Creates the widget as a child of the parent, with the links, accepted types and native
    // controls given so far.
    void CreateWidget(QWidget* parent, std::int32_t index);
    void SetHidden(bool hidden) override { m_hidden = hidden; }
    [[nodiscard]] bool IsHidden() const override { return m_hidden; }
    [[nodiscard]] TL_QTWindowWidget* GetWindowWidget() const { return m_widget.data(); }
    // The native controls made through this window that still exist, in creation order.
    [[nodiscard]] std::vector<QObject*> GetNativeControls() const;

    void Create() override {}
    [[nodiscard]] QWidget* GetWidget() const override;
    void SetParentWidget(QWidget* /*widget*/) override {}
    [[nodiscard]] std::int32_t GetWidth() const override;
    [[nodiscard]] std::int32_t GetHeight() const override;
    void SetClientRect(const TL_Rect& rect) override { m_clientRect = rect; }
    [[nodiscard]] TL_Rect GetClientRect() const override { return m_clientRect; }
    void StartTimer() override;
    void KillTimer() override;
    [[nodiscard]] std::unique_ptr<TL_BitmapImplementation> CreateBitmap(TL_PictureId id) override;
    [[nodiscard]] std::unique_ptr<TL_ScrollBarImplementation> CreateScrollBar() override;
    [[nodiscard]] std::unique_ptr<TL_ButtonImplementation> CreateButton() override;
    void InvalidateRect(const TL_Rect& rect) override;
    void Update() override;
    void SetCursor(std::int32_t shape) override;
    [[nodiscard]] TL_VisualControl* GetCapture() const override;
    void Capture() override {}
    void StartDrag(std::unique_ptr<TL_DragObject> object) override;
    void SetAcceptedTypes(const TL_DragObjectTypes& types) override;
    void SetDropActions(std::int32_t actions) override;
    void SetDropLabel(const UT_String& label) override;
    [[nodiscard]] TL_DDDragObject* GetDragObject() const override;
    [[nodiscard]] const DS_PasteOptions& GetDropOptions() const override;
    void AddLinkedWindow(TL_BasicWindow* window) override { m_pendingLinks.push_back(window); }
    bool ChooseColor(std::array<std::uint8_t, 4>& colour) override;
    bool AskInteger(const UT_String& title, const UT_String& label, std::int32_t minimum, std::int32_t maximum,
                    std::int32_t& value) override;
    void SetToolTip(const UT_String* text) override;
    void ShowContextMenu(std::int32_t x, std::int32_t y) override;

    // Makes the native source of the drags started here (tests replace it; null restores
    // the toolkit's own drag).
    using DragSourceFactory = std::function<std::unique_ptr<DD_QtDragSource>(QWidget* source)>;
    static void SetDragSourceFactory(DragSourceFactory factory);

private:
    QPointer<TL_QTWindowWidget> m_widget;
    std::vector<QPointer<QObject>> m_nativeControls;  // not owned
    std::vector<TL_BasicWindow*> m_pendingLinks;
    std::unique_ptr<TL_DDDragObjectTypes> m_acceptedTypes;
    TL_Rect m_clientRect;
    bool m_hidden = false;
};
