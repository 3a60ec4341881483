/*
 * Drives a preview widget with handles from an item map and checks that its loaded template, frame
 * count and play controls agree with the media manager. Setting a template's handle registers a
 * media object under the node's id, and clearing the item removes it, so the tests compare the
 * number of media objects before and after. The controls work only while the widget is visible and
 * has a template loaded. The fixture keeps it hidden, so the test that plays frames has to show it
 * first.
 */
#include "library/browser/TB_PreviewCtrl.h"

#include "library/browser/TB_ItemMap.h"
#include "tests/library/browser/BrowserTestSupport.h"

#include "scene/AS_MediaManager.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

namespace tb_preview_ctrl_test {

using library_test::LibraryTest;

// A hidden preview over an item map of a catalogue with a two-level template, a sound file
// and a template that cannot be loaded, in the test's project.
class PreviewTest : public LibraryTest {
protected:
    // Fills the map before any test selects an item, then gives the preview its project, without
    // which SetItem loads nothing.
    PreviewTest() : root(NewRoot()) {
        TB_PlumvaleTemplate& tree = browser_test::AddTwoLevelTemplate(*root, u"Trees.kwy");
        treeId = tree.GetId();
        treeHandle = map.Insert(TB_ItemRef(&tree));
        soundHandle = map.Insert(TB_ItemRef(&AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF")));
        brokenHandle =
            map.Insert(TB_ItemRef(&AddItem<TB_PlumvaleTemplate>(*root, u"Broken.kwy", browser_test::BrokenTemplateBytes())));
        preview.hide();
        preview.SetProject(&project);
    }

    // Tests take this number first and compare against it later, so they need not know how many
    // objects are registered at the start.
    [[nodiscard]] std::size_t MediaCount() { return Media().GetMediaList().size(); }

    // The idle slider keeps the range 0 to 1 at value 0 instead of an empty range. This state also
    // holds for a loaded template while the preview is hidden.
    void ExpectIdleControls() const {
        EXPECT_FALSE(preview.CanPlay());
        EXPECT_FALSE(preview.GetPlayStopButton()->isEnabled());
        EXPECT_FALSE(preview.GetPlayStopButton()->isChecked());
        EXPECT_FALSE(preview.GetFrameSlider()->isEnabled());
        EXPECT_EQ(preview.GetFrameSlider()->minimum(), 0);
        EXPECT_EQ(preview.GetFrameSlider()->maximum(), 1);
        EXPECT_EQ(preview.GetFrameSlider()->value(), 0);
    }

    std::unique_ptr<TB_CatalogRootNode> root;
    TB_ItemMap map;
    // Receives a pointer to the map, so the map is declared before it and destroyed after it.
    TB_PreviewCtrl preview{&map, nullptr};
    UT_UniqueId treeId;
    std::uint32_t treeHandle = 0;
    std::uint32_t soundHandle = 0;
    std::uint32_t brokenHandle = 0;
};

TEST_F(PreviewTest, ItIsBuiltHiddenWithItsPlayControlsDisabled) {
    EXPECT_EQ(preview.objectName(), QStringLiteral("Template Browser Preview Ctrl"));
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(preview.GetItemHandle(), 0U);
    EXPECT_EQ(preview.GetFrameCount(), 0U);
    EXPECT_EQ(preview.GetLoadedTemplate(), nullptr);
    EXPECT_EQ(preview.GetFrameSlider()->objectName(), QStringLiteral("frame slider"));
    EXPECT_EQ(preview.GetPlayStopButton()->objectName(), QStringLiteral("Play-Stop"));
    EXPECT_TRUE(preview.GetPlayStopButton()->isCheckable());
    EXPECT_FALSE(preview.GetPlayStopButton()->icon().isNull());
    EXPECT_EQ(preview.GetEnableButton()->objectName(), QStringLiteral("enable button"));
    // Starting checked means that the first SetItem loads its template without a further step.
    EXPECT_TRUE(preview.GetEnableButton()->isChecked());
    // Found by object name, so renaming the label in the widget breaks this lookup.
    auto* label = preview.findChild<QLabel*>(QStringLiteral("preview label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->size(), QSize(40, 40));
    // The library renderer's options: texture budget, fragments and antialiasing on.
    EXPECT_TRUE(preview.GetRenderer().IsFragmentsEnabled());
    EXPECT_TRUE(preview.GetRenderer().IsAntialiased());
    ExpectIdleControls();
}

TEST_F(PreviewTest, ATemplateItemIsRegisteredAndCountedUntilTheSelectionIsCleared) {
    const std::size_t before = MediaCount();
    preview.SetItem(treeHandle);
    EXPECT_EQ(preview.GetItemHandle(), treeHandle);
    AS_MediaObj* loaded = preview.GetLoadedTemplate();
    ASSERT_NE(loaded, nullptr);
    // The media object is keyed by the catalogue node's own id, which is how the test finds it
    // again after the preview has let go of it.
    EXPECT_EQ(Media().FindByKey(treeId), loaded);
    EXPECT_EQ(MediaCount(), before + 1);
    // Frames count from 0, so a last exposed frame of 3 makes 4 frames.
    EXPECT_EQ(preview.GetFrameCount(), 4U) << "the last exposed frame is 3";
    ExpectIdleControls();  // hidden: nothing to play

    // The same item again reloads it in place.
    preview.SetItem(treeHandle);
    EXPECT_EQ(preview.GetLoadedTemplate(), loaded);
    EXPECT_EQ(preview.GetFrameCount(), 4U);
    EXPECT_EQ(MediaCount(), before + 1);

    preview.ClearItem();
    EXPECT_EQ(preview.GetItemHandle(), 0U);
    EXPECT_EQ(preview.GetLoadedTemplate(), nullptr);
    EXPECT_EQ(preview.GetFrameCount(), 0U);
    EXPECT_EQ(Media().FindByKey(treeId), nullptr);
    EXPECT_EQ(MediaCount(), before);
    ExpectIdleControls();
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(PreviewTest, SoundItemsAndUnknownHandlesLoadNothing) {
    const std::size_t before = MediaCount();
    // The sound handle leads to a real node that is no template; 0 and 999 lead to no entry. In
    // all three cases the preview goes back to handle 0 and does not keep the one it was given.
    for (const std::uint32_t handle : {soundHandle, 0U, 999U}) {
        SCOPED_TRACE(handle);
        preview.SetItem(handle);
        EXPECT_EQ(preview.GetItemHandle(), 0U);
        EXPECT_EQ(preview.GetLoadedTemplate(), nullptr);
        EXPECT_EQ(preview.GetFrameCount(), 0U);
        EXPECT_EQ(MediaCount(), before);
        ExpectIdleControls();
    }
}

TEST_F(PreviewTest, WithoutAProjectSettingAnItemOnlyResetsThePreviousOne) {
    preview.SetItem(treeHandle);
    ASSERT_NE(preview.GetLoadedTemplate(), nullptr);
    const std::size_t loaded = MediaCount();
    preview.SetProject(nullptr);
    // The map has issued only three handles, so this one names nothing. The item loaded earlier
    // must still be let go.
    preview.SetItem(treeHandle + 100);
    EXPECT_EQ(preview.GetItemHandle(), 0U);
    EXPECT_EQ(preview.GetLoadedTemplate(), nullptr);
    EXPECT_EQ(preview.GetFrameCount(), 0U);
    // The media object stays registered here, unlike after ClearItem with a project set, where the
    // count drops back.
    EXPECT_EQ(MediaCount(), loaded) << "without a project the reference is only dropped";
    // Even a handle that is in the map is not kept while there is no project.
    preview.SetItem(treeHandle);
    EXPECT_EQ(preview.GetItemHandle(), 0U);
    EXPECT_EQ(preview.GetLoadedTemplate(), nullptr);
    ExpectIdleControls();
}

TEST_F(PreviewTest, ATemplateThatFailsToLoadLeavesTheMediaManagerAsItWas) {
    const std::size_t before = MediaCount();
    preview.SetItem(brokenHandle);
    // A failed load resets the handle to 0, whereas a disabled preview keeps it.
    EXPECT_EQ(preview.GetItemHandle(), 0U);
    EXPECT_EQ(preview.GetLoadedTemplate(), nullptr);
    EXPECT_EQ(preview.GetFrameCount(), 0U);
    EXPECT_EQ(MediaCount(), before);
    ExpectIdleControls();

    // A good item after it loads as usual.
    preview.SetItem(treeHandle);
    EXPECT_EQ(preview.GetFrameCount(), 4U);
    EXPECT_EQ(MediaCount(), before + 1);
}

TEST_F(PreviewTest, WithThePreviewDisabledTheItemIsKeptButNotLoaded) {
    const std::size_t before = MediaCount();
    preview.GetEnableButton()->setChecked(false);
    preview.SetItem(treeHandle);
    // The handle is remembered so that checking the button again can load the item without a new
    // selection.
    EXPECT_EQ(preview.GetItemHandle(), treeHandle);
    EXPECT_EQ(preview.GetLoadedTemplate(), nullptr);
    EXPECT_EQ(preview.GetFrameCount(), 0U);
    EXPECT_EQ(MediaCount(), before);
    // Checking the button alone triggers the load. The controls stay idle afterwards, since the
    // widget is still hidden.
    preview.GetEnableButton()->setChecked(true);
    EXPECT_EQ(preview.GetItemHandle(), treeHandle);
    EXPECT_EQ(preview.GetFrameCount(), 4U);
    ExpectIdleControls();
}

TEST_F(PreviewTest, OnceShownItDrawsTheFrameAndItsPlayControlsStepThroughTheFrames) {
    preview.resize(120, 90);
    preview.show();
    // Playing requires a visible widget, so the test waits for the window before it selects the
    // item.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    preview.SetItem(treeHandle);
    EXPECT_TRUE(preview.CanPlay());
    EXPECT_TRUE(preview.GetPlayStopButton()->isEnabled());
    QSlider& slider = *preview.GetFrameSlider();
    EXPECT_TRUE(slider.isEnabled());
    // The slider runs over frame indexes: 4 frames give 0 to 3.
    EXPECT_EQ(slider.maximum(), 3);
    auto* label = preview.findChild<QLabel*>(QStringLiteral("preview label"));
    ASSERT_NE(label, nullptr);
    // The drawn picture has the label's 40 by 40 pixels although the preview was resized to 120 by
    // 90.
    EXPECT_EQ(label->pixmap().size(), QSize(40, 40));

    slider.setValue(2);
    EXPECT_EQ(preview.GetCurrentFrame(), 2);
    preview.GetPlayStopButton()->setChecked(true);
    // Calling OnTimeout directly steps without waiting for a timer. From frame 2 the first step
    // gives 3, the next passes the last frame and wraps to 0, then comes 1; the slider has to
    // follow each step.
    for (const std::int32_t expected : {3, 0, 1}) {
        preview.OnTimeout();
        EXPECT_EQ(preview.GetCurrentFrame(), expected);
        EXPECT_EQ(slider.value(), expected);
    }
    preview.GetPlayStopButton()->setChecked(false);
    preview.ClearItem();
    // The widget is still visible here, so it is the missing template that turns playing off.
    EXPECT_FALSE(preview.CanPlay());
    EXPECT_FALSE(slider.isEnabled());
    EXPECT_TRUE(label->pixmap().isNull());
}

}  // namespace tb_preview_ctrl_test
