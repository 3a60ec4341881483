// What the screen shows is read from the string tables: no key ("IDS_...") of a table reaches
// a menu, a context menu or a dialog, as the program builds them for the user. Each context
// menu is opened where the user opens it, so that its items' enablers give their texts through
// the program's own command route; the dialogs are made as their commands make them.
#include "tests/app/AppNewUserRunFixture.h"
#include "tests/support/MessageRecorder.h"

#include "app/PR_AnimationSettingsUI.h"
#include "app/PR_PreferencesDlg.h"
#include "app/SU_AboutDlg.h"
#include "commands/DC_CreateLevelCommand.h"
#include "editing/CAddLevelDlg.h"
#include "editing/CCreateCellDialog.h"
#include "editing/CExposureDialog.h"
#include "editing/CRenameCellDlg.h"
#include "editing/CRenameDlg.h"
#include "editing/DS_AdvancedColumnateDlg.h"
#include "editing/DS_AnnotationDlg.h"
#include "editing/DS_CreateCycleDlg.h"
#include "editing/DS_ExtendExposureDlg.h"
#include "dopesheet/DS_ImportDialogs.h"
#include "library/browser/TB_PropertyDialog.h"
#include "library/browser/TB_RightListCtrl.h"
#include "render/views/CPasteSpecialDialogs.h"
#include "sceneplanning/AddControlPointDlg.h"
#include "sound/dialogs/MMX_ImportOptionDlg.h"
#include "sound/editor/SE_SoundLevelEditorDlg.h"
#include "timeline/TL_Layer.h"
#include "timeline/TL_Menu.h"
#include "timeline/TL_PasteSpecialDlg.h"
#include "timeline/TL_Rulers.h"
#include "timeline/TL_TracksControl.h"
#include "timeline/TL_Window.h"
#include "timeline/TL_ElementCommands.h"

#include "gui/UI_DialogController.h"
#include "platform/PR_Preferences.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A text that names a key of a string table instead of the string.
bool IsKey(const QString& text) { return text.contains(QLatin1String("IDS_")); }

// The texts of a menu and of its submenus that are keys, each after "where: ". The menu's
// enablers run first, as when it opens.
void KeysOfMenu(QMenu* menu, const QString& where, QStringList& keys) {
    if (menu == nullptr) return;
    emit menu->aboutToShow();
    if (IsKey(menu->title())) keys << where + QStringLiteral(": ") + menu->title();
    for (QAction* item : menu->actions()) {
        if (item->isSeparator()) continue;
        const QString at = where + QStringLiteral(" › ") + item->text();
        QStringList texts{item->text(), item->toolTip(), item->statusTip(), item->whatsThis()};
        texts.removeDuplicates();
        for (const QString& text : texts)
            if (IsKey(text)) keys << at + QStringLiteral(": ") + text;
        if (item->menu() != nullptr) KeysOfMenu(item->menu(), at, keys);
    }
}

// The texts a widget shows, and those of every widget inside it, that are keys.
void KeysOfWidget(QWidget* root, const QString& where, QStringList& keys) {
    if (root == nullptr) return;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        QStringList texts{widget->windowTitle(), widget->toolTip(), widget->whatsThis(), widget->statusTip(),
                          widget->accessibleName(), widget->accessibleDescription()};
        if (const auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) texts << button->text();
        if (const auto* group = qobject_cast<const QGroupBox*>(widget)) texts << group->title();
        if (const auto* line = qobject_cast<const QLineEdit*>(widget)) texts << line->placeholderText();
        if (const auto* combo = qobject_cast<const QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        if (const auto* tabs = qobject_cast<const QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i) << tabs->tabToolTip(i);
        if (const auto* list = qobject_cast<const QListWidget*>(widget))
            for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        if (const auto* tree = qobject_cast<const QTreeWidget*>(widget)) {
            for (int i = 0; tree->headerItem() != nullptr && i < tree->columnCount(); ++i)
                texts << tree->headerItem()->text(i);
            for (int i = 0; i < tree->topLevelItemCount(); ++i) texts << tree->topLevelItem(i)->text(0);
        }
        for (const QAction* action : widget->actions()) texts << action->text() << action->toolTip();
        const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                             : widget->objectName();
        for (const QString& text : texts)
            if (IsKey(text)) keys << where + QStringLiteral(" › ") + name + QStringLiteral(": ") + text;
    }
}

