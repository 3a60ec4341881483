#pragma once
#include "render/views/CScrollDrawView.h"
#include "render/views/JyxCanvasImplementation.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

// The hosted view's canvas as it shows after a repaint and the events that follow it.
inline QImage GrabHostedCanvas(CScrollDrawView& host) {
    host.GetBackEnd()->Repaint();
    QApplication::processEvents();
    return host.GetCanvasWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
