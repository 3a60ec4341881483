/*
 * Tests check when a property panel refreshes, updates its frame or applies its edits. Two paths
 * lead in: current-cell notifications sent through the global observable, and scene change records
 * passed straight to Update, some of which the panel turns into a current-cell move. CountingPanel
 * overrides the panel's hooks with counters, so a test provokes a change and reads how often a
 * hook ran. The observable is shared by the whole run, so the fixture sets its scene and takes it
 * away again.
 */
#include "gui/GUT_LineEdit.h"
#include "gui/GUT_PropertyPanel.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "tests/scene/CurrentCellTestScene.h"

#include <QtTest/QTest>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Counts its refreshes and applies, and records the current-cell codes that reach it.
class CountingPanel : public GUT_PropertyPanel {
public:
    explicit CountingPanel(QWidget* parent = nullptr) : GUT_PropertyPanel(parent, "countingPanel") {
        auto* layout = new QVBoxLayout(this);  // owned by the panel
        edit = new GUT_LineEdit(this, QStringLiteral("value"));
        other = new GUT_LineEdit(this, QStringLiteral("other"));
        layout->addWidget(edit);
        layout->addWidget(other);
    }

    // Watching is set up for edit alone; the second field is there to take the focus away from it.
    void InitPanel() override { WatchLineEdit(edit); }
    void UpdatePanel() override { ++updates; }
    void UpdateFrame() override { ++frames; }
    void ApplyEdits() override {
        ++applies;
        // Moving the focus inside the apply makes edit lose it while the apply still runs, the
        // case in which one Return could apply twice.
        if (moveFocusOnApply) other->setFocus();
    }
    void OnDocumentChanged(JyxDocument*) override {}

    using GUT_PropertyPanel::Update;
    // Records the code before the base class acts on it. Without the using-declaration, this
    // override would hide the base's other Update overloads, such as the one for scene records.
    void Update(const AS_CellIteratorObserverData& data) override {
        cellCodes.push_back(data.code);
        GUT_PropertyPanel::Update(data);
    }

    GUT_LineEdit* edit = nullptr;
    GUT_LineEdit* other = nullptr;
    bool moveFocusOnApply = false;
    int updates = 0;
    int frames = 0;
    int applies = 0;
    std::vector<std::int32_t> cellCodes;
};

// A shown panel over a scene of two levels, the current cell on the first one.
class PropertyPanel : public CurrentCellTest {
protected:
    PropertyPanel() {
        AddLevels({{201, kDrawing, 0, 5}, {202, kDrawing, 0, 5}});
        // The scene goes in before a cell is chosen in it. InitPanel is then called on the
        // finished panel, whose fields exist by now.
        global.SetScene(&scene, Order());
        global.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, 0);
        panel.InitPanel();
    }
    // This body runs before the members are destroyed, so the observable lets go of the scene
    // while scene and panel still exist.
    ~PropertyPanel() override { global.SetScene(nullptr, nullptr); }

    void ShowPanel() {
        panel.show();
        panel.activateWindow();
        // Focus changes need an active window. Showing already refreshes the panel, so the records
        // are cleared afterwards. A failed assert leaves this helper but not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
        panel.updates = 0;
        panel.cellCodes.clear();
    }
    static AS_DopeSheetUpdateData Record(std::int32_t kind, std::int32_t code, CPersistentObjBase* object = nullptr) {
        AS_DopeSheetUpdateData data;
        data.kind = kind;
        data.code = code;
        data.object = object;
        return data;
    }

    AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
    CountingPanel panel;
};

TEST_F(PropertyPanel, ReturnAppliesOnceAlsoWhenTheApplyMovesTheFocus) {
    ShowPanel();
    for (const bool moveFocus : {false, true}) {
        panel.applies = 0;
        panel.moveFocusOnApply = moveFocus;
        // The previous round may have left the focus in the other field, so it is brought back
        // before Return is pressed.
        panel.edit->setFocus();
        panel.edit->setText(QStringLiteral("12"));
        QTest::keyClick(panel.edit, Qt::Key_Return);
        EXPECT_EQ(panel.applies, 1) << moveFocus;
        EXPECT_FALSE(panel.IsApplying());
    }
    // Leaving the field applies too.
    panel.applies = 0;
    panel.moveFocusOnApply = false;
    panel.edit->setFocus();
    panel.edit->setText(QStringLiteral("13"));
    panel.other->setFocus();
    EXPECT_EQ(panel.applies, 1);
}

