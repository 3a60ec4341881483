#pragma once
#include <memory>

class GR_GraphicOps;
class QWidget;

// The drawings pinned in the exposure sheet's light table as the drawing view draws them:
// washed out under and over its current drawing. The dope sheet's DS_StaticLightTableControl
// implements it; each drawing view owns one, made by the maker the dope sheet installs at
// start-up (without a maker the view shows no pinned drawings). GUI thread only.
class DS_StaticLightTableInterface {
public:
    using Maker = std::unique_ptr<DS_StaticLightTableInterface> (*)();
    // Null removes the maker.
    static void InstallMaker(Maker maker) noexcept;
    // The installed maker's light table; null without one.
    [[nodiscard]] static std::unique_ptr<DS_StaticLightTableInterface> Make();

    DS_StaticLightTableInterface() = default;
    DS_StaticLightTableInterface(const DS_StaticLightTableInterface&) = delete;
    DS_StaticLightTableInterface& operator=(const DS_StaticLightTableInterface&) = delete;
    virtual ~DS_StaticLightTableInterface() = default;

    // The view's canvas widget, repainted when the pinned set changes; null while detached.
    virtual void SetWidget(QWidget* widget) = 0;
    // The pass under the current drawing and the pass over it.
    virtual void DrawUnderlay(GR_GraphicOps& context) = 0;
    virtual void DrawOverlay(GR_GraphicOps& context) = 0;
};
