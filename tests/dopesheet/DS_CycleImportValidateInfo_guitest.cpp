// The advanced cycle, import, validate-drawings dialogs and the element information tab over
// their real forms: the counts of a cycle, the import codes and scales, the check list of
// template drawings, and the tab's one-step slider drag.
#include "tests/dopesheet/DopeSheetCellEditSupport.h"

#include "editing/DS_AdvancedColumnateDlg.h"
#include "dopesheet/DS_ElementInfoTabDlg.h"
#include "dopesheet/DS_ImportDialogs.h"
#include "editing/DS_ValidateDrawingsDlg.h"

#include "commands/DC_UpdateElementCommand.h"
#include "drawing/GR_BitmapDrawingObj.h"
#include "gui/UI_OKCancelButtons.h"
#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_MediaManager.h"
#include "scene/TB_Node.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"

#include "platform/UT_ComplexCommand.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

// Dialogs are worked through their form's widgets, found by object name, so the signals run as
// they do for a user. The cycle tests share one path: add a level, open the dialog on its row,
// fill in fields through the helpers, then read the counts or accept.
class CycleImportValidateTest : public DopeSheetCellEditTest {
protected:
    // The global current cell on the first row at the frame; a dialog of the cycle over it.
    std::unique_ptr<DS_AdvancedColumnateDlg> CycleDialog(int frame = 0) {
        // The current cell must be in place before the dialog is made, since the dialog is built
        // over it; a level therefore has to be added to the scene before this is called.
        AS_CellIteratorObservable::GetGlobal().Reset(scene, scene->GetCompositionOrder());
        Select(frame, 0, frame, 0);
        return std::make_unique<DS_AdvancedColumnateDlg>(AS_CellIteratorObservable::GetGlobal(), &project, nullptr);
    }
    // QLineEdit does not emit editingFinished for setText, so it is sent by hand; without it the
    // dialog would not take up the text.
    static void Type(DS_AdvancedColumnateDlg& dialog, const char* edit, const char* text) {
        dialog.FindWidget<QLineEdit>(edit)->setText(QString::fromLatin1(text));
        emit dialog.FindWidget<QLineEdit>(edit)->editingFinished();
    }
    // A click emits the clicked signal too, which a mere setChecked would not.
    static void Loop(DS_AdvancedColumnateDlg& dialog, const char* button) {
        dialog.FindWidget<QRadioButton>(button)->click();
    }
    // Slider positions count from 0: value 3 is the fourth drawing, and the name "3" stands at
    // position 2.
    static void To(DS_AdvancedColumnateDlg& dialog, int value) {
        dialog.FindWidget<QSlider>("m_toSlider")->setValue(value);
    }
};

TEST_F(CycleImportValidateTest, AdvancedCycleCountsPassesLoopsAndFrames) {
    AddNamedLevel(u"A", 4);
    {
        auto dialog = CycleDialog();
        ASSERT_EQ(dialog->GetTotalDrawings(), 4);
        Type(*dialog, "m_exposeEachEdit", "2");
        Type(*dialog, "m_exposeLastEdit", "3");
        EXPECT_EQ(dialog->GetFrameCount(), 3);  // the same drawing first and last
        Loop(*dialog, "m_forwardBackwardRadioButton");
        // Going back and forth over one drawing is still a pass of one, where the rule for several
        // drawings, twice the number less two, would give 0.
        EXPECT_EQ(dialog->GetDrawingsPerPass(), 1);
    }
    {
        auto dialog = CycleDialog();
        To(*dialog, 3);
        Type(*dialog, "m_exposeEachEdit", "2");
        Type(*dialog, "m_exposeLastEdit", "2");
        Loop(*dialog, "m_continuousRadioButton");
        Type(*dialog, "m_loopCountEdit", "3");
        // Three drawings for 2 frames each and the last for 2 make 3 * 2 + 2 = 8 frames a pass,
        // and three loops make 24. The edit for the frame count follows the loop count.
        EXPECT_EQ(dialog->GetPassLength(), 8);
        EXPECT_EQ(dialog->GetFrameCount(), 24);
        EXPECT_EQ(dialog->FindWidget<QLineEdit>("m_loopCountEdit")->text(), QStringLiteral("3"));
        EXPECT_EQ(dialog->FindWidget<QLineEdit>("m_frameCountEdit")->text(), QStringLiteral("24"));

        // 20 frames hold two whole passes of 8, and the remaining 4 frames are kept, so the frame
        // count stays 20 while the loop count says 2.
        Type(*dialog, "m_frameCountEdit", "20");
        EXPECT_EQ(dialog->GetLoopCount(), 2);
        EXPECT_EQ(dialog->GetFrameCount(), 20);
        // 5 frames are less than one pass, so the request is raised to a full loop of 8.
        Type(*dialog, "m_frameCountEdit", "5");
        EXPECT_EQ(dialog->GetLoopCount(), 1);
        EXPECT_EQ(dialog->GetFrameCount(), 8);

        Loop(*dialog, "m_forwardBackwardRadioButton");
        // Four drawings there and back run 1 2 3 4 3 2, six in all; the two ends are not repeated,
        // so that joined passes do not hold them twice.
        EXPECT_EQ(dialog->GetDrawingsPerPass(), 6);
    }
}

