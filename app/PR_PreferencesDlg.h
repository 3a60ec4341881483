#pragma once
#include "gui/UI_DialogController.h"

class PR_Preferences;
class PR_PrefsGUI;
class PR_PrefsRend;
class QWidget;
class UI_ActionTable;

// The controller of the modal preferences dialog over the preferences, the onion-skin and
// GUI preferences and the action table (none of them owned). Its form and pages are not part
// of the program yet: it has no dialog widget, so Exec returns at once with nothing accepted.
class PR_PreferencesDlg : public UI_DialogController {
    Q_OBJECT

public:
    PR_PreferencesDlg(PR_Preferences& preferences, PR_PrefsRend& onionSkin, PR_PrefsGUI& gui, UI_ActionTable& actions,
                      QWidget* parent);

private:
    PR_Preferences* m_preferences;
    PR_PrefsRend* m_onionSkin;
    PR_PrefsGUI* m_gui;
    UI_ActionTable* m_actions;
};
