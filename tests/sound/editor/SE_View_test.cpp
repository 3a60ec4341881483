/*
 * Builds small trees of SE_View objects and checks what they do with clicks, scrolling, visibility
 * and resizing. Probe overrides the view's protected hooks to record what reaches it, and Root
 * supplies a tree top that is already on, so sub-views added below it become visible and
 * clickable. Parents own their sub-views, and the tests keep plain pointers to them. The click
 * target is static in SE_View, hence shared by all the trees rather than held per root.
 */
#include "sound/editor/SE_View.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The sound editor's retained views: click routing among siblings, the tri-states, scrolling
// limits, coordinates and the click target.

namespace sound_view_test {

// A view that records its clicks and hooks.
class Probe : public SE_View {
public:
    explicit Probe(std::string name, std::vector<std::string>* log = nullptr) : name(std::move(name)), log(log) {}

    std::string name;
    std::vector<std::string>* log;
    int shown = 0;
    int hidden = 0;
    UT_Point lastClick{-1, -1};
    UT_Point lastRelease{-1, -1};

protected:
    void ClickSelf(std::int32_t x, std::int32_t y) override {
        lastClick = {x, y};
        if (log != nullptr) log->push_back(name);
    }
    void ClickReleaseSelf(std::int32_t x, std::int32_t y) override { lastRelease = {x, y}; }
    void ShowSelf() override { ++shown; }
    void HideSelf() override { ++hidden; }
};

// A root that is on from the start, as a host widget makes its root.
class Root : public Probe {
public:
    Root() : Probe("root") {
        SetStates(kOn, kOn, kOn);
        SetId(-1);
        ResizeFrameTo(200, 100);
    }
};

// The parent takes ownership, so the returned pointer is good only while the probe lives in the
// tree. The position is in the parent's image coordinates, which matters once the parent is
// scrolled.
Probe* AddProbe(SE_View& parent, const std::string& name, int x, int y, int w, int h,
                std::vector<std::string>* log = nullptr) {
    Probe* probe = parent.Adopt(std::make_unique<Probe>(name, log));
    probe->MoveTo(x, y);
    probe->ResizeFrameTo(w, h);
    return probe;
}

TEST(SE_View, AClickGoesToTheLastAddedVisibleEnabledSiblingUnderIt) {
    std::vector<std::string> log;
    Root root;
    root.log = &log;
    AddProbe(root, "bottom", 0, 0, 100, 100, &log);
    Probe* top = AddProbe(root, "top", 20, 20, 50, 50, &log);
    Probe* hidden = AddProbe(root, "hidden", 20, 20, 50, 50, &log);
    Probe* disabled = AddProbe(root, "disabled", 20, 20, 50, 50, &log);
    hidden->Show(false);
    disabled->Enable(false);

    root.Click(30, 40);
    // The two later siblings cover the same square but are skipped, one hidden and one disabled.
    // The frame starts at (20, 20), so (30, 40) arrives as (10, 20).
    EXPECT_EQ(top->lastClick, (UT_Point{10, 20})) << "in the sub-view's own coordinates";
    top->Show(false);
    root.Click(30, 40);
    // x = 150 is past every sub-view, the widest ending at 100, so the root takes the click itself
    // and becomes the target.
    root.Click(150, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"top", "bottom", "root"}));
    EXPECT_EQ(SE_View::GetClickTarget(), &root);
}

TEST(SE_View, ScrollUnitsAreAtLeastOne) {
    SE_View view;
    view.SetScrollUnit(0, 0);
    EXPECT_EQ(view.GetScrollUnit(), (UT_Point{1, 1}));
    view.SetScrollUnit(-3, 7);
    EXPECT_EQ(view.GetScrollUnit(), (UT_Point{1, 7}));
}

TEST(SE_View, AnImageNarrowerThanTheFrameNeverScrolls) {
    SE_View view;
    view.ResizeFrameTo(100, 50);
    view.ResizeImageTo(60, 50);
    EXPECT_FALSE(view.ScrollPinnedImageBy(10, 0));
    EXPECT_FALSE(view.ScrollPinnedImageBy(-10, 0));
    // The point is 50 to the right of the frame, yet with 60 - 100 below zero there is no range to
    // scroll through.
    EXPECT_FALSE(view.AutoScroll({150, 10}));
    EXPECT_EQ(view.GetScrollPosition(), (UT_Point{0, 0}));
}

