// The scene's commands on the real main window, with the keyboard in the Drawing or the Camera
// view as a new user leaves it after drawing or moving things: Edit › Elements and View › Dope
// Sheet reach the exposure sheet the window shows, add to the current scene without a word and
// are greyed only where they cannot apply.
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "app/JyxPanelBuilder.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/MessageRecorder.h"

#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "gui/command/FocusSniffer.h"
#include "gui/command/GUT_CommandRoute.h"
#include "render/views/CScrollDrawView.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"

#include "platform/UT_MessageHandlerScope.h"

#include <QtGui/QAction>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

class SceneCommandsFromAnyView : public AppProjectTest {
protected:
    void SetUp() override {
        AppProjectTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(ShowTheMainWindowActive(*application));
        ASSERT_TRUE(RunUntil([&] {
            return ViewCanvasHost(*application, JyxApplication::kDrawingView) != nullptr &&
                   ViewCanvasHost(*application, JyxApplication::kCameraView) != nullptr;
        }));
    }

    [[nodiscard]] CDopeSheetObj* Scene() const {
        return application->GetDocument()->GetAnimationSet()->GetCurrentScene();
    }
    // The number of the scene's elements of the kind.
    [[nodiscard]] int CountOf(std::int32_t kind) const {
        const AS_CompositionOrder* order = Scene()->GetCompositionOrder();
        int count = 0;
        for (std::int32_t i = 0; i < order->GetCount(); ++i)
            if (const AS_DopeSheetLevelObj* level = order->GetLevelAt(i); level != nullptr && level->GetKind() == kind)
                ++count;
        return count;
    }
    // Gives the view's canvas the keyboard, as a click on it does; the route starts there.
    void Focus(JyxApplication::ViewWindow view) const {
        QWidget* canvas = ViewCanvasHost(*application, view)->GetCanvasWidget();
        canvas->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(GUT_GetFocusWidget(), canvas);
    }
    [[nodiscard]] bool Enabled(const char* id) const {
        const QAction* item = MenuItem(id);
        return item != nullptr && item->isEnabled();
    }
};

TEST_F(SceneCommandsFromAnyView, TheElementsMenuAddsToTheCurrentSceneWithTheDrawingOrCameraViewFocused) {
    ASSERT_EQ(application->GetUserLevel(), WqApplication::kStartLevel);
    EXPECT_EQ(GUT_GetSceneCommandTarget(), application->GetPanelBuilder().GetExposureSheet());
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    struct Case {
        const char* id;
        std::int32_t kind;
    };
    const Case adds[] = {
        {"dopeSheetAddPegElement", AS_DopeSheetLevelObj::kPeg},
        {"dopeSheetAddCameraElement", AS_DopeSheetLevelObj::kCamera},
        {"dopeSheetAddVectorElement", AS_DopeSheetLevelObj::kVectorDrawing},
        {"dopeSheetAddSoundElement", AS_DopeSheetLevelObj::kSound},
        {"dopeSheetAddColorFxElement", AS_DopeSheetLevelObj::kEffect},
    };
    for (const JyxApplication::ViewWindow view : {JyxApplication::kDrawingView, JyxApplication::kCameraView}) {
        for (const Case& c : adds) {
            SCOPED_TRACE(std::string(c.id) + (view == JyxApplication::kDrawingView ? " from the Drawing view"
                                                                                   : " from the Camera view"));
            ASSERT_NO_FATAL_FAILURE(Focus(view));
            const int before = CountOf(c.kind);
            ASSERT_NO_FATAL_FAILURE(Choose(c.id));
            EXPECT_EQ(CountOf(c.kind), before + 1);
        }
    }
    // Adding says nothing: the new elements take their places beside the current one.
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.size();
}

TEST_F(SceneCommandsFromAnyView, ItemsAreGreyedOnlyWhereTheyCannotApply) {
    ASSERT_NO_FATAL_FAILURE(Focus(JyxApplication::kDrawingView));
    // A new project's one drawing element can neither go nor hide: the scene keeps one shown.
    EXPECT_FALSE(Enabled("dopeSheetDeleteElement"));
    EXPECT_FALSE(Enabled("dopeSheetHideElement"));
    for (const char* id : {"dopeSheetAddElement", "dopeSheetAddVectorElement", "dopeSheetAddImageElement",
                           "dopeSheetAddSoundElement", "dopeSheetAddPegElement", "dopeSheetAddCameraElement",
                           "dopeSheetAddMediaElement", "dopeSheetAddColorFxElement", "dopeSheetRenameElement",
                           "dopeSheetCloneElement", "dopeSheetShowThumbnails",
                           "dopeSheetShowElementNames", "dopeSheetExposureWithText", "dopeSheetShowLightTable",
                           "dopeSheetShowElementList"})
        EXPECT_TRUE(Enabled(id)) << id;
    ASSERT_NO_FATAL_FAILURE(Choose("dopeSheetAddVectorElement"));
    ASSERT_NO_FATAL_FAILURE(Focus(JyxApplication::kDrawingView));
    EXPECT_TRUE(Enabled("dopeSheetDeleteElement"));
    EXPECT_TRUE(Enabled("dopeSheetHideElement"));

    // View › Dope Sheet › Show Thumbnails acts on the sheet the window shows and checks.
    const DS_DopeSheetViewImpl& sheet = application->GetPanelBuilder().GetExposureSheet()->GetImpl();
    const bool thumbnails = sheet.GetShowThumbnails();
    ASSERT_NO_FATAL_FAILURE(Choose("dopeSheetShowThumbnails"));
    EXPECT_NE(sheet.GetShowThumbnails(), thumbnails);
    EXPECT_EQ(MenuItem("dopeSheetShowThumbnails")->isChecked(), !thumbnails);
}

// Edit › Sound reaches the sheet too: on a new sound element, with the keyboard in either view,
// Import Sound and Apply Lip-Sync are enabled, and the commands that need a clip are greyed.
TEST_F(SceneCommandsFromAnyView, TheSoundMenuActsOnTheCurrentSoundElementWithTheDrawingOrCameraViewFocused) {
    ASSERT_NO_FATAL_FAILURE(Focus(JyxApplication::kDrawingView));
    ASSERT_NO_FATAL_FAILURE(Choose("dopeSheetAddSoundElement"));
    for (const JyxApplication::ViewWindow view : {JyxApplication::kDrawingView, JyxApplication::kCameraView}) {
        SCOPED_TRACE(view == JyxApplication::kDrawingView ? "the Drawing view" : "the Camera view");
        ASSERT_NO_FATAL_FAILURE(Focus(view));
        EXPECT_TRUE(Enabled("dopeSheetImportSound"));
        EXPECT_TRUE(Enabled("dopeSheetApplyLipSync"));
        EXPECT_TRUE(Enabled("dopeSheetPlaySound"));
        EXPECT_FALSE(Enabled("dopeSheetSelectSound")) << "no clip at the current cell";
        EXPECT_FALSE(Enabled("dopeSheetRecomputeLipSync"));
    }
}

}  // namespace
