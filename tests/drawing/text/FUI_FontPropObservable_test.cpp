#include "drawing/text/FUI_FontPropObservable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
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
    FUI_FontPropObservable::Properties properties = observable.GetProperties();
    EXPECT_EQ(properties.format.size, 36);
    properties.format.bold = true;
    properties.SetVariant(2);
    observable.Change(properties, &panel, {OB_FontPropUpdateData::kBold, true});
    EXPECT_TRUE(panel.seen.empty());
    ASSERT_EQ(tool.seen.size(), 1u);
    EXPECT_EQ(tool.seen[0], (OB_FontPropUpdateData{OB_FontPropUpdateData::kBold, true}));
    EXPECT_TRUE(observable.GetProperties().format.bold);
    EXPECT_EQ(observable.GetProperties().GetVariant(), 2);
    observable.RemoveObserver(&panel);
    observable.RemoveObserver(&tool);
    observable.Change({}, nullptr, {});
}
