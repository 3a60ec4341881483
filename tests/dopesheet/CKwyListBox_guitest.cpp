/*
 * Checks the element list beside the dope sheet grid: what a click reports, which moves are
 * accepted and where the insertion line is painted. The fixture builds levels and pegs in a scene,
 * fills a list from the composition order and records the list's events in log. Two numberings
 * meet here: rows of the list, and composition indexes, which the events carry; PositionOf and
 * IndexOf translate a level into either. Levels therefore have to be added and reparented before
 * MakeList fills the rows.
 */
#include "tests/dopesheet/GridTestSupport.h"

#include "dopesheet/CKwyListBox.h"
#include "dopesheet/DS_ElementListItem.h"

#include "scene/AS_PegLevelObj.h"

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

// An element list whose drag stops over one place and notes whether the insertion line shows.
class PeekingList : public CKwyListBox {
public:
    PeekingList(DS_DopeSheetGrid* grid, int target) : CKwyListBox(false, grid, nullptr), m_target(target) {}
    bool lineShown = false;
    bool dragged = false;

protected:
    // Stands in for the blocking drag loop: it takes ownership of the drag, sends a single move
    // event over the target row and grabs the picture. The event borrows the drag's mime data, so
    // owned has to live until the handler is done.
    void ExecDrag(DragObject* drag) override {
        const std::unique_ptr<DragObject> owned(drag);
        dragged = true;
        // Makes the list count as the source of the drag. The resolver is static and captures
        // this, so it is cleared again before the list can go away.
        UI_DragListBox::SetSourceResolver([this](const QDropEvent*) { return this; });
        const QRect cell = visualItemRect(item(m_target));
        QDragMoveEvent move(cell.center(), Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        dragMoveEvent(&move);
        const QImage shot = viewport()->grab().toImage();
        // Samples the middle of the target row's top edge; a grey value under 64 of 255 counts as
        // the line.
        lineShown = qGray(shot.pixel(viewport()->width() / 2, cell.top())) < 64;
        UI_DragListBox::SetSourceResolver(nullptr);
    }

private:
    int m_target;
};

class ElementListTest : public DopeSheetGridTest {
protected:
    AS_CompositionOrder& Order() const { return *scene->GetCompositionOrder(); }
    // Looked up on each call, since adding or reparenting levels may change their place in the
    // order.
    std::int32_t IndexOf(const AS_DopeSheetLevelObj& level) const { return Order().FindLevelIndex(level.GetId()); }

    AS_DopeSheetLevelObj* AddPeg(const char16_t* name) {
        auto peg = CreatePegLevel(name, scene->NewLevelId(), 10);
        AS_DopeSheetLevelObj* added = peg.get();
        EXPECT_TRUE(scene->AddLevel(std::move(peg)));
        return added;
    }
    // With a null peg the level stays where AddLevel put it, without a new parent.
    AS_DopeSheetLevelObj* AddUnder(AS_DopeSheetLevelObj* peg) {
        AS_DopeSheetLevelObj* level = AddSquareLevel(*scene, red, 10.0);
        if (peg != nullptr) {
            EXPECT_TRUE(Order().Reparent(IndexOf(*level), IndexOf(*peg)));
        }
        return level;
    }

