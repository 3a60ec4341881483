/*
 * Works the preferences dialog and the animation settings dialog through their widgets and checks
 * what reaches the preference singletons, the shortcut table and the project. The fixture sets up
 * its own resource folder, settings store, edition config and action table; a test then stores its
 * starting values, makes a dialog, finds widgets by name and ends with Accept or Reject. The
 * preferences, the config, the restart notice and the cache manager live for the whole process, so
 * they have to be put back between tests. Values chosen in the preferences dialog count only after
 * Accept, while the button that sets animation defaults stores at once.
 */
#include "app/PR_AnimationSettingsUI.h"
#include "app/PR_PreferencesDlg.h"

#include "gui/UI_ActionTable.h"
#include "gui/UI_HotKeyButton.h"
#include "gui/UI_OKCancelButtons.h"
#include "gui/command/GUT_Action.h"

#include "scene/CAnimationSetObj.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_Registry.h"
#include "platform/UT_SimpleCacheMgr.h"
#include "tests/platform/ResourceTestRoot.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestConfig.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Only read from: the fixture copies the forms and texts it needs into its own root, and the tests
// work on those copies.
const std::filesystem::path kSourceResources = std::filesystem::path(PV_TEST_DATA_DIR) / "../../../resources/Resources";

// An edition with its own onion-skin counts (flag 12, numbers 5 and 6).
class FixedOnionSkinConfig : public TestProductConfig {
protected:
    // The counts 2 and 3 differ from the 1 and 0 the onion-skin test stores, so combos showing 2
    // and 3 can only have taken them from the config.
    bool FillTables() override {
        SetFlag(12, true);
        SetInt(5, 2);
        SetInt(6, 3);
        return true;
    }
};

// The edition the fixture installs: with flag 12 off the onion-skin combos are enabled and show
// the user's stored counts.
class PlainConfig : public TestProductConfig {
protected:
    bool FillTables() override {
        SetFlag(12, false);
        return true;
    }
};