// Opens a popup with the gesture, reads the keys of the menu that shows and closes it. The
// popup is read once it is the active popup; whether one opened is told.
QStringList KeysOfPopupOpenedBy(const QString& where, const std::function<void()>& gesture, bool* opened) {
    QStringList keys;
    *opened = false;
    QTimer reader;
    reader.setInterval(5);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) return;
        reader.stop();
        *opened = true;
        KeysOfMenu(popup, where, keys);
        popup->close();
    });
    reader.start();
    gesture();
    reader.stop();
    return keys;
}

class ScreenTexts : public NewUserRun {
protected:
    void SetUp() override {
        NewUserRun::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        scope = std::make_unique<UT_MessageHandlerScope>(&messages);
        ASSERT_NO_FATAL_FAILURE(ShowWindow());
        ASSERT_NO_FATAL_FAILURE(ShowLayerNames());
    }
    void TearDown() override {
        scope.reset();
        NewUserRun::TearDown();
    }

    // An element of the kind, made as the user's commands make it.
    void AddElement(std::int32_t kind, const char16_t* name) {
        DC_CreateLevelCommand create(&Project(), true, 1, name, kind, AS_ViewPosition{}, 0, Scene().GetNumber());
        ASSERT_TRUE(History().Execute(create, name));
    }
    [[nodiscard]] int RowY(std::int32_t row) const {
        return Tracks().GetRowsArea().GetY() + row * TL_TracksControl::kRowHeight + TL_TracksControl::kRowHeight / 2;
    }
    [[nodiscard]] int ColumnX(int frame) const {
        const int cell = Tracks().GetRuler().GetCellWidth();
        return frame * cell - Tracks().GetStrip().GetOffsetX() + cell / 2;
    }
    // A right click in a timeline pane at the point, as the user gives it: a popup must open.
    QStringList RightClick(QWidget* pane, const QPoint& point, const QString& where) {
        bool opened = false;
        // Through the window, as the window system delivers a click: the press also asks for
        // a context menu there.
        QWindow* window = pane->window()->windowHandle();
        const QPoint at = pane->mapTo(pane->window(), point);
        QStringList keys = KeysOfPopupOpenedBy(where, [&] {
            QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, at);
            QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, at);
        }, &opened);
        EXPECT_TRUE(opened) << where.toStdString();
        return keys;
    }
    // The context menu of a canvas, as the window system asks for it at a right click.
    QStringList CanvasMenu(JyxApplication::ViewWindow view, const QString& where) {
        QWidget* canvas = Canvas(view);
        EXPECT_NE(canvas, nullptr) << where.toStdString();
        if (canvas == nullptr) return {};
        bool opened = false;
        const QPoint point = canvas->rect().center();
        QStringList keys = KeysOfPopupOpenedBy(where, [&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, point, canvas->mapToGlobal(point));
            QApplication::sendEvent(canvas, &event);
        }, &opened);
        EXPECT_TRUE(opened) << where.toStdString();
        return keys;
    }

    MessageRecorder messages;
    std::unique_ptr<UT_MessageHandlerScope> scope;
};

