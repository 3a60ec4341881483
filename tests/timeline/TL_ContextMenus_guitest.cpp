// The timeline's two context menus by the kind of the first selected row, the actions their
// entries name, and the menus a right click shows in the layers and the tracks panes.
#include "tests/gui/ProgramResources.h"
#include "tests/timeline/LayerListSupport.h"

#include "timeline/TL_Menu.h"
#include "timeline/TL_Selection.h"
#include "timeline/TL_StrivelTimeline.h"
#include "timeline/TL_TimelineCommandHandlerQT.h"
#include "timeline/TL_WindowsQT.h"

#include "commands/SPO_SettingsMgr.h"
#include "gui/RUX_ViewParser.h"
#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_ActionTarget.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "gui/command/GUT_SlotInvocation.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_StringUtils.h"
#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_SoundLevel.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtCore/QXmlStreamReader>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace timeline_context_menus_test {

// The action names of a menu's items; submenus by title, separators as "|".
std::vector<std::string> Names(const std::vector<TL_MenuItem*>& menu) {
    // The casts decide the text: a simple item gives its action's name, a menu its title in
    // brackets, and whatever fails both casts counts as a separator. A menu New, separator,
    // Display reads "[New]", "|", "[Display]", which keeps a title apart from an action of the
    // same name.
    std::vector<std::string> names;
    for (TL_MenuItem* item : menu) {
        if (const auto* simple = dynamic_cast<const TL_SimpleMenuItem*>(item))
            names.push_back(UT_CStringFromWString(simple->GetActionName()));
        else if (const auto* sub = dynamic_cast<const TL_Menu*>(item))
            names.push_back("[" + UT_CStringFromWString(sub->GetTitle()) + "]");
        else
            names.emplace_back("|");
    }
    return names;
}

