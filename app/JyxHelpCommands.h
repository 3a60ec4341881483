#pragma once
#include "app/JyxCommandTarget.h"
#include "platform/UT_String.h"

struct GUT_CmdUI;

// The help commands of the application: the local help pages and video, the web pages, and the two
// switches of the introduction at start-up; it keeps no state. Owned by the application, which
// keeps the Help command for an edition to replace (this one's page is OnHelp); the command target
// "helpCommands".
class JyxHelpCommands : public JyxCommandTarget {
    Q_OBJECT

public:
    static constexpr const char* kObjectName = "helpCommands";

    JyxHelpCommands() : JyxCommandTarget(kObjectName) {}
    JyxHelpCommands(const JyxHelpCommands&) = delete;
    JyxHelpCommands& operator=(const JyxHelpCommands&) = delete;

    // Opens a page of the resources (the current language's, else the English one) with the
    // desktop; a page that is not there opens nothing and says nothing.
    static void OpenLocalPage(const UT_String& relativePath);

public slots:
    // The family's local help page and quick-start video.
    void OnHelp();
    void ShowQuickStartVideo();
    void OnProductHomePage();
    void OnMoreClipArtPage();
    // The introduction at start-up, switched on and off from two sides.
    void OnToggleShowIntroductionDlg();
    void OnUpdateToggleShowIntroductionDlg(GUT_CmdUI* ui) const;
    void OnToggleDontShowIntroductionDlg();
    void OnUpdateToggleDontShowIntroductionDlg(GUT_CmdUI* ui) const;
    // Reloads the global templates into the template browser; this program has none.
    void OnReloadJyxTemplates();
};
