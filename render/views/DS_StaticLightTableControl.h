#pragma once
#include <QPointer>
#include <QWidget>

class GR_GraphicOps;

// The drawings the user pinned in the exposure sheet's light-table list, drawn washed out
// under or over the current drawing of the drawing view, whatever the current frame. Owned
// by the drawing view, which gives it its canvas widget (repainted when the set changes)
// while it is attached. For now the set stays empty and nothing is drawn.
class DS_StaticLightTableControl {
public:
    DS_StaticLightTableControl() = default;
    DS_StaticLightTableControl(const DS_StaticLightTableControl&) = delete;
    DS_StaticLightTableControl& operator=(const DS_StaticLightTableControl&) = delete;
    virtual ~DS_StaticLightTableControl() = default;

    void SetWidget(QWidget* widget) { m_widget = widget; }
    [[nodiscard]] QWidget* GetWidget() const { return m_widget.data(); }
    // The pinned drawings under and over the current drawing.
    void DrawUnderlay(GR_GraphicOps& /*context*/) {}
    void DrawOverlay(GR_GraphicOps& /*context*/) {}

private:
    QPointer<QWidget> m_widget;
};
