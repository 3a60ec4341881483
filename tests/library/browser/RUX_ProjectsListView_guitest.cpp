/*
 * Drives the project list widgets with packed projects made on disk by OrganizerTest. A view gets
 * its name filters first and is then filled by SetFolder (folder mode) or by AddProject and drops
 * (list mode); the two modes differ in order, in which projects they show and in whether edits
 * count. Results are read from the rows, from signal spies and from the state of the Qt events
 * sent. Drags run through ScriptedDragView, which replaces the drag itself with a preset answer.
 */
#include "library/browser/RUX_MyFavouritesListView.h"
#include "library/browser/RUX_ProjectFileBuilder.h"
#include "library/browser/RUX_ProjectsListView.h"
#include "library/browser/RUX_ProjectsListViewItem.h"
#include "tests/library/browser/OrganizerTestSupport.h"

#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <string>
#include <vector>

namespace {

using ProjectsListView = OrganizerTest;

// Reads the rows from top to bottom, so a comparison checks the order as well as the contents. The
// texts are file names without the extension: walk.zvp shows as "walk".
std::vector<std::u16string> Names(const RUX_ProjectsListView& view) {
    std::vector<std::u16string> names;
    for (int row = 0; row < view.count(); ++row) names.push_back(view.item(row)->text().toStdU16String());
    return names;
}

TEST(RUX_ProjectFileBuilder, PatternsMatchCaseSensitivelyOnTheWholePathAcrossFolders) {
    struct Case {
        const char16_t* pattern;
        const char16_t* path;
        bool matches;
    };
    const Case cases[] = {
        {u"*.zvp", u"/home/me/walk.zvp", true},       // "*" reaches across folders
        {u"*.zvp", u"/home/me/walk.ZVP", false},      // case counts
        {u"*.zvp", u"/home/me/walk.zvp.bak", false},  // the end of the path is anchored
        {u"walk.zvp", u"/home/me/walk.zvp", false},   // so is its start: the whole path
        {u"/home/*/walk.zvp", u"/home/a/b/walk.zvp", true},
        {u"/home/me/w?lk.zvp", u"/home/me/walk.zvp", true},
        {u"/home/me/[vw]alk.zvp", u"/home/me/walk.zvp", true},
        {u"/home/me/[!w]alk.zvp", u"/home/me/walk.zvp", false},
    };
    // Each pattern is tried alone, so a result belongs to that pattern. The failure message
    // narrows it character by character, which is enough for these ASCII patterns.
    for (const Case& c : cases)
        EXPECT_EQ(RUX_ProjectFileBuilder::MatchesAny(c.path, {c.pattern}), c.matches)
            << std::string(c.pattern, c.pattern + std::char_traits<char16_t>::length(c.pattern));
    // An empty list matches nothing, as opposed to meaning "no restriction"; a folder view without
    // filters is empty for the same reason.
    EXPECT_FALSE(RUX_ProjectFileBuilder::MatchesAny(u"/home/me/walk.zvp", {}));
    // One matching pattern is enough: "*.txt" fails here and "*.zvp" decides.
    EXPECT_TRUE(RUX_ProjectFileBuilder::MatchesAny(u"/home/me/walk.zvp", {u"*.txt", u"*.zvp"}));
}

TEST_F(ProjectsListView, AFolderShowsItsMatchingEntriesByNameIgnoringCaseValidOrNot) {
    (void)MakeProject("b.zvp");
    (void)MakeProject("A.zvp", QSize());  // no thumbnail: the error picture
    (void)MakeBrokenProject("c.zvp");
    folder.WriteFile("projects/notes.txt", "x");
    (void)MakeBrokenProject("D.ZVP");  // the pattern is case-sensitive
    RUX_ProjectsListView view(nullptr, true);
    view.SetNameFilters({u"*.zvp"});
    view.SetFolder(W(Projects()));
    EXPECT_TRUE(view.IsFolderMode());
    // Five files were made and three remain: notes.txt and D.ZVP fail the pattern. The broken
    // c.zvp and the A.zvp without a thumbnail stay, because folder mode filters by name and not by
    // validity.
    EXPECT_EQ(Names(view), (std::vector<std::u16string>{u"A", u"b", u"c"}));
    ASSERT_EQ(view.GetShownProjects().size(), 3u);
    // Rows and GetShownProjects share their index, which other tests use to pick the project to
    // remove.
    EXPECT_EQ(view.GetShownProjects()[0].GetPath(), W(Projects() / "A.zvp"));
    for (int row = 0; row < view.count(); ++row) EXPECT_FALSE(view.item(row)->icon().isNull()) << row;
    EXPECT_EQ(view.iconSize(), QSize(50, 50));
    EXPECT_EQ(view.frameStyle(), 0);

    // Folder mode takes no edits.
    QSignalSpy added(&view, &RUX_ProjectsListView::ItemAdd);
    QSignalSpy removed(&view, &RUX_ProjectsListView::ItemRemoved);
    view.AddProject(RUX_PreviewPrjFile(W(Projects() / "b.zvp"), false));
    // List mode reports even the removal of a project it does not hold, so the silence of both
    // signals here is specific to folder mode.
    view.RemoveProject(view.GetShownProjects()[0]);
    EXPECT_EQ(view.count(), 3);
    EXPECT_EQ(added.count() + removed.count(), 0);

    // A folder that is not there shows nothing; no filters show nothing either.
    view.SetFolder(W(folder.Path() / "gone"));
    EXPECT_EQ(view.count(), 0);
    // The existing folder is set again first, so that the empty list that follows is due to the
    // filters and not to the missing folder.
    view.SetFolder(W(Projects()));
    view.SetNameFilters({});
    EXPECT_EQ(view.count(), 0);
}

TEST_F(ProjectsListView, ListModeAddsValidProjectsOnceAndAlwaysReportsARemoval) {
    const UT_String walk = MakeProject("walk.zvp");
    const UT_String run = MakeProject("run.zvp");
    const UT_String noTemplate = MakeProject("plain.zvp", QSize(8, 8), false);
    RUX_ProjectsListView view(nullptr, true);
    view.SetNameFilters({u"*.zvp"});
    QSignalSpy added(&view, &RUX_ProjectsListView::ItemAdd);
    QSignalSpy removed(&view, &RUX_ProjectsListView::ItemRemoved);

    // No folder is set on this view, so it is in list mode and takes projects one at a time.
    view.AddProject(RUX_PreviewPrjFile(walk, false));
    view.AddProject(RUX_PreviewPrjFile(run, false));
    // The same project under a path that normalises to the same one, an invalid one, a broken one.
    view.AddProject(RUX_PreviewPrjFile(W(Projects()) + u"\\walk.zvp", false));
    view.AddProject(RUX_PreviewPrjFile(noTemplate, false));
    view.AddProject(RUX_PreviewPrjFile(MakeBrokenProject("broken.zvp"), false));
    // Five calls, two signals: the duplicate and the two invalid projects are dropped without an
    // ItemAdd.
    EXPECT_EQ(added.count(), 2);
    EXPECT_EQ(Names(view), (std::vector<std::u16string>{u"walk", u"run"}));  // insertion order

    // This project was never in the list. The signal still comes while the count stays at 2, so a
    // receiver can't take ItemRemoved as proof that a row went away.
    view.RemoveProject(RUX_PreviewPrjFile(W(Projects() / "absent.zvp"), false));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(view.count(), 2);
    view.RemoveProject(RUX_PreviewPrjFile(walk, false));
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(Names(view), (std::vector<std::u16string>{u"run"}));
}

TEST_F(ProjectsListView, ARefreshKeepsTheCurrentRowWhileItExistsElseRowZero) {
    RUX_ProjectsListView view(nullptr, true);
    view.SetNameFilters({u"*.zvp"});
    for (const char* name : {"a.zvp", "b.zvp", "c.zvp"}) view.AddProject(RUX_PreviewPrjFile(MakeProject(name), false));
    // Of a, b and c, the last is current. Removing a leaves rows 0 and 1, so row 2 can't be
    // restored and the view falls back to 0.
    view.setCurrentRow(2);
    view.RemoveProject(view.GetShownProjects()[0]);  // two rows left: row 2 is gone
    EXPECT_EQ(view.currentRow(), 0);
    view.AddProject(RUX_PreviewPrjFile(MakeProject("d.zvp"), false));
    // The list is now b, c, d with c current. Removing d, the last row, leaves row 1 in place, and
    // it stays current.
    view.setCurrentRow(1);
    view.RemoveProject(view.GetShownProjects()[2]);
    EXPECT_EQ(view.currentRow(), 1);
}

TEST_F(ProjectsListView, KeysAndDoubleClicksNameTheCurrentItem) {
    RUX_ProjectsListView view(nullptr, true);
    view.SetNameFilters({u"*.zvp"});
    view.AddProject(RUX_PreviewPrjFile(MakeProject("a.zvp"), false));
    view.AddProject(RUX_PreviewPrjFile(MakeProject("b.zvp"), false));
    view.setCurrentRow(1);
    QSignalSpy returns(&view, &RUX_ProjectsListView::returnPressed);
    QSignalSpy deletes(&view, &RUX_ProjectsListView::deletePressed);
    QSignalSpy doubles(&view, &RUX_ProjectsListView::mouseDoubleClicked);
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Delete);
    QTest::keyClick(&view, Qt::Key_Backspace);
    // An ordinary key as the counterpart: it must raise neither signal, so the two deletes counted
    // below come from Delete and Backspace.
    QTest::keyClick(&view, Qt::Key_A);
    // Emits the Qt signal directly, which spares the test a mouse position. Item 0 is used while
    // row 1 is current, so the check below tells the clicked item from the current one.
    emit view.itemDoubleClicked(view.item(0));
    ASSERT_EQ(returns.count(), 1);
    EXPECT_EQ(returns[0][0].value<RUX_ProjectsListViewItem*>(), view.item(1));
    EXPECT_EQ(deletes.count(), 2);
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_EQ(doubles[0][0].value<RUX_ProjectsListViewItem*>(), view.item(0));