TEST_F(CycleImportValidateTest, AdvancedCycleRefusesUnknownNamesAndKeepsOkOffForAnEmptyPass) {
    AddNamedLevel(u"A", 4);
    auto dialog = CycleDialog();
    Type(*dialog, "m_toNameEdit", "3");
    EXPECT_EQ(dialog->FindWidget<QSlider>("m_toSlider")->value(), 2);
    // An unknown name gives a message and leaves the slider at the last good drawing, but the
    // typed text stays for the user to correct.
    Type(*dialog, "m_toNameEdit", "Nine");
    ASSERT_EQ(messages.texts.size(), 1U);
    EXPECT_EQ(messages.texts[0], Label("IDS_ELEMENT_INFO_NOT_FOUND"));
    EXPECT_EQ(dialog->FindWidget<QSlider>("m_toSlider")->value(), 2);
    EXPECT_EQ(dialog->FindWidget<QLineEdit>("m_toNameEdit")->text(), QStringLiteral("Nine"));

    // One drawing held for no frame: no pass, and no division by it.
    To(*dialog, 0);
    // With a single drawing the last exposure is the whole pass, so 0 makes the pass length 0. The
    // frame count typed next would be divided by it.
    Type(*dialog, "m_exposeLastEdit", "0");
    Loop(*dialog, "m_continuousRadioButton");
    Type(*dialog, "m_frameCountEdit", "20");
    EXPECT_EQ(dialog->GetPassLength(), 0);
    EXPECT_FALSE(dialog->FindWidget<UI_OKCancelButtons>("m_OKCancelButtons")->GetOKButton()->isEnabled());
    // One frame is enough for a pass, and OK comes back without the dialog being reopened.
    Type(*dialog, "m_exposeLastEdit", "1");
    EXPECT_TRUE(dialog->FindWidget<UI_OKCancelButtons>("m_OKCancelButtons")->GetOKButton()->isEnabled());
}

TEST_F(CycleImportValidateTest, AdvancedCycleOkAppliesTheCycleAsOneUndoStep) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 4);
    auto dialog = CycleDialog();
    To(*dialog, 3);
    Type(*dialog, "m_exposeEachEdit", "2");
    Type(*dialog, "m_exposeLastEdit", "2");
    dialog->Accept();
    EXPECT_EQ(dialog->GetResultCode(), 1);
    // One pass with every drawing on twos: the row grows from four frames to eight. The Undo below
    // also has to take away the four added frames.
    EXPECT_EQ(Cells(*a), "1 1 2 2 3 3 4 4 ");
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_AC_ADVANCED_COLUMNATE_UNDO_LABEL"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Cells(*a), "1 2 3 4 ");
}

