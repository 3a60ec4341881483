#pragma once
#include "sound/editor/SE_View.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QPixmap>

#include <cstdint>
#include <memory>
#include <set>

class QPainter;
class QScrollBar;
class SE_ScrollerQt;

// The root view of a scroller widget: it holds the content view (the top of the hosted tree,
// owned through the sub-view list), ends the requests the views pass up (repaint, cursor, mouse
// position, direct drawing, pulse) on its widget, keeps the paired horizontal scroll bar in step
// with the content view, and keeps the painted picture of the tree between repaints. Embedded in
// and owned by its SE_ScrollerQt. Starts with its three states off.
class SE_ScrollerInterf : public SE_View {
public:
    static constexpr std::int32_t kRootViewId = -1;
    static constexpr int kPulseMilliseconds = 10;

    explicit SE_ScrollerInterf(SE_ScrollerQt& widget);
    ~SE_ScrollerInterf() override;

    void Activate(bool active) override;
    void Enable(bool enabled) override;
    void Show(bool visible) override;
    // Through the process's cursor table; id 0 is ignored there.
    void SetCursorId(std::int32_t id) override;
    // Direct drawing goes onto the kept picture, which the widget shows on the next repaint.
    bool BeginDirectDraw(PL_DeviceContext& context) override;
    void EndDirectDraw(PL_DeviceContext& context) override;
    bool GetMouseLocation(UT_Point& point) override;
    void Refresh(bool full) override;
    void StopPulse(SE_View* view) override;
    void StartPulse(SE_View* view) override;
    void SubViewImageChanged(SE_View* view) override;

    // Sizes the root to the widget and puts the view (none: nothing) at (0, 0) in the widget's
    // size as the content view; then switches the root on and sets up the scroll bar.
    virtual void InstallContentView(std::unique_ptr<SE_View> view);
    virtual void SetWidgetEnabled(bool enabled);

    void SetScrollBar(QScrollBar* scrollBar) noexcept { m_scrollBar = scrollBar; }
    [[nodiscard]] QScrollBar* GetScrollBar() const noexcept { return m_scrollBar; }
    [[nodiscard]] SE_View* GetContentView() const noexcept { return m_contentView; }
    [[nodiscard]] const std::set<SE_View*>& GetPulseSet() const noexcept { return m_pulseSet; }
    [[nodiscard]] QTimer* GetPulseTimer() const noexcept { return m_pulseTimer; }
    // Calls OnPulse of every view of the pulse set; a view may leave the set from its OnPulse.
    void Pulse();
    // Drops the pulse set and its timer (the widget's destruction).
    void StopAllPulses();

    // The widget's repaint: from the kept picture when it is still valid (only the play cursors
    // redraw themselves), else everything anew.
    void Paint(QPainter& widgetPainter);
    [[nodiscard]] bool IsCacheDirty() const noexcept { return m_dirty; }

private:
    SE_ScrollerQt& m_widget;
    SE_View* m_contentView = nullptr;     // a sub-view: owned through the list
    QScrollBar* m_scrollBar = nullptr;    // the dialog's
    std::set<SE_View*> m_pulseSet;        // not owned
    QPointer<QTimer> m_pulseTimer;        // a child of the widget, only while the set is not empty
    QPixmap m_cache;
    std::int32_t m_cachedWidth = -1;
    UT_Point m_cachedScroll{-1, -1};
    bool m_dirty = false;
    std::unique_ptr<QPainter> m_directPainter;  // open between BeginDirectDraw and EndDirectDraw
};