// A program folder with the real forms and texts, one language, two readable background
// pictures beside an unreadable one, a private settings store and a small action table:
//   id      mode  text         key       description
//   copy    0     "&Copy"      Ctrl+C    "Copies"
//   brush   1     "Brush"      B         "Brush tool"
//   pencil  1     "Pencil"     (none)    ""
//   camera  2     "Camera"     C         "Camera tool"
//   marker  2     "Brush"      (none)    "Marker"
//   hidden  3     "Hidden"     H         "Hidden one"
class PreferencesDialog : public ::testing::Test {
protected:
    // The order matters: the settings store is redirected first, and the preferences are reset
    // only once the resources, the language and the config are in place, so whatever they pick up
    // comes from the test's surroundings.
    PreferencesDialog() {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, root.Folder().Path() / "settings");
        for (const char* form : {"forms/PR_PreferencesDlg.ui", "forms/PR_AnimationSettingsDlg.ui",
                                 "English.lproj/PR_Strings.strings", "English.lproj/UI_HelpStringsPC.strings"})
            root.Write(form, ReadText(kSourceResources / form));
        // Just one language to begin with, which keeps the dialog's language row hidden; the
        // language test adds the second itself.
        root.AddLanguage("English.lproj", "en", "English");
        const auto backgrounds = root.Folder().Path() / "Resources/backgrounds";
        std::filesystem::create_directories(backgrounds);
        // The prefixes a_, b_ and c_ fix the order by name, which the background test relies on
        // when it expects a_paper.png at index 0 and b_wood.png at index 1.
        for (const char* name : {"a_paper.png", "b_wood.png"}) {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::gray);
            picture.save(QString::fromStdString((backgrounds / name).string()));
        }
        // Text under a picture's name: a list that went by the extension alone would hold this
        // file too and come to four items instead of three.
        root.Write("backgrounds/c_broken.png", "not a picture");
        // Comes after the folder is filled. The language test repeats the call when it has added a
        // language, before it makes the next dialog.
        ResourceTestRoot::ResetRun();
        UT_Config::SetInstance(new PlainConfig());
        ResetPreferences();
        PR_PreferencesDlg::ResetRestartNotice();

        // The shortcut test treats mode 0 as global, 1 as drawing and 2 as scene planning; mode 3
        // stays out of the list but still holds its key. Two commands share the text "Brush", so
        // only the id tells them apart.
        Add(u"copy", 0, "&Copy", QKeySequence(QStringLiteral("Ctrl+C")), "Copies");
        Add(u"brush", 1, "Brush", QKeySequence(Qt::Key_B), "Brush tool");
        Add(u"pencil", 1, "Pencil", QKeySequence(), "");
        Add(u"camera", 2, "Camera", QKeySequence(Qt::Key_C), "Camera tool");
        Add(u"marker", 2, "Brush", QKeySequence(), "Marker");
        Add(u"hidden", 3, "Hidden", QKeySequence(Qt::Key_H), "Hidden one");
    }
    // The body runs before the members are destroyed, so root still exists while the singletons
    // are reset. The store is redirected last, which keeps anything the resets might write inside
    // the private folder.
    ~PreferencesDialog() override {
        ResetPreferences();
        PR_PreferencesDlg::ResetRestartNotice();
        UT_Config::SetInstance(nullptr);
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }

    // Runs before and after each test, so that no test starts from values another one stored.
    // Tests that expect a default, such as one frame before in the cancel test, depend on it.
    static void ResetPreferences() {
        PR_Preferences::Instance().Reset();
        PR_PrefsGUI::ResetInstance();
        PR_PrefsRend::ResetInstance();
    }

    // The shortcut given here is also the one ResetAll must bring back later: the table's entry
    // keeps it as defaultKeySequence while the action's own shortcut may change.
    void Add(const char16_t* id, int mode, const char* text, const QKeySequence& key, const char* description) {
        auto* action = new GUT_Action(QString::fromUtf8(text), key, &owner, QString::fromUtf16(id));
        table.AddAction(QString::fromUtf16(id), mode, QStringLiteral("Edit"), QString::fromUtf8(description), action);
    }
    // Reads the action's live shortcut, not the dialog's pending one, so it shows a change only
    // after OK. An empty sequence means no key. The id must be one that was added, since the found
    // action is used directly.
    [[nodiscard]] QKeySequence KeyOf(const char* id) const {
        return table.FindAction(QString::fromLatin1(id))->GetShortcut();
    }

    // The dialog shows the preferences as they are when it is made, so a test has to store its
    // starting values before this call.
    std::unique_ptr<PR_PreferencesDlg> Make() {
        return std::make_unique<PR_PreferencesDlg>(PR_Preferences::Instance(), PR_PrefsRend::Instance(),
                                                   PR_PrefsGUI::Instance(), table, nullptr);
    }
    // A missing widget is recorded as a failure under its name, but the test runs on and the
    // caller receives null. ASSERT_NE cannot be used here, because it returns without a value and
    // this function has to return one.
    template <class Widget>
    static Widget* Find(const UI_DialogController& dialog, const char* name) {
        auto* widget = dialog.FindWidget<Widget>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Compares the id in the item's user data, as "Brush" would match two rows. An id that is not
    // listed, such as "hidden", leaves the current row as it was and reports nothing.
    static void Select(const PR_PreferencesDlg& dialog, const char* id) {
        auto* list = Find<QListWidget>(dialog, "m_commandListBox");
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->data(Qt::UserRole).toString() == QLatin1String(id)) list->setCurrentRow(row);
    }
    // What the user does with the new-shortcut button: the button takes the key and reports it.
    static void Press(PR_PreferencesDlg& dialog, const QKeySequence& key) {
        // The key has to be in the button before OnShortcutChanged runs, since that call is not
        // given the key. It applies to the command of the current row, so Select comes first.
        Find<UI_HotKeyButton>(dialog, "m_newShortcutButton")->SetKeySequence(key);
        dialog.OnShortcutChanged();
    }
    // Empty when the key was accepted; otherwise the description of the command that holds the
    // key, or the sentence about arrow keys.
    static QString Refusal(const PR_PreferencesDlg& dialog) {
        return Find<QPlainTextEdit>(dialog, "m_currentlyAssignedToTextEdit")->toPlainText();
    }

    ResourceTestRoot root;
    // Handed to each action as its QObject. Members are destroyed in reverse order, so the table,
    // declared below, goes before this object does.
    QObject owner;
    UI_ActionTable table;
};