    // The list as the dope sheet fills it: every element of the exposure view's kinds, shown
    // or not, from the last entry to the first.
    CKwyListBox& MakeList() {
        // The grid has to exist first, as the list is given its address.
        MakeGrid(8);
        list = std::make_unique<CKwyListBox>(false, grid.get(), nullptr);
        for (std::int32_t i = Order().GetCount() - 1; i >= 0; --i) {
            const AS_CompositionEntry* entry = Order().GetEntry(i);
            // Entries outside the view get no row, so a row number cannot be worked out from the
            // composition index; PositionOf searches for it.
            if (!Order().IsInView(3, *entry)) continue;
            list->AddElement(i, QString::fromStdU16String(Order().GetLevelAt(i)->GetName()), Order().IsShownAt(i));
        }
        list->AddObserver(&log);
        list->resize(200, 600);
        list->show();
        return *list;
    }
    int PositionOf(const AS_DopeSheetLevelObj& level) const {
        for (int i = 0; i < list->count(); ++i)
            if (list->ElementAt(i)->GetIndex() == IndexOf(level)) return i;
        return -1;
    }
    void Click(const AS_DopeSheetLevelObj& level, bool onCheckBox) {
        QListWidgetItem* item = list->item(PositionOf(level));
        const QRect cell = list->visualItemRect(item);
        const QRect box = DS_ElementListItem::CheckBoxRect(cell.height());
        // The point is relative to the cell: the centre of the box, or 40 pixels right of it at
        // mid height, which falls on the name. OnClicked expects a global position, hence the
        // mapping.
        const QPoint local = onCheckBox ? box.center() : QPoint(box.right() + 40, cell.height() / 2);
        list->OnClicked(item, list->viewport()->mapToGlobal(cell.topLeft() + local));
    }

