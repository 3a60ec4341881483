/*
 * Turns the clicks of the introduction's buttons into a dialog result or a help action. Starting a
 * project or opening the sample ends the dialog with its own code, and the owner acts on that
 * code. The video and the user guide leave the dialog open. The constructor sets only title and
 * icon, so the buttons do nothing until ConnectButtons has found them.
 */
#include "app/SU_IntroductionDlg.h"

#include "app/JyxHelpCommands.h"
#include "app/detail/appConfig.h"
#include "gui/command/GUT_ActionTargetList.h"

#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QIcon>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>

#include <cstdint>

namespace {

using app_detail::kSmallIconString;

constexpr std::int32_t kUserGuideString = 22;  // configuration: the user guide, a resource path

}  // namespace

SU_IntroductionDlg::SU_IntroductionDlg(QWidget* parent) : QDialog(parent) {
    const UT_Config* config = UT_Config::Instance();
    const UT_String name = config != nullptr ? config->GetApplicationName() : UT_String();
    // The two texts are joined without a separator; a space between them has to come from one of
    // the texts.
    setWindowTitle(UT_QStringFromWString(name + UT_GetLocalizedString("IDS_INTRODUCTION_JYX")));
    const UT_String icon = config != nullptr ? config->GetString(kSmallIconString) : UT_String();
    if (!icon.empty()) setWindowIcon(QIcon(UT_QStringFromWString(UT_GetResourcePath(icon))));
}

// Call it once for a loaded layout: a second call would connect the same buttons again, and each
// click would then run its slot twice.
void SU_IntroductionDlg::ConnectButtons() {
    const struct {
        const char* name;
        void (SU_IntroductionDlg::*slot)();
    } buttons[] = {{"OnBtnQuickStartVideo", &SU_IntroductionDlg::OnBtnQuickStartVideo},
                   {"OnBtnOpenSampleProject", &SU_IntroductionDlg::OnBtnOpenSampleProject},
                   {"OnBtnStartNew", &SU_IntroductionDlg::OnBtnStartNew},
                   {"OnBtnUserGuide", &SU_IntroductionDlg::OnBtnUserGuide}};
    for (const auto& button : buttons)
        if (auto* found = findChild<QAbstractButton*>(QString::fromLatin1(button.name)))
            connect(found, &QAbstractButton::clicked, this, button.slot);
}

// The help object and its method are both looked up by name at run time, so renaming either one
// still compiles but leaves the button without effect.
void SU_IntroductionDlg::OnBtnQuickStartVideo() {
    // The help commands show the video when the program offers one.
    if (QObject* help = GUT_ActionTargetList::Instance()->FindTarget(JyxHelpCommands::kObjectName))
        (void)QMetaObject::invokeMethod(help, "ShowQuickStartVideo");
}

void SU_IntroductionDlg::OnBtnUserGuide() {
    const UT_Config* config = UT_Config::Instance();
    const UT_String guide = config != nullptr ? config->GetString(kUserGuideString) : UT_String();
    if (guide.empty()) return;
    (void)QDesktopServices::openUrl(QUrl::fromLocalFile(UT_QStringFromWString(UT_GetResourcePath(guide))));
}

// done closes the dialog and makes exec return 21, which differs from QDialog's own Rejected (0)
// and Accepted (1).
void SU_IntroductionDlg::OnBtnOpenSampleProject() { done(kOpenSampleProject); }

void SU_IntroductionDlg::OnBtnStartNew() { done(kStartNewProject); }
