/*
 * Frames the column of layer headers with a label above it and border lines, and scrolls the
 * headers vertically by moving the control that holds them. Mouse input is translated into that
 * control's coordinates by subtracting its position, which already includes the scroll offset.
 * Presses over the label are held back, and drag moves and releases are forwarded just while an
 * external drag is in progress. Notifications that reach the view are passed on as its own
 * Changed.
 */
#include "timeline/TL_LayersView.h"

#include "timeline/TL_LayerList.h"
#include "timeline/TL_PaintContext.h"
#include "timeline/TL_Rulers.h"

#include "platform/UT_LocalizedString.h"

#include <QtGui/QPainter>

#include <algorithm>

TL_LayersView::~TL_LayersView() { m_temporaries.clear(); }

// The base takes the implementation first; the headers then get this window, through which they
// reach it for capture and drags. They start right below the ruler's height.
void TL_LayersView::SetImplementation(std::unique_ptr<TL_WindowImplementation> implementation) {
    TL_BasicWindow::SetImplementation(std::move(implementation));
    m_layers.SetWindow(this);
    m_layers.SetPosition(0, TL_Ruler::kHeight);
}

void TL_LayersView::SetLayerList(TL_LayerList* list) {
    m_list = list;
    if (list != nullptr) list->AddListener(this);
    m_layers.SetLayerList(list);
    m_layers.AddListener(this);
}

void TL_LayersView::Refresh(bool repaint) {
    m_layers.LayoutRows();
    m_layers.UpdateCurrentRow(repaint);
}

// Negative offsets count as 0; no upper limit is applied here. An offset of 38 moves the headers
// up by two rows, and hit tests follow because they subtract the same position.
void TL_LayersView::SetVerticalScroll(std::int32_t offset, bool repaint) {
    m_scroll = std::max(offset, 0);
    m_layers.SetPosition(0, TL_Ruler::kHeight - m_scroll);
    if (repaint) Invalidate();
}

// The headers fill the view at least: 10 rows need 190 pixels, so a view 300 high makes them 300
// high, while 20 rows make them 380.
void TL_LayersView::OnSize() {
    const std::int32_t rows = m_list != nullptr ? m_list->GetRowCount() : 0;
    m_layers.SetSize(std::max(m_layers.GetRequiredWidth(), GetWidth()),
                     std::max(rows * TL_LayersControl::kRowHeight, GetHeight()));
}

void TL_LayersView::Paint(TL_PaintContext& context, const TL_Rect& /*rect*/) {
    // Sent before anything is measured, so what listeners change in response is still seen by this
    // paint.
    Notify(TL_NotifyCode::BeforePaint);
    const std::int32_t width = m_layers.GetWidth();
    const UT_String label = UT_GetLocalizedString("IDS_TL_FRAMES", "TL_Strings");
    const std::int32_t textWidth = context.MeasureTextWidth(kLabelSize, label);
    const TL_Colour line = context.LineColor();
    const std::int32_t ruler = TL_Ruler::kHeight;
    // The headers, scrolled, show below the ruler's height only: the label stays above them.
    if (QPainter* painter = context.GetPainter()) {
        // The clip applies to the headers alone, and restoring the painter lets the label and
        // lines draw over the ruler's height again. Without a painter the headers are left out.
        painter->save();
        painter->setClipRect(QRect(0, ruler, GetWidth(), std::max(GetHeight() - ruler, 0)), Qt::IntersectClip);
        // The clip's top is the scroll offset less the ruler's height, which the control raises to
        // 0 if negative. Adding the scroll to the height reaches past the last visible row, and
        // the painter's clip cuts off the excess.
        m_layers.Paint(context, 0, 0, -m_layers.GetX(), -m_layers.GetY(), GetWidth(), GetHeight() + m_scroll);
        context.GetPainter()->restore();
    }
    // Right-aligned, ending one pixel before the headers' right edge.
    context.DrawText(width - textWidth - 1, kLabelTop, kLabelSize, label, context.TextColor(), 0);
    context.DrawLine(0, ruler - 1, width, ruler - 1, line);
    context.DrawLine(0, ruler - 2, width, ruler - 2, line);
    context.DrawLine(width - 1, 0, width - 1, std::max(m_layers.GetHeight(), GetHeight()), line);
    context.DrawLine(width - 2, 0, width - 2, std::max(m_layers.GetHeight(), GetHeight()), line);
}

TL_VisualControl* TL_LayersView::OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    if (y < TL_Ruler::kHeight) return nullptr;  // the label, over headers scrolled under it
    return m_layers.OnLeftPress(x - m_layers.GetX(), y - m_layers.GetY(), modifiers);
}

// Forwarded without a condition: the headers decide for themselves whether the drag is their own
// and ignore it if so.
void TL_LayersView::OnDragEnter(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                TL_VisualControl* capture) {
    m_layers.OnDragEnter(x - m_layers.GetX(), y - m_layers.GetY(), modifiers, capture);
}

void TL_LayersView::OnDragLeave(TL_VisualControl* capture) {
    if (m_layers.IsExternalDrag()) m_layers.OnDragLeave(capture);
}

// A drag of the rows themselves leaves IsExternalDrag false, so it isn't handled a second time
// through the view.
void TL_LayersView::OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                TL_VisualControl* capture) {
    if (m_layers.IsExternalDrag()) m_layers.OnMouseMove(x - m_layers.GetX(), y - m_layers.GetY(), modifiers, capture);
}

void TL_LayersView::OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                  TL_VisualControl* capture) {
    // The headers clear their external state in this call, which also ends the forwarding of
    // moves.
    if (m_layers.IsExternalDrag()) m_layers.OnLeftRelease(x - m_layers.GetX(), y - m_layers.GetY(), modifiers, capture);
}

// A right press over the headers selects as the headers do; the context menu that follows is
// theirs. Over the label above them there is neither.
void TL_LayersView::OnRightPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    if (y < TL_Ruler::kHeight) return;
    m_layers.OnRightPress(x - m_layers.GetX(), y - m_layers.GetY(), modifiers);
}

void TL_LayersView::OnContextMenu(TL_Menu& menu, std::int32_t x, std::int32_t y) {
    if (y < TL_Ruler::kHeight) return;
    m_layers.OnContextMenu(menu, x - m_layers.GetX(), y - m_layers.GetY());
}

void TL_LayersView::OnMenuCommand(std::int32_t id) { m_layers.OnMenuCommand(id); }

// The sender and code are dropped, so listeners of the view learn that something changed but not
// what.
void TL_LayersView::OnNotify(TL_Notifier& /*sender*/, int /*code*/) { Notify(TL_NotifyCode::Changed); }