    // As a member of the derived fixture it is destroyed before the base's grid and log, which it
    // refers to.
    std::unique_ptr<CKwyListBox> list;
};

TEST_F(ElementListTest, ClicksShowHideOrSelectButNeverHideTheLastShownElement) {
    AS_DopeSheetLevelObj* shown = AddUnder(nullptr);
    AS_DopeSheetLevelObj* hidden = AddUnder(nullptr);
    Order().SetShownAt(IndexOf(*hidden), false);
    MakeList();
    ASSERT_EQ(list->CountShown(), 1);
    struct Case {
        AS_DopeSheetLevelObj* level;
        bool onCheckBox;
        int kind;  // -1: nothing sent
    };
    const Case cases[] = {
        {shown, true, -1},   // the only shown element
        {hidden, false, -1},  // the name of a hidden one
        {shown, false, 12},
        {hidden, true, 4},
    };
    for (const Case& c : cases) {
        // Each case is judged by its own events only.
        log.events.clear();
        Click(*c.level, c.onCheckBox);
        if (c.kind < 0) {
            EXPECT_TRUE(log.events.empty());
        } else {
            ASSERT_EQ(log.events.size(), 1U);
            EXPECT_EQ(static_cast<int>(log.events[0].kind), c.kind);
            EXPECT_EQ(log.events[0].first, IndexOf(*c.level));
        }
    }
    // With a second element marked shown, the first is no longer the last one, and the click
    // refused at the start now reports HideElement.
    list->ElementAt(PositionOf(*hidden))->SetShown(true);
    log.events.clear();
    Click(*shown, true);
    ASSERT_EQ(log.events.size(), 1U);
    EXPECT_EQ(log.events[0].kind, DS_GridEventKind::HideElement);
}

TEST_F(ElementListTest, AnElementMovesOnlyAmongTheChildrenOfItsOwnParent) {
    AS_DopeSheetLevelObj* pegA = AddPeg(u"A");
    AS_DopeSheetLevelObj* a1 = AddUnder(pegA);
    AS_DopeSheetLevelObj* a2 = AddUnder(pegA);
    AS_DopeSheetLevelObj* pegB = AddPeg(u"B");
    AS_DopeSheetLevelObj* b1 = AddUnder(pegB);
    MakeList();
    const int first = PositionOf(*a1) < PositionOf(*a2) ? PositionOf(*a1) : PositionOf(*a2);
    const int second = first + 1;
    // Rows run in ascending composition order, although MakeList adds from the last entry back, so
    // the lower sibling has the greater index. This also confirms that the siblings sit in
    // adjacent rows.
    ASSERT_EQ(list->ElementAt(second)->GetIndex(), std::max(IndexOf(*a1), IndexOf(*a2)));

    // Into the other group: refused.
    EXPECT_EQ(list->MapListMove(PositionOf(*b1), second).second, -1);
    log.events.clear();
    list->OnItemMoved(PositionOf(*b1), second);
    EXPECT_TRUE(log.events.empty());

    // Between siblings: taken, reported with composition indexes.
    const std::int32_t movedIndex = list->ElementAt(second)->GetIndex();
    // With siblings at indexes 2 and 3, moving the lower row up reports 3 and 2, and the upper row
    // then shows the element of index 3. The index is read beforehand because the call reorders
    // the rows.
    list->OnItemMoved(second, first);
    ASSERT_EQ(log.OfKind(DS_GridEventKind::ElementMoved).size(), 1U);
    const DS_StrivelGridUpdateData moved = log.OfKind(DS_GridEventKind::ElementMoved)[0];
    EXPECT_EQ(moved.first, movedIndex);
    EXPECT_EQ(moved.second, std::min(IndexOf(*a1), IndexOf(*a2)));
    EXPECT_EQ(list->ElementAt(first)->GetIndex(), movedIndex);
}

TEST_F(ElementListTest, TheInsertionLineShowsOnlyWhereTheMoveIsAllowed) {
    AS_DopeSheetLevelObj* pegA = AddPeg(u"A");
    AS_DopeSheetLevelObj* a1 = AddUnder(pegA);
    AS_DopeSheetLevelObj* a2 = AddUnder(pegA);
    AS_DopeSheetLevelObj* pegB = AddPeg(u"B");
    AS_DopeSheetLevelObj* b1 = AddUnder(pegB);
    MakeList();
    const int upper = std::min(PositionOf(*a1), PositionOf(*a2));
    struct Case {
        AS_DopeSheetLevelObj* dragged;
        int target;
        bool line;
    };
    // The child of B is held over A's second child and gets no line; A's lower child held over the
    // upper one does.
    const Case cases[] = {{b1, upper + 1, false}, {upper == PositionOf(*a1) ? a2 : a1, upper, true}};
    for (const Case& c : cases) {
        PeekingList peeking(grid.get(), c.target);
        // Copied from the last row to the first, as MakeList adds them, so both lists have the
        // same rows; c.target and PositionOf, which searches the fixture's list, depend on that.
        // Empty names keep text out of the sampled pixel.
        for (int i = 0; i < list->count(); ++i)
            peeking.AddElement(list->ElementAt(list->count() - 1 - i)->GetIndex(), QString(),
                               list->ElementAt(list->count() - 1 - i)->IsShown());
        peeking.resize(200, 600);
        peeking.show();
        const QPoint from = peeking.visualItemRect(peeking.item(PositionOf(*c.dragged))).center();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(peeking.viewport()->mapToGlobal(from)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(peeking.viewport(), &press);
        // A move of 30 pixels with the left button held is far enough to start a drag, Qt's
        // default distance being 10.
        const QPoint away = from + QPoint(0, 30);
        QMouseEvent move(QEvent::MouseMove, QPointF(away), QPointF(peeking.viewport()->mapToGlobal(away)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(peeking.viewport(), &move);
        // The drag may start from the event loop instead of inside sendEvent, so the test waits
        // for it before reading lineShown.
        ASSERT_TRUE(QTest::qWaitFor([&] { return peeking.dragged; })) << c.target;
        EXPECT_EQ(peeking.lineShown, c.line) << c.target;
    }
}

TEST_F(ElementListTest, HiddenElementsDoNotShiftTheElementThatMoves) {
    AS_DopeSheetLevelObj* a = AddUnder(nullptr);
    AS_DopeSheetLevelObj* hidden = AddUnder(nullptr);
    AS_DopeSheetLevelObj* c = AddUnder(nullptr);
    Order().SetShownAt(IndexOf(*hidden), false);
    MakeList();
    const int from = PositionOf(*a);
    // The hidden element keeps its row, and the first number must still be the composition index
    // of a. The second only has to be an accepted target, that is, not negative.
    const auto [moved, target] = list->MapListMove(from, PositionOf(*c));
    EXPECT_EQ(moved, IndexOf(*a));
    EXPECT_GE(target, 0);
}

}  // namespace
