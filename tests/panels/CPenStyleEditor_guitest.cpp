/*
 * Drives the pen style editor through its widgets and compares what must stay in step: the edits
 * and sliders, the current pen style, the pen list and the undo history. A fixture builds three
 * pens, makes the first one current and attaches the panel to the list and the history; the tests
 * then type, drag, rename or send a notification and read the results. The current pen style is
 * shared through GR_PenStyleManager and outlives a single fixture, so it is set afresh before the
 * panel is created. The last test checks the geometry and painting of the list's rows instead.
 */
#include "tests/gui/ProgramResources.h"
#include "tests/support/MessageRecorder.h"

#include "panels/penstyle/CPenSizeListBox.h"
#include "panels/penstyle/CPenStyleEditorDlg.h"
#include "panels/penstyle/PenListBoxItem.h"

#include "drawing/GR_PenStyleManager.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_StringUtils.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

namespace penstyleeditor_tests {

// The pens stand in the list as Name 3, Broad and Name 0, in the order of insertion, since -1 as
// the last argument appends. The naming and renaming tests rely on these names and places.
class PenEditor : public ::testing::Test {
protected:
    PenEditor() {
        GR_PenStyleManager::Instance().Initialize();
        (void)pens.InsertNew(3, 12, 2, u"Name 3", -1);
        (void)pens.InsertNew(4, 30, 3, u"Broad", -1);
        (void)pens.InsertNew(1, 8, 1, u"Name 0", -1);
        *GR_PenStyleManager::GetCurrentPenStyle() = *pens.GetAt(0);
        // The current style already equals pen 0 here, so the panel comes up with that pen's
        // values, such as 12 in the maximum edit.
        panel = CPenStyleEditorDlg::Create(&host);
        if (panel == nullptr) return;
        panel->SetPenList(&pens, &history);
        host.show();
        // findChild gives null when no child has both this name and this type, so a test asserts
        // the pointer it starts from.
        maxEdit = panel->findChild<QLineEdit*>(QStringLiteral("m_maxLineEdit"));
        maxSlider = panel->findChild<QSlider*>(QStringLiteral("m_maxSlider"));
        smoothEdit = panel->findChild<QLineEdit*>(QStringLiteral("m_smoothLineEdit"));
        smoothSlider = panel->findChild<QSlider*>(QStringLiteral("m_smoothSlider"));
    }
    // The panel goes before the members it was given: left to its parent host, it would be
    // destroyed after history and pens, which are declared later and so die earlier.
    ~PenEditor() override { delete panel; }