// Index 0 belongs to type 12 and index 1 to type 14. A stored 7 has no item: the combo falls back
// to index 0, and OK then writes 12 over the 7 although the user touched nothing.
TEST_F(PreferencesDialog, RendererComboMapsTypesAndStoresAKnownOne) {
    struct Case {
        int stored;
        int shownIndex;
        int storedAfterOK;
    };
    for (const Case& c : {Case{7, 0, 12}, Case{12, 0, 12}, Case{14, 1, 14}}) {
        PR_Preferences::Instance().SetRendererType(c.stored);
        auto dialog = Make();
        auto* combo = Find<QComboBox>(*dialog, "rendererType");
        ASSERT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->itemText(1), QStringLiteral("OpenGL"));
        EXPECT_EQ(combo->currentIndex(), c.shownIndex) << c.stored;
        dialog->Accept();
        EXPECT_EQ(dialog->GetResultCode(), UI_DialogController::kResultAccepted);
        EXPECT_EQ(PR_Preferences::Instance().GetRendererType(), c.storedAfterOK) << c.stored;
    }
}

// With the flag off, the stored 1 and 0 are shown and can be changed to 3 and 2. With it on, the
// combos are disabled and show the edition's 2 and 3, while the user's stored counts must survive
// OK.
TEST_F(PreferencesDialog, OnionSkinCountsFollowTheEditionFlag) {
    PR_PrefsRend::Instance().SetFramesBefore(1);
    PR_PrefsRend::Instance().SetFramesAfter(0);
    {
        auto dialog = Make();
        auto* prev = Find<QComboBox>(*dialog, "m_onionSkinPrev");
        auto* next = Find<QComboBox>(*dialog, "m_onionSkinNext");
        ASSERT_EQ(prev->count(), 4);
        for (int n = 0; n < 4; ++n) EXPECT_EQ(prev->itemText(n).toInt(), n);
        EXPECT_TRUE(prev->isEnabled());
        EXPECT_EQ(prev->currentIndex(), 1);
        EXPECT_EQ(next->currentIndex(), 0);
        prev->setCurrentIndex(3);
        next->setCurrentIndex(2);
        dialog->Accept();
    }
    EXPECT_EQ(PR_PrefsRend::Instance().GetFramesBefore(), 3);
    EXPECT_EQ(PR_PrefsRend::Instance().GetFramesAfter(), 2);

    // The first dialog is gone by now, and the config is exchanged before the next one is made.
    // The counts are stored again because the first half left 3 and 2 behind.
    UT_Config::SetInstance(new FixedOnionSkinConfig());
    PR_PrefsRend::Instance().SetFramesBefore(1);
    PR_PrefsRend::Instance().SetFramesAfter(0);
    auto dialog = Make();
    auto* prev = Find<QComboBox>(*dialog, "m_onionSkinPrev");
    auto* next = Find<QComboBox>(*dialog, "m_onionSkinNext");
    EXPECT_FALSE(prev->isEnabled());
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(prev->currentText(), QStringLiteral("2"));
    EXPECT_EQ(next->currentText(), QStringLiteral("3"));
    // Accepting must not write the displayed 2 and 3 into the preferences, which still hold 1 and
    // 0.
    dialog->Accept();
    UT_Config::SetInstance(new PlainConfig());
    EXPECT_EQ(PR_PrefsRend::Instance().GetFramesBefore(), 1);
    EXPECT_EQ(PR_PrefsRend::Instance().GetFramesAfter(), 0);
}

