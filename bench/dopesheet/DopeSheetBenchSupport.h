#pragma once
#include "drawing/GR_RegisterDrawingTypes.h"
#include "platform/UT_Config.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include "bench/support/BenchApplication.h"
#include <QtWidgets/QWidget>

#include <cstdlib>
#include <string>

// What every dope sheet benchmark of this program needs once per process: one application
// object (offscreen without a display) and the edition's dope-sheet numbers — rows 58 high,
// thumbnails 90 x 52, one spare frame — with the drawing types registered.

class DopeSheetBenchConfig : public UT_Config {
public:
    UT_String GetApplicationName() const override { return u"Bench"; }
    UT_String GetVersionText() const override { return u"1.0"; }
    UT_String GetRegistryKey() const override { return u"Software\\Bench\\"; }
    UT_String GetDragMimeType() const override { return u"application/x-bench.dd"; }
    UT_String GetTempFolderName() const override { return u"DopeSheetBenchTemp"; }
    UT_String GetMessageBoxTitle() const override { return u"Bench"; }

protected:
    bool FillTables() override {
        SetInt(1, 1);
        SetInt(16, 100);
        SetInt(17, 58);
        SetInt(18, 90);
        SetInt(19, 52);
        return true;
    }
};

inline QApplication& DopeSheetBenchApplication() { return BenchApplication(); }

inline void DopeSheetBenchSetUp() {
    static const bool registered =
        (GR_RegisterDrawingTypes(), UT_Config::SetInstance(new DopeSheetBenchConfig()), true);
    static_cast<void>(registered);
}

// A number as the text of an element or drawing name.
inline UT_String DopeSheetBenchNumber(int n) {
    const std::string text = std::to_string(n);
    return UT_String(text.begin(), text.end());
}

// Paints happen only once the window system shows the window: waits for that, at most 5 s.
inline void DopeSheetBenchWaitExposed(const QWidget& widget) {
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        const QWindow* window = widget.window()->windowHandle();
        if (window != nullptr && window->isExposed()) break;
    }
    QApplication::processEvents();
}

// Counts the paint events a widget receives.
class DopeSheetBenchPaintCounter : public QObject {
public:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};
