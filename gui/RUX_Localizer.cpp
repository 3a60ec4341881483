#include "gui/RUX_Localizer.h"

#include "gui/detail/helpStrings.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_SkinManager.h"

#include <QtCore/QFileInfo>

QString RUX_Localizer::LocalizeText(const QString& text) {
    if (text.isEmpty()) return text;  // a null text stays absent
    QString shown = UT_QStringFromWString(UT_GetLocalizedString(UT_WStringFromQString(text)));
    shown.remove(QLatin1Char('&'));
    return shown;
}

QString RUX_Localizer::LocalizeFileName(const QString& fileName) {
    if (fileName.isEmpty()) return fileName;
    const QString path =
        UT_QStringFromWString(UT_SkinManager::Instance().GetSkinResourcePath(UT_WStringFromQString(fileName)));
    return QFileInfo(path).isFile() ? path : fileName;
}

QString RUX_Localizer::LocalizeToolTip(const QString& text) {
    if (text.isEmpty()) return text;  // a null text stays absent
    return UT_QStringFromWString(UT_GetLocalizedString(UT_WStringFromQString(text), gui_detail::kHelpTable));
}
