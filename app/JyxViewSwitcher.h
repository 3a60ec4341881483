#pragma once
#include <QtCore/QString>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

class CCanvasView;
class CScrollDrawView;
struct CViewRecord;
struct GUT_CmdUI;
class QLabel;

// The View menu's choice of view and the target of the view commands. The drawing host keeps
// the drawing view; the scene host shows the camera, top or side view, as last chosen, and the
// title of its pane names the view shown. Switch Views shows the next of the three in the scene
// host. The zoom and reset commands act on the view whose host had the keyboard focus last
// (outside menus), else on the view chosen last, else on the drawing view. Owned by the
// application, which hands it the records, hosts and pane title of the current layout on every
// call.
class JyxViewSwitcher {
public:
    enum class View { Drawing = 0, Camera = 1, Top = 2, Side = 3 };
    static constexpr std::size_t kViewCount = 4;

    // What the current layout has; null entries where it has none.
    struct Views {
        std::array<CViewRecord*, kViewCount> records{};
        CScrollDrawView* drawingHost = nullptr;
        CScrollDrawView* sceneHost = nullptr;
        QLabel* sceneTitle = nullptr;  // the title of the scene host's pane; null when it has none
    };
    using ViewsSource = std::function<Views()>;

    explicit JyxViewSwitcher(ViewsSource views);

    // Shows the view in its host, gives the host's canvas the keyboard focus and makes it the
    // target of the view commands; false when the layout lacks the view or its host.
    bool ShowView(View view);
    // Shows the scene view after the one the scene host shows (camera, top, side, then camera
    // again) as ShowView does; false without a scene host or the view.
    bool ShowNextSceneView();
    // The title label of the pane that holds the host: the first label among the children of
    // the host's nearest ancestor that has one (the host's own widgets are not searched); null
    // for none.
    [[nodiscard]] static QLabel* FindPaneTitle(const CScrollDrawView* host);
    // The pane title's text of a scene view, localised: "Camera", "Top", "Side".
    [[nodiscard]] static QString SceneTitle(View view);
    // The view the scene host shows; none without a scene host or record.
    [[nodiscard]] std::optional<View> GetSceneView() const;
    // The canvas view the view commands act on; null without views.
    [[nodiscard]] CCanvasView* GetCommandView() const;
    // Invokes the slot ("1" and the signature) on the command view; false when there is none
    // or it lacks the slot.
    bool Forward(const char* slot) const;
    // Enabler of a view choice and of the view commands: enabled when the layout has the view
    // and its host.
    void UpdateShowView(View view, GUT_CmdUI* ui) const;
    void UpdateViewCommand(GUT_CmdUI* ui) const;
    // Enabler of a command Forward passes on: the command view's own enabler of the slot when
    // it has one, else enabled when it has the slot.
    void ForwardUpdate(const char* slot, GUT_CmdUI* ui) const;
    // Enabler of Switch Views: enabled when the layout has a scene host.
    void UpdateNextSceneView(GUT_CmdUI* ui) const;

private:
    [[nodiscard]] CScrollDrawView* HostFor(const Views& views, View view) const;

    ViewsSource m_views;
    std::optional<View> m_lastChosen;
};
