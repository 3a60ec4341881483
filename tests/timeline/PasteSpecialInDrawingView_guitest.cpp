// Paste special in the real drawing view, with the dialog maker the application installs at
// start-up: the tool manager is handed the timeline's paste-special dialog in the canvas
// views' kind, parented to nothing but usable, and runs it.
#include "timeline/TL_PasteSpecialDlg.h"

#include "render/views/CCanvasView.h"
#include "render/views/CDrawingView.h"
#include "tests/render/views/ViewTestSupport.h"
#include "tests/support/HostedDrawingView.h"

#include "gui/UI_OKCancelButtons.h"

#include "tests/platform/ResourceTestRoot.h"
#include "tests/timeline/TimelineTestResources.h"
#include "tests/scene/ProjectTestSupport.h"

#include "persistence/DB_MemFile.h"
#include "persistence/PL_Clipboard.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

// The drawing view's tool manager as far as paste special goes: runs the dialog it is handed
// and accepts it with the drawings box checked.
class PasteSpecialManager : public QObject, public NullToolManager {
    Q_OBJECT
public:
    TL_PasteSpecialKind kind = TL_PasteSpecialKind::CutSpecial;
    int made = 0;
    int result = -1;
    DS_PasteOptions chosen;

public slots:
    void OnEditPasteSpecial(UT_Dialog* dialog) {
        auto* pasteSpecial = dynamic_cast<TL_PasteSpecialDlg*>(dialog);
        if (pasteSpecial == nullptr) return;
        ++made;
        kind = pasteSpecial->GetKind();
        pasteSpecial->SetOptions(DS_PasteOptions::InitForTimeline());
        QTimer::singleShot(0, [pasteSpecial] {
            if (QCheckBox* drawing = pasteSpecial->GetBox(TL_PasteSpecialDlg::Box::Drawing)) drawing->setChecked(true);
            auto* buttons = pasteSpecial->GetDialog()->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
            if (buttons != nullptr) QTest::mouseClick(buttons->GetOKButton(), Qt::LeftButton);
        });
        result = dialog->DoModal();
        chosen = pasteSpecial->GetOptions();
    }
};

class PasteSpecialInDrawingViewTest : public ProjectTest {
protected:
    PasteSpecialInDrawingViewTest() {
        CopyTimelineResources(root, {"forms/TL_PasteSpecialDlg.ui", "English.lproj/TL_Strings.strings",
                                     "English.lproj/UI_Strings.strings"});
        project.CreateDefaultPalette();
        (void)project.CreateBaseScene(u"Scene 1");
        SetCurrentAnimationSet(&project);
        TL_InstallPasteSpecialDialogMaker();
    }
    ~PasteSpecialInDrawingViewTest() override {
        CCanvasView_SetPasteSpecialDialogMaker(nullptr);
        SetCurrentAnimationSet(nullptr);
    }

    ResourceTestRoot root;
    CAnimationSetObj project;
};

TEST_F(PasteSpecialInDrawingViewTest, PasteSpecialOpensTheTimelineDialogInThePasteKind) {
    FakeCommandServices services;
    ServicesScope scope(&services);
    PasteSpecialManager manager;
    CDrawingView view(&project);
    HostedDrawingView hosted(&manager, &view, {320, 240});
    ASSERT_TRUE(hosted.WaitExposed());
    DB_MemFile cells;
    cells.Write("c", 1);
    ASSERT_TRUE(PL_Clipboard::SetData(cells, u"Some Cells"));
    view.OnEditPasteSpecial();
    EXPECT_EQ(manager.made, 1);
    EXPECT_EQ(manager.kind, TL_PasteSpecialKind::PasteSpecial);
    EXPECT_EQ(manager.result, 1);
    EXPECT_EQ(manager.chosen.drawingMode, 1);
    EXPECT_TRUE(manager.chosen.drawingTiming);
}

}  // namespace

#include "PasteSpecialInDrawingView_guitest.moc"
