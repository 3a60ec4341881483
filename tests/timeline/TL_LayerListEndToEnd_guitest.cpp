// The layer list's rows of a small scene in a shown window: a peg with two drawings below it
// and a drawing at the top level. A click on the peg's collapse triangle hides its subtree
// (and a second shows it again); a right click opens a popup built from a test menu whose
// action entry runs its action and whose text entry reports its id to the window. The
// pictures are kept in test-artifacts/timeline.
#include "tests/support/QtWarningRecorder.h"
#include "tests/timeline/LayerListSupport.h"
#include "tests/timeline/TimelineControlSupport.h"

#include "timeline/TL_Menu.h"
#include "timeline/TL_TimelineMapper.h"

#include "gui/RUX_ViewParser.h"
#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

namespace layer_list_end_to_end {

constexpr std::int32_t kHeaderWidth = 200;
constexpr std::int32_t kFrameWidth = 10;
constexpr std::int32_t kColumns = 30;
constexpr std::int32_t kRowHeight = 19;

// The list's shown rows, each header at the left and its track at the right; a press on a
// row's collapse triangle folds or unfolds it.
class ListRowsControl : public TL_GenericVisualControl {
public:
    explicit ListRowsControl(TL_StrivelLayerList& list) : m_list(list) {}

    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t /*clipX*/,
               std::int32_t /*clipY*/, std::int32_t /*clipWidth*/, std::int32_t /*clipHeight*/) override {
        for (std::int32_t i = 0; i < m_list.GetRowCount(); ++i) {
            TL_Layer* row = m_list.GetRow(i);
            row->SetWindow(GetWindow());
            row->SetPosition(0, i * kRowHeight);
            row->SetSize(kHeaderWidth, kRowHeight);
            row->Paint(context, originX, originY, 0, 0, kHeaderWidth, kRowHeight);
            row->PaintTrack(context, this, originX + kHeaderWidth, originY + i * kRowHeight, kFrameWidth,
                            row->IsSelected(), TL_CellsSelection(), true, 0, kColumns, m_mapper);
        }
    }
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& /*modifiers*/) override {
        const std::int32_t position = y / kRowHeight;
        TL_Layer* row = m_list.GetRow(position);
        if (row != nullptr && row->HitCollapseControl(x, y - position * kRowHeight)) {
            if (row->IsCollapsed()) m_list.ExpandRow(position);
            else m_list.CollapseRow(position);
            Invalidate();
        }
        return nullptr;
    }

private:
    TL_StrivelLayerList& m_list;
    TL_TimelineMapper m_mapper;
};

class MenuHostWindow : public ControlHostWindow {
public:
    TL_Menu* menu = nullptr;
    std::vector<std::int32_t> commands;

    void OnContextMenu(TL_Menu& target, std::int32_t /*x*/, std::int32_t /*y*/) override {
        for (std::int32_t i = 0; menu != nullptr && i < menu->GetItemCount(); ++i) target.AddItem(menu->GetItem(i));
    }
    void OnMenuCommand(std::int32_t id) override { commands.push_back(id); }
};

struct ListHost {
    QWidget host;
    TL_SplitterWindowQT splitter{nullptr};
    MenuHostWindow window;

    ListHost() {
        window.SetImplementation(splitter.AddPane());
        splitter.SetParentWidget(&host);
    }
    void Create(int width, int height) {
        splitter.Create();
        window.Widget()->setFixedWidth(width);
        host.resize(width, height);
        splitter.GetWidget()->resize(width, height);
    }
};

class LayerListEndToEnd : public LayerListTest {};

// Chooses an entry of the popup once it shows: clicks the entry whose text is given.
void ChooseOnceShown(const QString& text, QStringList& seen, const QString& picture) {
    QTimer::singleShot(100, [text, &seen, picture] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) return;
        for (QAction* action : popup->actions())
            seen.push_back(action->isSeparator() ? QStringLiteral("--") : action->text());
        if (!picture.isEmpty()) (void)popup->grab().save(picture);
        for (QAction* action : popup->actions()) {
            if (action->text() != text) continue;
            QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(action).center());
            return;
        }
        popup->close();
    });
}