// The stored "fr" is not among the installed languages at first. OK must then keep it rather than
// replace it with the only language there is, so the choice is still valid once French is added.
TEST_F(PreferencesDialog, LanguageRowOnlyWithSeveralLanguages) {
    PR_Preferences::Instance().SetLanguage(u"fr");
    {
        auto dialog = Make();
        EXPECT_TRUE(Find<QComboBox>(*dialog, "m_language")->isHidden());
        EXPECT_TRUE(Find<QLabel>(*dialog, "m_languageLabel")->isHidden());
        dialog->Accept();
    }
    EXPECT_EQ(PR_Preferences::Instance().GetLanguage(), u"fr");

    root.AddLanguage("French.lproj", "fr", "Francais");
    // Needed before the next dialog, so that the language added a moment ago is found.
    ResourceTestRoot::ResetRun();
    auto dialog = Make();
    auto* language = Find<QComboBox>(*dialog, "m_language");
    EXPECT_FALSE(language->isHidden());
    ASSERT_EQ(language->count(), 2);
    EXPECT_EQ(language->currentText(), QStringLiteral("Francais"));
    // Picked by its text, so the test does not depend on the order of the two languages.
    language->setCurrentIndex(language->findText(QStringLiteral("English")));
    dialog->Accept();
    EXPECT_EQ(PR_Preferences::Instance().GetLanguage(), u"en");
}

// Makes one change of each kind: combo, check box, slider, onion-skin count, single shortcut and
// reset of all shortcuts. Reject has to drop them all.
TEST_F(PreferencesDialog, CancelChangesNoPreferenceAndNoShortcut) {
    PR_Preferences& preferences = PR_Preferences::Instance();
    preferences.SetRendererType(14);
    preferences.SetOpenGLFSAA(false);
    preferences.SetBitmapRAMPercent(20);
    auto dialog = Make();
    Find<QComboBox>(*dialog, "rendererType")->setCurrentIndex(0);
    Find<QCheckBox>(*dialog, "m_d3dDisableHardwareAcceleration")->setChecked(true);
    Find<QSlider>(*dialog, "m_bitmapMemoryUsageSlider")->setValue(50);
    Find<QComboBox>(*dialog, "m_onionSkinPrev")->setCurrentIndex(3);
    Select(*dialog, "pencil");
    Press(*dialog, QKeySequence(QStringLiteral("Ctrl+P")));
    dialog->OnResetAllButtonClicked();
    dialog->Reject();
    EXPECT_EQ(dialog->GetResultCode(), UI_DialogController::kResultRejected);
    EXPECT_EQ(preferences.GetRendererType(), 14);
    EXPECT_FALSE(preferences.IsDirect3DSoftware());
    EXPECT_EQ(preferences.GetBitmapRAMPercent(), 20);
    // The test never stored this 1; it is the default left by the fixture's reset, and the combo
    // had been moved to 3.
    EXPECT_EQ(PR_PrefsRend::Instance().GetFramesBefore(), 1);
    EXPECT_TRUE(KeyOf("pencil").isEmpty());
}

// The notice is remembered per run and not per dialog: the second click in the first dialog and
// the click in a later dialog both stay silent.
TEST_F(PreferencesDialog, RestartNoticeOncePerRun) {
    MessageRecorder messages;
    // Sends messages to the recorder for as long as the scope lives. The recorder is declared
    // first, so it outlives the scope that points to it.
    UT_MessageHandlerScope scope(&messages);
    {
        auto dialog = Make();
        auto* box = Find<QCheckBox>(*dialog, "m_useFSAACheckBox");
        box->click();
        box->click();
        ASSERT_EQ(messages.texts.size(), 1U);
        EXPECT_EQ(messages.texts[0], u"This change takes effect the next time the program is started.");
        dialog->Reject();
    }
    auto second = Make();
    Find<QCheckBox>(*second, "m_useFSAACheckBox")->click();
    EXPECT_EQ(messages.texts.size(), 1U);

    // Two dialogs in one run, each clicked once.
    PR_PreferencesDlg::ResetRestartNotice();
    auto third = Make();
    auto fourth = Make();
    Find<QCheckBox>(*third, "m_useFSAACheckBox")->click();
    Find<QCheckBox>(*fourth, "m_useFSAACheckBox")->click();
    // The recorder is not cleared, so this is the one message from before the reset plus a single
    // one for the third and fourth dialogs together.
    EXPECT_EQ(messages.texts.size(), 2U);
}

