/*
 * Exercises the one picker shared by the whole process, shown as a tool window over a main window.
 * A drag in the wheel must travel through the controller to the listener and into the selected
 * stop, and a click on the gradient strip must add a stop to the same edited colour. The instance
 * is created by the first Instance() call and has to be deleted before the listener goes out of
 * scope.
 */
#include "tests/gui/ProgramResources.h"
#include "tests/panels/PickerListenerLog.h"

#include "panels/CUI_ColorPickerCtrl.h"
#include "panels/CUI_ColorPickerQt.h"
#include "panels/CUI_ColorWheelQt.h"
#include "panels/CUI_GradientPickerQt.h"

#include "gui/GUT_MainWindow.h"

#include "color/CM_RegisterColorTypes.h"

#include <QtCore/QDir>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

namespace {

// The picker window as the screen shows it, kept beside the test's working folder.
void KeepPickerScreenshot(QWidget& window, const char* name) {
    // Gives pending repaints time to arrive, since the grab copies what the display holds at that
    // moment.
    QTest::qWait(50);
    const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
    const QString kept = QDir::current().absoluteFilePath(QString::fromLatin1(name));
    EXPECT_FALSE(screen.isNull());
    EXPECT_TRUE(screen.save(kept));
    ::testing::Test::RecordProperty(name, kept.toStdString());
}

}  // namespace

// The process-wide picker over a main window: a drag in its wheel reaches the listener and a
// press on the gradient strip adds a stop to the gradient being edited.
TEST(CUI_ColorPickerWindow, TheSharedPickerOverTheMainWindowDragsColoursAndAddsStops) {
    ProgramResources resources;
    CM_RegisterColorTypes();
    QMainWindow main;
    main.resize(800, 600);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // FindInstance only looks and creates nothing, so this proves that no earlier user left a
    // picker behind.
    ASSERT_EQ(CUI_ColorPickerCtrl::FindInstance(), nullptr);
    CUI_ColorPickerCtrl& ctrl = CUI_ColorPickerCtrl::Instance();
    EXPECT_EQ(&CUI_ColorPickerCtrl::Instance(), &ctrl);
    // Casting to a reference throws std::bad_cast if the window is of another type, so no null
    // check is needed.
    auto& picker = dynamic_cast<CUI_ColorPickerQt&>(*ctrl.GetPicker());
    EXPECT_EQ(picker.parentWidget(), GUT_GetMainWindow());
    EXPECT_TRUE(picker.windowFlags().testFlag(Qt::Tool));

    PickerListenerLog log;
    const auto sky = MakePickerColor(u"Sky", CM_Color::kLinear, {{255, 255, 0, 255}, {0, 0, 128, 255}});
    ctrl.Attach(&log, *sky, true);
    ctrl.ShowPicker();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    KeepPickerScreenshot(picker, "picker_gradient_shown.png");

    CUI_ColorWheelQt& wheel = *picker.GetWheel();
    QTest::mousePress(&wheel, Qt::LeftButton, {}, QPoint(40, 40));
    QMouseEvent drag(QEvent::MouseMove, QPointF(120, 90), QPointF(wheel.mapToGlobal(QPoint(120, 90))), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(&wheel, &drag);
    QTest::mouseRelease(&wheel, Qt::LeftButton, {}, QPoint(120, 90));
    // Stops here on an empty log, because back() on an empty vector is undefined.
    ASSERT_FALSE(log.picks.empty());
    // The expected colour is read from the wheel, so the checks below prove that wheel, listener
    // and stop agree, not which colour a point yields. The alpha of 255 is that of the attached
    // stop.
    const CUI_ColorWheelQt::Rgb rgb = wheel.GetRgb();
    EXPECT_EQ(log.picks.back().value, (CM_ColorRGBA{rgb[0], rgb[1], rgb[2], 255}));
    const auto stops = ctrl.GetEditedColor().GetGradientStops();
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].color, (CM_ColorRGBA{rgb[0], rgb[1], rgb[2], 255}));  // the selected first stop

    CUI_GradientPickerQt& gradient = *picker.GetGradientEditor();
    ASSERT_TRUE(gradient.isEnabled());
    QTest::mouseClick(&gradient, Qt::LeftButton, {}, QPoint(CUI_GradientPickerQt::MarkerColumn(0.5), 50));
    // The gradient kept for editing and the colour handed out must both have grown, from two stops
    // to three.
    EXPECT_EQ(ctrl.GetGradientData().GetGradientStops().size(), 3u);
    EXPECT_EQ(ctrl.GetEditedColor().GetGradientStops().size(), 3u);
    KeepPickerScreenshot(picker, "picker_stop_added.png");

    // The controller still holds the address of the local log, so it must go before the log does.
    CUI_ColorPickerCtrl::DeleteInstance();
    EXPECT_EQ(CUI_ColorPickerCtrl::FindInstance(), nullptr);
}
