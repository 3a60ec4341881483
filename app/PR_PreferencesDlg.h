#pragma once
#include "app/PR_ShortcutEditor.h"

#include "gui/UI_DialogController.h"

#include <QtCore/QString>

#include <cstdint>
#include <map>
#include <vector>

class PR_Preferences;
class PR_PrefsGUI;
class PR_PrefsRend;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QWidget;
class UI_ActionTable;
class UI_ColorLabel;
class UI_HotKeyButton;

// The controller of the modal preferences dialog over the preferences, the onion-skin and
// GUI preferences and the action table (none of them owned): application background,
// interface language, keyboard shortcuts, onion skin, renderer and bitmap memory. Built
// whole at construction from the form "forms/PR_PreferencesDlg.ui"; OK writes every page
// back, Cancel changes nothing. Widgets the form lacks are skipped.
class PR_PreferencesDlg : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr std::int32_t kCanvasRenderer = 12;  // the default off-screen canvas
    static constexpr std::int32_t kOpenGLRenderer = 14;

    PR_PreferencesDlg(PR_Preferences& preferences, PR_PrefsRend& onionSkin, PR_PrefsGUI& gui, UI_ActionTable& actions,
                      QWidget* parent);
    ~PR_PreferencesDlg() override;

    [[nodiscard]] const PR_ShortcutEditor& GetShortcuts() const noexcept { return m_shortcuts; }
    // Lets the restart notice be shown again, as in a new run.
    static void ResetRestartNotice();

public slots:
    void Accept() override;
    void OnPageChanged(int page);
    void OnGlobalLibraryBrowseButtonClicked();
    void OnCommandChanged(QListWidgetItem* item);
    void OnShortcutChanged();
    void OnRemoveButtonClicked();
    void OnResetAllButtonClicked();
    void OnShowAllTipsAgainButtonClicked();
    void OnCoordinateUnitsComboBoxActivated(int index);
    void OnFSAAClicked();

private:
    void FindWidgets();
    void FillLanguages();
    void FillRenderers();
    void ConnectShortcutPage();
    void FillBackgrounds();
    void FillCommandList();
    void ShowOnionSkin();
    void ShowRenderer();
    void AcceptOnionSkinCounts();
    [[nodiscard]] QString SelectedCommand() const;

    PR_Preferences* m_preferences;
    PR_PrefsRend* m_onionSkin;
    PR_PrefsGUI* m_gui;
    UI_ActionTable* m_actions;
    PR_ShortcutEditor m_shortcuts;

    std::vector<QString> m_backgroundPictures;       // absolute paths, in combo order
    std::vector<std::int32_t> m_backgroundColors;    // stored colour numbers, after the pictures
    std::map<std::int32_t, int> m_rendererToIndex;
    std::map<int, std::int32_t> m_indexToRenderer;

    QTabWidget* m_tabWidget = nullptr;
    QComboBox* m_backgroundCombo = nullptr;
    QComboBox* m_language = nullptr;
    QLabel* m_languageLabel = nullptr;
    QComboBox* m_onionSkinPrev = nullptr;
    QComboBox* m_onionSkinNext = nullptr;
    UI_ColorLabel* m_previousColor = nullptr;
    UI_ColorLabel* m_nextColor = nullptr;
    QCheckBox* m_colorShading = nullptr;
    QComboBox* m_rendererType = nullptr;
    QCheckBox* m_softwareRendering = nullptr;
    QCheckBox* m_useFSAA = nullptr;
    QSlider* m_bitmapMemorySlider = nullptr;
    QCheckBox* m_advancedOptions = nullptr;
    QListWidget* m_commandList = nullptr;
    QLabel* m_descriptionLabel = nullptr;
    QLabel* m_currentKeyLabel = nullptr;
    UI_HotKeyButton* m_newShortcutButton = nullptr;
    QPlainTextEdit* m_assignedTo = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_resetAllButton = nullptr;
};
