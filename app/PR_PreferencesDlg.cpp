#include "app/PR_PreferencesDlg.h"

#include "app/detail/appConfig.h"

#include "gui/UI_ActionTable.h"
#include "gui/UI_ColorLabel.h"
#include "gui/UI_HotKeyButton.h"
#include "gui/command/GUT_Action.h"

#include "platform/PL_FileSpec.h"
#include "platform/PR_Preferences.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/ShowWarningMessage.h"
#include "platform/UT_Config.h"
#include "platform/UT_LanguageManager.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_SimpleCacheMgr.h"
#include "platform/UT_SkinManager.h"
#include "platform/UT_String.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTabWidget>

namespace {

using app_detail::kPlainDialogFlag;
using app_detail::kSmallIconString;

constexpr char kForm[] = "forms/PR_PreferencesDlg.ui";
constexpr char kStrings[] = "PR_Strings";
constexpr std::int32_t kFixedOnionSkinFlag = 12;  // the edition's own onion-skin counts
constexpr std::int32_t kOnionSkinBeforeNumber = 5;
constexpr std::int32_t kOnionSkinAfterNumber = 6;
constexpr int kIdRole = Qt::UserRole;

// Process-wide: the anti-aliasing restart notice is shown once per run.
bool g_restartNoticeShown = false;

QString Text(const char* key) { return UT_QStringFromWString(UT_GetLocalizedString(key, kStrings)); }

QColor ToQColor(CM_ColorRGBA color) { return QColor(color.r, color.g, color.b); }

CM_ColorRGBA FromQColor(const QColor& color) {
    return CM_ColorRGBA{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                        static_cast<std::uint8_t>(color.blue()), 255};
}

// The folder of the offered background pictures: the current skin's, else the resources' one.
QString BackgroundsFolder() {
    UT_String folder = UT_GetBackgroundsFolder();
    if (folder == UT_SkinManager::Instance().GetSkinResourcePath(UT_String()))
        folder = UT_GetResourcePath(u"backgrounds");
    if (folder.empty()) folder = UT_GetResourcesFolder() + u"/backgrounds";
    return UT_QStringFromWString(folder);
}

}  // namespace

PR_PreferencesDlg::PR_PreferencesDlg(PR_Preferences& preferences, PR_PrefsRend& onionSkin, PR_PrefsGUI& gui,
                                     UI_ActionTable& actions, QWidget* parent)
    : UI_DialogController(parent, "PR_PreferencesDlg"),
      m_preferences(&preferences),
      m_onionSkin(&onionSkin),
      m_gui(&gui),
      m_actions(&actions),
      m_shortcuts(actions) {
    if (!LoadForm(kForm, parent, true)) return;
    FindWidgets();
    if (m_tabWidget != nullptr) m_tabWidget->setCurrentIndex(0);
    if (m_commandList != nullptr) m_commandList->clear();
    if (m_language != nullptr) m_language->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (m_advancedOptions != nullptr) m_advancedOptions->hide();
    FillLanguages();
    FillRenderers();
    m_shortcuts.CopyFromTable();
    ConnectShortcutPage();
    (void)ConnectOKCancel(u"m_OKCancelButtons");
    FillBackgrounds();
    FillCommandList();
    ShowOnionSkin();
    ShowRenderer();
    if (m_advancedOptions != nullptr) m_advancedOptions->setChecked(m_gui->GetAdvancedOptionsEnabled());
    QWidget* dialog = GetDialog();
    const UT_Config* config = UT_Config::Instance();
    if (config != nullptr) {
        const UT_String icon = config->GetString(kSmallIconString);
        if (!icon.empty()) dialog->setWindowIcon(QIcon(UT_QStringFromWString(UT_GetResourcePath(icon))));
    }
    if (!UT_Config::FlagOr(kPlainDialogFlag, false)) dialog->setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint);
}

PR_PreferencesDlg::~PR_PreferencesDlg() = default;

void PR_PreferencesDlg::ResetRestartNotice() { g_restartNoticeShown = false; }

