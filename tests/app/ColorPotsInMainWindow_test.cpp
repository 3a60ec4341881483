// The colour pots and the pen-style editor in the real main window: a click on a pot gives the
// pen its colour, a double click edits the pot in the colour dialog as one undo step, the pots
// travel with the saved project, and a drag of the editor's size slider is one undo step.
// Pictures are kept for a person to look at.
#include "app/JyxApplication.h"
#include "app/JyxPanelBuilder.h"
#include "app/JyxPropertyDock.h"
#include "app/WqApplication.h"
#include "app/WqColorPots.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/MessageRecorder.h"

#include "color/CM_Color.h"
#include "color/CM_PaletteList.h"
#include "drawing/GR_PenStyleManager.h"
#include "gui/GUT_FileDialogs.h"
#include "panels/CUI_ColorSampling.h"
#include "panels/CUI_FavoriteColor.h"
#include "panels/CUI_MainColorPickerMgr.h"
#include "panels/penstyle/CPenStyleEditorDlg.h"
#include "panels/penstyle/CPenStyleEditorView.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

}  // namespace

class ColorPotsInMainWindow : public AppProjectTest {
protected:
    void TearDown() override {
        (void)GUT_SetFileDialogFunction({});
        AppProjectTest::TearDown();
    }
    // The RGB of the pen's colour in the current scene.
    [[nodiscard]] QColor PenColor() const {
        CAnimationSetObj* project = application->GetProject();
        const CM_FoundColor found = project->GetPaletteList()->FindPaletteColor(
            project->GetCurrentScene()->GetNumber(), GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId());
        const auto* color = dynamic_cast<const CM_Color*>(found.color);
        if (color == nullptr) return {};
        const CM_ColorRGBA value = color->GetColorValue(found.version);
        return {value.r, value.g, value.b};
    }
};

TEST_F(ColorPotsInMainWindow, PotsGiveThePenTheirColourAreEditedInTheDialogAndTravelWithTheProject) {
    QMainWindow* window = application->GetMainWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QList<CUI_FavoriteColor*> pots = application->GetColorPots();
    ASSERT_EQ(pots.size(), 9);
    EXPECT_TRUE(pots[0]->IsSelected());

    QTest::mouseClick(pots[2], Qt::LeftButton);
    EXPECT_TRUE(pots[2]->IsSelected());
    EXPECT_EQ(PenColor(), QColor(220, 40, 40));
    EXPECT_TRUE(application->GetProject()->IsModified());
    KeepWidgetPicture(window, QStringLiteral("color-pots-clicked.png"), 30);

    // A double click opens the colour dialog on the pot; a pick and OK recolour it.
    QColor picked;
    // Waits for the dialog, then picks and accepts.
    WhenModalDialogShows<QWidget>(
        [&picked](QWidget* modal) {
            auto* sampling = modal->findChild<CUI_ColorSampling*>(QStringLiteral("colorSamplingImage"));
            if (sampling != nullptr) {
                QTest::mouseClick(sampling, Qt::LeftButton, {}, QPoint(30, 70));
                picked = QColor::fromRgb(sampling->GetColor());
            }
            KeepWidgetPicture(modal, QStringLiteral("color-pots-dialog.png"), 30);
            if (auto* ok = modal->findChild<QAbstractButton*>(QStringLiteral("okButton"))) ok->click();
        },
        5);
    // A double click is a click (which selects the pot) and then the double click.
    QTest::mouseClick(pots[4], Qt::LeftButton);
    EXPECT_EQ(pots[4]->GetColor(), QColor(40, 80, 200));
    QTest::mouseDClick(pots[4], Qt::LeftButton);
    ASSERT_TRUE(picked.isValid());
    EXPECT_EQ(pots[4]->GetColor().rgb(), picked.rgb());
    EXPECT_EQ(PenColor().rgb(), picked.rgb());
    UT_CommandHistory& history = *application->GetProject()->GetCommandHistory();
    EXPECT_EQ(history.GetUndoLabel(), UT_GetLocalizedString("IDS_CUI_EDIT_COLOR", "CUI_Strings"));

    // Saved with the project as its "colors" file, and read back when the project comes back.
    const std::filesystem::path target = world.Path() / "files" / "pots.zvp";
    std::filesystem::create_directories(target.parent_path());
    (void)GUT_SetFileDialogFunction([&](GUT_FileDialogMode, QWidget*, const QString&, const QString&, const QString&) {
        return QStringList{QString::fromStdString(target.string())};
    });
    ASSERT_TRUE(application->GetDocument()->saveAs());
    UT_String colors;
    ASSERT_TRUE(application->GetDocument()->GetPrjFile().GetAddedFilePath(u"colors", colors));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(std::u16string(colors))));

    pots[4]->SetColor(QColor(1, 1, 1));
    // The new layout of the reopened project brings new pots and a new manager.
    const QPointer<CUI_MainColorPickerMgr> before = application->GetColorPotsHost().GetManager();
    ASSERT_NE(before, nullptr);
    application->ReloadCurrentDocument();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return application->GetDocument() != nullptr && before == nullptr &&
                   application->GetColorPots().size() == 9;
        },
        kStartMilliseconds))
        << (application->GetDocument() != nullptr) << " " << before.isNull() << " " << application->GetColorPots().size();
    pots = application->GetColorPots();
    ASSERT_EQ(pots.size(), 9);
    EXPECT_EQ(pots[4]->GetColor().rgb(), picked.rgb());
}

TEST_F(ColorPotsInMainWindow, DraggingThePenEditorsSizeSliderIsOneUndoStep) {
    QMainWindow* window = application->GetMainWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    JyxPropertyDock* dock = application->GetPanelBuilder().GetPropertyDock();
    ASSERT_NE(dock, nullptr);
    auto* editor = dock->findChild<CPenStyleEditorDlg*>();
    ASSERT_NE(editor, nullptr);
    dock->show();
    dock->GetTabs()->setCurrentWidget(editor);
    EXPECT_NE(window->findChild<CPenStyleEditorView*>(QStringLiteral("brushSizeIndicatorView")), nullptr);
    auto* slider = editor->findChild<QSlider*>(QStringLiteral("m_maxSlider"));
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(slider));
    const std::int32_t minimum = GR_PenStyleManager::GetCurrentPenStyle()->GetMinimumSize();
    const int maximum = GR_PenStyleManager::GetCurrentPenStyle()->GetMaximumSize();
    UT_CommandHistory& history = *application->GetProject()->GetCommandHistory();
    const std::size_t steps = history.GetUndoCount();

    const QPoint handle = SliderHandleCentre(slider);
    const auto send = [slider](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, slider->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(slider, &event);
    };
    send(QEvent::MouseButtonPress, handle, Qt::LeftButton);
    for (int step = 1; step <= 6; ++step) send(QEvent::MouseMove, handle + QPoint(step * 8, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, handle + QPoint(48, 0), Qt::NoButton);
    KeepWidgetPicture(dock, QStringLiteral("pen-style-editor-dragged.png"), 30);

    EXPECT_GT(GR_PenStyleManager::GetCurrentPenStyle()->GetMaximumSize(), maximum);
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle()->GetMinimumSize(), minimum);
    ASSERT_EQ(history.GetUndoCount(), steps + 1);
    EXPECT_EQ(history.GetUndoLabel(), UT_GetLocalizedString("IDS_KWY_EDIT_PEN_COMMAND"));
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle()->GetMaximumSize(), maximum);
}