TEST_F(LayerListEndToEnd, ACollapseTriangleHidesTheSubtreeAndAPopupRunsItsEntries) {
    AS_PegLevelObj& body = Peg(u"Body", 0, 20);
    AS_VectorGraphicLevelObj& arm = Drawing(u"Arm", 0, "AAAABBBB");
    AS_VectorGraphicLevelObj& leg = Drawing(u"Leg", 4, "CCCC.DDD");
    AS_VectorGraphicLevelObj& tree = Drawing(u"Tree", 0, "TTTTTTTTTTTT");
    const auto id = [](const AS_DopeSheetLevelObj& level) { return std::to_string(level.GetId()); };
    Place(id(body) + ":1 " + id(arm) + ":2 " + id(leg) + ":2 " + id(tree) + ":1");
    AttachAndBuild();
    ASSERT_EQ(ShownNames(), "Body Arm Leg Tree");

    ListHost host;
    const int width = kHeaderWidth + kColumns * kFrameWidth;
    host.Create(width, kRowHeight * 5);
    ListRowsControl rows(list);
    rows.SetSize(width, kRowHeight * 4);
    host.window.Attach(rows);
    host.host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.host));
    QWidget* widget = host.window.Widget();
    const QDir folder(QStringLiteral(PV_TEST_ARTIFACTS));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const QImage unfolded = widget->grab().toImage();
    EXPECT_TRUE(unfolded.save(folder.filePath(QStringLiteral("layer_list.png"))));

    // The peg's collapse triangle, found in its header.
    TL_Layer* peg = list.GetRow(0);
    QPoint triangle(-1, -1);
    for (int x = 0; x < kHeaderWidth && triangle.x() < 0; ++x)
        if (peg->HitCollapseControl(x, kRowHeight / 2)) triangle = QPoint(x + 2, kRowHeight / 2);
    ASSERT_GE(triangle.x(), 0);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, triangle);
    EXPECT_EQ(ShownNames(), "Body Tree");
    QTest::qWait(50);
    const QImage folded = widget->grab().toImage();
    EXPECT_TRUE(folded.save(folder.filePath(QStringLiteral("layer_list_collapsed.png"))));
    // The second row now paints the top-level drawing, not the peg's first child.
    EXPECT_NE(folded.copy(0, kRowHeight, width, kRowHeight), unfolded.copy(0, kRowHeight, width, kRowHeight));
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, triangle);
    EXPECT_EQ(ShownNames(), "Body Arm Leg Tree");

    // The popup of a test menu: an application action, a separator, a text entry.
    QObject owner;
    UI_ActionTable table;
    auto* action = new GUT_Action(QStringLiteral("Do it"), QKeySequence(), &owner, QStringLiteral("testDoIt"));
    table.AddAction(QStringLiteral("testDoIt"), UI_ActionTable::kGlobalMode, QString(), QString(), action);
    int ran = 0;
    QObject::connect(action->GetAction(), &QAction::triggered, [&ran] { ++ran; });
    const UI_ActionTable* saved = RUX_ViewParser::GetActionTable();
    RUX_ViewParser::SetActionTable(&table);
    TL_SimpleMenuItem doIt(UT_String(u"testDoIt"));
    TL_SimpleMenuItem text(77);
    text.SetText(u"Seventy-seven");
    TL_Menu menu;
    menu.AddItem(&doIt);
    menu.AddItem(TL_MenuSeparator::GetSeparator());
    menu.AddItem(&text);
    host.window.menu = &menu;

    QStringList seen;
    ChooseOnceShown(QStringLiteral("Do it"), seen, folder.filePath(QStringLiteral("layer_list_menu.png")));
    QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, QPoint(250, 10));
    QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier, QPoint(250, 10));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Do it"), QStringLiteral("--"), QStringLiteral("Seventy-seven")}));
    EXPECT_TRUE(QTest::qWaitFor([&ran] { return ran == 1; }, 2000));
    EXPECT_TRUE(host.window.commands.empty());

    seen.clear();
    ChooseOnceShown(QStringLiteral("Seventy-seven"), seen, QString());
    QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, QPoint(250, 10));
    QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier, QPoint(250, 10));
    EXPECT_TRUE(QTest::qWaitFor([&host] { return !host.window.commands.empty(); }, 2000));
    EXPECT_EQ(host.window.commands, std::vector<std::int32_t>{77});
    EXPECT_EQ(ran, 1);
    RUX_ViewParser::SetActionTable(saved);
}

}  // namespace layer_list_end_to_end
