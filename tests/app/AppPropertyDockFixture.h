#pragma once
#include "tests/app/AppTestSupport.h"

#include "app/JyxApplication.h"
#include "app/JyxPanelBuilder.h"
#include "app/JyxPropertyDock.h"
#include "gui/command/FocusSniffer.h"
#include "panels/CUI_ColorPickerCtrl.h"
#include "scene/CAnimationSetObj.h"

#include "platform/UT_CommandHistory.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

// A run of the program with its new project, the main window shown and active and the property
// dock shown; the floating colour picker goes with the run.
class PropertyDockTest : public AppProjectTest {
protected:
    void SetUp() override {
        AppProjectTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(ShowTheMainWindowActive(*application));
        dock = application->GetPanelBuilder().GetPropertyDock();
        ASSERT_NE(dock, nullptr);
        dock->show();
    }
    void TearDown() override {
        AppProjectTest::TearDown();
        CUI_ColorPickerCtrl::DeleteInstance();
    }

    [[nodiscard]] UT_CommandHistory& History() const { return *application->GetProject()->GetCommandHistory(); }
    // Types the text over the field's whole text, the field having the keyboard.
    // Under load the X server may hand the field's window the keyboard late (or hand it back to
    // the window shown before): the typing waits until the field has really taken the keyboard.
    static void TypeOver(QLineEdit* field, const QString& text) {
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (GUT_GetFocusWidget() == field) return true;
                if (!field->window()->isActiveWindow()) field->window()->activateWindow();
                field->setFocus();
                return false;
            },
            10000))
            << "the field never took the keyboard";
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    JyxPropertyDock* dock = nullptr;
};
