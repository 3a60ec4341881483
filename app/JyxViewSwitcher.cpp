/*
 * Puts views into two panes, one for the drawing and one shared by the scene views, and routes
 * view commands to the view they are meant for. Hosts and records come fresh from the m_views
 * callback on each call, so no pointer to them is kept. The only state is the last view chosen,
 * which GetCommandView falls back on when the focus is in neither pane.
 */
#include "app/JyxViewSwitcher.h"

#include "gui/command/FocusSniffer.h"
#include "gui/command/GUT_SlotInvocation.h"
#include "render/views/CCanvasView.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/CViewRecord.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QLabel>

#include <utility>

JyxViewSwitcher::JyxViewSwitcher(ViewsSource views) : m_views(std::move(views)) {}

CScrollDrawView* JyxViewSwitcher::HostFor(const Views& views, View view) const {
    return view == View::Drawing ? views.drawingHost : views.sceneHost;
}

bool JyxViewSwitcher::ShowView(View view) {
    const Views views = m_views();
    // The enum value is the index, so the records must be in the order of View.
    CViewRecord* record = views.records[static_cast<std::size_t>(view)];
    CScrollDrawView* host = HostFor(views, view);
    // Tested before anything is touched: on false the pane, title, focus and last choice are as
    // they were.
    if (record == nullptr || host == nullptr || record->canvasView == nullptr) return false;
    if (host->GetViewRecord() != record) host->SetView(record);
    // With the focus in this pane, GetCommandView picks its view for the commands that follow.
    if (QWidget* canvas = host->GetCanvasWidget()) canvas->setFocus(Qt::OtherFocusReason);
    if (view != View::Drawing && views.sceneTitle != nullptr) views.sceneTitle->setText(SceneTitle(view));
    m_lastChosen = view;
    record->canvasView->Refresh();
    return true;
}

// Cycles Camera, Top, Side and back to Camera; an empty pane or an unknown record also starts at
// Camera.
bool JyxViewSwitcher::ShowNextSceneView() {
    const std::optional<View> shown = GetSceneView();
    View next = View::Camera;
    if (shown == View::Camera)
        next = View::Top;
    else if (shown == View::Top)
        next = View::Side;
    return ShowView(next);
}

// Climbs from the host's parent and takes the first label that is a direct child of an ancestor,
// so labels nested deeper in a sibling are not mistaken for the title. The window itself is not
// searched.
QLabel* JyxViewSwitcher::FindPaneTitle(const CScrollDrawView* host) {
    if (host == nullptr) return nullptr;
    for (const QWidget* pane = host->parentWidget(); pane != nullptr && !pane->isWindow();
         pane = pane->parentWidget()) {
        if (auto* title = pane->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) return title;
    }
    return nullptr;
}

QString JyxViewSwitcher::SceneTitle(View view) {
    const char* key = view == View::Top ? "Top" : view == View::Side ? "Side" : "Camera";
    return UT_QStringFromWString(UT_GetLocalizedString(key));
}

std::optional<JyxViewSwitcher::View> JyxViewSwitcher::GetSceneView() const {
    const Views views = m_views();
    const CViewRecord* shown = views.sceneHost != nullptr ? views.sceneHost->GetViewRecord() : nullptr;
    // Must come before the loop: an unfilled entry in records is null too and would match.
    if (shown == nullptr) return std::nullopt;
    for (std::size_t index = 0; index < kViewCount; ++index)
        if (views.records[index] == shown) return static_cast<View>(index);
    return std::nullopt;
}

// Tries the pane with the focus, then the pane of the last chosen view, then the drawing view's
// record, even if no pane shows it.
CCanvasView* JyxViewSwitcher::GetCommandView() const {
    const Views views = m_views();
    const auto shownBy = [](const CScrollDrawView* host) -> CCanvasView* {
        const CViewRecord* record = host != nullptr ? host->GetViewRecord() : nullptr;
        return record != nullptr ? record->canvasView : nullptr;
    };
    if (const QWidget* focus = GUT_GetFocusWidget()) {
        // A focused pane settles the answer even when it shows no view: null is returned, not the
        // fallback.
        for (const CScrollDrawView* host : {views.drawingHost, views.sceneHost})
            if (host != nullptr && (focus == host || host->isAncestorOf(focus))) return shownBy(host);
    }
    // The last choice selects only the pane; the view returned is the one that pane shows now.
    if (m_lastChosen.has_value())
        if (CCanvasView* chosen = shownBy(HostFor(views, *m_lastChosen))) return chosen;
    const CViewRecord* drawing = views.records[static_cast<std::size_t>(View::Drawing)];
    return drawing != nullptr ? drawing->canvasView : nullptr;
}

// True means that the view has the slot and it was invoked; what the slot did is not reported.
bool JyxViewSwitcher::Forward(const char* slot) const {
    CCanvasView* view = GetCommandView();
    if (view == nullptr || !GUT_HasSlot(view, slot)) return false;
    GUT_InvokeSlot(view, slot);
    return true;
}

void JyxViewSwitcher::UpdateShowView(View view, GUT_CmdUI* ui) const {
    if (ui == nullptr) return;
    const Views views = m_views();
    ui->Enable(views.records[static_cast<std::size_t>(view)] != nullptr && HostFor(views, view) != nullptr);
}

void JyxViewSwitcher::UpdateViewCommand(GUT_CmdUI* ui) const {
    if (ui != nullptr) ui->Enable(GetCommandView() != nullptr);
}

void JyxViewSwitcher::ForwardUpdate(const char* slot, GUT_CmdUI* ui) const {
    if (ui == nullptr) return;
    CCanvasView* view = GetCommandView();
    const bool has = view != nullptr && GUT_HasSlot(view, slot);
    // Enabled first, so that a view without an enabler slot leaves the command on, while one with
    // an enabler can still change the state.
    ui->Enable(has);
    if (!has) return;
    const QByteArray enabler = GUT_DeriveEnablerName(QByteArray(slot));
    if (GUT_HasSlot(view, enabler.constData())) GUT_InvokeSlotWithPointer(view, enabler.constData(), ui);
}

void JyxViewSwitcher::UpdateNextSceneView(GUT_CmdUI* ui) const {
    if (ui != nullptr) ui->Enable(m_views().sceneHost != nullptr);
}
