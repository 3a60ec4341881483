#pragma once
#include "render/views/CDrawingView.h"

#include "color/CM_BaseColorObj.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "platform/CM_ColorRGBA.h"
#include "platform/UT_UniqueId.h"
#include "scene/CAnimationSetObj.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

#include <cstddef>

// The darkest opaque colour of the project's first palette as the view draws it, so that
// strokes drawn with it show on the view's background.
inline UT_UniqueId DarkestOpaqueColor(const CAnimationSetObj& project, CDrawingView& view) {
    const CM_Palette* palette = project.GetPaletteList()->GetPalette(0);
    UT_UniqueId dark;
    int darkness = 4 * 255;
    for (std::size_t i = 0; i < palette->GetColorCount(); ++i) {
        const UT_UniqueId id = palette->GetColor(i)->GetId();
        const CM_ColorRGBA rgba = view.GetGraphicOps()->GetDrawColor(id);
        if (rgba.a == 255 && rgba.r + rgba.g + rgba.b < darkness) {
            darkness = rgba.r + rgba.g + rgba.b;
            dark = id;
        }
    }
    return dark;
}

// The pointer hovers over the canvas widget with no button down.
inline void HoverOver(QWidget* canvas, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(canvas->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
}