    // Types the text into the edit, replacing its text, and presses Return.
    static void TypeAndCommit(QLineEdit* edit, const char* text) {
        edit->setFocus();
        // With the whole text selected, the first key typed replaces it; without this the new
        // digits would join the old ones.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    [[nodiscard]] static const CPenStyle& Current() { return *GR_PenStyleManager::GetCurrentPenStyle(); }

    ProgramResources resources;
    MessageRecorder messages{1};
    // Declared after messages, so that the handler is taken away before the recorder it points to
    // is destroyed.
    UT_MessageHandlerScope scope{&messages};
    QWidget host;
    CPenStyleList pens;
    UT_CommandHistory history;
    CPenStyleEditorDlg* panel = nullptr;
    QLineEdit* maxEdit = nullptr;
    QSlider* maxSlider = nullptr;
    QLineEdit* smoothEdit = nullptr;
    QSlider* smoothSlider = nullptr;
};


TEST_F(PenEditor, TheMaximumEditAppliesOnReturnWithOneStepAndRaisesSmallValuesToFive) {
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(maxEdit, nullptr);
    EXPECT_EQ(maxEdit->text(), QStringLiteral("12"));
    EXPECT_EQ(panel->GetListIndex(), 0);
    TypeAndCommit(maxEdit, "120");
    EXPECT_EQ(Current().GetMaximumSize(), 120);
    EXPECT_EQ(pens.GetAt(0)->GetMaximumSize(), 120);
    ASSERT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(history.GetUndoLabel(), UT_GetLocalizedString("IDS_KWY_EDIT_PEN_COMMAND"));

    // 3 is below the smallest maximum, so the edit, the style and the step all get 5. The pen's
    // minimum of 3 stays as it was.
    TypeAndCommit(maxEdit, "3");
    EXPECT_EQ(maxEdit->text(), QStringLiteral("5"));
    EXPECT_EQ(Current().GetMaximumSize(), 5);
    EXPECT_EQ(Current().GetMinimumSize(), 3);
    EXPECT_EQ(history.GetUndoCount(), 2u);
    // The same value again is no step.
    TypeAndCommit(maxEdit, "5");
    EXPECT_EQ(history.GetUndoCount(), 2u);
    // Takes back the step from 120 to 5; had the repeated 5 been recorded, this undo would still
    // leave 5.
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Current().GetMaximumSize(), 120);
}

TEST_F(PenEditor, ASliderDragIsOneUndoStepAndKeepsTheMinimum) {
    ASSERT_NE(maxSlider, nullptr);
    // A slider shows no text: a screen reader says the caption beside it.
    EXPECT_EQ(maxSlider->accessibleName(), QStringLiteral("Size"));
    EXPECT_EQ(smoothSlider->accessibleName(), QStringLiteral("Smoothness"));
    // While the handle is down the four values change the pen but belong to one drag. The release
    // closes it, so the history gets one step from 12 to 80.
    maxSlider->setSliderDown(true);
    for (int value : {20, 40, 60, 80}) maxSlider->setValue(value);
    maxSlider->setSliderDown(false);  // emits sliderReleased
    EXPECT_EQ(Current().GetMaximumSize(), 80);
    EXPECT_EQ(Current().GetMinimumSize(), 3);
    EXPECT_EQ(pens.GetAt(0)->GetMinimumSize(), 3);
    EXPECT_EQ(panel->GetSliderState(), CPenStyleEditorDlg::kIdle);
    ASSERT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(history.GetUndoLabel(), UT_GetLocalizedString("IDS_KWY_EDIT_PEN_COMMAND"));
    // One undo leads past 60, 40 and 20 straight back to 12, and the slider follows the style.
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Current().GetMaximumSize(), 12);
    EXPECT_EQ(maxSlider->value(), 12);
    // A page step without the handle held is a step of its own.
    maxSlider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(history.GetUndoCount(), 1u);
}

TEST_F(PenEditor, DetachedTheSmoothnessIsDisabledAndEditsAreNoUndoSteps) {
    ASSERT_NE(smoothSlider, nullptr);
    EXPECT_TRUE(smoothSlider->isEnabled());
    // This notification and the one at the end of the test differ just in their last value: 0
    // detaches the panel, 1 enables the smoothness again.
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {4, false, true, 0, 0});
    EXPECT_TRUE(panel->IsDetached());
    EXPECT_FALSE(smoothSlider->isEnabled());
    EXPECT_FALSE(smoothEdit->isEnabled());
    // The current pen still takes the new maximum while the panel is detached, but the history
    // stays empty.
    TypeAndCommit(maxEdit, "40");
    EXPECT_EQ(Current().GetMaximumSize(), 40);
    EXPECT_EQ(history.GetUndoCount(), 0u);
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {4, false, true, 0, 1});
    EXPECT_TRUE(smoothSlider->isEnabled());
}