TEST_F(CycleImportValidateTest, AnElementWithoutDrawingsLeavesOnlyCancel) {
    auto level = AS_VectorGraphicLevelObj::Create(u"Empty", scene->NewLevelId());
    (void)scene->AddLevel(std::move(level));
    auto dialog = CycleDialog();
    EXPECT_EQ(dialog->GetTotalDrawings(), 0);
    EXPECT_FALSE(dialog->FindWidget<QSlider>("m_fromSlider")->isEnabled());
    EXPECT_FALSE(dialog->FindWidget<UI_OKCancelButtons>("m_OKCancelButtons")->GetOKButton()->isEnabled());
    // Accept is called past the disabled button, and must still record nothing.
    dialog->Accept();
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(CycleImportValidateTest, VectorizeFiltersAndThresholds) {
    DS_ImportVectorizeDlg dialog(nullptr);
    EXPECT_EQ(dialog.GetFilter(), 1);
    EXPECT_EQ(dialog.GetThreshold(), 178);  // 70 %
    // Every code is a different single bit. The check is for equality, so choosing a filter
    // replaces the one before instead of being combined with it.
    for (const auto& [button, code] : {std::pair{"m_noFilterButton", 1}, std::pair{"m_mean5Button", 2},
                                       std::pair{"m_mean9Button", 4}, std::pair{"m_highpassButton", 32},
                                       std::pair{"m_sharpeningButton", 128}}) {
        dialog.FindWidget<QRadioButton>(button)->click();
        EXPECT_EQ(dialog.GetFilter(), code) << button;
    }
    // 70 percent of 255 is 178.5 and the fraction is dropped. Plain integer arithmetic would not
    // pass here: 100 * 255 / 100 is 255 and 20 * 255 / 100 is 51, while 254 and 50 are expected.
    for (const auto& [percent, byte] : {std::pair{70, 178}, std::pair{50, 127}, std::pair{100, 254}, std::pair{20, 50},
                                        std::pair{0, 0}})
        EXPECT_EQ(DS_ImportVectorizeDlg::ThresholdByte(percent), byte) << percent;

    auto* threshold = dialog.FindWidget<QSpinBox>("m_thresholdEdit");
    // A spin box clamps values to its range, so the range has to be widened before 150 can get as
    // far as Accept.
    threshold->setRange(-10, 200);  // as a form of another edition could allow
    threshold->setValue(150);
    dialog.Accept();
    ASSERT_EQ(messages.texts.size(), 1U);
    EXPECT_EQ(messages.texts[0], Label("IDS_INVALID_THRESHOLD"));
    EXPECT_NE(dialog.GetResultCode(), 1);
    // The refusal leaves the dialog usable: a valid value is then accepted, and 100 itself still
    // counts as valid.
    threshold->setValue(100);
    dialog.Accept();
    EXPECT_EQ(dialog.GetResultCode(), 1);
}

TEST_F(CycleImportValidateTest, ImageScalingChoices) {
    DS_ImportImageDlg dialog(&project, nullptr);
    EXPECT_EQ(dialog.GetScaling(), 0);
    EXPECT_FALSE(dialog.FindWidget<QLineEdit>("m_dpiEdit")->isEnabled());
    EXPECT_DOUBLE_EQ(dialog.GetDpi(), 150.0);
    // One row of the table: the chosen scaling id, the image size in pixels, the texts of the
    // three fields, and the two scales expected from them.
    struct Case {
        int id;
        int width;
        int height;
        const char* dpi;
        const char* h;
        const char* v;
        double x;
        double y;
    };
    // Id 2 goes by the image's shape: 800 x 600 gives 1, and 1000 x 500 gives (1000 / 500) / (800
    // / 600) = 1.5. Id 3 goes by resolution: 1800 / 150 = 12, and 12 / 24 = 0.5; a resolution of 0
    // leaves the scales as they came in. Id 4 divides the typed sizes by 24, so 48 gives 2 and 12
    // gives 0.5, and a size of 0 takes over the other side's scale.
    const Case cases[] = {
        Case{2, 800, 600, "150", "24", "24", 1.0, 1.0},
        Case{2, 1000, 500, "150", "24", "24", 1.5, 1.5},
        Case{3, 1800, 600, "150", "24", "24", 0.5, 0.5},
        Case{3, 1800, 600, "0", "24", "24", 0.7, 0.7},
        Case{4, 800, 600, "150", "0", "48", 2.0, 2.0},
        Case{4, 800, 600, "150", "12", "0", 0.5, 0.5},
        Case{4, 800, 600, "150", "12", "48", 0.5, 2.0},
        Case{1, 640, 200, "150", "24", "24", 1.0, 1.0},
    };
    for (const Case& c : cases) {
        // The buttons are numbered one above the ids, so id 2 is radioButton3.
        dialog.FindWidget<QRadioButton>(("radioButton" + std::to_string(c.id + 1)).c_str())->click();
        EXPECT_EQ(dialog.FindWidget<QLineEdit>("m_dpiEdit")->isEnabled(), c.id == 3);
        EXPECT_EQ(dialog.FindWidget<QLineEdit>("m_vScaleEdit")->isEnabled(), c.id == 4);
        dialog.FindWidget<QLineEdit>("m_dpiEdit")->setText(QString::fromLatin1(c.dpi));
        dialog.FindWidget<QLineEdit>("m_hScaleEdit")->setText(QString::fromLatin1(c.h));
        dialog.FindWidget<QLineEdit>("m_vScaleEdit")->setText(QString::fromLatin1(c.v));
        // A start value that the computed cases never give, so scales left untouched can be told
        // from scales set to 1.
        double x = 0.7;
        double y = 0.7;
        dialog.ComputeScales(c.width, c.height, x, y);
        EXPECT_DOUBLE_EQ(x, c.x) << c.id << " " << c.width;
        EXPECT_DOUBLE_EQ(y, c.y) << c.id << " " << c.width;
    }
}

TEST_F(CycleImportValidateTest, ImageScalingIsOneComplexCommandOfThreeElementUpdates) {
    auto level = AS_BitmapLevelObj::Create(u"Photo", scene->NewLevelId());
    AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(u"1");
    // The bitmap is 1000 x 500, the size that gives 1.5 under id 2 in the test above.
    drawing->SetDrawing(GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(
        std::make_unique<BM_KwyBitmap>(std::make_unique<BM_PixelMap<BM_PixelRgb24>>(1000, 500))));
    level->SetCells(drawing->GetId(), 0, 1);
    AS_BitmapLevelObj* photo = level.get();
    (void)scene->AddLevel(std::move(level));
    AS_CellIteratorObservable::GetGlobal().Reset(scene, scene->GetCompositionOrder());
    Select(0, 0, 0, 0);

    DS_ImportImageDlg dialog(&project, nullptr);
    EXPECT_EQ(dialog.CreateScalingCommand(AS_CellIteratorObservable::GetGlobal()), nullptr);  // id 0
    dialog.SetScaling(2);
    // Creating the command already scales the element, as the 1.5 checked below shows before
    // anything is executed. What comes back is the undo, owned by this pointer; complex just looks
    // into it.
    std::unique_ptr<UT_Command> undo = dialog.CreateScalingCommand(AS_CellIteratorObservable::GetGlobal());
    auto* complex = dynamic_cast<UT_ComplexCommand*>(undo.get());
    ASSERT_NE(complex, nullptr);
    ASSERT_EQ(complex->GetCount(), 3U);
    // The order counts as well as the kinds, since each entry is compared with the command at the
    // same place.
    const std::int32_t kinds[] = {16, 14, 13};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto* update = dynamic_cast<const DC_UpdateElementCommand*>(complex->GetCommand(i));
        ASSERT_NE(update, nullptr);
        EXPECT_EQ(update->GetKind(), kinds[i]);
    }
    EXPECT_DOUBLE_EQ(photo->GetScaleFactorX(), 1.5);
    EXPECT_DOUBLE_EQ(photo->GetScaleFactorY(), 1.5);
    // The context is put back before the command runs; executing it then returns both factors from
    // 1.5 to 1.
    complex->RestoreContext();
    (void)complex->Execute();
    EXPECT_DOUBLE_EQ(photo->GetScaleFactorX(), 1.0);
    EXPECT_DOUBLE_EQ(photo->GetScaleFactorY(), 1.0);
}