// The expected size is not written down as a number. A second manager, starting from the same
// state, is given the preference's budget directly and must arrive at the same units as the one
// that Accept changed.
TEST_F(PreferencesDialog, OKGivesTheCacheManagerTheNewBudgetAtOnce) {
    // Both categories start at a budget of 1, so a larger value afterwards shows that a new budget
    // was really applied.
    auto install = [] {
        auto manager = std::make_unique<UT_SimpleCacheMgr>();
        manager->SetCategoryBudget(UT_SimpleCacheMgr::kBitmapCategory, 1);
        manager->SetCategoryBudget(UT_SimpleCacheMgr::kShaderCategory, 1);
        UT_SimpleCacheMgr::InstallInstance(std::move(manager));
    };
    install();
    PR_Preferences::Instance().SetBitmapRAMPercent(10);
    auto dialog = Make();
    auto* slider = Find<QSlider>(*dialog, "m_bitmapMemoryUsageSlider");
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->value(), 10);
    slider->setValue(30);
    dialog->Accept();
    EXPECT_EQ(PR_Preferences::Instance().GetBitmapRAMPercent(), 30);
    // Read before install() below replaces the manager that Accept has just changed.
    const std::int64_t applied = UT_SimpleCacheMgr::Instance()->GetCategoryMaxUnits(UT_SimpleCacheMgr::kBitmapCategory);
    install();
    UT_SimpleCacheMgr::Instance()->SetTotalBudget(PR_Preferences::Instance().GetBitmapMemoryBudget());
    EXPECT_EQ(applied, UT_SimpleCacheMgr::Instance()->GetCategoryMaxUnits(UT_SimpleCacheMgr::kBitmapCategory));
    // Without this check the comparison above would also hold if both managers had stayed at 1.
    EXPECT_GT(applied, 1);
    // The fixture does not reset the cache manager, so the test takes its own out again.
    UT_SimpleCacheMgr::InstallInstance(nullptr);
}

// Picture items carry a file path as their data and the white item a stored colour number.
// Choosing index 1 turns the background image on, choosing index 2 turns it off and stores white,
// and each new dialog must find its way back to the chosen item.
TEST_F(PreferencesDialog, BackgroundListHoldsReadablePicturesAndWhite) {
    PR_PrefsGUI& gui = PR_PrefsGUI::Instance();
    gui.SetUseBackgroundImage(false);
    gui.SetBackgroundColor(CM_ColorRGBA{10, 20, 30, 255});
    {
        auto dialog = Make();
        auto* combo = Find<QComboBox>(*dialog, "_backgroundCombo");
        ASSERT_EQ(combo->count(), 3);
        EXPECT_EQ(QFileInfo(combo->itemData(0).toString()).fileName(), QStringLiteral("a_paper.png"));
        EXPECT_EQ(QFileInfo(combo->itemData(1).toString()).fileName(), QStringLiteral("b_wood.png"));
        EXPECT_EQ(combo->itemData(2).toInt(), PR_Preferences::ColorToStored(CM_ColorRGBA{255, 255, 255, 255}));
        // No item of that colour: the form's own selection stays, and OK stores it.
        EXPECT_EQ(combo->currentIndex(), 0);
        combo->setCurrentIndex(1);
        dialog->Accept();
    }
    EXPECT_TRUE(gui.GetUseBackgroundImage());
    EXPECT_EQ(QFileInfo(QString::fromStdU16String(gui.GetBackgroundImage().GetString())).fileName(),
              QStringLiteral("b_wood.png"));
    {
        auto dialog = Make();
        auto* combo = Find<QComboBox>(*dialog, "_backgroundCombo");
        EXPECT_EQ(combo->currentIndex(), 1);
        combo->setCurrentIndex(2);
        dialog->Accept();
    }
    EXPECT_FALSE(gui.GetUseBackgroundImage());
    EXPECT_EQ(PR_Preferences::ColorToStored(gui.GetBackgroundColor()),
              PR_Preferences::ColorToStored(CM_ColorRGBA{255, 255, 255, 255}));
    auto dialog = Make();
    EXPECT_EQ(Find<QComboBox>(*dialog, "_backgroundCombo")->currentIndex(), 2);
}