void PR_PreferencesDlg::FindWidgets() {
    m_tabWidget = FindWidget<QTabWidget>("m_tabWidget");
    m_backgroundCombo = FindWidget<QComboBox>("_backgroundCombo");
    m_language = FindWidget<QComboBox>("m_language");
    m_languageLabel = FindWidget<QLabel>("m_languageLabel");
    m_onionSkinPrev = FindWidget<QComboBox>("m_onionSkinPrev");
    m_onionSkinNext = FindWidget<QComboBox>("m_onionSkinNext");
    m_previousColor = FindWidget<UI_ColorLabel>("m_previousDrawingColorPixmap");
    m_nextColor = FindWidget<UI_ColorLabel>("m_nextDrawingColorPixmap");
    m_colorShading = FindWidget<QCheckBox>("m_enableColorShadingCheckBox");
    m_rendererType = FindWidget<QComboBox>("rendererType");
    m_softwareRendering = FindWidget<QCheckBox>("m_d3dDisableHardwareAcceleration");
    m_useFSAA = FindWidget<QCheckBox>("m_useFSAACheckBox");
    m_bitmapMemorySlider = FindWidget<QSlider>("m_bitmapMemoryUsageSlider");
    m_advancedOptions = FindWidget<QCheckBox>("cbEnableAdvOptions");
    m_commandList = FindWidget<QListWidget>("m_commandListBox");
    m_descriptionLabel = FindWidget<QLabel>("m_descriptionLabel");
    m_currentKeyLabel = FindWidget<QLabel>("m_currentKeyLabel");
    m_newShortcutButton = FindWidget<UI_HotKeyButton>("m_newShortcutButton");
    m_assignedTo = FindWidget<QPlainTextEdit>("m_currentlyAssignedToTextEdit");
    m_removeButton = FindWidget<QPushButton>("m_removeButton");
    m_resetAllButton = FindWidget<QPushButton>("m_resetAllButton");
}

void PR_PreferencesDlg::FillLanguages() {
    if (m_language == nullptr) return;
    const std::vector<UT_LanguageInfo> languages = UT_LanguageManager::Instance().GetLanguages();
    for (const UT_LanguageInfo& language : languages) {
        if (language.localizedName.empty()) continue;
        m_language->addItem(QIcon(), UT_QStringFromWString(language.localizedName), language.index);
    }
    if (languages.size() < 2) {
        m_language->hide();
        if (m_languageLabel != nullptr) m_languageLabel->hide();
    }
}

void PR_PreferencesDlg::FillRenderers() {
    if (m_rendererType != nullptr) {
        m_rendererType->addItem(Text("IDS_PR_RENDERER_CANVAS"));
        m_rendererType->addItem(QStringLiteral("OpenGL"));
    }
    m_rendererToIndex = {{kCanvasRenderer, 0}, {kOpenGLRenderer, 1}};
    m_indexToRenderer = {{0, kCanvasRenderer}, {1, kOpenGLRenderer}};
    if (m_useFSAA != nullptr) connect(m_useFSAA, &QCheckBox::clicked, this, &PR_PreferencesDlg::OnFSAAClicked);
}

void PR_PreferencesDlg::ConnectShortcutPage() {
    if (m_tabWidget != nullptr)
        connect(m_tabWidget, &QTabWidget::currentChanged, this, &PR_PreferencesDlg::OnPageChanged);
    if (m_commandList != nullptr)
        connect(m_commandList, &QListWidget::currentItemChanged, this,
                [this](QListWidgetItem* current, QListWidgetItem*) { OnCommandChanged(current); });
    if (m_newShortcutButton != nullptr)
        connect(m_newShortcutButton, &UI_HotKeyButton::valueChanged, this, &PR_PreferencesDlg::OnShortcutChanged);
    if (m_removeButton != nullptr)
        connect(m_removeButton, &QPushButton::clicked, this, &PR_PreferencesDlg::OnRemoveButtonClicked);
    if (m_resetAllButton != nullptr)
        connect(m_resetAllButton, &QPushButton::clicked, this, &PR_PreferencesDlg::OnResetAllButtonClicked);
}

void PR_PreferencesDlg::FillBackgrounds() {
    if (m_backgroundCombo != nullptr) {
        const QDir folder(BackgroundsFolder(), QStringLiteral("*.*"));
        for (const QString& name : folder.entryList()) {
            const QString path = folder.absoluteFilePath(name);
            const QImage picture(path);
            if (picture.isNull()) continue;
            m_backgroundPictures.push_back(path);
            m_backgroundCombo->addItem(QIcon(QPixmap::fromImage(picture)), QString(), path);
        }
        QPixmap swatch(m_backgroundCombo->iconSize());
        swatch.fill(Qt::white);
        {
            QPainter painter(&swatch);
            painter.setPen(Qt::black);
            painter.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
        }
        const std::int32_t white = PR_Preferences::ColorToStored(CM_ColorRGBA{255, 255, 255, 255});
        m_backgroundCombo->addItem(QIcon(swatch), QString(), white);
        m_backgroundColors.push_back(white);

        if (m_gui->GetUseBackgroundImage()) {
            const QString wanted =
                QFileInfo(UT_QStringFromWString(m_gui->GetBackgroundImage().GetString())).fileName();
            for (std::size_t n = 0; n < m_backgroundPictures.size(); ++n) {
                if (QFileInfo(m_backgroundPictures[n]).fileName() != wanted) continue;
                m_backgroundCombo->setCurrentIndex(static_cast<int>(n));
                break;
            }
        } else {
            const std::int32_t stored = PR_Preferences::ColorToStored(m_gui->GetBackgroundColor());
            for (std::size_t n = 0; n < m_backgroundColors.size(); ++n) {
                if (m_backgroundColors[n] != stored) continue;
                m_backgroundCombo->setCurrentIndex(static_cast<int>(m_backgroundPictures.size() + n));
                break;
            }
        }
    }
    if (m_language != nullptr) {
        const int current = UT_LanguageManager::Instance().GetIndex(m_preferences->GetLanguage());
        const int item = m_language->findData(current);
        if (item >= 0) m_language->setCurrentIndex(item);
    }
}