TEST_F(PropertyPanel, HiddenPanelIgnoresChangesAndRefreshesOnceWhenShown) {
    global.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kPlaybackAdvanced, -1});
    global.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
    panel.Update(Record(AS_DopeSheetUpdateData::kCellsChanged, 24));
    EXPECT_EQ(panel.frames, 0);
    EXPECT_EQ(panel.updates, 0);
    panel.show();
    // Three changes arrived while the panel was hidden, yet showing it makes up for them with a
    // single refresh.
    EXPECT_EQ(panel.updates, 1);
}

TEST_F(PropertyPanel, CurrentCellCodesRefreshOrUpdateTheFrame) {
    ShowPanel();
    const struct {
        std::int32_t code;
        int updates;
        int frames;
    } cases[] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 1}, {4, 0, 1}, {5, 1, 0}, {6, 0, 0}, {-1, 0, 0}};
    for (const auto& c : cases) {
        panel.updates = panel.frames = 0;
        global.NotifyObservers(nullptr, {c.code, -1});
        EXPECT_EQ(panel.updates, c.updates) << c.code;
        EXPECT_EQ(panel.frames, c.frames) << c.code;
    }
}

TEST_F(PropertyPanel, SceneChangesRefreshByKindAndCode) {
    ShowPanel();
    // AsMove means that the record comes back through the observer overload as a kMoved code and
    // refreshes from there; Direct means one refresh with no such code. Kind 5 does both: code 34
    // gives a move, code 1 a direct refresh.
    enum How { None, AsMove, Direct };
    const struct {
        std::int32_t kind;
        std::int32_t code;
        How how;
    } cases[] = {
        {0, 0, AsMove}, {0, 2, AsMove}, {0, 5, AsMove}, {0, 1, None},
        {1, 9, AsMove}, {1, 14, AsMove}, {1, 15, AsMove}, {1, 16, None}, {1, 11, None},
        {2, 17, Direct}, {3, 24, Direct}, {7, 1, Direct}, {8, 3, Direct},
        {5, 34, AsMove}, {5, 1, Direct},
        {4, 1, None}, {6, 1, None}, {9, 5, None},
        // Code 6 never refreshes, whatever the kind.
        {0, 6, None}, {1, 6, None}, {2, 6, None}, {3, 6, None}, {5, 6, None}, {7, 6, None}, {8, 6, None},
    };
    for (const auto& c : cases) {
        panel.updates = 0;
        panel.cellCodes.clear();
        panel.Update(Record(c.kind, c.code));
        const std::vector<std::int32_t> moved = {AS_CellIteratorObserverData::kMoved};
        EXPECT_EQ(panel.cellCodes, c.how == AsMove ? moved : std::vector<std::int32_t>{}) << c.kind << "/" << c.code;
        EXPECT_EQ(panel.updates, c.how == None ? 0 : 1) << c.kind << "/" << c.code;
    }
}

TEST_F(PropertyPanel, RenameRefreshesOnlyForTheCurrentLevel) {
    ShowPanel();
    // The current cell sits on the first level, 201, so renaming 202 must leave the panel alone.
    panel.Update(Record(AS_DopeSheetUpdateData::kLevelsChanged, AS_DopeSheetUpdateData::kCodeLevelRenamed,
                        scene.GetLevel(202)));
    EXPECT_EQ(panel.updates, 0);
    ASSERT_EQ(global.GetCurrentLevelId(), 201);
    panel.Update(Record(AS_DopeSheetUpdateData::kLevelsChanged, AS_DopeSheetUpdateData::kCodeLevelRenamed,
                        scene.GetLevel(201)));
    EXPECT_EQ(panel.updates, 1);
    EXPECT_TRUE(panel.cellCodes.empty());
}

TEST_F(PropertyPanel, DestroyedPanelLeavesTheCurrentCellObservers) {
    auto other = std::make_unique<CountingPanel>();
    const AS_CellIteratorObserverInterface* observer = other.get();
    // The panel registers on construction, before InitPanel has run.
    EXPECT_TRUE(global.HasObserver(observer));
    other->show();
    // From here on the pointer serves as an address to look up and must not be dereferenced.
    other.reset();
    EXPECT_FALSE(global.HasObserver(observer));
    global.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});  // must not reach it
    EXPECT_TRUE(global.HasObserver(&panel));
}

}  // namespace