// Six commands were added and five are listed, since "hidden" has mode 3. "&Copy" appears as
// "Copy", without its mnemonic mark.
TEST_F(PreferencesDialog, CommandListIsSortedByTextWithoutModeThree) {
    auto dialog = Make();
    auto* list = Find<QListWidget>(*dialog, "m_commandListBox");
    std::vector<QString> texts;
    for (int row = 0; row < list->count(); ++row) texts.push_back(list->item(row)->text());
    EXPECT_EQ(texts, (std::vector<QString>{u"Brush"_qs, u"Brush"_qs, u"Camera"_qs, u"Copy"_qs, u"Pencil"_qs}));
    EXPECT_EQ(list->currentRow(), 0);
    // Of the two rows with the text "Brush", the one added first comes first: its description is
    // "Brush tool", where the other's is "Marker".
    EXPECT_EQ(Find<QLabel>(*dialog, "m_descriptionLabel")->text(), QStringLiteral("Brush tool"));
    // The label uses the platform's own key names, so the expected text is built in the same
    // format.
    EXPECT_EQ(Find<QLabel>(*dialog, "m_currentKeyLabel")->text(),
              QKeySequence(Qt::Key_B).toString(QKeySequence::NativeText));
}

// A key is refused if it is a bare arrow key or if a command in a conflicting mode holds it. For
// example, "copy" is global, so pressing B meets "brush" and is refused with "Brush tool", while
// "camera" may take B because scene planning and drawing can share a key.
TEST_F(PreferencesDialog, ShortcutRules) {
    const QString prohibited = QStringLiteral("The arrow keys without a modifier cannot be used as a shortcut.");
    struct Case {
        const char* command;
        QKeySequence key;
        QString refusal;  // empty: accepted
    };
    const Case cases[] = {
        {"pencil", QKeySequence(Qt::Key_Left), prohibited},
        {"pencil", QKeySequence(Qt::Key_Right), prohibited},
        {"pencil", QKeySequence(Qt::Key_Up), prohibited},
        {"pencil", QKeySequence(Qt::Key_Down), prohibited},
        {"pencil", QKeySequence(QStringLiteral("Ctrl+Left")), {}},
        {"camera", QKeySequence(Qt::Key_B), {}},                       // drawing and scene planning share
        {"copy", QKeySequence(Qt::Key_B), u"Brush tool"_qs},            // global against drawing
        {"pencil", QKeySequence(QStringLiteral("Ctrl+C")), u"Copies"_qs},  // drawing against global
        {"brush", QKeySequence(Qt::Key_B), {}},                        // its own key
        {"copy", QKeySequence(Qt::Key_H), u"Hidden one"_qs},            // an unlisted command holds its key
    };
    // Each case has a dialog of its own that is never accepted, so the table keeps the fixture's
    // keys and the order of the cases does not matter.
    for (const Case& c : cases) {
        auto dialog = Make();
        Select(*dialog, c.command);
        // Taken between selecting and pressing, as the state that a refused key must leave
        // unchanged.
        const QKeySequence before = dialog->GetShortcuts().GetKey(QString::fromLatin1(c.command));
        const QString label = Find<QLabel>(*dialog, "m_currentKeyLabel")->text();
        Press(*dialog, c.key);
        EXPECT_EQ(Refusal(*dialog), c.refusal) << c.command << " " << c.key.toString().toStdString();
        auto* button = Find<UI_HotKeyButton>(*dialog, "m_newShortcutButton");
        // The button goes on showing the pressed key even if it was refused; only the dialog's
        // shortcuts and the current-key label tell the two outcomes apart.
        EXPECT_EQ(button->GetKeySequence(), c.key);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(dialog->GetShortcuts().GetKey(QString::fromLatin1(c.command)), c.key);
        } else {
            EXPECT_EQ(dialog->GetShortcuts().GetKey(QString::fromLatin1(c.command)), before);
            EXPECT_EQ(Find<QLabel>(*dialog, "m_currentKeyLabel")->text(), label);
        }
    }
}