    // In single selection mode selectAll selects nothing, hence the empty result; extended mode
    // then takes both rows.
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.clearSelection();
    view.selectAll();
    EXPECT_TRUE(view.selectedItems().isEmpty());
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.selectAll();
    EXPECT_EQ(view.selectedItems().size(), 2);
}

// Sends a drag enter, a drag move and a drop of the URLs to the view, as a drag would.
struct DropOutcome {
    // The defaults describe a refusal; Drop overwrites each field with what the event reports
    // after delivery.
    bool enterAccepted = false;
    bool moveAccepted = false;
    Qt::DropAction moveAction = Qt::IgnoreAction;
    bool dropAccepted = false;
    Qt::DropAction dropAction = Qt::IgnoreAction;
};
// Item views receive drag events through their viewport, so the events go there. All three are
// sent whatever the earlier ones answered, which lets the drop be judged on its own. Copy and link
// are both offered, so the action read back shows which one the view chose.
DropOutcome Drop(QAbstractItemView& view, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    DropOutcome outcome;
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    outcome.enterAccepted = enter.isAccepted();
    QDragMoveEvent move(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event's state can be read on the next line.
    QApplication::sendEvent(view.viewport(), &move);
    outcome.moveAccepted = move.isAccepted();
    outcome.moveAction = move.dropAction();
    QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drop);
    outcome.dropAccepted = drop.isAccepted();
    outcome.dropAction = drop.dropAction();
    return outcome;
}

