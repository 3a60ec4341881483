/*
 * Turns an errno value into a localized sentence: related causes share one text, and a value
 * without a case of its own is put into a template together with the text of strerror.
 */
#include "platform/UT_SystemErrorText.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtCore/QString>

#include <cerrno>
#include <cstring>

UT_String UT_SystemErrorText(int systemError) {
    switch (systemError) {
    case 0: return UT_GetLocalizedString("IDS_FILE_ERROR_UNKNOWN");
    case ENOSPC:
    case EDQUOT: return UT_GetLocalizedString("IDS_FILE_ERROR_NO_SPACE");
    case EACCES:
    case EPERM: return UT_GetLocalizedString("IDS_FILE_ERROR_NO_PERMISSION");
    case EROFS: return UT_GetLocalizedString("IDS_FILE_ERROR_READ_ONLY");
    default:
        // strerror answers in the locale's 8-bit encoding, hence fromLocal8Bit.
        return UT_FormatWString(UT_GetLocalizedString("IDS_FILE_ERROR_SYSTEM"),
                                UT_WStringFromQString(QString::fromLocal8Bit(std::strerror(systemError))));
    }
}
