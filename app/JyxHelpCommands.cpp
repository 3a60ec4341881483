/*
 * Opens help material through the desktop and switches the introduction dialog's preference.
 * Bundled pages go through OpenLocalPage, while the product page's address comes from the
 * localized strings. The "show" and "don't show" commands flip one shared preference and differ
 * only in how their enablers display it.
 */
#include "app/JyxHelpCommands.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_ShellOpen.h"

#include <QtCore/QFile>

namespace {

constexpr char16_t kFamilyHelpPage[] = u"English.lproj/help/fullPC/wwhelp.htm";
constexpr char16_t kQuickStartVideo[] = u"help/QuickStartVideo.mov";
constexpr char16_t kMoreClipArtPage[] = u"MoreClipArt/more_clips.html";

void FlipShowIntroduction() {
    PR_Preferences& preferences = PR_Preferences::Instance();
    preferences.SetShowIntroductionDlg(!preferences.GetShowIntroductionDlg());
}

}  // namespace

void JyxHelpCommands::OpenLocalPage(const UT_String& relativePath) {
    const UT_String page = UT_GetResourcePath(relativePath);
    // Opening the page for reading proves that it exists and is readable before the shell is asked
    // to show it. The handle serves only as that test, so it is closed at once.
    QFile file(UT_QStringFromWString(page));
    if (page.empty() || !file.open(QIODevice::ReadOnly)) return;
    file.close();
    (void)UT_ShellOpen(page, UT_String());
}

void JyxHelpCommands::OnHelp() { OpenLocalPage(kFamilyHelpPage); }

void JyxHelpCommands::ShowQuickStartVideo() {
    const UT_String video = UT_GetResourcePath(kQuickStartVideo);
    if (!video.empty()) (void)UT_OpenLocalFile(video);
}

void JyxHelpCommands::OnProductHomePage() {
    (void)UT_ShellOpen(UT_GetLocalizedString("IDS_WEB_PRODUCT_URL"), UT_String());
}

void JyxHelpCommands::OnMoreClipArtPage() { OpenLocalPage(kMoreClipArtPage); }

void JyxHelpCommands::OnToggleShowIntroductionDlg() { FlipShowIntroduction(); }

void JyxHelpCommands::OnUpdateToggleShowIntroductionDlg(GUT_CmdUI* ui) const {
    if (ui == nullptr) return;
    ui->Enable(true);
    (void)ui->SetCheck(PR_Preferences::Instance().GetShowIntroductionDlg(), true);
}

void JyxHelpCommands::OnToggleDontShowIntroductionDlg() { FlipShowIntroduction(); }

void JyxHelpCommands::OnUpdateToggleDontShowIntroductionDlg(GUT_CmdUI* ui) const {
    if (ui == nullptr) return;
    ui->Enable(true);
    (void)ui->SetCheck(!PR_Preferences::Instance().GetShowIntroductionDlg(), true);
}

void JyxHelpCommands::OnReloadJyxTemplates() {}
