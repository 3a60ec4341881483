// The art library's panel and organizer as the application uses them: one panel per built
// layout, bound to the document's project and placed where the layout has room for it; the
// organizer runs modally over the main window and changes nothing of the application.
#include "app/JyxApplication.h"
#include "app/JyxMainWindow.h"
#include "app/WqApplication.h"
#include "tests/app/AppTestSupport.h"

#include "library/TB_ArtLibrary.h"
#include "library/TB_ArtLibraryOrganizer.h"
#include "scene/CAnimationSetObj.h"
#include "scene/document/JyxDocument.h"

#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_MessageHandlerScope.h"
#include "tests/support/MessageRecorder.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ArtLibrary : public AppProjectTest {
protected:

    [[nodiscard]] TB_ArtLibrary* Panel() const { return qobject_cast<TB_ArtLibrary*>(application->GetArtLibraryPanel()); }

    MessageRecorder recorder;
};

TEST_F(ArtLibrary, EachLayoutBuildMakesAPanelBoundToTheDocumentsProject) {
    const UT_MessageHandlerScope scope(&recorder);
    QPointer<TB_ArtLibrary> first = Panel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetProject(), application->GetDocument()->GetAnimationSet());
    EXPECT_EQ(first->GetDrawingToolManager(), application->GetDrawingToolManager());
    // The second level's layout has no place for it: the main window keeps it hidden.
    EXPECT_EQ(first->parentWidget(), application->GetMainWindow());
    EXPECT_FALSE(application->IsArtLibraryVisible());

    // The third level's layout shows a new panel in its frame; the old one is gone.
    application->SetUserLevel(3);
    application->BuildLayout();
    QPointer<TB_ArtLibrary> second = Panel();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(second->GetProject(), application->GetDocument()->GetAnimationSet());
    ASSERT_NE(second->parentWidget(), nullptr);
    EXPECT_EQ(second->parentWidget()->objectName(), QStringLiteral("artLib"));
    EXPECT_FALSE(second->isHidden());  // shown with its side-panel page
    EXPECT_EQ(second->GetSelectionLabel(), nullptr);
    second->UpdateAll();

    // A new document gets a panel of its own.
    const JyxDocument* before = application->GetDocument();
    application->OnFileNew();
    ASSERT_TRUE(RunUntil([&] { return application->GetDocument() != nullptr && application->GetDocument() != before; }));
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Panel()->GetProject(), application->GetDocument()->GetAnimationSet());
    application->SetUserLevel(2);
    EXPECT_TRUE(recorder.texts.empty());
}

TEST_F(ArtLibrary, TheOrganizerRunsModallyOverTheMainWindowAndChangesNothing) {
    const UT_MessageHandlerScope scope(&recorder);
    const JyxDocument* document = application->GetDocument();
    const QWidget* panel = application->GetArtLibraryPanel();
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* organizer = qobject_cast<TB_ArtLibraryOrganizer*>(QApplication::activeModalWidget());
        if (organizer == nullptr) return;
        poll.stop();
        seen = organizer->parentWidget() == application->GetMainWindow() && organizer->isModal();
        auto* buttons = organizer->findChild<QDialogButtonBox*>();
        QPushButton* close = buttons != nullptr ? buttons->button(QDialogButtonBox::Close) : nullptr;
        if (close != nullptr) close->click();
        else organizer->reject();
    });
    poll.start(20);
    application->OnOpenLibraryOrganizer();
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(application->GetDocument(), document);
    EXPECT_EQ(application->GetArtLibraryPanel(), panel);
    EXPECT_TRUE(application->findChildren<TB_ArtLibraryOrganizer*>().isEmpty());
    EXPECT_TRUE(recorder.texts.empty());
}

}  // namespace