TEST_F(ScreenTexts, EveryContextMenuOfTheTimelineTheSheetTheCanvasesAndTheLibraryShowsTableStrings) {
    QStringList keys;
    // A row's header, and its bar at the first frame (one cell selected).
    const int headerX = LayersPane()->width() / 2;
    const auto rightClickRow = [&](std::int32_t row) {
        ASSERT_LE(RowY(row) + TL_TracksControl::kRowHeight / 2, std::min(TracksPane()->height(), LayersPane()->height()));
        const QString name = UT_QStringFromWString(Rows().GetLayer(row)->GetName());
        keys << RightClick(LayersPane(), QPoint(headerX, RowY(row)), QStringLiteral("timeline row ") + name);
        keys << RightClick(TracksPane(), QPoint(ColumnX(0), RowY(row)), QStringLiteral("timeline cell of ") + name);
    };
    // The new project's rows that show, then an element of each further kind, made as the
    // user's commands make it: a new element's row comes first.
    for (std::int32_t row = 0; row < Rows().GetRowCount() &&
                               RowY(row) + TL_TracksControl::kRowHeight / 2 <= TracksPane()->height();
         ++row)
        ASSERT_NO_FATAL_FAILURE(rightClickRow(row));
    for (const auto& [kind, name] :
         {std::pair{kDC_BitmapLevelKind, u"Picture"}, std::pair{kDC_SoundLevelKind, u"Voice"},
          std::pair{kDC_PegLevelKind, u"Mover"}, std::pair{kDC_CameraLevelKind, u"Shot"},
          std::pair{kDC_MediaLinkLevelKind, u"Clip"}, std::pair{-1, u"effect"}}) {
        const std::int32_t rows = Rows().GetRowCount();
        if (kind < 0)
            TL_ElementCommands::AddElement(Rows(), TL_ElementType::kColorTransform);
        else
            ASSERT_NO_FATAL_FAILURE(AddElement(kind, name));
        Timeline().RefreshViews();
        QApplication::processEvents();
        ASSERT_EQ(Rows().GetRowCount(), rows + 1) << QString::fromUtf16(name).toStdString();
        ASSERT_NO_FATAL_FAILURE(rightClickRow(0));
    }
    // Three frames of each row that has a cell menu (several cells selected): the menu shows
    // over the selection as a right click in it shows it.
    for (std::int32_t row = 0; row < Rows().GetRowCount(); ++row) {
        Rows().SelectCells(row, 0, row, 2);
        std::vector<TL_MenuItem*> items;
        Rows().BuildTracksMenu(items);
        if (items.empty()) continue;
        bool opened = false;
        keys << KeysOfPopupOpenedBy(QStringLiteral("timeline cells of ") +
                                        UT_QStringFromWString(Rows().GetLayer(row)->GetName()),
                                    [&] { Tracks().GetBasicImplementation()->ShowContextMenu(ColumnX(1), RowY(0)); },
                                    &opened);
        EXPECT_TRUE(opened);
    }
    // Below the rows: nothing selected.
    const int below = RowY(Rows().GetRowCount()) + TL_TracksControl::kRowHeight;
    if (below < LayersPane()->height())
        keys << RightClick(LayersPane(), QPoint(headerX, below), QStringLiteral("timeline below the rows"));

    // The exposure sheet's element menu, over one cell.
    GoTo(0);
    EXPECT_NE(Grid().GetElementMenu(), nullptr);
    KeysOfMenu(Grid().GetElementMenu(), QStringLiteral("exposure sheet element"), keys);

    // The canvases: the Drawing view's menu, and the Camera view's.
    keys << CanvasMenu(JyxApplication::kDrawingView, QStringLiteral("Drawing view"));
    keys << CanvasMenu(JyxApplication::kCameraView, QStringLiteral("Camera view"));

    // The library's item list keeps its menu.
    int lists = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (TB_RightListCtrl* list : top->findChildren<TB_RightListCtrl*>()) {
            ++lists;
            EXPECT_NE(list->GetContextMenu(), nullptr);
            KeysOfMenu(list->GetContextMenu(), QStringLiteral("library list"), keys);
        }
    EXPECT_GT(lists, 0);

    EXPECT_TRUE(keys.isEmpty()) << keys.join(QLatin1Char('\n')).toStdString();
}