void PR_PreferencesDlg::FillCommandList() {
    if (m_commandList == nullptr) return;
    for (const PR_ShortcutEditor::Command& command : m_shortcuts.ListCommands()) {
        auto* item = new QListWidgetItem(command.text, m_commandList);
        item->setData(kIdRole, command.id);
    }
    if (m_commandList->count() > 0) m_commandList->setCurrentRow(0);
    OnCommandChanged(m_commandList->currentItem());
}

void PR_PreferencesDlg::ShowOnionSkin() {
    if (UT_Config::FlagOr(kFixedOnionSkinFlag, false)) {
        for (auto [combo, number] : {std::pair{m_onionSkinPrev, kOnionSkinBeforeNumber},
                                     std::pair{m_onionSkinNext, kOnionSkinAfterNumber}}) {
            if (combo == nullptr) continue;
            combo->setCurrentIndex(UT_Config::IntOr(number, 0));
            combo->setEnabled(false);
        }
    } else {
        // The items are the counts 0, 1, 2, ... in order.
        if (m_onionSkinPrev != nullptr) m_onionSkinPrev->setCurrentIndex(m_onionSkin->GetFramesBefore());
        if (m_onionSkinNext != nullptr) m_onionSkinNext->setCurrentIndex(m_onionSkin->GetFramesAfter());
    }
    if (m_previousColor != nullptr) m_previousColor->SetColor(ToQColor(m_preferences->GetOnionSkinColorBefore()));
    if (m_nextColor != nullptr) m_nextColor->SetColor(ToQColor(m_preferences->GetOnionSkinColorAfter()));
    if (m_colorShading != nullptr) m_colorShading->setChecked(m_preferences->GetEnableOSShade());
}

void PR_PreferencesDlg::ShowRenderer() {
    if (m_rendererType != nullptr) {
        const auto found = m_rendererToIndex.find(m_preferences->GetRendererType());
        m_rendererType->setCurrentIndex(found == m_rendererToIndex.end() ? 0 : found->second);
    }
    if (m_softwareRendering != nullptr) m_softwareRendering->setChecked(m_preferences->IsDirect3DSoftware());
    if (m_useFSAA != nullptr) m_useFSAA->setChecked(m_preferences->IsOpenGLFSAA());
    if (m_bitmapMemorySlider != nullptr) {
        m_bitmapMemorySlider->setRange(1, 100);
        m_bitmapMemorySlider->setValue(m_preferences->GetBitmapRAMPercent());
    }
}

void PR_PreferencesDlg::AcceptOnionSkinCounts() {
    if (UT_Config::FlagOr(kFixedOnionSkinFlag, false)) return;
    if (m_onionSkinPrev != nullptr) m_onionSkin->SetFramesBefore(m_onionSkinPrev->currentText().toInt());
    if (m_onionSkinNext != nullptr) m_onionSkin->SetFramesAfter(m_onionSkinNext->currentText().toInt());
}