TEST_F(CycleImportValidateTest, ValidateListMarksModifiedAndNewDrawingsAndCancelKeepsTheFlags) {
    TB_Node walk(UT_UniqueId(1, 1), u"Walk cycle", u"Global/Walk cycle", true);
    // The node keeps its first id, by which entries refer to it, while its unique id now serves as
    // the current version. An entry that still carries the older (1, 1) is therefore out of date.
    walk.SetUniqueId(UT_UniqueId(1, 9));  // changed in the library since
    // The manager is given the address of a local object, so the node is unregistered again before
    // the test ends.
    ASSERT_TRUE(project.GetMediaManager()->RegisterTemplateNode(&walk));
    DC_TemplateDrawingList entries;
    const auto add = [&](int id, const char16_t* name, bool modified, bool isNew, UT_UniqueId version) {
        DC_TemplateDrawingEntry entry;
        entry.templateId = walk.GetFirstId();
        entry.templateVersion = version;
        entry.drawingName = name;
        entry.elementName = u"Hero";
        entry.modified = modified;
        entry.isNew = isNew;
        // Each entry starts with the flag on, even those whose box the dialog shows unticked. That
        // is how the test can tell whether Cancel wrote the boxes back.
        entry.update = true;
        entries.emplace(std::make_pair(1, id), entry);
    };
    // The four cases are: changed in the scene, changed in the library (version (1, 1) against (1,
    // 9)), new and without a version, and up to date. The second part of the key numbers them, and
    // the rows follow that order.
    add(1, u"1", true, false, walk.GetUniqueId());
    add(2, u"2", false, false, UT_UniqueId(1, 1));
    add(3, u"3", false, true, UT_UniqueId());
    add(4, u"4", false, false, walk.GetUniqueId());
    {
        DS_ValidateDrawingsDlg dialog(entries, project.GetMediaManager(), nullptr);
        QTreeWidget* list = dialog.GetList();
        ASSERT_EQ(list->topLevelItemCount(), 4);
        // A drawing changed in the scene or newly made starts unticked, so that accepting the
        // defaults does not replace that work. A change in the library alone leaves the box
        // ticked.
        const struct {
            const char* first;
            const char* second;
            bool checked;
        } expected[] = {{"1 (Modified)", "Hero in Walk cycle", false},
                        {"2", "Hero in Walk cycle (Modified)", true},
                        {"3", "Hero in Walk cycle (New)", false},
                        {"4", "Hero in Walk cycle", true}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(list->topLevelItem(i)->text(0), QString::fromLatin1(expected[i].first));
            EXPECT_EQ(list->topLevelItem(i)->text(1), QString::fromLatin1(expected[i].second));
            EXPECT_EQ(list->topLevelItem(i)->checkState(0) == Qt::Checked, expected[i].checked) << i;
        }
        dialog.Reject();
        for (const auto& [key, entry] : entries) EXPECT_TRUE(entry.update);
    }
    {
        DS_ValidateDrawingsDlg dialog(entries, project.GetMediaManager(), nullptr);
        dialog.FindWidget<QPushButton>("m_clearAllButton")->click();
        // Row 2 is the entry with key (1, 3), as rows count from 0 and keys from 1. Accept then
        // writes the boxes into the caller's list, turning the others off.
        dialog.GetList()->topLevelItem(2)->setCheckState(0, Qt::Checked);
        dialog.Accept();
        EXPECT_FALSE(entries.at({1, 1}).update);
        EXPECT_TRUE(entries.at({1, 3}).update);
        EXPECT_FALSE(dialog.IsUpdateColors());
    }
    (void)project.GetMediaManager()->UnregisterTemplateNode(walk.GetId());
}