TEST_F(ProjectsListView, TheFavouritesTakeDropsOfValidMatchingProjectsOnly) {
    const UT_String walk = MakeProject("walk.zvp");
    const UT_String run = MakeProject("run.zvp");
    const UT_String broken = MakeBrokenProject("broken.zvp");
    const UT_String noTemplate = MakeProject("plain.zvp", QSize(8, 8), false);
    const UT_String noThumbnail = MakeProject("bare.zvp", QSize());
    const UT_String renamed = W(Projects() / "walk.zip");
    // The copy has the same bytes as the valid walk.zvp, so only its name can be the reason for a
    // refusal.
    std::filesystem::copy_file(P(walk), P(renamed));
    struct Case {
        const char* what;
        QList<QUrl> urls;
        bool accepted;
        std::vector<std::u16string> shown;
    };
    const std::vector<Case> cases = {
        {"a valid project", {Url(walk)}, true, {u"walk"}},
        {"an invalid project file", {Url(broken)}, false, {}},
        {"a project without a template copy", {Url(noTemplate)}, false, {}},
        {"a project without a thumbnail", {Url(noThumbnail)}, false, {}},
        {"a name the pattern refuses", {Url(renamed)}, false, {}},
        {"no local file", {QUrl(QStringLiteral("https://example.com/walk.zvp"))}, false, {}},
        {"a mixed drop", {Url(broken), Url(run), Url(renamed), Url(walk)}, true, {u"run", u"walk"}},
    };
    for (const Case& c : cases) {
        // A new view for each case keeps the favourites of one drop from showing up in the next.
        // In the mixed case the drag is accepted because some URLs qualify; run and walk are then
        // added in the order of the drop, and the other two are left out.
        RUX_MyFavouritesListView view(nullptr, true);
        view.SetNameFilters({u"*.zvp"});
        const DropOutcome outcome = Drop(view, c.urls);
        EXPECT_EQ(outcome.enterAccepted, c.accepted) << c.what;
        EXPECT_EQ(outcome.moveAccepted, c.accepted) << c.what;
        EXPECT_EQ(outcome.dropAccepted, c.accepted) << c.what;
        // The action is compared only where the drop was taken.
        if (c.accepted) {
            EXPECT_EQ(outcome.moveAction, Qt::LinkAction) << c.what;
            EXPECT_EQ(outcome.dropAction, Qt::LinkAction) << c.what;
        }
        EXPECT_EQ(Names(view), c.shown) << c.what;
    }

    // The folder's list takes nothing.
    RUX_ProjectsListView plain(nullptr, true);
    plain.SetNameFilters({u"*.zvp"});
    // The very URL that the favourites accept in the first case, so the refusal is down to the
    // kind of view.
    const DropOutcome refused = Drop(plain, {Url(walk)});
    EXPECT_FALSE(refused.enterAccepted || refused.dropAccepted);
    EXPECT_EQ(plain.count(), 0);
}

