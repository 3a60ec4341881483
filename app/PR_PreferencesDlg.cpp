#include "app/PR_PreferencesDlg.h"

PR_PreferencesDlg::PR_PreferencesDlg(PR_Preferences& preferences, PR_PrefsRend& onionSkin, PR_PrefsGUI& gui,
                                     UI_ActionTable& actions, QWidget* parent)
    : UI_DialogController(parent, "PR_PreferencesDlg"),
      m_preferences(&preferences),
      m_onionSkin(&onionSkin),
      m_gui(&gui),
      m_actions(&actions) {}