TEST_F(CycleImportValidateTest, InfoTabSliderDragIsOneStepThatUndoesToTheDrawingBefore) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 5, 2);  // 1 1 2 2 3 3 4 4 5 5
    AS_CellIteratorObservable::GetGlobal().Reset(scene, scene->GetCompositionOrder());
    DS_ElementInfoTabDlg tab(&project, nullptr);
    Select(0, 0, 0, 0);
    EXPECT_FALSE(tab.GetSlider()->isEnabled());  // inactive
    tab.SetActive(true);
    // Six entries for five drawings: the drawings begin at index 1, so drawing "1" is slider value
    // 1.
    ASSERT_EQ(tab.GetNameList().size(), 6U);
    EXPECT_TRUE(tab.GetSlider()->isEnabled());
    EXPECT_EQ(tab.GetSlider()->value(), 1);
    EXPECT_EQ(tab.GetCount(), 2);

    QSlider* slider = tab.GetSlider();
    // While the slider is down, each new value changes the cells at once without touching the
    // history; letting go turns the whole drag into one step.
    slider->setSliderDown(true);
    // The drag passes 5 and comes back to 3, so an undo that remembered just the last change would
    // land on drawing 5 instead of drawing 1.
    for (int value : {2, 3, 4, 5, 3}) slider->setValue(value);
    EXPECT_EQ(Cells(*a).substr(0, 4), "3 3 ");
    EXPECT_TRUE(History().IsUndoEmpty());
    slider->setSliderDown(false);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_RENAME_CELL"));
    // One frame was selected, but both frames of its run changed, and no other run moved.
    EXPECT_EQ(Cells(*a), "3 3 2 2 3 3 4 4 5 5 ");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Cells(*a), "1 1 2 2 3 3 4 4 5 5 ");
}