// Every action a menu names, submenus included.
void CollectActions(const TL_Menu& menu, std::vector<std::string>& names) {
    // Walks depth first and appends, so entries come in menu order and names already in the vector
    // stay. Separators are dropped, and an action named twice is listed twice.
    for (std::int32_t i = 0; i < menu.GetItemCount(); ++i) {
        const TL_MenuItem* item = menu.GetItem(i);
        if (const auto* simple = dynamic_cast<const TL_SimpleMenuItem*>(item))
            names.push_back(UT_CStringFromWString(simple->GetActionName()));
        else if (const auto* sub = dynamic_cast<const TL_Menu*>(item))
            CollectActions(*sub, names);
    }
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The program's actions as the application defines them: id, text, command slot and target.
void LoadActions(UI_ActionTable& table, QObject& owner) {
    // The ASSERT macros return from the enclosing function, which therefore has to return void. A
    // failure here ends only the loading; the fixture's constructor that called it goes on.
    QFile file(UT_QStringFromWString(UT_GetResourcePath(u"actions.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // readNext moves one token at a time, and the attributes can be read only while the reader
        // stands on the start element. Other tokens and elements are passed over.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("action")) continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString id = attributes.value(QLatin1String("id")).toString();
        const UT_String text = UT_GetLocalizedString(UT_WStringFromQString(attributes.value(QLatin1String("text")).toString()));
        auto* action = new GUT_Action(UT_QStringFromWString(text), QKeySequence(), &owner, id);
        // Qt's SLOT macro puts "1" before a slot's signature. The file holds the bare signature,
        // so the digit is added here: "run()" becomes "1run()".
        action->SetCommand(GUT_ActionTarget(attributes.value(QLatin1String("target")).toUtf8()),
                           QByteArray("1") + attributes.value(QLatin1String("slot")).toUtf8());
        table.AddAction(id, UI_ActionTable::kGlobalMode, QString(), QString(), action);
    }
    // atEnd is also true after a parse error, so the loop ends the same way for a broken file as
    // for a complete one. Only this check tells them apart.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

// Warnings of the run, kept while an instance lives.
class WarningRecorder {
public:
    // The instance is published before the handler is installed, so the first message already
    // finds it. The destructor goes the other way round. There is one slot for the current
    // instance, so only one recorder may live at a time.
    WarningRecorder() {
        Current() = this;
        m_previous = qInstallMessageHandler(&Record);
    }
    ~WarningRecorder() {
        qInstallMessageHandler(m_previous);
        Current() = nullptr;
    }
    // A copy's destructor would put the previous handler back and clear the current instance while
    // the original was still recording.
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;

    QStringList warnings;

private:
    // Qt's message handler is a plain function with no user data, so Record reaches the recorder
    // through this static pointer. Returning a reference lets the constructor and destructor
    // assign to it.
    static WarningRecorder*& Current() {
        static WarningRecorder* current = nullptr;
        return current;
    }
    static void Record(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
        // Only debug messages are left out, so informational ones are kept next to warnings and
        // errors. Nothing is handed on to the previous handler: while a recorder lives, a message
        // shows up only in its list.
        if (type != QtDebugMsg && Current() != nullptr) Current()->warnings.push_back(text);
    }
    QtMessageHandler m_previous = nullptr;
};

// A timeline over a scene with one element of every kind a menu tells apart, its command
// handler, and the program's own action table.
class TimelineContextMenus : public LayerListTest {
protected:
    TimelineContextMenus() {
        auto splitter = std::make_unique<TL_SplitterWindowQT>(nullptr);
        // The plain pointer is taken before the move empties the unique_ptr. The right-click test
        // needs it to give the window a parent and a size.
        splitterQt = splitter.get();
        timeline = std::make_unique<TL_StrivelTimeline>(std::move(splitter), 3);
        vector = Drawing(u"Body", 0, "aabbccdd").GetId();
        bitmap = Add(AS_BitmapLevelObj::Create(u"Picture", scene->NewLevelId()));
        sound = Add(AS_SoundLevel::CreateWithNewContent(u"Voice", scene->NewLevelId()));
        media = Add(AS_MediaLinkLevelObj::CreateWithNewContent(u"Clip", scene->NewLevelId()));
        effect = Effect(u"Blur").GetId();
        peg = Peg(u"Mover", 0, 12).GetId();
        cell.SetScene(scene, scene->GetCompositionOrder());
        timeline->Attach(&project, &cell, &settings);
        handler = std::make_unique<TL_TimelineCommandHandlerQT>();
        handler->SetTimeline(timeline.get());
        LoadActions(table, owner);
        // The parser's table is global to the process, so the one in place is remembered and the
        // destructor puts it back.
        savedTable = RUX_ViewParser::GetActionTable();
        RUX_ViewParser::SetActionTable(&table);
    }
    ~TimelineContextMenus() override {
        // The fixture's own table is a member and is destroyed soon after this body, so the parser
        // must stop pointing at it first.
        RUX_ViewParser::SetActionTable(savedTable);
        // A test may have destroyed the handler itself, hence the null check. The handler outlives
        // the timeline, which is reset below, so it has to let go of it here.
        if (handler != nullptr) handler->SetTimeline(nullptr);
        timeline->Attach(nullptr, nullptr, nullptr);
        timeline.reset();
    }

    template <typename Level>
    std::int32_t Add(std::unique_ptr<Level> level) {
        // The id is read before the level is moved into the scene, since the pointer is empty
        // afterwards. The check is an EXPECT because an ASSERT cannot be used in a function that
        // returns a value.
        const std::int32_t id = level->GetId();
        EXPECT_TRUE(scene->AddLevel(std::move(level)));
        return id;
    }
    [[nodiscard]] TL_StrivelLayerList& Rows() const { return timeline->GetLayerList(); }
    [[nodiscard]] std::int32_t Position(std::int32_t level) const {
        // Goes from level id to row, from row to layer, and from layer to display position.
        // Selections and the pixel arithmetic of the click test both count in display positions,
        // so a level id must not be used there directly.
        return Rows().GetRowPosition(Rows().GetLayer(Rows().FindRowOfLevel(level)));
    }
    void SelectLevel(std::int32_t level) {
        const std::int32_t row = Position(level);
        // Both corners are the same cell, so the selection is frame 0 of this one row.
        Rows().SelectCells(row, 0, row, 0);
    }
    // The first selected row's position, TL_Selection::kNoRow without one.
    [[nodiscard]] std::int32_t FirstSelected() const {
        TL_Selection selection;
        Rows().GetSelection(selection);
        return selection.First();
    }
    [[nodiscard]] std::vector<std::string> LayersMenu() const {
        std::vector<TL_MenuItem*> menu;
        Rows().BuildLayersMenu(menu);
        return Names(menu);
    }
    [[nodiscard]] std::vector<std::string> TracksMenu() const {
        std::vector<TL_MenuItem*> menu;
        Rows().BuildTracksMenu(menu);
        return Names(menu);
    }
    // The text an entry of the action shows.
    [[nodiscard]] QString Text(const char* id) const {
        const GUT_Action* action = table.FindAction(QString::fromLatin1(id));
        // An id missing from the table gives an empty text instead of a null dereference.
        return action != nullptr ? action->GetAction()->text() : QString();
    }

    // Declared first, so it is constructed before the members below and destroyed after them.
    ProgramResources resources;
    // Declared before the table and so destroyed after it; the actions LoadActions makes are
    // constructed with this object.
    QObject owner;
    UI_ActionTable table;
    const UI_ActionTable* savedTable = nullptr;
    SPO_SettingsMgr settings;
    TL_SplitterWindowQT* splitterQt = nullptr;
    std::unique_ptr<TL_StrivelTimeline> timeline;
    std::unique_ptr<TL_TimelineCommandHandlerQT> handler;
    // The six numbers are level ids, not rows, and stay -1 until the constructor has added the
    // levels. Position() turns one into a display position.
    std::int32_t vector = -1;
    std::int32_t bitmap = -1;
    std::int32_t sound = -1;
    std::int32_t media = -1;
    std::int32_t effect = -1;
    std::int32_t peg = -1;
};

TEST_F(TimelineContextMenus, WithoutASelectionTheLayersMenuOffersNewAndDisplayAndTheTracksMenuNothing) {
    // The fixture selects nothing, so this is its starting state. With a row selected, the third
    // entry is "[Arrange]" instead, as the next test checks.
    EXPECT_EQ(LayersMenu(), (std::vector<std::string>{"[New]", "|", "[Display]"}));
    EXPECT_TRUE(TracksMenu().empty());
}

TEST_F(TimelineContextMenus, TheMenusFollowTheKindOfTheFirstSelectedRow) {
    struct Case {
        const char* kind;
        std::int32_t level;
        const char* layersLast;  // the layers menu's last entry
        const char* tracksFirst; // the tracks menu's first entry, "" for an empty menu
        const char* tracksLast;
        bool importImages;
        bool importAndVectorize;
    };
    const Case cases[] = {
        {"vector", vector, "insertElementAnnotation", "dopesheetAddNamedCells", "editDelete",
         false, true},
        {"bitmap", bitmap, "insertElementAnnotation", "dopesheetAddNamedCells", "editDelete",
         true, false},
        {"media", media, "insertElementAnnotation", "dopesheetAddNamedCells", "editDelete",
         false, false},
        {"sound", sound, "showsoundwaveforms", "dopesheet_ImportSound", "showsoundwaveforms", false, false},
        {"peg", peg, "insertElementAnnotation", "changeStartFrame",
         "pegSetNonConstantInterval", false, false},
        {"effect without keys", effect, "insertElementAnnotation", "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SelectLevel(c.level);
        const std::vector<std::string> layers = LayersMenu();
        // Guards the iterator arithmetic below, since begin() + 3 is undefined on a shorter
        // vector.
        ASSERT_GE(layers.size(), 3U);
        // The new elements first, as without a selection, then the row's own entries.
        EXPECT_EQ(std::vector<std::string>(layers.begin(), layers.begin() + 3),
                  (std::vector<std::string>{"[New]", "|", "[Arrange]"}));
        EXPECT_EQ(layers.back(), c.layersLast);
        const std::vector<std::string> tracks = TracksMenu();
        // An empty expected name stands for an empty menu. The case ends here because front() and
        // back() are undefined on an empty vector; its layers menu has been checked by then.
        if (*c.tracksFirst == '\0') {
            EXPECT_TRUE(tracks.empty());
            continue;
        }
        ASSERT_FALSE(tracks.empty());
        EXPECT_EQ(tracks.front(), c.tracksFirst);
        EXPECT_EQ(tracks.back(), c.tracksLast);
        // The expected value is compared both ways, so an import menu on the wrong kind of row
        // fails as well as a missing one. The vector row must have only the vectorising import,
        // the bitmap row only the plain one, and the others neither.
        EXPECT_EQ(Contains(tracks, "[Import Images]"), c.importImages);
        EXPECT_EQ(Contains(tracks, "[Import and Vectorize]"), c.importAndVectorize);
    }

    // A sound row's menus end with its three sound entries after a bar, then its wave-form
    // switch: the one place a user turns the rows' wave forms on.
    SelectLevel(sound);
    const std::vector<std::string> layers = LayersMenu();
    ASSERT_GE(layers.size(), 6U);
    EXPECT_EQ(std::vector<std::string>(layers.end() - 6, layers.end()),
              (std::vector<std::string>{"|", "editSound", "modifyLipsync", "stopAllSnd", "|", "showsoundwaveforms"}));
    // The whole menu is compared here, not just its ends. Its last six entries are the same six
    // that close the layers menu above.
    EXPECT_EQ(TracksMenu(), (std::vector<std::string>{"dopesheet_ImportSound", "|", "changeStartFrame", "|",
                                                      "editCut", "editCopy", "editPaste", "editDelete", "|",
                                                      "editSound", "modifyLipsync", "stopAllSnd", "|",
                                                      "showsoundwaveforms"}));
}

TEST_F(TimelineContextMenus, EveryEntryNamesADefinedActionThatValidatesWithoutFailure) {
    // Created after the fixture has loaded the actions, so messages from the loading are not
    // counted, while those from building the menus and validating are.
    WarningRecorder recorder;
    for (const std::int32_t level : {vector, bitmap, sound, media, effect, peg}) {
        SelectLevel(level);
        TL_Menu menu;
        std::vector<TL_MenuItem*> items;
        Rows().BuildLayersMenu(items);
        Rows().BuildTracksMenu(items);
        // CollectActions takes a menu, so the entries of both context menus are gathered under
        // one.
        for (TL_MenuItem* item : items) menu.AddItem(item);
        std::vector<std::string> names;
        CollectActions(menu, names);
        for (const std::string& name : names) {
            GUT_Action* action = table.FindAction(QString::fromStdString(name));
            ASSERT_NE(action, nullptr) << name;
            // Names are not made unique, and the walk is repeated for each level, so an action
            // shared by several kinds is validated again under each selection.
            action->validateAction();
        }
    }
    Rows().SelectCells(-1, 0, -1, 0);
    // Checked before the actions without a target are validated below, so messages from those do
    // not count.
    EXPECT_TRUE(recorder.warnings.isEmpty()) << recorder.warnings.join(QLatin1Char('\n')).toStdString();

    // Entries of a target the program has not made show disabled, as do the timeline's once its
    // handler has gone.
    GUT_Action* scan = table.FindAction(QStringLiteral("MenuAcquireTWAIN"));
    scan->validateAction();
    EXPECT_FALSE(scan->IsEnabled());
    GUT_Action* addElement = table.FindAction(QStringLiteral("dopesheetAddElement"));
    addElement->validateAction();
    // The enabled state is established first; otherwise the disabled result after the handler has
    // gone would prove nothing.
    EXPECT_TRUE(addElement->IsEnabled());
    handler->SetTimeline(nullptr);
    handler.reset();
    addElement->validateAction();
    EXPECT_FALSE(addElement->IsEnabled());
}

// The actions that name one of the timeline's targets find their command slot on the object
// registered under that name: the handler, its element commands or its key commands.
TEST_F(TimelineContextMenus, EveryActionOfATimelineTargetFindsItsSlotThere) {
    QFile file(UT_QStringFromWString(UT_GetResourcePath(u"actions.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::map<std::string, int> counts;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("action")) continue;
        const QByteArray target = xml.attributes().value(QLatin1String("target")).toUtf8();
        // Actions of other targets are skipped, as their objects need not exist in this fixture.
        // The comparison is exact, including case.
        if (target != "TimeLine" && target != "timelineElements" && target != "timelineKeys") continue;
        const QByteArray slot = QByteArray("1") + xml.attributes().value(QLatin1String("slot")).toUtf8();
        // This local hides the fixture's member of the same name; here it is the object registered
        // for the target.
        QObject* owner = GUT_ActionTargetList::Instance()->FindTarget(target);
        ASSERT_NE(owner, nullptr) << target.constData();
        EXPECT_TRUE(GUT_HasSlot(owner, slot.constData())) << target.constData() << " " << slot.constData();
        ++counts[target.toStdString()];
    }
    ASSERT_FALSE(xml.hasError());
    // Without the counts, a file in which no action names these targets would pass. A target never
    // met gets a zero entry from operator[] and fails.
    for (const char* target : {"TimeLine", "timelineElements", "timelineKeys"})
        EXPECT_GT(counts[target], 0) << target;
}

// The entries of the popup a right click shows, submenus by title and separators as "--";
// the popup is closed once read.
QStringList RightClick(QWidget* pane, const QPoint& point) {
    QStringList seen;
    // The timer has to be set before the press, because the menu is read while the press or
    // release is still being handled. That handling must process events until the popup closes,
    // since the lambda fills a local by reference. With no menu open it returns without touching
    // the list, which stays empty.
    QTimer::singleShot(100, [&seen] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) return;
        for (QAction* action : popup->actions())
            seen.push_back(action->isSeparator() ? QStringLiteral("--")
                           : action->menu() != nullptr ? "[" + action->text() + "]"
                                                       : action->text());
        // Closing the popup lets the mouse call that opened it return, and the list is then
        // complete.
        popup->close();
    });
    QTest::mousePress(pane, Qt::RightButton, Qt::NoModifier, point);
    QTest::mouseRelease(pane, Qt::RightButton, Qt::NoModifier, point);
    return seen;
}

TEST_F(TimelineContextMenus, ARightClickShowsTheMenuOfThePaneUnderThePointer) {
    QWidget host;
    splitterQt->SetParentWidget(&host);
    timeline->Create();
    host.resize(900, 400);
    splitterQt->GetWidget()->resize(900, 400);
    host.show();
    // The clicks below use the panes' positions and sizes, so the window has to be on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QWidget* layersPane = timeline->GetLayersView().GetBasicImplementation()->GetWidget();
    QWidget* tracksPane = timeline->GetTracksView().GetBasicImplementation()->GetWidget();
    ASSERT_NE(layersPane, nullptr);
    ASSERT_NE(tracksPane, nullptr);
    const std::int32_t rowHeight = TL_LayersControl::kRowHeight;

    // On the sound row's header: the row is selected and its menu offers the new elements first
    // and ends with the sound entries and the wave-form switch, as the user reads them.
    const std::int32_t soundRow = Position(sound);
    // The middle of the row: its top is the position times the row height below the control's top.
    // At position 2 with height h, the point lies 2h + h/2 down, inside the third row.
    const int headerY = timeline->GetLayersView().GetLayersControl().GetY() + soundRow * rowHeight + rowHeight / 2;
    const QStringList layers = RightClick(layersPane, QPoint(20, headerY));
    // The test has selected nothing itself, so the selection can only come from the click.
    EXPECT_EQ(FirstSelected(), soundRow);
    ASSERT_GE(layers.size(), 6);
    EXPECT_EQ(layers.mid(0, 3),
              (QStringList{QStringLiteral("[New]"), QStringLiteral("--"), QStringLiteral("[Arrange]")}));
    // Text() shows only that the popup agrees with the action table. The last entry is written
    // out, so a change in its localized wording fails here too.
    EXPECT_EQ(layers.mid(layers.size() - 6),
              (QStringList{QStringLiteral("--"), Text("editSound"), Text("modifyLipsync"), Text("stopAllSnd"),
                           QStringLiteral("--"), QStringLiteral("Show Sound Waveforms")}));

    // On the vector row's bar: the drawing entries with the vectorising import.
    const std::int32_t vectorRow = Position(vector);
    TL_TracksView& tracksView = timeline->GetTracksView();
    // The tracks pane is a separate widget with its own top for the rows, so the height is
    // measured from its rows area and not from the layers control.
    const int barY = tracksView.GetRowsArea().GetY() + vectorRow * rowHeight + rowHeight / 2;
    const QStringList tracks = RightClick(tracksPane, QPoint(12, barY));
    // The sound row was still selected from the first click, so this also shows that a new click
    // moves the selection.
    EXPECT_EQ(FirstSelected(), vectorRow);
    ASSERT_FALSE(tracks.isEmpty());
    EXPECT_EQ(tracks.front(), Text("dopesheetAddNamedCells"));
    EXPECT_TRUE(tracks.contains(QStringLiteral("[Import and Vectorize]"))) << tracks.join(',').toStdString();
    EXPECT_FALSE(tracks.contains(QStringLiteral("[Import Images]")));

    // Below the last row nothing stays selected: the layers menu is New and Display.
    const int belowY = timeline->GetLayersView().GetLayersControl().GetY() + Rows().GetRowCount() * rowHeight + 30;
    // The point must be inside the pane for the click to test the empty area. If rows are added to
    // the fixture, the window's height of 400 may have to grow.
    ASSERT_LT(belowY, layersPane->height());
    const QStringList empty = RightClick(layersPane, QPoint(20, belowY));
    EXPECT_LT(FirstSelected(), 0);
    EXPECT_EQ(empty, (QStringList{QStringLiteral("[New]"), QStringLiteral("--"), QStringLiteral("[Display]")}));
}

}  // namespace timeline_context_menus_test
