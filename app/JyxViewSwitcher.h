#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <optional>

class CCanvasView;
class CScrollDrawView;
struct CViewRecord;
struct GUT_CmdUI;

// The View menu's choice of view and the target of the view commands. The drawing host keeps
// the drawing view; the scene host shows the camera, top or side view, as last chosen. The
// zoom, reset and switch commands act on the view whose host had the keyboard focus last
// (outside menus), else on the view chosen last, else on the drawing view. Owned by the
// application, which hands it the records and hosts of the current layout on every call.
class JyxViewSwitcher {
public:
    enum class View { Drawing = 0, Camera = 1, Top = 2, Side = 3 };
    static constexpr std::size_t kViewCount = 4;

    // What the current layout has; null entries where it has none.
    struct Views {
        std::array<CViewRecord*, kViewCount> records{};
        CScrollDrawView* drawingHost = nullptr;
        CScrollDrawView* sceneHost = nullptr;
    };
    using ViewsSource = std::function<Views()>;

    explicit JyxViewSwitcher(ViewsSource views);

    // Shows the view in its host, gives the host's canvas the keyboard focus and makes it the
    // target of the view commands; false when the layout lacks the view or its host.
    bool ShowView(View view);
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

private:
    [[nodiscard]] CScrollDrawView* HostFor(const Views& views, View view) const;

    ViewsSource m_views;
    std::optional<View> m_lastChosen;
};
