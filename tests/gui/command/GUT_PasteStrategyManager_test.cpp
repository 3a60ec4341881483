#include "gui/command/GUT_PasteStrategyInterface.h"
#include "gui/command/GUT_PasteStrategyManager.h"

#include "platform/GUT_CmdUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A view that takes the paste when `accepts` is set and writes its name into the record.
class FakeView final : public GUT_PasteStrategyInterface {
public:
    FakeView(std::u16string name, bool accepts, std::vector<std::u16string>& asked)
        : m_name(std::move(name)), m_accepts(accepts), m_asked(asked) {}

    bool UpdatePaste(GUT_CmdUI* ui) override {
        m_asked.push_back(m_name);
        ui->Enable(m_accepts);
        ui->text = m_name;
        return m_accepts;
    }
    void Paste() override { ++pastes; }

    void SetAccepts(bool accepts) { m_accepts = accepts; }

    int pastes = 0;

private:
    std::u16string m_name;
    bool m_accepts;
    std::vector<std::u16string>& m_asked;
};

// Registers the views for one test and leaves the process-wide registry as it found it.
class PasteRegistry : public ::testing::Test {
protected:
    void TearDown() override {
        for (FakeView* view : {&dopeSheet, &drawingView, &cameraView}) registry->Unregister(view);
    }
    void RegisterAll() {
        for (FakeView* view : {&dopeSheet, &drawingView, &cameraView}) registry->Register(view);
    }

    GUT_PasteStrategyManager* registry = GUT_PasteStrategyManager::Instance();
    std::vector<std::u16string> asked;
    FakeView dopeSheet{u"cells", false, asked};
    FakeView drawingView{u"drawing", true, asked};
    FakeView cameraView{u"camera", true, asked};
};

TEST_F(PasteRegistry, TheFirstViewThatAcceptsBecomesCurrentAndPastes) {
    RegisterAll();
    GUT_CmdUI ui;
    registry->SelectForPaste(&ui);
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"cells", u"drawing"}));
    EXPECT_EQ(registry->GetCurrent(), &drawingView);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.text, u"drawing");  // the chosen view writes last

    registry->PasteCurrent();
    EXPECT_EQ(drawingView.pastes, 1);
    EXPECT_EQ(cameraView.pastes + dopeSheet.pastes, 0);

    dopeSheet.SetAccepts(true);  // cells on the clipboard: the dope sheet, registered first, wins
    registry->SelectForPaste(&ui);
    EXPECT_EQ(registry->GetCurrent(), &dopeSheet);
}

TEST_F(PasteRegistry, WhenNoViewAcceptsTheRecordHoldsTheLastAnswerAndCurrentStays) {
    RegisterAll();
    GUT_CmdUI ui;
    registry->SelectForPaste(&ui);
    ASSERT_EQ(registry->GetCurrent(), &drawingView);

    drawingView.SetAccepts(false);
    cameraView.SetAccepts(false);
    asked.clear();
    GUT_CmdUI refused;
    registry->SelectForPaste(&refused);
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_FALSE(refused.enabled);
    EXPECT_EQ(refused.text, u"camera");
    EXPECT_EQ(registry->GetCurrent(), &drawingView);
}

TEST_F(PasteRegistry, UnregisteringTheCurrentViewClearsIt) {
    RegisterAll();
    GUT_CmdUI ui;
    registry->SelectForPaste(&ui);
    ASSERT_EQ(registry->GetCurrent(), &drawingView);

    registry->Unregister(&cameraView);  // not current: current stays
    EXPECT_EQ(registry->GetCurrent(), &drawingView);
    registry->Unregister(&drawingView);
    EXPECT_EQ(registry->GetCurrent(), nullptr);
    registry->PasteCurrent();  // no current view: nothing happens
    EXPECT_EQ(drawingView.pastes, 0);

    registry->Unregister(&drawingView);  // no longer registered
    registry->Unregister(nullptr);
    registry->Register(nullptr);  // ignored: never asked
    asked.clear();
    registry->SelectForPaste(&ui);
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"cells"}));
}

}  // namespace