void PR_PreferencesDlg::Accept() {
    if (GetDialog() == nullptr) return;
    if (m_backgroundCombo != nullptr && m_backgroundCombo->currentIndex() >= 0) {
        const int selected = m_backgroundCombo->currentIndex();
        const QVariant data = m_backgroundCombo->itemData(selected);
        if (selected < static_cast<int>(m_backgroundPictures.size())) {
            m_gui->SetUseBackgroundImage(true);
            m_gui->SetBackgroundImage(PL_FileSpec(UT_WStringFromQString(data.toString())));
        } else {
            m_gui->SetUseBackgroundImage(false);
            m_gui->SetBackgroundColor(PR_Preferences::ColorFromStored(data.toInt()));
        }
    }
    if (m_language != nullptr && m_language->currentIndex() >= 0) {
        const UT_String shortName =
            UT_LanguageManager::Instance().GetShortNameOfIndex(m_language->currentData().toInt());
        // A single installed language leaves the preference as it is.
        if (!m_language->isHidden() && !shortName.empty()) m_preferences->SetLanguage(shortName);
    }
    m_shortcuts.Apply();
    AcceptOnionSkinCounts();
    if (m_previousColor != nullptr) m_preferences->SetOnionSkinColorBefore(FromQColor(m_previousColor->GetColor()));
    if (m_nextColor != nullptr) m_preferences->SetOnionSkinColorAfter(FromQColor(m_nextColor->GetColor()));
    if (m_colorShading != nullptr) m_preferences->SetEnableOSShade(m_colorShading->isChecked());
    if (m_rendererType != nullptr) {
        const auto found = m_indexToRenderer.find(m_rendererType->currentIndex());
        m_preferences->SetRendererType(found == m_indexToRenderer.end() ? kCanvasRenderer : found->second);
    }
    if (m_softwareRendering != nullptr) m_preferences->SetDirect3DSoftware(m_softwareRendering->isChecked());
    if (m_useFSAA != nullptr) m_preferences->SetOpenGLFSAA(m_useFSAA->isChecked());
    if (m_bitmapMemorySlider != nullptr) {
        m_preferences->SetBitmapRAMPercent(m_bitmapMemorySlider->value());
        UT_SimpleCacheMgr::Instance()->SetTotalBudget(m_preferences->GetBitmapMemoryBudget());
    }
    AcceptOnionSkinCounts();
    if (m_advancedOptions != nullptr) m_gui->SetAdvancedOptionsEnabled(m_advancedOptions->isChecked());
    UI_DialogController::Accept();
}

void PR_PreferencesDlg::OnPageChanged(int) {}

void PR_PreferencesDlg::OnGlobalLibraryBrowseButtonClicked() {}

void PR_PreferencesDlg::OnCoordinateUnitsComboBoxActivated(int) {}

void PR_PreferencesDlg::OnShowAllTipsAgainButtonClicked() { UT_ResetDisabledMessages(); }

void PR_PreferencesDlg::OnFSAAClicked() {
    if (g_restartNoticeShown) return;
    g_restartNoticeShown = true;
    ShowWarningMessage(UT_GetLocalizedString("IDS_PR_RESTART_NEEDED", kStrings));
}

QString PR_PreferencesDlg::SelectedCommand() const {
    const QListWidgetItem* item = m_commandList != nullptr ? m_commandList->currentItem() : nullptr;
    return item != nullptr ? item->data(kIdRole).toString() : QString();
}

void PR_PreferencesDlg::OnCommandChanged(QListWidgetItem* item) {
    QString description;
    const QKeySequence key = item != nullptr ? m_shortcuts.GetKey(item->data(kIdRole).toString()) : QKeySequence();
    if (item != nullptr) (void)m_actions->GetDescription(item->data(kIdRole).toString(), description);
    if (m_newShortcutButton != nullptr) m_newShortcutButton->SetKeySequence(key);
    if (m_descriptionLabel != nullptr) m_descriptionLabel->setText(description);
    if (m_currentKeyLabel != nullptr && m_newShortcutButton != nullptr)
        m_currentKeyLabel->setText(m_newShortcutButton->text());
    if (m_assignedTo != nullptr) m_assignedTo->clear();
}

void PR_PreferencesDlg::OnShortcutChanged() {
    const QString id = SelectedCommand();
    if (id.isEmpty() || m_newShortcutButton == nullptr) return;
    QString holder;
    switch (m_shortcuts.Assign(id, m_newShortcutButton->GetKeySequence(), holder)) {
        case PR_ShortcutEditor::Verdict::Accepted:
            OnCommandChanged(m_commandList->currentItem());
            return;
        case PR_ShortcutEditor::Verdict::Prohibited:
            if (m_assignedTo != nullptr) m_assignedTo->setPlainText(Text("IDS_PROHIBITED_KEY_ASSIGNEMENT"));
            return;
        case PR_ShortcutEditor::Verdict::Held: {
            QString text;
            (void)m_actions->GetDescription(holder, text);
            if (text.isEmpty()) {
                if (const GUT_Action* action = m_actions->FindAction(holder)) text = action->GetText();
            }
            if (m_assignedTo != nullptr) m_assignedTo->setPlainText(text);
            return;
        }
    }
}

void PR_PreferencesDlg::OnRemoveButtonClicked() {
    const QString id = SelectedCommand();
    if (!id.isEmpty()) m_shortcuts.Remove(id);
    OnCommandChanged(m_commandList != nullptr ? m_commandList->currentItem() : nullptr);
}

void PR_PreferencesDlg::OnResetAllButtonClicked() {
    m_shortcuts.ResetAll();
    OnCommandChanged(m_commandList != nullptr ? m_commandList->currentItem() : nullptr);
}