TEST(SE_View, ScrollingStopsAtTheImageEdgesAndAShrinkingImagePullsItBack) {
    SE_View view;
    view.ResizeFrameTo(100, 50);
    view.ResizeImageTo(300, 50);
    // The request is clamped to image width less frame width, 300 - 100 = 200, and still reports
    // true because the position changed.
    EXPECT_TRUE(view.ScrollPinnedImageTo(500, 0));
    EXPECT_EQ(view.GetScrollPosition().x, 200);
    view.SetScrollUnit(30, 1);
    // A point left of the frame scrolls back by one unit: 200 - 30 = 170.
    EXPECT_TRUE(view.AutoScroll({-5, 10}));
    EXPECT_EQ(view.GetScrollPosition().x, 170);
    // The limit is now 250 - 100 = 150, so resizing alone moves the position from 170.
    view.ResizeImageTo(250, 50);
    EXPECT_EQ(view.GetScrollPosition().x, 150);
    view.ResizeImageTo(50, 50);
    EXPECT_EQ(view.GetScrollPosition().x, 0) << "never below 0";
}

TEST(SE_View, AViewShownUnderAHiddenParentWaitsForTheParent) {
    Root root;
    Probe* parent = AddProbe(root, "parent", 0, 0, 100, 100);
    Probe* child = AddProbe(*parent, "child", 0, 0, 10, 10);
    EXPECT_TRUE(child->IsVisible());
    parent->Show(false);
    EXPECT_EQ(child->GetVisibleState(), SE_View::kLatent);
    child->Show(false);
    EXPECT_EQ(child->GetVisibleState(), SE_View::kOff);
    child->Show(true);
    EXPECT_EQ(child->GetVisibleState(), SE_View::kLatent);
    const int shownBefore = child->shown;
    parent->Show(true);
    EXPECT_TRUE(child->IsVisible());
    EXPECT_EQ(child->shown, shownBefore + 1);
    parent->Show(false);
    // Only the two hidings of the parent count. Switching the child off while it was latent ran no
    // hide hook, since it was already out of sight.
    EXPECT_EQ(child->hidden, 2);
}

TEST(SE_View, DestroyingTheClickTargetClearsIt) {
    Root root;
    Probe* target = AddProbe(root, "target", 0, 0, 50, 50);
    root.Click(5, 5);
    ASSERT_EQ(SE_View::GetClickTarget(), target);
    // The destructor must also take the view out of the root's list, or the root would delete it a
    // second time.
    delete target;  // owned by the root until now
    EXPECT_EQ(SE_View::GetClickTarget(), nullptr);
    EXPECT_TRUE(root.GetSubViews().empty());
}

TEST(SE_View, PortAndLocalCoordinatesGoThroughEveryScroll) {
    Root root;
    Probe* content = AddProbe(root, "content", 10, 5, 100, 50);
    content->ResizeImageTo(1000, 50);
    content->ScrollImageTo(300, 0);
    Probe* clip = AddProbe(*content, "clip", 350, 10, 40, 20);
    UT_Point point{0, 0};
    clip->LocalToPortPoint(point);
    EXPECT_EQ(point, (UT_Point{10 + 350 - 300, 5 + 10}));
    clip->PortToLocalPoint(point);
    EXPECT_EQ(point, (UT_Point{0, 0}));

    root.Click(70, 20);  // port (70, 20) is the clip's local (10, 5)
    EXPECT_EQ(clip->lastClick, (UT_Point{10, 5}));
    clip->ClickRelease(70, 20);
    EXPECT_EQ(clip->lastRelease, (UT_Point{10, 5}));
    // Content and clip both still have the default id here, and the outer one is found first.
    EXPECT_EQ(root.FindSubViewById(SE_View::kPlainViewId), content);
    clip->SetId(7);
    EXPECT_EQ(root.FindSubViewById(7), clip);
}

TEST(SE_View, BoundSubViewsFollowTheFrame) {
    Root root;
    Probe* stretched = AddProbe(root, "stretched", 0, 0, 200, 100);
    stretched->SetFrameBinding(true, true, true, true);
    Probe* pinned = AddProbe(root, "pinned", 180, 0, 20, 20);
    // The third flag alone ties the view to the right edge: it moves by the 50 added, 180 to 230,
    // and keeps its width.
    pinned->SetFrameBinding(false, false, true, false);
    root.ResizeFrameBy(50, 10);
    EXPECT_EQ(stretched->GetFrameWidth(), 250);
    EXPECT_EQ(stretched->GetFrameHeight(), 110);
    EXPECT_EQ(pinned->GetLocation(), (UT_Point{230, 0}));
    EXPECT_EQ(pinned->GetFrameWidth(), 20);
}

}  // namespace sound_view_test
