#pragma once
#include "app/JyxCommandTarget.h"

class JyxApplication;
struct GUT_CmdUI;

// The display switches of the application: the onion skin, the automatic and the static light
// table, the outlines and the imported background, with their commands and enablers. Owned by the
// application, which it asks for the document, the views and the panels; the command target
// "displayToggles".
class JyxDisplayToggles : public JyxCommandTarget {
    Q_OBJECT

public:
    static constexpr const char* kObjectName = "displayToggles";

    explicit JyxDisplayToggles(JyxApplication& application) : JyxCommandTarget(kObjectName), m_application(application) {}
    JyxDisplayToggles(const JyxDisplayToggles&) = delete;
    JyxDisplayToggles& operator=(const JyxDisplayToggles&) = delete;

    [[nodiscard]] bool IsOnionSkinOn() const { return m_onionSkinOn; }
    // Sets the switch alone: no redraw, no preference.
    void SetOnionSkinOn(bool on) { m_onionSkinOn = on; }
    [[nodiscard]] bool IsAutoLightTableOn() const { return m_autoLightTableOn; }
    [[nodiscard]] bool IsStaticLightTableShown() const { return m_staticLightTableShown; }
    // Whether the imported background is shown; flipped by the background switch.
    [[nodiscard]] bool IsBackgroundShown() const { return m_backgroundShown; }
    void SetBackgroundShown(bool shown) { m_backgroundShown = shown; }

public slots:
    void OnTurnOnOffOnion();
    void OnUpdateTurnOnOffOnion(GUT_CmdUI* ui) const;
    void OnTurnOnOffOnionMenu();
    void OnUpdateTurnOnOffOnionMenu(GUT_CmdUI* ui) const;
    void OnAutoLightTable();
    void OnUpdateAutoLightTable(GUT_CmdUI* ui) const;
    void OnAutoLightTableMenu();
    void OnUpdateAutoLightTableMenu(GUT_CmdUI* ui) const;
    void OnSltOnOff();
    void OnUpdateSltOnOff(GUT_CmdUI* ui) const;
    void OnShowOutlineOnSelection();
    void OnUpdateShowOutlineOnSelection(GUT_CmdUI* ui) const;
    void OnShowOutlineOnOnionSkin();
    void OnUpdateShowOutlineOnOnionSkin(GUT_CmdUI* ui) const;
    void OnSnapLastKeyFrame();
    void OnUpdateSnapLastKeyFrame(GUT_CmdUI* ui) const;
    void OnShowHideBkg();
    void OnUpdateShowHideBkg(GUT_CmdUI* ui) const;
    void OnEditVelocity();
    void OnUpdateEditVelocity(GUT_CmdUI* ui) const;

private:
    JyxApplication& m_application;
    bool m_onionSkinOn = false;
    bool m_autoLightTableOn = false;
    bool m_staticLightTableShown = true;
    bool m_backgroundShown = false;
};
