#include "app/SU_AboutDlg.h"

#include "app/SU_CreditsPopup.h"
#include "app/detail/appConfig.h"

#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtGui/QIcon>
#include <QtGui/QMovie>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <cstdint>

namespace {

using app_detail::kSmallIconString;

constexpr std::int32_t kFullNameString = 9;    // configuration: the product's name with its edition
constexpr std::int32_t kVersionString = 14;    // configuration: the version text
constexpr std::int32_t kPictureString = 15;    // configuration: the about box's picture
constexpr char kBuildNumber[] = "11929";
constexpr int kMargin = 14;
constexpr int kGap = 10;
constexpr int kButtonSpacing = 5;
constexpr int kButtonStretch = 5;

UT_String ConfigString(std::int32_t id) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr ? config->GetString(id) : UT_String();
}

QString LocalizedText(const char* key) { return UT_QStringFromWString(UT_GetLocalizedString(key)); }

}  // namespace

QString SU_AboutDlg::BuildText() {
    return UT_QStringFromWString(ConfigString(kVersionString)) + QLatin1Char('.') + QLatin1String(kBuildNumber);
}

SU_AboutDlg::SU_AboutDlg(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setObjectName(name);
    setModal(modal);
    const UT_Config* config = UT_Config::Instance();
    const UT_String applicationName = config != nullptr ? config->GetApplicationName() : UT_String();
    setWindowTitle(LocalizedText("IDS_ABOUT_TITLE") + UT_QStringFromWString(applicationName));

    auto* picture = new QLabel(this);
    picture->setAlignment(Qt::AlignVCenter);
    if (const UT_String file = ConfigString(kPictureString); !file.empty()) {
        auto* movie = new QMovie(UT_QStringFromWString(UT_GetResourcePath(file)), QByteArray(), picture);
        picture->setMovie(movie);
        movie->start();
    }
    auto* product = new QLabel(QStringLiteral("<b>") + UT_QStringFromWString(ConfigString(kFullNameString)) +
                                   QStringLiteral("</b>"),
                               this);
    product->setTextFormat(Qt::RichText);
    auto* build =
        new QLabel(LocalizedText("IDS_KWY_ABOUT_BUILD_NUMBER").replace(QStringLiteral("%s"), BuildText()), this);
    auto* creditsButton = new QPushButton(LocalizedText("Credits"), this);
    auto* closeButton = new QPushButton(LocalizedText("Close"), this);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(creditsButton, &QPushButton::clicked, this, &SU_AboutDlg::credits);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(0);
    layout->addWidget(picture);
    layout->addSpacing(kGap);
    auto* texts = new QGridLayout;
    texts->addWidget(product, 0, 1, Qt::AlignRight);
    texts->addWidget(build, 1, 1, Qt::AlignRight);
    layout->addLayout(texts);
    layout->addSpacing(kGap);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kButtonSpacing);
    buttons->addStretch(kButtonStretch);
    buttons->addWidget(creditsButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    closeButton->setFocus();

    if (const UT_String icon = ConfigString(kSmallIconString); !icon.empty())
        setWindowIcon(QIcon(UT_QStringFromWString(UT_GetResourcePath(icon))));
}

void SU_AboutDlg::credits() {
    if (m_creditsPopup.isNull()) m_creditsPopup = new SU_CreditsPopup(this);
    m_creditsPopup->StartScrolling();
}

SU_CreditsPopup* SU_AboutDlg::GetCreditsPopup() const { return m_creditsPopup.data(); }