// The dialogs of the program as their commands make them, every form of the program loaded as
// a dialog loads it, and every window of the run with its menus at each user level: none
// shows a key.
TEST_F(ScreenTexts, EveryDialogAndWindowOfTheProgramShowsTableStrings) {
    QWidget* window = application->GetMainWindow();
    QStringList keys;
    const auto check = [&](const UI_DialogController& dialog, const char* name) {
        EXPECT_NE(dialog.GetDialog(), nullptr) << name;
        KeysOfWidget(dialog.GetDialog(), QString::fromLatin1(name), keys);
    };
    check(CAddLevelDlg(window), "CAddLevelDlg");
    check(CCreateCellDialog(true, window), "CCreateCellDialog");
    check(CExposureDialog(window), "CExposureDialog");
    check(CRenameCellDlg(true, window), "CRenameCellDlg of a drawing");
    check(CRenameCellDlg(false, window), "CRenameCellDlg");
    check(CRenameDlg(u"Rename", window), "CRenameDlg");
    check(DS_AnnotationDlg(window), "DS_AnnotationDlg");
    check(DS_CreateCycleDlg(window), "DS_CreateCycleDlg");
    check(DS_ExtendExposureDlg(3, window), "DS_ExtendExposureDlg");
    check(DS_ImportVectorizeDlg(window), "DS_ImportVectorizeDlg");
    check(DS_ImportImageDlg(&Project(), window), "DS_ImportImageDlg");
    GoTo(0);
    check(DS_AdvancedColumnateDlg(Cell(), &Project(), window), "DS_AdvancedColumnateDlg");
    for (const TL_PasteSpecialKind kind :
         {TL_PasteSpecialKind::CutSpecial, TL_PasteSpecialKind::DragDrop, TL_PasteSpecialKind::PasteSpecial})
        check(TL_PasteSpecialDlg(kind, window), "TL_PasteSpecialDlg");
    check(CPasteSpecialDlg(window), "CPasteSpecialDlg");
    check(AddControlPointDlg(window, 1.0), "AddControlPointDlg");
    check(MMX_ImportOptionDlg(~0, window), "MMX_ImportOptionDlg");
    check(TB_PropertyDialog(window), "TB_PropertyDialog");
    check(SE_SoundLevelEditorDlg(window), "SE_SoundLevelEditorDlg");
    check(PR_AnimationSettingsUI(PR_Preferences::Instance(), window), "PR_AnimationSettingsUI");
    check(PR_PreferencesDlg(PR_Preferences::Instance(), PR_PrefsRend::Instance(), PR_PrefsGUI::Instance(),
                            application->GetActionTable(), window),
          "PR_PreferencesDlg");
    {
        SU_AboutDlg about(window, QStringLiteral("aboutBox"), true, Qt::WindowFlags());
        KeysOfWidget(&about, QStringLiteral("SU_AboutDlg"), keys);
    }

    // Every form, as a dialog controller loads it with its help texts.
    const QDir forms(UT_QStringFromWString(UT_GetResourcePath(u"forms")));
    const QStringList files = forms.entryList({QStringLiteral("*.ui")}, QDir::Files);
    EXPECT_FALSE(files.isEmpty()) << forms.path().toStdString();
    for (const QString& file : files) {
        UI_DialogController form(nullptr, "form");
        const QByteArray path = (QStringLiteral("forms/") + file).toUtf8();
        EXPECT_TRUE(form.LoadForm(path.constData(), window, true)) << path.constData();
        KeysOfWidget(form.GetDialog(), file, keys);
    }

    // The windows of the run at each user level, their menus opened.
    for (const int level : {1, 2, 3}) {
        // The project reopened in the level's layout, as More Features reopens it.
        const JyxDocument* before = application->GetDocument();
        application->SetUserLevel(level);
        application->ReloadCurrentDocument();
        ASSERT_TRUE(RunUntilLong([&] {
            return application->GetDocument() != nullptr && application->GetDocument() != before;
        })) << level;
        QApplication::processEvents();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            const QString where = QStringLiteral("level %1 %2").arg(level).arg(top->metaObject()->className());
            if (auto* menu = qobject_cast<QMenu*>(top))
                KeysOfMenu(menu, where, keys);
            else
                KeysOfWidget(top, where, keys);
        }
    }
    application->SetUserLevel(2);
    EXPECT_TRUE(keys.isEmpty()) << keys.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