TEST_F(ProjectsListView, AFavouriteDraggedOutAndRefusedLeavesTheList) {
    const UT_String walk = MakeProject("walk.zvp", QSize(40, 30));
    const UT_String run = MakeProject("run.zvp", QSize(20, 20));
    const UT_String jump = MakeProject("jump.zvp");
    ScriptedDragView<RUX_MyFavouritesListView> view(nullptr, true);
    view.SetNameFilters({u"*.zvp"});
    // Extended selection is needed to have two items selected at once.
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const UT_String& path : {walk, run, jump}) view.AddProject(RUX_PreviewPrjFile(path, false));
    view.clearSelection();
    view.item(0)->setSelected(true);
    view.item(1)->setSelected(true);

    // Taken somewhere: nothing changes.
    view.answer = Qt::LinkAction;
    // The base class builds the drag and ExecDrag returns the preset answer at once, keeping the
    // URLs, pixmap and hot spot for the checks. The hot spot is the middle of the 40 by 30
    // picture: 20, 15.
    view.startDrag(Qt::LinkAction);
    EXPECT_EQ(view.urls, (QList<QUrl>{Url(walk), Url(run)}));
    EXPECT_EQ(view.pixmapSize, QSize(40, 30));  // the first project's thumbnail, at its size
    EXPECT_EQ(view.hotSpot, QPoint(20, 15));
    EXPECT_TRUE(view.hasLinkCursor);
    EXPECT_EQ(view.count(), 3);

    // Refused everywhere: the dragged favourites go.
    QSignalSpy removed(&view, &RUX_ProjectsListView::ItemRemoved);
    view.answer = Qt::IgnoreAction;
    // The same two items are still selected, since the accepted drag changed nothing.
    view.startDrag(Qt::LinkAction);
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(Names(view), (std::vector<std::u16string>{u"jump"}));

    // Nothing selected: no drag at all.
    view.clearSelection();
    view.startDrag(Qt::LinkAction);
    // Still the two earlier drags: without a selection, startDrag returns before ExecDrag is
    // reached.
    EXPECT_EQ(view.drags, 2);

    // A refused drag from the folder's list removes nothing from it.
    ScriptedDragView<RUX_ProjectsListView> folderList(nullptr, true);
    folderList.SetNameFilters({u"*.zvp"});
    folderList.SetFolder(W(Projects()));
    const int shown = folderList.count();
    // Something must be selected for a drag to happen at all; the count of 1 below confirms that
    // it did, so the unchanged list really follows a refused drag. The answer is left at its
    // default, IgnoreAction.
    folderList.item(0)->setSelected(true);
    folderList.startDrag(Qt::LinkAction);
    EXPECT_EQ(folderList.drags, 1);
    EXPECT_EQ(folderList.count(), shown);
}

}  // namespace