TEST_F(PenEditor, NewNamesCountOnFromATrailingNumber) {
    // A free name is kept. A taken name ending in a number above zero counts on, so Name 3 gives
    // Name 4; a taken name without a number, or ending in 0, gets a 2 appended, so Name 0 gives
    // Name 0 2.
    const struct {
        const char16_t* base;
        const char16_t* expected;
    } cases[] = {
        {u"Fresh", u"Fresh"}, {u"Name 3", u"Name 4"}, {u"Name 0", u"Name 0 2"}, {u"Broad", u"Broad 2"},
    };
    for (const auto& c : cases) EXPECT_EQ(panel->MakeUniquePenName(c.base), c.expected) << UT_CStringFromWString(c.base);
    (void)pens.InsertNew(3, 12, 2, u"Name 4", -1);
    // With Name 4 taken as well, counting goes on from 3 past 4 to the first free name.
    EXPECT_EQ(panel->MakeUniquePenName(u"Name 3"), u"Name 5");
}

TEST_F(PenEditor, RenamingInTheListRefusesAnotherPensNameAndIsOneStepOtherwise) {
    auto* list = panel->findChild<CPenSizeListBox*>(QStringLiteral("m_penList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    list->setCurrentRow(1);
    list->StartRename();
    ASSERT_NE(list->GetNameEdit(), nullptr);
    // Name 3 belongs to row 0 while row 1 is being renamed, so the commit below is refused with a
    // message.
    list->GetNameEdit()->setText(QStringLiteral("Name 3"));
    list->OnNewName();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], UT_GetLocalizedString("IDS_NAME_ALREADY_EXIST"));
    EXPECT_EQ(list->GetEditRow(), 1) << "the edit stays open";
    EXPECT_EQ(history.GetUndoCount(), 0u);

    list->GetNameEdit()->setText(QStringLiteral("Thick"));
    list->OnNewName();
    // -1 means that no row is being edited.
    EXPECT_EQ(list->GetEditRow(), -1);
    EXPECT_EQ(pens.GetAt(1)->GetName(), u"Thick");
    ASSERT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(history.GetUndoLabel(), UT_GetLocalizedString("IDS_KWY_RENAME_PEN_COMMAND"));
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(pens.GetAt(1)->GetName(), u"Broad");
}

TEST_F(PenEditor, PenRowsAreLaidOutInColumnsAndPaintedWithThePensValues) {
    // The corners are inclusive, so a row at y 16 of height 16 ends at 31. The preview is 32 by 32
    // and reaches 8 pixels above and below the row. The three value columns are 25 wide, brush and
    // eraser 16 each, and the name takes the 149 that are left between them.
    const PenListBoxItem::Layout layout = PenListBoxItem::ComputeLayout(QRect(0, 16, 300, 16));
    EXPECT_EQ(layout.preview, QRect(QPoint(4, 8), QPoint(35, 39)));
    EXPECT_EQ(layout.minimum, QRect(QPoint(40, 16), QPoint(64, 31)));
    EXPECT_EQ(layout.maximum, QRect(QPoint(65, 16), QPoint(89, 31)));
    EXPECT_EQ(layout.smoothing, QRect(QPoint(90, 16), QPoint(114, 31)));
    EXPECT_EQ(layout.name, QRect(QPoint(115, 16), QPoint(263, 31)));
    EXPECT_EQ(layout.brush, QRect(QPoint(264, 16), QPoint(279, 31)));
    EXPECT_EQ(layout.eraser, QRect(QPoint(280, 16), QPoint(295, 31)));

    auto* list = panel->findChild<CPenSizeListBox*>(QStringLiteral("m_penList"));
    ASSERT_NE(list, nullptr);
    list->resize(320, 80);
    // The viewport is grabbed, not the whole list, because visualItemRect counts in viewport
    // coordinates.
    const QImage shown = list->viewport()->grab().toImage();
    // The grid's left edge of the first row is grey.
    EXPECT_EQ(shown.pixel(list->visualItemRect(list->item(0)).bottomLeft()), qRgb(128, 128, 128));
    EXPECT_EQ(list->visualItemRect(list->item(0)).height(), PenListBoxItem::kRowHeight);
}

}  // namespace penstyleeditor_tests