TEST_F(CycleImportValidateTest, InfoTabNamesFramesAndRefusesUnknownDrawings) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 5, 2);
    AS_CellIteratorObservable::GetGlobal().Reset(scene, scene->GetCompositionOrder());
    DS_ElementInfoTabDlg tab(&project, nullptr);
    tab.SetActive(true);
    Select(4, 0, 5, 0);
    // Sent explicitly so that the tab reads the new selection before its labels are compared.
    // Frames 4 and 5 are shown as 5 and 6, counted from 1.
    AS_CellIteratorObservable::GetGlobal().NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
    EXPECT_EQ(tab.findChild<QLabel*>(QStringLiteral("frameNb"))->text(),
              UT_QStringFromWString(UT_FormatWString(Label("IDS_ELEMENT_INFO_FRAME_LABEL_MULTI"), 5, 6)));
    EXPECT_EQ(tab.findChild<QLabel*>(QStringLiteral("elementName"))->text(), QStringLiteral("A"));

    tab.GetNameEdit()->setText(QStringLiteral("Nine"));
    emit tab.GetNameEdit()->editingFinished();
    ASSERT_EQ(messages.texts.size(), 1U);
    EXPECT_EQ(messages.texts[0], Label("IDS_ELEMENT_INFO_NOT_FOUND"));
    // Unlike the cycle dialog, the tab puts back the name of the drawing that is there: frames 4
    // and 5 hold drawing 3.
    EXPECT_EQ(tab.GetNameEdit()->text(), QStringLiteral("3"));

    // An empty name is a valid entry here and empties the selected cells in place, with the later
    // ones staying where they are. It is recorded under the same label as a change of drawing.
    tab.GetNameEdit()->setText(QString());
    emit tab.GetNameEdit()->editingFinished();
    EXPECT_EQ(Cells(*a), "1 1 2 2 - - 4 4 5 5 ");
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_RENAME_CELL"));
}

TEST_F(CycleImportValidateTest, TemplateUpdateListsTheSelectedTemplateDrawingsOnceEach) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 3, 2);  // 1 1 2 2 3 3
    const UT_UniqueId source(1, 1);
    const UT_UniqueId version(1, 9);
    a->FindDrawingByName(u"1")->SetUniqueIds(UT_UniqueId(2, 1), source, version);
    // No version is given for drawing 2, and that is what makes its entry count as new further
    // down.
    a->FindDrawingByName(u"2")->SetUniqueIds(UT_UniqueId(2, 2), source, UT_UniqueId());
    AS_CellIteratorObservable::GetGlobal().Reset(scene, scene->GetCompositionOrder());
    // Frames 0 to 3 hold 1 1 2 2, so each drawing is met twice and still has to be listed once.
    Select(0, 0, 3, 0);
    DC_TemplateDrawingUpdate update(&project, AS_CellIteratorObservable::GetGlobal(), {{3, 0}});
    DC_TemplateDrawingList list;
    update.FillList(list);
    ASSERT_EQ(list.size(), 2U);  // drawing 3 came from no template
    const DC_TemplateDrawingEntry& first = list.begin()->second;
    EXPECT_EQ(first.drawingName, u"1");
    EXPECT_EQ(first.elementName, u"A");
    EXPECT_EQ(first.templateId, source);
    EXPECT_EQ(first.templateVersion, version);
    EXPECT_FALSE(first.isNew);
    EXPECT_TRUE(std::next(list.begin())->second.isNew);
    // No template node is registered in this test, and Perform hands back no command.
    EXPECT_EQ(update.Perform(list, false), nullptr);
}
