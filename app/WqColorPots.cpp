#include "app/WqColorPots.h"

#include "app/JyxApplication.h"
#include "panels/CUI_FavoriteColor.h"
#include "app/JyxMainWindow.h"
#include "app/JyxPanelBuilder.h"
#include "app/JyxPanelWiring.h"
#include "panels/palette/CUI_ColorDlg.h"
#include "panels/CUI_MainColorPickerMgr.h"

#include <QtWidgets/QFrame>

void WqColorPots::Build(const UT_String& path) {
    // A layout wired again gets a new manager; the old one must not answer the pots twice.
    delete m_manager.data();
    JyxMainWindow* window = m_application.GetMainWindow();
    // The layout just built; a layout being replaced may still linger beside it until deleted.
    QWidget* layout = window != nullptr ? window->centralWidget() : nullptr;
    if (layout == nullptr) return;
    const QList<CUI_FavoriteColor*> pots = layout->findChildren<CUI_FavoriteColor*>();
    auto* frame = layout->findChild<QFrame*>(QStringLiteral("colorFrame"));
    // A layout without pots has nothing to manage.
    if (frame == nullptr && pots.isEmpty()) return;
    QObject* owner = frame != nullptr ? static_cast<QObject*>(frame) : static_cast<QObject*>(layout);
    auto* manager = new CUI_MainColorPickerMgr(owner, pots, this);
    m_manager = manager;
    manager->Init();
    manager->LoadColors(path);
}

bool WqColorPots::Save(const UT_String& path) { return m_manager != nullptr && m_manager->SaveColors(path); }

void WqColorPots::Load(const UT_String& path) {
    if (m_manager != nullptr) m_manager->LoadColors(path);
}

void WqColorPots::EditSelected() {
    if (m_manager != nullptr) m_manager->EditSelectedColor();
}

void WqColorPots::EditCurrent() {
    CUI_ColorDlg* colours = m_application.GetPanelBuilder().GetColorPanel();
    if (colours != nullptr && (m_manager == nullptr || !m_manager->GivesPenColor())) {
        colours->OnShowColorPicker();
        return;
    }
    EditSelected();
}

void WqColorPots::SetPenColorFromRgb(std::uint32_t rgb) { m_application.GetPanelWiring().ApplyColorToPenStyle(rgb); }

CAnimationSetObj* WqColorPots::GetProject() const { return m_application.GetProject(); }

QWidget* WqColorPots::GetMainWidget() const { return m_application.GetMainWindow(); }

int WqColorPots::GetUserLevel() const { return m_application.GetUserLevel(); }
