#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

class CCanvasView;
class CToolManagerInterface;
class VL_View;

// One view window of the application: its tool managers, projection, view object, the host
// that shows it and its title. The application makes one per view; nothing is owned here.
struct CViewRecord {
    CToolManagerInterface* drawingToolManager = nullptr;
    CToolManagerInterface* sceneToolManager = nullptr;
    VL_View* projection = nullptr;
    CCanvasView* canvasView = nullptr;
    QPointer<QWidget> host;  // null until a host shows the record
    QString title;
};
