/*
 * Checks that a change of font properties is stored and passed on to the registered observers
 * except the one that sent it. The observable is a single shared object, so the test starts by
 * requiring that nobody is registered, and ends by removing its observers and setting default
 * properties.
 */
#include "drawing/text/FUI_FontPropObservable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Keeps each update in order of arrival, so a test can tell no call from one call or several.
class Recorder : public FUI_FontPropObserverInterface {
public:
    void Update(const OB_FontPropUpdateData& data) override { seen.push_back(data); }
    std::vector<OB_FontPropUpdateData> seen;
};
}  // namespace

TEST(FUI_FontPropObservable, AChangeReachesEveryObserverButTheSenderWithTheNewProperties) {
    FUI_FontPropObservable& observable = FUI_FontPropObservable::instance();
    EXPECT_EQ(&observable, &FUI_FontPropObservable::instance());
    ASSERT_EQ(observable.GetObserverCount(), 0u);
    Recorder panel, tool;
    observable.AddObserver(&panel);
    observable.AddObserver(&tool);
    // This is a copy: the edits below stay private until Change hands them over.
    FUI_FontPropObservable::Properties properties = observable.GetProperties();
    // The first state: black 12-point text in the first font, every option off but kerning.
    EXPECT_EQ(properties.format.size, 12);
    EXPECT_EQ(properties.format.font, 0);
    EXPECT_EQ(properties.format.colorId, 0u);
    EXPECT_EQ(properties.color, (CM_ColorRGBA{0, 0, 0, 255}));
    EXPECT_TRUE(properties.format.kerning);
    EXPECT_FALSE(properties.format.bold || properties.format.italic || properties.fixedWidth);
    EXPECT_EQ(properties.GetVariant(), 0);
    EXPECT_EQ(properties.format.spacing + properties.alignment + properties.indent + properties.lineSpacing, 0);
    EXPECT_EQ(properties.width, 0.0);
    properties.format.bold = true;
    properties.SetVariant(2);
    // The panel is named as the sender, so it must hear nothing, while the tool receives the
    // update data unchanged.
    observable.Change(properties, &panel, {OB_FontPropUpdateData::kBold, true});
    EXPECT_TRUE(panel.seen.empty());
    ASSERT_EQ(tool.seen.size(), 1u);
    EXPECT_EQ(tool.seen[0], (OB_FontPropUpdateData{OB_FontPropUpdateData::kBold, true}));
    EXPECT_TRUE(observable.GetProperties().format.bold);
    EXPECT_EQ(observable.GetProperties().GetVariant(), 2);
    // Both recorders are locals and the observable outlives them, so they have to be unregistered
    // before the test returns.
    observable.RemoveObserver(&panel);
    observable.RemoveObserver(&tool);
    observable.Change({}, nullptr, {});
}