// Conflicts are judged by the dialog's pending keys and not by the live actions: B becomes free
// for "pencil" as soon as it is removed from "brush" in the dialog, although the action "brush"
// still has it until OK.
TEST_F(PreferencesDialog, RemovedKeyIsFreeAndOKAppliesIt) {
    auto dialog = Make();
    Select(*dialog, "pencil");
    Press(*dialog, QKeySequence(Qt::Key_B));
    EXPECT_EQ(Refusal(*dialog), QStringLiteral("Brush tool"));
    Select(*dialog, "brush");
    dialog->OnRemoveButtonClicked();
    // Removing and pressing both act on the current row, so the selection has to return to
    // "pencil" first.
    Select(*dialog, "pencil");
    Press(*dialog, QKeySequence(Qt::Key_B));
    EXPECT_TRUE(Refusal(*dialog).isEmpty());
    EXPECT_EQ(KeyOf("brush"), QKeySequence(Qt::Key_B));  // nothing applied before OK
    dialog->Accept();
    EXPECT_TRUE(KeyOf("brush").isEmpty());
    EXPECT_EQ(KeyOf("pencil"), QKeySequence(Qt::Key_B));
}

TEST_F(PreferencesDialog, ResetAllRestoresTheDefinitionKeysOnOK) {
    // Shortcuts restored from the settings differ from the definition file's.
    table.FindAction(u"copy"_qs)->SetShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    // Not in the list, yet the reset has to give it back its H as well.
    table.FindAction(u"hidden"_qs)->SetShortcut(QKeySequence());
    {
        auto dialog = Make();
        dialog->OnResetAllButtonClicked();
        dialog->Reject();
    }
    EXPECT_EQ(KeyOf("copy"), QKeySequence(QStringLiteral("Ctrl+K")));
    // The rejected reset left Ctrl+K in place, so this dialog starts from the changed keys again;
    // after OK, "copy" is back at Ctrl+C.
    auto dialog = Make();
    dialog->OnResetAllButtonClicked();
    dialog->Accept();
    for (const char* id : {"copy", "brush", "pencil", "camera", "marker", "hidden"})
        EXPECT_EQ(KeyOf(id), table.FindEntry(QString::fromLatin1(id))->defaultKeySequence) << id;
}

// An emptied frame rate reads as 0 in the dialog, but the default stored from it comes back as 1.
// Width and height arrive as they were set, 720 and 540.
TEST_F(PreferencesDialog, AnimationSettingsDefaultsAndLimits) {
    PR_Preferences& preferences = PR_Preferences::Instance();
    {
        PR_AnimationSettingsUI dialog(preferences, nullptr);
        dialog.SetFrameRate(24);
        dialog.SetCameraWidth(720);
        dialog.SetCameraHeight(540);
        EXPECT_EQ(dialog.GetFrameRate(), 24);
        Find<QLineEdit>(dialog, "m_frameRateEdit")->clear();
        EXPECT_EQ(dialog.GetFrameRate(), 0);
        Find<QPushButton>(dialog, "m_setAsDefaultButton")->click();
        dialog.Reject();
    }
    // Cancel keeps what the button stored.
    EXPECT_EQ(preferences.GetFrameRate(), 1);
    EXPECT_EQ(preferences.GetCameraWidth(), 720);
    EXPECT_EQ(preferences.GetCameraHeight(), 540);

    PR_AnimationSettingsUI dialog(preferences, nullptr);
    struct Case {
        const char* field;
        const char* typed;
        const char* kept;
    };
    // Characters are checked one by one as they are typed: after "204" a 9 would make 2049, above
    // the limit of 2048, so it is dropped and "204" stays. In the same way "101" ends as "10",
    // while "100" is still allowed.
    for (const Case& c : {Case{"m_cameraWidthEdit", "2049", "204"}, Case{"m_cameraWidthEdit", "2048", "2048"},
                          Case{"m_cameraHeightEdit", "2049", "204"}, Case{"m_frameRateEdit", "101", "10"},
                          Case{"m_frameRateEdit", "100", "100"}}) {
        auto* edit = Find<QLineEdit>(dialog, c.field);
        edit->clear();
        // Typed as key events because QLineEdit::setText does not consult a validator, so the
        // limit would go untested.
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.kept)) << c.field << " " << c.typed;
    }
}

// Cancel must leave neither a change nor an undo step. OK with 24 and an emptied width gives 24
// frames per second at the old 500 by 375, and a single Undo leads back to 12.
TEST_F(PreferencesDialog, AnimationSettingsChangeTheProjectAsOneUndoStep) {
    CAnimationSetObj project;
    project.SetFrameRateAndCameraSize(12, 500, 375);
    // What the user does in the running dialog; an emptied field keeps the project's value.
    const auto run = [&](const char* frameRate, const char* width, bool ok) {
        // Has to be queued before EditProject, which does not return until its dialog is closed.
        // The timer fires in that dialog's event loop, where the dialog is the active modal
        // widget.
        QTimer::singleShot(0, [=] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) return;
            dialog->findChild<QLineEdit*>(u"m_frameRateEdit"_qs)->setText(QString::fromLatin1(frameRate));
            dialog->findChild<QLineEdit*>(u"m_cameraWidthEdit"_qs)->setText(QString::fromLatin1(width));
            auto* buttons = dialog->findChild<UI_OKCancelButtons*>(u"m_OKCancelButtons"_qs);
            (ok ? buttons->GetOKButton() : buttons->GetCancelButton())->click();
        });
        return PR_AnimationSettingsUI::EditProject(project, PR_Preferences::Instance(), nullptr);
    };
    EXPECT_FALSE(run("30", "640", false));
    EXPECT_EQ(project.GetFrameRate(), 12);
    EXPECT_TRUE(project.GetCommandHistory()->IsUndoEmpty());

    EXPECT_TRUE(run("24", "", true));
    EXPECT_EQ(project.GetFrameRate(), 24);
    EXPECT_EQ(project.GetCameraWidth(), 500);
    EXPECT_EQ(project.GetCameraHeight(), 375);
    ASSERT_TRUE(project.GetCommandHistory()->Undo());
    EXPECT_EQ(project.GetFrameRate(), 12);
}

// OK on the values the project already has, typed again or left as shown, or on emptied
// fields (which keep them), changes nothing: no undo step, and nothing to save at the end.
TEST_F(PreferencesDialog, AnimationSettingsAcceptedUnchangedRecordNothingAndLeaveTheProjectUnmodified) {
    CAnimationSetObj project;
    project.SetFrameRateAndCameraSize(12, 500, 375);
    // Clears the mark that setting up the project may have left, so a modified project further
    // down can only be the work of EditProject.
    project.SetModified(false);
    struct Case {
        const char* frameRate;  // null: the field as the dialog shows it
        const char* width;
    };
    // The three cases share one project, so a change made by one of them would also show up in
    // those after it.
    for (const Case& c : {Case{nullptr, nullptr}, Case{"12", "500"}, Case{"", ""}}) {
        QTimer::singleShot(0, [=] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) return;
            // Null and "" are different cases: null leaves the field as shown, while "" empties
            // it.
            if (c.frameRate != nullptr)
                dialog->findChild<QLineEdit*>(u"m_frameRateEdit"_qs)->setText(QString::fromLatin1(c.frameRate));
            if (c.width != nullptr)
                dialog->findChild<QLineEdit*>(u"m_cameraWidthEdit"_qs)->setText(QString::fromLatin1(c.width));
            dialog->findChild<UI_OKCancelButtons*>(u"m_OKCancelButtons"_qs)->GetOKButton()->click();
        });
        // A std::string must not be built from a null pointer, so the untouched case gets a label
        // of its own.
        const std::string label = c.frameRate == nullptr ? "as shown" : c.frameRate;
        // The result tells that the dialog was accepted, not that anything changed, so it is true
        // here even though no undo step is recorded.
        EXPECT_TRUE(PR_AnimationSettingsUI::EditProject(project, PR_Preferences::Instance(), nullptr)) << label;
        EXPECT_TRUE(project.GetCommandHistory()->IsUndoEmpty()) << label;
        EXPECT_FALSE(project.IsModified()) << label;
        EXPECT_EQ(project.GetFrameRate(), 12) << label;
        EXPECT_EQ(project.GetCameraWidth(), 500) << label;
        EXPECT_EQ(project.GetCameraHeight(), 375) << label;
    }
}

}  // namespace
